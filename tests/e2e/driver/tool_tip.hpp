#pragma once
// The hint a program's tool tip shows for one of its controls.

#include <windows.h>

#include <optional>
#include <string>

namespace e2e {

// Shift-JIS text of the tool that `owner` registered for `control` (TTF_IDISHWND) in any
// tool-tip window of its process; nothing when no tool tip knows the control.
std::optional<std::string> ToolTipText(HWND owner, HWND control);

} // namespace e2e
