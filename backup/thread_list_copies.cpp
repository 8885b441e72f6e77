#include "backup/thread_list_copies.hpp"

#include "backup/backup_store.hpp"
#include "boards/thread_list_path.hpp"
#include "platform/sjis_path.hpp"

#include <optional>

namespace stashkit {

int CopyThreadLists(const BoardRows& rows, FileSystem& files, const std::string& hostLogDir,
                    const std::string& generationPath) {
    int errors = 0;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        const std::optional<std::string> source = ThreadListPath(*row, hostLogDir);
        const std::optional<std::string> name = BackupFileName(*row);
        const bool copied = source && name && files.FileExists(*source) &&
                            files.CopyFile(*source, JoinPath(generationPath, *name)) == 0;
        if (!copied) {
            ++errors;
        }
    }
    return errors;
}

} // namespace stashkit
