#pragma once
// The copy step of a backup: every listed board's thread list into the staging folder, once
// it is known that the staging folder would hold anything else than the newest generation.

#include "boards/board_row.hpp"
#include "platform/file_system.hpp"
#include "platform/run_control.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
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
    // The staging folder was opened and filled. Without it nothing was written: either the
    // newest generation holds every list as it would be stored and nothing else, or the
    // opening was refused (`refused`).
    bool staged = false;
    bool refused = false;
    // The user asked the run to stop; the names from `stoppedAt` on were not looked at.
    bool userStopped = false;
    // A write found the disk full and the copies stopped there; the bytes that the copies from
    // that one on were expected to take.
    bool diskFull = false;
    std::uint64_t bytesStillToWrite = 0;
    // The last-write time of each file the staging folder received (or, unstaged, of each file
    // of the newest generation that stands for a list), by the file system's key of its name,
    // so that the backup column need not read them again.
    std::map<std::string, PackedTime> times;
};

// Asked once, before anything is written, with the bytes the copies are expected to take
// (each rounded up to whole clusters of 4 KB; lists unchanged since the newest backup take
// none). It makes a staging folder and names it; nothing stops the copies with nothing written.
using OpenStaging = std::function<std::optional<std::string>(std::uint64_t bytesToWrite)>;

// An empty list, or one with a NUL byte: what an abnormal end leaves of a thread list whose
// data never reached the disk.
bool LooksDamaged(std::string_view bytes);

// Stores each board's thread list in the staging folder under its backup file name, each name once.
// Of boards that share a name the upper one's list is kept. A list with the size, time and
// bytes of its file in `newestPath` gets a second name (a hard link) of that file, until the
// volume refuses one; any other is written from the bytes read and flushed to the disk. A list
// that is there but cannot be read (held, or written by Quillby during each read) or written,
// or that looks damaged while its file in `newestPath` does not, keeps that file instead, and
// its row counts as an error.
// Until the first list that would be stored otherwise than `newestPath` holds it, nothing is
// written; when there is none and `newestPath` holds nothing else, the staging folder is never
// opened. A write that finds the disk full stops the copies.
StagedCopies CopyThreadLists(const BoardRows& rows, FileSystem& files,
                             const std::string& hostLogDir, const std::string& newestPath,
                             const OpenStaging& openStaging, RunControl& control);

} // namespace stashkit
