#include "app/host_link.hpp"

#include "app/host_launch.hpp"
#include "backup/run_messages.hpp"
#include "platform/sjis_path.hpp"

namespace stashkit {

void HostLink::DetectHostEnd() {
    // Its lookups use whole paths, but the folder settings dialog it may open need not.
    const CurrentFolderKeeper keeper(ports_.process);
    HostEnd end = HostEnd::Undecided;
    bool judge = true;
    if (!ports_.files.FolderExists(HostConfigFolder(settings_.HostExePath))) {
        judge = ports_.boxes.Show(kConfigFolderQuestion, kAppTitle, MsgButtons::YesNo,
                                  MsgIcon::None) == MsgResult::Yes;
        if (judge) {
            ports_.folderDialog.ShowFolderDialog(settings_, /*firstStart=*/false);
        }
    }
    if (judge) {
        // OK in the dialog may have named another program file.
        const std::string config = HostConfigFolder(settings_.HostExePath);
        if (!ports_.files.FileExists(JoinPath(config, kReferenceFileName))) {
            ShowPlainMessage(ports_.boxes, kNoReferenceFileMessage);
        } else {
            end = CompareEndFiles(ports_.files, config);
            if (StartedByHostSwitch(ports_.process.Arguments())) {
                end = HostEnd::StartedByHost;
            }
        }
    }
    // Every path ends here.
    hostEnd_ = end;
    const HostEndMark shown = MarkOf(end);
    ports_.status.SetStatusMark(shown.mark, shown.color);
    if (end == HostEnd::StartedByHost) {
        startCounter_ = kStartedByHostCounter;
    }
}

void HostLink::EmphasizeButtons() {
    switch (hostEnd_) {
    case HostEnd::Normal:
        ports_.emphasis.Emphasize(MainButton::Backup);
        break;
    case HostEnd::Abnormal:
        ports_.emphasis.Emphasize(MainButton::Restore);
        break;
    case HostEnd::StartedByHost:
    case HostEnd::Undecided:
        break;
    }
}

void HostLink::StartupTimer() {
    if (startCounter_ <= settings_.StartDelay * kStartupTimerPeriodMs) {
        startCounter_ += kStartupTimerPeriodMs;
        return;
    }
    // Off before anything else, so that the action cannot start again while its own message
    // boxes are open.
    ports_.window.SetTimerEnabled(false);
    ActOnHostEnd();
}

void HostLink::ActOnHostEnd() {
    switch (hostEnd_) {
    case HostEnd::Normal:
        boards_.RefreshThreadListTimes();
        if (settings_.AutoBackup) {
            AutoBackupAndLaunch();
        }
        break;
    case HostEnd::Abnormal:
        boards_.SortForRestore();
        break;
    case HostEnd::StartedByHost:
        if (runs_.RunBackup(RunStart::ByHost)) {
            CloseWhenFree();
        } else {
            boards_.RefreshThreadListTimes();
        }
        break;
    case HostEnd::Undecided:
        break;
    }
}

void HostLink::AutoBackupAndLaunch() {
    if (!runs_.RunBackup(RunStart::AfterNormalEnd)) {
        return;
    }
    if (!settings_.LaunchHost || !StartHost()) {
        return;
    }
    if (!settings_.ConfirmExit ||
        ports_.boxes.Show(kExitQuestion, kExitQuestionCaption, MsgButtons::YesNo, MsgIcon::None) ==
            MsgResult::Yes) {
        CloseWhenFree();
    }
}

void HostLink::CloseWhenFree() {
    // Under a box the window refuses to close; the action's close waits for the answer.
    ports_.modal.WhenFree([this] { ports_.window.Close(); });
}

bool HostLink::StartHost() {
    // No parameters and no working folder: Quillby starts in Stashkit's current folder.
    const long result = ports_.shell.Open(kHostOpenVerb, settings_.HostExePath, "", "", kShow);
    if (result > 32) {
        return true;
    }
    ShowPlainMessage(ports_.boxes, StartHostFailureMessage(result));
    return false;
}

} // namespace stashkit
