#include "backup/generation_rotation.hpp"

#include "backup/backup_store.hpp"
#include "platform/sjis_path.hpp"

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace stashkit {

namespace {

using Outcome = StoreStepResult::Outcome;

StoreStepResult Failed(Outcome outcome, std::string folder) {
    return StoreStepResult{outcome, std::move(folder)};
}

struct Rename {
    const std::string& from;
    const std::string& to;
    const std::string& named; // the folder a failure names to the user
};

// The renames in the order a rotation makes them. Each is made only while its target is free
// and its source there, so the chain can be run again from wherever an earlier attempt stopped
// and always ends in the same place.
std::array<Rename, 3> Chain(const BackupStore& store) {
    const std::string& newest = store.Generation(1);
    const std::string& middle = store.Generation(2);
    const std::string& oldest = store.Generation(3);
    return {
        {{middle, oldest, oldest}, {newest, middle, newest}, {store.Staging(), newest, newest}}};
}

// Runs the chain; the renames it made are added to `done`. The folder to name when a rename
// fails, or nothing.
std::optional<std::string> RollForward(FileSystem& files, const BackupStore& store,
                                       std::vector<Rename>& done) {
    for (const Rename& rename : Chain(store)) {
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

// Deletes the set-aside oldest generation, its text files through the shell.
StoreStepResult RemoveTextFolder(FileSystem& files, const std::string& folder) {
    if (files.DeleteTextFiles(folder) != 0) {
        return Failed(Outcome::CannotDeleteTextFiles, folder);
    }
    if (files.RemoveFolder(folder) != 0) {
        return Failed(Outcome::NotEmpty, folder);
    }
    return StoreStepResult{};
}

// The staging folder is the program's own: every file in it goes, the temporary of a copy that
// a kill interrupted included.
StoreStepResult RemoveStaging(FileSystem& files, const std::string& staging) {
    for (const FolderEntry& entry : files.ListFolder(staging)) {
        if (!entry.isFolder && files.EraseFile(JoinPath(staging, entry.name)) != 0) {
            return Failed(Outcome::CannotDeleteTextFiles, staging);
        }
    }
    if (files.RemoveFolder(staging) != 0) {
        return Failed(Outcome::NotEmpty, staging);
    }
    return StoreStepResult{};
}

} // namespace

StoreStepResult RecoverStore(FileSystem& files, const BackupStore& store) {
    // The set-aside folder exists only once the staging folder was complete: finish the
    // rotation that was under way.
    if (files.FolderExists(store.Retired())) {
        std::vector<Rename> done;
        if (const std::optional<std::string> blocked = RollForward(files, store, done)) {
            return Failed(Outcome::CannotPrepare, *blocked);
        }
        FillGaps(files, store);
        return RemoveTextFolder(files, store.Retired());
    }
    // Without it, a staging folder holds the copies of a run that never finished.
    if (files.FolderExists(store.Staging())) {
        return RemoveStaging(files, store.Staging());
    }
    return StoreStepResult{};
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

StoreStepResult PrepareStaging(FileSystem& files, const BackupStore& store) {
    if (files.CreateFolder(store.Staging()) != 0) {
        return Failed(Outcome::CannotPrepare, store.Staging());
    }
    return StoreStepResult{};
}

void DiscardStaging(FileSystem& files, const BackupStore& store) {
    RemoveStaging(files, store.Staging());
}

StoreStepResult RotateInStaging(FileSystem& files, const BackupStore& store) {
    const std::string& oldest = store.Generation(kGenerations);
    const std::string& retired = store.Retired();
    // Setting the oldest aside (or marking its absence) is the point from which the next run
    // completes this rotation rather than throwing the staging folder away.
    const bool oldestThere = files.FolderExists(oldest);
    const SystemError marked =
        oldestThere ? files.RenameFolder(oldest, retired) : files.CreateFolder(retired);
    if (marked != 0) {
        DiscardStaging(files, store);
        return Failed(Outcome::CannotPrepare, oldest);
    }

    std::vector<Rename> done;
    if (const std::optional<std::string> blocked = RollForward(files, store, done)) {
        // Back the way it came. The first undo that fails stops there: the store is then one
        // the next run's recovery rolls forward from.
        for (auto rename = done.rbegin(); rename != done.rend(); ++rename) {
            if (files.RenameFolder(rename->to, rename->from) != 0) {
                return Failed(Outcome::CannotPrepare, *blocked);
            }
        }
        const SystemError unmarked =
            oldestThere ? files.RenameFolder(retired, oldest) : files.RemoveFolder(retired);
        if (unmarked == 0) {
            DiscardStaging(files, store);
        }
        return Failed(Outcome::CannotPrepare, *blocked);
    }
    FillGaps(files, store);
    // The new generation stands; an oldest one that will not go now goes at the next run.
    RemoveTextFolder(files, retired);
    return StoreStepResult{};
}

} // namespace stashkit
