/*
 * Checks the text shown in the board list's cells, with FakeDateFormats writing the dates.
 * TimeCellText turns an optional packed time into text, and CellText picks the text of each of a
 * BoardRow's five columns.
 */
#include "app/board_cells.hpp"

#include "boards/board_list.hpp"
#include "tests/support/fake_clock.hpp"
#include "tests/support/packed_time.hpp"

#include <gtest/gtest.h>

namespace stashkit {
namespace {

using namespace stashkit::testing;

TEST(TimeCellText, WritesEachTimeThroughTheUsersForms) {
    // No time gives an empty cell, and kNoFile or a time with month 0 gives "NotFound". A time of
    // exactly midnight shows only the date, and the emoticon replaces exactly kEpoch, so two
    // seconds later shows as an ordinary time.
    const struct {
        std::optional<PackedTime> time;
        const char* emoticon;
        const char* shown;
    } cases[] = {
        {std::nullopt, "", ""},
        {kNoFile, "", "NotFound"},
        {0, "", "NotFound"}, // no date: month 0
        {Packed(2026, 12, 17, 9, 5, 8), "", "2026/12/17 9:05:08"},
        {Packed(2026, 12, 17), "", "2026/12/17"}, // midnight shows the date alone
        {Packed(2050, 2, 3, 0, 0, 2), "", "2050/02/03 0:00:02"},
        {kEpoch, "", "1980/01/01"},
        {kEpoch, "(-＿-)", "(-＿-)"}, // a list dated exactly 1980-01-01 looks the same
        {Packed(1980, 1, 1, 0, 0, 2), "(-＿-)", "1980/01/01 0:00:02"},
    };
    FakeDateFormats formats;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(TimeCellText(c.time, formats, c.emoticon), c.shown);
    }
}

TEST(CellText, TheEmoticonStandsInTheListTimeColumnOnly) {
    const BoardRow row{
        .Name = "news", .Server = "s1", .Folder = "f1", .ListTime = kEpoch, .BackupTime = kEpoch};
    FakeDateFormats formats;
    std::vector<std::string> texts;
    // Columns 0 to 4 are name, list time, backup time, server and folder. Both times are kEpoch,
    // yet only the list time becomes the emoticon.
    for (int column = 0; column < 5; ++column) {
        texts.push_back(CellText(row, column, formats, "face"));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"news", "face", "1980/01/01", "s1", "f1"}));
}

TEST(CellText, ADamagedListShowsItsMarkBeforeItsTimeOnly) {
    BoardRow row{.Name = "news",
                 .Server = "s1",
                 .Folder = "f1",
                 .ListTime = Packed(2026, 12, 17, 8, 30, 0),
                 .BackupTime = Packed(2026, 12, 16, 21, 0, 0)};
    // The mark "破損" and a space go before the list time only; the backup time is unchanged.
    row.Damaged = true;
    FakeDateFormats formats;
    std::vector<std::string> texts;
    for (int column = 0; column < 5; ++column) {
        texts.push_back(CellText(row, column, formats, "face"));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"news", "破損 2026/12/17 8:30:00",
                                               "2026/12/16 21:00:00", "s1", "f1"}));
}

} // namespace
} // namespace stashkit
