// The runs over the store: the backup and restore commands, their reports and the error log,
// over an in-memory Quillby and store.

#include "app/command.hpp"
#include "backup/run_messages.hpp"
#include "resources/version.h"
#include "tests/support/backup_world.hpp"
#include "tests/support/main_window_rig.hpp"
#include "tests/support/packed_time.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <utility>

namespace stashkit {
namespace {

using namespace stashkit::testing;

// Gives each TEST_F one BackupWorld whose files, window, view and boxes are used directly. Tests
// that loop over cases build a fresh BackupWorld per case instead, so no state carries from one
// case to the next.
struct StoreRunsTest : ::testing::Test, BackupWorld {};

TEST_F(StoreRunsTest, BackupCopiesEveryBoardShiftsAndRefreshesTheColumn) {
    StartWithBoards();
    // Three earlier generations, each holding only news.txt and dated yesterday, so a copied time
    // can be told apart from them.
    files.AddFile(kStore + "001\\news.txt", "previous", kYesterday);
    files.AddFile(kStore + "002\\news.txt", "older", kYesterday);
    files.AddFile(kStore + "003\\news.txt", "oldest", kYesterday);
    // The column and the button caption follow the chosen source generation, here 002.
    window.OnCommand(Command::RestoreFrom002);

    // The run shifts 001 to 002 and 002 to 003, drops the old 003, and fills 001 with the three
    // boards' current lists.
    ClickButton(Command::Backup);
    EXPECT_EQ(files.Tree(kStore + "001"),
              (std::vector<std::string>{"abc_def.txt", "news.txt", "sports.txt"}));
    EXPECT_EQ(files.Bytes(kStore + "001\\news.txt"), "news s1");
    // The copy keeps the list's own last write time rather than the time of the run.
    EXPECT_EQ(files.LastWriteTime(kStore + "001\\news.txt"), kMorning);
    EXPECT_EQ(files.Bytes(kStore + "002\\news.txt"), "previous");
    EXPECT_EQ(files.Bytes(kStore + "003\\news.txt"), "older");
    // The column shows the chosen generation, which now holds the run before.
    EXPECT_EQ(view.Column(2),
              (std::vector<std::string>{"2026/12/16 21:00:00", "NotFound", "NotFound"}));
    EXPECT_EQ(view.backupCaption, "バックアップ (002)");
    // A positive count shows the view was repainted while the run was going on.
    EXPECT_GT(view.paintNowCount, 0);

    ASSERT_EQ(boxes.Texts(), std::vector<std::string>{"バックアップ完了"});
    EXPECT_EQ(boxes.shown[0].caption, "Stashkit");
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::None);
    // There is one entry per box shown, so a second box here would fail the test.
    ASSERT_EQ(seenWhileBoxOpen.size(), 1U);
    EXPECT_TRUE(seenWhileBoxOpen[0].backupEnabled) << "the run is over before the message";
    ExpectButtonReady(MainButton::Backup);
}

// Report level 9 shows both completion boxes; 7, 5 and 3 show only the restore's; 1 shows neither.
TEST_F(StoreRunsTest, CompletionMessagesFollowTheReportLevel) {
    const struct {
        int report;
        bool backupDone;
        bool restoreDone;
    } levels[] = {
        {9, true, true}, {7, false, true}, {5, false, true}, {3, false, true}, {1, false, false}};
    for (const auto& level : levels) {
        SCOPED_TRACE(level.report);
        BackupWorld fixture;
        fixture.StartWithBoards(level.report);
        // The backup comes first so that 001 holds a copy for the restore that follows.
        fixture.window.OnCommand(Command::Backup);
        // Row 2's info file gets a valid DateTime so its restore can complete.
        fixture.files.AddFile(kLog + "s1\\abc\\def\\subject.inf",
                              "DateTime=2026/12/17 08:30:00\r\n");
        fixture.view.selected = {2};
        fixture.window.OnCommand(Command::TickSelected);
        fixture.window.OnCommand(Command::Restore);
        std::vector<std::string> expected;
        if (level.backupDone) {
            expected.push_back("バックアップ完了");
        }
        if (level.restoreDone) {
            expected.push_back("書き戻し完了");
        }
        EXPECT_EQ(fixture.boxes.Texts(), expected);
    }
}

// One board's list is gone. The report counts one error and two successes out of three, the other
// two lists are copied into 001, and the column shows the new time with an unpadded hour.
TEST_F(StoreRunsTest, MissingThreadListIsCountedInTheReportAndTheOthersAreCopied) {
    StartWithBoards();
    files.RemoveFile(kLog + "s2\\sports\\subject.txt");
    ClickButton(Command::Backup);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"全てをバックアップできませんでした。\r\n\r\n"
                                                      "エラー ：\t1件\r\n"
                                                      "成功　：\t2件\r\n"
                                                      "------------\r\n"
                                                      "総数 ：\t3件"});
    EXPECT_EQ(files.Tree(kStore + "001"), (std::vector<std::string>{"abc_def.txt", "news.txt"}));
    EXPECT_EQ(view.backupCaption, "バックアップ (001)");
    EXPECT_EQ(view.Column(2)[0], "2026/12/17 8:30:00");
    ASSERT_EQ(seenWhileBoxOpen.size(), 1U);
    EXPECT_FALSE(seenWhileBoxOpen[0].backupEnabled) << "disabled while its report is open";
    EXPECT_FALSE(seenWhileBoxOpen[0].busy) << "no wait cursor over a message";
    ExpectButtonReady(MainButton::Backup);

    // Commands that arrive while the report is open start nothing.
    ThreadList("s1\\news", "news s1 again", kMorning);
    // Cleared so that the count below covers only the run started next.
    boxes.shown.clear();
    // The hook fires when the run's first box opens and clears itself first, so the Backup and
    // Restore sent from inside it cannot re-enter it. Neither command may show a box or shift the
    // store again.
    boxes.onShow = [this](const ShownBox&) {
        boxes.onShow = nullptr;
        window.OnCommand(Command::Backup);
        window.OnCommand(Command::Restore);
    };
    window.OnCommand(Command::Backup);
    EXPECT_EQ(boxes.shown.size(), 1U);
    // 002 holding what was 001 shows the store was shifted once, not twice.
    EXPECT_EQ(files.Bytes(kStore + "002\\news.txt"), "news s1") << "shifted once";
}

