#pragma once
// Where Quillby keeps a board's thread list, and which catalogue fields may name a folder.

#include "boards/board_row.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace stashkit {

// True when `field` can stand as one folder name under the log folder and lead nowhere else:
// not empty, "." or "..", whole Shift-JIS text (no lead byte without its second byte), no
// "\", "/", ":", "<", ">", '"', "|", "?", "*" or control character, not ending in a dot or a
// blank, and not a reserved device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, with or without an
// extension, any case).
bool IsSafePathField(std::string_view field);

// hostLogDir "\" Server "\" Folder "\subject.txt" (one "\" after hostLogDir only when it lacks
// one); nothing when the row has no location.
std::optional<std::string> ThreadListPath(const BoardRow& row, const std::string& hostLogDir);

// The same path written over `path`, so that a walk over thousands of rows reuses one buffer;
// false, and `path` left empty, when the row has no location.
bool WriteThreadListPath(const BoardRow& row, const std::string& hostLogDir, std::string& path);

} // namespace stashkit
