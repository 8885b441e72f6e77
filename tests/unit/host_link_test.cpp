// The window's link to Quillby: the judgement's questions and messages, the one-shot action of
// the start-up timer, starting Quillby, and the double click.

#include "app/command.hpp"
#include "tests/support/host_world.hpp"
#include "tests/support/main_window_rig.hpp"
#include "tests/support/packed_time.hpp"

#include <gtest/gtest.h>

namespace stashkit {
namespace {

using namespace stashkit::testing;

// Each test gets one HostWorld through the fixture; the table tests still build a fresh HostWorld
// per case so no state carries from one case to the next.
struct HostLinkTest : ::testing::Test, HostWorld {};

TEST_F(HostLinkTest, AMissingReferenceFileLeavesTheEndUnjudgedWhateverTheSwitch) {
    files.AddFile(kConfig + "qlb.fav", "", kLater);
    process.arguments = {"/fromquil"};
    Options options;
    options.autoKeys = "AutoBup=1\r\nExecQuil=1\r\nConfirm=0\r\n";
    Start(options);
    const int shows = view.showCount;
    // The single OK box explains how to make Quillby write ngword.bak, and it is the only box
    // shown even with Confirm=0.
    ASSERT_EQ(boxes.shown.size(), 1U);
    EXPECT_EQ(boxes.shown[0].text, "Quillbyの正常終了/異常終了を判別できませんでした。\r\n"
                                   "Quillby 内で\r\n"
                                   "  「NGワード機能 <ツール(T)→NGワード設定(N)...>」\r\n"
                                   "が使われていない可能性があります。\r\n"
                                   "\r\n"
                                   "本プログラム は、Quillby の状態を判別するために\r\n"
                                   "  <Quillbyのインストールフォルダ>\\config\\ngword.bak\r\n"
                                   "を使用します。　お手数ですが、\r\n"
                                   "\r\n"
                                   "１．Quillby の “NGワード” に何か一つ、登録して\r\n"
                                   "２．適当なスレッドを一つ表示させた後で\r\n"
                                   "３．Quillby を終了させてから、\r\n"
                                   "４．本プログラム を起動しなおして下さい。");
    EXPECT_EQ(boxes.shown[0].caption, "Stashkit");
    EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::Ok);
    // An unjudged end shows a full-width question mark in the window's text colour and makes no
    // button bold.
    EXPECT_EQ(window.HostEndStatus(), "?");
    EXPECT_EQ(view.statusMark, "？");
    EXPECT_EQ(view.statusColor, MarkColor::WindowText);
    EXPECT_TRUE(view.bold.empty());

