#pragma once
// The copy step of a backup: every listed board's thread list into the staging folder.

#include "boards/board_row.hpp"
#include "platform/file_system.hpp"

#include <map>
#include <string>

namespace stashkit {

struct StagedCopies {
    // Rows whose thread list is not in the staging folder as it is now (missing, unreadable,
    // damaged), and rows whose backup file name a board of another thread list shares.
    int errors = 0;
    int damaged = 0; // rows whose list looked damaged and kept their previous backup instead
    int shared = 0;  // rows whose backup file name a board of another thread list shares
    int stored = 0;  // backup files that hold a thread list as it is now
    // A list that could not be stored could not keep its previous backup either: the
    // generations must then stay as they are.
    bool previousLost = false;
    // The last-write time of each file the staging folder received, by the file system's key of
    // its name, so that the backup column need not read them again.
    std::map<std::string, PackedTime> times;
};

// An empty list, or one with a NUL byte: what an abnormal end leaves of a thread list whose
// data never reached the disk.
bool LooksDamaged(std::string_view bytes);

// Stores each board's thread list in `stagingPath` under its backup file name, each name once.
// Of boards that share a name the upper one's list is kept. A list with the size, time and
// bytes of its file in `newestPath` gets a second name (a hard link) of that file, until the
// volume refuses one; any other is written from the bytes read and flushed to the disk. A list
// that is there but cannot be read (held, or written by Quillby during each read) or written,
// or that looks damaged while its file in `newestPath` does not, keeps that file instead, and
// its row counts as an error.
StagedCopies CopyThreadLists(const BoardRows& rows, FileSystem& files,
                             const std::string& hostLogDir, const std::string& newestPath,
                             const std::string& stagingPath);

} // namespace stashkit
