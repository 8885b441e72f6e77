// The main window's backup and restore runs and the commands that start them.

#include "app/main_window.hpp"

#include "app/button_run.hpp"
#include "app/version.hpp"
#include "backup/error_log.hpp"
#include "backup/backup_column.hpp"
#include "backup/backup_run.hpp"
#include "backup/restore_run.hpp"
#include "backup/store_hold.hpp"
#include "backup/run_messages.hpp"
#include "boards/board_catalogue.hpp"
#include "platform/app_error.hpp"

namespace stashkit {

namespace {

std::string WhyNotRestored(const RestoreRunResult& result, const std::string& source) {
    switch (result.outcome) {
    case RestoreRunResult::Outcome::Busy:
        return kStoreBusy;
    case RestoreRunResult::Outcome::Refused:
        return RefusalMessage(result.step);
    case RestoreRunResult::Outcome::MissingSource:
        return MissingSourceMessage(source);
    case RestoreRunResult::Outcome::NothingTicked:
    case RestoreRunResult::Outcome::Restored:
        break;
    }
    return kNoTickedRow;
}

} // namespace

std::set<std::string> MainWindow::SharedNamesOfCatalogue() {
    // The list may show fewer boards than the catalogue holds (the age filter), and a board it
    // hides may be the one whose list a shared backup file holds.
    BoardRows boards = rows_;
    try {
        ReadAllBoardFiles(files_, settings_.HostExePath, boards);
    } catch (const AppError&) {
        // The rows read so far and the listed ones are all that can be compared.
    }
    return SharedBackupNames(files_, boards);
}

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

void MainWindow::RecoverStoreAtStart() {
    if (!files_.FolderExists(store_.Folder())) {
        return;
    }
    // Another Stashkit at work on the store settles it itself.
    const StoreHold hold = HoldStore(files_, store_);
    if (!hold.Busy() && hold.recovery.Failed()) {
        ShowPlainMessage(boxes_, RefusalMessage(hold.recovery));
    }
}

bool MainWindow::RunBackup() {
    ButtonRun run(view_, boxes_, MainButton::Backup, modal_);
    // With no board listed (a wrong log folder, say) a run would push good backups out.
    if (rows_.empty()) {
        RefreshBackupColumn();
        ShowRowsNow();
        return true;
    }
    const BackupRunResult result = BackUpThreadLists(files_, rows_, settings_.HostLogDir, store_);
    if (result.outcome == BackupRunResult::Outcome::Busy) {
        ShowPlainMessage(run, kStoreBusy);
        return false;
    }
    if (result.outcome == BackupRunResult::Outcome::Refused) {
        ShowPlainMessage(run, RefusalMessage(result.step));
        return false;
    }
    if (result.outcome == BackupRunResult::Outcome::DiskFull) {
        ShowPlainMessage(run, DiskFullMessage(result.bytesShort));
        return false;
    }
    if ((result.outcome == BackupRunResult::Outcome::Rotated ||
         result.outcome == BackupRunResult::Outcome::Unchanged) &&
        restoreSource_ == 1) {
        // The run knows what it wrote; under Wine each file looked up again costs a scan of
        // its folder.
        FillBackupColumn(rows_.ForChange(), files_, result.newestTimes);
        view_.SetBackupColumnCaption(BackupColumnCaption(restoreSource_));
    } else {
        RefreshBackupColumn();
    }
    ShowRowsNow();
    const bool noNewGeneration = result.outcome == BackupRunResult::Outcome::NoNewGeneration;
    if (result.errors == 0 && !noNewGeneration) {
        return true;
    }
    ShowPlainMessage(run,
                     BackupReport(BackupTally{result.errors, static_cast<int>(rows_.size()),
                                              result.damaged, result.shared, noNewGeneration}));
    return false;
}

bool MainWindow::RunRestore() {
    ButtonRun run(view_, boxes_, MainButton::Restore, modal_);
    const std::string& source = store_.Generation(restoreSource_);
    ErrorLog log(GetVersionText(), DisplayText(dateFormats_, clock_.Now()), source,
                 settings_.HostLogDir);
    RestoreRunResult result = RestoreThreadLists(
        files_, dateFormats_, rows_, store_, restoreSource_, settings_.HostLogDir,
        [this] { return SharedNamesOfCatalogue(); }, log);
    if (result.outcome != RestoreRunResult::Outcome::Restored) {
        ShowPlainMessage(run, WhyNotRestored(result, source));
        return false;
    }
    for (const InfoFileFailure& failure : result.infoFailures) {
        if (failure.plain) {
            ShowPlainMessage(run, failure.text);
        } else {
            ShowErrorReport(run, failure.text);
        }
    }
    result.lock.reset();
    if (result.errors == 0) {
        return true; // an earlier run's log stays as it was
    }
    ShowPlainMessage(run, RestoreReport(result.errors, result.total));
    const std::string& logPath = store_.ErrorLogPath();
    if (files_.ReplaceFile(logPath, log.Finish(result.errors, result.total)) != 0) {
        throw CannotCreateError(logPath);
    }
    return false;
}

} // namespace stashkit
