#pragma once
// The copy step of a backup: every listed board's thread list into the staging folder.

#include "boards/board_row.hpp"
#include "platform/file_system.hpp"

#include <map>
#include <string>

namespace stashkit {

struct StagedCopies {
    int errors = 0; // rows whose thread list was missing or could not be copied
    int copied = 0; // rows whose thread list was copied afresh or found unchanged
    // A row whose copy failed could not keep its newest backup either; the generations must
    // then stay as they are.
    bool carryFailed = false;
    // The last-write time of each file the staging folder received, by its name as
    // FoldNameCase gives it, so that the backup column need not read them again.
    std::map<std::string, PackedTime> times;
};

// Copies each row's thread list into `stagingPath` under its backup file name, from the last
// row to the first, so that of two rows sharing a name the upper one's list is kept. A list
// with the size and last-write time of its file in `newestPath` is unchanged: the staging
// folder gets a second name (a hard link) for that file instead of a copy, until the volume
// refuses one. A list that is there but cannot be copied keeps its backup: the file of that
// name in `newestPath` is carried into the staging folder instead, and the row still counts as
// an error.
StagedCopies CopyThreadLists(const BoardRows& rows, FileSystem& files,
                             const std::string& hostLogDir, const std::string& newestPath,
                             const std::string& stagingPath);

} // namespace stashkit
