// The undo of the last restore from the Edit menu: what it puts back, what it leaves alone,
// when it may be asked for, and how it reports.

#include "app/command.hpp"
#include "backup/restore_run.hpp"
#include "resources/version.h"
#include "tests/support/backup_world.hpp"
#include "tests/support/main_window_rig.hpp"
#include "tests/support/packed_time.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stashkit {
namespace {

using namespace stashkit::testing;

// The info files' time before any restore; ExpectAsBefore requires the undo to put exactly this
// time back.
const PackedTime kInfoTime = Packed(2026, 12, 17, 8, 31);
// The info text before the restore; the restore rewrites it (see ExpectRestored), and the undo
// must return these exact bytes.
const std::string kInfo = "[Info]\r\ndatetime=2004/02/29 10:00:00\r\nTitle=x";
// The Yes/No question every undo asks first; answering No must leave all files untouched.
const std::string kQuestion = "前回の書き戻しを取り消して、書き戻す前のスレッド一覧に戻しますか？";
// Shown alone when no undo is kept, in place of the question.
const std::string kNothingToUndo = "取り消せる書き戻しがありません。";
// The restore keeps its copies of replaced files here; once an undo completes, this folder must be
// gone.
const std::string kUndoFolder = kStore + "undo";

// Boards are passed as "server\\folder", and kLog must end in a separator, since nothing is
// inserted between them.
std::string ListOf(const std::string& board) {
    return kLog + board + "\\subject.txt";
}
std::string InfoOf(const std::string& board) {
    return kLog + board + "\\subject.inf";
}

// Three boards restored from 002; "gone" had no thread list any more, "quiet" is not ticked.
struct UndoWorld : BackupWorld {
    // Before the restore, each list holds its board's name with time kMorning, each info file
    // holds kInfo, and 002 holds a differing backup of each list, so every restore and undo shows
    // in the bytes.
    UndoWorld() {
        ThreadList("s1\\news", "damaged", kMorning);
        ThreadList("s1\\live", "live", kMorning);
        ThreadList("s2\\gone", "gone", kMorning);
        ThreadList("s1\\quiet", "quiet", kMorning);
        for (const char* board : {"s1\\news", "s1\\live", "s2\\gone", "s1\\quiet"}) {
            files.AddFile(InfoOf(board), kInfo, kInfoTime);
        }
        files.AddFile(kStore + "002\\news.txt", "news backup", kYesterday);
        files.AddFile(kStore + "002\\live.txt", "live backup", kYesterday);
        files.AddFile(kStore + "002\\gone.txt", "gone backup", kYesterday);
        files.AddFile(kStore + "002\\quiet.txt", "quiet backup", kYesterday);
    }
    // The default rows 0 to 2 tick news, live and gone and leave quiet unticked. The list of
    // "gone" is removed only after Start, so the board stays listed with no list, and the undo
    // must delete the list the restore creates.
    void StartAndTick(std::set<std::size_t> rows = {0, 1, 2}) {
        Start(Line2ch("ニュース", "s1", "news") + Line2ch("Live", "s1", "live") +
              Line2ch("Gone", "s2", "gone") + Line2ch("Quiet", "s1", "quiet"));
        files.RemoveFile(ListOf("s2\\gone")); // the board is still listed
        window.OnCommand(Command::RestoreFrom002);
        Tick(rows);
    }
    // Unticking all four rows first means only `rows` stay ticked, whatever an earlier call
    // ticked; the selection is then cleared so later commands see none.
    void Tick(const std::set<std::size_t>& rows) {
        view.selected = {0, 1, 2, 3};
        window.OnCommand(Command::UntickSelected);
        view.selected = rows;
        window.OnCommand(Command::TickSelected);
        view.selected = {};
    }
    // Clearing the shown boxes keeps later Texts() checks to what the undo shows.
    void Restore() {
        window.OnCommand(Command::Restore);
        ASSERT_EQ(boxes.Texts(), std::vector<std::string>{"書き戻し完了"});
        boxes.shown.clear();
    }
    // Every thread list and info file as it was before the restore, with its time.
    void ExpectAsBefore(const std::vector<std::string>& boards) {
        // Only boards that had a list before appear here; for any other, such as "gone", the list
        // must be absent and its folder must hold the info file alone.
        const std::map<std::string, std::string> lists{
            {"s1\\news", "damaged"}, {"s1\\live", "live"}, {"s1\\quiet", "quiet"}};
        for (const std::string& board : boards) {
            SCOPED_TRACE(board);
            if (const auto list = lists.find(board); list != lists.end()) {
                EXPECT_EQ(files.Bytes(ListOf(board)), list->second);
                EXPECT_EQ(files.Time(ListOf(board)), kMorning);
            } else {
                EXPECT_FALSE(files.HasFile(ListOf(board))) << "it was not there before";
            }
            EXPECT_EQ(files.Bytes(InfoOf(board)), kInfo);
            EXPECT_EQ(files.Time(InfoOf(board)), kInfoTime);
            // Comparing the whole folder listing also catches any stray file the restore or undo
            // leaves beside the pair.
            const std::vector<std::string> beside =
                lists.count(board) != 0 ? std::vector<std::string>{"subject.inf", "subject.txt"}
                                        : std::vector<std::string>{"subject.inf"};
            EXPECT_EQ(files.Tree(kLog + board), beside);
        }
    }
    // How a board looks after a restore: the backup bytes in the list and the info file rewritten
    // with another DateTime line and a closing CRLF.
    void ExpectRestored(const std::string& board, const std::string& backup) {
        SCOPED_TRACE(board);
        EXPECT_EQ(files.Bytes(ListOf(board)), backup);
        EXPECT_EQ(files.Bytes(InfoOf(board)),
                  "[Info]\r\nDateTime=2003/02/28 10:00:00\r\nTitle=x\r\n");
    }
    bool UndoEnabled() const { return view.enabled.at(Command::UndoRestore); }
};

// Joining the gtest fixture and UndoWorld lets TEST_F bodies use the world's members directly.
struct UndoRunTest : ::testing::Test, UndoWorld {};

TEST_F(UndoRunTest, EveryListAndInfoFileTheRestoreReplacedComesBackWithItsTime) {
    StartAndTick();
    EXPECT_FALSE(UndoEnabled()) << "no restore to undo yet";
    Restore();
    EXPECT_TRUE(UndoEnabled());

    ClickButton(Command::UndoRestore);
    // The question comes first, with its own caption and Yes/No buttons; the completion message
    // follows with the plain caption.
    ASSERT_EQ(boxes.Texts(), (std::vector<std::string>{kQuestion, "書き戻しの取り消し完了"}));
    EXPECT_EQ(boxes.shown[0].caption, "Stashkit - 書き戻しの取り消し");
    EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(boxes.shown[1].caption, "Stashkit");
    ExpectAsBefore({"s1\\news", "s1\\live", "s2\\gone", "s1\\quiet"});
    EXPECT_EQ(files.Bytes(kStore + "002\\news.txt"), "news backup") << "the backup stays";
    // Removing the undo folder is what turns the menu item off and makes a second undo report
    // nothing to undo.
    EXPECT_FALSE(files.HasFolder(kUndoFolder)) << "nothing is left to undo";
    EXPECT_FALSE(UndoEnabled());
    ExpectButtonReady(MainButton::Restore);

    // A second undo has nothing to put back.
    boxes.shown.clear();
    window.OnCommand(Command::UndoRestore);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kNothingToUndo});
}

