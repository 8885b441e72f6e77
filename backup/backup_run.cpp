#include "backup/backup_run.hpp"

#include "backup/backup_store.hpp"
#include "backup/store_hold.hpp"
#include "backup/thread_list_copies.hpp"

#include <algorithm>
#include <optional>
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

BackupRunResult DiskFull(std::uint64_t bytesShort, const std::vector<std::string>& notRemoved) {
    BackupRunResult result;
    result.outcome = BackupRunResult::Outcome::DiskFull;
    result.bytesShort = bytesShort;
    result.notRemoved = notRemoved;
    return result;
}

// The bytes the store's volume has free, when it knows. One that gives its size as 0 (some
// user-space and network drivers of FAT volumes do) gives 0 free bytes as well, which says
// nothing: only a write that fails for lack of room shows it full.
std::optional<std::uint64_t> KnownFreeSpace(FileSystem& files, const BackupStore& store) {
    const std::optional<VolumeSpace> space = files.Space(store.Folder());
    if (!space || space->total == 0) {
        return std::nullopt;
    }
    return space->free;
}

// What the disk still lacks for `bytesToWrite`. A volume that says it has the room although a
// write found it full (another program filling it, a quota) is taken to have none.
std::uint64_t Shortfall(FileSystem& files, const BackupStore& store, std::uint64_t bytesToWrite) {
    const std::optional<std::uint64_t> free = KnownFreeSpace(files, store);
    return free && *free < bytesToWrite ? bytesToWrite - *free : bytesToWrite;
}

} // namespace

BackupRunResult BackUpThreadLists(FileSystem& files, const BoardRows& rows,
                                  const std::string& hostLogDir, const BackupStore& store,
                                  RunControl& control) {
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
    // The store is made ready for a new generation only once a list needs one: a run with
    // nothing new asks nothing of it.
    StoreStepResult refusal;
    std::optional<std::uint64_t> noRoom;
    std::optional<RotationSlot> slot;
    const OpenStaging openStaging = [&](std::uint64_t bytesToWrite) -> std::optional<std::string> {
        if (StoreStepResult oldest = CheckOldestRemovable(files, store); oldest.Failed()) {
            refusal = std::move(oldest);
            return std::nullopt;
        }
        // Copies that cannot fit are not begun: they would only fill the disk.
        const std::optional<std::uint64_t> free = KnownFreeSpace(files, store);
        if (free && *free < bytesToWrite) {
            noRoom = bytesToWrite - *free;
            return std::nullopt;
        }
        const PreparedStaging staging = PrepareStaging(files, store);
        if (staging.Failed()) {
            refusal = staging.step;
            return std::nullopt;
        }
        slot = *staging.slot;
        return slot->staging;
    };
    StagedCopies copies =
        CopyThreadLists(rows, files, hostLogDir, store.Generation(1), openStaging, control);
    if (copies.userStopped) {
        // Half a generation is no backup: the store stays as it was.
        if (copies.staged) {
            AddNotRemoved(notRemoved, DiscardStaging(files, store));
        }
        BackupRunResult stopped;
        stopped.outcome = BackupRunResult::Outcome::Stopped;
        stopped.notRemoved = std::move(notRemoved);
        return stopped;
    }
    if (refusal.Failed()) {
        return Refused(std::move(refusal), notRemoved);
    }
    if (noRoom) {
        return DiskFull(*noRoom, notRemoved);
    }
    if (copies.diskFull) {
        // Asked while the staging folder still takes its room, so that what it holds counts
        // as written.
        const std::uint64_t bytesShort = Shortfall(files, store, copies.bytesStillToWrite);
        AddNotRemoved(notRemoved, DiscardStaging(files, store));
        return DiskFull(bytesShort, notRemoved);
    }
    BackupRunResult result;
    result.errors = copies.errors;
    result.damaged = copies.damaged;
    result.shared = copies.shared;
    if (copies.previousLost || copies.stored == 0) {
        if (copies.staged) {
            AddNotRemoved(notRemoved, DiscardStaging(files, store));
        }
        result.outcome = BackupRunResult::Outcome::NoNewGeneration;
        result.notRemoved = std::move(notRemoved);
        return result;
    }
    if (!copies.staged) {
        result.outcome = BackupRunResult::Outcome::Unchanged;
        result.newestTimes = std::move(copies.times);
        result.notRemoved = std::move(notRemoved);
        return result;
    }
    // Every copy was flushed as it was written: from the next step on, a later run completes
    // this rotation, so the new generation must be on the disk before it.
    const StoreStepResult rotated = RotateInStaging(files, store, *slot);
    AddNotRemoved(notRemoved, rotated);
    if (rotated.Failed()) {
        return Refused(rotated, notRemoved);
    }
    result.newestTimes = std::move(copies.times);
    result.notRemoved = std::move(notRemoved);
    return result;
}

} // namespace stashkit
