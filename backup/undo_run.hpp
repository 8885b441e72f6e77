#pragma once
// The undo of the last restore: every thread list and info file it replaced put back as it
// was, times and all, with the store held against other runs meanwhile. A list that someone
// wrote after the restore is left as it is, with its info file; an info file alone that
// someone wrote is left as it is while its list goes back.

#include "backup/backup_store.hpp"
#include "platform/file_system.hpp"
#include "platform/run_control.hpp"

#include <string>

namespace stashkit {

struct UndoRunResult {
    enum class Outcome {
        Undone,        // every list was tried: `changed` were left alone, `failed` failed
        Busy,          // another Stashkit keeps the store; nothing was touched
        NothingToUndo, // no restore is kept
        NotStarted,    // `path` could not be read or written; nothing was touched
    };
    Outcome outcome = Outcome::Undone;
    int total = 0;
    int changed = 0;
    int infoLeft = 0; // lists put back beside an info file Quillby wrote since, left as it is
    int failed = 0;
    std::string path;
};

// Once every list is back (or was written since), the undo folder is removed: there is
// nothing left to undo. After a failure it stays, so that the undo can be asked for again.
// `control` sees how far the lists are.
UndoRunResult UndoLastRestore(FileSystem& files, const BackupStore& store, RunControl& control);
inline UndoRunResult UndoLastRestore(FileSystem& files, const BackupStore& store) {
    UnwatchedRun unwatched;
    return UndoLastRestore(files, store, unwatched);
}

} // namespace stashkit
