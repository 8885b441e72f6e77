#include "backup/store_hold.hpp"

#include "backup/undo_journal.hpp"

namespace stashkit {

StoreHold HoldStore(FileSystem& files, const BackupStore& store) {
    StoreHold hold;
    hold.lock = files.LockFolder(store.Folder());
    if (hold.lock != nullptr && files.FolderExists(store.Folder())) {
        hold.recovery = RecoverStore(files, store);
        SettleUndoJournal(files, store);
    }
    return hold;
}

} // namespace stashkit
