/*
 * Gives the driver the thread-list paths of a Quillby folder and then times bare loops of system
 * calls over them: attribute scans, existence checks, whole-file reads, copies and hard links.
 * Path conversion and target names are prepared before each stopwatch starts, so the timed loops
 * hold only the calls themselves. Failures of single files are skipped and simply not counted, so
 * `found` or `copied` below the path count shows how many failed. The remaining helpers change
 * lists, delete copies through the shell and count the disk bytes that copies and links take.
 */
#include "tests/bench/thread_list_scan.hpp"

#include "boards/board_catalogue.hpp"
#include "boards/thread_list_path.hpp"
#include "platform/win32/encoding.hpp"
#include "platform/win32/win32_file_system.hpp"
#include "tests/bench/stopwatch.hpp"

#include <shellapi.h>

#include <set>
#include <utility>

namespace bench {

std::vector<std::wstring> ThreadListPathsOf(const std::wstring& quillby) {
    stashkit::Win32FileSystem files;
    stashkit::BoardRows rows;
    stashkit::ReadAllBoardFiles(files, stashkit::ToSjis(quillby + L"\\Qlb.exe"), rows);
    const std::string logDir = stashkit::ToSjis(quillby + L"\\log");
    std::vector<std::wstring> paths;
    paths.reserve(rows.size());
    for (const stashkit::BoardRow& row : rows) {
        // Rows for which no path comes back are skipped, so the vector can be shorter than the
        // rows.
        if (const auto path = stashkit::ThreadListPath(row, logDir)) {
            // Converted here, outside the timed loop, so the loop holds only the system calls.
            paths.push_back(stashkit::ToWide(*path));
        }
    }
    return paths;
}

ScanResult ScanThreadListTimes(const std::vector<std::wstring>& paths) {
    ScanResult result;
    const Stopwatch watch;
    for (const std::wstring& path : paths) {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        // A failed call or a folder is skipped uncounted.
        if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
            (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            continue;
        }
        FILETIME local{};
        WORD date = 0;
        WORD time = 0;
        // FileTimeToDosDateTime fails for times outside the MS-DOS range, so such files are read
        // but not counted.
        if (FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) &&
            FileTimeToDosDateTime(&local, &date, &time)) {
            ++result.found;
        }
    }
    result.milliseconds = watch.Milliseconds();
    return result;
}

ScanResult CheckThreadListsExist(const std::vector<std::wstring>& paths) {
    ScanResult result;
    const Stopwatch watch;
    for (const std::wstring& path : paths) {
        const DWORD attributes = GetFileAttributesW(path.c_str());
        // INVALID_FILE_ATTRIBUTES covers a missing or unreachable path.
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            ++result.found;
        }
    }
    result.milliseconds = watch.Milliseconds();
    return result;
}

ScanResult ReadThreadLists(const std::vector<std::wstring>& paths) {
    ScanResult result;
    // One buffer outside the clock, only ever grown: sizes of 10 KB, 4 KB and 20 KB resize it
    // twice, at the first and third file.
    std::vector<char> buffer;
    const Stopwatch watch;
    for (const std::wstring& path : paths) {
        HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            continue;
        }
        LARGE_INTEGER size{};
        DWORD read = 0;
        // Files of 1 GiB or more are left unread so the size fits the DWORD ReadFile takes; the
        // handle is still closed below.
        if (GetFileSizeEx(file, &size) && size.QuadPart < (LONGLONG{1} << 30)) {
            const auto bytes = static_cast<DWORD>(size.QuadPart);
            if (buffer.size() < bytes) {
                buffer.resize(bytes);
            }
            // An empty file counts without a read; a short read does not count.
            if (bytes == 0 ||
                (ReadFile(file, buffer.data(), bytes, &read, nullptr) && read == bytes)) {
                ++result.found;
            }
        }
        CloseHandle(file);
    }
    result.milliseconds = watch.Milliseconds();
    return result;
}

