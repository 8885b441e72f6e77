/*
 * Fills in each board row's backup time in one of two ways: by asking the file system for the last
 * write time of each backup file in a generation folder, or by looking it up in a prepared map of
 * times. Both go through FillFrom, which gives kNoFile to any row that has no backup file name.
 */
#include "backup/backup_column.hpp"

#include "backup/backup_store.hpp"

namespace stashkit {

namespace {

// `timeOf` is called once for each row that has a backup file name.
template <class TimeOf> void FillFrom(BoardRows& rows, TimeOf timeOf) {
    for (BoardRow& row : rows) {
        const std::optional<std::string> name = BackupFileName(row);
        row.BackupTime = name ? timeOf(*name) : kNoFile;
    }
}

} // namespace

void FillBackupColumn(BoardRows& rows, FileSystem& files, const std::string& generationPath) {
    FillFrom(rows, [&](const std::string& name) {
        return files.LastWriteTime(BackupFilePath(generationPath, name));
    });
}

void FillBackupColumn(BoardRows& rows, FileSystem& files,
                      const std::map<std::string, PackedTime>& times) {
    FillFrom(rows, [&](const std::string& name) {
        // The map is searched by files.NameKey(name), so it must have been built with the same
        // keys; a missing key gives kNoFile.
        const auto found = times.find(files.NameKey(name));
        return found == times.end() ? kNoFile : found->second;
    });
}

std::string BackupColumnCaption(int generation) {
    return "バックアップ (" + GenerationName(generation) + ")";
}

} // namespace stashkit
