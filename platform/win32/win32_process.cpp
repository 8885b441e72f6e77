#include "platform/win32/win32_process.hpp"

#include "platform/win32/encoding.hpp"

#include "platform/win32/win32_api.hpp"
#include <shellapi.h>

namespace stashkit {

std::string Win32Process::ExePath() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = static_cast<DWORD>(buffer.size());
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), size);
        if (length == 0) {
            return {};
        }
        // A full buffer means the name was cut short.
        if (length < size) {
            buffer.resize(length);
            return ToSjis(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::vector<std::string> Win32Process::Arguments() {
    std::vector<std::string> arguments;
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (argv == nullptr) {
        return arguments;
    }
    for (int i = 1; i < count; ++i) {
        arguments.push_back(ToSjis(argv[i]));
    }
    LocalFree(argv);
    return arguments;
}

std::string Win32Process::CurrentFolder() {
    const DWORD needed = GetCurrentDirectoryW(0, nullptr);
    if (needed == 0) {
        return {};
    }
    std::wstring buffer(needed, L'\0');
    const DWORD length = GetCurrentDirectoryW(needed, buffer.data());
    buffer.resize(length < needed ? length : 0);
    return ToSjis(buffer);
}

bool Win32Process::SetCurrentFolder(const std::string& folder) {
    return SetCurrentDirectoryW(ToWide(folder).c_str()) != FALSE;
}

long Win32Shell::Open(const std::string& verb, const std::string& file,
                      const std::string& parameters, const std::string& folder, int show) {
    const std::wstring wideVerb = ToWide(verb);
    const std::wstring wideFile = ToWide(file);
    const std::wstring wideParameters = ToWide(parameters);
    const std::wstring wideFolder = ToWide(folder);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    // The caller reports a failure with the shell's code, so the shell shows no box of its
    // own; and the start is complete before the call returns, as the caller may end at once.
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.hwnd = owner_;
    info.lpVerb = wideVerb.c_str();
    info.lpFile = wideFile.c_str();
    // Empty means none: no parameters, and the current folder as the working folder.
    info.lpParameters = wideParameters.empty() ? nullptr : wideParameters.c_str();
    info.lpDirectory = wideFolder.empty() ? nullptr : wideFolder.c_str();
    info.nShow = show;
    ShellExecuteExW(&info);
    // ShellExecute's result, which the shell also leaves here: above 32 on success.
    return static_cast<long>(reinterpret_cast<INT_PTR>(info.hInstApp));
}

} // namespace stashkit
