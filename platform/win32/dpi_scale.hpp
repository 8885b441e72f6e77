#pragma once
// The windows are designed in pixels for 96 DPI. The programs declare themselves aware of each
// monitor's DPI (of the system's where Windows knows no more), so every designed place and
// size grows with the setting of the monitor a window stands on instead of being stretched as
// a bitmap by the system.

#include "platform/win32/win32_api.hpp"

namespace stashkit {

struct DesignedRect {
    int left;
    int top;
    int width;
    int height;
};

class DpiScale {
public:
    static constexpr int kDesignDpi = 96;

    DpiScale(); // the system DPI
    explicit DpiScale(int dpi) : dpi_(dpi > 0 ? dpi : kDesignDpi) {}
    // The DPI `window` is shown at: its monitor's where Windows scales per monitor (Windows 10
    // 1607 and later), the system's before.
    static DpiScale OfWindow(HWND window);

    int operator()(int designed) const { return MulDiv(designed, dpi_, kDesignDpi); }
    int Dpi() const { return dpi_; }

private:
    int dpi_;
};

} // namespace stashkit
