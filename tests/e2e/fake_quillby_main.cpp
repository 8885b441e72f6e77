// Stands in for the browser in end-to-end tests: it shows no window, only appends its command
// line to started.txt in its own folder, so a test can see that, and how, it was started.

#include <windows.h>

#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    wchar_t exe[MAX_PATH * 2];
    const DWORD length = GetModuleFileNameW(nullptr, exe, static_cast<DWORD>(std::size(exe)));
    std::wstring log(exe, length);
    log.erase(log.find_last_of(L'\\') + 1);
    log += L"started.txt";

    const std::wstring line = std::wstring(GetCommandLineW()) + L"\r\n";
    const int size = WideCharToMultiByte(932, 0, line.data(), static_cast<int>(line.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(932, 0, line.data(), static_cast<int>(line.size()), bytes.data(), size,
                        nullptr, nullptr);

    // Two starts at the same moment must both be recorded; retry while the other holds the file.
    for (int attempt = 0; attempt < 50; ++attempt) {
        HANDLE file = CreateFileW(log.c_str(), FILE_APPEND_DATA, 0, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            DWORD written = 0;
            WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
            CloseHandle(file);
            return 0;
        }
        Sleep(20);
    }
    return 1;
}