// An earlier run's set-aside generation that will not go (a file in it held open) stops
// neither a backup nor a restore.
TEST_F(StoreRunsTest, ASetAsideGenerationThatWillNotGoStopsNoRun) {
    // The note names the set-aside folder that could not be deleted. It comes before each run's
    // own report, once for the backup and again for the restore.
    const std::string note =
        "次のフォルダを削除できませんでした。次回、もう一度削除を試みます。\r\n"
        "　C:\\Tools\\Stashkit\\backup\\retired";
    StartWithBoards();
    // An earlier run's, whose deletion a program holding a file in it stopped.
    files.AddFile(kStore + "retired\\old.txt", "x");
    // A file held open keeps the retired folder from being deleted.
    files.heldOpen.insert(kStore + "retired\\old.txt");
    files.AddFile(kStore + "001\\news.txt", "previous", kYesterday);
    ClickButton(Command::Backup);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{note, "バックアップ完了"}));
    EXPECT_EQ(files.Bytes(kStore + "002\\news.txt"), "previous");
    EXPECT_EQ(files.Bytes(kStore + "001\\news.txt"), "news s1");
    // The retired folder is still there after the backup, with its file intact.
    EXPECT_EQ(files.Tree(kStore + "retired"), std::vector<std::string>{"old.txt"});

    boxes.shown.clear();
    // A valid info file, so the ticked board can be restored whole.
    files.AddFile(kLog + "s1\\news\\subject.inf", "DateTime=2026/12/17 08:30:00\r\n");
    view.selected = {0};
    window.OnCommand(Command::TickSelected);
    // Restore from 002, which after the backup holds what 001 held before.
    window.OnCommand(Command::RestoreFrom002);
    ClickButton(Command::Restore);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{note, "書き戻し完了"}));
    EXPECT_EQ(files.Bytes(kLog + "s1\\news\\subject.txt"), "previous");
}

// The message of a store whose "001" cannot be made ready, in full.
const std::string kPreparationFailedAt001 =
    "バックアップ用フォルダの準備に失敗しました。\r\n"
    "\r\n"
    "　フォルダ C:\\Tools\\Stashkit\\backup\\001 を\r\n"
    "　表示しているウィンドウがある場合は、それを閉じた後で\r\n"
    "　（エクスプローラの場合は他のフォルダを表示させて）、\r\n"
    "\r\n"
    "再度、バックアップ作業を行ってください。";

// A non-empty 003 and a refused rename of 001 each stop the run before anything is copied, each
// with its own message. 001 keeps its content and the column stays blank.
TEST_F(StoreRunsTest, PreparationFailuresShowTheirMessagesAndCopyNothing) {
    const std::string store = "C:\\Tools\\Stashkit\\backup";
    const std::string preparation = kPreparationFailedAt001;
    const struct {
        const char* name;
        std::function<void(MemoryFileSystem&)> fail;
        std::string message;
    } cases[] = {
        {"not empty", [&](MemoryFileSystem& f) { f.AddFile(store + "\\003\\a.doc", "x"); },
         "C:\\Tools\\Stashkit\\backup\\003 を空にして下さい。"},
        {"rename 001",
         [&](MemoryFileSystem& f) { f.renameFailures[store + "\\001"] = kAccessDenied; },
         preparation},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BackupWorld fixture;
        fixture.StartWithBoards();
        fixture.files.AddFile(kStore + "001\\news.txt", "previous", kYesterday);
        fixture.files.AddFolder(kStore + "002");
        // The case's fault is applied after the world starts and before the button is clicked.
        c.fail(fixture.files);
        fixture.ClickButton(Command::Backup);
        EXPECT_EQ(fixture.boxes.Texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(fixture.files.Bytes(kStore + "001\\news.txt"), "previous");
        EXPECT_EQ(fixture.view.Column(2), std::vector<std::string>(3, "")) << "not refreshed";
        fixture.ExpectButtonReady(MainButton::Backup);
    }
}

// With no boards the run still reports completion but leaves the store as it was: no shift, and
// the existing 003 untouched.
TEST_F(StoreRunsTest, AnEmptyListLeavesTheStoreAsItIs) {
    Start("");
    files.AddFile(kStore + "003\\old.txt", "3");
    window.OnCommand(Command::Backup);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"バックアップ完了"});
    EXPECT_EQ(files.Tree("C:\\Tools\\Stashkit\\backup"),
              (std::vector<std::string>{"003\\", "003\\old.txt"}));
    EXPECT_GT(view.paintNowCount, 0);
    ExpectButtonReady(MainButton::Backup);
}

