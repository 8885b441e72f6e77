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
    // Whether the settings may be saved now, as the session's end asks: not while a run is
    // writing files, nor while the folder settings dialog holds choices half made. Any box,
    // a run's closing report included, waits for nothing the settings hold.
    bool SettingsSavable() const { return changingFiles_ == 0 && dialogs_ == 0; }

    // What kind of thing holds the window modal: a box, a run (its question, its work and its
    // closing boxes), the folder settings dialog.
    enum class Kind { Box, Work, Dialog };

    // Holds the window modal for its lifetime; scopes nest (a run's report box).
    class Scope {
    public:
        explicit Scope(ModalState& state, Kind kind = Kind::Box) : state_(state), kind_(kind) {
            ++state_.depth_;
            state_.working_ += kind_ == Kind::Box ? 0 : 1;
            state_.dialogs_ += kind_ == Kind::Dialog ? 1 : 0;
        }
        ~Scope() {
            state_.working_ -= kind_ == Kind::Box ? 0 : 1;
            state_.dialogs_ -= kind_ == Kind::Dialog ? 1 : 0;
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

    // While a run's work that writes files is under way, inside the run's own scope.
    class ChangingFiles {
    public:
        ChangingFiles(ModalState& state, bool changes) : state_(state), changes_(changes) {
            state_.changingFiles_ += changes_ ? 1 : 0;
        }
        ~ChangingFiles() { state_.changingFiles_ -= changes_ ? 1 : 0; }
        ChangingFiles(const ChangingFiles&) = delete;
        ChangingFiles& operator=(const ChangingFiles&) = delete;

    private:
        ModalState& state_;
        bool changes_;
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
    int dialogs_ = 0;
    int changingFiles_ = 0;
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
        const ModalState::Scope open(state_, ModalState::Kind::Dialog);
        return dialog_.ShowFolderDialog(settings, firstStart);
    }

private:
    FolderDialogLauncher& dialog_;
    ModalState& state_;
};

} // namespace stashkit
