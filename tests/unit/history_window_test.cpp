// The history window over a started main window: the Edit menu's item and what opens it, what
// the window shows once it has read, its question, and the restore of the one copy chosen.

#include "app/command.hpp"
#include "app/history_command.hpp"
#include "app/history_window.hpp"
#include "tests/support/backup_world.hpp"
#include "tests/support/main_window_rig.hpp"
#include "tests/support/packed_time.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace stashkit {
namespace {

using namespace stashkit::testing;

// Both boards' subject.inf files carry this time, so a restore or undo that changes it would show.
const PackedTime kInfoTime = Packed(2026, 12, 17, 8, 31);
// The key here is lower case; after a restore the file is rewritten with "DateTime", and the undo
// must bring back these exact bytes.
const std::string kInfo = "[Info]\r\ndatetime=2004/02/29 10:00:00\r\n";
// The question names the board by its caption and the chosen version, and points to the Edit
// menu's undo.
const std::string kQuestion =
    "「ニュース」のスレッド一覧を、バックアップ 002 の版に書き戻しますか？\r\n"
    "書き戻した後でも、編集(E)→書き戻しを元に戻す(Z) で今の一覧に戻せます。";

// The thread list and info file of a board lie in its folder below kLog.
std::string ListOf(const std::string& board) {
    return kLog + board + "\\subject.txt";
}
std::string InfoOf(const std::string& board) {
    return kLog + board + "\\subject.inf";
}

// The dialog as the logic drives it: each run works at once, and what the user does is a script
// run once the window has read.
class RecordingHistoryView : public HistoryView {
public:
    // Each field keeps only the last value the logic sent, so tests read the window's final state.
    std::string caption;
    std::vector<HistoryRowTexts> rows;
    std::string heading;
    std::vector<std::string> titles;
    std::string note;
    bool restoreEnabled = true;
    int runsApart = 0;
    bool closed = false;
    std::function<void()> whileReading;

    void SetCaption(const std::string& text) override { caption = text; }
    void ShowVersions(const std::vector<HistoryRowTexts>& shown) override { rows = shown; }
    void ShowReturning(const std::string& text, const std::vector<std::string>& lines) override {
        heading = text;
        titles = lines;
    }
    void SetNote(const std::string& text) override { note = text; }
    void SetRestoreEnabled(bool enabled) override { restoreEnabled = enabled; }
    // The work runs synchronously. whileReading runs first, letting a test act on the main window
    // while the history window counts as reading.
    void RunApart(const std::function<void()>& work) override {
        ++runsApart;
        if (whileReading) {
            whileReading();
        }
        work();
    }
    void Close() override { closed = true; }
};

class ScriptedHistoryLauncher : public HistoryDialogLauncher {
public:
    RecordingHistoryView view;
    std::function<void(HistoryWindow&, RecordingHistoryView&)> user;
    int shown = 0;

    // The user script runs only if Open left the view open. A window closed during Open, for
    // example because the store is held, never sees user actions.
    void ShowHistory(HistoryWindow& window) override {
        ++shown;
        window.Open(view);
        if (user && !view.closed) {
            user(window, view);
        }
    }
};

// Two boards; "news" has a copy in each generation, "quiet" none.
struct HistoryWorld : BackupWorld {
    ScriptedHistoryLauncher launcher;

