#pragma once
// Puts a complete new generation in the place of "001". The oldest generation is set aside,
// "002" becomes "003", "001" becomes "002", the staging folder becomes "001", and only then is
// the set-aside one deleted. At every moment each generation but the oldest stands under one of
// the three names, and the next run finishes or undoes whatever a failed or killed run left.
// A folder that is only in the way of nothing (a set-aside generation, copies that never
// finished) and cannot be removed is left and named; the next run tries it again.

#include "backup/backup_store.hpp"
#include "platform/file_system.hpp"

#include <string>
#include <vector>

namespace stashkit {

struct StoreStepResult {
    enum class Outcome {
        Done,
        CannotDeleteTextFiles, // the shell could not delete the text files of `folder`
        NotEmpty,              // `folder` keeps files that are no text files, or subfolders
        CannotPrepare,         // `folder` could not be created or renamed
    };
    Outcome outcome = Outcome::Done;
    std::string folder;
    // Folders of the store that could not be removed, for the report; no generation needs
    // them, and the next run tries again.
    std::vector<std::string> notRemoved;

    bool Failed() const { return outcome != Outcome::Done; }
};

// Finishes a rotation that an earlier run left half done, then removes every set-aside
// generation and every staging folder whose copies never completed. Failed only when a
// rotation could not be finished; what could not be removed is named in `notRemoved`.
StoreStepResult RecoverStore(FileSystem& files, const BackupStore& store);

// NotEmpty when the oldest generation holds anything but text files, which a rotation would
// have to delete.
StoreStepResult CheckOldestRemovable(FileSystem& files, const BackupStore& store);

// A new, empty staging folder in the first slot of the store whose two folders are both free.
struct PreparedStaging {
    const RotationSlot* slot = nullptr; // with a step that did not fail
    StoreStepResult step;

    bool Failed() const { return step.Failed(); }
};
PreparedStaging PrepareStaging(FileSystem& files, const BackupStore& store);

// Throws away every staging folder that no rotation is under way for; what cannot be removed
// now is named, and the next run removes it.
StoreStepResult DiscardStaging(FileSystem& files, const BackupStore& store);

// The rotation around the complete staging folder of `slot`. A rename that fails is undone and
// the staging folder thrown away, so the store is as it was; should the undo fail too, the next
// run's recovery completes the rotation instead. The set-aside oldest generation is deleted
// last; if that fails it is named, and the next run deletes it.
StoreStepResult RotateInStaging(FileSystem& files, const BackupStore& store,
                                const RotationSlot& slot);

} // namespace stashkit
