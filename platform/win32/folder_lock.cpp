#include "platform/win32/folder_lock.hpp"

#include "platform/win32/name_folding.hpp"
#include "platform/win32/win32_api.hpp"

#include <cstdint>
#include <cwchar>
#include <optional>
#include <vector>

namespace stashkit {

namespace {

// The header of the build targets Windows 7, which lacks the name of the 128-bit file ID that
// later versions give (ReFS needs all of it); asked for by its number, it fails on Windows 7
// and the 64-bit one stands in.
constexpr auto kFileIdInfo = static_cast<FILE_INFO_BY_HANDLE_CLASS>(18);
struct FileIdBlock {
    ULONGLONG volumeSerial;
    BYTE fileId[16];
};

class OpenFolder {
public:
    // Opened for its attributes only, shared with everyone: it stands in nobody's way.
    explicit OpenFolder(const std::wstring& path)
        : handle_(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)) {}
    ~OpenFolder() {
        if (handle_ != INVALID_HANDLE_VALUE) {
            CloseHandle(handle_);
        }
    }
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

std::wstring Hex(const BYTE* bytes, std::size_t count) {
    std::wstring text;
    for (std::size_t i = count; i-- > 0;) {
        wchar_t pair[3];
        swprintf(pair, 3, L"%02x", bytes[i]);
        text += pair;
    }
    return text;
}

bool AllZero(const BYTE* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (bytes[i] != 0) {
            return false;
        }
    }
    return true;
}

std::optional<std::wstring> FinalPath(HANDLE folder) {
    for (const DWORD flags : {DWORD{VOLUME_NAME_DOS}, DWORD{VOLUME_NAME_NT}}) {
        std::wstring path(MAX_PATH, L'\0');
        DWORD length =
            GetFinalPathNameByHandleW(folder, path.data(), static_cast<DWORD>(path.size()), flags);
        if (length >= path.size()) {
            path.resize(length);
            length = GetFinalPathNameByHandleW(folder, path.data(), static_cast<DWORD>(path.size()),
                                               flags);
        }
        if (length != 0 && length < path.size()) {
            path.resize(length);
            return L"path:" + FoldName(path);
        }
    }
    return std::nullopt;
}

// What an existing folder is: its volume's serial number and its file ID, which no other folder
// shares while both exist. A volume that gives no serial number or no ID (some network
// redirectors and virtual drives answer 0) names the folder by the final path of the opened
// handle instead, in which drive mappings, short names and links are resolved. Nothing when
// there is no folder of that name or it cannot be opened.
std::optional<std::wstring> FolderIdentity(const std::wstring& path) {
    const OpenFolder folder(path);
    BY_HANDLE_FILE_INFORMATION info{};
    if (folder.get() == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(folder.get(), &info) ||
        !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return std::nullopt;
    }
    FileIdBlock id{};
    if (GetFileInformationByHandleEx(folder.get(), kFileIdInfo, &id, sizeof(id)) &&
        id.volumeSerial != 0 && !AllZero(id.fileId, sizeof(id.fileId))) {
        return L"id:" + Hex(reinterpret_cast<const BYTE*>(&id.volumeSerial), 8) + L":" +
               Hex(id.fileId, sizeof(id.fileId));
    }
    const ULONGLONG index = (ULONGLONG{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    if (info.dwVolumeSerialNumber != 0 && index != 0) {
        return L"id:" + Hex(reinterpret_cast<const BYTE*>(&info.dwVolumeSerialNumber), 4) + L":" +
               Hex(reinterpret_cast<const BYTE*>(&index), 8);
    }
    return FinalPath(folder.get());
}

// The name of the entry a path ends in as the folder above it holds it: an 8.3 short name
// becomes the long one. A name that is not there yet is the one it will be made with.
std::wstring EntryName(const std::wstring& path, const std::wstring& spelt) {
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return spelt;
    }
    FindClose(search);
    return found.cFileName;
}

// The folder as a place: the identity of the nearest folder above it that exists, followed by
// the names below that one. This text stays the same while the folder is made or removed,
// which its own identity does not: a lock taken before the folder existed still excludes one
// taken afterwards.
std::wstring PlaceOf(std::wstring path) {
    std::wstring below;
    for (;;) {
        const std::size_t cut = path.find_last_of(L'\\');
        // The root of a drive or the server of a share has nothing above it to name it by.
        if (cut == std::wstring::npos || cut < 2 || cut + 1 >= path.size()) {
            return L"path:" + FoldName(path) + below;
        }
        const std::wstring parent = path.substr(0, cut);
        below = L"\\" + FoldName(EntryName(path, path.substr(cut + 1))) + below;
        // "C:" alone is the current folder of drive C, and a share opens as "\\server\share\".
        if (const std::optional<std::wstring> identity = FolderIdentity(parent + L'\\')) {
            return *identity + below;
        }
        path = parent;
    }
}

std::wstring FullPath(const std::wstring& path) {
    std::wstring full(MAX_PATH, L'\0');
    DWORD length =
        GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length >= full.size()) {
        full.resize(length);
        length = GetFullPathNameW(path.c_str(), length, full.data(), nullptr);
    }
    full.resize(length < full.size() ? length : 0);
    if (full.empty()) {
        full = path;
    }
    // A trailing separator names the same folder.
    while (full.size() > 3 && full.back() == L'\\') {
        full.pop_back();
    }
    return full;
}

// Kernel object names hold no "\", so each text is hashed (FNV-1a, 64 bits).
std::wstring MutexName(const std::wstring& key) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const wchar_t c : key) {
        hash = (hash ^ static_cast<std::uint16_t>(c)) * 1099511628211ull;
    }
    wchar_t name[64];
    swprintf(name, 64, L"Local\\Stashkit.BackupStore.%016llx",
             static_cast<unsigned long long>(hash));
    return name;
}

// The mutexes that stand for one folder, released in the opposite order; a process that dies
// lets go of them at once.
class MutexLock : public FolderLock {
public:
    MutexLock() = default;
    ~MutexLock() override {
        for (auto mutex = mutexes_.rbegin(); mutex != mutexes_.rend(); ++mutex) {
            ReleaseMutex(*mutex);
            CloseHandle(*mutex);
        }
    }
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;
    void Add(HANDLE mutex) { mutexes_.push_back(mutex); }

private:
    std::vector<HANDLE> mutexes_;
};

} // namespace

// Two locks, always in this order so that two holders never wait for each other: the folder's
// place, which a run takes the same way before and after the folder is made, and, once it
// exists, its identity, which also joins paths whose folders above differ (a junction or a
// share that ends at the folder itself).
std::unique_ptr<FolderLock> LockFolderByIdentity(const std::wstring& folder, unsigned long waitMs) {
    const std::wstring full = FullPath(folder);
    std::vector<std::wstring> keys{PlaceOf(full)};
    if (std::optional<std::wstring> identity = FolderIdentity(full)) {
        keys.push_back(std::move(*identity));
    }
    auto lock = std::make_unique<MutexLock>();
    const DWORD start = GetTickCount();
    for (const std::wstring& key : keys) {
        HANDLE mutex = CreateMutexW(nullptr, FALSE, MutexName(key).c_str());
        if (mutex == nullptr) {
            return nullptr;
        }
        const DWORD spent = GetTickCount() - start;
        const DWORD waited = WaitForSingleObject(mutex, spent < waitMs ? waitMs - spent : 0);
        if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
            CloseHandle(mutex);
            return nullptr;
        }
        lock->Add(mutex);
    }
    return lock;
}

} // namespace stashkit
