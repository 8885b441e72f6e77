/*
 * Tests the board-list helpers on hand-built BoardRow values: the age filter against a fixed now,
 * newest-first sorting, dating rows that have no thread list, the tick commands on selected rows,
 * and backup file names made from folders. Each test builds its rows, calls one free function that
 * edits them in place, and then checks names, counts or fields. No state is shared between tests.
 */
#include "boards/board_list.hpp"

#include "backup/backup_store.hpp"
#include "platform/app_error.hpp"
#include "tests/support/fake_clock.hpp"
#include "tests/support/packed_time.hpp"

#include <gtest/gtest.h>

namespace stashkit {
namespace {

using namespace stashkit::testing;

// Only the name and list time are set; every other field keeps its default. The name defaults to
// empty for tests that only count rows or read times.
BoardRow RowAt(PackedTime time, const std::string& name = "") {
    BoardRow row;
    row.Name = name;
    row.ListTime = time;
    return row;
}

// Each case puts the kept time exactly the span before now, and the dropped time 2 seconds
// earlier, so the cut-off is tested from both sides. For example, 13:45:20 less 60 minutes keeps
// 12:45:20 and drops 12:45:18.
TEST(AgeFilter, KeepsWhatTheCaptionPromisesAcrossMidnightAndMonthStarts) {
    struct Case {
        const char* what;
        int minutes;
        DateTime now;
        PackedTime kept;    // the oldest time that stays
        PackedTime dropped; // the newest time that goes
    };
    const Case cases[] = {
        {"1 hour mid-afternoon",
         60,
         {2026, 5, 12, 13, 45, 20},
         Packed(2026, 5, 12, 12, 45, 20),
         Packed(2026, 5, 12, 12, 45, 18)},
        {"30 minutes just after midnight",
         30,
         {2026, 5, 12, 0, 10, 0},
         Packed(2026, 5, 11, 23, 40, 0),
         Packed(2026, 5, 11, 23, 39, 58)},
        {"3 hours at 00:30",
         180,
         {2026, 5, 12, 0, 30, 0},
         Packed(2026, 5, 11, 21, 30, 0),
         Packed(2026, 5, 11, 21, 29, 58)},
        {"1 day on 1 March",
         1440,
         {2026, 3, 1, 9, 0, 0},
         Packed(2026, 2, 28, 9, 0, 0),
         Packed(2026, 2, 28, 8, 59, 58)},
        {"1 day on 1 March of a leap year",
         1440,
         {2028, 3, 1, 9, 0, 0},
         Packed(2028, 2, 29, 9, 0, 0),
         Packed(2028, 2, 29, 8, 59, 58)},
        {"3 days on 2 March",
         4320,
         {2026, 3, 2, 9, 0, 0},
         Packed(2026, 2, 27, 9, 0, 0),
         Packed(2026, 2, 27, 8, 59, 58)},
        {"6 hours on New Year's morning",
         360,
         {2027, 1, 1, 2, 0, 0},
         Packed(2026, 12, 31, 20, 0, 0),
         Packed(2026, 12, 31, 19, 59, 58)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With a span set, a row with no thread list (kNoFile) must go as well, so exactly one of
        // the three rows remains.
        BoardRows rows{RowAt(c.kept, "kept"), RowAt(c.dropped, "dropped"), RowAt(kNoFile, "none")};
        ApplyAgeFilter(rows, c.minutes, c.now);
        ASSERT_EQ(rows.size(), 1U);
        EXPECT_EQ(rows[0].Name, "kept");
    }
}

// A span of 0 turns the filter off, so even a 1999 row and a kNoFile row stay.
TEST(AgeFilter, NoSpanKeepsEveryRowEvenWithoutThreadList) {
    BoardRows rows{RowAt(Packed(1999, 1, 1)), RowAt(kNoFile)};
    ApplyAgeFilter(rows, 0, {2026, 5, 12, 13, 0, 0});
    EXPECT_EQ(rows.size(), 2U);
}

// The order expected is by calendar date, whatever the raw value's sign or its count of decimal
// digits, with kNoFile after every dated row.
TEST(SortNewestFirst, OrdersByDateAcrossDigitCountsAndSignWithMissingLast) {
    BoardRows rows{
        RowAt(kNoFile, "missing"),
        RowAt(Packed(2009, 12, 26, 12), "2009-12-26"), // nine digits
        RowAt(Packed(2045, 1, 1), "2045"),             // negative as a 32-bit value
        RowAt(Packed(2009, 12, 27, 12), "2009-12-27"), // ten digits
        RowAt(Packed(2026, 6, 1), "2026"),
    };
    SortNewestFirst(rows);
    std::vector<std::string> names;
    for (const BoardRow& row : rows) {
        names.push_back(row.Name);
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"2045", "2026", "2009-12-27", "2009-12-26", "missing"}));
}

// Only kNoFile rows are changed; a dated row keeps its time, even one in the first seconds of
// 1980.
TEST(AllBoardView, DatesMissingListsAtTheEpoch) {
    BoardRows rows{RowAt(kNoFile), RowAt(Packed(1980, 1, 1, 0, 0, 2))};
    DateMissingThreadListsAtEpoch(rows);
    EXPECT_EQ(rows[0].ListTime, kEpoch);
    EXPECT_EQ(rows[1].ListTime, Packed(1980, 1, 1, 0, 0, 2));
}

// Default rows start neither selected nor checked, as rows[3] shows at the end.
TEST(TickCommands, TickOnlySelectedRowsAndLeaveTheOthers) {
    BoardRows rows(4);
    rows[0].Checked = true;  // not selected: keeps its tick
    rows[1].Selected = true; // selected: gets one
    rows[2].Selected = true;
    rows[2].Checked = true;
    // Row 2 was already ticked and stays ticked; row 0 is not selected, so it keeps the tick it
    // had.
    CheckSelectedRows(rows);
    EXPECT_TRUE(rows[0].Checked);
    EXPECT_TRUE(rows[1].Checked);
    EXPECT_FALSE(rows[3].Checked);
    // Clearing also touches only selected rows, so row 0 keeps its tick.
    UncheckSelectedRows(rows);
    EXPECT_TRUE(rows[0].Checked);
    EXPECT_FALSE(rows[1].Checked);
    EXPECT_FALSE(rows[2].Checked);
    // Unlike the two commands above, this clears every row, whether or not it is selected.
    UncheckAllRows(rows);
    EXPECT_FALSE(rows[0].Checked);
}

// Each backslash separator in the folder becomes an underscore and ".txt" is added. A double-byte
// character whose second byte looks like a separator stays whole. A default row has a location,
// which the first three checks depend on; clearing HasLocation gives no name at all.
TEST(BackupFileName, JoinsFolderPartsWithUnderscoresKeepingDoubleByteCharacters) {
    BoardRow row;
    row.Folder = "news";
    EXPECT_EQ(BackupFileName(row), "news.txt");
    row.Folder = "abc\\def";
    EXPECT_EQ(BackupFileName(row), "abc_def.txt");
    row.Folder = "表\\x"; // 95 5C, then a separator
    EXPECT_EQ(BackupFileName(row), "表_x.txt");
    row.HasLocation = false;
    EXPECT_EQ(BackupFileName(row), std::nullopt);
}

} // namespace
} // namespace stashkit