    // "news" has a copy in each generation. 001 matches the current list, 002 drops "two" and adds
    // "three" and "four", and 003 is an empty file. "quiet" has no copy anywhere.
    HistoryWorld() {
        ThreadList("s1\\news", "1.dat<>one (1)\n2.dat<>two (1)\n", kMorning);
        ThreadList("s1\\quiet", "9.dat<>nine (1)\n", kMorning);
        for (const char* board : {"s1\\news", "s1\\quiet"}) {
            files.AddFile(InfoOf(board), kInfo, kInfoTime);
        }
        files.AddFile(kStore + "001\\news.txt", "1.dat<>one (1)\n2.dat<>two (1)\n", kMorning);
        files.AddFile(kStore + "002\\news.txt", "1.dat<>one (1)\n3.dat<>three (1)\n4.dat<>four\n",
                      kYesterday);
        files.AddFile(kStore + "003\\news.txt", "", Packed(2026, 12, 15, 12));
        // The launcher is attached before Start, so every BoardHistory command uses the scripted
        // dialog.
        window.SetHistoryDialog(launcher);
    }
    void StartAndSelect(std::set<std::size_t> rows) {
        // Row 0 is the news board ("ニュース") and row 1 is "Quiet".
        Start(Line2ch("ニュース", "s1", "news") + Line2ch("Quiet", "s1", "quiet"));
        view.selected = std::move(rows);
    }
    bool ItemEnabled() {
        // Opening the Edit menu is what refreshes the enabled state that the view records.
        window.OnMenuOpen(MainPopup::Edit);
        return view.enabled.at(Command::BoardHistory);
    }
    // The user selects `version` and presses the restore button.
    void ChooseVersion(int version) {
        // The script runs inside ShowHistory after reading, so the restore happens while the
        // command is still running.
        launcher.user = [version](HistoryWindow& history, RecordingHistoryView&) {
            history.Select(version);
            history.RestoreClicked();
        };
    }
};

struct HistoryWindowTest : ::testing::Test, HistoryWorld {};

TEST_F(HistoryWindowTest, TheItemIsEnabledForExactlyOneSelectedRow) {
    StartAndSelect({});
    EXPECT_FALSE(ItemEnabled());
    view.selected = {0, 1};
    EXPECT_FALSE(ItemEnabled());
    // The command checks the selection itself, not only the menu state, so two selected rows open
    // nothing.
    window.OnCommand(Command::BoardHistory);
    EXPECT_EQ(0, launcher.shown) << "a key or posted command with two rows selected";
    view.selected = {1};
    EXPECT_TRUE(ItemEnabled());
}

TEST_F(HistoryWindowTest, TheWindowShowsEachVersionOnceReadApartFromTheWindow) {
    StartAndSelect({0});
    bool modalWhileReading = false;
    launcher.view.whileReading = [&] {
        // The main window is held while the history window reads: the start-up action waits.
        view.timerEnabled = true;
        window.StartupTimer();
        modalWhileReading = ItemEnabled() == false;
    };
    window.OnCommand(Command::BoardHistory);
    ASSERT_EQ(1, launcher.shown);
    const RecordingHistoryView& shown = launcher.view;
    EXPECT_EQ("ニュース の履歴 - Stashkit", shown.caption);
    EXPECT_EQ(1, shown.runsApart);
    EXPECT_TRUE(modalWhileReading);
    // Size is the byte count: 002's three lines are 15+17+12 = 44 bytes against the current 30.
    // The next columns count threads gained and lost against the current list. 002 has "three" and
    // "four" but lacks "two", hence 2 and 1. The empty 003 shows 0 and 2 and is marked damaged.
    const std::vector<HistoryRowTexts> expected{
        {"現在", "2026/12/17 8:30:00", "30", "2", "", "", ""},
        {"001", "2026/12/17 8:30:00", "30", "2", "0", "0", "同じ"},
        {"002", "2026/12/16 21:00:00", "44", "3", "2", "1", ""},
        {"003", "2026/12/15 12:00:00", "0", "0", "0", "2", "破損"},
    };
    EXPECT_EQ(expected, shown.rows);
    EXPECT_EQ(kPickACopy, shown.heading);
    EXPECT_FALSE(shown.restoreEnabled);
    EXPECT_EQ("", shown.note);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(HistoryWindowTest, SelectingACopyShowsWhatItWouldBringBack) {
    StartAndSelect({0});
    struct Step {
        std::optional<int> version;
        std::string heading;
        std::vector<std::string> titles;
        bool enabled;
    };
    const std::vector<Step> steps{
        {2, "002 にあって現在にないスレッド： 2 件", {"three (1)", "four"}, true},
        {1, "001 にあって現在にないスレッド： 0 件", {}, true},
        {3, "003 にあって現在にないスレッド： 0 件", {}, false},
        {0, kPickACopy, {}, false},
        {std::nullopt, kPickACopy, {}, false},
    };
    launcher.user = [&](HistoryWindow& history, RecordingHistoryView& shown) {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.heading);
            history.Select(step.version);
            EXPECT_EQ(step.heading, shown.heading);
            EXPECT_EQ(step.titles, shown.titles);
            EXPECT_EQ(step.enabled, shown.restoreEnabled);
        }
        // No version is selected at this point, so the click must neither ask nor write.
        history.RestoreClicked(); // with no row: nothing is asked
    };
    window.OnCommand(Command::BoardHistory);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(files.Bytes(ListOf("s1\\news")), "1.dat<>one (1)\n2.dat<>two (1)\n");
}

