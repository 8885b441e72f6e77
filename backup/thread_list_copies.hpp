#pragma once
// The copy step of a backup: every listed board's thread list into the newest generation.

#include "boards/board_row.hpp"
#include "platform/file_system.hpp"

#include <string>

namespace stashkit {

// Copies each row's thread list to `generationPath` under its backup file name, from the last
// row to the first, so that of two rows sharing a name the upper one's list is kept. Returns
// the number of rows whose thread list was missing or could not be copied.
int CopyThreadLists(const BoardRows& rows, FileSystem& files, const std::string& hostLogDir,
                    const std::string& generationPath);

} // namespace stashkit
