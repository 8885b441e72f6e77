/*
 * Sizes a dialog's frame from the wanted client size and centres it over another window's
 * rectangle or over the primary screen.
 */
#include "platform/win32/dialog_place.hpp"

#include <algorithm>

namespace stashkit {

void CenterDialog(HWND dialog, HWND over, int clientWidth, int clientHeight, bool keepOnScreen) {
    RECT frame{0, 0, clientWidth, clientHeight};
    // Grows the client rectangle by the borders and caption of the dialog's own styles, with no
    // menu, so that the client area comes out exactly at the size asked for.
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE)));
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (over != nullptr) {
        GetWindowRect(over, &area);
    }
    // A dialog larger than the area gets a negative offset here, which keepOnScreen clamps to 0.
    int left = area.left + (area.right - area.left - width) / 2;
    int top = area.top + (area.bottom - area.top - height) / 2;
    if (keepOnScreen) {
        left = std::max(0, left);
        top = std::max(0, top);
    }
    SetWindowPos(dialog, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace stashkit
