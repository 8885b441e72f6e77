#include "backup/thread_list_copies.hpp"

#include "backup/backup_store.hpp"
#include "boards/thread_list_path.hpp"
#include "platform/sjis_path.hpp"

#include <optional>

namespace stashkit {

namespace {

// Puts one file into the staging folder. A generation is never written in place: a restore
// copies out of it and a rotation only renames and deletes. So a link to the newest
// generation's file can stand for an unchanged list, and no generation can change another.
class StagingWriter {
public:
    StagingWriter(FileSystem& files, StagedCopies& result) : files_(files), result_(result) {}

    // True when `name` was written by this run already (two boards sharing a name).
    bool Taken(const std::string& name) const {
        return result_.times.count(FoldNameCase(name)) != 0;
    }

    bool Link(const std::string& existing, const std::string& target, const std::string& name,
              PackedTime time) {
        if (!linking_ || Taken(name)) {
            return false;
        }
        if (files_.LinkFile(existing, target) != 0) {
            // FAT, exFAT, a share: copies from here on, without a word.
            linking_ = false;
            return false;
        }
        result_.times[FoldNameCase(name)] = time;
        return true;
    }

    bool Copy(const std::string& from, const std::string& target, const std::string& name,
              PackedTime time) {
        // A name this run wrote may be a link into the newest generation: writing through it
        // would change that generation, so the copy takes the name's place instead.
        const SystemError error =
            Taken(name) ? files_.ReplaceWithCopy(from, target) : files_.CopyFile(from, target);
        if (error != 0) {
            return false;
        }
        result_.times[FoldNameCase(name)] = time;
        return true;
    }

private:
    FileSystem& files_;
    StagedCopies& result_;
    bool linking_ = true;
};

bool Unchanged(const FileStamp& list, const std::optional<FileStamp>& backup) {
    return backup && backup->size == list.size && backup->lastWrite == list.lastWrite;
}

} // namespace

StagedCopies CopyThreadLists(const BoardRows& rows, FileSystem& files,
                             const std::string& hostLogDir, const std::string& newestPath,
                             const std::string& stagingPath) {
    StagedCopies result;
    StagingWriter writer(files, result);
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        const std::optional<std::string> source = ThreadListPath(*row, hostLogDir);
        const std::optional<std::string> name = BackupFileName(*row);
        const std::optional<FileStamp> list = source ? files.Stamp(*source) : std::nullopt;
        if (!name || !list) {
            ++result.errors;
            continue;
        }
        const std::string target = JoinPath(stagingPath, *name);
        const std::string previous = JoinPath(newestPath, *name);
        const std::optional<FileStamp> backup = files.Stamp(previous);
        if ((Unchanged(*list, backup) && writer.Link(previous, target, *name, backup->packed)) ||
            writer.Copy(*source, target, *name, list->packed)) {
            ++result.copied;
            continue;
        }
        ++result.errors;
        // A list that stays unreadable must not lose its backups to the rotation.
        if (backup && !writer.Link(previous, target, *name, backup->packed) &&
            !writer.Copy(previous, target, *name, backup->packed)) {
            result.carryFailed = true;
        }
    }
    return result;
}

} // namespace stashkit