// Levels 9, 7, 5 and 3 show the completion message and level 1 does not; the question shows at
// every level.
TEST_F(UndoRunTest, TheCompletionMessageFollowsTheReportLevelAsTheRestoresDoes) {
    for (const auto& [report, shown] :
         {std::pair{9, true}, {7, true}, {5, true}, {3, true}, {1, false}}) {
        SCOPED_TRACE(report);
        // Each level needs a fresh world, since its restore and undo change the files.
        UndoWorld world;
        world.Start(Line2ch("ニュース", "s1", "news"), report);
        world.window.OnCommand(Command::RestoreFrom002);
        world.Tick({0});
        world.window.OnCommand(Command::Restore);
        world.boxes.shown.clear();
        world.window.OnCommand(Command::UndoRestore);
        std::vector<std::string> expected{kQuestion};
        if (shown) {
            expected.push_back("書き戻しの取り消し完了");
        }
        EXPECT_EQ(world.boxes.Texts(), expected);
        world.ExpectAsBefore({"s1\\news"});
    }
}

TEST_F(UndoRunTest, AnswerNoChangesNothing) {
    StartAndTick();
    Restore();
    // The whole drive tree is compared, so a No may not even create or remove a file.
    const std::vector<std::string> before = files.Tree("C:");
    // The queued answer No is taken by the question, so the undo stops before touching anything.
    boxes.answers = {MsgResult::No};
    window.OnCommand(Command::UndoRestore);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kQuestion});
    EXPECT_EQ(files.Tree("C:"), before);
    // The undo stays kept after a No, so the item is still enabled.
    ExpectRestored("s1\\news", "news backup");
    EXPECT_TRUE(UndoEnabled());
}

