#pragma once
// What holds the main window modal: a message box of the window, the folder settings dialog,
// a backup or restore under way. A box's or dialog's own message loop goes on delivering the
// window's messages (a posted command, an accelerator, the start-up timer, a close from the
// taskbar button), and none of them may change the rows, the settings or the store while the
// run or question that opened the box waits for its answer.

#include "platform/message_boxes.hpp"
#include "settings/folder_dialog_launcher.hpp"

#include <functional>
#include <utility>

namespace stashkit {

class ModalState {
public:
    bool Open() const { return depth_ > 0; }
    // A run or the folder settings dialog, as against a box of no run (the About box): only
    // they hold back the start-up action.
    bool Working() const { return working_ > 0; }
    // Working, and not only at a check that reads files: the settings may be saved meanwhile
    // only while nothing but such a check works.
    bool Changing() const { return working_ > checking_; }

    // What kind of thing holds the window modal: a box, a run or the dialog, a run that only
    // reads the files.
    enum class Kind { Box, Work, Check };

    // Holds the window modal for its lifetime; scopes nest (a run's report box).
    class Scope {
    public:
        explicit Scope(ModalState& state, Kind kind = Kind::Box) : state_(state), kind_(kind) {
            ++state_.depth_;
            state_.working_ += kind_ == Kind::Box ? 0 : 1;
            state_.checking_ += kind_ == Kind::Check ? 1 : 0;
        }
        ~Scope() {
            state_.working_ -= kind_ == Kind::Box ? 0 : 1;
            state_.checking_ -= kind_ == Kind::Check ? 1 : 0;
            if (--state_.depth_ == 0 && state_.whenFree_) {
                std::exchange(state_.whenFree_, nullptr)();
            }
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ModalState& state_;
        Kind kind_;
    };

    // Runs `action` at once, or when the last open thing closes.
    void WhenFree(std::function<void()> action) {
        if (Open()) {
            whenFree_ = std::move(action);
        } else {
            action();
        }
    }

private:
    int depth_ = 0;
    int working_ = 0;
    int checking_ = 0;
    std::function<void()> whenFree_;
};

// Message boxes that hold the window modal while they are open.
class ModalBoxes : public MessageBoxes {
public:
    ModalBoxes(MessageBoxes& boxes, ModalState& state) : boxes_(boxes), state_(state) {}

    MsgResult Show(const std::string& text, const std::string& caption, MsgButtons buttons,
                   MsgIcon icon) override {
        const ModalState::Scope open(state_);
        return boxes_.Show(text, caption, buttons, icon);
    }

private:
    MessageBoxes& boxes_;
    ModalState& state_;
};

// The folder settings dialog, holding the window modal while it is open; the boxes it shows
// itself fall inside.
class ModalFolderDialog : public FolderDialogLauncher {
public:
    ModalFolderDialog(FolderDialogLauncher& dialog, ModalState& state)
        : dialog_(dialog), state_(state) {}

    bool ShowFolderDialog(Settings& settings, bool firstStart) override {
        const ModalState::Scope open(state_, ModalState::Kind::Work);
        return dialog_.ShowFolderDialog(settings, firstStart);
    }

private:
    FolderDialogLauncher& dialog_;
    ModalState& state_;
};

} // namespace stashkit
