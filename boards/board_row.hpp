#pragma once
// One row of the board list. The window's list shows these; it keeps no copy of its own.

#include "platform/file_system.hpp"

#include <optional>
#include <string>
#include <vector>

namespace stashkit {

struct BoardRow {
    std::string Name;   // "板名"
    std::string Server; // "サーバ"
    std::string Folder; // "フォルダ": one folder, or two joined by "\"
    // "更新日時": the thread list's last-write time, kNoFile when it has none; nothing until
    // the times are read. The list writes its text only for the cells it shows.
    std::optional<PackedTime> ListTime;
    // The backup column: the time of the row's backup file in the generation restores come
    // from, kNoFile when there is none; nothing until the column is filled.
    std::optional<PackedTime> BackupTime;
    bool Checked = false;
    // The thread list looked damaged (empty, or with a NUL byte) when the sort for restore last
    // read it; the list time cell says so until the rows are read again.
    bool Damaged = false;
    // False when Server or Folder could steer a path elsewhere (they come from a catalogue
    // file outside our control); such a row is listed but never read from or written to.
    bool HasLocation = true;
    // Mirrors the list's selection while a command deletes or reorders rows.
    bool Selected = false;
};

using BoardRows = std::vector<BoardRow>;

} // namespace stashkit
