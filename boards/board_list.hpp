#pragma once
// The steps the list commands are made of. Rows are walked from the last to the first wherever
// rows may be deleted, and each step touches each thread list at most once.

#include "boards/board_row.hpp"
#include "platform/date_formats.hpp"
#include "platform/file_system.hpp"

#include <string>

namespace stashkit {

// The text a cell shows for a file that is not there.
inline constexpr const char* kNotFound = "NotFound";

// Deletes the rows whose thread list does not exist as a file.
void DropBoardsWithoutThreadList(BoardRows& rows, FileSystem& files, const std::string& hostLogDir);

// Sets each row's ListTime to the decimal packed time of its thread list ("-1" when none).
void ReadThreadListTimes(BoardRows& rows, FileSystem& files, const std::string& hostLogDir);

// The reload's pair of steps in one walk: deletes the rows without a thread list and gives
// the others the decimal packed time of theirs.
void DropAndReadThreadListTimes(BoardRows& rows, FileSystem& files, const std::string& hostLogDir);

// Keeps the rows whose ListTime is at or after `now` less `spanMinutes`; a row without a
// thread list goes. A span of 0 keeps every row.
void ApplyAgeFilter(BoardRows& rows, int spanMinutes, const DateTime& now);

// Newest ListTime first; rows without a thread list last.
void SortNewestFirst(BoardRows& rows);

// Turns each decimal packed ListTime into its display text, first row to last; a missing
// thread list reads "NotFound". Throws the date error at a value that is no date, leaving that
// row and the later ones as they were.
void ShowTimesAsText(BoardRows& rows, DateFormats& formats);

// The all-board view's steps around ShowTimesAsText: missing thread lists are dated at the
// first packed time, and that date's midnight texts are then replaced by `face`.
void DateMissingThreadListsAtEpoch(BoardRows& rows);
void ShowFaceForEpoch(BoardRows& rows, const std::string& face);

void CheckSelectedRows(BoardRows& rows);
void UncheckSelectedRows(BoardRows& rows);
void UncheckAllRows(BoardRows& rows);

// "板数： <n>"
std::string BoardCountText(const BoardRows& rows);
// "/<n>"
std::string BoardCountHint(const BoardRows& rows);

} // namespace stashkit
