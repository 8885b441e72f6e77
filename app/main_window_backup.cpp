// The main window's backup and restore runs and the commands that start them.

#include "app/main_window.hpp"

#include "app/button_run.hpp"
#include "app/version.hpp"
#include "backup/backup_store.hpp"
#include "backup/error_log.hpp"
#include "backup/generation_shift.hpp"
#include "backup/restore_run.hpp"
#include "backup/run_messages.hpp"
#include "backup/thread_list_copies.hpp"
#include "platform/app_error.hpp"
#include "platform/sjis_path.hpp"

namespace stashkit {

void MainWindow::BackupCommand() {
    if (RunBackup() && settings_.Report == ReportLevel::ReportAlways) {
        ShowPlainMessage(boxes_, kBackupDone);
    }
}

void MainWindow::RestoreCommand() {
    if (RunRestore() && settings_.Report >= ReportLevel::ReportRstOnly) {
        ShowPlainMessage(boxes_, kRestoreDone);
    }
}

bool MainWindow::RunBackup() {
    // No second run from a command that reaches the window while a message box of the first
    // one is open.
    if (running_) {
        return false;
    }
    ButtonRun run(view_, boxes_, MainButton::Backup, running_);
    int errors = 0;
    // With no board listed (a wrong log folder, say) a run would push good backups out.
    if (!rows_.empty()) {
        const std::string store = BackupStorePath(process_.ExePath());
        const GenerationShift shift = ShiftGenerations(files_, store);
        switch (shift.outcome) {
        case GenerationShift::Outcome::CannotDeleteTextFiles:
            ShowPlainMessage(run, kCannotDeleteTextFiles);
            return false;
        case GenerationShift::Outcome::OldestNotEmpty:
            ShowPlainMessage(run, OldestNotEmptyMessage(store));
            return false;
        case GenerationShift::Outcome::CannotPrepare:
            ShowPlainMessage(run, PreparationFailureMessage(shift.folder));
            return false;
        case GenerationShift::Outcome::Shifted:
            break;
        }
        errors = CopyThreadLists(rows_, files_, settings_.HostLogDir,
                                 GenerationPath(process_.ExePath(), 1));
    }
    RefreshBackupColumn();
    ShowRowsNow();
    if (errors == 0) {
        return true;
    }
    ShowPlainMessage(run, BackupReport(errors, static_cast<int>(rows_.size())));
    return false;
}

bool MainWindow::RunRestore() {
    if (running_) {
        return false;
    }
    ButtonRun run(view_, boxes_, MainButton::Restore, running_);
    const std::string source = GenerationPath(process_.ExePath(), restoreSource_);
    if (!files_.FolderExists(source)) {
        ShowPlainMessage(run, MissingSourceMessage(source));
        return false;
    }
    const int total = CountTickedRows(rows_);
    if (total == 0) {
        ShowPlainMessage(run, kNoTickedRow);
        return false;
    }
    ErrorLog log(GetVersionText(), DisplayText(dateFormats_, clock_.Now()), source,
                 settings_.HostLogDir);
    const int errors = RestoreTickedRows(rows_, RestorePorts{files_, run, dateFormats_}, source,
                                         settings_.HostLogDir, log);
    if (errors == 0) {
        return true; // an earlier run's log stays as it was
    }
    ShowPlainMessage(run, RestoreReport(errors, total));
    const std::string logPath = JoinPath(ExtractFilePath(process_.ExePath()), kErrorLogName);
    if (files_.ReplaceFile(logPath, log.Finish(errors, total)) != 0) {
        throw CannotCreateError(logPath);
    }
    return false;
}

} // namespace stashkit
