/*
 * Reads the catalogues config\board.2ch and config\board.machi, found beside the program file,
 * from an in-memory file system into BoardRows. Lines are built from Tab-separated filler fields,
 * so each test controls the field count that decides which pass takes a line. The tests pin down
 * row order, line ends and NUL, plus signs, escapes and quotes, and the error thrown for a missing
 * or unreadable catalogue. They also fix which server and folder fields are refused as paths, and
 * how ThreadListPath joins a log folder with a row's server and folder.
 */
#include "boards/board_catalogue.hpp"

#include "boards/thread_list_path.hpp"
#include "platform/app_error.hpp"
#include "tests/support/memory_file_system.hpp"

#include <gtest/gtest.h>

#include <map>

namespace stashkit {
namespace {

using testing::MemoryFileSystem;

const std::string kExe = "C:\\Q\\Qlb.exe";
const std::string k2ch = "C:\\Q\\config\\board.2ch";
const std::string kMachi = "C:\\Q\\config\\board.machi";

// A Tab-separated line of `count` fields "f0", "f1", ..., with the given ones replaced.
std::string Line(int count, const std::map<int, std::string>& at) {
    // For example, Line(3, {{1, "x"}}) gives f0, x and f2 joined by Tabs: a Tab goes before every
    // field but the first.
    std::string line;
    for (int i = 0; i < count; ++i) {
        const auto found = at.find(i);
        line +=
            (i == 0 ? "" : "\t") + (found != at.end() ? found->second : "f" + std::to_string(i));
    }
    return line;
}

// Name, server and folder where the 2ch pass and the 15- and 14-field machi passes look.
std::string Line(int count, const std::string& name, const std::string& server = "srv",
                 const std::string& folder = "fld") {
    return Line(count, {{2, name}, {7, server}, {8, folder}});
}

std::string Machi16(const std::string& name, const std::string& server = "srv",
                    const std::string& folder = "fld", const std::string& sub = "sub") {
    // The 16-field machi shape holds server and folder one place later and a subfolder at field
    // 10. Reading joins folder and subfolder with a backslash, so "f16" and "g16" become
    // "f16\g16".
    return Line(16, {{2, name}, {8, server}, {9, folder}, {10, sub}});
}

std::vector<std::string> Names(const BoardRows& rows) {
    std::vector<std::string> names;
    for (const BoardRow& row : rows) {
        names.push_back(row.Name);
    }
    return names;
}

struct BoardCatalogueTest : ::testing::Test {
    MemoryFileSystem files;
    BoardRows rows;

