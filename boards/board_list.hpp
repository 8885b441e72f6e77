#pragma once
// The steps the list commands are made of. Rows are walked from the last to the first wherever
// rows may be deleted, and each step touches each thread list at most once.

#include "boards/board_row.hpp"
#include "platform/date_time.hpp"
#include "platform/file_system.hpp"

#include <string>

namespace stashkit {

// 1980-01-01 00:00:00, the first time a packed date can hold.
inline constexpr PackedTime kEpoch = 2162688;

// Deletes the rows whose thread list does not exist as a file.
void DropBoardsWithoutThreadList(BoardRows& rows, FileSystem& files, const std::string& hostLogDir);

// Sets each row's ListTime to the time of its thread list.
void ReadThreadListTimes(BoardRows& rows, FileSystem& files, const std::string& hostLogDir);

// The reload's pair of steps in one walk: deletes the rows without a thread list and gives
// the others the time of theirs.
void DropAndReadThreadListTimes(BoardRows& rows, FileSystem& files, const std::string& hostLogDir);

// Keeps the rows whose ListTime is at or after `now` less `spanMinutes`; a row without a
// thread list goes. A span of 0 keeps every row.
void ApplyAgeFilter(BoardRows& rows, int spanMinutes, const DateTime& now);

// Newest ListTime first; rows without a thread list last.
void SortNewestFirst(BoardRows& rows);

// The all-board view dates missing thread lists at kEpoch, where it shows its emoticon.
void DateMissingThreadListsAtEpoch(BoardRows& rows);

void CheckSelectedRows(BoardRows& rows);
void UncheckSelectedRows(BoardRows& rows);
void UncheckAllRows(BoardRows& rows);

// "板数： <n>"
std::string BoardCountText(const BoardRows& rows);
// "/<n>"
std::string BoardCountHint(const BoardRows& rows);

} // namespace stashkit