TEST_F(HistoryWindowTest, ACopyIsPutBackForThatBoardAloneAfterOneQuestion) {
    StartAndSelect({0, 1});
    // Both rows are ticked so that a restore working from the ticks would visibly touch "quiet"
    // too.
    window.OnCommand(Command::TickSelected); // a restore of the ticks would take both
    view.selected = {0};
    ChooseVersion(2);
    window.OnCommand(Command::BoardHistory);
    ASSERT_EQ(boxes.Texts(), (std::vector<std::string>{kQuestion, "書き戻し完了"}));
    EXPECT_EQ(boxes.shown[0].caption, "Stashkit - この版を書き戻す");
    EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_TRUE(launcher.view.closed);

    // Both the bytes and the timestamp of 002's copy are put back.
    EXPECT_EQ(files.Bytes(ListOf("s1\\news")), "1.dat<>one (1)\n3.dat<>three (1)\n4.dat<>four\n");
    EXPECT_EQ(files.Time(ListOf("s1\\news")), kYesterday);
    EXPECT_EQ(files.Bytes(InfoOf("s1\\news")), "[Info]\r\nDateTime=2003/02/28 10:00:00\r\n");
    EXPECT_EQ(files.Bytes(ListOf("s1\\quiet")), "9.dat<>nine (1)\n") << "ticked, not chosen";
    EXPECT_EQ(files.Bytes(InfoOf("s1\\quiet")), kInfo);
    // Restoring from the history window does not change the restore source chosen in the main
    // window.
    EXPECT_EQ(window.RestoreSource(), 1) << "the restore source stays";
    EXPECT_TRUE(view.enabled.at(Command::UndoRestore));

    // The undo takes it back, as after any restore.
    boxes.shown.clear();
    window.OnCommand(Command::UndoRestore);
    EXPECT_EQ(boxes.Texts().back(), "書き戻しの取り消し完了");
    EXPECT_EQ(files.Bytes(ListOf("s1\\news")), "1.dat<>one (1)\n2.dat<>two (1)\n");
    EXPECT_EQ(files.Time(ListOf("s1\\news")), kMorning);
    EXPECT_EQ(files.Bytes(InfoOf("s1\\news")), kInfo);
}

TEST_F(HistoryWindowTest, NoPutsNothingBackAndTheWindowStaysOpen) {
    StartAndSelect({0});
    // The scripted answer makes the question return No.
    boxes.answers = {MsgResult::No};
    ChooseVersion(2);
    window.OnCommand(Command::BoardHistory);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kQuestion});
    EXPECT_FALSE(launcher.view.closed);
    EXPECT_EQ(files.Bytes(ListOf("s1\\news")), "1.dat<>one (1)\n2.dat<>two (1)\n");
    // No undo folder is created before the user confirms.
    EXPECT_FALSE(files.HasFolder(kStore + "undo"));
}

TEST_F(HistoryWindowTest, ADamagedOrMissingCopyIsNeverPutBack) {
    // Version 3 is damaged and 0 is the current list. Neither is restored, and no question is
    // asked.
    for (const int version : {3, 0}) {
        SCOPED_TRACE(version);
        HistoryWorld world;
        world.StartAndSelect({0});
        world.ChooseVersion(version);
        world.window.OnCommand(Command::BoardHistory);
        EXPECT_TRUE(world.boxes.shown.empty());
        EXPECT_FALSE(world.launcher.view.closed);
    }
    HistoryWorld quiet;
    quiet.StartAndSelect({1});
    quiet.ChooseVersion(1);
    quiet.window.OnCommand(Command::BoardHistory);
    EXPECT_TRUE(quiet.boxes.shown.empty());
    // The quiet board has no copy in 001, so the heading says so instead of listing threads.
    EXPECT_EQ("001 にはこの板のバックアップがありません。", quiet.launcher.view.heading);
}

TEST_F(HistoryWindowTest, AnotherStashkitHoldingTheStoreIsToldAndTheWindowCloses) {
    StartAndSelect({0});
    // kStore ends in a separator; the lock is placed on the folder path without it.
    files.lockedByOthers.insert(kStore.substr(0, kStore.size() - 1));
    window.OnCommand(Command::BoardHistory);
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"別の Stashkit がバックアップフォルダを使用中です。\r\n"
                                       "しばらく待ってから、もう一度行ってください。"});
    EXPECT_TRUE(launcher.view.closed);
    // The window closes before it reads anything, so no rows are ever shown.
    EXPECT_TRUE(launcher.view.rows.empty());
}

TEST_F(HistoryWindowTest, ABackupFileTwoBoardsShareIsNamedAndRefused) {
    // Both boards use the file name "news", so no backup can be tied to one board. The window
    // names the other board and disables restore.
    ThreadList("s2\\news", "5.dat<>other (1)\n", kMorning);
    Start(Line2ch("ニュース", "s1", "news") + Line2ch("News 2", "s2", "news"));
    view.selected = {0};
    ChooseVersion(2);
    window.OnCommand(Command::BoardHistory);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(launcher.view.note, "次の板とバックアップファイル名が同じため、どの版もこの板のもの"
                                  "か確かめられず、書き戻しできません： News 2");
    EXPECT_FALSE(launcher.view.restoreEnabled);
}

} // namespace
} // namespace stashkit