// When every copy fails, the generations are kept as they were and the report adds a line saying
// 001 to 003 were left in place.
TEST_F(StoreRunsTest, CopiesThatAllFailLeaveTheGenerationsAndSaySo) {
    StartWithBoards();
    files.AddFile(kStore + "001\\news.txt", "previous", kYesterday);
    files.AddFile(kStore + "002\\news.txt", "older", kYesterday);
    // The log folder went away after the list was read.
    for (const char* board : {"s1\\news", "s2\\sports", "s1\\abc\\def"}) {
        files.RemoveFile(kLog + board + "\\subject.txt");
    }
    const std::vector<std::string> storeBefore = files.Tree("C:\\Tools\\Stashkit\\backup");
    ClickButton(Command::Backup);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{
                                 "全てをバックアップできませんでした。\r\n\r\n"
                                 "エラー ：\t3件\r\n"
                                 "成功　：\t0件\r\n"
                                 "------------\r\n"
                                 "総数 ：\t3件\r\n"
                                 "\r\n"
                                 "バックアップフォルダ (001～003) は前回のまま残してあります。"});
    EXPECT_EQ(files.Tree("C:\\Tools\\Stashkit\\backup"), storeBefore);
    EXPECT_EQ(files.Bytes(kStore + "001\\news.txt"), "previous");
    ExpectButtonReady(MainButton::Backup);
}

// A second press with nothing read in between: a backup like any other, but 001 stays the
// only generation.
TEST_F(StoreRunsTest, ABackupWithNothingNewCompletesWithoutANewGeneration) {
    // A second backup with no newly read lists leaves the store as the first one left it: 002
    // stays empty and the caption stays at 001.
    StartWithBoards();
    ClickButton(Command::Backup);
    const std::vector<std::string> store = files.Tree("C:\\Tools\\Stashkit\\backup");
    boxes.shown.clear();
    ClickButton(Command::Backup);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"バックアップ完了"});
    EXPECT_EQ(files.Tree("C:\\Tools\\Stashkit\\backup"), store);
    EXPECT_EQ(files.Tree(kStore + "002"), std::vector<std::string>{});
    EXPECT_EQ(view.backupCaption, "バックアップ (001)");
    EXPECT_EQ(view.Column(2), (std::vector<std::string>{"2026/12/17 8:30:00", "2026/12/16 21:00:00",
                                                        "2026/12/16 21:00:00"}));
    ExpectButtonReady(MainButton::Backup);
}

// Three 3 MiB lists must be copied while only 2.5 MiB is free, so 6.5 MiB is missing, which the
// message gives as about 7 MB. The run copies nothing and leaves the column blank.
TEST_F(StoreRunsTest, AFullDiskSaysHowMuchRoomIsMissingAndKeepsTheGenerations) {
    StartWithBoards();
    files.AddFile(kStore + "001\\news.txt", "previous", kYesterday);
    const std::vector<std::string> store = files.Tree("C:\\Tools\\Stashkit\\backup");
    // Room for about 2.5 MB more; three lists of 3 MB each are to be copied.
    files.AddFile(kLog + "s1\\news\\subject.txt", std::string(3 << 20, 'n'), kMorning);
    files.AddFile(kLog + "s2\\sports\\subject.txt", std::string(3 << 20, 's'), kMorning);
    files.AddFile(kLog + "s1\\abc\\def\\subject.txt", std::string(3 << 20, 'a'), kMorning);
    // Capacity is set after the large lists are added, so exactly 5 << 19 = 2,621,440 bytes stay
    // free.
    files.capacity = files.UsedBytes() + (5 << 19);
    ClickButton(Command::Backup);
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"バックアップ先のディスクの空き容量が足りません。\r\n"
                                       "あと約 7 MB の空きが必要です。"});
    EXPECT_EQ(files.Tree("C:\\Tools\\Stashkit\\backup"), store);
    EXPECT_EQ(files.Bytes(kStore + "001\\news.txt"), "previous");
    EXPECT_EQ(view.Column(2), std::vector<std::string>(3, "")) << "not refreshed";
    ASSERT_EQ(seenWhileBoxOpen.size(), 1U);
    EXPECT_FALSE(seenWhileBoxOpen[0].backupEnabled) << "disabled while its message is open";
    ExpectButtonReady(MainButton::Backup);
}