namespace {

// Times `make(source, name)` for each path, each to a name of its own in `target`; the names
// are built before the clock starts.
template <class Make>
CopyResult IntoFolder(const std::vector<std::wstring>& paths, const std::wstring& target,
                      std::vector<std::wstring>& names, Make make) {
    // Names go into the caller's vector so CopyThreadLists can size the copies afterwards; path i
    // becomes target\i.txt, distinct whatever the sources are called.
    names.reserve(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        names.push_back(target + L"\\" + std::to_wstring(i) + L".txt");
    }
    CopyResult result;
    const Stopwatch watch;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (make(paths[i], names[i])) {
            ++result.copied;
        }
    }
    result.milliseconds = watch.Milliseconds();
    return result;
}

} // namespace

CopyResult CopyThreadLists(const std::vector<std::wstring>& paths, const std::wstring& target) {
    std::vector<std::wstring> copies;
    // FALSE lets CopyFileW write over an existing file of the same name.
    CopyResult result = IntoFolder(paths, target, copies, [](const auto& from, const auto& to) {
        return CopyFileW(from.c_str(), to.c_str(), FALSE) != FALSE;
    });
    // Summed after the clock stops; a copy that does not exist adds nothing.
    ULONGLONG bytes = 0;
    for (const std::wstring& copy : copies) {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (GetFileAttributesExW(copy.c_str(), GetFileExInfoStandard, &data)) {
            bytes += (ULONGLONG{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
        }
    }
    result.megabytes = static_cast<double>(bytes) / (1024.0 * 1024.0);
    return result;
}

CopyResult LinkThreadLists(const std::vector<std::wstring>& paths, const std::wstring& target) {
    std::vector<std::wstring> links;
    return IntoFolder(paths, target, links, [](const auto& from, const auto& to) {
        // The new name comes first, the existing file second, and both must be on one volume;
        // megabytes stays zero here.
        return CreateHardLinkW(to.c_str(), from.c_str(), nullptr) != FALSE;
    });
}

std::size_t TouchThreadLists(const std::vector<std::wstring>& paths, std::size_t first,
                             std::size_t every) {
    std::size_t touched = 0;
    // With first 1 and every 3 the lists at 1, 4, 7 and so on are changed.
    for (std::size_t i = first; i < paths.size(); i += every) {
        // FILE_APPEND_DATA makes the write land at the end; with no sharing, a list open elsewhere
        // fails and is skipped.
        HANDLE file = CreateFileW(paths[i].c_str(), FILE_APPEND_DATA, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            continue;
        }
        static const char kLine[] = "1700000001.dat<>new thread (1)\r\n";
        DWORD written = 0;
        // The string's terminating null is not written.
        if (WriteFile(file, kLine, sizeof kLine - 1, &written, nullptr)) {
            ++touched;
        }
        CloseHandle(file);
    }
    return touched;
}

double DeleteTextFilesByShell(const std::wstring& folder) {
    std::wstring pattern = folder + L"\\*.txt";
    // pFrom must end in two nulls: c_str supplies one after this pushed one.
    pattern.push_back(L'\0');
    SHFILEOPSTRUCTW operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = pattern.c_str();
    operation.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_FILESONLY;
    const Stopwatch watch;
    // The result is not looked at; the time is returned either way.
    SHFileOperationW(&operation);
    return watch.Milliseconds();
}

double MegabytesOnDisk(const std::vector<std::wstring>& folders) {
    // A volume and file index names one file whatever its path, so a file linked into two folders
    // adds its size once.
    std::set<std::pair<DWORD, ULONGLONG>> seen; // volume and file index
    ULONGLONG bytes = 0;
    for (const std::wstring& folder : folders) {
        WIN32_FIND_DATAW found{};
        HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) {
            continue;
        }
        do {
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                continue;
            }
            const std::wstring path = folder + L"\\" + found.cFileName;
            // Opened with no access rights, only to read its identity and size; the sharing flags
            // let files others hold open be opened too.
            HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            BY_HANDLE_FILE_INFORMATION info{};
            // The size is added only when the pair is new to the set.
            if (file != INVALID_HANDLE_VALUE && GetFileInformationByHandle(file, &info) &&
                seen.insert({info.dwVolumeSerialNumber,
                             (ULONGLONG{info.nFileIndexHigh} << 32) | info.nFileIndexLow})
                    .second) {
                bytes += (ULONGLONG{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
            }
            // Closed whether or not its information was read.
            if (file != INVALID_HANDLE_VALUE) {
                CloseHandle(file);
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

} // namespace bench