    // Both catalogues are written before reading, the machi one empty unless given, so neither is
    // missing in these tests.
    void ReadAll(const std::string& twoCh, const std::string& machi = "") {
        files.AddFile(k2ch, twoCh);
        files.AddFile(kMachi, machi);
        ReadAllBoardFiles(files, kExe, rows);
    }
};

TEST_F(BoardCatalogueTest, TakesTwelveFieldLinesOfThe2chCatalogue) {
    // Only the 12-field lines become rows. The heading, the 11- and 13-field lines and the empty
    // line are passed over, and the repeated "news" line gives a second row, so duplicates are
    // kept.
    ReadAll("[heading]\r\n" + Line(11, "eleven") + "\r\n" + Line(12, "news", "s1", "f1") +
            "\r\n\r\n" + Line(13, "thirteen") + "\r\n" + Line(12, "news", "s1", "f1") + "\r\n");

    ASSERT_EQ(Names(rows), (std::vector<std::string>{"news", "news"}));
    const BoardRow& row = rows[0];
    EXPECT_EQ(row.Server, "s1");
    EXPECT_EQ(row.Folder, "f1");
    // A row just read has no list time or backup time, is not checked, and has a location because
    // its server and folder are acceptable.
    EXPECT_FALSE(row.ListTime);
    EXPECT_FALSE(row.BackupTime);
    EXPECT_FALSE(row.Checked);
    EXPECT_TRUE(row.HasLocation);
    EXPECT_EQ(ThreadListPath(row, "D:\\log"), "D:\\log\\s1\\f1\\subject.txt");
}

TEST_F(BoardCatalogueTest, MachiBoardsFollowByLineShapeEachInFileOrder) {
    // The machi lines are m14, m12, m15, m16, m14b and m16b. The rows come back as the 2ch board,
    // then every 16-field line, then the 15-field line, then the 14-field lines, each group in
    // file order. The 12-field machi line is not taken.
    ReadAll(Line(12, "2ch"), Line(14, "m14") + "\n" + Line(12, "m12") + "\n" +
                                 Line(15, "m15", "s15", "f15") + "\n" +
                                 Machi16("m16", "s16", "f16", "g16") + "\n" + Line(14, "m14b") +
                                 "\n" + Machi16("m16b") + "\n");

    EXPECT_EQ(Names(rows), (std::vector<std::string>{"2ch", "m16", "m16b", "m15", "m14", "m14b"}));
    EXPECT_EQ(rows[1].Server, "s16");
    EXPECT_EQ(rows[1].Folder, "f16\\g16");
    EXPECT_EQ(ThreadListPath(rows[1], "D:\\log"), "D:\\log\\s16\\f16\\g16\\subject.txt");
    EXPECT_EQ(rows[3].Server, "s15");
    EXPECT_EQ(rows[3].Folder, "f15");
}

TEST_F(BoardCatalogueTest, AnEmptyCatalogueStillLetsTheNextPassRun) {
    // An empty 2ch catalogue gives no rows, yet the machi pass still adds its board.
    ReadAll("", Machi16("m16"));
    EXPECT_EQ(Names(rows), std::vector<std::string>{"m16"});
}

TEST_F(BoardCatalogueTest, CutsLinesAtEveryLineEndAndStopsAtNul) {
    // "\r\n", a lone "\r" and a lone "\n" each end a line, and the empty lines between them are
    // skipped. The NUL byte ends reading, so the line after it is never seen.
    ReadAll(Line(12, "a") + "\r\n" + Line(12, "b") + "\r" + Line(12, "c") + "\n\r\r\n" +
            Line(12, "d") + std::string(1, '\0') + "\n" + Line(12, "after nul"));
    EXPECT_EQ(Names(rows), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(BoardCatalogueTest, ShowsPlusAsFullWidthEverywhere) {
    // An escaped plus is decoded after the plain ones were made full-width.
    ReadAll(Line(12, "C++%%%2B", "s+1", "f+") + "\n");
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].Name, "C＋＋%+");
    EXPECT_EQ(rows[0].Server, "s＋1");
    EXPECT_EQ(rows[0].Folder, "f＋");
    // The widened server and folder are the ones joined into the thread list path.
    EXPECT_EQ(ThreadListPath(rows[0], "D:\\log"), "D:\\log\\s＋1\\f＋\\subject.txt");
}

TEST_F(BoardCatalogueTest, APlusAfterAQuotedStretchLosesOnlyTheFirstByteOfItsFullWidthForm) {
    // The plus is widened before the line is cut, so the byte the closing quote swallows is
    // 0x81 and the next field begins with the rest of "＋", 0x7B.
    ReadAll(Line(11, {{2, "n"}, {6, "x\"y\"+z"}}) + "\n");
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].Server, "\x7Bz");
    EXPECT_EQ(rows[0].Folder, "f7");
}

TEST_F(BoardCatalogueTest, ASlashInANameSkipsTheLineUnlessEscapedOrQuoted) {
    // The raw "a/b" line is skipped. The "a/b" in the result comes from the escaped "a%2Fb", and
    // the quoted "c/d" loses its quotes.
    ReadAll(Line(12, "a/b") + "\n" + Line(12, "a%2Fb") + "\n" + Line(12, "\"c/d\"") + "\n");
    EXPECT_EQ(Names(rows), (std::vector<std::string>{"a/b", "c/d"}));
}

