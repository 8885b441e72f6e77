#pragma once
// Message boxes over MessageBoxW, owned by the main window once it exists.

#include "platform/message_boxes.hpp"

#include "platform/win32/win32_api.hpp"

namespace stashkit {

class Win32MessageBoxes : public MessageBoxes {
public:
    void SetOwner(HWND owner) { owner_ = owner; }
    MsgResult Show(const std::string& text, const std::string& caption, MsgButtons buttons,
                   MsgIcon icon) override;

private:
    HWND owner_ = nullptr;
};

} // namespace stashkit
