/*
 * Mounts, resizes and unmounts a tmpfs on a test folder by running Linux shell commands from
 * inside Wine. UnderWine detects Wine through the wine_get_version export of ntdll, LinuxPath
 * turns a Z: path into its Linux form, and Quoted makes that path one shell word. RunLinuxShell
 * starts /bin/sh through Wine's Z: drive and, since it cannot wait on that process, polls a status
 * file that the script writes. Mount derives that status file's path beside the folder, and Resize
 * and the destructor reuse it.
 */
#include "tests/e2e/small_volume.hpp"

#include "tests/e2e/driver/sjis_text.hpp"
#include "tests/e2e/driver/wait.hpp"
#include "tests/e2e/program_folder.hpp"

#include <windows.h>

#include <optional>
#include <stdexcept>

namespace e2e {
namespace fs = std::filesystem;

namespace {

bool UnderWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::string Utf8(const std::wstring& wide) {
    // The first call, given no buffer, returns the UTF-8 length, and the second fills a string of
    // that size. An empty input gives length 0 and an empty string.
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length,
                        nullptr, nullptr);
    return text;
}

// The Linux path of a path on Wine's Z: drive, which is the Linux root.
std::optional<std::string> LinuxPath(const fs::path& windowsPath) {
    std::wstring path = windowsPath.wstring();
    // Needs "Z:" or "z:" and at least one more character. For example "Z:\tmp\box" becomes
    // "/tmp/box" once the drive is cut off and the backslashes are turned.
    if (path.size() < 3 || (path[0] != L'Z' && path[0] != L'z') || path[1] != L':') {
        return std::nullopt;
    }
    path.erase(0, 2);
    for (wchar_t& c : path) {
        if (c == L'\\') {
            c = L'/';
        }
    }
    return Utf8(path);
}

// In single quotes for the shell.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        // Each single quote ends the quoted run, adds an escaped quote and starts a new run, so
        // it's becomes 'it'\''s'.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// Runs `script` in the Linux shell. Wine starts a Linux program apart from its own processes,
// without a handle to wait on, so the script leaves its exit status in `statusFile`; nothing
// when it did not come.
std::optional<int> RunLinuxShell(const std::string& script, const fs::path& statusFile) {
    const std::optional<std::string> status = LinuxPath(statusFile);
    if (!status) {
        return std::nullopt;
    }
    std::error_code ignored;
    // A status left by an earlier command would end the wait at once with the old number.
    fs::remove(statusFile, ignored);
    // `$?` after the script holds the script's exit status, and echo writes it with a newline into
    // the status file.
    std::wstring commandLine = L"\"Z:\\bin\\sh\" -c \"" + Utf8ToWide(script) + L"; echo $? > " +
                               Utf8ToWide(Quoted(*status)) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started)) {
        return std::nullopt;
    }
    // The wait goes by the status file, so these handles are not needed and are closed at once.
    for (HANDLE handle : {started.hProcess, started.hThread}) {
        if (handle != nullptr) {
            CloseHandle(handle);
        }
    }
    std::string text;
    // The status is written in two steps (the file made, then the number): wait for its line.
    if (!PollUntil([&] {
            try {
                // A read that throws while the file is being made counts as no status yet.
                text = fs::exists(statusFile) ? ReadBytes(statusFile) : std::string();
            } catch (const std::runtime_error&) {
                text.clear();
            }
            return text.find('\n') != std::string::npos;
        })) {
        return std::nullopt;
    }
    // stoi reads the leading number and stops at the newline.
    return std::stoi(text);
}

} // namespace

std::unique_ptr<SmallVolume> SmallVolume::Mount(const fs::path& folder, std::uint64_t bytes,
                                                std::string& whyNot) {
    const std::optional<std::string> linuxFolder = LinuxPath(folder);
    if (!UnderWine() || !linuxFolder) {
        whyNot = "a small volume is mounted only under Wine, on its Z: drive";
        return nullptr;
    }
    // For example the folder "Z:\t\backup" gives the status file "Z:\t\backup.mount", beside the
    // folder and so outside the mounted volume.
    const fs::path statusFile = folder.parent_path() / (folder.filename().wstring() + L".mount");
    const std::optional<int> status =
        RunLinuxShell("mount -t tmpfs -o size=" + std::to_string(bytes) + " tmpfs " +
                          Quoted(*linuxFolder) + " 2>/dev/null",
                      statusFile);
    // A missing status (nullopt) also compares unequal to 0, so a shell that never reported counts
    // as a failed mount.
    if (status != 0) {
        whyNot = "cannot mount a small tmpfs on the backup folder (that takes root)";
        return nullptr;
    }
    return std::unique_ptr<SmallVolume>(new SmallVolume(*linuxFolder, statusFile));
}

bool SmallVolume::Resize(std::uint64_t bytes) {
    return RunLinuxShell("mount -o remount,size=" + std::to_string(bytes) + " " + Quoted(folder_),
                         statusFile_) == 0;
}

SmallVolume::~SmallVolume() {
    // The unmount's status is not checked; the status file is then removed.
    RunLinuxShell("umount -l " + Quoted(folder_), statusFile_);
    std::error_code ignored;
    fs::remove(statusFile_, ignored);
}

} // namespace e2e
