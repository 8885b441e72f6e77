#include "app/store_runs.hpp"

#include "app/button_run.hpp"
#include "app/version.hpp"
#include "backup/backup_run.hpp"
#include "backup/error_log.hpp"
#include "backup/restore_run.hpp"
#include "backup/run_messages.hpp"
#include "backup/store_hold.hpp"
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

void StoreRuns::BackupCommand() {
    if (RunBackup() && settings_.Report == ReportLevel::ReportAlways) {
        ShowPlainMessage(ports_.boxes, kBackupDone);
    }
}

void StoreRuns::RestoreCommand() {
    if (RunRestore() && settings_.Report >= ReportLevel::ReportRstOnly) {
        ShowPlainMessage(ports_.boxes, kRestoreDone);
    }
}

void StoreRuns::RecoverStoreAtStart() {
    if (!ports_.files.FolderExists(ports_.store.Folder())) {
        return;
    }
    // Another Stashkit at work on the store settles it itself.
    const StoreHold hold = HoldStore(ports_.files, ports_.store);
    if (!hold.Busy() && hold.recovery.Failed()) {
        ShowPlainMessage(ports_.boxes, RefusalMessage(hold.recovery));
    }
}

bool StoreRuns::RunBackup() {
    ButtonRun run(ports_.view, ports_.boxes, MainButton::Backup, ports_.modal);
    ListedRows& rows = boards_.Listed();
    // With no board listed (a wrong log folder, say) a run would push good backups out.
    if (rows.empty()) {
        boards_.RefreshBackupColumn();
        boards_.ShowNow();
        return true;
    }
    const BackupRunResult result =
        BackUpThreadLists(ports_.files, rows, settings_.HostLogDir, ports_.store);
    if (result.outcome == BackupRunResult::Outcome::Busy) {
        ShowPlainMessage(run, kStoreBusy);
        return false;
    }
    if (result.outcome == BackupRunResult::Outcome::Refused) {
        ShowPlainMessage(run, RefusalMessage(result.step));
        return false;
    }
    if (result.outcome == BackupRunResult::Outcome::Rotated) {
        source_.FillColumnAfterBackup(rows.ForChange(), result.newestTimes);
    } else {
        boards_.RefreshBackupColumn();
    }
    boards_.ShowNow();
    const bool noNewGeneration = result.outcome == BackupRunResult::Outcome::NoNewGeneration;
    if (result.errors == 0 && !noNewGeneration) {
        return true;
    }
    ShowPlainMessage(run,
                     BackupReport(BackupTally{result.errors, static_cast<int>(rows.size()),
                                              result.damaged, result.shared, noNewGeneration}));
    return false;
}

bool StoreRuns::RunRestore() {
    ButtonRun run(ports_.view, ports_.boxes, MainButton::Restore, ports_.modal);
    const std::string& source = source_.Folder();
    ErrorLog log(GetVersionText(), DisplayText(ports_.dateFormats, ports_.clock.Now()), source,
                 settings_.HostLogDir);
    RestoreRunResult result = RestoreThreadLists(
        ports_.files, ports_.dateFormats, boards_.Rows(), ports_.store, source_.Generation(),
        settings_.HostLogDir, [this] { return boards_.SharedNamesOfCatalogue(); }, log);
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
    const std::string& logPath = ports_.store.ErrorLogPath();
    if (ports_.files.ReplaceFile(logPath, log.Finish(result.errors, result.total)) != 0) {
        throw CannotCreateError(logPath);
    }
    return false;
}

} // namespace stashkit
