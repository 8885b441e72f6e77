#pragma once
// Message boxes over MessageBoxW. The owner is decided as each box is shown: the active,
// visible window of this thread, else none.

#include "platform/message_boxes.hpp"

#include "platform/win32/win32_api.hpp"

namespace stashkit {

class Win32MessageBoxes : public MessageBoxes {
public:
    MsgResult Show(const std::string& text, const std::string& caption, MsgButtons buttons,
                   MsgIcon icon) override;
};

} // namespace stashkit
