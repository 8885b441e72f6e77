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
    const HINSTANCE result =
        ShellExecuteW(nullptr, ToWide(verb).c_str(), ToWide(file).c_str(),
                      ToWide(parameters).c_str(), ToWide(folder).c_str(), show);
    return static_cast<long>(reinterpret_cast<INT_PTR>(result));
}

} // namespace stashkit