// Boards whose backup files are one file on Windows: "news" on two servers (one of them has no
// thread list and is known only to the catalogue), "abc\def" beside "abc_def", "Live" beside
// "live". Only the board with a name of its own is written back.
TEST_F(StoreRunsTest, ABackupNameTwoBoardsShareIsNeverWrittenBack) {
    // Each board gets a current list and a valid info file, so only the shared names can make a
    // restore fail.
    for (const char* board :
         {"s1\\news", "s1\\abc_def", "s1\\Live", "s3\\live", "s1\\solo", "s1\\abc\\def"}) {
        ThreadList(board, std::string("current ") + board, kMorning);
        files.AddFile(kLog + board + "\\subject.inf", "DateTime=2026/12/17 08:30:00\r\n");
    }
    // The 2ch catalogue also lists News2 on s2, which has no thread list. The last argument adds
    // Deep, the board at s1\abc\def, whose backup name equals Flat's abc_def.txt.
    Start(Line2ch("News", "s1", "news") + Line2ch("News2", "s2", "news") +
              Line2ch("Flat", "s1", "abc_def") + Line2ch("Upper", "s1", "Live") +
              Line2ch("Lower", "s3", "live") + Line2ch("Solo", "s1", "solo"),
          9, "machi\t1\tDeep\t0\t0\t0\t0\thttp:\ts1\tabc\tdef\t0\t0\t0\t0\t0\r\n");
    // A backup file exists for every name, so each refusal below comes from a shared name and not
    // from a missing file.
    for (const char* name : {"news.txt", "abc_def.txt", "Live.txt", "live.txt", "solo.txt"}) {
        files.AddFile(kStore + "001\\" + name, std::string("backup ") + name, kYesterday);
    }
    // There are six rows and News2 is not among them, so a name can be shared with a board that
    // has no row.
    ASSERT_EQ(view.Column(0),
              (std::vector<std::string>{"News", "Flat", "Upper", "Lower", "Solo", "Deep"}));
    view.selected = {0, 1, 2, 3, 4, 5};
    window.OnCommand(Command::TickSelected);
    ClickButton(Command::Restore);

    // Only Solo has a backup name of its own and is written back; the other five keep their
    // current lists.
    EXPECT_EQ(files.Bytes(kLog + "s1\\solo\\subject.txt"), "backup solo.txt");
    for (const char* board : {"s1\\news", "s1\\abc_def", "s1\\Live", "s3\\live", "s1\\abc\\def"}) {
        EXPECT_EQ(files.Bytes(kLog + board + "\\subject.txt"), std::string("current ") + board);
    }
    const std::string log = files.Bytes(kProgram + "ErrorLog.txt");
    // Each refused board is logged as NotFound with its backup name, and the footer counts five
    // errors and one success out of six.
    EXPECT_NE(log.find("NotFound\tNews\tnews.txt\r\n"
                       "NotFound\tFlat\tabc_def.txt\r\n"
                       "NotFound\tUpper\tLive.txt\r\n"
                       "NotFound\tLower\tlive.txt\r\n"
                       "NotFound\tDeep\tabc_def.txt\r\n"
                       "\r\n"
                       "エラー：5\t成功：1\t\t総数：6\r\n"),
              std::string::npos)
        << log;

    // The backup keeps one file for each shared name and says why those boards are errors.
    boxes.shown.clear();
    // The backup counts four errors and two successes out of six and explains the shared names in
    // its report.
    ClickButton(Command::Backup);
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"全てをバックアップできませんでした。\r\n\r\n"
                                       "エラー ：\t4件\r\n"
                                       "成功　：\t2件\r\n"
                                       "------------\r\n"
                                       "総数 ：\t6件\r\n"
                                       "\r\n"
                                       "フォルダ名が同じでバックアップファイルを共有する板が4件あり"
                                       "、その板は書き戻しできません。"});
    // Flat and Deep share abc_def.txt, and the file holds the list of Flat, the row listed above
    // Deep.
    EXPECT_EQ(files.Bytes(kStore + "001\\abc_def.txt"), "current s1\\abc_def") << "the upper row";
}

// Three ticked boards restored from 002: two come back, one has no backup file.
// "ニュース", "Live" and "Gone" ticked for a restore from 002, which holds no copy of "Gone".
struct RestoreWorld : BackupWorld {
    // Four boards whose info files spell the key datetime in lower case, with 002 holding backups
    // for all of them except Gone. The first three rows are ticked, the source is set to 002, and
    // the start-up boxes are cleared.
    RestoreWorld() {
        ThreadList("s1\\news", "damaged", kMorning);
        ThreadList("s1\\live", "live", kMorning);
        ThreadList("s2\\gone", "gone", kMorning);
        ThreadList("s1\\quiet", "quiet", kMorning);
        Start(Line2ch("ニュース", "s1", "news") + Line2ch("Live", "s1", "live") +
              Line2ch("Gone", "s2", "gone") + Line2ch("Quiet", "s1", "quiet"));
        for (const char* board : {"s1\\news", "s1\\live", "s2\\gone", "s1\\quiet"}) {
            files.AddFile(kLog + board + "\\subject.inf",
                          "[Info]\r\ndatetime=2004/02/29 10:00:00\r\nTitle=x");
        }
        files.AddFile(kStore + "002\\news.txt", "news backup", kYesterday);
        files.AddFile(kStore + "002\\live.txt", "live backup", kYesterday);
        files.AddFile(kStore + "002\\quiet.txt", "quiet backup", kYesterday);
        window.OnCommand(Command::RestoreFrom002);
        view.selected = {0, 1, 2};
        window.OnCommand(Command::TickSelected);
        // The selection is cleared so a later tick command touches only the rows a test selects.
        view.selected = {};
        boxes.shown.clear();
    }
    std::string ListBefore() const { return view.Column(1)[0]; }
};
struct RestoreTest : ::testing::Test, RestoreWorld {};

