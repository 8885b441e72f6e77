#include "platform/win32/dpi_scale.hpp"

namespace stashkit {

namespace {

// Windows 10 1607 has it; looked up by name so that Windows 7 and 8 still start the programs.
using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);

} // namespace

DpiScale::DpiScale() : dpi_(kDesignDpi) {
    if (HDC screen = GetDC(nullptr)) {
        dpi_ = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
}

DpiScale DpiScale::OfWindow(HWND window) {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    const auto dpiForWindow = reinterpret_cast<GetDpiForWindowFunction>(reinterpret_cast<void*>(
        user32 != nullptr ? GetProcAddress(user32, "GetDpiForWindow") : nullptr));
    if (dpiForWindow != nullptr && window != nullptr) {
        if (const UINT dpi = dpiForWindow(window); dpi != 0) {
            return DpiScale(static_cast<int>(dpi));
        }
    }
    return DpiScale();
}

} // namespace stashkit
