// The main window's link to Quillby: how Quillby's last run ended, the one-shot action of the
// start-up timer, and starting Quillby.

#include "app/main_window.hpp"

#include "app/host_end.hpp"
#include "app/host_launch.hpp"
#include "backup/run_messages.hpp"
#include "boards/board_list.hpp"
#include "platform/sjis_path.hpp"

namespace stashkit {

namespace {

constexpr int kTimerStep = 200; // ms per tick of the start-up timer

} // namespace

void MainWindow::DetectHostEnd() {
    // Its lookups use whole paths, but the folder settings dialog it may open need not.
    const CurrentFolderKeeper keeper(process_);
    HostEnd end = HostEnd::Undecided;
    bool judge = true;
    if (!files_.FolderExists(HostConfigFolder(settings_.HostExePath))) {
        judge = boxes_.Show(kConfigFolderQuestion, kAppTitle, MsgButtons::YesNo, MsgIcon::None) ==
                MsgResult::Yes;
        if (judge) {
            folderDialog_.ShowFolderDialog(settings_, /*firstStart=*/false);
        }
    }
    if (judge) {
        // OK in the dialog may have named another program file.
        const std::string config = HostConfigFolder(settings_.HostExePath);
        if (!files_.FileExists(JoinPath(config, kReferenceFileName))) {
            ShowPlainMessage(boxes_, kNoReferenceFileMessage);
        } else {
            end = CompareEndFiles(files_, config);
            if (StartedByHostSwitch(process_.Arguments())) {
                end = HostEnd::StartedByHost;
            }
        }
    }
    // Every path ends here.
    hostEnd_ = end;
    const HostEndMark shown = MarkOf(end);
    view_.SetStatusMark(shown.mark, shown.color);
    if (end == HostEnd::StartedByHost) {
        startCounter_ = kStartedByHostCounter;
    }
}

void MainWindow::EmphasizeButtons() {
    switch (hostEnd_) {
    case HostEnd::Normal:
        view_.SetButtonBold(MainButton::Backup, true);
        break;
    case HostEnd::Abnormal:
        view_.SetButtonBold(MainButton::Restore, true);
        break;
    case HostEnd::StartedByHost:
    case HostEnd::Undecided:
        break;
    }
}

void MainWindow::StartupTimer() {
    // A run or the folder dialog holds the action back, and its delay does not run on
    // meanwhile: the action would rebuild the rows a run is walking, or back up into a folder
    // still being chosen. A box of no run (the About box) does not: the user asked for nothing
    // that the action could spoil.
    if (modal_.Working()) {
        return;
    }
    Guarded([this] {
        if (startCounter_ <= settings_.StartDelay * kTimerStep) {
            startCounter_ += kTimerStep;
            return;
        }
        // Off before anything else, so that the action cannot start again while its own
        // message boxes are open.
        view_.SetTimerEnabled(false);
        ActOnHostEnd();
    });
}

void MainWindow::ActOnHostEnd() {
    switch (hostEnd_) {
    case HostEnd::Normal:
        RefreshThreadListTimes();
        if (settings_.AutoBackup) {
            AutoBackupAndLaunch();
        }
        break;
    case HostEnd::Abnormal:
        SortForRestore();
        break;
    case HostEnd::StartedByHost:
        if (RunBackup()) {
            if (settings_.Report >= ReportLevel::ReportQuilOnly) {
                ShowPlainMessage(boxes_, kBackupDone);
            }
            CloseWhenFree();
        } else {
            RefreshThreadListTimes();
        }
        break;
    case HostEnd::Undecided:
        break;
    }
}

void MainWindow::AutoBackupAndLaunch() {
    if (!RunBackup()) {
        return;
    }
    if (settings_.Report >= ReportLevel::ReportAutoBuOnly) {
        ShowPlainMessage(boxes_, kBackupDone);
    }
    if (!settings_.LaunchHost || !StartHost()) {
        return;
    }
    if (!settings_.ConfirmExit || boxes_.Show(kExitQuestion, kExitQuestionCaption,
                                              MsgButtons::YesNo, MsgIcon::None) == MsgResult::Yes) {
        CloseWhenFree();
    }
}

void MainWindow::CloseWhenFree() {
    // Under a box the window refuses to close; the action's close waits for the answer.
    modal_.WhenFree([this] { view_.Close(); });
}

bool MainWindow::StartHost() {
    // No parameters and no working folder: Quillby starts in Stashkit's current folder.
    const long result = shell_.Open(kHostOpenVerb, settings_.HostExePath, "", "", kShow);
    if (result > 32) {
        return true;
    }
    ShowPlainMessage(boxes_, StartHostFailureMessage(result));
    return false;
}

void MainWindow::FormDblClick() {
    if (modal_.Open()) {
        return;
    }
    Guarded([this] {
        // A double click calls off a start-up action that has not come yet.
        view_.SetTimerEnabled(false);
        RefreshThreadListTimes();
    });
}

void MainWindow::RefreshThreadListTimes() {
    BoardRows& rows = rows_.ForChange();
    ReadThreadListTimes(rows, files_, settings_.HostLogDir);
    view_.ShowEpochAs(std::string());
}

} // namespace stashkit