// Quillby read a board after the restore: its list and info file are newer than anything the
// undo kept, so both stay; the other boards come back and the report says why one did not. A
// list Quillby saved again with the bytes the restore wrote is the restore's all the same.
TEST_F(UndoRunTest, AListWrittenSinceTheRestoreIsLeftAloneAndCounted) {
    StartAndTick();
    Restore();
    // New bytes and a new time: the list is newer than the restore, so the undo leaves it and its
    // info file alone.
    files.AddFile(ListOf("s1\\live"), "live read again", Packed(2026, 12, 17, 9, 30));
    files.AddFile(InfoOf("s1\\live"), "DateTime=2026/12/17 09:30:00\r\n");
    // Same bytes as restored, another time: what the restore wrote.
    files.AddFile(ListOf("s2\\gone"), "gone backup", Packed(2026, 12, 17, 9, 31));

    ClickButton(Command::UndoRestore);
    // The totals count the three ticked boards: one left alone as an error and two put back. The
    // unticked "quiet" board is not counted.
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{
                  kQuestion, "全ての書き戻しを取り消すことはできませんでした。\r\n\r\n"
                             "エラー ：\t1件\r\n"
                             "成功　：\t2件\r\n"
                             "------------\r\n"
                             "総数 ：\t3件\r\n"
                             "\r\n"
                             "書き戻しの後で Quillby が書き換えたスレッド一覧が1件あったため、"
                             "その板はそのまま残してあります。"}));
    ExpectAsBefore({"s1\\news", "s1\\quiet", "s2\\gone"});
    EXPECT_EQ(files.Bytes(ListOf("s1\\live")), "live read again");
    EXPECT_EQ(files.Bytes(InfoOf("s1\\live")), "DateTime=2026/12/17 09:30:00\r\n");
    EXPECT_FALSE(UndoEnabled()) << "what is left alone will not be put back later either";
    ExpectButtonReady(MainButton::Restore);
}

// A failed copy-back counts as an error but keeps the undo, and the report has no line about
// rewritten lists; a second try once copies work puts back the rest.
TEST_F(UndoRunTest, AListThatCannotBePutBackKeepsTheUndoForAnotherTry) {
    StartAndTick();
    Restore();
    files.copyFailures.insert(ListOf("s1\\live"));
    window.OnCommand(Command::UndoRestore);
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{kQuestion,
                                        "全ての書き戻しを取り消すことはできませんでした。\r\n\r\n"
                                        "エラー ：\t1件\r\n"
                                        "成功　：\t2件\r\n"
                                        "------------\r\n"
                                        "総数 ：\t3件"}));
    ExpectRestored("s1\\live", "live backup");
    ExpectAsBefore({"s1\\news", "s2\\gone"});
    EXPECT_TRUE(UndoEnabled());

    // With failures cleared, the retry succeeds, and the boards already put back stay as before.
    files.copyFailures.clear();
    boxes.shown.clear();
    window.OnCommand(Command::UndoRestore);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{kQuestion, "書き戻しの取り消し完了"}));
    ExpectAsBefore({"s1\\news", "s1\\live", "s2\\gone"});
    EXPECT_FALSE(UndoEnabled());
}

TEST_F(UndoRunTest, WithoutARestoreTheItemIsDisabledAndTheCommandRefused) {
    StartAndTick();
    EXPECT_FALSE(UndoEnabled());
    const std::vector<std::string> before = files.Tree("C:");
    window.OnCommand(Command::UndoRestore);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kNothingToUndo});
    EXPECT_EQ(files.Tree("C:"), before);
    EXPECT_FALSE(UndoEnabled());
}

// Each restore replaces the kept undo: only one list copy, one info copy and the journal remain,
// so the undo returns "live" and leaves "news" restored.
TEST_F(UndoRunTest, ASecondRestoreReplacesTheUndoOfTheFirst) {
    StartAndTick({0});
    Restore();
    Tick({1});
    Restore();
    EXPECT_EQ(files.Tree(kUndoFolder),
              (std::vector<std::string>{"0001.inf", "0001.txt", "journal.txt"}))
        << "the first restore's copies are gone";

    window.OnCommand(Command::UndoRestore);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{kQuestion, "書き戻しの取り消し完了"}));
    ExpectAsBefore({"s1\\live"});
    ExpectRestored("s1\\news", "news backup");
}

// A restore whose ticked rows all fail touches no list: the undo of the one before stays.
TEST_F(UndoRunTest, ARestoreThatReplacesNothingKeepsTheUndoBeforeIt) {
    StartAndTick({0});
    Restore();
    // Without its backup, the only ticked row of the second restore fails, so that restore
    // replaces nothing.
    files.RemoveFile(kStore + "002\\live.txt");
    Tick({1});
    window.OnCommand(Command::Restore);
    boxes.shown.clear();
    EXPECT_TRUE(UndoEnabled());
    window.OnCommand(Command::UndoRestore);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{kQuestion, "書き戻しの取り消し完了"}));
    // The undo put back comes from the first restore, returning "news"; "live" was never touched.
    ExpectAsBefore({"s1\\news", "s1\\live"});
}

