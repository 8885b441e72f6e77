#include "backup/backup_run.hpp"

#include "backup/backup_store.hpp"
#include "backup/store_hold.hpp"
#include "backup/thread_list_copies.hpp"

#include <utility>

namespace stashkit {

namespace {

BackupRunResult Refused(StoreStepResult step) {
    BackupRunResult result;
    result.outcome = BackupRunResult::Outcome::Refused;
    result.step = std::move(step);
    return result;
}

} // namespace

BackupRunResult BackUpThreadLists(FileSystem& files, const BoardRows& rows,
                                  const std::string& hostLogDir, const BackupStore& store) {
    const StoreHold hold = HoldStore(files, store);
    if (hold.Busy()) {
        BackupRunResult busy;
        busy.outcome = BackupRunResult::Outcome::Busy;
        return busy;
    }
    // What an interrupted run left is settled before anything else is touched.
    if (hold.recovery.Failed()) {
        return Refused(hold.recovery);
    }
    if (!files.FolderExists(store.Folder()) && files.CreateFolder(store.Folder()) != 0) {
        return Refused({StoreStepResult::Outcome::CannotPrepare, store.Folder()});
    }
    if (StoreStepResult oldest = CheckOldestRemovable(files, store); oldest.Failed()) {
        return Refused(std::move(oldest));
    }
    if (StoreStepResult staging = PrepareStaging(files, store); staging.Failed()) {
        return Refused(std::move(staging));
    }
    StagedCopies copies =
        CopyThreadLists(rows, files, hostLogDir, store.Generation(1), store.Staging());
    BackupRunResult result;
    result.errors = copies.errors;
    result.damaged = copies.damaged;
    result.shared = copies.shared;
    if (copies.previousLost || copies.stored == 0) {
        DiscardStaging(files, store);
        result.outcome = BackupRunResult::Outcome::NoNewGeneration;
        return result;
    }
    // Every copy was flushed as it was written: from the next step on, a later run completes
    // this rotation, so the new generation must be on the disk before it.
    if (StoreStepResult rotated = RotateInStaging(files, store); rotated.Failed()) {
        return Refused(std::move(rotated));
    }
    result.newestTimes = std::move(copies.times);
    return result;
}

} // namespace stashkit
