/*
 * Carries out the store's backup, restore and undo runs and its settling at start, and turns each
 * run's result into the boxes the user sees. Each Run method takes its button through ButtonRun,
 * hands the work to the view's RunApart, whose lambda fills a local result that is read only after
 * RunApart returns, then brings the list or the undo item up to date and reports. The undo item is
 * checked again after every run that may change what can be undone.
 */
#include "app/store_runs.hpp"

#include "app/button_run.hpp"
#include "app/version.hpp"
#include "backup/backup_run.hpp"
#include "backup/error_log.hpp"
#include "backup/restore_run.hpp"
#include "backup/run_messages.hpp"
#include "backup/store_hold.hpp"
#include "backup/undo_journal.hpp"
#include "backup/undo_run.hpp"
#include "platform/app_error.hpp"

#include <memory>

namespace stashkit {

namespace {

// Each outcome but Restored and NothingTicked has its own message; those two end on the
// no-ticked-row text, and the caller passes only outcomes other than Restored.
std::string WhyNotRestored(const RestoreRunResult& result, const std::string& source) {
    switch (result.outcome) {
    case RestoreRunResult::Outcome::Busy:
        return kStoreBusy;
    case RestoreRunResult::Outcome::Refused:
        return RefusalMessage(result.step);
    case RestoreRunResult::Outcome::MissingSource:
        return MissingSourceMessage(source);
    case RestoreRunResult::Outcome::NotKept:
        return NotKeptMessage(result.unkept);
    case RestoreRunResult::Outcome::NothingTicked:
    case RestoreRunResult::Outcome::Restored:
        break;
    }
    return kNoTickedRow;
}

} // namespace

void StoreRuns::BackupCommand() {
    // A backup the user asked for reports only at ReportAlways, while a restore reports from
    // ReportRstOnly up.
    if (RunBackup() && settings_.Report == ReportLevel::ReportAlways) {
        ShowPlainMessage(ports_.boxes, kBackupDone);
    }
}

void StoreRuns::RestoreCommand() {
    if (RunRestore() && settings_.Report >= ReportLevel::ReportRstOnly) {
        ShowPlainMessage(ports_.boxes, kRestoreDone);
    }
}

void StoreRuns::UndoRestoreCommand() {
    // The item may be out of date: another Stashkit may have undone or restored meanwhile.
    if (!HasUndo(ports_.files, ports_.store)) {
        // The stale item is greyed before the user is told there is nothing to undo, and no
        // question is asked.
        ShowUndoAvailability();
        ShowPlainMessage(ports_.boxes, kNothingToUndo);
        return;
    }
    // Kept outside the block so the completion message comes after the question's Work scope has
    // closed.
    bool undone = false;
    {
        // The question holds the start-up action back as the run it leads to does.
        const ModalState::Scope asking(ports_.modal, ModalState::Kind::Work);
        if (ports_.boxes.Show(kUndoQuestion, kUndoQuestionCaption, MsgButtons::YesNo,
                              MsgIcon::None) != MsgResult::Yes) {
            // A No ends here without a run; the scope's end still runs a close queued through
            // WhenFree if nothing else is open.
            return;
        }
        undone = RunUndo();
    }
    if (undone && settings_.Report >= ReportLevel::ReportRstOnly) {
        ShowPlainMessage(ports_.boxes, kUndoDone);
    }
}

void StoreRuns::ShowUndoAvailability() {
    ports_.view.SetMenuEnabled(Command::UndoRestore, HasUndo(ports_.files, ports_.store));
}

void StoreRuns::RecoverStoreAtStart() {
    // Cleared on both the normal and the thrown path, so the flag never outlives the recovery.
    recovering_ = true;
    try {
        RecoverStore();
    } catch (...) {
        recovering_ = false;
        throw;
    }
    recovering_ = false;
    // Reached only when the recovery did not throw.
    ShowUndoAvailability();
}

void StoreRuns::RecoverStore() {
    // With no store folder there is nothing to settle, and no run or box is shown.
    if (!ports_.files.FolderExists(ports_.store.Folder())) {
        return;
    }
    // Stays as constructed when another Stashkit holds the store, since the worker copies the
    // hold's result only when it is not busy.
    StoreStepResult recovery;
    {
        // Recovery has no button, so a bare Work scope, not ButtonRun, holds the window modal and
        // the start-up action back for the run.
        const ModalState::Scope working(ports_.modal, ModalState::Kind::Work);
        ports_.view.RunApart(RunKind::Recovery, [&](RunControl&) {
            // Another Stashkit at work on the store settles it itself.
            const StoreHold hold = HoldStore(ports_.files, ports_.store);
            if (!hold.Busy()) {
                recovery = hold.recovery;
            }
        });
    }
    // A failure shows the refusal with the folders that would not go; a success with leftover
    // folders shows only the note.
    if (recovery.Failed()) {
        ShowPlainMessage(ports_.boxes,
                         WithNotRemoved(RefusalMessage(recovery), recovery.notRemoved));
    } else if (!recovery.notRemoved.empty()) {
        ShowPlainMessage(ports_.boxes, NotRemovedNote(recovery.notRemoved));
    }
}

bool StoreRuns::RunBackup() {
    ButtonRun run(ports_.view, ports_.boxes, MainButton::Backup, ports_.modal);
    ListedRows& rows = boards_.Listed();
    // With no board listed (a wrong log folder, say) a run would push good backups out.
    if (rows.empty()) {
        // Counted as success, so the backup command may still show its done message.
        boards_.RefreshBackupColumn();
        boards_.ShowNow();
        return true;
    }
    BackupRunResult result;
    ports_.view.RunApart(RunKind::Backup, [&](RunControl& control) {
        result = BackUpThreadLists(ports_.files, rows, settings_.HostLogDir, ports_.store, control);
    });
    // Every failing outcome returns before the column is touched, so the list keeps its earlier
    // backup times.
    if (result.outcome == BackupRunResult::Outcome::Busy) {
        ShowPlainMessage(run, kStoreBusy);
        return false;
    }
    if (result.outcome == BackupRunResult::Outcome::Refused) {
        ShowPlainMessage(run, WithNotRemoved(RefusalMessage(result.step), result.notRemoved));
        return false;
    }
    if (result.outcome == BackupRunResult::Outcome::Stopped) {
        ShowPlainMessage(run, WithNotRemoved(kBackupStopped, result.notRemoved));
        return false;
    }
    if (result.outcome == BackupRunResult::Outcome::DiskFull) {
        ShowPlainMessage(run,
                         WithNotRemoved(DiskFullMessage(result.bytesShort), result.notRemoved));
        return false;
    }
    // Only Rotated and Unchanged hand back the newest times; any other outcome reaching here reads
    // the column again from the files.
    if (result.outcome == BackupRunResult::Outcome::Rotated ||
        result.outcome == BackupRunResult::Outcome::Unchanged) {
        source_.FillColumnAfterBackup(rows.ForChange(), result.newestTimes);
    } else {
        boards_.RefreshBackupColumn();
    }
    boards_.ShowNow();
    // NoNewGeneration counts as a failure even with no errors: the report is shown and the method
    // returns false.
    const bool noNewGeneration = result.outcome == BackupRunResult::Outcome::NoNewGeneration;
    if (result.errors == 0 && !noNewGeneration) {
        // A folder that will not go stops nothing, but the user should know it is there.
        if (!result.notRemoved.empty()) {
            ShowPlainMessage(run, NotRemovedNote(result.notRemoved));
        }
        return true;
    }
    // The tally takes the listed row count: 2 errors over 50 listed rows gives BackupTally{2, 50,
    // ...}.
    ShowPlainMessage(run, BackupReport(BackupTally{result.errors, static_cast<int>(rows.size()),
                                                   result.damaged, result.shared, noNewGeneration},
                                       result.notRemoved));
    return false;
}

bool StoreRuns::RunRestore() {
    ButtonRun run(ports_.view, ports_.boxes, MainButton::Restore, ports_.modal);
    // The same folder names a missing source in the message and heads the error log.
    const std::string& source = source_.Folder();
    ErrorLog log(GetVersionText(), DisplayText(ports_.dateFormats, ports_.clock.Now()), source,
                 settings_.HostLogDir);
    RestoreRunResult result;
    // The log is captured by reference, so what the worker wrote into it is there when Finish runs
    // below.
    ports_.view.RunApart(RunKind::Restore, [&](RunControl& control) {
        result = RestoreThreadLists(
            ports_.files, ports_.dateFormats, boards_.Rows(), ports_.store, source_.Generation(),
            settings_.HostLogDir, [this] { return boards_.SharedNamesOfCatalogue(); }, log,
            control);
        // The store is let go on the thread that took it.
        result.lock.reset();
    });
    // Updated before the outcome is checked, so the item matches the store whether or not the
    // restore went through.
    ShowUndoAvailability();
    if (result.outcome != RestoreRunResult::Outcome::Restored) {
        ShowPlainMessage(run, WithNotRemoved(WhyNotRestored(result, source), result.notRemoved));
        return false;
    }
    // The failures belong to the run: another Stashkit waits until they are read. The run let
    // the store go on its own thread, and the store is whole by now, so the gap costs nothing.
    std::unique_ptr<FolderLock> held;
    // The store is locked again only when there are failures to show, and the lock is dropped by
    // the reset once they have all been read.
    if (!result.infoFailures.empty()) {
        held = LockStore(ports_.files, ports_.store);
    }
    for (const InfoFileFailure& failure : result.infoFailures) {
        if (failure.plain) {
            ShowPlainMessage(run, failure.text);
        } else {
            ShowErrorReport(run, failure.text);
        }
    }
    held.reset();
    // A stopped restore reports what it did; with no errors it ends there and leaves the log
    // alone, with errors it goes on to write the log.
    if (result.stopped) {
        // What was done, and what the undo can take back; failures still go into the log.
        ShowPlainMessage(run, RestoreStoppedReport(result.errors, result.tried, result.total));
        if (result.errors == 0) {
            return false;
        }
    } else if (result.errors == 0) {
        if (!result.notRemoved.empty()) {
            ShowPlainMessage(run, NotRemovedNote(result.notRemoved));
        }
        return true; // an earlier run's log stays as it was
    } else {
        ShowPlainMessage(run, RestoreReport(result.errors, result.total, result.notRemoved));
    }
    const std::string& logPath = ports_.store.ErrorLogPath();
    // A nonzero result from ReplaceFile means the log was not written, which becomes
    // CannotCreateError after the report has been shown.
    if (ports_.files.ReplaceFile(logPath, log.Finish(result.errors, result.total)) != 0) {
        throw CannotCreateError(logPath);
    }
    return false;
}

bool StoreRuns::RunUndo() {
    ButtonRun run(ports_.view, ports_.boxes, MainButton::Restore, ports_.modal);
    UndoRunResult result;
    ports_.view.RunApart(RunKind::Undo, [&](RunControl& control) {
        result = UndoLastRestore(ports_.files, ports_.store, control);
    });
    ShowUndoAvailability();
    // Every outcome other than Undone shows its message and returns false.
    switch (result.outcome) {
    case UndoRunResult::Outcome::Busy:
        ShowPlainMessage(run, kStoreBusy);
        return false;
    case UndoRunResult::Outcome::NothingToUndo:
        ShowPlainMessage(run, kNothingToUndo);
        return false;
    case UndoRunResult::Outcome::NotStarted:
        ShowPlainMessage(run, UndoNotStartedMessage(result.path));
        return false;
    case UndoRunResult::Outcome::Undone:
        break;
    }
    // Success needs all three counts at zero; any nonzero count shows the undo report and returns
    // false.
    if (result.failed == 0 && result.changed == 0 && result.infoLeft == 0) {
        return true;
    }
    ShowPlainMessage(run, UndoReport(UndoTallyReport{result.failed, result.changed, result.total,
                                                     result.infoLeft}));
    return false;
}

} // namespace stashkit
