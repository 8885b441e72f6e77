// The main window's board list: the rows its commands fill, order, count and tick, with the
// recording view and an in-memory Quillby.

#include "app/command.hpp"
#include "tests/support/board_list_world.hpp"
#include "tests/support/main_window_rig.hpp"
#include "tests/support/packed_time.hpp"

#include <gtest/gtest.h>

namespace stashkit {
namespace {

using namespace stashkit::testing;
using namespace std::string_literals;

// Adds nothing of its own: the files, catalogue, window, recording view and message boxes used
// below all come from BoardListWorld.
struct BoardListPaneTest : BoardListWorld {};

// Three rows, not four, because one board of the starting catalogue has no thread list yet; it
// appears only once ThreadList gives it one. Column 1 stays empty until a reload, column 3 holds
// each row's server, and both count labels read 3.
TEST_F(BoardListPaneTest, StartListsBoardsWithThreadListsCountsThemAndStartsTheTimer) {
    StartWithFourBoards();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(view.Column(0), (std::vector<std::string>{"old", "morning", "early"}));
    EXPECT_EQ(view.Column(1), (std::vector<std::string>{"", "", ""})) << "no times yet";
    EXPECT_EQ(view.Column(3), (std::vector<std::string>{"s1", "s2", "s1"}));
    EXPECT_EQ(view.boardCount, "板数： 3");
    EXPECT_EQ(view.boardCountHint, "/3");
    EXPECT_TRUE(view.timerEnabled);
    EXPECT_TRUE(view.IsEnabled(Command::SortForRestore));
}

// The ini file's log folder ends in a lone trailing byte. The same three rows must still appear,
// so that byte must not spoil the path the thread lists are found under.
TEST_F(BoardListPaneTest, ALogFolderEndingInHalfACharacterStillFindsTheThreadLists) {
    files.AddFile(kIni, "[Quil]\r\nExe=C:\\Quillby\\Qlb.exe\r\nLogDir=C:\\Quillby\\log\x81\r\n");
    StartWithFourBoards();
    EXPECT_EQ(view.Column(0), (std::vector<std::string>{"old", "morning", "early"}));
}

// Without a catalogue, one error box names the missing file and the count label shows 0000 rather
// than a computed 0. The startup timer is never enabled, yet the sort command is enabled again.
TEST_F(BoardListPaneTest, MissingCatalogueIsReportedAndSkipsTheRestOfTheShow) {
    window.FormCreate();
    window.FormShow();
    ASSERT_EQ(boxes.Texts(),
              std::vector<std::string>{"ファイル C:\\Quillby\\config\\board.2ch は開けません."});
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Error);
    EXPECT_EQ(view.boardCount, "板数： 0000");
    EXPECT_FALSE(view.timerEnabled);
    EXPECT_TRUE(view.IsEnabled(Command::SortForRestore)) << "enabled again after the failure";
}

// RestoreFrom002 fills the backup column first, so this shows that a reload clears those cells
// while the caption keeps its generation. The newly listed board lands second with kEarly's time,
// the count goes from 3 to 4, and Backup turns bold.
TEST_F(BoardListPaneTest, ReloadShowsTimesEmptiesBackupCellsAndEmphasisesBackup) {
    StartWithFourBoards();
    window.OnCommand(Command::RestoreFrom002); // fills the backup column and its caption
    ThreadList("s1", "none", kEarly);          // a board gains its thread list
    window.OnCommand(Command::Reload);
    EXPECT_EQ(view.Column(0), (std::vector<std::string>{"old", "none", "morning", "early"}));
    EXPECT_EQ(view.Column(1),
              (std::vector<std::string>{"2026/12/10 12:00:00", "2026/12/17 6:00:00",
                                        "2026/12/17 8:30:00", "2026/12/17 6:00:00"}));
    EXPECT_EQ(view.Column(2), (std::vector<std::string>(4, "")));
    EXPECT_EQ(view.backupCaption, "バックアップ (002)") << "the caption keeps its generation";
    EXPECT_EQ(view.boardCount, "板数： 4");
    EXPECT_EQ(view.boardCountHint, "/4");
    EXPECT_TRUE(view.bold[MainButton::Backup]);
    EXPECT_FALSE(view.bold[MainButton::Restore]);
}

// Row 0 is ticked before the sort to show that the sort clears every tick. Only morning has a
// generation-001 backup, so early shows NotFound in column 2. The count reads 2 while the hint
// keeps 3.
TEST_F(BoardListPaneTest, SortForRestoreFiltersOrdersFillsBackupsAndUnticks) {
    StartWithFourBoards();
    files.AddFile(kStore + "001\\morning.txt", "b", Packed(2026, 12, 16, 22, 0, 0));
    window.OnCommand(Command::View6Hours);
    view.selected = {0};
    window.OnCommand(Command::TickSelected);
    ASSERT_TRUE(window.Rows()[0].Checked);

    window.OnCommand(Command::SortForRestore);
    EXPECT_EQ(view.Column(0), (std::vector<std::string>{"morning", "early"}));
    EXPECT_EQ(view.Column(1),
              (std::vector<std::string>{"2026/12/17 8:30:00", "2026/12/17 6:00:00"}));
    EXPECT_EQ(view.Column(2), (std::vector<std::string>{"2026/12/16 22:00:00", "NotFound"}));
    EXPECT_EQ(view.backupCaption, "バックアップ (001)");
    EXPECT_EQ(view.boardCount, "板数： 2");
    EXPECT_EQ(view.boardCountHint, "/3") << "the hint keeps the number of the last drop";
    for (const BoardRow& row : view.rows) {
        EXPECT_FALSE(row.Checked);
    }
    EXPECT_TRUE(view.bold[MainButton::Restore]);
    EXPECT_FALSE(view.bold[MainButton::Backup]);

    // Choosing "all" brings no row back by itself; a reload does.
    window.OnCommand(Command::ViewAll);
    window.OnCommand(Command::SortForRestore);
    EXPECT_EQ(view.rows.size(), 2U);
    window.OnCommand(Command::Reload);
    window.OnCommand(Command::SortForRestore);
    // Rows come newest first: morning at 8:30 and early at 6:00 on the 17th, then old from the
    // 10th.
    EXPECT_EQ(view.Column(0), (std::vector<std::string>{"morning", "early", "old"}));
}

// The ticks and marks of a sort for restore, and the texts of its time column.
std::vector<bool> Ticks(const BoardRows& rows) {
    // Collects Checked in row order, so a whole set of ticks can be compared in one assertion,
    // even inside the message-box callback.
    std::vector<bool> ticks;
    for (const BoardRow& row : rows) {
        ticks.push_back(row.Checked);
    }
    return ticks;
}

// morning's empty subject.txt and early's 4096 zero bytes both count as damage, and both rows get
// the damaged prefix on their time. Only morning's 001 backup is whole, so only morning is ticked.
// old's list is whole, and its manual tick is cleared.
TEST_F(BoardListPaneTest, TheSortTicksDamagedListsWithAWholeBackupMarksThemAndSaysSoOverThem) {
    StartWithFourBoards();
    files.AddFile(kLog + "s2\\morning\\subject.txt", "", kMorning);
    files.AddFile(kLog + "s1\\early\\subject.txt", std::string(4096, '\0'), kEarly);
    files.AddFile(kStore + "001\\morning.txt", "1.dat<>a (1)\r\n", kYesterday);
    files.AddFile(kStore + "001\\early.txt", "", kYesterday);
    files.AddFile(kStore + "001\\old.txt", "1.dat<>a (1)\r\n", kYesterday);
    view.selected = {0};
    window.OnCommand(Command::TickSelected); // "old", whose list is whole

    const std::vector<std::string> names{"morning", "early", "old"};
    const std::vector<std::string> times{"破損 2026/12/17 8:30:00", "破損 2026/12/17 6:00:00",
                                         "2026/12/10 12:00:00"};
    const std::vector<bool> ticks{true, false, false};
    bool sortedBehind = false;
    // Runs while the box is up. It records whether the rows were already sorted, ticked, marked,
    // scrolled to the top once and painted before the message appeared.
    boxes.onShow = [&](const ShownBox&) {
        sortedBehind = view.Column(0) == names && view.Column(1) == times &&
                       Ticks(view.rows) == ticks && view.scrollToTopCount == 1 &&
                       view.paintNowCount > 0;
    };
    window.OnCommand(Command::SortForRestore);
    ASSERT_EQ(boxes.shown.size(), 1U);
    EXPECT_EQ(boxes.shown[0].text, "破損したスレッド一覧が2件見つかりました。\r\n"
                                   "正常なバックアップがある1件にチェックを付けました。\r\n"
                                   "［書き戻し］で元に戻せます。\r\n"
                                   "残りの1件は書き戻し元のフォルダ (001) に正常なバックアップが"
                                   "見つからないため、チェックを付けていません。");
    EXPECT_EQ(boxes.shown[0].caption, "Stashkit");
    EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::None);
    EXPECT_TRUE(sortedBehind) << "the sorted, ticked and marked rows show behind the message";
    EXPECT_EQ(view.Column(1), times);
    EXPECT_EQ(Ticks(view.rows), ticks);
    EXPECT_TRUE(view.bold[MainButton::Restore]);

