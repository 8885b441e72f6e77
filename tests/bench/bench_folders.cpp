/*
 * Helpers for the folders and files the bench works on: making a folder, listing the "*.txt" files
 * in one, reading a file whole and adding up file sizes. Every failure that throws is a
 * std::runtime_error whose text holds the path converted to Shift-JIS by e2e::ToSjis.
 */
#include "tests/bench/bench_folders.hpp"

#include "tests/e2e/driver/sjis_text.hpp"

#include <windows.h>

#include <stdexcept>

namespace bench {

void CreateFolder(const std::wstring& folder) {
    if (!CreateDirectoryW(folder.c_str(), nullptr)) {
        throw std::runtime_error("cannot create " + e2e::ToSjis(folder));
    }
}

std::vector<std::wstring> TextFilesIn(const std::wstring& folder) {
    std::vector<std::wstring> paths;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((folder + L"\\*.txt").c_str(), &found);
    // A missing folder and a folder with no match both end here, with an empty list and no handle
    // to close.
    if (search == INVALID_HANDLE_VALUE) {
        return paths;
    }
    do {
        // Folders whose names end in ".txt" also match the pattern; they are left out.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            paths.push_back(folder + L"\\" + found.cFileName);
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return paths;
}

std::string ReadWholeFile(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        throw std::runtime_error("cannot open " + e2e::ToSjis(path));
    }
    LARGE_INTEGER size{};
    DWORD read = 0;
    std::string bytes;
    const bool sized = GetFileSizeEx(file, &size) != FALSE;
    // When the size cannot be read, `sized` is false, the string stays empty and the read check
    // below throws.
    bytes.resize(sized ? static_cast<std::size_t>(size.QuadPart) : 0);
    // An empty file skips ReadFile; `read` stays 0 and so equals the size.
    const bool whole =
        sized && (bytes.empty() || ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()),
                                            &read, nullptr) != FALSE);
    // The handle is closed before the check, so a failed read does not leave it open.
    CloseHandle(file);
    if (!whole || read != bytes.size()) {
        throw std::runtime_error("cannot read " + e2e::ToSjis(path));
    }
    return bytes;
}

double MegabytesOf(const std::vector<std::wstring>& paths) {
    ULONGLONG bytes = 0;
    for (const std::wstring& path : paths) {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
            // The two 32-bit halves joined: high 1 and low 0 make 4294967296 bytes, 4096 MB below.
            bytes += (ULONGLONG{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
        }
    }
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

} // namespace bench