// Nothing is replaced, so the undo of the restore before stays offered and still works.
TEST_F(UndoRunTest, ARestoreThatCannotKeepWhatItReplacesReplacesNothing) {
    // A full next undo folder makes saving the first copy fail. The restore stops before writing
    // any list, names the copy it could not save, writes no error log and removes the half-made
    // folder.
    StartAndTick({0});
    Restore();
    Tick({1, 2});
    files.fullFolders.insert(store.NextUndo());
    ClickButton(Command::Restore);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{
                                 "書き戻しを取り消せるように書き戻す前のファイルを保存できませんで"
                                 "した。\r\n(C:\\Tools\\Stashkit\\backup\\undo-next\\0001.txt)\r\n"
                                 "書き戻し作業を中止します。スレッド一覧は書き換えていません。"});
    ExpectAsBefore({"s1\\live", "s2\\gone"});
    EXPECT_FALSE(files.HasFile(kProgram + "ErrorLog.txt"));
    EXPECT_FALSE(files.HasFolder(store.NextUndo())) << "nothing half kept";
    EXPECT_TRUE(UndoEnabled()) << "the earlier undo is still the last one";
    ExpectButtonReady(MainButton::Restore);

    boxes.shown.clear();
    window.OnCommand(Command::UndoRestore);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{kQuestion, "書き戻しの取り消し完了"}));
    ExpectAsBefore({"s1\\news", "s1\\live", "s2\\gone"});
}

// A restore of an earlier session, run before this window starts, of "news" and "live";
// killed at step `stopAt` (0: never).
void RestoreBeforeTheStart(UndoWorld& world, int stopAt) {
    // Removes gone's list as StartAndTick does, but ticks rows directly and calls the restore
    // without the window, as an earlier session would.
    world.files.RemoveFile(ListOf("s2\\gone"));
    BoardRows rows;
    for (const char* folder : {"news", "live"}) {
        BoardRow row;
        row.Name = folder;
        row.Server = "s1";
        row.Folder = folder;
        row.Checked = true;
        rows.push_back(row);
    }
    ErrorLog log(STASHKIT_VERSION_TEXT, "now", world.store.Generation(2), kLog);
    // Resetting the counter makes stopAt count steps from the restore's first file operation; the
    // Killed thrown there is swallowed, and stopAt is cleared so later steps run.
    world.files.operations = 0;
    world.files.stopAt = stopAt;
    try {
        RestoreThreadLists(world.files, world.dateFormats, rows, world.store, 2, kLog,
                           NoSharedNames, log);
    } catch (const Killed&) {
    }
    world.files.stopAt = 0;
}

// The step whose kill leaves the list of "live" replaced and its info file not yet.
int StepAfterTheLastList() {
    // Kills the restore at each step in turn, in a fresh world each time, until the list of "live"
    // holds its backup. Its info file must still hold kInfo then, showing that the list is written
    // before its info file.
    for (int k = 1; k < 1000; ++k) {
        UndoWorld trial;
        RestoreBeforeTheStart(trial, k);
        if (trial.files.Bytes(ListOf("s1\\live")) == "live backup") {
            EXPECT_EQ(trial.files.Bytes(InfoOf("s1\\live")), kInfo);
            return k;
        }
    }
    ADD_FAILURE() << "the restore never stood half done";
    return 0;
}

// An undo left by an earlier session is offered from the start; a restore of that session
// killed between a list and its info file is settled first, so that the list goes back.
TEST_F(UndoRunTest, AnUndoOfAnEarlierSessionIsOfferedAtStartAndAKilledRestoreSettled) {
    // The whole case leaves "live" restored at start. In the killed case, Start already returns
    // "live" to its old list before any undo, and the undo then still puts back "news" too.
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "whole");
        UndoWorld world;
        RestoreBeforeTheStart(world, killed ? StepAfterTheLastList() : 0);
        world.Start(Line2ch("ニュース", "s1", "news") + Line2ch("Live", "s1", "live"));
        EXPECT_TRUE(world.UndoEnabled());
        if (killed) {
            world.ExpectAsBefore({"s1\\live"});
        } else {
            world.ExpectRestored("s1\\live", "live backup");
        }
        world.window.OnCommand(Command::UndoRestore);
        EXPECT_EQ(world.boxes.Texts(),
                  (std::vector<std::string>{kQuestion, "書き戻しの取り消し完了"}));
        world.ExpectAsBefore({"s1\\news", "s1\\live"});
    }
}

} // namespace
} // namespace stashkit
