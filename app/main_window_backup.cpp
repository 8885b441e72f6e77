// The main window's backup and restore runs and the commands that start them.

#include "app/main_window.hpp"

#include "app/button_run.hpp"
#include "app/version.hpp"
#include "backup/backup_store.hpp"
#include "backup/error_log.hpp"
#include "backup/backup_column.hpp"
#include "backup/backup_run.hpp"
#include "backup/restore_run.hpp"
#include "backup/store_hold.hpp"
#include "backup/run_messages.hpp"
#include "boards/board_catalogue.hpp"
#include "platform/app_error.hpp"
#include "platform/sjis_path.hpp"

namespace stashkit {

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
    const std::string store = BackupStorePath(process_.ExePath());
    if (!files_.FolderExists(store)) {
        return;
    }
    // Another Stashkit at work on the store settles it itself.
    const StoreHold hold = HoldStore(files_, store);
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
    const std::string store = BackupStorePath(process_.ExePath());
    const BackupRunResult result = BackUpThreadLists(files_, rows_, settings_.HostLogDir, store);
    if (result.outcome == BackupRunResult::Outcome::Busy) {
        ShowPlainMessage(run, kStoreBusy);
        return false;
    }
    if (result.outcome == BackupRunResult::Outcome::Refused) {
        ShowPlainMessage(run, RefusalMessage(result.step));
        return false;
    }
    if (result.outcome == BackupRunResult::Outcome::Rotated && restoreSource_ == 1) {
        // The run knows what it wrote; under Wine each file looked up again costs a scan of
        // its folder.
        FillBackupColumn(rows_.Change(), files_, dateFormats_, result.newestTimes);
        view_.SetBackupColumnCaption(BackupColumnCaption(restoreSource_));
    } else {
        RefreshBackupColumn();
    }
    ShowRowsNow();
    const bool leftAsWas = result.outcome == BackupRunResult::Outcome::LeftAsWas;
    if (result.errors == 0 && !leftAsWas) {
        return true;
    }
    ShowPlainMessage(run, BackupReport(BackupTally{result.errors, static_cast<int>(rows_.size()),
                                                   result.damaged, result.shared, leftAsWas}));
    return false;
}

bool MainWindow::RunRestore() {
    ButtonRun run(view_, boxes_, MainButton::Restore, modal_);
    // A generation is read only from a whole store that no other run is changing.
    StoreHold hold = HoldStore(files_, BackupStorePath(process_.ExePath()));
    if (hold.Busy()) {
        ShowPlainMessage(run, kStoreBusy);
        return false;
    }
    if (hold.recovery.Failed()) {
        ShowPlainMessage(run, RefusalMessage(hold.recovery));
        return false;
    }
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
                                         settings_.HostLogDir, SharedNamesOfCatalogue(), log);
    hold.lock.reset(); // the report may stay open; another Stashkit need not wait for it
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