    // The marks stay while the rows do, and go with a reload.
    window.OnCommand(Command::RestoreFrom002);
    EXPECT_EQ(view.Column(1), times);
    // A reload rebuilds the rows, so the times lose their prefix and every tick is gone.
    window.OnCommand(Command::Reload);
    EXPECT_EQ(view.Column(1), (std::vector<std::string>{"2026/12/10 12:00:00", "2026/12/17 8:30:00",
                                                        "2026/12/17 6:00:00"}));
    EXPECT_EQ(Ticks(view.rows), std::vector<bool>(3, false));
}

// old's list would count as damaged, but the 6-hour view drops it, so it is not judged. morning is
// empty and early has a NUL after its marker, so both are damaged. They are judged against
// generation 002, so the empty 001 copy of morning plays no part.
TEST_F(BoardListPaneTest, OnlyRowsTheFilterKeepsAreJudgedAndAgainstTheChosenGeneration) {
    StartWithFourBoards();
    files.AddFile(kLog + "s1\\old\\subject.txt", "", kLastWeek); // the 6-hour view drops it
    files.AddFile(kLog + "s2\\morning\\subject.txt", "", kMorning);
    files.AddFile(kLog + "s1\\early\\subject.txt", "1.dat<>\0"s, kEarly);
    for (const char* name : {"old", "morning", "early"}) {
        files.AddFile(kStore + "002\\" + name + ".txt", "1.dat<>a (1)\r\n", kYesterday);
    }
    files.AddFile(kStore + "001\\morning.txt", "", kYesterday);
    // Overwrites the whole 002 copy of early that the loop added, so early has no good backup in
    // the chosen generation.
    files.AddFile(kStore + "002\\early.txt", std::string(2, '\0'), kYesterday);
    window.OnCommand(Command::View6Hours);
    window.OnCommand(Command::RestoreFrom002);

    window.OnCommand(Command::SortForRestore);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{
                                 "破損したスレッド一覧が2件見つかりました。\r\n"
                                 "正常なバックアップがある1件にチェックを付けました。\r\n"
                                 "［書き戻し］で元に戻せます。\r\n"
                                 "残りの1件は書き戻し元のフォルダ (002) に正常なバックアップが"
                                 "見つからないため、チェックを付けていません。"});
    EXPECT_EQ(view.Column(0), (std::vector<std::string>{"morning", "early"}));
    EXPECT_EQ(Ticks(view.rows), (std::vector<bool>{true, false}));
}

