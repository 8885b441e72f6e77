#include "backup/undo_run.hpp"

#include "backup/store_hold.hpp"
#include "backup/undo_journal.hpp"

#include <utility>

namespace stashkit {

namespace {

UndoRunResult Stopped(UndoRunResult::Outcome outcome, std::string path = {}) {
    UndoRunResult result;
    result.outcome = outcome;
    result.path = std::move(path);
    return result;
}

} // namespace

UndoRunResult UndoLastRestore(FileSystem& files, const BackupStore& store, RunControl& control) {
    // The generations play no part, so a store whose rotation could not be settled does not
    // stand in the way; the hold has settled the undo folder itself.
    const StoreHold hold = HoldStore(files, store);
    if (hold.Busy()) {
        return Stopped(UndoRunResult::Outcome::Busy);
    }
    UndoJournal journal = ReadUndoJournal(files, store);
    if (journal.status == UndoJournal::Status::Unreadable) {
        return Stopped(UndoRunResult::Outcome::NotStarted, UndoManifestPath(store));
    }
    if (journal.status == UndoJournal::Status::None) {
        return Stopped(UndoRunResult::Outcome::NothingToUndo);
    }
    // From here a kill leaves an undo that the next hold of the store completes.
    journal.manifest.state = UndoManifest::State::Undoing;
    if (WriteUndoJournal(files, store, journal.manifest) != 0) {
        return Stopped(UndoRunResult::Outcome::NotStarted, UndoManifestPath(store));
    }
    const UndoTally tally = PutBackAll(files, store, journal.manifest, control);
    UndoRunResult result;
    result.total = tally.total;
    result.changed = tally.changed;
    result.infoLeft = tally.infoLeft;
    result.failed = tally.failed;
    return result;
}

} // namespace stashkit
