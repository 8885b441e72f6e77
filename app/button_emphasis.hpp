#pragma once
// Which of the two buttons stands out in bold: the one the situation asks the user to press
// next. The only writer of the buttons' weight.

#include "app/status_panel_view.hpp"

namespace stashkit {

class ButtonEmphasis {
public:
    explicit ButtonEmphasis(StatusPanelView& view) : view_(view) {}

    // `button` in bold, the other plain.
    void Emphasize(MainButton button) {
        const MainButton other =
            button == MainButton::Backup ? MainButton::Restore : MainButton::Backup;
        view_.SetButtonBold(other, false);
        view_.SetButtonBold(button, true);
    }
    // Both plain: nothing is asked of the user.
    void Reset() {
        view_.SetButtonBold(MainButton::Backup, false);
        view_.SetButtonBold(MainButton::Restore, false);
    }

private:
    StatusPanelView& view_;
};

} // namespace stashkit
