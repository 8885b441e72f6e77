#include "app/store_runs.hpp"

#include "app/run_frame.hpp"
#include "app/version.hpp"
#include "backup/backup_run.hpp"
#include "backup/error_log.hpp"
#include "backup/restore_run.hpp"
#include "backup/run_messages.hpp"
#include "backup/run_reports.hpp"
#include "backup/store_hold.hpp"
#include "backup/undo_journal.hpp"
#include "backup/undo_run.hpp"
#include "platform/app_error.hpp"

#include <utility>

namespace stashkit {

void StoreRuns::BackupCommand() {
    RunBackup(RunStart::Command);
}

void StoreRuns::RestoreCommand() {
    if (RunRestore()) {
        ShowCompletion(RunKind::Restore, RunStart::Command);
    }
}

void StoreRuns::RestoreCopyCommand(const BoardRow& board, int generation) {
    BoardRows rows{board};
    rows.front().Checked = true;
    if (RunRestoreFrom(rows, generation)) {
        ShowCompletion(RunKind::Restore, RunStart::Command);
    }
}

void StoreRuns::UndoRestoreCommand() {
    // The item may be out of date: another Stashkit may have undone or restored meanwhile.
    if (!HasUndo(ports_.files, ports_.store)) {
        ShowUndoAvailability();
        ShowPlainMessage(ports_.boxes, kNothingToUndo);
        return;
    }
    bool undone = false;
    {
        // The question holds the start-up action back as the run it leads to does.
        const ModalState::Scope asking(ports_.modal, ModalState::Kind::Work);
        if (ports_.boxes.Show(kUndoQuestion, kUndoQuestionCaption, MsgButtons::YesNo,
                              MsgIcon::None) != MsgResult::Yes) {
            return;
        }
        undone = RunUndo();
    }
    if (undone) {
        ShowCompletion(RunKind::Undo, RunStart::Command);
    }
}

void StoreRuns::ShowCompletion(RunKind kind, RunStart start) {
    if (const std::optional<std::string> done = CompletionMessage(kind, start, settings_.Report)) {
        ShowPlainMessage(ports_.boxes, *done);
    }
}

void StoreRuns::ShowUndoAvailability() {
    ports_.window.SetMenuEnabled(Command::UndoRestore, HasUndo(ports_.files, ports_.store));
}

RunFrame StoreRuns::Frame(RunKind kind) {
    return RunFrame(ports_.run, ports_.boxes, ports_.modal, kind,
                    [this] { ShowUndoAvailability(); });
}

void StoreRuns::RecoverStoreAtStart() {
    recovering_ = true;
    try {
        RecoverStore();
    } catch (...) {
        recovering_ = false;
        throw;
    }
    recovering_ = false;
}

void StoreRuns::RecoverStore() {
    if (!ports_.files.FolderExists(ports_.store.Folder())) {
        ShowUndoAvailability();
        return;
    }
    RunFrame run = Frame(RunKind::Recovery);
    const StoreStepResult recovery =
        run.Apart([&files = ports_.files, store = ports_.store](RunControl&) {
            // Another Stashkit at work on the store settles it itself.
            const StoreHold hold = HoldStore(files, store);
            return hold.Busy() ? StoreStepResult{} : hold.recovery;
        });
    run.ShowAll(RecoveryReportOf(recovery).notices);
}

bool StoreRuns::RunBackup(RunStart start) {
    bool wentThrough = false;
    {
        RunFrame run = Frame(RunKind::Backup);
        // With no board listed (a wrong log folder, say) a run would push good backups out.
        if (boards_.Listed().empty()) {
            boards_.RefreshBackupColumn();
            boards_.ShowNow();
            wentThrough = true;
        } else {
            BoardRows rows = boards_.Rows();
            const int listed = static_cast<int>(rows.size());
            const BackupRunResult result =
                run.Apart([&files = ports_.files, store = ports_.store, rows = std::move(rows),
                           logDir = settings_.HostLogDir](RunControl& control) {
                    return BackUpThreadLists(files, rows, logDir, store, control);
                });
            if (result.outcome == BackupRunResult::Outcome::Rotated ||
                result.outcome == BackupRunResult::Outcome::Unchanged) {
                source_.FillColumnAfterBackup(boards_.Listed().ForChange(), result.newestTimes);
                boards_.ShowNow();
            } else if (result.outcome == BackupRunResult::Outcome::NoNewGeneration) {
                boards_.RefreshBackupColumn();
                boards_.ShowNow();
            }
            const RunReport report = BackupReportOf(result, listed);
            run.ShowAll(report.notices);
            wentThrough = report.wentThrough;
        }
    }
    if (wentThrough) {
        ShowCompletion(RunKind::Backup, start);
    }
    return wentThrough;
}

bool StoreRuns::RunRestore() {
    return RunRestoreFrom(boards_.Rows(), source_.Generation());
}

bool StoreRuns::RunRestoreFrom(const BoardRows& rows, int generation) {
    RunFrame run = Frame(RunKind::Restore);
    const std::string source = ports_.store.Generation(generation);
    struct Done {
        RestoreRunResult result;
        ErrorLog log;
    };
    Done done = run.Apart(
        [&files = ports_.files, &formats = ports_.dateFormats, store = ports_.store, rows,
         generation, hostLogDir = settings_.HostLogDir, hostExePath = settings_.HostExePath,
         log = ErrorLog(GetVersionText(), DisplayText(ports_.dateFormats, ports_.clock.Now()),
                        source, settings_.HostLogDir)](RunControl& control) mutable {
            const SharedNamesQuery sharedNames = [&] {
                return SharedNamesOfCatalogue(files, rows, hostExePath);
            };
            RestoreRunResult result = RestoreThreadLists(files, formats, rows, store, generation,
                                                         hostLogDir, sharedNames, log, control);
            return Done{std::move(result), std::move(log)};
        });
    const RunReport report = RestoreReportOf(done.result, source);
    run.ShowAll(report.notices);
    if (report.writeErrorLog) {
        const std::string& logPath = ports_.store.ErrorLogPath();
        if (ports_.files.ReplaceFile(logPath,
                                     done.log.Finish(done.result.errors, done.result.total)) != 0) {
            throw CannotCreateError(logPath);
        }
    }
    return report.wentThrough;
}

bool StoreRuns::RunUndo() {
    RunFrame run = Frame(RunKind::Undo);
    const UndoRunResult result =
        run.Apart([&files = ports_.files, store = ports_.store](RunControl& control) {
            return UndoLastRestore(files, store, control);
        });
    const RunReport report = UndoReportOf(result);
    run.ShowAll(report.notices);
    return report.wentThrough;
}

} // namespace stashkit
