#pragma once
// The texts of ListView1's cells, made only when the list asks for one: it shows about thirty
// rows of thousands, so each time is written through the user's forms when it is seen.

#include "boards/board_row.hpp"
#include "platform/date_formats.hpp"

#include <optional>
#include <string>

namespace stashkit {

// The text a cell shows for a file that is not there.
inline constexpr const char* kNotFound = "NotFound";
// Stands before the list time of a row whose thread list looked damaged: a word, so that it
// reads at a glance and reaches every reader of the list's texts, as no colour would.
inline constexpr const char* kDamagedMark = "破損";

// A time cell: empty before the times are read, "NotFound" where there is no file (or a time
// no date can hold), else the date-time display text. A list time at the epoch shows
// `epochEmoticon` when the all-board view has put one there.
std::string TimeCellText(std::optional<PackedTime> time, DateFormats& formats,
                         const std::string& epochEmoticon = std::string());

// Column 0 the name, 1 the list time (after the mark of a damaged list), 2 the backup time,
// 3 the server, 4 the folder.
std::string CellText(const BoardRow& row, int column, DateFormats& formats,
                     const std::string& epochEmoticon);

} // namespace stashkit
