#include "tests/wine/drive_letter.hpp"

#include <windows.h>
#include <winioctl.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace stashkit::testing {

namespace {

// Wine's own export: the Linux path of a Windows path, in UTF-8 on the process heap.
using UnixFileName = char*(CDECL*)(const WCHAR*);

UnixFileName WineUnixFileName() {
    return reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
}

std::optional<std::string> LinuxPath(UnixFileName unixFileName, const std::wstring& path) {
    char* name = unixFileName(path.c_str());
    if (name == nullptr) {
        return std::nullopt;
    }
    std::string text = name;
    HeapFree(GetProcessHeap(), 0, name);
    return text;
}

// Wine's mount manager defines and removes the drives of a prefix on request; what it is sent
// is Wine's own extension, laid out as Wine lays it out.
constexpr DWORD kDefineUnixDrive =
    CTL_CODE('m', 32, METHOD_BUFFERED, FILE_READ_ACCESS | FILE_WRITE_ACCESS);
struct UnixDrive {
    ULONG size;
    ULONG type;
    ULONG fsType;
    DWORD serial;
    ULONGLONG unixDevice;
    WCHAR letter;
    USHORT mountPointOffset;
    USHORT deviceOffset;
    USHORT labelOffset;
};

// A drive of the type DRIVE_NO_ROOT_DIR is one removed.
bool DefineWineDrive(wchar_t letter, UINT type, const std::string& linuxPath) {
    std::vector<char> request(sizeof(UnixDrive) + linuxPath.size() + 1, '\0');
    UnixDrive drive{};
    drive.size = static_cast<ULONG>(request.size());
    drive.type = type;
    drive.letter = static_cast<WCHAR>(letter - L'A' + L'a');
    drive.mountPointOffset = linuxPath.empty() ? 0 : static_cast<USHORT>(sizeof(UnixDrive));
    std::copy_n(reinterpret_cast<const char*>(&drive), sizeof(drive), request.data());
    std::copy(linuxPath.begin(), linuxPath.end(), request.data() + sizeof(UnixDrive));
    HANDLE manager =
        CreateFileW(L"\\\\.\\MountPointManager", GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (manager == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD returned = 0;
    const BOOL done =
        DeviceIoControl(manager, kDefineUnixDrive, request.data(),
                        static_cast<DWORD>(request.size()), nullptr, 0, &returned, nullptr);
    CloseHandle(manager);
    return done != FALSE;
}

// The file ID of an existing folder, to tell that a letter names the one meant. (Under Wine the
// volume serial number follows the drive a path is read through, so it is left out.)
std::optional<ULONGLONG> FolderId(const std::wstring& path) {
    HANDLE folder = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const BOOL ok = GetFileInformationByHandle(folder, &info);
    CloseHandle(folder);
    if (!ok) {
        return std::nullopt;
    }
    return (ULONGLONG{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
}

// Tests that run at once choose their letters one at a time.
class ChoosingLetters {
public:
    ChoosingLetters() : mutex_(CreateMutexW(nullptr, FALSE, L"Local\\StashkitTest.DriveLetters")) {
        if (mutex_ != nullptr) {
            WaitForSingleObject(mutex_, INFINITE);
        }
    }
    ~ChoosingLetters() {
        if (mutex_ != nullptr) {
            ReleaseMutex(mutex_);
            CloseHandle(mutex_);
        }
    }
    ChoosingLetters(const ChoosingLetters&) = delete;
    ChoosingLetters& operator=(const ChoosingLetters&) = delete;

private:
    HANDLE mutex_;
};

} // namespace

DriveLetter::DriveLetter(const std::wstring& folder) {
    const UnixFileName unixFileName = WineUnixFileName();
    wine_ = unixFileName != nullptr;
    std::optional<std::string> target;
    if (wine_) {
        target = LinuxPath(unixFileName, folder);
        if (!target) {
            why_ = "Wine did not give the folder's Linux path";
            return;
        }
    }
    const std::optional<ULONGLONG> meant = FolderId(folder);
    const ChoosingLetters choosing;
    for (wchar_t letter = L'R'; letter <= L'Y'; ++letter) {
        const std::wstring root{letter, L':', L'\\'};
        if (GetFileAttributesW(root.c_str()) != INVALID_FILE_ATTRIBUTES) {
            continue; // taken
        }
        const bool defined = wine_ ? DefineWineDrive(letter, DRIVE_FIXED, *target)
                                   : DefineDosDeviceW(0, std::wstring{letter, L':'}.c_str(),
                                                      folder.c_str()) != FALSE;
        if (defined && meant && FolderId(root) == meant) {
            letter_ = letter;
            return;
        }
        why_ = "the drive letter did not name the folder";
        if (defined) {
            Unmap(letter);
        }
        return;
    }
    why_ = "no drive letter from R: to Y: is free";
}

DriveLetter::~DriveLetter() {
    if (letter_ != 0) {
        Unmap(letter_);
    }
}

void DriveLetter::Unmap(wchar_t letter) const {
    if (wine_) {
        DefineWineDrive(letter, DRIVE_NO_ROOT_DIR, {});
    } else {
        DefineDosDeviceW(DDD_REMOVE_DEFINITION, std::wstring{letter, L':'}.c_str(), nullptr);
    }
}

} // namespace stashkit::testing
