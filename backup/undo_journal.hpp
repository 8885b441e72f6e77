#pragma once
// The undo folder of the store, which is also the restore's journal. Before a restore
// replaces its first thread list it keeps every list and info file it will replace, each
// flushed, beside the undo of the restore before, and writes the manifest last; only when it
// is about to replace its first list does that folder take the undo's place: from then on the
// restore may replace lists, and until then no list has been touched. The folder then lets the user
// put back what the last restore replaced, and lets the next hold of the store settle a restore or
// an undo that a kill cut short.

#include "backup/backup_store.hpp"
#include "backup/undo_manifest.hpp"
#include "platform/date_formats.hpp"
#include "platform/file_system.hpp"
#include "platform/run_control.hpp"

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace stashkit {

std::string UndoManifestPath(const BackupStore& store);
// The kept thread list and info file of the manifest's `entry`-th list (from 0).
std::string KeptListPath(const BackupStore& store, std::size_t entry);
std::string KeptInfoPath(const BackupStore& store, std::size_t entry);
// The info file beside a thread list.
std::string InfoFileOf(const std::string& threadList);

// True while the undo folder holds a manifest: a restore whose lists can be put back.
bool HasUndo(FileSystem& files, const BackupStore& store);

struct UndoJournal {
    enum class Status {
        Whole,      // `manifest` is the folder's
        None,       // no manifest, or one that never reached the disk whole
        Unreadable, // there is one, but it cannot be read now
    };
    Status status = Status::None;
    UndoManifest manifest;
};
UndoJournal ReadUndoJournal(FileSystem& files, const BackupStore& store);
// Writes the manifest in one step, flushed.
SystemError WriteUndoJournal(FileSystem& files, const BackupStore& store,
                             const UndoManifest& manifest);

// A thread list that a restore will replace by a copy of `backup`.
struct Replacement {
    std::string list;
    std::string backup;
};

struct KeptForUndo {
    // The path of the file that could not be read or kept; nothing was replaced.
    std::optional<std::string> failed;
    bool stopped = false;  // the user stopped the run while it kept; nothing was replaced
    UndoManifest manifest; // as written
    // The lists (by the file system's key of their paths) that another program wrote during
    // each read of them or of their info files: they are not kept, so they must not be
    // replaced either.
    std::set<std::string> changing;
};
// Keeps the lists and info files that `replacements` will replace in the folder NextUndo, with
// the manifest in the state Restoring. `control` sees how far it is, in the phase Preparing,
// and may stop it between two boards. The undo of the restore before stays as it is: after a
// failure or a stop the kept files are gone again.
KeptForUndo KeepForUndo(FileSystem& files, DateFormats& formats, const BackupStore& store,
                        const std::vector<Replacement>& replacements, RunControl& control);
// What KeepForUndo kept takes the place of the undo, once a restore is about to replace its
// first list; the undo of the restore before is set aside. 0 or the error, after which the undo
// before stands as it was and what was kept is gone.
SystemError TakeUndoPlace(FileSystem& files, const BackupStore& store);
// Deletes the undo set aside, once the restore has replaced its first list (or failed to): a
// kill before that brings it back at the next hold of the store.
void DropOldUndo(FileSystem& files, const BackupStore& store);
// Throws away what KeepForUndo kept for a restore that replaced nothing.
void DiscardKept(FileSystem& files, const BackupStore& store);

// What putting back one list and its info file came to. Only the bytes tell whether someone
// wrote a file since the restore: times move when a volume keeps them coarser.
enum class PutBack {
    Done,    // both are as they were before the restore
    Changed, // someone wrote the list after the restore: both are left as they are
    // Someone wrote only the info file after the restore: the list is as it was before, the
    // info file as they wrote it.
    InfoLeft,
    Failed, // one of them could not be read or put back
};
PutBack PutBackEntry(FileSystem& files, const BackupStore& store, const UndoManifest& manifest,
                     std::size_t entry);

struct UndoTally {
    int total = 0;
    int changed = 0;
    int infoLeft = 0;
    int failed = 0;
};
// Every entry of `manifest` (in the state Undoing) put back, in order. With every one back or
// left alone the folder goes: there is nothing left to undo. Otherwise this undo is over and
// the manifest says so; what it could not put back waits for the user to ask again, rather
// than for the next hold of the store to try behind their back. `control` sees how far it is;
// an undo is not stopped halfway.
UndoTally PutBackAll(FileSystem& files, const BackupStore& store, UndoManifest manifest,
                     RunControl& control);

// Empties the undo folder, its manifest first, and removes the folder itself when asked.
SystemError ClearUndo(FileSystem& files, const BackupStore& store, bool removeFolder);

// Settles what a killed restore or undo left, for a holder of the store: what a restore kept
// before it replaced anything goes, and the undo before it stays or comes back; the
// temporaries of their writes beside the lists go; a folder without a whole manifest is thrown
// away; a list the restore replaced without getting to its info file is put back; an undo is
// completed. What cannot be done now is tried again at the next hold.
void SettleUndoJournal(FileSystem& files, const BackupStore& store);

} // namespace stashkit
