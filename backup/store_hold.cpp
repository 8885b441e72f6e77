/*
 * Takes the store's two locks in a fixed order and bundles them into one owner, then settles what
 * an interrupted run left before the caller reads a generation. StoreLock keeps both locks alive
 * for as long as the hold exists. When locking fails or the store folder is missing, HoldStore
 * leaves `recovery` at its default value.
 */
#include "backup/store_hold.hpp"

#include "backup/undo_journal.hpp"

#include <utility>

namespace stashkit {

namespace {

class StoreLock : public FolderLock {
public:
    StoreLock(std::unique_ptr<FolderLock> folder, std::unique_ptr<FolderLock> file)
        : folder_(std::move(folder)), file_(std::move(file)) {}
    // The file first, so that a Stashkit of this session waiting for the folder finds it gone.
    ~StoreLock() override { file_.reset(); }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

private:
    std::unique_ptr<FolderLock> folder_;
    std::unique_ptr<FolderLock> file_;
};

} // namespace

std::unique_ptr<FolderLock> LockStore(FileSystem& files, const BackupStore& store) {
    std::unique_ptr<FolderLock> folder = files.LockFolder(store.Folder());
    if (folder == nullptr) {
        return nullptr;
    }
    // If this lock fails, returning drops `folder` and releases its lock, so a failed attempt
    // holds neither lock.
    std::unique_ptr<FolderLock> file = files.HoldLockFile(store.LockFile());
    if (file == nullptr) {
        return nullptr;
    }
    return std::make_unique<StoreLock>(std::move(folder), std::move(file));
}

StoreHold HoldStore(FileSystem& files, const BackupStore& store) {
    StoreHold hold;
    hold.lock = LockStore(files, store);
    // Recovery runs only under both locks; a busy hold has a null lock and skips it.
    if (hold.lock != nullptr && files.FolderExists(store.Folder())) {
        hold.recovery = RecoverStore(files, store);
        SettleUndoJournal(files, store);
    }
    return hold;
}

} // namespace stashkit
