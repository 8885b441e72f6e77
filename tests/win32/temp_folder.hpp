#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at the end.

#include "platform/win32/encoding.hpp"
#include "platform/win32/win32_api.hpp"

#include <string>
#include <string_view>

namespace stashkit::testing {

class TempFolder {
public:
    TempFolder() {
        wchar_t base[MAX_PATH + 1] = {};
        GetTempPathW(MAX_PATH + 1, base);
        static unsigned counter = 0;
        for (;;) {
            path_ = std::wstring(base) + L"stashkit-" + std::to_wstring(GetCurrentProcessId()) +
                    L"-" + std::to_wstring(++counter);
            if (CreateDirectoryW(path_.c_str(), nullptr)) {
                break;
            }
        }
    }
    ~TempFolder() { RemoveTree(path_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder as the program's Shift-JIS text, without a trailing "\".
    std::string sjis() const { return ToSjis(path_); }
    const std::wstring& wide() const { return path_; }

private:
    static void RemoveTree(const std::wstring& folder) {
        WIN32_FIND_DATAW found{};
        HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = found.cFileName;
                if (name == L"." || name == L"..") {
                    continue;
                }
                const std::wstring child = folder + L"\\" + name;
                if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                    RemoveTree(child);
                } else {
                    SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                    DeleteFileW(child.c_str());
                }
            } while (FindNextFileW(search, &found));
            FindClose(search);
        }
        RemoveDirectoryW(folder.c_str());
    }

    std::wstring path_;
};

// Writes `bytes` to a new or emptied file with plain Win32 calls, so that the adapter under
// test does not check itself. False when the file could not be written whole.
inline bool WriteWithWin32(const std::string& path, std::string_view bytes) {
    HANDLE file = CreateFileW(ToWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD written = 0;
    const BOOL ok =
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == bytes.size();
}

// Opens `path` as another program opens a file to save it: emptied, with reading shared and
// writing not. INVALID_HANDLE_VALUE when that is refused.
inline HANDLE OpenToSave(const std::string& path) {
    return CreateFileW(ToWide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Saves `bytes` to `path` through OpenToSave; false when the save was refused or fell short.
inline bool SaveSharingReads(const std::string& path, std::string_view bytes) {
    HANDLE file = OpenToSave(path);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD written = 0;
    const BOOL ok =
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == bytes.size();
}

} // namespace stashkit::testing