TEST_F(BoardCatalogueTest, AMissingOrUnreadableCatalogueThrowsItsPath) {
    // Each case names the catalogue that fails, whether it is there but unreadable rather than
    // absent, and the board names left when the error is thrown.
    const struct {
        std::string failing;
        bool unreadable;
        std::vector<std::string> namesLeft;
    } cases[] = {
        {k2ch, false, {}},
        {k2ch, true, {}},
        {kMachi, false, {"2ch"}},
        {kMachi, true, {"2ch"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing + (c.unreadable ? " unreadable" : " missing"));
        MemoryFileSystem files;
        // A failing catalogue is added only when it must exist but be unreadable; otherwise it is
        // left out, so it is missing.
        if (c.failing != k2ch || c.unreadable) {
            files.AddFile(k2ch, Line(12, "2ch"));
        }
        if (c.failing != kMachi || c.unreadable) {
            files.AddFile(kMachi, Machi16("m16"));
        }
        if (c.unreadable) {
            files.unreadable.insert(c.failing);
        }
        BoardRows rows;
        try {
            ReadAllBoardFiles(files, kExe, rows);
            ADD_FAILURE() << "expected an error";
        } catch (const AppError& error) {
            // The message carries the full path of the catalogue that failed.
            EXPECT_EQ(std::string(error.what()), "ファイル " + c.failing + " は開けません");
        }
        // A failing 2ch catalogue stops reading before the machi pass and leaves no rows. A
        // failing machi catalogue leaves the 2ch row already added.
        EXPECT_EQ(Names(rows), c.namesLeft);
    }
}

TEST(BoardCataloguePath, LiesInTheConfigFolderBesideTheProgramFile) {
    // The catalogue path keeps whatever precedes the program's file name, even nothing or a bare
    // drive. "Qlb.exe" gives a relative path and "C:Qlb.exe" a drive-relative one.
    const struct {
        std::string exe, catalogue;
    } cases[] = {
        {"Qlb.exe", "config\\board.2ch"},
        {"C:Qlb.exe", "C:config\\board.2ch"},
        {"C:\\Q\\Qlb.exe", "C:\\Q\\config\\board.2ch"},
        // ソ is 83 5C: its second byte is no separator.
        {"C:\\Q\\ソ.exe", "C:\\Q\\config\\board.2ch"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exe);
        MemoryFileSystem files;
        files.AddFile(c.catalogue, Line(12, "2ch"));
        BoardRows rows;
        // kReadingPlan[0] is the pass that reads board.2ch, the only catalogue written here.
        ReadBoardFile(files, c.exe, kReadingPlan[0], rows);
        EXPECT_EQ(rows.size(), 1U);
    }
}

TEST(IsSafePathField, RejectsFieldsThatCouldLeaveTheirFolder) {
    // A field is refused when it is empty, "." or "..", or ends in a dot or space. It is also
    // refused when it holds a separator, a drive colon, a control byte or one of < > " | ? *, or
    // names a device such as con, nul, aux, prn, com1 or lpt9, with or without an extension. COM0,
    // LPT10 and console pass.
    const struct {
        std::string field;
        bool safe;
    } cases[] = {
        {"news", true},
        {"a.b", true},
        {"100%", true},
        {"表", true}, // 95 5C
        {"ソ", true}, // 83 5C
        {"a＋b", true},
        {"console", true},
        {"COM0", true},
        {"LPT10", true},
        {"", false},
        {".", false},
        {"..", false},
        {"a.", false},
        {"a ", false},
        {"a\\b", false},
        {"\\", false},
        {"a/b", false},
        {"C:", false},
        {"a\tb", false},
        {"\x01", false},
        {"a\x7F", false},
        {"\x81/", false}, // "/" is never a second byte
        {"con", false},
        {"Nul.txt", false},
        {"aux.a.b", false},
        {"PRN", false},
        {"com1", false},
        {"LPT9.log", false},
        // A lead byte needs its second byte, or it takes the "\\" joined after the field.
        {"ab\x95", false},
        {"\x95", false},
        {"\x81\x1F", false},
        {"\xE0\x7F", false},
        {"\xFC\xFC", true},
        {"\xB1", true}, // a lead and a last second byte; half-width ｱ
        {"a<b", false},
        {"a>b", false},
        {"a\"b", false},
        {"a|b", false},
        {"a?", false},
        {"*", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(IsSafePathField(c.field), c.safe);
    }
}

TEST_F(BoardCatalogueTest, AnUnsafeRowIsListedWithoutALocation) {
    // The 2ch rows put the unsafe part in the server or folder field; the machi rows put it in the
    // folder or in the subfolder of the 16-field shape.
    ReadAll(Line(12, "backslash", "srv", "a\\b") + "\n" + Line(12, "up", "..", "fld") + "\n" +
                Line(12, "device", "srv", "nul") + "\n",
            Machi16("joined", "srv", "a", "b") + "\n" + Machi16("dots", "srv", "a", "..") + "\n" +
                Machi16("sub backslash", "srv", "a", "b\\c") + "\n");

    ASSERT_EQ(Names(rows), (std::vector<std::string>{"backslash", "up", "device", "joined", "dots",
                                                     "sub backslash"}));
    // Only "joined" keeps a location, because its backslash comes from joining folder and
    // subfolder. "sub backslash" carries a backslash inside its subfolder field, and "dots" has
    // ".." as its subfolder.
    const bool hasLocation[] = {false, false, false, true, false, false};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].Name);
        EXPECT_EQ(rows[i].HasLocation, hasLocation[i]);
        EXPECT_EQ(ThreadListPath(rows[i], "D:\\log").has_value(), hasLocation[i]);
    }
    // A refused row still keeps its joined folder text; only its location is withdrawn.
    EXPECT_EQ(rows[4].Folder, "a\\..");
}

TEST(ThreadListPath, AddsOneBackslashAfterTheLogFolderOnlyWhenItLacksOne) {
    BoardRow row;
    row.Server = "srv";
    row.Folder = "fld";
    // Exactly one backslash follows the log folder: it is added to "D:\log" and not doubled after
    // "D:\".
    const struct {
        std::string logDir, path;
    } cases[] = {
        {"D:\\log", "D:\\log\\srv\\fld\\subject.txt"},
        {"D:\\log\\", "D:\\log\\srv\\fld\\subject.txt"},
        {"D:\\", "D:\\srv\\fld\\subject.txt"},
        {"D:\\ソ", "D:\\ソ\\srv\\fld\\subject.txt"}, // ends in the second byte 5C
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logDir);
        EXPECT_EQ(ThreadListPath(row, c.logDir), c.path);
    }
}

} // namespace
} // namespace stashkit
