#include "platform/win32/dpi_scale.hpp"

namespace stashkit {

DpiScale::DpiScale() : dpi_(kDesignDpi) {
    if (HDC screen = GetDC(nullptr)) {
        dpi_ = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
}

} // namespace stashkit
