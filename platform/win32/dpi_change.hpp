#pragma once
// A window moved to a monitor of another scale, or whose monitor's scale was changed, gets
// WM_DPICHANGED with the new DPI and the frame Windows suggests for it there. It takes that
// frame and lays itself out again, fonts and places, for the new scale.

#include "platform/win32/win32_api.hpp"
#include "platform/win32/dpi_scale.hpp"

namespace stashkit {

// The scale a WM_DPICHANGED's wParam names.
DpiScale ChangedScale(WPARAM wParam);

// Moves and sizes `window` to the frame a WM_DPICHANGED's lParam suggests.
void TakeSuggestedFrame(HWND window, LPARAM lParam);

// Keeps Windows (10 1703 and later) from scaling a dialog's template, controls and font on a
// change of scale: the dialog does it itself, on every version alike.
void LayOutDialogAlone(HWND dialog);

} // namespace stashkit
