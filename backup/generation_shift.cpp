#include "backup/generation_shift.hpp"

#include "backup/backup_store.hpp"

#include <utility>
#include <vector>

namespace stashkit {

namespace {

using Outcome = GenerationShift::Outcome;

GenerationShift Failed(Outcome outcome, std::string folder = {}) {
    return GenerationShift{outcome, std::move(folder)};
}

// A missing folder is made; a file or an unwritable parent in its place is a failure.
bool EnsureFolder(FileSystem& files, const std::string& folder) {
    return files.FolderExists(folder) || files.CreateFolder(folder) == 0;
}

// The renames and creations of one shift, so that a failure can put everything back.
class Steps {
public:
    explicit Steps(FileSystem& files) : files_(files) {}

    bool Rename(const std::string& from, const std::string& to) {
        if (files_.RenameFolder(from, to) != 0) {
            return false;
        }
        done_.push_back({from, to});
        return true;
    }

    bool Create(const std::string& folder) {
        if (files_.CreateFolder(folder) != 0) {
            return false;
        }
        done_.push_back({{}, folder});
        return true;
    }

    // The last step first. A rename that fails here leaves a gap that the next run fills
    // with an empty generation.
    void Undo() {
        for (auto step = done_.rbegin(); step != done_.rend(); ++step) {
            if (step->from.empty()) {
                files_.RemoveFolder(step->to);
            } else {
                files_.RenameFolder(step->to, step->from);
            }
        }
        done_.clear();
    }

private:
    struct Step {
        std::string from; // empty for a folder that was created
        std::string to;
    };
    FileSystem& files_;
    std::vector<Step> done_;
};

} // namespace

GenerationShift ShiftGenerations(FileSystem& files, const std::string& storePath) {
    const std::string newest = storePath + "\\" + GenerationName(1);
    const std::string middle = storePath + "\\" + GenerationName(2);
    const std::string oldest = storePath + "\\" + GenerationName(3);

    if (!EnsureFolder(files, storePath)) {
        return Failed(Outcome::CannotPrepare, storePath);
    }
    if (!EnsureFolder(files, oldest)) {
        return Failed(Outcome::CannotPrepare, oldest);
    }
    if (files.DeleteTextFiles(oldest) != 0) {
        return Failed(Outcome::CannotDeleteTextFiles);
    }
    if (files.RemoveFolder(oldest) != 0) {
        return Failed(Outcome::OldestNotEmpty);
    }

    // A missing generation counts as an empty one: an empty one is made where it would have
    // moved to.
    Steps steps(files);
    const bool oldestReady =
        files.FolderExists(middle) ? steps.Rename(middle, oldest) : steps.Create(oldest);
    if (!oldestReady) {
        return Failed(Outcome::CannotPrepare, oldest);
    }
    const bool newestThere = files.FolderExists(newest);
    const bool middleReady = newestThere ? steps.Rename(newest, middle) : steps.Create(middle);
    if (!middleReady) {
        steps.Undo();
        return Failed(Outcome::CannotPrepare, newestThere ? newest : middle);
    }
    if (!steps.Create(newest)) {
        steps.Undo();
        return Failed(Outcome::CannotPrepare, newest);
    }
    return GenerationShift{};
}

} // namespace stashkit
