#include "backup/restore_run.hpp"

#include "backup/backup_store.hpp"
#include "backup/info_file.hpp"
#include "backup/run_messages.hpp"
#include "backup/store_hold.hpp"
#include "backup/undo_journal.hpp"
#include "boards/thread_list_path.hpp"
#include "platform/app_error.hpp"

#include <algorithm>
#include <optional>
#include <utility>

namespace stashkit {

namespace {

RestoreRunResult Stopped(RestoreRunResult::Outcome outcome, StoreStepResult step = {}) {
    RestoreRunResult result;
    result.outcome = outcome;
    result.step = std::move(step);
    return result;
}

// The list a ticked row replaces and the backup file it copies, or nothing when the row has
// no backup file of its own to write back.
std::optional<Replacement> ReplacementOf(FileSystem& files, const BoardRow& row,
                                         const std::string& source, const std::string& hostLogDir,
                                         const std::set<std::string>& sharedNames) {
    const std::optional<std::string> name = BackupFileName(row);
    const std::optional<std::string> target = ThreadListPath(row, hostLogDir);
    if (!name || !target || sharedNames.count(files.NameKey(*name)) != 0) {
        return std::nullopt;
    }
    std::string backup = BackupFilePath(source, *name);
    if (!files.FileExists(backup)) {
        return std::nullopt;
    }
    return Replacement{*target, std::move(backup)};
}

// One ticked row; false when it failed.
bool RestoreRow(FileSystem& files, DateFormats& formats, const BoardRow& row,
                const std::optional<Replacement>& replacement, ErrorLog& log,
                std::vector<InfoFileFailure>& infoFailures, RunControl& control) {
    // Told at once, with the store still held: another Stashkit waits until it is read.
    const auto fail = [&](InfoFileFailure failure) {
        control.Tell(failure);
        infoFailures.push_back(std::move(failure));
        return false;
    };
    if (!replacement) {
        log.AddNotFound(row.Name, BackupFileName(row).value_or(std::string()));
        return false;
    }
    if (files.ReplaceWithCopy(replacement->backup, replacement->list) != 0) {
        log.AddWriteError(row.Name, replacement->list);
        return false;
    }
    try {
        if (!BackdateInfoFile(files, formats, replacement->list)) {
            return fail({kInfoKeyCount, true});
        }
    } catch (const AppError& error) {
        // The thread list is back; only this board's info file is left as it was.
        return fail({error.what(), false});
    }
    return true;
}

} // namespace

int CountTickedRows(const BoardRows& rows) {
    return static_cast<int>(
        std::count_if(rows.begin(), rows.end(), [](const BoardRow& row) { return row.Checked; }));
}

RestoreRunResult RestoreThreadLists(FileSystem& files, DateFormats& formats, const BoardRows& rows,
                                    const BackupStore& store, int generation,
                                    const std::string& hostLogDir,
                                    const SharedNamesQuery& sharedNames, ErrorLog& log,
                                    RunControl& control) {
    // A generation is read only from a whole store that no other run is changing.
    const StoreHold hold = HoldStore(files, store);
    if (hold.Busy()) {
        return Stopped(RestoreRunResult::Outcome::Busy);
    }
    if (hold.recovery.Failed()) {
        return Stopped(RestoreRunResult::Outcome::Refused, hold.recovery);
    }
    const std::string& source = store.Generation(generation);
    if (!files.FolderExists(source)) {
        return Stopped(RestoreRunResult::Outcome::MissingSource);
    }
    RestoreRunResult result;
    result.notRemoved = hold.recovery.notRemoved;
    result.total = CountTickedRows(rows);
    if (result.total == 0) {
        return Stopped(RestoreRunResult::Outcome::NothingTicked);
    }
    const std::set<std::string> shared = sharedNames();
    std::vector<std::optional<Replacement>> replacements;
    std::vector<Replacement> kept;
    for (const BoardRow& row : rows) {
        if (row.Checked) {
            replacements.push_back(ReplacementOf(files, row, source, hostLogDir, shared));
            if (replacements.back()) {
                kept.push_back(*replacements.back());
            }
        }
    }
    // A restore that replaces nothing leaves the undo of the one before it.
    KeptForUndo undo;
    if (!kept.empty()) {
        undo = KeepForUndo(files, formats, store, kept, control);
        if (undo.failed) {
            RestoreRunResult stopped = Stopped(RestoreRunResult::Outcome::NotKept);
            stopped.unkept = std::move(*undo.failed);
            return stopped;
        }
        result.stopped = undo.stopped;
    }
    control.EnterPhase(RunPhase::Main);
    bool undoInPlace = false;
    auto replacement = replacements.begin();
    for (const BoardRow& row : rows) {
        if (result.stopped) {
            break;
        }
        if (!row.Checked) {
            continue;
        }
        control.Progress(result.tried, result.total);
        if (control.StopAsked()) {
            result.stopped = true;
            break;
        }
        ++result.tried;
        const std::optional<Replacement>& board = *replacement++;
        if (board && undo.changing.count(files.NameKey(board->list)) != 0) {
            // Quillby is saving it: neither written back nor touched by the undo.
            log.AddWriteError(row.Name, board->list);
            ++result.errors;
            continue;
        }
        const bool first = board && !undoInPlace;
        if (first) {
            if (TakeUndoPlace(files, store) != 0) {
                RestoreRunResult stopped = Stopped(RestoreRunResult::Outcome::NotKept);
                stopped.unkept = store.Undo();
                return stopped;
            }
            undoInPlace = true;
        }
        if (!RestoreRow(files, formats, row, board, log, result.infoFailures, control)) {
            ++result.errors;
        }
        if (first) {
            DropOldUndo(files, store);
        }
    }
    if (!undoInPlace) {
        // Nothing replaced: the undo of the restore before is still the one offered.
        DiscardKept(files, store);
    } else {
        // Should this fail, the next hold of the store finds the restore unfinished and puts
        // back only a list whose info file it never reached.
        undo.manifest.state = UndoManifest::State::Restored;
        WriteUndoJournal(files, store, undo.manifest);
    }
    return result; // the store is let go here, on the thread that took it
}

} // namespace stashkit
