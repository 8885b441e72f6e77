#pragma once
// The window's link to Quillby: how Quillby's last run ended, the start-up timer's one-shot
// action that follows from it, and starting Quillby.

#include "app/board_list_pane.hpp"
#include "app/host_end.hpp"
#include "app/button_emphasis.hpp"
#include "app/status_panel_view.hpp"
#include "app/window_view.hpp"
#include "app/modal_state.hpp"
#include "app/store_runs.hpp"
#include "platform/file_system.hpp"
#include "platform/message_boxes.hpp"
#include "platform/process.hpp"
#include "settings/folder_dialog_launcher.hpp"
#include "settings/settings.hpp"

#include <string>

namespace stashkit {

struct HostLinkPorts {
    WindowView& window;      // the start-up timer and the close
    StatusPanelView& status; // the mark of Quillby's last end
    ButtonEmphasis& emphasis;
    MessageBoxes& boxes; // the window's modal boxes
    FolderDialogLauncher& folderDialog;
    ModalState& modal;
    FileSystem& files;
    Process& process;
    Shell& shell;
};

class HostLink {
public:
    // The folder settings dialog the judgement may open changes `settings`.
    HostLink(const HostLinkPorts& ports, Settings& settings, BoardListPane& boards, StoreRuns& runs)
        : ports_(ports), settings_(settings), boards_(boards), runs_(runs) {}

    // Judges how Quillby ended and shows the status mark.
    void DetectHostEnd();
    // Makes the button bold that fits the judgement.
    void EmphasizeButtons();
    // One tick of the start-up timer: counts the delay down, then acts once.
    void StartupTimer();
    // Reports a failure itself.
    bool StartHost();

    // The HostEndStatus text of the judgement.
    std::string Status() const { return MarkOf(hostEnd_).status; }

private:
    void ActOnHostEnd();
    void AutoBackupAndLaunch();
    // Closes the window now, or once the box that is open has been answered.
    void CloseWhenFree();

    HostLinkPorts ports_;
    Settings& settings_;
    BoardListPane& boards_;
    StoreRuns& runs_;
    HostEnd hostEnd_ = HostEnd::Undecided;
    int startCounter_ = 0;
};

} // namespace stashkit
