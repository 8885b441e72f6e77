#include "backup/backup_column.hpp"

#include "backup/backup_store.hpp"
#include "boards/board_list.hpp"
#include "platform/sjis_path.hpp"

namespace stashkit {

void FillBackupColumn(BoardRows& rows, FileSystem& files, DateFormats& formats,
                      const std::string& generationPath) {
    const DisplayTextWriter displayText(formats);
    for (BoardRow& row : rows) {
        const std::optional<std::string> name = BackupFileName(row);
        const PackedTime packed =
            name ? files.LastWriteTime(JoinPath(generationPath, *name)) : kNoFile;
        const std::optional<DateTime> time = UnpackTime(packed);
        row.BackupTime = time ? displayText(*time) : kNotFound;
    }
}

std::string BackupColumnCaption(int generation) {
    return "バックアップ (" + GenerationName(generation) + ")";
}

} // namespace stashkit
