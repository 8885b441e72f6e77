#pragma once
// One row of the board list. The window's list shows these; it keeps no copy of its own.

#include <string>
#include <vector>

namespace stashkit {

struct BoardRow {
    std::string Name;     // "板名"
    std::string ListTime; // "更新日時": empty, a packed time as decimal text, or a display text
    std::string BackupTime; // the backup column: a display text or "NotFound"
    std::string Server;     // "サーバ"
    std::string Folder;     // "フォルダ": one folder, or two joined by "\"
    bool Checked = false;
    // False when Server or Folder could steer a path elsewhere (they come from a catalogue
    // file outside our control); such a row is listed but never read from or written to.
    bool HasLocation = true;
    // Mirrors the list's selection while a command deletes or reorders rows.
    bool Selected = false;
};

using BoardRows = std::vector<BoardRow>;

} // namespace stashkit
