#include "platform/win32/win32_file_system.hpp"

#include "platform/sjis_path.hpp"
#include "platform/win32/encoding.hpp"
#include "platform/win32/folder_lock.hpp"
#include "platform/win32/lock_file.hpp"
#include "platform/win32/name_folding.hpp"

#include <shellapi.h>

#include <algorithm>
#include <memory>

namespace stashkit {

static_assert(kDiskFullError == ERROR_DISK_FULL && kHandleDiskFullError == ERROR_HANDLE_DISK_FULL);

namespace {

// Only a test build (STASHKIT_TEST_FLUSHLESS_COPIES) leaves the flush of new copies out: the
// power trials run it to show that a missing flush is what they catch.
#ifdef STASHKIT_TEST_FLUSHLESS_COPIES
constexpr bool kFlushNewCopies = false;
#else
constexpr bool kFlushNewCopies = true;
#endif

// Virus scanners and indexers hold a file for a moment after it was written. Ten attempts
// with these pauses between them wait at most about 1.5 s in all.
constexpr DWORD kRetryPausesMs[] = {20, 40, 60, 80, 120, 160, 200, 300, 500};

// Runs `attempt` (which returns 0 or an error code) until it succeeds, fails for a reason
// that waiting does not cure, or the pauses are used up.
template <typename Attempt, typename IsTransient>
DWORD RetryWhileBusy(Attempt attempt, IsTransient is_transient) {
    DWORD error = attempt();
    for (DWORD pause : kRetryPausesMs) {
        if (error == 0 || !is_transient(error)) {
            break;
        }
        Sleep(pause);
        error = attempt();
    }
    return error;
}

bool IsSharingConflict(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

// Once a read-only target has been ruled out, "access denied" on a copy or a replace means
// that another program holds the file open.
bool IsHeldByOthers(DWORD error) {
    return IsSharingConflict(error) || error == ERROR_ACCESS_DENIED;
}

DWORD Attributes(const std::string& path) {
    return GetFileAttributesW(ToWide(path).c_str());
}

// A read-only file or a folder where a file is to be written. Checked before writing because
// Wine running as root would let a move replace such a target, and so that the retries for a
// file held by others are not spent on it.
bool IsProtected(const std::wstring& target) {
    const DWORD attributes = GetFileAttributesW(target.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY));
}

DWORD ResultOf(BOOL ok) {
    return ok ? 0 : GetLastError();
}

// A copy takes the source's attributes along, so the temporary copy of a read-only file is
// read-only too and would refuse a plain delete. One left behind by a crash goes the same way
// before it could refuse to be overwritten.
void RemoveTemporary(const std::wstring& temporary) {
    if (SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL)) {
        DeleteFileW(temporary.c_str());
    }
}

// CopyFileW keeps the source's last-write time.
DWORD CopyOnto(const std::wstring& source, const std::wstring& target) {
    return RetryWhileBusy(
        [&] { return ResultOf(CopyFileW(source.c_str(), target.c_str(), FALSE)); }, IsHeldByOthers);
}

DWORD MoveOnto(const std::wstring& temporary, const std::wstring& target) {
    return RetryWhileBusy(
        [&] {
            return ResultOf(MoveFileExW(temporary.c_str(), target.c_str(),
                                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
        },
        IsHeldByOthers);
}

class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (valid()) {
            CloseHandle(handle_);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    // Closes now and reports the error of closing, since a close can be where a write fails.
    DWORD Close() {
        const BOOL ok = CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        return ok ? 0 : GetLastError();
    }

private:
    HANDLE handle_;
};

DWORD WriteWholeFile(const std::wstring& path, std::string_view bytes) {
    Handle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        return GetLastError();
    }
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
        DWORD written = 0;
        if (!::WriteFile(file.get(), bytes.data(), chunk, &written, nullptr)) {
            return GetLastError();
        }
        bytes.remove_prefix(written);
    }
    if (!FlushFileBuffers(file.get())) {
        return GetLastError();
    }
    return file.Close();
}

// The copy's data reaches the disk before it takes the target's place, so a power cut cannot
// leave a new name over old or empty sectors; a copy that cannot be flushed never takes it. A
// flush needs write access, which a read-only copy (the source's attribute comes along) gives
// only once the attribute is cleared; it is put back before the copy takes the name.
DWORD FlushToDisk(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return GetLastError();
    }
    const bool readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    if (readOnly && !SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY)) {
        return GetLastError();
    }
    // A scanner may be reading the fresh copy: it is waited for as any other holder is.
    HANDLE opened = INVALID_HANDLE_VALUE;
    DWORD error = RetryWhileBusy(
        [&]() -> DWORD {
            opened = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            return opened == INVALID_HANDLE_VALUE ? GetLastError() : 0;
        },
        IsSharingConflict);
    if (error == 0) {
        Handle file(opened);
        error = FlushFileBuffers(file.get()) ? file.Close() : GetLastError();
    }
    if (readOnly && !SetFileAttributesW(path.c_str(), attributes) && error == 0) {
        error = GetLastError();
    }
    return error;
}