TEST_F(RestoreTest, TickedBoardsComeBackWithTheirTimesAndInfoFilesMovedBackAYear) {
    // Removing the list leaves the board on the list, and the restore recreates its file from 002.
    files.RemoveFile(kLog + "s2\\gone\\subject.txt"); // the board is still listed
    // Gone gets a backup here, so all three ticked boards can be restored.
    files.AddFile(kStore + "002\\gone.txt", "gone backup", kYesterday);
    // An earlier error log, which a run with no errors must leave untouched.
    files.AddFile(kProgram + "ErrorLog.txt", "earlier run");
    const std::vector<std::string> timesBefore = view.Column(1);

    ClickButton(Command::Restore);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"書き戻し完了"});
    for (const char* board : {"news", "live"}) {
        SCOPED_TRACE(board);
        const std::string folder = kLog + "s1\\" + board + "\\";
        EXPECT_EQ(files.Bytes(folder + "subject.txt"), std::string(board) + " backup");
        // The restored list carries the backup's last write time.
        EXPECT_EQ(files.LastWriteTime(folder + "subject.txt"), kYesterday);
        // The info file's DateTime goes back one year, so 2004/02/29 becomes 2003/02/28 because
        // 2003 has no 29 February. The key is rewritten as DateTime and the file now ends with a
        // line break.
        EXPECT_EQ(files.Bytes(folder + "subject.inf"),
                  "[Info]\r\nDateTime=2003/02/28 10:00:00\r\nTitle=x\r\n");
    }
    EXPECT_EQ(files.Bytes(kLog + "s2\\gone\\subject.txt"), "gone backup");
    // Quiet is not ticked, so both of its files stay byte for byte as they were, lower-case key
    // included.
    EXPECT_EQ(files.Bytes(kLog + "s1\\quiet\\subject.txt"), "quiet") << "not ticked";
    EXPECT_EQ(files.Bytes(kLog + "s1\\quiet\\subject.inf"),
              "[Info]\r\ndatetime=2004/02/29 10:00:00\r\nTitle=x");
    EXPECT_EQ(files.Bytes(kProgram + "ErrorLog.txt"), "earlier run");
    EXPECT_EQ(view.Column(1), timesBefore) << "a restore does not refresh the list";
    ExpectButtonReady(MainButton::Restore);
}

// Gone has no backup, Live's copy fails, and Quiet's info file has two DateTime keys that differ
// only in case. The info error shows first in its own box, and the report then counts three errors
// and one success out of four.
TEST_F(RestoreTest, FailuresAreCountedReportedAndLoggedWhileTheOthersGoOn) {
    // "Gone" has no backup file; its log folder is gone too.
    files.RemoveFile(kLog + "s2\\gone\\subject.txt");
    files.RemoveFile(kLog + "s2\\gone\\subject.inf");
    // "Live" cannot be written back; "Quiet" (now ticked) has a broken info file.
    files.copyFailures.insert(kLog + "s1\\live\\subject.txt");
    // Both keys count as DateTime, so the file holds more than one.
    files.AddFile(kLog + "s1\\quiet\\subject.inf", "DateTime=1\r\ndatetime=2\r\n");
    view.selected = {3};
    window.OnCommand(Command::TickSelected);
    boxes.shown.clear();

    ClickButton(Command::Restore);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{
                                 "エラー：inf内のDateTimeキーが一つではありません。",
                                 "全てを書き戻しできませんでした。\r\n\r\n"
                                 "エラー ：\t3件\r\n"
                                 "成功　：\t1件\r\n"
                                 "------------\r\n"
                                 "総数 ：\t4件",
                             }));
    EXPECT_EQ(files.Bytes(kLog + "s1\\news\\subject.txt"), "news backup");
    EXPECT_EQ(files.Bytes(kLog + "s1\\live\\subject.txt"), "live");
    EXPECT_EQ(files.Bytes(kLog + "s1\\quiet\\subject.txt"), "quiet backup")
        << "the thread list stays restored when its info file fails";
    // The log is rewritten with a header naming source and target, one line per failed copy and
    // the counts. A failed copy is logged as WriteErr with the path under the log folder, or as
    // NotFound with the backup name. Quiet's info error gets no line.
    EXPECT_EQ(files.Bytes(kProgram + "ErrorLog.txt"),
              "Stashkit  Version " STASHKIT_VERSION_TEXT "    2026/12/17 9:05:08\r\n"
              "\r\n"
              "  Source： C:\\Tools\\Stashkit\\backup\\002\\\r\n"
              "  Target： C:\\Quillby\\log\r\n"
              "________________________________________\r\n"
              "\r\n"
              "\r\n"
              "WriteErr\tLive\t\\s1\\live\\subject.txt\r\n"
              "NotFound\tGone\tgone.txt\r\n"
              "\r\n"
              "エラー：3\t成功：1\t\t総数：4\r\n");
    ExpectButtonReady(MainButton::Restore);
}