TEST_F(BoardListPaneTest, ABackupThatAnotherBoardsListMayFillIsNoGoodCopy) {
    // Two servers' boards of one folder name share "news.txt"; the upper one is hidden by
    // the filter, yet the file may hold its list.
    Catalogue(Line2ch("upper", "s1", "news") + Line2ch("lower", "s2", "news"));
    ThreadList("s1", "news", kLastWeek);
    files.AddFile(kLog + "s2\\news\\subject.txt", "", kMorning);
    files.AddFile(kStore + "001\\news.txt", "1.dat<>a (1)\r\n", kYesterday);
    Start();
    window.OnCommand(Command::View6Hours);
    // upper's week-old list is hidden, yet lower's damaged list stays unticked because news.txt
    // may hold either board's list. With a single damaged list, the message drops the ticked
    // sentence.
    window.OnCommand(Command::SortForRestore);
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"破損したスレッド一覧が1件見つかりました。\r\n"
                                       "書き戻し元のフォルダ (001) に正常なバックアップが"
                                       "見つからないため、チェックを付けていません。"});
    EXPECT_EQ(view.Column(1), std::vector<std::string>{"破損 2026/12/17 8:30:00"});
    EXPECT_EQ(Ticks(view.rows), std::vector<bool>{false});
}

// The sort reached through the startup timer judges lists as well: early's empty list has a whole
// 001 backup, so early is ticked and Restore turns bold.
TEST_F(BoardListPaneTest, TheSortAfterAnAbnormalEndProposesTheDamagedListsToo) {
    StartWithFourBoards();
    files.AddFile(kLog + "s1\\early\\subject.txt", "", kEarly);
    files.AddFile(kStore + "001\\early.txt", "1.dat<>a (1)\r\n", kYesterday);
    // Ticks until the timer disables itself, capped at 100 so a timer that never stops fails the
    // test instead of hanging it.
    for (int tick = 0; view.timerEnabled && tick < 100; ++tick) {
        window.StartupTimer();
    }
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"破損したスレッド一覧が1件見つかりました。\r\n"
                                       "正常なバックアップがある1件にチェックを付けました。\r\n"
                                       "［書き戻し］で元に戻せます。"});
    EXPECT_EQ(view.Column(0), (std::vector<std::string>{"morning", "early", "old"}));
    EXPECT_EQ(Ticks(view.rows), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(view.bold[MainButton::Restore]);
}