// Size and time as the backup compares them; the packed local time is what the list shows.
FileStamp StampOf(const FILETIME& lastWrite, DWORD sizeHigh, DWORD sizeLow) {
    FileStamp stamp;
    stamp.size = (std::uint64_t{sizeHigh} << 32) | sizeLow;
    stamp.lastWrite = (std::uint64_t{lastWrite.dwHighDateTime} << 32) | lastWrite.dwLowDateTime;
    FILETIME local{};
    WORD date = 0;
    WORD time = 0;
    // A time that MS-DOS cannot hold (before 1980) is shown as no file.
    if (FileTimeToLocalFileTime(&lastWrite, &local) &&
        FileTimeToDosDateTime(&local, &date, &time)) {
        stamp.packed = static_cast<PackedTime>((static_cast<std::uint32_t>(date) << 16) | time);
    }
    return stamp;
}

// How long a second Stashkit waits for a run of another to end before it gives up.
constexpr DWORD kLockWaitMs = 2000;

bool IsNotFound(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Clears the read-only attribute of the text files directly in `folder`; true when one had it.
bool ClearReadOnlyTextFiles(const std::string& folder) {
    bool cleared = false;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(ToWide(JoinPath(folder, "*.txt")).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return false;
    }
    do {
        const DWORD attributes = found.dwFileAttributes;
        if (!(attributes & FILE_ATTRIBUTE_DIRECTORY) && (attributes & FILE_ATTRIBUTE_READONLY)) {
            const std::wstring path = ToWide(JoinPath(folder, ToSjis(found.cFileName)));
            cleared =
                SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY) || cleared;
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return cleared;
}

// Opens a file to read while other programs may do anything with it, Quillby saving the same
// list among them: a reader that denied them writing would make their save fail. 0 or the
// error.
DWORD OpenToRead(const std::wstring& path, HANDLE& opened) {
    return RetryWhileBusy(
        [&]() -> DWORD {
            opened = CreateFileW(path.c_str(), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            return opened == INVALID_HANDLE_VALUE ? GetLastError() : 0;
        },
        IsSharingConflict);
}

// Fills `bytes` from the file's start; a file that turns out shorter leaves them shorter.
bool ReadWhole(HANDLE file, std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 24));
        DWORD read = 0;
        if (!::ReadFile(file, bytes.data() + done, chunk, &read, nullptr)) {
            return false;
        }
        if (read == 0) {
            break;
        }
        done += read;
    }
    bytes.resize(done);
    return true;
}

// Size and time of an open file by two narrow questions: under Wine the one that answers both
// also works out the file's name, which costs more than reading a thread list.
bool StampOfOpen(HANDLE file, FileStamp& stamp) {
    LARGE_INTEGER size{};
    FILETIME lastWrite{};
    if (!GetFileSizeEx(file, &size) || !GetFileTime(file, nullptr, nullptr, &lastWrite)) {
        return false;
    }
    stamp = StampOf(lastWrite, static_cast<DWORD>(size.QuadPart >> 32),
                    static_cast<DWORD>(size.QuadPart & 0xFFFFFFFF));
    return true;
}

// A save of Quillby's that met the first read is mostly over by the second; one that meets
// that one too is a file being written again and again, which the next run will find settled.
constexpr int kReadsOfAChangingFile = 2;

} // namespace

