#include "backup/backup_run.hpp"

#include "backup/backup_store.hpp"
#include "backup/store_hold.hpp"
#include "backup/thread_list_copies.hpp"

#include <optional>
#include <utility>

namespace stashkit {

namespace {

BackupRunResult Refused(StoreStepResult step) {
    BackupRunResult result;
    result.outcome = BackupRunResult::Outcome::Refused;
    result.step = std::move(step);
    return result;
}

BackupRunResult DiskFull(std::uint64_t bytesShort) {
    BackupRunResult result;
    result.outcome = BackupRunResult::Outcome::DiskFull;
    result.bytesShort = bytesShort;
    return result;
}

// What the disk still lacks for `bytesToWrite`. A volume that says it has the room although a
// write found it full (another program filling it, a quota) is taken to have none.
std::uint64_t Shortfall(FileSystem& files, const BackupStore& store, std::uint64_t bytesToWrite) {
    const std::optional<std::uint64_t> free = files.FreeSpace(store.Folder());
    return free && *free < bytesToWrite ? bytesToWrite - *free : bytesToWrite;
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
    // The store is made ready for a new generation only once a list needs one: a run with
    // nothing new asks nothing of it.
    StoreStepResult refusal;
    std::optional<std::uint64_t> noRoom;
    const OpenStaging openStaging = [&](std::uint64_t bytesToWrite) {
        if (StoreStepResult oldest = CheckOldestRemovable(files, store); oldest.Failed()) {
            refusal = std::move(oldest);
            return false;
        }
        // Copies that cannot fit are not begun: they would only fill the disk.
        const std::optional<std::uint64_t> free = files.FreeSpace(store.Folder());
        if (free && *free < bytesToWrite) {
            noRoom = bytesToWrite - *free;
            return false;
        }
        if (StoreStepResult staging = PrepareStaging(files, store); staging.Failed()) {
            refusal = std::move(staging);
            return false;
        }
        return true;
    };
    StagedCopies copies =
        CopyThreadLists(rows, files, hostLogDir, store.Generation(1), store.Staging(), openStaging);
    if (refusal.Failed()) {
        return Refused(std::move(refusal));
    }
    if (noRoom) {
        return DiskFull(*noRoom);
    }
    if (copies.diskFull) {
        // Asked while the staging folder still takes its room, so that what it holds counts
        // as written.
        const std::uint64_t bytesShort = Shortfall(files, store, copies.bytesStillToWrite);
        DiscardStaging(files, store);
        return DiskFull(bytesShort);
    }
    BackupRunResult result;
    result.errors = copies.errors;
    result.damaged = copies.damaged;
    result.shared = copies.shared;
    if (copies.previousLost || copies.stored == 0) {
        if (copies.staged) {
            DiscardStaging(files, store);
        }
        result.outcome = BackupRunResult::Outcome::NoNewGeneration;
        return result;
    }
    if (!copies.staged) {
        result.outcome = BackupRunResult::Outcome::Unchanged;
        result.newestTimes = std::move(copies.times);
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