// Removing early's subject.txt after the start keeps its row. The sort shows NotFound as its time,
// puts it last and raises no message. With no backups, every backup cell reads NotFound.
TEST_F(BoardListPaneTest, AThreadListThatVanishedShowsNotFoundAndTheSortGoesOn) {
    StartWithFourBoards();
    files.RemoveFile(kLog + "s1\\early\\subject.txt");
    window.OnCommand(Command::SortForRestore);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(view.Column(0), (std::vector<std::string>{"morning", "old", "early"}));
    EXPECT_EQ(view.Column(1).back(), "NotFound");
    EXPECT_EQ(view.Column(2), (std::vector<std::string>(3, "NotFound")));
    EXPECT_TRUE(view.bold[MainButton::Restore]);
}

// Selection follows the row, not the index: old moves from index 0 to 2 in the sort. A cell
// refresh does not reorder, so index 0 stays selected.
TEST_F(BoardListPaneTest, SelectionFollowsItsRowsThroughTheSort) {
    StartWithFourBoards();
    view.selected = {0}; // "old"
    window.OnCommand(Command::SortForRestore);
    EXPECT_EQ(view.selected, (std::set<std::size_t>{2}));
    view.selected = {0}; // the user selects afresh; a refresh of the cells keeps that
    window.OnCommand(Command::RestoreFrom002);
    EXPECT_EQ(view.selected, (std::set<std::size_t>{0}));
}

// None of these commands, nor the double-click, scrolls. The sort scrolls once, and only after the
// show count has risen by one, so rows are shown before they are brought into view.
TEST_F(BoardListPaneTest, OnlyTheSortForRestoreBringsTheFirstRowsIntoView) {
    StartWithFourBoards();
    view.selected = {2};
    for (Command command : {Command::Reload, Command::TickSelected, Command::RestoreFrom002,
                            Command::ViewAllBoards}) {
        window.OnCommand(command);
    }
    window.FormDblClick();
    EXPECT_EQ(view.scrollToTopCount, 0) << "these keep the place the user scrolled to";
    window.OnCommand(Command::Reload);
    const int shows = view.showCount;
    window.OnCommand(Command::SortForRestore);
    EXPECT_EQ(view.scrollToTopCount, 1);
    EXPECT_EQ(view.showCountAtScroll, shows + 1) << "the sorted rows are shown, then scrolled";
}