// A missing info file, a DateTime that is not a date, and an info file that cannot be written each
// show an error box with the Stashkit caption. The run still goes on to its report, the fourth
// box.
TEST_F(RestoreTest, InfoFileErrorsAreShownPerBoardAndTheRunGoesOn) {
    files.RemoveFile(kLog + "s1\\news\\subject.inf");
    files.AddFile(kLog + "s1\\live\\subject.inf", "DateTime=yesterday\r\n");
    files.unwritable.insert(kLog + "s2\\gone\\subject.inf");
    // Gone gets a backup, so its list is restored even though its info file cannot be written.
    files.AddFile(kStore + "002\\gone.txt", "gone backup", kYesterday);
    ClickButton(Command::Restore);
    const std::vector<std::string> errors{
        "ファイル C:\\Quillby\\log\\s1\\news\\subject.inf は開けません.",
        "'yesterday' は日付または時刻ではありません.",
        "ファイル C:\\Quillby\\log\\s2\\gone\\subject.inf を作成できません."};
    ASSERT_EQ(boxes.shown.size(), 4U);
    for (std::size_t i = 0; i < errors.size(); ++i) {
        EXPECT_EQ(boxes.shown[i].text, errors[i]);
        EXPECT_EQ(boxes.shown[i].icon, MsgIcon::Error);
        EXPECT_EQ(boxes.shown[i].caption, "Stashkit");
    }
    EXPECT_NE(boxes.shown[3].text.find("エラー ：\t3件"), std::string::npos);
    const std::string log = files.Bytes(kProgram + "ErrorLog.txt");
    // Adding 7, the length of the searched marker, skips to the footer; nothing lies between them,
    // so the info errors left no log lines.
    EXPECT_EQ(log.substr(log.find("_\r\n\r\n\r\n") + 7), "\r\nエラー：3\t成功：0\t\t総数：3\r\n")
        << "no log line for an info file";
    EXPECT_EQ(files.Bytes(kLog + "s2\\gone\\subject.txt"), "gone backup");
}

// With everything unticked, the restore is refused with the no-tick message. With 003 as the
// source, a folder that does not exist, it is refused with a message naming that folder.
TEST_F(RestoreTest, NothingStartsWithoutTickOrSource) {
    view.selected = {0, 1, 2};
    window.OnCommand(Command::UntickSelected);
    ClickButton(Command::Restore);
    window.OnCommand(Command::RestoreFrom003);
    view.selected = {0};
    window.OnCommand(Command::TickSelected);
    ClickButton(Command::Restore);
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{
                  "チェックが入っていません。\r\n書き戻し作業を中止します。",
                  "書き戻し元のフォルダが見つかりません。\r\n"
                  "(C:\\Tools\\Stashkit\\backup\\003)\r\n"
                  "書き戻し作業を中止します。\r\n"
                  "\r\n"
                  "設定(T)→書き戻し元のフォルダ(S) で、別のフォルダを選択してみてください\r\n"
                  "(※消失した\\003フォルダは、次のバックアップ時に自動で作成されます)"}));
    EXPECT_EQ(files.Bytes(kLog + "s1\\news\\subject.txt"), "damaged");
    // Neither refused run writes an error log.
    EXPECT_FALSE(files.HasFile(kProgram + "ErrorLog.txt"));
    ExpectButtonReady(MainButton::Restore);
}

// Removing live.txt makes one board fail, so an error log must be written. Because the log is
// unwritable, its error box comes after the report.
TEST_F(RestoreTest, AnErrorLogThatCannotBeWrittenIsReportedAfterTheReport) {
    files.RemoveFile(kStore + "002\\live.txt");
    files.unwritable.insert(kProgram + "ErrorLog.txt");
    ClickButton(Command::Restore);
    ASSERT_EQ(boxes.shown.size(), 2U);
    EXPECT_EQ(boxes.shown[1].text, "ファイル C:\\Tools\\Stashkit\\ErrorLog.txt を作成できません.");
    EXPECT_EQ(boxes.shown[1].icon, MsgIcon::Error);
    ExpectButtonReady(MainButton::Restore);
}

// A run killed between two renames of its rotation: "002" has become "003", "001" still
// stands, the complete staging folder waits to become "001".
void LeaveAHalfDoneRotation(MemoryFileSystem& files) {
    files.AddFile(kStore + "retired\\news.txt", "oldest", kYesterday);
    files.AddFile(kStore + "003\\news.txt", "older", kYesterday);
    files.AddFile(kStore + "001\\news.txt", "previous", kYesterday);
    files.AddFile(kStore + "staging\\news.txt", "newest", kMorning);
}

