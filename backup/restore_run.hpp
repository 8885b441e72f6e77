#pragma once
// The copy-back step of a restore: the ticked boards' thread lists from one generation into
// Quillby's log folder, each followed by its info file.

#include "backup/error_log.hpp"
#include "boards/board_row.hpp"
#include "platform/date_formats.hpp"
#include "platform/file_system.hpp"
#include "platform/message_boxes.hpp"

#include <set>
#include <string>

namespace stashkit {

struct RestorePorts {
    FileSystem& files;
    MessageBoxes& boxes;
    DateFormats& formats;
};

int CountTickedRows(const BoardRows& rows);

// Restores every ticked row from `sourceFolder`, top to bottom, and returns the number of
// rows that failed. A missing backup file or a failed copy is logged; a board whose info file
// cannot be handled shows why, counts, and the others still follow. A board whose backup file
// name is in `sharedNames` (see SharedBackupNames) is logged as not found: its file may hold
// another board's thread list.
int RestoreTickedRows(const BoardRows& rows, const RestorePorts& ports,
                      const std::string& sourceFolder, const std::string& hostLogDir,
                      const std::set<std::string>& sharedNames, ErrorLog& log);

} // namespace stashkit
