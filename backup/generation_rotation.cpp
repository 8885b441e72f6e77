#include "backup/generation_rotation.hpp"

#include "backup/backup_store.hpp"
#include "platform/sjis_path.hpp"

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace stashkit {

namespace {

using Outcome = StoreStep::Outcome;

StoreStep Failed(Outcome outcome, std::string folder) {
    return StoreStep{outcome, std::move(folder)};
}

struct StoreFolders {
    explicit StoreFolders(const std::string& store)
        : newest(GenerationFolder(store, 1)), middle(GenerationFolder(store, 2)),
          oldest(GenerationFolder(store, 3)), staging(JoinPath(store, kStagingName)),
          retired(JoinPath(store, kRetiredName)) {}

    std::string newest;
    std::string middle;
    std::string oldest;
    std::string staging;
    std::string retired;
};

struct Rename {
    const std::string& from;
    const std::string& to;
    const std::string& named; // the folder a failure names to the user
};

// The renames in the order a rotation makes them. Each is made only while its target is free
// and its source there, so the chain can be run again from wherever an earlier attempt stopped
// and always ends in the same place.
std::array<Rename, 3> Chain(const StoreFolders& f) {
    return {{{f.middle, f.oldest, f.oldest},
             {f.newest, f.middle, f.newest},
             {f.staging, f.newest, f.newest}}};
}

// Runs the chain; the renames it made are added to `done`. The folder to name when a rename
// fails, or nothing.
std::optional<std::string> RollForward(FileSystem& files, const StoreFolders& f,
                                       std::vector<Rename>& done) {
    for (const Rename& rename : Chain(f)) {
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
void FillGaps(FileSystem& files, const StoreFolders& f) {
    for (const std::string* generation : {&f.newest, &f.middle, &f.oldest}) {
        if (!files.FolderExists(*generation)) {
            files.CreateFolder(*generation);
        }
    }
}

// Deletes the set-aside oldest generation, its text files through the shell.
StoreStep RemoveTextFolder(FileSystem& files, const std::string& folder) {
    if (files.DeleteTextFiles(folder) != 0) {
        return Failed(Outcome::CannotDeleteTextFiles, folder);
    }
    if (files.RemoveFolder(folder) != 0) {
        return Failed(Outcome::NotEmpty, folder);
    }
    return StoreStep{};
}

// The staging folder is the program's own: every file in it goes, the temporary of a copy that
// a kill interrupted included.
StoreStep RemoveStaging(FileSystem& files, const std::string& staging) {
    for (const FolderEntry& entry : files.ListFolder(staging)) {
        if (!entry.isFolder && files.EraseFile(JoinPath(staging, entry.name)) != 0) {
            return Failed(Outcome::CannotDeleteTextFiles, staging);
        }
    }
    if (files.RemoveFolder(staging) != 0) {
        return Failed(Outcome::NotEmpty, staging);
    }
    return StoreStep{};
}

} // namespace

StoreStep RecoverStore(FileSystem& files, const std::string& storePath) {
    const StoreFolders f(storePath);
    // The set-aside folder exists only once the staging folder was complete: finish the
    // rotation that was under way.
    if (files.FolderExists(f.retired)) {
        std::vector<Rename> done;
        if (const std::optional<std::string> blocked = RollForward(files, f, done)) {
            return Failed(Outcome::CannotPrepare, *blocked);
        }
        FillGaps(files, f);
        return RemoveTextFolder(files, f.retired);
    }
    // Without it, a staging folder holds the copies of a run that never finished.
    if (files.FolderExists(f.staging)) {
        return RemoveStaging(files, f.staging);
    }
    return StoreStep{};
}

StoreStep CheckOldestRemovable(FileSystem& files, const std::string& storePath) {
    const std::string oldest = GenerationFolder(storePath, 3);
    for (const FolderEntry& entry : files.ListFolder(oldest)) {
        if (entry.isFolder || !HasTextExtension(entry.name)) {
            return Failed(Outcome::NotEmpty, oldest);
        }
    }
    return StoreStep{};
}

StoreStep PrepareStaging(FileSystem& files, const std::string& storePath) {
    const std::string staging = JoinPath(storePath, kStagingName);
    if (files.CreateFolder(staging) != 0) {
        return Failed(Outcome::CannotPrepare, staging);
    }
    return StoreStep{};
}

void DiscardStaging(FileSystem& files, const std::string& storePath) {
    RemoveStaging(files, JoinPath(storePath, kStagingName));
}

StoreStep RotateInStaging(FileSystem& files, const std::string& storePath) {
    const StoreFolders f(storePath);
    // Setting the oldest aside (or marking its absence) is the point from which the next run
    // completes this rotation rather than throwing the staging folder away.
    const bool oldestThere = files.FolderExists(f.oldest);
    const SystemError marked =
        oldestThere ? files.RenameFolder(f.oldest, f.retired) : files.CreateFolder(f.retired);
    if (marked != 0) {
        DiscardStaging(files, storePath);
        return Failed(Outcome::CannotPrepare, f.oldest);
    }

    std::vector<Rename> done;
    if (const std::optional<std::string> blocked = RollForward(files, f, done)) {
        // Back the way it came. The first undo that fails stops there: the store is then one
        // the next run's recovery rolls forward from.
        for (auto rename = done.rbegin(); rename != done.rend(); ++rename) {
            if (files.RenameFolder(rename->to, rename->from) != 0) {
                return Failed(Outcome::CannotPrepare, *blocked);
            }
        }
        const SystemError unmarked =
            oldestThere ? files.RenameFolder(f.retired, f.oldest) : files.RemoveFolder(f.retired);
        if (unmarked == 0) {
            DiscardStaging(files, storePath);
        }
        return Failed(Outcome::CannotPrepare, *blocked);
    }
    FillGaps(files, f);
    // The new generation stands; an oldest one that will not go now goes at the next run.
    RemoveTextFolder(files, f.retired);
    return StoreStep{};
}

} // namespace stashkit
