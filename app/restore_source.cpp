/*
 * Keeps which generation restores come from and fills the list's backup column from it; Select
 * only sets the number, so the column shows the new choice once a fill method runs.
 */
#include "app/restore_source.hpp"

#include "backup/backup_column.hpp"

namespace stashkit {

void RestoreSource::Select(Command item) {
    generation_ = static_cast<int>(item) - static_cast<int>(Command::RestoreFrom001) + 1;
    window_.SetMenuRadio(Command::RestoreFrom001, Command::RestoreFrom003, item);
}

void RestoreSource::FillColumn(BoardRows& rows) {
    FillBackupColumn(rows, files_, Folder());
    list_.SetBackupColumnCaption(BackupColumnCaption(generation_));
}

void RestoreSource::FillColumnAfterBackup(BoardRows& rows,
                                          const std::map<std::string, PackedTime>& newest) {
    // Only generation 1 can take the times a backup hands back; any other generation is read from
    // its folder again.
    if (generation_ != 1) {
        FillColumn(rows);
        return;
    }
    FillBackupColumn(rows, files_, newest);
    list_.SetBackupColumnCaption(BackupColumnCaption(generation_));
}

} // namespace stashkit
