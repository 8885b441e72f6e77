#include "backup/backup_column.hpp"

#include "backup/backup_store.hpp"
#include "boards/board_list.hpp"
#include "platform/sjis_path.hpp"

namespace stashkit {

namespace {

template <class TimeOf> void FillFrom(BoardRows& rows, DateFormats& formats, TimeOf timeOf) {
    const DisplayTextWriter displayText(formats);
    for (BoardRow& row : rows) {
        const std::optional<std::string> name = BackupFileName(row);
        const std::optional<DateTime> time = UnpackTime(name ? timeOf(*name) : kNoFile);
        row.BackupTime = time ? displayText(*time) : kNotFound;
    }
}

} // namespace

void FillBackupColumn(BoardRows& rows, FileSystem& files, DateFormats& formats,
                      const std::string& generationPath) {
    FillFrom(rows, formats, [&](const std::string& name) {
        return files.LastWriteTime(JoinPath(generationPath, name));
    });
}

void FillBackupColumn(BoardRows& rows, FileSystem& files, DateFormats& formats,
                      const std::map<std::string, PackedTime>& times) {
    FillFrom(rows, formats, [&](const std::string& name) {
        const auto found = times.find(files.NameKey(name));
        return found == times.end() ? kNoFile : found->second;
    });
}

std::string BackupColumnCaption(int generation) {
    return "バックアップ (" + GenerationName(generation) + ")";
}

} // namespace stashkit
