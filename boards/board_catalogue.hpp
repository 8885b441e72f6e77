#pragma once
// Reads Quillby's board catalogues ("config\board.2ch", "config\board.machi") into rows.

#include "boards/board_row.hpp"
#include "platform/file_system.hpp"

#include <array>
#include <string>

namespace stashkit {

// One pass over one catalogue file: lines with exactly `fieldCount` fields become rows.
struct BoardFilePass {
    const char* kind; // the part of the file name after "config\board."
    int fieldCount;
    int nameField;
    int serverField;
    int folderField;
    int subFolderField; // -1: Folder is one field; else folder field, "\", this field
};

// The 2ch boards first, then the machi boards by line shape.
inline constexpr std::array<BoardFilePass, 4> kReadingPlan{{
    {"2ch", 12, 2, 7, 8, -1},
    {"machi", 16, 2, 8, 9, 10},
    {"machi", 15, 2, 7, 8, -1},
    {"machi", 14, 2, 7, 8, -1},
}};

// Appends one pass's rows to `rows`. The catalogue lies in the "config" folder of the folder
// part of `hostExePath` (the current folder when it has none). Throws CannotOpenError when the
// file is missing, is a folder or cannot be read; rows appended before stay.
void ReadBoardFile(FileSystem& files, const std::string& hostExePath, const BoardFilePass& pass,
                   BoardRows& rows);

// The four passes of kReadingPlan in order, appended to `rows`.
void ReadAllBoardFiles(FileSystem& files, const std::string& hostExePath, BoardRows& rows);

} // namespace stashkit
