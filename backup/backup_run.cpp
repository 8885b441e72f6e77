#include "backup/backup_run.hpp"

#include "backup/backup_store.hpp"
#include "backup/store_hold.hpp"
#include "backup/thread_list_copies.hpp"

#include <algorithm>
#include <utility>
#include <vector>

namespace stashkit {

namespace {

BackupRunResult Refused(StoreStepResult step, const std::vector<std::string>& notRemoved) {
    BackupRunResult result;
    result.outcome = BackupRunResult::Outcome::Refused;
    result.step = std::move(step);
    result.notRemoved = notRemoved;
    return result;
}

void AddNotRemoved(std::vector<std::string>& notRemoved, const StoreStepResult& step) {
    for (const std::string& folder : step.notRemoved) {
        if (std::find(notRemoved.begin(), notRemoved.end(), folder) == notRemoved.end()) {
            notRemoved.push_back(folder);
        }
    }
}

} // namespace

BackupRunResult BackUpThreadLists(FileSystem& files, const BoardRows& rows,
                                  const std::string& hostLogDir, const BackupStore& store) {
    // The store's lock is named after the store folder itself once that exists, so a run that
    // makes it makes it first: whoever comes later takes the same lock by any path.
    if (!files.FolderExists(store.Folder()) && files.CreateFolder(store.Folder()) != 0) {
        StoreStepResult missing;
        missing.outcome = StoreStepResult::Outcome::CannotPrepare;
        missing.folder = store.Folder();
        return Refused(std::move(missing), {});
    }
    const StoreHold hold = HoldStore(files, store);
    if (hold.Busy()) {
        BackupRunResult busy;
        busy.outcome = BackupRunResult::Outcome::Busy;
        return busy;
    }
    // What an interrupted run left is settled before anything else is touched.
    if (hold.recovery.Failed()) {
        return Refused(hold.recovery, {});
    }
    std::vector<std::string> notRemoved = hold.recovery.notRemoved;
    if (StoreStepResult oldest = CheckOldestRemovable(files, store); oldest.Failed()) {
        return Refused(std::move(oldest), notRemoved);
    }
    const PreparedStaging staging = PrepareStaging(files, store);
    if (staging.Failed()) {
        return Refused(staging.step, notRemoved);
    }
    StagedCopies copies =
        CopyThreadLists(rows, files, hostLogDir, store.Generation(1), staging.slot->staging);
    BackupRunResult result;
    result.errors = copies.errors;
    result.damaged = copies.damaged;
    result.shared = copies.shared;
    if (copies.previousLost || copies.stored == 0) {
        AddNotRemoved(notRemoved, DiscardStaging(files, store));
        result.outcome = BackupRunResult::Outcome::NoNewGeneration;
        result.notRemoved = std::move(notRemoved);
        return result;
    }
    // Every copy was flushed as it was written: from the next step on, a later run completes
    // this rotation, so the new generation must be on the disk before it.
    const StoreStepResult rotated = RotateInStaging(files, store, *staging.slot);
    AddNotRemoved(notRemoved, rotated);
    if (rotated.Failed()) {
        return Refused(rotated, notRemoved);
    }
    result.newestTimes = std::move(copies.times);
    result.notRemoved = std::move(notRemoved);
    return result;
}

} // namespace stashkit
