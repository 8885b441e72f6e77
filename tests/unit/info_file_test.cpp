// The info file's DateTime moved back a year, and the date texts it is read from and
// written as.

#include "backup/info_file.hpp"

#include "platform/date_text.hpp"
#include "tests/support/fake_clock.hpp"
#include "tests/support/fakes.hpp"
#include "tests/support/memory_file_system.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace stashkit {
namespace {

using namespace stashkit::testing;
using Outcome = BackdatedInfo::Outcome;

// Each text holds exactly one DateTime key, matched in any letter case. That line is rewritten as
// "DateTime=" plus the date one year back, in the fixed yyyy/mm/dd hh:mm:ss form. Every other line
// is kept byte for byte and ended with CR LF. A leap day moves to 2003/02/28, "2026/1/5 9:07"
// becomes "2025/01/05 09:07:00", and a bare date gets 00:00:00.
TEST(InfoFileTest, BackdatesTheOneKeyAndWritesEveryOtherLineBackByteForByte) {
    FakeDateFormats formats;
    const struct {
        const char* name;
        std::string before;
        std::string after;
    } cases[] = {
        {"leap day, lower-case key, lines ended three ways, no end after the last",
         "Title=x\r\ndatetime=2004/02/29 10:00:00\rOpen=1\n 表=\\x", // 表 ends in 0x5C
         "Title=x\r\nDateTime=2003/02/28 10:00:00\r\nOpen=1\r\n 表=\\x\r\n"},
        {"short fields and no seconds; an empty line and one without \"=\" stay",
         "\r\nDATETIME=2026/1/5 9:07\r\nnokey\r\nDate Time=1\r\n",
         "\r\nDateTime=2025/01/05 09:07:00\r\nnokey\r\nDate Time=1\r\n"},
        {"a date without time; a key with a blank before \"=\" is another key",
         "DateTime =x\r\nDateTime=2000/03/01\r\n",
         "DateTime =x\r\nDateTime=1999/03/01 00:00:00\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BackdatedInfo info = BackdateInfoText(c.before, formats);
        EXPECT_EQ(info.outcome, Outcome::Backdated);
        EXPECT_EQ(info.text, c.after);
    }
}

TEST(InfoFileTest, KeyCountAndValueFailures) {
    FakeDateFormats formats;
    // Two DateTime keys that differ only in case, no key at all, and an empty text each give
    // KeyCount.
    EXPECT_EQ(BackdateInfoText("DateTime=2004/01/01\r\ndatetime=2004/01/02\r\n", formats).outcome,
              Outcome::KeyCount);
    EXPECT_EQ(BackdateInfoText("Title=x\r\n", formats).outcome, Outcome::KeyCount);
    EXPECT_EQ(BackdateInfoText("", formats).outcome, Outcome::KeyCount);
    const BackdatedInfo bad = BackdateInfoText("DateTime=2004/13/01 10:00:00\r\n", formats);
    EXPECT_EQ(bad.outcome, Outcome::NotADate);
    // On NotADate the text carries the rejected value instead of the file.
    EXPECT_EQ(bad.text, "2004/13/01 10:00:00");
    EXPECT_EQ(BackdateInfoText("DateTime=0001/05/05\r\n", formats).outcome, Outcome::NotADate)
        << "there is no year before the first";
}

// Under the default FakeDateFormats, dates use "/" and times ":". Surrounding and doubled blanks
// pass, "04" reads as 2004, and seconds or the whole time may be left out. Impossible days, hour
// 24, minute 60, other separators and trailing text fail.
TEST(InfoFileTest, ReadsAndWritesInTheUsersForm) {
    FakeDateFormats formats;
    const DateTime expected{2004, 2, 29, 10, 5, 0};
    const struct {
        const char* text;
        std::optional<DateTime> value;
    } reads[] = {
        {"2004/02/29 10:05:00", expected},
        {"  2004/2/29  10:05  ", expected},
        {"04/02/29 10:05", expected},
        {"2004/02/29", DateTime{2004, 2, 29, 0, 0, 0}},
        {"2003/02/29 10:05:00", std::nullopt},
        {"2004/02/29 24:00:00", std::nullopt},
        {"2004/02/29 10:60", std::nullopt},
        {"2004/02/29T10:05", std::nullopt},
        {"2004-02-29 10:05", std::nullopt},
        {"2004/02/29 10:05:00 x", std::nullopt},
        {"2004/02", std::nullopt},
        {"", std::nullopt},
        // The long time form with a morning or afternoon marker, before or after the time.
        {"2004/02/29 午前 10:05:00", expected},
        {"2004/02/29 午後10:05", DateTime{2004, 2, 29, 22, 5, 0}},
        {"2004/02/29 10:05:00 午後", DateTime{2004, 2, 29, 22, 5, 0}},
        {"2004/02/29 午前 12:00:00", DateTime{2004, 2, 29, 0, 0, 0}},
        {"2004/02/29 午後 12:30:00", DateTime{2004, 2, 29, 12, 30, 0}},
        {"2004/02/29 午後 0:30:00", std::nullopt},
        {"2004/02/29 午後 13:00:00", std::nullopt},
        {"2004/02/29 午前 10:05 午後", std::nullopt},
        {"2004/02/29 午後", std::nullopt},
        {"2004/02/29午後 10:05", std::nullopt},
    };
    // A marker takes hours 1 to 12 only: 午前 12 is midnight, 午後 12:30 stays 12:30, and 午後 adds
    // twelve to 1 to 11. Two markers, a marker with no time, or one touching the date all fail.
    for (const auto& read : reads) {
        SCOPED_TRACE(read.text);
        EXPECT_EQ(ParseDateTimeText(read.text, formats), read.value);
    }

    // Separators and field order come from the formats: with "." and "-" and DayMonthYear,
    // "29.02.2004 10-05" reads as the expected time.
    formats.dateSeparator = std::string(1, '.');
    formats.timeSeparator = std::string(1, '-');
    formats.order = DateOrder::DayMonthYear;
    EXPECT_EQ(ParseDateTimeText("29.02.2004 10-05", formats), expected);
    // Writing keeps year, month, day even under DayMonthYear, pads each field to two digits and
    // adds the seconds.
    EXPECT_EQ(FixedDateTimeText({2003, 2, 8, 7, 5, 9}, formats), "2003.02.08 07-05-09");
    formats.order = DateOrder::MonthDayYear;
    EXPECT_EQ(ParseDateTimeText("2.29.2004 10-05-00", formats), expected);
    formats.morningMarker = "AM";
    formats.afternoonMarker = "PM";
    // Markers are matched regardless of case: "pm" reads as the afternoon marker and adds twelve
    // to 10.
    EXPECT_EQ(ParseDateTimeText("2.29.2004 10-05-00 pm", formats),
              (DateTime{2004, 2, 29, 22, 5, 0}));
    EXPECT_EQ(ParseDateTimeText("2.29.2004 10-05-00 午後", formats), std::nullopt)
        << "only the locale's markers";
    // What is written reads back in every order.
    for (DateOrder order : {DateOrder::DayMonthYear, DateOrder::MonthDayYear}) {
        formats.order = order;
        EXPECT_EQ(ParseDateTimeText("2003.02.08 07-05-09", formats),
                  (DateTime{2003, 2, 8, 7, 5, 9}));
    }
}

// BackdateInfoFile takes the .txt path and works on the subject.inf beside it. Each file failure
// throws an exception whose text names the file or the value. A wrong key count returns false and
// leaves the file untouched.
TEST(InfoFileTest, FileFailuresRaiseTheirTextsAndTheKeyCountAnswersFalse) {
    FakeDateFormats formats;
    MemoryFileSystem files;
    const std::string board = "C:\\Quillby\\log\\s1\\news\\";
    const auto backdate = [&] { return BackdateInfoFile(files, formats, board + "subject.txt"); };
    const auto errorText = [&] {
        try {
            backdate();
        } catch (const std::exception& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };

    // No subject.inf exists yet, so the open fails.
    EXPECT_EQ(errorText(), "ファイル " + board + "subject.inf は開けません");
    files.AddFile(board + "subject.inf", "DateTime=2004/02/30\r\n");
    EXPECT_EQ(errorText(), "'2004/02/30' は日付または時刻ではありません");
    files.AddFile(board + "subject.inf", "DateTime=2004/02/29\r\n");
    files.unwritable.insert(board + "subject.inf");
    EXPECT_EQ(errorText(), "ファイル " + board + "subject.inf を作成できません");
    // The unwritable file keeps its old bytes after the failed write.
    EXPECT_EQ(files.Bytes(board + "subject.inf"), "DateTime=2004/02/29\r\n");

    files.AddFile(board + "subject.inf", "x=1\r\n");
    EXPECT_FALSE(backdate());
    EXPECT_EQ(files.Bytes(board + "subject.inf"), "x=1\r\n");
}

} // namespace
} // namespace stashkit
