// One board's thread list now and in each generation, over an in-memory Quillby and store: the
// comparison by thread key, what each row of the history window says, and when its button and
// the main window's item may be used.

#include "app/history_window.hpp"
#include "backup/board_history.hpp"

#include "tests/support/fake_clock.hpp"
#include "tests/support/fakes.hpp"
#include "tests/support/memory_file_system.hpp"
#include "tests/support/packed_time.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace stashkit {
namespace {

using namespace stashkit::testing;
using namespace std::string_literals;

// The live list lies at log folder, server, board folder and "subject.txt", the layout
// ThreadListPath builds.
const std::string kLogDir = "C:\\Quillby\\log";
// With this program path the store folder is C:\Tools\Stashkit\backup.
const BackupStore kStore("C:\\Tools\\Stashkit\\Stashkit.exe");
const std::string kList = kLogDir + "\\news.example.net\\newsplus\\subject.txt";
// Two distinct times let a test tell which file a version's time came from.
const PackedTime kNow = Packed(2026, 12, 17, 8, 30, 4);
const PackedTime kOlder = Packed(2026, 12, 16, 21, 0, 0);

BoardRow Board(std::string name, std::string server, std::string folder) {
    BoardRow row;
    row.Name = std::move(name);
    row.Server = std::move(server);
    row.Folder = std::move(folder);
    return row;
}

const BoardRow kNews = Board("ニュース速報", "news.example.net", "newsplus");

// For example, Copy(2) is C:\Tools\Stashkit\backup\002\newsplus.txt, the file named after the
// board folder "newsplus".
std::string Copy(int generation, const std::string& name = "newsplus.txt") {
    return kStore.Generation(generation) + "\\" + name;
}

// A thread list of the given keys, each titled after its key.
std::string ListOf(const std::vector<int>& keys) {
    // ListOf({1, 2}) gives "1.dat<>スレ 1 (1)\n2.dat<>スレ 2 (1)\n", where each line's key is "1.dat"
    // or "2.dat" and its title is "スレ 1 (1)" or "スレ 2 (1)".
    std::string text;
    for (const int key : keys) {
        text += std::to_string(key) + ".dat<>スレ " + std::to_string(key) + " (1)\n";
    }
    return text;
}

BoardHistory Read(MemoryFileSystem& files, const BoardRow& board = kNews,
                  const BoardRows& boards = {}) {
    // The board list is handed over as a callable. The default empty list means no other board can
    // share this board's backup name.
    return ReadBoardHistory(files, kStore, board, kLogDir, [&] { return boards; });
}

const ListVersion& Live(const BoardHistory& history) {
    // Version 0 is the live list, and versions 1 to 3 hold generations 001 to 003, as the state
    // tables below line up.
    return history.versions[kLiveVersion];
}

// --- Splitting and comparing ---------------------------------------------------------------

TEST(BoardHistoryTest, ALineIsAThreadWhenItHoldsTheMarkAndNoNulByte) {
    // lines counts every line, empty or unmarked ones too, while keys and titles come only from
    // the lines taken as threads.
    struct Case {
        const char* what;
        std::string bytes;
        int lines;
        std::vector<std::string> keys;
        std::vector<std::string> titles;
    };
    // A line end at the very end adds no empty line, but an empty line between two others counts.
    // The s suffix keeps the NUL bytes inside the std::string instead of ending the literal there.
    const Case cases[] = {
        {"empty", "", 0, {}, {}},
        {"one line without an end", "1.dat<>a (1)", 1, {"1.dat"}, {"a (1)"}},
        {"every kind of line end",
         "1.dat<>a\r\n2.dat<>b\r3.dat<>c\n",
         3,
         {"1.dat", "2.dat", "3.dat"},
         {"a", "b", "c"}},
        {"a line without the mark counts but is no thread",
         "torn line\n1.dat<>a\n",
         2,
         {"1.dat"},
         {"a"}},
        {"an empty line counts", "1.dat<>a\n\n2.dat<>b\n", 3, {"1.dat", "2.dat"}, {"a", "b"}},
        {"only the first mark splits", "1.dat<>a<>b\n", 1, {"1.dat"}, {"a<>b"}},
        {"an empty key or title stays a thread", "<>\n", 1, {""}, {""}},
        {"a NUL run is damage, not a thread", "1.dat<>a\n\0\0\0<>x\n"s, 2, {"1.dat"}, {"a"}},
        {"a title as Quillby writes it",
         "9.dat<>&gt; 【速報】 ｱｲｳ (1001)\r\n",
         1,
         {"9.dat"},
         {"&gt; 【速報】 ｱｲｳ (1001)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ThreadListLines split = SplitThreadList(c.bytes);
        EXPECT_EQ(c.lines, split.lines);
        std::vector<std::string> keys;
        std::vector<std::string> titles;
        for (const ThreadListLines::Thread& thread : split.threads) {
            keys.emplace_back(thread.key);
            titles.emplace_back(thread.title);
        }
        EXPECT_EQ(c.keys, keys);
        EXPECT_EQ(c.titles, titles);
    }
}

TEST(BoardHistoryTest, ACopyIsComparedWithTheLiveListByThreadKey) {
    // notInLive counts keys the copy has and the live list lacks, and onlyInLive counts the
    // reverse. titles holds the copy's titles of the threads missing from the live list, in the
    // copy's order.
    struct Case {
        const char* what;
        std::string copy;
        std::string live;
        int notInLive;
        int onlyInLive;
        std::vector<std::string> titles;
    };
    // For example, take a copy of 1, 2 and 3 against a live list of 2, 3 and 4. Key 1 is not live
    // and key 4 is only live, so both counts are 1 and the one title is "スレ 1 (1)".
    const Case cases[] = {
        {"the same threads", ListOf({1, 2}), ListOf({2, 1}), 0, 0, {}},
        {"one each way", ListOf({1, 2, 3}), ListOf({2, 3, 4}), 1, 1, {"スレ 1 (1)"}},
        {"a title that changed is the same thread",
         "1.dat<>old (5)\n",
         "1.dat<>new (9)\n",
         0,
         0,
         {}},
        {"the copy's order",
         ListOf({9, 1, 5}),
         "",
         3,
         0,
         {"スレ 9 (1)", "スレ 1 (1)", "スレ 5 (1)"}},
        {"a key twice in the copy counts once, with its first title",
         "7.dat<>first\n7.dat<>second\n",
         "",
         1,
         0,
         {"first"}},
        {"a key twice in the live list counts once",
         ListOf({1}),
         ListOf({2, 2}),
         1,
         1,
         {"スレ 1 (1)"}},
        {"lines without the mark take no part",
         "junk\n" + ListOf({1}),
         "junk\n" + ListOf({2}),
         1,
         1,
         {"スレ 1 (1)"}},
        {"an empty live list lacks every thread",
         ListOf({1, 2}),
         "",
         2,
         0,
         {"スレ 1 (1)", "スレ 2 (1)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListVersion version;
        CompareWithLive(SplitThreadList(c.copy), SplitThreadList(c.live), version);
        EXPECT_EQ(c.notInLive, version.notInLive);
        EXPECT_EQ(c.onlyInLive, version.onlyInLive);
        EXPECT_EQ(c.titles, version.returningTitles);
        // With fewer than 200 titles, nothing is left over to count.
        EXPECT_EQ(0, version.moreReturning);
    }
}

TEST(BoardHistoryTest, TheFirst200TitlesAreNamedAndTheRestCounted) {
    // 199, 200, 201 and 1000 threads fall on either side of the 200-title limit.
    for (const int threads : {199, 200, 201, 1000}) {
        SCOPED_TRACE(threads);
        std::vector<int> keys;
        // Keys run downward, so with 1000 threads the named titles run from "スレ 1000 (1)" to "スレ
        // 801 (1)", and moreReturning is 800.
        for (int key = threads; key > 0; --key) {
            keys.push_back(key);
        }
        ListVersion version;
        CompareWithLive(SplitThreadList(ListOf(keys)), SplitThreadList(""), version);
        const std::size_t named = std::min<std::size_t>(static_cast<std::size_t>(threads), 200);
        ASSERT_EQ(named, version.returningTitles.size());
        EXPECT_EQ("スレ " + std::to_string(threads) + " (1)", version.returningTitles.front());
        EXPECT_EQ("スレ " + std::to_string(threads - static_cast<int>(named) + 1) + " (1)",
                  version.returningTitles.back());
        EXPECT_EQ(threads - static_cast<int>(named), version.moreReturning);

        BoardHistory history;
        // ReturningLines lists a Read version's titles. Past 200 threads it adds one line "ほか N 件"
        // with N grouped in thousands, such as "ほか 800 件" for 1000 threads.
        history.versions[2] = version;
        history.versions[2].state = ListVersion::State::Read;
        const std::vector<std::string> lines = ReturningLines(history, 2);
        ASSERT_EQ(named + (threads > 200 ? 1 : 0), lines.size());
        if (threads > 200) {
            EXPECT_EQ("ほか " + GroupedDigits(static_cast<std::uint64_t>(threads - 200)) + " 件",
                      lines.back());
        }
    }
}

// --- Reading the four versions ---------------------------------------------------------------

TEST(BoardHistoryTest, ThreeDifferentCopiesAreCountedAgainstTheLiveList) {
    // The live list holds threads 1 to 4, and 001 holds the same. 002 drops 3 and 4 but adds 5, 6
    // and 7, and 003 is empty.
    MemoryFileSystem files;
    files.AddFile(kList, ListOf({1, 2, 3, 4}), kNow);
    files.AddFile(Copy(1), ListOf({1, 2, 3, 4}), kNow);
    files.AddFile(Copy(2), ListOf({1, 2, 5, 6, 7}), kOlder);
    files.AddFile(Copy(3), "", Packed(2026, 12, 15));
    const BoardHistory history = Read(files);
    ASSERT_EQ(BoardHistory::Outcome::Read, history.outcome);

    EXPECT_EQ(ListVersion::State::Read, Live(history).state);
    EXPECT_EQ(kNow, Live(history).time);
    EXPECT_EQ(4, Live(history).lines);
    // The live version's notInLive stays unset rather than 0.
    EXPECT_FALSE(Live(history).notInLive) << "the live list is not compared with itself";

    const ListVersion& same = history.versions[1];
    // 001 holds the same threads as the live list, so it is marked the same and both counts are 0.
    EXPECT_TRUE(same.sameAsLive);
    EXPECT_EQ(0, same.notInLive);
    EXPECT_EQ(0, same.onlyInLive);

    const ListVersion& older = history.versions[2];
    EXPECT_FALSE(older.sameAsLive);
    EXPECT_EQ(kOlder, older.time);
    // size is the copy's length in bytes, and lines is its line count.
    EXPECT_EQ(ListOf({1, 2, 5, 6, 7}).size(), older.size);
    EXPECT_EQ(5, older.lines);
    EXPECT_EQ(3, older.notInLive);
    EXPECT_EQ(2, older.onlyInLive);
    EXPECT_EQ((std::vector<std::string>{"スレ 5 (1)", "スレ 6 (1)", "スレ 7 (1)"}),
              older.returningTitles);

    const ListVersion& empty = history.versions[3];
    // An empty copy is marked damaged but still compared. It has no thread the live list lacks,
    // and all 4 live threads count as only live.
    EXPECT_TRUE(empty.damaged);
    EXPECT_EQ(0u, empty.size);
    EXPECT_EQ(0, empty.notInLive);
    EXPECT_EQ(4, empty.onlyInLive);
    // No other board was passed in, so none shares the backup name.
    EXPECT_TRUE(history.sharedWith.empty());
}

TEST(BoardHistoryTest, EachVersionThatCannotBeComparedSaysWhy) {
    struct Case {
        const char* what;
        std::function<void(MemoryFileSystem&)> arrange;
        // states gives the expected state of the live list, 001, 002 and 003, in that order.
        // notInLiveOf001 is unset whenever 001 was not compared.
        std::array<ListVersion::State, kHistoryVersions> states;
        std::optional<int> notInLiveOf001; // of 001, which holds threads 1 and 2
    };
    using S = ListVersion::State;
    // Every case starts from a live list holding thread 3 and a 001 holding threads 1 and 2;
    // arrange then changes one thing.
    const Case cases[] = {
        {"no copy in any generation, the generations there",
         [](MemoryFileSystem& files) {
             // The generation folders are made but hold no copy, so Missing stands for an absent
             // file even when its folder exists.
             files.RemoveFile(Copy(1));
             for (int g = 1; g <= 3; ++g) {
                 files.AddFolder(kStore.Generation(g));
             }
         },
         {S::Read, S::Missing, S::Missing, S::Missing},
         std::nullopt},
        {"no store at all",
         [](MemoryFileSystem& files) {
             // Replacing the whole file system leaves only the live list, with no store folder at
             // all.
             files = MemoryFileSystem();
             files.AddFile(kList, ListOf({3}), kNow);
         },
         {S::Read, S::Missing, S::Missing, S::Missing},
         std::nullopt},
        {"the live list missing: every thread of a copy comes back",
         [](MemoryFileSystem& files) { files.RemoveFile(kList); },
         {S::Missing, S::Read, S::Missing, S::Missing},
         2},
        {"the live list held by another program: nothing to compare with",
         [](MemoryFileSystem& files) { files.uncopyable.insert(kList); },
         {S::CannotOpen, S::Read, S::Missing, S::Missing},
         std::nullopt},
        {"a copy held by another program",
         [](MemoryFileSystem& files) { files.uncopyable.insert(Copy(1)); },
         {S::Read, S::CannotOpen, S::Missing, S::Missing},
         std::nullopt},
        {"a copy written during every read",
         [](MemoryFileSystem& files) {
             // Each read of 001 returns different content, so the copy is reported as Changing
             // instead of being compared.
             files.changesWhileRead[Copy(1)] = {"a", "b", "c", "d"};
         },
         {S::Read, S::Changing, S::Missing, S::Missing},
         std::nullopt},
        {"a copy above the largest list read",
         [](MemoryFileSystem& files) {
             // One byte over kLargestComparedList makes the copy TooLarge, and it is not compared.
             files.AddFile(Copy(1), std::string(kLargestComparedList + 1, 'x'), kOlder);
         },
         {S::Read, S::TooLarge, S::Missing, S::Missing},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFileSystem files;
        files.AddFile(kList, ListOf({3}), kNow);
        files.AddFile(Copy(1), ListOf({1, 2}), kOlder);
        c.arrange(files);
        const BoardHistory history = Read(files);
        ASSERT_EQ(BoardHistory::Outcome::Read, history.outcome);
        for (int v = 0; v < kHistoryVersions; ++v) {
            EXPECT_EQ(c.states[static_cast<std::size_t>(v)],
                      history.versions[static_cast<std::size_t>(v)].state)
                << "version " << v;
        }
        EXPECT_EQ(c.notInLiveOf001, history.versions[1].notInLive);
        for (int v = 0; v < kHistoryVersions; ++v) {
            const ListVersion& version = history.versions[static_cast<std::size_t>(v)];
            // A missing version reports kNoFile as its time and no size.
            if (version.state == S::Missing) {
                EXPECT_EQ(kNoFile, version.time) << "version " << v;
                EXPECT_FALSE(version.size) << "version " << v;
            }
        }
        // 002 never holds a copy in these cases, so restoring it is always refused.
        EXPECT_FALSE(CanRestoreVersion(history, 2, false)) << "002 holds no copy";
    }
}

TEST(BoardHistoryTest, ADamagedLiveListWithGoodCopiesSaysSoAndCountsTheCopysThreads) {
    MemoryFileSystem files;
    // 3000 NUL bytes hold no thread line, so the live list is damaged and empty. All three of
    // 001's threads count as not live, and none counts as only live.
    files.AddFile(kList, std::string(3000, '\0'), kNow);
    files.AddFile(Copy(1), ListOf({1, 2, 3}), kOlder);
    files.AddFile(Copy(2), ListOf({1, 2}), kOlder);
    const BoardHistory history = Read(files);
    EXPECT_TRUE(Live(history).damaged);
    EXPECT_EQ(3, history.versions[1].notInLive);
    EXPECT_EQ(0, history.versions[1].onlyInLive);
    EXPECT_EQ(2, history.versions[2].notInLive);
    EXPECT_FALSE(history.versions[1].damaged);
    // A whole copy stays restorable over a damaged live list.
    EXPECT_TRUE(CanRestoreVersion(history, 1, false));
    FakeDateFormats formats;
    // Column 6 of the live row shows "破損" for the damage.
    EXPECT_EQ("破損", VersionRowTexts(Live(history), kLiveVersion, formats)[6]);
}

TEST(BoardHistoryTest, AFiveMegabyteListIsReadAndCompared) {
    std::vector<int> keys;
    std::string big;
    // Lines are added until the list passes 5 MiB, each with a key from 1600000001 upward and a
    // 60-character title. keys only counts the lines.
    for (int key = 1; big.size() < 5 * 1024 * 1024; ++key) {
        big += std::to_string(1600000000 + key) + ".dat<>" + std::string(60, 'a') + " (1)\n";
        keys.push_back(key);
    }
    MemoryFileSystem files;
    files.AddFile(kList, big, kNow);
    // 001 is the live list plus one line keyed "1.dat", so that thread is the only difference
    // found.
    files.AddFile(Copy(1), big + "1.dat<>new (1)\n", kNow);
    const BoardHistory history = Read(files);
    EXPECT_EQ(static_cast<int>(keys.size()), Live(history).lines);
    EXPECT_EQ(1, history.versions[1].notInLive);
    EXPECT_EQ(0, history.versions[1].onlyInLive);
    EXPECT_EQ((std::vector<std::string>{"new (1)"}), history.versions[1].returningTitles);
}

TEST(BoardHistoryTest, ASharedBackupNameNamesTheOtherBoardsAndRefusesEveryCopy) {
    MemoryFileSystem files;
    files.AddFile(kList, ListOf({1}), kNow);
    files.AddFile(Copy(2), ListOf({1, 2}), kOlder);
    // The entry that changes only the letter case of this board's server and folder is taken as
    // this board and not named. The other board, listed twice, is named once, and "tech" gives a
    // different file name.
    const BoardRows boards{
        kNews,
        Board("ニュース (別鯖)", "news2.example.net", "newsplus"),
        Board("ニュース速報", "NEWS.example.net", "NewsPlus"), // the same board again
        Board("ニュース (別鯖)", "news2.example.net", "newsplus"),
        Board("プログラム", "pc.example.net", "tech"),
    };
    const BoardHistory history = Read(files, kNews, boards);
    EXPECT_EQ((std::vector<std::string>{"ニュース (別鯖)"}), history.sharedWith);
    // Once any other board shares the file name, even 002's whole copy cannot be restored.
    EXPECT_FALSE(CanRestoreVersion(history, 2, false));
    EXPECT_EQ("次の板とバックアップファイル名が同じため、どの版もこの板のものか確かめられず、"
              "書き戻しできません： ニュース (別鯖)",
              SharedNameNote(history));

    const BoardRows twoOthers{Board("a", "s1", "newsplus"), Board("b", "s2", "newsplus")};
    // Every other board whose folder gives the same file name is named, in list order.
    EXPECT_EQ((std::vector<std::string>{"a", "b"}),
              BoardsSharingBackupName(files, kNews, twoOthers));
    EXPECT_EQ(std::vector<std::string>{},
              BoardsSharingBackupName(files, kNews, {Board("x", "s", "news\\plus")}))
        << "news_plus.txt is another name";
}

TEST(BoardHistoryTest, TheStoreBusyOrUnsettledReadsNothing) {
    MemoryFileSystem files;
    files.AddFile(kList, ListOf({1}), kNow);
    files.AddFile(Copy(1), ListOf({1}), kNow);
    // Another program holding the store folder makes the whole read Busy: every version stays
    // Missing, and the live list is never read.
    files.lockedByOthers.insert(kStore.Folder());
    const BoardHistory busy = Read(files);
    EXPECT_EQ(BoardHistory::Outcome::Busy, busy.outcome);
    EXPECT_EQ(ListVersion::State::Missing, Live(busy).state);
    EXPECT_EQ(0, files.ReadCount(kList));
}

TEST(BoardHistoryTest, ABoardWithoutALocationReadsNoFile) {
    MemoryFileSystem files;
    BoardRow board = kNews;
    // Without a location, every version is Missing and the live list is not read.
    board.HasLocation = false;
    files.AddFile(kList, ListOf({1}), kNow);
    files.AddFile(Copy(1), ListOf({1}), kNow);
    const BoardHistory history = Read(files, board);
    for (const ListVersion& version : history.versions) {
        EXPECT_EQ(ListVersion::State::Missing, version.state);
    }
    EXPECT_EQ(0, files.ReadCount(kList));
}

// --- What the window shows -------------------------------------------------------------------

TEST(BoardHistoryTest, EachRowSaysWhatItsVersionIs) {
    FakeDateFormats formats;
    ListVersion read;
    read.state = ListVersion::State::Read;
    read.time = Packed(2026, 12, 16, 21, 0, 0);
    read.size = 1234567;
    read.lines = 12345;
    read.notInLive = 1000;
    read.onlyInLive = 0;
    ListVersion same = read;
    same.sameAsLive = true;
    ListVersion damagedAndSame = same;
    damagedAndSame.damaged = true;
    ListVersion midnight = read;
    midnight.time = Packed(2026, 12, 16);
    ListVersion missing;
    ListVersion held;
    held.state = ListVersion::State::CannotOpen;
    held.time = read.time;
    held.size = 10;
    ListVersion changing = held;
    changing.state = ListVersion::State::Changing;
    ListVersion large = held;
    large.state = ListVersion::State::TooLarge;
    large.size = 70000000;
    struct Case {
        ListVersion version;
        int index;
        HistoryRowTexts texts;
    };
    // The columns are label, time, size, lines, not live, only live and note. The live row leaves
    // the counts empty, "同じ" marks a copy equal to the live list, and "破損" takes its place when
    // the copy is also damaged. A version that could not be read shows its time, size and reason,
    // but no counts.
    const Case cases[] = {
        {read, 0, {"現在", "2026/12/16 21:00:00", "1,234,567", "12,345", "", "", ""}},
        {read, 1, {"001", "2026/12/16 21:00:00", "1,234,567", "12,345", "1,000", "0", ""}},
        {same, 2, {"002", "2026/12/16 21:00:00", "1,234,567", "12,345", "1,000", "0", "同じ"}},
        {damagedAndSame,
         3,
         {"003", "2026/12/16 21:00:00", "1,234,567", "12,345", "1,000", "0", "破損"}},
        {midnight, 1, {"001", "2026/12/16", "1,234,567", "12,345", "1,000", "0", ""}},
        {missing, 0, {"現在", "NotFound", "", "", "", "", ""}},
        {missing, 3, {"003", "NotFound", "", "", "", "", ""}},
        {held, 1, {"001", "2026/12/16 21:00:00", "10", "", "", "", "読み込めません"}},
        {changing,
         1,
         {"001", "2026/12/16 21:00:00", "10", "", "", "", "書き込み中で読み込めません"}},
        {large,
         2,
         {"002", "2026/12/16 21:00:00", "70,000,000", "", "", "", "大きすぎて読み込めません"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts[0] + " " + c.texts[6]);
        EXPECT_EQ(c.texts, VersionRowTexts(c.version, c.index, formats));
    }
    // GroupedDigits puts a comma before each group of three digits, counting from the right.
    EXPECT_EQ("0", GroupedDigits(0));
    EXPECT_EQ("999", GroupedDigits(999));
    EXPECT_EQ("1,000", GroupedDigits(1000));
    EXPECT_EQ("5,242,880", GroupedDigits(5242880));
    EXPECT_EQ("ニュース速報 の履歴 - Stashkit", HistoryCaption("ニュース速報"));
}

TEST(BoardHistoryTest, TheHeadingAboveTheTitlesFollowsTheSelectedRow) {
    BoardHistory history;
    history.versions[1].state = ListVersion::State::Read;
    history.versions[1].notInLive = 1234;
    history.versions[2].state = ListVersion::State::Read; // the live list unreadable
    history.versions[3].state = ListVersion::State::CannotOpen;
    // No selected row and the live row both ask for a copy to be picked.
    EXPECT_EQ(kPickACopy, ReturningHeading(history, std::nullopt));
    EXPECT_EQ(kPickACopy, ReturningHeading(history, kLiveVersion));
    EXPECT_EQ("001 にあって現在にないスレッド： 1,234 件", ReturningHeading(history, 1));
    // 002 is Read but its notInLive is unset, as happens when the live list could not be read, so
    // the heading says no comparison was made.
    EXPECT_EQ(kLiveNotCompared, ReturningHeading(history, 2));
    // A copy that cannot be opened and a copy that is missing get different headings, each naming
    // its generation.
    EXPECT_EQ("003 のバックアップを読み込めません。", ReturningHeading(history, 3));
    history.versions[3].state = ListVersion::State::Missing;
    EXPECT_EQ("003 にはこの板のバックアップがありません。", ReturningHeading(history, 3));
    EXPECT_TRUE(ReturningLines(history, kLiveVersion).empty());
    EXPECT_TRUE(ReturningLines(history, std::nullopt).empty());
}

// --- When the button and the item may be used ------------------------------------------------

TEST(BoardHistoryTest, TheRestoreButtonTakesOnlyAWholeCopyOfTheBoardsOwn) {
    // Restoring needs a generation row in range whose copy is Read and not damaged, with no read
    // under way; index 4 lies past the four rows.
    BoardHistory history;
    for (ListVersion& version : history.versions) {
        version.state = ListVersion::State::Read;
    }
    history.versions[2].damaged = true;
    history.versions[3].state = ListVersion::State::Missing;
    struct Case {
        const char* what;
        std::optional<int> version;
        bool reading;
        bool enabled;
    };
    const Case cases[] = {
        {"no row", std::nullopt, false, false}, {"現在", kLiveVersion, false, false},
        {"a whole copy", 1, false, true},       {"while reading", 1, true, false},
        {"a damaged copy", 2, false, false},    {"a missing copy", 3, false, false},
        {"past the rows", 4, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.enabled, CanRestoreVersion(history, c.version, c.reading));
    }
    history.versions[1].state = ListVersion::State::CannotOpen;
    EXPECT_FALSE(CanRestoreVersion(history, 1, false)) << "not known to be whole";
    history.versions[1].state = ListVersion::State::Read;
    // A Busy history refuses even a whole copy.
    history.outcome = BoardHistory::Outcome::Busy;
    EXPECT_FALSE(CanRestoreVersion(history, 1, false));
}

TEST(BoardHistoryTest, TheMainWindowsItemWantsExactlyOneRowAndAnIdleWindow) {
    struct Case {
        std::size_t selected;
        bool busy;
        bool enabled;
    };
    const Case cases[] = {
        {0, false, false}, {1, false, true}, {2, false, false}, {1, true, false}, {0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.selected) + (c.busy ? " busy" : " idle"));
        // The item is enabled only when exactly one row is selected and the window is idle.
        EXPECT_EQ(c.enabled, HistoryCommandEnabled(c.selected, c.busy));
    }
}

} // namespace
} // namespace stashkit
