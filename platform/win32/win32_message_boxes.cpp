#include "platform/win32/win32_message_boxes.hpp"

#include "platform/win32/encoding.hpp"

namespace stashkit {

namespace {

UINT IconStyle(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Error:
        return MB_ICONERROR;
    case MsgIcon::Question:
        return MB_ICONQUESTION;
    case MsgIcon::Information:
        return MB_ICONINFORMATION;
    case MsgIcon::Warning:
        return MB_ICONWARNING;
    case MsgIcon::None:
        break;
    }
    return 0;
}

MsgResult ResultOf(int pressed) {
    switch (pressed) {
    case IDOK:
        return MsgResult::Ok;
    case IDYES:
        return MsgResult::Yes;
    case IDNO:
        return MsgResult::No;
    default:
        return MsgResult::Cancel;
    }
}

} // namespace

MsgResult Win32MessageBoxes::Show(const std::string& text, const std::string& caption,
                                  MsgButtons buttons, MsgIcon icon) {
    const UINT style = (buttons == MsgButtons::YesNo ? MB_YESNO : MB_OK) | IconStyle(icon);
    // The box belongs to whatever window the user is working in: the main window, or a dialog
    // over it. A box of the start-up, before the main window shows, stands on its own with a
    // taskbar button of its own; a hidden owner would leave it none.
    HWND active = GetActiveWindow();
    HWND owner = active != nullptr && IsWindowVisible(active) ? active : nullptr;
    return ResultOf(MessageBoxW(owner, ToWide(text).c_str(), ToWide(caption).c_str(), style));
}

} // namespace stashkit