TEST_F(StoreRunsTest, TheStoreIsWholeFromTheStartAndARestoreReadsItsNewestGeneration) {
    LeaveAHalfDoneRotation(files);
    StartWithBoards();
    // Start-up finishes the rotation: staging becomes 001, the old 001 becomes 002, and retired
    // and staging are gone.
    EXPECT_EQ(files.Tree("C:\\Tools\\Stashkit\\backup"),
              (std::vector<std::string>{"001\\", "001\\news.txt", "002\\", "002\\news.txt", "003\\",
                                        "003\\news.txt"}));
    EXPECT_EQ(files.Bytes(kStore + "002\\news.txt"), "previous");
    EXPECT_EQ(files.Bytes(kStore + "003\\news.txt"), "older");

    files.AddFile(kLog + "s1\\news\\subject.inf", "DateTime=2026/12/17 08:30:00\r\n");
    view.selected = {0};
    window.OnCommand(Command::TickSelected);
    // The restore takes news from 001, which now holds the content that was in staging.
    ClickButton(Command::Restore);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"書き戻し完了"});
    EXPECT_EQ(files.Bytes(kLog + "s1\\news\\subject.txt"), "newest");
}

// The store is settled apart from the window's thread at start. A close that comes meanwhile
// (the taskbar's, a shutdown tool's) waits for the settling and is then carried out; no
// command gets through in between.
TEST_F(StoreRunsTest, ACloseWhileTheStoreIsSettledAtStartIsCarriedOutAfterwards) {
    LeaveAHalfDoneRotation(files);
    int closesAsked = 0;
    // Runs while the start-up recovery is under way. The close is refused and the Backup command
    // is ignored, and the close count is saved at that moment to show the close was asked for only
    // later.
    view.whileRunning = [&](RunKind kind) {
        if (kind == RunKind::Recovery) {
            EXPECT_FALSE(window.FormClose()) << "not while the store is half settled";
            window.OnCommand(Command::Backup);
            closesAsked = view.closeRequests;
        }
    };
    StartWithBoards();
    // Recovery was the only run taken off the window's thread.
    EXPECT_EQ(view.runsApart, std::vector<RunKind>{RunKind::Recovery});
    EXPECT_EQ(closesAsked, 0);
    // The refused close was asked for once more after the settling ended.
    EXPECT_EQ(view.closeRequests, 1);
    EXPECT_EQ(files.Bytes(kStore + "001\\news.txt"), "newest") << "the settling went through";
    EXPECT_TRUE(window.FormClose()) << "the close the window then gets goes through";
}

// Windows does not wait for a sort's check, which only reads the lists; ended during one, the
// window still saves its settings. During a run that changes files it saves nothing: Windows
// waits for such a run, and a session ended anyway finds the run's state half made.
TEST_F(StoreRunsTest, TheSessionsEndSavesTheSettingsDuringASortsCheckOnly) {
    // A sort's check and a backup, each interrupted at its first step by the end of the session.
    for (const Command command : {Command::SortForRestore, Command::Backup}) {
        SCOPED_TRACE(static_cast<int>(command));
        BackupWorld world;
        world.StartWithBoards();
        const int writesBefore = world.files.WriteCount(kIni);
        // The hook clears itself so the session ends only once.
        world.view.runControl.onStep = [&] {
            world.view.runControl.onStep = nullptr;
            world.window.SessionEnds();
        };
        world.window.OnCommand(command);
        // Only during the sort's check is the settings file written, once; the backup writes
        // nothing.
        EXPECT_EQ(world.files.WriteCount(kIni) - writesBefore,
                  command == Command::SortForRestore ? 1 : 0);
    }
}

// A store whose interrupted rotation cannot be finished is said so at start-up, and no
// restore reads it.
TEST_F(StoreRunsTest, AStoreThatCannotBeSettledIsToldAtStartAndRefusesARestore) {
    const std::string blocked = kPreparationFailedAt001;
    LeaveAHalfDoneRotation(files);
    // A refused rename of 001 keeps the interrupted rotation from being finished.
    files.renameFailures[kStore + "001"] = kAccessDenied;
    ThreadList("s1\\news", "news s1", kMorning);
    // The world is built by hand here. The ini names the Quillby program and log folder, the 2ch
    // catalogue has one board, and the machi catalogue and ngword.bak are empty.
    files.AddFile(kIni, "[Quil]\r\nExe=C:\\Quillby\\Qlb.exe\r\nLogDir=C:\\Quillby\\log\r\n");
    files.AddFile(kConfig + "board.2ch", Line2ch("News", "s1", "news"));
    files.AddFile(kConfig + "board.machi", "");
    files.AddFile(kConfig + "ngword.bak", "");
    window.FormCreate();
    window.FormShow();
    // Start-up shows the preparation failure for 001 as its only box.
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{blocked});

    boxes.shown.clear();
    view.selected = {0};
    window.OnCommand(Command::TickSelected);
    ClickButton(Command::Restore);
    // The restore is refused with the same message, and the list stays unchanged.
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{blocked});
    EXPECT_EQ(files.Bytes(kLog + "s1\\news\\subject.txt"), "news s1");
    ExpectButtonReady(MainButton::Restore);
}

