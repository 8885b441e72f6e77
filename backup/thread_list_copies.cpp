#include "backup/thread_list_copies.hpp"

#include "backup/backup_store.hpp"
#include "boards/thread_list_path.hpp"
#include "platform/sjis_path.hpp"

#include <optional>

namespace stashkit {

StagedCopies CopyThreadLists(const BoardRows& rows, FileSystem& files,
                             const std::string& hostLogDir, const std::string& newestPath,
                             const std::string& stagingPath) {
    StagedCopies result;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        const std::optional<std::string> source = ThreadListPath(*row, hostLogDir);
        const std::optional<std::string> name = BackupFileName(*row);
        if (!source || !name || !files.FileExists(*source)) {
            ++result.errors;
            continue;
        }
        const std::string target = JoinPath(stagingPath, *name);
        if (files.CopyFile(*source, target) == 0) {
            ++result.copied;
            continue;
        }
        ++result.errors;
        // A list that stays unreadable must not lose its backups to the rotation.
        const std::string previous = JoinPath(newestPath, *name);
        if (files.FileExists(previous) && files.CopyFile(previous, target) != 0) {
            result.carryFailed = true;
        }
    }
    return result;
}

} // namespace stashkit
