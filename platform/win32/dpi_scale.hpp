#pragma once
// The windows are designed in pixels for 96 DPI. The programs declare themselves aware of the
// system DPI, so every designed place and size grows with the display's setting instead of
// being stretched as a bitmap by the system.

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
    DpiScale(); // the system DPI

    int operator()(int designed) const { return MulDiv(designed, dpi_, kDesignDpi); }

private:
    static constexpr int kDesignDpi = 96;
    int dpi_;
};

} // namespace stashkit