bool Win32FileSystem::FileExists(const std::string& path) {
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Win32FileSystem::FolderExists(const std::string& path) {
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

ReadResult Win32FileSystem::ReadFile(const std::string& path) {
    ReadResult result;
    ReadFileInto(path, result);
    return result;
}

void Win32FileSystem::ReadFileInto(const std::string& path, ReadResult& result) {
    result.stamp = FileStamp();
    HANDLE opened = INVALID_HANDLE_VALUE;
    const DWORD error = OpenToRead(ToWide(path), opened);
    if (error != 0) {
        // A folder of that name refuses to open as a file; it counts as no file. Asked only
        // now, since a backup reads thousands of files that are there.
        const bool folder = error == ERROR_ACCESS_DENIED && FolderExists(path);
        result.status = IsNotFound(error) || folder ? ReadResult::Status::Missing
                                                    : ReadResult::Status::CannotOpen;
        result.bytes.clear();
        return;
    }
    Handle file(opened);
    result.status = ReadResult::Status::Changing;
    for (int read = 0; read < kReadsOfAChangingFile; ++read) {
        FileStamp before;
        FileStamp after;
        const LARGE_INTEGER start{};
        if ((read > 0 && !SetFilePointerEx(file.get(), start, nullptr, FILE_BEGIN)) ||
            !StampOfOpen(file.get(), before)) {
            result.status = ReadResult::Status::CannotOpen;
            break;
        }
        // A file that grows while it is read is caught by its size afterwards.
        result.bytes.resize(static_cast<std::size_t>(before.size));
        const bool whole = ReadWhole(file.get(), result.bytes);
        WhileReading(path);
        if (!whole || !StampOfOpen(file.get(), after)) {
            result.status = ReadResult::Status::CannotOpen;
            break;
        }
        if (after.size == before.size && after.lastWrite == before.lastWrite &&
            result.bytes.size() == before.size) {
            result.status = ReadResult::Status::Ok;
            result.stamp = before;
            return;
        }
    }
    result.bytes.clear();
}

SystemError Win32FileSystem::ReplaceFile(const std::string& path, std::string_view bytes) {
    const std::wstring target = ToWide(path);
    // A temporary that a killed run left goes even when the target itself refuses the write.
    const std::wstring temporary = ToWide(path + kReplaceTempSuffix);
    RemoveTemporary(temporary);
    if (IsProtected(target)) {
        return ERROR_ACCESS_DENIED;
    }
    DWORD error = WriteWholeFile(temporary, bytes);
    if (error == 0) {
        error = MoveOnto(temporary, target);
    }
    if (error != 0) {
        RemoveTemporary(temporary);
    }
    return error;
}

SystemError Win32FileSystem::CreateFolder(const std::string& path) {
    return ResultOf(CreateDirectoryW(ToWide(path).c_str(), nullptr));
}

SystemError Win32FileSystem::RemoveFolder(const std::string& path) {
    return ResultOf(RemoveDirectoryW(ToWide(path).c_str()));
}

SystemError Win32FileSystem::RenameFolder(const std::string& from, const std::string& to) {
    return ResultOf(MoveFileW(ToWide(from).c_str(), ToWide(to).c_str()));
}

PackedTime Win32FileSystem::LastWriteTime(const std::string& path) {
    const std::optional<FileStamp> stamp = Stamp(path);
    return stamp ? stamp->packed : kNoFile;
}

std::optional<FileStamp> Win32FileSystem::Stamp(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(ToWide(path).c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return std::nullopt;
    }
    return StampOf(data.ftLastWriteTime, data.nFileSizeHigh, data.nFileSizeLow);
}

SystemError Win32FileSystem::WriteFlushedCopy(const std::string& path, std::string_view bytes,
                                              std::uint64_t lastWrite) {
    const std::wstring target = ToWide(path);
    // A new name only: an existing one may be a second name of a file in another generation.
    Handle file(CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        return GetLastError();
    }
    DWORD error = 0;
    while (error == 0 && !bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
        DWORD written = 0;
        if (!::WriteFile(file.get(), bytes.data(), chunk, &written, nullptr)) {
            error = GetLastError();
        }
        bytes.remove_prefix(written);
    }
    FILETIME time{static_cast<DWORD>(lastWrite), static_cast<DWORD>(lastWrite >> 32)};
    if (error == 0 && !SetFileTime(file.get(), nullptr, nullptr, &time)) {
        error = GetLastError();
    }
    if (kFlushNewCopies && error == 0 && !FlushFileBuffers(file.get())) {
        error = GetLastError();
    }
    if (const DWORD closed = file.Close(); error == 0) {
        error = closed;
    }
    if (error != 0) {
        DeleteFileW(target.c_str());
    }
    return error;
}

SystemError Win32FileSystem::ReplaceWithCopy(const std::string& from, const std::string& to) {
    const std::wstring target = ToWide(to);
    const std::wstring temporary = ToWide(to + kReplaceTempSuffix);
    RemoveTemporary(temporary);
    if (IsProtected(target)) {
        return ERROR_ACCESS_DENIED;
    }
    DWORD error = CopyOnto(ToWide(from), temporary);
    if (error == 0) {
        // The test-only flushless build leaves it out, to show that the trials see the loss.
        error = kFlushNewCopies ? FlushToDisk(temporary) : 0;
    }
    if (error == 0) {
        error = MoveOnto(temporary, target);
    }
    if (error != 0) {
        RemoveTemporary(temporary);
    }
    return error;
}

SystemError Win32FileSystem::DeleteTextFiles(const std::string& folder) {
    std::wstring pattern = ToWide(JoinPath(folder, "*.txt"));
    // The shell reports an error for a pattern without a match, which is no failure here;
    // a folder that is not there is one, and the search tells it by ERROR_PATH_NOT_FOUND.
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES ? 0 : error;
    }
    bool any_file = false;
    do {
        any_file = !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    } while (!any_file && FindNextFileW(search, &found));
    FindClose(search);
    if (!any_file) {
        return 0;
    }

    pattern.push_back(L'\0'); // the source list ends with an empty entry
    SHFILEOPSTRUCTW operation{};
    operation.hwnd = owner_;
    operation.wFunc = FO_DELETE;
    operation.pFrom = pattern.c_str();
    // No question, no progress and no error box: the store is held while the shell works, and
    // a file that will not go is the caller's to report.
    operation.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_FILESONLY;
    const int result = SHFileOperationW(&operation);
    if (result == 0 || !ClearReadOnlyTextFiles(folder)) {
        return static_cast<SystemError>(result);
    }
    // Some shells refuse a read-only file even when asked no questions; with the attribute
    // gone (it belongs to the file, so only where it stood in the way) they take it.
    return static_cast<SystemError>(SHFileOperationW(&operation));
}

std::vector<FolderEntry> Win32FileSystem::ListFolder(const std::string& folder) {
    std::vector<FolderEntry> entries;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(ToWide(JoinPath(folder, "*")).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return entries;
    }
    do {
        const std::wstring_view name = found.cFileName;
        if (name != L"." && name != L"..") {
            const bool isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            entries.push_back(FolderEntry{
                ToSjis(found.cFileName), isFolder,
                isFolder
                    ? FileStamp{}
                    : StampOf(found.ftLastWriteTime, found.nFileSizeHigh, found.nFileSizeLow)});
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return entries;
}

std::optional<VolumeSpace> Win32FileSystem::Space(const std::string& folder) {
    // A share's name must end with a separator; any other folder may.
    std::wstring path = ToWide(folder);
    if (!path.empty() && path.back() != L'\\') {
        path.push_back(L'\\');
    }
    ULARGE_INTEGER available{};
    ULARGE_INTEGER total{};
    if (!GetDiskFreeSpaceExW(path.c_str(), &available, &total, nullptr)) {
        return std::nullopt;
    }
    return VolumeSpace{total.QuadPart, available.QuadPart};
}

SystemError Win32FileSystem::LinkFile(const std::string& existing, const std::string& link) {
    return ResultOf(CreateHardLinkW(ToWide(link).c_str(), ToWide(existing).c_str(), nullptr));
}

std::string Win32FileSystem::NameKey(std::string_view name) {
    const std::wstring folded = FoldName(ToWide(name));
    return std::string(reinterpret_cast<const char*>(folded.data()),
                       folded.size() * sizeof(wchar_t));
}

std::unique_ptr<FolderLock> Win32FileSystem::LockFolder(const std::string& folder) {
    return LockFolderByIdentity(ToWide(folder), kLockWaitMs);
}

std::unique_ptr<FolderLock> Win32FileSystem::HoldLockFile(const std::string& path) {
    return HoldLockFileAt(ToWide(path), kLockWaitMs);
}

SystemError Win32FileSystem::EraseFile(const std::string& path) {
    const std::wstring wide = ToWide(path);
    if (DeleteFileW(wide.c_str())) {
        return 0;
    }
    const DWORD error = GetLastError();
    // A copy takes a read-only source's attribute along. The attribute belongs to the file, not
    // the name, so it is cleared only when it stands in the way.
    if (error != ERROR_ACCESS_DENIED || !SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL)) {
        return error;
    }
    return ResultOf(DeleteFileW(wide.c_str()));
}

} // namespace stashkit
