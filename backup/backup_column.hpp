#pragma once
// The list's third column: for every board the time of its backup file in the generation that
// restores come from, so the user can judge what a restore would bring back.

#include "boards/board_row.hpp"
#include "platform/file_system.hpp"

#include <map>
#include <string>

namespace stashkit {

// Sets each row's BackupTime to the time of its backup file in `generationPath`.
void FillBackupColumn(BoardRows& rows, FileSystem& files, const std::string& generationPath);

// The same from the times a backup run just wrote, by the file system's key of each file name:
// no file is looked at again.
void FillBackupColumn(BoardRows& rows, FileSystem& files,
                      const std::map<std::string, PackedTime>& times);

// "バックアップ (00<generation>)"
std::string BackupColumnCaption(int generation);

} // namespace stashkit
