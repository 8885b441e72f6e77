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

struct OwnedWindowSearch {
    HWND owner;
    HWND found = nullptr;
};

BOOL CALLBACK FindEnabledOwnedWindow(HWND window, LPARAM parameter) {
    auto& search = *reinterpret_cast<OwnedWindowSearch*>(parameter);
    // Tooltips are owned popups too, and one may linger on the screen.
    if (GetWindow(window, GW_OWNER) == search.owner && IsWindowVisible(window) &&
        IsWindowEnabled(window) &&
        (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) == 0) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

HWND Win32MessageBoxes::Owner() const {
    if (mainWindow_ == nullptr || !IsWindow(mainWindow_)) {
        return nullptr;
    }
    // Minimised, the main window hides behind the taskbar button of the window that owns it.
    // Hidden with that button not shown either, it has not appeared yet: an owner the user
    // cannot reach would leave the box without a taskbar button.
    HWND taskbarButton = GetWindow(mainWindow_, GW_OWNER);
    if (!IsWindowVisible(mainWindow_) &&
        (taskbarButton == nullptr || !IsWindowVisible(taskbarButton))) {
        return nullptr;
    }
    // A modal dialog or box disables the window it stands over, so the user works in the
    // enabled one at the top of the chain. GetActiveWindow cannot tell, being empty while
    // another program is active; nor can GetLastActivePopup, which on Windows gives a window
    // that is owned itself, as this one is by its taskbar button, back unchanged.
    HWND owner = mainWindow_;
    while (!IsWindowEnabled(owner)) {
        OwnedWindowSearch search{owner};
        EnumThreadWindows(GetWindowThreadProcessId(owner, nullptr), FindEnabledOwnedWindow,
                          reinterpret_cast<LPARAM>(&search));
        if (search.found == nullptr) {
            break;
        }
        owner = search.found;
    }
    return owner;
}

MsgResult Win32MessageBoxes::Show(const std::string& text, const std::string& caption,
                                  MsgButtons buttons, MsgIcon icon) {
    UINT style = (buttons == MsgButtons::YesNo ? MB_YESNO : MB_OK) | IconStyle(icon);
    HWND owner = Owner();
    if (owner == nullptr) {
        style |= MB_TASKMODAL;
    }
    return ResultOf(MessageBoxW(owner, ToWide(text).c_str(), ToWide(caption).c_str(), style));
}

} // namespace stashkit