// Another Stashkit works on the store: a run says so in one box and touches nothing; the
// start leaves the settling of the store to the other one.
TEST_F(StoreRunsTest, AStoreAnotherStashkitHoldsIsLeftToIt) {
    LeaveAHalfDoneRotation(files);
    // The store is locked by another Stashkit, so every run here is refused.
    files.lockedByOthers.insert("C:\\Tools\\Stashkit\\backup");
    StartWithBoards();
    // Taken after start-up, so the comparison covers only the runs.
    const std::vector<std::string> before = files.Tree("C:\\Tools\\Stashkit\\backup");
    view.selected = {0};
    window.OnCommand(Command::TickSelected);
    for (const Command command : {Command::Backup, Command::Restore}) {
        SCOPED_TRACE(static_cast<int>(command));
        boxes.shown.clear();
        ClickButton(command);
        // One box says another Stashkit is using the store, and neither the store nor the list
        // changes.
        EXPECT_EQ(boxes.Texts(),
                  std::vector<std::string>{"別の Stashkit がバックアップフォルダを使用中です。\r\n"
                                           "しばらく待ってから、もう一度行ってください。"});
        EXPECT_EQ(files.Tree("C:\\Tools\\Stashkit\\backup"), before);
        EXPECT_EQ(files.Bytes(kLog + "s1\\news\\subject.txt"), "news s1");
    }
    ExpectButtonReady(MainButton::Restore);
}

// The user stops a backup at any list: the store stays exactly as it was, and the report says so.
TEST_F(StoreRunsTest, AStoppedBackupLeavesEveryGenerationAsItWas) {
    // Stopping after 0 to 3 progress steps covers a stop before any list and a stop after each of
    // the three.
    for (int stopAfter = 0; stopAfter <= 3; ++stopAfter) {
        SCOPED_TRACE("stopped after " + std::to_string(stopAfter) + " progress steps");
        BackupWorld world;
        world.StartWithBoards();
        world.files.AddFile(kStore + "001\\news.txt", "previous", kYesterday);
        world.files.AddFile(kStore + "002\\news.txt", "older", kYesterday);
        world.files.AddFile(kStore + "003\\news.txt", "oldest", kYesterday);
        const std::vector<std::string> before = world.files.Tree(kStore);
        world.view.runControl.stopAfterSteps = stopAfter;
        world.window.OnCommand(Command::Backup);
        // Wherever the stop falls, the report is the same and the store tree matches the snapshot.
        EXPECT_EQ(world.boxes.Texts(), std::vector<std::string>{kBackupStopped});
        EXPECT_EQ(world.files.Tree(kStore), before);
        EXPECT_EQ(world.files.Bytes(kStore + "001\\news.txt"), "previous");
        // The run went apart from the window's thread as a backup.
        EXPECT_EQ(world.view.runsApart.back(), RunKind::Backup);
        world.ExpectButtonReady(MainButton::Backup);
    }
}

// Stopped before any of its boards, a restore ends after the last whole one: the boards before
// it restored with their info files, the others as they were. It says what it did, and its undo
// takes back exactly what it replaced.
TEST(StoppedRestoreTest, EndsAfterAWholeBoardAndCanBeUndone) {
    const char* const boards[] = {"s1\\news", "s1\\live", "s2\\gone"};
    // nullptr marks Gone, which 002 has no copy of, so Gone stays as it was even when it counts as
    // done.
    const char* const restored[] = {"news backup", "live backup", nullptr}; // 002 lacks "gone"
    for (int done = 0; done < 3; ++done) {
        SCOPED_TRACE(std::to_string(done) + " boards done");
        RestoreWorld world;
        std::map<std::string, std::string> before;
        // Snapshot of every file under the log folder; tree entries ending in a backslash are
        // folders and are skipped.
        for (const std::string& path : world.files.Tree(kLog)) {
            if (path.back() != '\\') {
                before[path] = world.files.Bytes(kLog + path);
            }
        }
        // One step more than done, so the run stops after done whole boards.
        world.view.runControl.stopAfterSteps = done + 1;
        world.window.OnCommand(Command::Restore);
        EXPECT_EQ(world.boxes.Texts(), std::vector<std::string>{RestoreStoppedReport(0, done, 3)});
        for (int board = 0; board < 3; ++board) {
            SCOPED_TRACE(boards[board]);
            const std::string list = kLog + boards[board] + "\\subject.txt";
            const std::string info = kLog + boards[board] + "\\subject.inf";
            // Boards before the stop that have a backup are restored with their info date moved
            // back; the rest match the snapshot.
            if (board < done && restored[board] != nullptr) {
                EXPECT_EQ(world.files.Bytes(list), restored[board]);
                EXPECT_NE(world.files.Bytes(info).find("DateTime=2003/02/28"), std::string::npos);
            } else {
                EXPECT_EQ(world.files.Bytes(list),
                          before.at(boards[board] + std::string("\\subject.txt")));
                EXPECT_EQ(world.files.Bytes(info),
                          before.at(boards[board] + std::string("\\subject.inf")));
            }
        }
        // Undo is offered only once some board was replaced; with done at 1, News already was.
        EXPECT_EQ(world.view.IsEnabled(Command::UndoRestore), done > 0)
            << "a restore that replaced nothing leaves nothing to undo";

        world.boxes.shown.clear();
        world.view.runControl.stopAfterSteps = -1;
        // The queued Yes answers the question the undo asks.
        world.boxes.answers.push_back(MsgResult::Yes);
        world.window.OnCommand(Command::UndoRestore);
        // After the undo, every file under the log folder matches the snapshot again.
        for (const auto& [path, bytes] : before) {
            EXPECT_EQ(world.files.Bytes(kLog + path), bytes) << path;
        }
    }
}

} // namespace
} // namespace stashkit
