#include "backup/generation_rotation.hpp"

#include "backup/backup_store.hpp"
#include "platform/sjis_path.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace stashkit {

namespace {

using Outcome = StoreStepResult::Outcome;

StoreStepResult Failed(Outcome outcome, std::string folder) {
    StoreStepResult result;
    result.outcome = outcome;
    result.folder = std::move(folder);
    return result;
}

struct Rename {
    const std::string& from;
    const std::string& to;
    const std::string& named; // the folder a failure names to the user
};

// The renames in the order a rotation makes them. Each is made only while its target is free
// and its source there, so the chain can be run again from wherever an earlier attempt stopped
// and always ends in the same place.
std::array<Rename, 3> Chain(const BackupStore& store, const std::string& staging) {
    const std::string& newest = store.Generation(1);
    const std::string& middle = store.Generation(2);
    const std::string& oldest = store.Generation(3);
    return {{{middle, oldest, oldest}, {newest, middle, newest}, {staging, newest, newest}}};
}

// Runs the chain; the renames it made are added to `done`. The folder to name when a rename
// fails, or nothing.
std::optional<std::string> RollForward(FileSystem& files, const BackupStore& store,
                                       const std::string& staging, std::vector<Rename>& done) {
    for (const Rename& rename : Chain(store, staging)) {
        if (files.FolderExists(rename.to) || !files.FolderExists(rename.from)) {
            continue;
        }
        if (files.RenameFolder(rename.from, rename.to) != 0) {
            return rename.named;
        }
        done.push_back(rename);
    }
    return std::nullopt;
}

// A missing generation counts as an empty one, so after a rotation all three stand. Nothing is
// lost when one cannot be made: the next rotation treats the gap the same way.
void FillGaps(FileSystem& files, const BackupStore& store) {
    for (int generation = 1; generation <= kGenerations; ++generation) {
        if (!files.FolderExists(store.Generation(generation))) {
            files.CreateFolder(store.Generation(generation));
        }
    }
}

// Deletes a set-aside oldest generation, its text files through the shell; false when the
// folder is still there.
bool RemoveTextFolder(FileSystem& files, const std::string& folder) {
    return files.DeleteTextFiles(folder) == 0 && files.RemoveFolder(folder) == 0;
}

// The staging folder is the program's own: every file in it goes, the temporary of a copy that
// a kill interrupted included, and as many as will when one will not. False when the folder is
// still there.
bool RemoveStaging(FileSystem& files, const std::string& staging) {
    bool emptied = true;
    for (const FolderEntry& entry : files.ListFolder(staging)) {
        if (!entry.isFolder && files.EraseFile(JoinPath(staging, entry.name)) != 0) {
            emptied = false;
        }
    }
    return emptied && files.RemoveFolder(staging) == 0;
}

void AddNotRemoved(StoreStepResult& result, const std::string& folder) {
    if (std::find(result.notRemoved.begin(), result.notRemoved.end(), folder) ==
        result.notRemoved.end()) {
        result.notRemoved.push_back(folder);
    }
}

StoreStepResult WithNotes(StoreStepResult result, const StoreStepResult& notes) {
    for (const std::string& folder : notes.notRemoved) {
        AddNotRemoved(result, folder);
    }
    return result;
}

} // namespace

