#include "tests/bench/thread_list_scan.hpp"

#include "boards/board_catalogue.hpp"
#include "boards/thread_list_path.hpp"
#include "platform/win32/encoding.hpp"
#include "platform/win32/win32_file_system.hpp"
#include "tests/bench/stopwatch.hpp"

namespace bench {

std::vector<std::wstring> ThreadListPathsOf(const std::wstring& quillby) {
    stashkit::Win32FileSystem files;
    stashkit::BoardRows rows;
    stashkit::ReadAllBoardFiles(files, stashkit::ToSjis(quillby + L"\\Qlb.exe"), rows);
    const std::string logDir = stashkit::ToSjis(quillby + L"\\log");
    std::vector<std::wstring> paths;
    paths.reserve(rows.size());
    for (const stashkit::BoardRow& row : rows) {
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
        if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
            (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            continue;
        }
        FILETIME local{};
        WORD date = 0;
        WORD time = 0;
        if (FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) &&
            FileTimeToDosDateTime(&local, &date, &time)) {
            ++result.found;
        }
    }
    result.milliseconds = watch.Milliseconds();
    return result;
}

CopyResult CopyThreadLists(const std::vector<std::wstring>& paths, const std::wstring& target) {
    std::vector<std::wstring> copies;
    copies.reserve(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        copies.push_back(target + L"\\" + std::to_wstring(i) + L".txt");
    }
    CopyResult result;
    const Stopwatch watch;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (CopyFileW(paths[i].c_str(), copies[i].c_str(), FALSE)) {
            ++result.copied;
        }
    }
    result.milliseconds = watch.Milliseconds();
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

} // namespace bench
