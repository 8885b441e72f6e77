#pragma once
// Puts a complete new generation in the place of "001". The oldest generation is set aside,
// "002" becomes "003", "001" becomes "002", the staging folder becomes "001", and only then is
// the set-aside one deleted. At every moment each generation but the oldest stands under one of
// the three names, and the next run finishes or undoes whatever a failed or killed run left.

#include "backup/backup_store.hpp"
#include "platform/file_system.hpp"

#include <string>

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

    bool Failed() const { return outcome != Outcome::Done; }
};

// Finishes a rotation that an earlier run left half done, or throws away a staging folder
// whose copies never completed. Done when the store holds neither any more.
StoreStepResult RecoverStore(FileSystem& files, const BackupStore& store);

// NotEmpty when the oldest generation holds anything but text files, which a rotation would
// have to delete.
StoreStepResult CheckOldestRemovable(FileSystem& files, const BackupStore& store);

// A new, empty staging folder.
StoreStepResult PrepareStaging(FileSystem& files, const BackupStore& store);

// Throws the staging folder away; what cannot be removed now the next run removes.
void DiscardStaging(FileSystem& files, const BackupStore& store);

// The rotation around a complete staging folder. A rename that fails is undone and the staging
// folder thrown away, so the store is as it was; should the undo fail too, the next run's
// recovery completes the rotation instead. The set-aside oldest generation is deleted last;
// if that fails the next run deletes it.
StoreStepResult RotateInStaging(FileSystem& files, const BackupStore& store);

} // namespace stashkit
