/*
 * Creates one tool tip window per form and registers controls with it as tools, each identified by
 * its window handle. SetText changes the text of a control that Add registered earlier.
 */
#include "platform/win32/tool_tips.hpp"

#include <commctrl.h>

namespace stashkit {

namespace {

TTTOOLINFOW ToolOf(HWND form, HWND control, const std::wstring& text) {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    // TTF_IDISHWND makes uId the control's handle, and TTF_SUBCLASS lets the tip watch the
    // control's mouse messages itself, so the form need not relay them.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = form;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = const_cast<wchar_t*>(text.c_str());
    return tool;
}

} // namespace

ToolTips::ToolTips(HWND form)
    : form_(form),
      tips_(CreateWindowExW(
          0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, form, nullptr,
          reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(form, GWLP_HINSTANCE)), nullptr)) {}

void ToolTips::Add(HWND control, const std::wstring& text) {
    TTTOOLINFOW tool = ToolOf(form_, control, text);
    SendMessageW(tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void ToolTips::SetText(HWND control, const std::wstring& text) {
    TTTOOLINFOW tool = ToolOf(form_, control, text);
    SendMessageW(tips_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

} // namespace stashkit
