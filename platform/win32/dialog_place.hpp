#pragma once
// Where a dialog of its own layout stands when it opens: centred over a window or the screen.

#include "platform/win32/win32_api.hpp"

namespace stashkit {

// Sizes `dialog` for a client area of `clientWidth` × `clientHeight` pixels and centres it
// over `over`, or over the screen when that is null. With `keepOnScreen` its top-left corner
// never leaves the screen's top or left edge.
void CenterDialog(HWND dialog, HWND over, int clientWidth, int clientHeight, bool keepOnScreen);

} // namespace stashkit