// Start lists only boards with a thread list, so none and up are absent. In the all-board view,
// rows without a readable list share one time that is neither empty nor from 1980, and the hint
// keeps 2 from the last filtered list.
TEST_F(BoardListPaneTest, AllBoardViewShowsEveryBoardWithAFaceAndDisablesTheSort) {
    Catalogue(Line2ch("none", "s1", "none") + Line2ch("morning", "s2", "morning") +
              Line2ch("gone", "s1", "gone") + Line2ch("up", "..", "x"));
    ThreadList("s2", "morning", kMorning);
    ThreadList("s1", "gone", kMorning);
    Start();
    EXPECT_EQ(view.Column(0), (std::vector<std::string>{"morning", "gone"}));
    EXPECT_EQ(view.boardCountHint, "/2");
    files.RemoveFile(kLog + "s1\\gone\\subject.txt");

    window.OnCommand(Command::ViewAllBoards);
    EXPECT_EQ(view.Column(0), (std::vector<std::string>{"none", "morning", "gone", "up"}));
    const std::vector<std::string> times = view.Column(1);
    EXPECT_EQ(times[1], "2026/12/17 8:30:00");
    EXPECT_EQ(times[0], times[2]);
    EXPECT_EQ(times[0], times[3]);
    EXPECT_FALSE(times[0].empty());
    EXPECT_EQ(times[0].find("1980"), std::string::npos) << times[0];
    EXPECT_EQ(view.boardCount, "板数： 4");
    EXPECT_EQ(view.boardCountHint, "/2");
    EXPECT_FALSE(view.IsEnabled(Command::SortForRestore));
    EXPECT_FALSE(view.bold[MainButton::Backup]);
    EXPECT_FALSE(view.bold[MainButton::Restore]);

    window.OnCommand(Command::SortForRestore); // its key while disabled
    EXPECT_EQ(view.rows.size(), 4U);
    EXPECT_EQ(view.Column(1), times);

    // A reload leaves the all-board view and enables the sort again. The sort then keeps only
    // morning, since gone has lost its list.
    window.OnCommand(Command::Reload);
    EXPECT_TRUE(view.IsEnabled(Command::SortForRestore));
    window.OnCommand(Command::SortForRestore);
    EXPECT_EQ(view.Column(0), (std::vector<std::string>{"morning"}));
}

// Ctrl+A on key-up selects every row but ticks none, while Ctrl+Shift+A selects nothing. Ticking
// all three and then unticking row 1 gives true, false, true. OnRowChecked sets one row directly.
TEST_F(BoardListPaneTest, TickCommandsAndCtrlAWorkOnTheSelection) {
    StartWithFourBoards();
    window.OnCommand(Command::TickSelected); // nothing selected
    for (const BoardRow& row : window.Rows()) {
        EXPECT_FALSE(row.Checked);
    }
    window.ListKeyUp('A', {.Shift = true, .Ctrl = true});
    EXPECT_TRUE(view.selected.empty()) << "Ctrl+Shift+A selects nothing";
    window.ListKeyUp('A', {.Ctrl = true});
    EXPECT_EQ(view.selected, (std::set<std::size_t>{0, 1, 2}));
    for (const BoardRow& row : window.Rows()) {
        EXPECT_FALSE(row.Checked) << "Ctrl+A ticks nothing";
    }
    window.OnCommand(Command::TickSelected);
    view.selected = {1};
    window.OnCommand(Command::UntickSelected);
    std::vector<bool> ticks;
    for (const BoardRow& row : view.rows) {
        ticks.push_back(row.Checked);
    }
    EXPECT_EQ(ticks, (std::vector<bool>{true, false, true}));
    window.OnRowChecked(1, true);
    EXPECT_TRUE(window.Rows()[1].Checked);
}

// With an empty catalogue, reload, the 1-hour view and the sort raise no message, and both count
// labels read 0.
TEST_F(BoardListPaneTest, EmptyListCountsZeroEverywhere) {
    Catalogue("");
    Start();
    window.OnCommand(Command::Reload);
    window.OnCommand(Command::View1Hour);
    window.OnCommand(Command::SortForRestore);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(view.boardCount, "板数： 0");
    EXPECT_EQ(view.boardCountHint, "/0");
}

} // namespace
} // namespace stashkit
