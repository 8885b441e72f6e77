#pragma once
// ListView1: the board list, a check-box list in report view.

#include "platform/win32/win32_api.hpp"
#include "platform/win32/dpi_scale.hpp"

namespace stashkit {

HWND CreateBoardListControl(HWND form, int id, const DpiScale& scale);

} // namespace stashkit
