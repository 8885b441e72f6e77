#pragma once
// The frame of a run that a second click could start again: its button is disabled and the
// wait cursor shows while it works; on every way out the button is enabled again and takes
// the focus. The run holds the window modal for its length, and message boxes shown through
// it lift the wait cursor while they are open.

#include "app/main_view.hpp"
#include "app/modal_state.hpp"
#include "platform/message_boxes.hpp"

namespace stashkit {

class ButtonRun : public MessageBoxes {
public:
    ButtonRun(MainView& view, MessageBoxes& boxes, MainButton button, ModalState& modal)
        : view_(view), boxes_(boxes), button_(button), running_(modal, ModalState::Kind::Work) {
        view_.SetButtonEnabled(button_, false);
        view_.SetBusy(true);
    }
    ~ButtonRun() override {
        view_.SetBusy(false);
        view_.SetButtonEnabled(button_, true);
        view_.FocusButton(button_);
    }
    ButtonRun(const ButtonRun&) = delete;
    ButtonRun& operator=(const ButtonRun&) = delete;

    MsgResult Show(const std::string& text, const std::string& caption, MsgButtons buttons,
                   MsgIcon icon) override {
        view_.SetBusy(false);
        const MsgResult result = boxes_.Show(text, caption, buttons, icon);
        view_.SetBusy(true);
        return result;
    }

private:
    MainView& view_;
    MessageBoxes& boxes_;
    MainButton button_;
    // The shell's file operations may pump messages even where no box is open.
    ModalState::Scope running_;
};

} // namespace stashkit
