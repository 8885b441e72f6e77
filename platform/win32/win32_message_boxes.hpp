#pragma once
// Message boxes over MessageBoxW. Once the program's main window has shown, every box belongs
// to it, or to the dialog or box the user works in over it, whether the program is active or
// not: the window below stays disabled until the box is answered. Before that (the start-up's
// boxes come while the main window is still hidden), and in a program without a main window,
// a box is task-modal: it has no owner, a taskbar button of its own, and every window of the
// thread is disabled under it.

#include "platform/message_boxes.hpp"

#include "platform/win32/win32_api.hpp"

namespace stashkit {

class Win32MessageBoxes : public MessageBoxes {
public:
    // From now on the boxes belong to `mainWindow`; nullptr when it is gone.
    void SetMainWindow(HWND mainWindow) { mainWindow_ = mainWindow; }

    MsgResult Show(const std::string& text, const std::string& caption, MsgButtons buttons,
                   MsgIcon icon) override;

private:
    HWND Owner() const;

    HWND mainWindow_ = nullptr;
};

} // namespace stashkit