    // Three ticks, not the single tick the switch gives when the end is judged, so the switch has
    // no effect here.
    EXPECT_EQ(TickUntilActed(), 3) << "no early action for the switch";
    EXPECT_EQ(view.showCount, shows) << "the list is left alone";
    EXPECT_FALSE(BackedUp());
    EXPECT_TRUE(shell.calls.empty());
    EXPECT_EQ(view.closeRequests, 0);
}

// ngword.bak exists but the configured program lies in a missing folder, so FormCreate asks
// whether to choose it. No skips the dialog. Yes opens it as a non-first start: a valid program
// file there makes the end judgeable ("ok"), while a cancel leads on to the unjudged-end box.
TEST_F(HostLinkTest, AMissingConfigFolderAsksAndMayTakeTheFolderFromTheDialog) {
    const struct {
        const char* name;
        MsgResult answer;
        bool chooseQuillby; // OK in the dialog with Quillby's real program file
        std::size_t boxCount;
        std::size_t dialogCalls;
        const char* status;
    } cases[] = {
        {"No", MsgResult::No, false, 1, 0, "?"},
        {"Yes, a valid program file chosen", MsgResult::Yes, true, 1, 1, "ok"},
        {"Yes, the dialog cancelled", MsgResult::Yes, false, 2, 1, "?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HostWorld world;
        world.EndedNormally();
        world.boxes.answers = {c.answer};
        world.dialog.user = [&c, &world](Settings& settings) {
            world.process.SetCurrentFolder("D:\\Browsed"); // as the dialog's choosers may
            if (c.chooseQuillby) {
                settings.HostExePath = kExe;
            }
            return c.chooseQuillby;
        };
        Options options;
        options.exe = "D:\\Gone\\Qlb.exe";
        world.WriteSettings(options);
        world.window.FormCreate();

        ASSERT_EQ(world.boxes.shown.size(), c.boxCount);
        EXPECT_EQ(world.boxes.shown[0].text, kConfigQuestion);
        EXPECT_EQ(world.boxes.shown[0].caption, "Stashkit");
        EXPECT_EQ(world.boxes.shown[0].buttons, MsgButtons::YesNo);
        // After a cancelled dialog the second box is the unjudged-end message, checked by its
        // opening words.
        if (c.boxCount == 2) {
            EXPECT_EQ(world.boxes.shown[1].text.rfind("Quillbyの正常終了", 0), 0U);
        }
        ASSERT_EQ(world.dialog.calls.size(), c.dialogCalls);
        if (c.dialogCalls == 1) {
            EXPECT_FALSE(world.dialog.calls[0].firstStart);
        }
        EXPECT_EQ(world.window.HostEndStatus(), c.status);
        // Still C:\Work after the dialog moved to D:\Browsed, so the folder is put back after the
        // dialog returns.
        EXPECT_EQ(world.process.currentFolder, "C:\\Work");
    }
}

// Without the switch the action runs on tick delay + 2: a delay of 1 acts on tick 3, and 9 on tick
// 11. With "/fromquil" it acts on the first tick even with a delay of 9.
TEST_F(HostLinkTest, TheTimerActsOnceAfterTheDelayOrAtOnceForTheSwitch) {
    const struct {
        int delay;
        std::vector<std::string> arguments;
        int ticks;
    } cases[] = {{1, {}, 3}, {2, {}, 4}, {9, {}, 11}, {9, {"/fromquil"}, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ticks);
        HostWorld world;
        world.EndedAbnormally();
        world.process.arguments = c.arguments;
        Options options;
        options.delay = c.delay;
        options.report = 1;
        world.Start(options);
        EXPECT_EQ(world.TickUntilActed(), c.ticks);
        // Either a close request or a filled first row in column 1 counts as the action having
        // run, since the switch case closes instead.
        EXPECT_TRUE(world.view.closeRequests == 1 || !world.view.Column(1)[0].empty())
            << "the action has run";
    }
}

// On a normal end the action rereads the thread lists' times into column 1, and a backup follows
// only when AutoBup is set. The finished box appears at report level 7 and not at 5.
TEST_F(HostLinkTest, ANormalEndRefreshesTheTimesAndBacksUpOnlyWithAutoBackup) {
    const struct {
        const char* name;
        const char* autoKeys;
        int report;
        bool backedUp;
        std::vector<std::string> texts;
    } cases[] = {
        {"AutoBackup off", "AutoBup=0\r\nExecQuil=1\r\nConfirm=1\r\n", 9, false, {}},
        {"auto-backup level", "AutoBup=1\r\n", 7, true, {"バックアップ完了"}},
        {"below it", "AutoBup=1\r\n", 5, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HostWorld world;
        world.EndedNormally();
        Options options;
        options.autoKeys = c.autoKeys;
        options.report = c.report;
        world.Start(options);
        world.TickUntilActed();
        // The two thread lists' times, in the list's order.
        EXPECT_EQ(world.view.Column(1),
                  (std::vector<std::string>{"2026/12/16 21:00:00", "2026/12/17 8:30:00"}));
        EXPECT_EQ(world.BackedUp(), c.backedUp);
        EXPECT_EQ(world.boxes.Texts(), c.texts);
        // Even with ExecQuil=1 and Confirm=1 in the first case, nothing is started and no close is
        // asked for.
        EXPECT_TRUE(world.shell.calls.empty());
        EXPECT_EQ(world.view.closeRequests, 0);
    }
}

// After a normal end with AutoBup and ExecQuil set, the action backs up, then opens Quillby's
// program with no parameters or folder and show value 5. It then closes at once (Confirm=0), or
// asks first and closes only on Yes.
TEST_F(HostLinkTest, AfterTheBackupQuillbyStartsAndStashkitClosesAsTheSwitchesSay) {
    const std::string question = "バックアップとQuillbyの起動に成功しました。\r\n"
                                 "終了してもよろしいですか？";
    const struct {
        const char* name;
        const char* confirm;
        MsgResult answer;
        int closes;
    } cases[] = {
        {"confirmed", "1", MsgResult::Yes, 1},
        {"declined", "1", MsgResult::No, 0},
        {"no question", "0", MsgResult::Yes, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HostWorld world;
        world.EndedNormally();
        world.boxes.answers = {c.answer};
        // Set by the box hook to record whether the timer was disabled while the exit question was
        // on screen.
        bool timerOffDuringQuestion = false;
        world.boxes.onShow = [&](const ShownBox&) {
            timerOffDuringQuestion = !world.view.timerEnabled;
        };
        Options options;
        options.autoKeys = std::string("AutoBup=1\r\nExecQuil=1\r\nConfirm=") + c.confirm + "\r\n";
        // Report level 5 keeps the backup-finished box away, so the exit question is the only box.
        options.report = 5;
        world.Start(options);
        world.TickUntilActed();

        EXPECT_TRUE(world.BackedUp());
        ASSERT_EQ(world.shell.calls.size(), 1U);
        const ShellCall& call = world.shell.calls[0];
        EXPECT_EQ(call.verb, "Open");
        EXPECT_EQ(call.file, kExe);
        EXPECT_EQ(call.parameters, "");
        EXPECT_EQ(call.folder, "");
        EXPECT_EQ(call.show, 5);
        if (std::string(c.confirm) == "1") {
            ASSERT_EQ(world.boxes.shown.size(), 1U);
            EXPECT_EQ(world.boxes.shown[0].text, question);
            EXPECT_EQ(world.boxes.shown[0].caption, "Stashkit - 終了確認");
            EXPECT_EQ(world.boxes.shown[0].buttons, MsgButtons::YesNo);
            EXPECT_TRUE(timerOffDuringQuestion);
        } else {
            EXPECT_TRUE(world.boxes.shown.empty());
        }
        EXPECT_EQ(world.view.closeRequests, c.closes);
    }
}

// A failed start or backup shows one box and asks for no close, even where the settings would
// otherwise close.
TEST_F(HostLinkTest, AFailedStartOrBackupKeepsTheWindowOpen) {
    // Quillby's program file is missing: the shell's code is shown.
    {
        HostWorld world;
        world.EndedNormally();
        // A shell result of 2 counts as a failure, and the box quotes it as the error code.
        world.shell.result = 2;
        Options options;
        options.autoKeys = "AutoBup=1\r\nExecQuil=1\r\nConfirm=1\r\n";
        options.report = 1;
        world.Start(options);
        world.TickUntilActed();
        EXPECT_EQ(world.boxes.Texts(),
                  (std::vector<std::string>{"Quilの起動に失敗しました。\r\nエラーコード：2"}));
        EXPECT_EQ(world.boxes.shown[0].caption, "Stashkit");
        EXPECT_EQ(world.view.closeRequests, 0);
    }
    // A thread list vanished after the list was filled: the backup reports it and nothing
    // starts.
    {
        HostWorld world;
        world.EndedNormally();
        Options options;
        options.autoKeys = "AutoBup=1\r\nExecQuil=1\r\nConfirm=0\r\n";
        world.Start(options);
        // The list goes only after Start has filled the view, so the gap shows up only when the
        // action backs up.
        world.files.RemoveFile(kLog + "s1\\news\\subject.txt");
        world.TickUntilActed();
        // The vanished list's row reads "NotFound", the box mentions the count of 1, and Quillby
        // is not started.
        EXPECT_EQ(world.view.Column(1)[0], "NotFound");
        ASSERT_EQ(world.boxes.shown.size(), 1U);
        EXPECT_NE(world.boxes.shown[0].text.find("1"), std::string::npos);
        EXPECT_TRUE(world.shell.calls.empty());
        EXPECT_EQ(world.view.closeRequests, 0);
    }
}

// With "/fromquil" after an abnormal end, the first tick backs up and closes. Levels 1 and 3 show
// nothing, while 5 and 9 show the finished box. A list gone before the tick gives the partial
// report (1 error, 1 success of 2), and a full disk gives the space message; both keep the window
// open.
TEST_F(HostLinkTest, StartedByQuillbyItBacksUpAndClosesOrStaysOnAFailure) {
    const std::string report = "全てをバックアップできませんでした。\r\n\r\n"
                               "エラー ：\t1件\r\n"
                               "成功　：\t1件\r\n"
                               "------------\r\n"
                               "総数 ：\t2件";
    const std::string diskFull = "バックアップ先のディスクの空き容量が足りません。\r\n"
                                 "あと約 1 MB の空きが必要です。";
    // Empty has no store yet, HoldsTheLists has folder 001 holding both lists already, and
    // OnAFullDisk leaves the disk no free bytes.
    enum class Store { Empty, HoldsTheLists, OnAFullDisk };
    const struct {
        int report;
        Store store;
        bool listGone;
        std::vector<std::string> texts;
        int closes;
    } cases[] = {
        {1, Store::Empty, false, {}, 1},
        {3, Store::Empty, false, {}, 1},
        {5, Store::Empty, false, {"バックアップ完了"}, 1},
        {9, Store::Empty, false, {"バックアップ完了"}, 1},
        {9, Store::Empty, true, {report}, 0},
        // Quillby started twice without a board read in between: a backup all the same.
        {1, Store::HoldsTheLists, false, {}, 1},
        {9, Store::HoldsTheLists, false, {"バックアップ完了"}, 1},
        {9, Store::OnAFullDisk, false, {diskFull}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.report) + " " + std::to_string(static_cast<int>(c.store)) +
                     (c.listGone ? " list gone" : ""));
        HostWorld world;
        world.EndedAbnormally();
        world.process.arguments = {"/fromquil"};
        if (c.store == Store::HoldsTheLists) {
            world.files.AddFile(kStore + "001\\news.txt", "news", kYesterday);
            world.files.AddFile(kStore + "001\\cook.txt", "cook", kMorning);
        }
        Options options;
        options.report = c.report;
        world.Start(options);
        if (c.listGone) {
            world.files.RemoveFile(kLog + "s2\\cook\\subject.txt");
        }
        if (c.store == Store::OnAFullDisk) {
            // Capacity equals what is already used, leaving no room for the backup's bytes.
            world.files.capacity = world.files.UsedBytes();
        }
        EXPECT_EQ(world.TickUntilActed(), 1);
        // Only the full disk leaves no backup; the gone list still counts as a backup with one
        // error.
        EXPECT_EQ(world.BackedUp(), c.store != Store::OnAFullDisk);
        // Whether 001 already holds lists or the disk is full, no 002 folder appears.
        if (c.store != Store::Empty) {
            EXPECT_FALSE(world.files.FolderExists(kStore + "002")) << "001 was not rotated";
        }
        EXPECT_TRUE(world.shell.calls.empty());
        EXPECT_EQ(world.view.closeRequests, c.closes);
        EXPECT_EQ(world.boxes.Texts(), c.texts);
        if (c.listGone) {
            EXPECT_EQ(world.view.Column(1),
                      (std::vector<std::string>{"2026/12/16 21:00:00", "NotFound"}));
        }
    }
}

// Quillby starts Stashkit while another one is backing up: the second says so once, backs
// nothing up and stays open, as after any failed backup.
TEST_F(HostLinkTest, StartedByQuillbyWhileAnotherStashkitHoldsTheStore) {
    EndedAbnormally();
    process.arguments = {"/fromquil"};
    // Locking this folder for other processes is what marks the store as held by another instance
    // here.
    files.lockedByOthers.insert("C:\\Tools\\Stashkit\\backup");
    Start();
    EXPECT_EQ(TickUntilActed(), 1);
    EXPECT_FALSE(BackedUp());
    EXPECT_EQ(view.closeRequests, 0);
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"別の Stashkit がバックアップフォルダを使用中です。\r\n"
                                       "しばらく待ってから、もう一度行ってください。"});
}

// Without the switch, an abnormal end sorts the list newest first and clears every check, even
// after a row was ticked. It puts the store times in column 2 and makes Restore bold, without
// backing up or showing a box.
TEST_F(HostLinkTest, AnAbnormalEndPreparesARestore) {
    EndedAbnormally();
    files.AddFile(kStore + "001\\cook.txt", "cook", kYesterday);
    Start();
    // Row 0 is ticked before the action so the test can see the action untick it.
    view.selected = {0};
    window.OnCommand(Command::TickSelected);
    TickUntilActed();
    EXPECT_EQ(view.Column(0), (std::vector<std::string>{"Cook", "News"})) << "newest first";
    EXPECT_FALSE(view.rows[0].Checked || view.rows[1].Checked);
    EXPECT_EQ(view.Column(2), (std::vector<std::string>{"2026/12/16 21:00:00", "NotFound"}));
    EXPECT_TRUE(view.bold[MainButton::Restore]);
    EXPECT_FALSE(BackedUp());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(HostLinkTest, TicksDuringTheAboutBoxStillActButARunHoldsTheActionBack) {
    // The About box asks nothing the action could spoil: the action comes on time. A close it
    // asks for waits until the box is answered, as the window refuses to close under a box.
    EndedAbnormally();
    process.arguments = {"/fromquil"};
    Options options;
    options.report = 1;
    Start(options);
    int closesWhileOpen = -1;
    // The ticks are driven from inside the box hook, that is, while the About box is on screen.
    boxes.onShow = [this, &closesWhileOpen](const ShownBox& box) {
        if (box.caption == "バージョン情報") {
            for (int tick = 0; tick < 20; ++tick) {
                window.StartupTimer();
            }
            closesWhileOpen = view.closeRequests;
        }
    };
    window.OnCommand(Command::About);
    EXPECT_TRUE(BackedUp()) << "the About box held the backup back";
    EXPECT_EQ(closesWhileOpen, 0);
    EXPECT_EQ(view.closeRequests, 1);
    // The timer is off once the action has run, so it acts only once.
    EXPECT_FALSE(view.timerEnabled);

    // A restore whose message box is open: the ticks wait until it has ended, and commands
    // that would rebuild the list are ignored.
    HostWorld world;
    // A second world without the switch. Restore with nothing ticked opens its message box, and
    // twenty ticks plus a sort command arrive while it is open.
    world.EndedAbnormally();
    world.Start(options);
    int ticksWhileOpen = 0;
    world.boxes.onShow = [&](const ShownBox&) {
        for (; ticksWhileOpen < 20; ++ticksWhileOpen) {
            world.window.StartupTimer();
        }
        world.window.OnCommand(Command::SortForRestore); // a posted F6 is ignored too
    };
    world.window.OnCommand(Command::Restore); // nothing ticked: its message box opens
    // After the box the timer is still on and the list keeps its News, Cook order, so neither the
    // ticks nor the sort acted.
    EXPECT_TRUE(world.view.timerEnabled);
    EXPECT_EQ(world.view.Column(0), (std::vector<std::string>{"News", "Cook"}));
    // The twenty ticks under the box did not count: the action still takes three ticks afterwards,
    // then sorts newest first.
    EXPECT_EQ(world.TickUntilActed(), 3);
    EXPECT_EQ(world.view.Column(0), (std::vector<std::string>{"Cook", "News"}));
}

// One tick, then a double click: the timer stops before the action runs, and column 1 is refreshed
// at once, though AutoBup=1 makes no backup.
TEST_F(HostLinkTest, ADoubleClickCallsOffThePendingActionAndRefreshesTheTimes) {
    EndedNormally();
    Options options;
    options.autoKeys = "AutoBup=1\r\n";
    Start(options);
    window.StartupTimer();
    window.FormDblClick();
    EXPECT_FALSE(view.timerEnabled);
    EXPECT_EQ(view.Column(1),
              (std::vector<std::string>{"2026/12/16 21:00:00", "2026/12/17 8:30:00"}));

    // Later, with a thread list gone, it shows the gap and raises nothing.
    files.RemoveFile(kLog + "s2\\cook\\subject.txt");
    // A second double click after a list vanished shows NotFound in its row, with no box and no
    // backup.
    window.FormDblClick();
    EXPECT_EQ(view.Column(1), (std::vector<std::string>{"2026/12/16 21:00:00", "NotFound"}));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(BackedUp());
}

// StartHost opens the program path from the settings. A failure shows the shell's result as the
// error code, and the window stays open.
TEST_F(HostLinkTest, TheHelpCommandStartsQuillbyAndStashkitStaysOpen) {
    EndedNormally();
    Start();
    window.OnCommand(Command::StartHost);
    ASSERT_EQ(shell.calls.size(), 1U);
    EXPECT_EQ(shell.calls[0].file, kExe);
    shell.result = 31; // no application is associated
    window.OnCommand(Command::StartHost);
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{"Quilの起動に失敗しました。\r\nエラーコード：31"}));
    EXPECT_EQ(view.closeRequests, 0);
}

} // namespace
} // namespace stashkit
