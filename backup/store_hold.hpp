#pragma once
// The store held for one run: no other Stashkit touches it meanwhile, and whatever an
// interrupted run left has been settled before anything reads a generation.

#include "backup/backup_store.hpp"
#include "backup/generation_rotation.hpp"
#include "platform/file_system.hpp"

#include <memory>
#include <string>

namespace stashkit {

struct StoreHold {
    std::unique_ptr<FolderLock> lock; // nothing: another Stashkit keeps the store
    StoreStepResult recovery;         // failed: the generations cannot be trusted yet

    bool Busy() const { return lock == nullptr; }
};

// Takes the store's two locks: the folder's lock, which a Stashkit of this session takes
// by any path to the store, and the lock file in the store, which Stashkits of other sessions
// and on other computers that share the store see. Nothing when another Stashkit holds either.
std::unique_ptr<FolderLock> LockStore(FileSystem& files, const BackupStore& store);

// Takes the store's locks and, when the store is there, finishes or throws away what an
// interrupted run left, a restore or an undo of one included.
StoreHold HoldStore(FileSystem& files, const BackupStore& store);

} // namespace stashkit