StoreStepResult RecoverStore(FileSystem& files, const BackupStore& store) {
    // A set-aside folder beside its own staging folder exists only once that staging folder was
    // complete: finish the rotation that was under way. A set-aside folder alone is what a
    // rotation that got as far as its last step left.
    bool setAside = false;
    for (const RotationSlot& slot : store.Slots()) {
        if (!files.FolderExists(slot.retired)) {
            continue;
        }
        setAside = true;
        if (files.FolderExists(slot.staging)) {
            std::vector<Rename> done;
            if (const std::optional<std::string> blocked =
                    RollForward(files, store, slot.staging, done)) {
                return Failed(Outcome::CannotPrepare, *blocked);
            }
        }
    }
    if (setAside) {
        FillGaps(files, store);
    }
    // The generations stand; the rest is set-aside generations and copies that never finished.
    StoreStepResult result;
    for (const RotationSlot& slot : store.Slots()) {
        if (files.FolderExists(slot.retired) && !RemoveTextFolder(files, slot.retired)) {
            AddNotRemoved(result, slot.retired);
        }
    }
    for (const RotationSlot& slot : store.Slots()) {
        if (files.FolderExists(slot.staging) && !RemoveStaging(files, slot.staging)) {
            AddNotRemoved(result, slot.staging);
        }
    }
    return result;
}

StoreStepResult CheckOldestRemovable(FileSystem& files, const BackupStore& store) {
    const std::string& oldest = store.Generation(kGenerations);
    for (const FolderEntry& entry : files.ListFolder(oldest)) {
        if (entry.isFolder || !HasTextExtension(entry.name)) {
            return Failed(Outcome::NotEmpty, oldest);
        }
    }
    return StoreStepResult{};
}

PreparedStaging PrepareStaging(FileSystem& files, const BackupStore& store) {
    for (const RotationSlot& slot : store.Slots()) {
        if (files.FolderExists(slot.staging) || files.FolderExists(slot.retired)) {
            continue;
        }
        if (files.CreateFolder(slot.staging) != 0) {
            return {nullptr, Failed(Outcome::CannotPrepare, slot.staging)};
        }
        return {&slot, StoreStepResult{}};
    }
    // Every slot keeps a folder that would not go: no fresh one is left to fill.
    return {nullptr, Failed(Outcome::CannotPrepare, store.Staging())};
}

StoreStepResult DiscardStaging(FileSystem& files, const BackupStore& store) {
    StoreStepResult result;
    for (const RotationSlot& slot : store.Slots()) {
        if (files.FolderExists(slot.staging) && !files.FolderExists(slot.retired) &&
            !RemoveStaging(files, slot.staging)) {
            AddNotRemoved(result, slot.staging);
        }
    }
    return result;
}

StoreStepResult RotateInStaging(FileSystem& files, const BackupStore& store,
                                const RotationSlot& slot) {
    const std::string& oldest = store.Generation(kGenerations);
    // Setting the oldest aside (or marking its absence) is the point from which the next run
    // completes this rotation rather than throwing the staging folder away.
    const bool oldestThere = files.FolderExists(oldest);
    const SystemError marked =
        oldestThere ? files.RenameFolder(oldest, slot.retired) : files.CreateFolder(slot.retired);
    if (marked != 0) {
        return WithNotes(Failed(Outcome::CannotPrepare, oldest), DiscardStaging(files, store));
    }

    std::vector<Rename> done;
    if (const std::optional<std::string> blocked = RollForward(files, store, slot.staging, done)) {
        // Back the way it came. The first undo that fails stops there: the store is then one
        // the next run's recovery rolls forward from.
        for (auto rename = done.rbegin(); rename != done.rend(); ++rename) {
            if (files.RenameFolder(rename->to, rename->from) != 0) {
                return Failed(Outcome::CannotPrepare, *blocked);
            }
        }
        const SystemError unmarked = oldestThere ? files.RenameFolder(slot.retired, oldest)
                                                 : files.RemoveFolder(slot.retired);
        if (unmarked != 0) {
            return Failed(Outcome::CannotPrepare, *blocked);
        }
        return WithNotes(Failed(Outcome::CannotPrepare, *blocked), DiscardStaging(files, store));
    }
    FillGaps(files, store);
    // The new generation stands; an oldest one that will not go now goes at the next run.
    StoreStepResult result;
    if (!RemoveTextFolder(files, slot.retired)) {
        AddNotRemoved(result, slot.retired);
    }
    return result;
}

} // namespace stashkit
