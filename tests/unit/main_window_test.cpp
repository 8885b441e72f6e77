/*
 * Drives the main window through a rig of fakes (in-memory files, a recorder of message boxes, a
 * scripted folder settings dialog and a view that keeps marks, position, caption and timer) and
 * checks what start-up, commands, menus, the timer and the close paths leave behind. Each test
 * seeds the settings file at kIni, or leaves it absent, before FormCreate, because loading and
 * placing the marks happen there. Tests that loop over cases build a fresh rig for each case so no
 * files, marks or boxes carry over between cases.
 */
#include "app/command.hpp"
#include "resources/version.h"
#include "tests/support/main_window_rig.hpp"
#include "tests/support/packed_time.hpp"

#include <gtest/gtest.h>

namespace stashkit {
namespace {

using namespace stashkit::testing;

// Serves both as the fixture base and, in TheSessionsEndSavesAsAClose, as a world built anew for
// each case.
struct MainWindowWorld : MainWindowRig {
    // Quillby where the settings file places it by default, its last end judged without a box.
    MainWindowWorld() { files.AddFile("C:\\Program Files\\Quillby\\config\\ngword.bak", ""); }

    // The ini must exist before FormCreate reads it; an empty string gives a file with no keys,
    // which loads without a box and leaves every value at its default.
    void StartWith(const std::string& ini) {
        files.AddFile(kIni, ini);
        window.FormCreate();
    }
};

// Joins the gtest fixture with the world so test bodies reach files, window, view, boxes and
// dialog directly.
struct MainWindowTest : ::testing::Test, MainWindowWorld {};

// With no ini, FormCreate shows one box and opens the folder dialog with firstStart set; the
// scripted user points the host exe path at another folder, and the end status is then judged from
// that folder's two config files rather than from the default one the world adds.
TEST_F(MainWindowTest, FirstStartCreatesLoadsThenJudgesFromTheFolderChosenThere) {
    files.AddFile("C:\\Quillby\\config\\ngword.bak", "", Packed(2026, 12, 16, 20, 0, 0));
    files.AddFile("C:\\Quillby\\config\\qlb.fav", "", Packed(2026, 12, 16, 23, 0, 0));
    dialog.user = [](Settings& settings) {
        settings.HostExePath = "C:\\Quillby\\Qlb.exe";
        return true;
    };
    window.FormCreate();
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"始めに､フォルダ設定を行ってください."}));
    EXPECT_EQ(window.HostEndStatus(), "ok");
    EXPECT_TRUE(view.iconLoaded);
    EXPECT_EQ(view.caption, "Stashkit  " STASHKIT_VERSION_TEXT);
    ASSERT_EQ(dialog.calls.size(), 1U);
    EXPECT_TRUE(dialog.calls[0].firstStart);
    // First-start values (All, ReportAlways) differ from the built-in Hour1 that stays when
    // start-up stops early.
    EXPECT_EQ(window.CurrentSettings().AgeFilter, AgeFilterValue::All);
    EXPECT_EQ(window.CurrentSettings().Report, ReportLevel::ReportAlways);
    EXPECT_TRUE(view.IsChecked(Command::ViewAll));
    EXPECT_EQ(view.position.X, 192);
    EXPECT_EQ(view.position.Y, 108);
    // The timer is only enabled by FormShow, as TimerActsOnTickStartDelayPlusTwo shows.
    EXPECT_FALSE(view.timerEnabled) << "the window is not shown yet";
}

// The ini is absent and cannot be written, so the first write fails; only the last two of the
// three boxes are checked, and the dialog never opens, so start-up stops before the folder
// settings.
TEST_F(MainWindowTest, FailedFirstWriteStopsStartUpWithTwoBoxes) {
    files.unwritable.insert(kIni);
    window.FormCreate();
    ASSERT_EQ(boxes.shown.size(), 3U);
    EXPECT_EQ(boxes.shown[1].text, "Iniファイル作成に失敗しました.");
    EXPECT_EQ(boxes.shown[2].text, "ファイル " + kIni + " を作成できません.");
    EXPECT_EQ(boxes.shown[2].caption, "Stashkit");
    EXPECT_EQ(boxes.shown[2].icon, MsgIcon::Error);
    EXPECT_TRUE(dialog.calls.empty());
    EXPECT_EQ(window.CurrentSettings().AgeFilter, AgeFilterValue::Hour1); // built-in values remain
    EXPECT_EQ(view.statusMark, "／");
    EXPECT_TRUE(view.bold.empty());
    EXPECT_EQ(view.caption, "Stashkit  " STASHKIT_VERSION_TEXT);
}

// Only the exact lowercase texts select their own view; other case ("3H"), unknown text or an
// empty value all fall back to the all view and are stored back as "all".
TEST_F(MainWindowTest, FilterSelectsItsViewAndAnyOtherTextSelectsAll) {
    const struct {
        const char* filter;
        Command item;
        const char* stored;
    } cases[] = {
        {"30m", Command::ViewHalfHour, "30m"}, {"1h", Command::View1Hour, "1h"},
        {"3h", Command::View3Hours, "3h"},     {"6h", Command::View6Hours, "6h"},
        {"1d", Command::View24Hours, "1d"},    {"3d", Command::View72Hours, "3d"},
        {"all", Command::ViewAll, "all"},      {"3H", Command::ViewAll, "all"},
        {"half", Command::ViewAll, "all"},     {"", Command::ViewAll, "all"},
    };
    for (const auto& c : cases) {
        MainWindowRig rig;
        rig.files.AddFile(kIni, std::string("[Exe]\r\nFilter=") + c.filter + "\r\n");
        rig.window.FormCreate();
        SCOPED_TRACE(c.filter);
        // Relies on the view commands being contiguous ids from ViewHalfHour to ViewAll; exactly
        // one of them may be checked.
        for (int id = static_cast<int>(Command::ViewHalfHour);
             id <= static_cast<int>(Command::ViewAll); ++id) {
            const auto item = static_cast<Command>(id);
            EXPECT_EQ(rig.view.IsChecked(item), item == c.item) << id;
        }
        EXPECT_STREQ(AgeFilterText(rig.window.CurrentSettings().AgeFilter), c.stored);
    }
}

// A missing key yields 3h, unlike an empty value, which yields all.
TEST_F(MainWindowTest, MissingFilterKeySelectsTheThreeHourView) {
    StartWith("");
    EXPECT_TRUE(view.IsChecked(Command::View3Hours));
    EXPECT_TRUE(boxes.shown.empty());
}

// A negative X is kept as loaded, not clamped.
TEST_F(MainWindowTest, SwitchMarksFollowTheLoadedSettings) {
    StartWith("[Auto]\r\nAutoBup=1\r\nExecQuil=0\r\nConfirm=1\r\n[Pos]\r\nX=-3000\r\nY=40\r\n");
    EXPECT_TRUE(view.IsChecked(Command::AutoBackup));
    EXPECT_FALSE(view.IsChecked(Command::LaunchHost));
    EXPECT_TRUE(view.IsChecked(Command::ConfirmExit));
    EXPECT_EQ(view.position.X, -3000);
    EXPECT_EQ(view.position.Y, 40);
}

// The save rewrites the whole file: Delay=3 and the unknown [Foo] section are kept, the missing
// Filter and Report are filled with 3h and 9, [Pos] comes from the view, AutoBup is 1 after the
// toggle, and [Quil] holds the default host paths; each section ends with a blank line, and there
// is a single write.
TEST_F(MainWindowTest, ClosingSavesOnceWithTheWindowPosition) {
    StartWith("[Exe]\r\nDelay=3\r\n[Foo]\r\nBar=1\r\n");
    view.position = {10, 20};
    window.OnCommand(Command::AutoBackup);
    EXPECT_TRUE(window.FormClose());
    EXPECT_EQ(files.WriteCount(kIni), 1);
    EXPECT_EQ(files.Bytes(kIni), "[Exe]\r\nDelay=3\r\nFilter=3h\r\nReport=9\r\n\r\n"
                                 "[Foo]\r\nBar=1\r\n\r\n[Pos]\r\nX=10\r\nY=20\r\n\r\n"
                                 "[Auto]\r\nAutoBup=1\r\nExecQuil=0\r\nConfirm=0\r\n\r\n"
                                 "[Quil]\r\nExe=C:\\Program Files\\Quillby\\Qlb.exe\r\n"
                                 "LogDir=C:\\Program Files\\Quillby\\log\r\n\r\n");
}

// SessionEnds saves as a close does but never shows a box; a file that could not be read at start
// gets no write even when it is readable by the session's end.
TEST_F(MainWindowTest, TheSessionsEndSavesAsAClose) {
    const struct {
        const char* name;
        std::string ini;
        bool readable;
        int writes;
    } cases[] = {
        {"an idle window", "[Exe]\r\nDelay=3\r\n", true, 1},
        {"a file not read in full at start, kept as it is", "[Auto]\r\nAutoBup=1\r\n", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindowWorld world;
        world.files.AddFile(kIni, c.ini);
        if (!c.readable) {
            world.files.unreadable.insert(kIni);
        }
        world.window.FormCreate();
        // Making the file readable again shows that the refusal comes from how start-up went, not
        // from the file's state now.
        world.files.unreadable.clear();
        // Drops the box from an unreadable start so the check below sees only boxes from the
        // session's end.
        world.boxes.shown.clear();
        world.view.position = {10, 20};
        world.window.OnCommand(Command::View1Hour);
        world.window.SessionEnds();
        EXPECT_EQ(world.files.WriteCount(kIni), c.writes);
        EXPECT_TRUE(world.boxes.shown.empty()) << "the session's end waits for no answer";
        if (c.writes == 1) {
            EXPECT_NE(world.files.Bytes(kIni).find("Filter=1h\r\n"), std::string::npos);
            EXPECT_NE(world.files.Bytes(kIni).find("[Pos]\r\nX=10\r\nY=20\r\n"), std::string::npos);
        }
    }
}

// Exit only asks the view to close; the save itself happens in FormClose.
TEST_F(MainWindowTest, ExitClosesTheWindowThroughTheSameRoute) {
    StartWith("");
    window.OnCommand(Command::Exit);
    EXPECT_EQ(view.closeRequests, 1);
}

// An unreadable file at start gives one error box and no folder dialog, so it is not taken for a
// first start.
TEST_F(MainWindowTest, SettingsUnreadableAtStartAreNeverOverwritten) {
    files.AddFile(kIni, "[Auto]\r\nAutoBup=1\r\n");
    files.unreadable.insert(kIni);
    window.FormCreate();
    ASSERT_EQ(boxes.shown.size(), 1U);
    EXPECT_EQ(boxes.shown[0].text, "ファイル " + kIni + " は開けません.");
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Error);
    EXPECT_TRUE(dialog.calls.empty());

    files.unreadable.clear(); // the scanner has let go
    // Closing still succeeds (true) but writes nothing, leaves the bytes untouched and tells the
    // user with an Ok box.
    EXPECT_TRUE(window.FormClose());
    EXPECT_EQ(files.WriteCount(kIni), 0);
    EXPECT_EQ(files.Bytes(kIni), "[Auto]\r\nAutoBup=1\r\n");
    ASSERT_EQ(boxes.shown.size(), 2U) << "the user hears that the session's changes are lost";
    EXPECT_EQ(boxes.shown[1].text,
              "設定ファイル " + kIni +
                  " は起動時に読み込めなかったため、上書きせずに終了します。\r\n"
                  "今回変更した設定は保存されていません。");
    EXPECT_EQ(boxes.shown[1].caption, "Stashkit");
    EXPECT_EQ(boxes.shown[1].buttons, MsgButtons::Ok);
}

// The file exists but is unwritable during FormCreate, which makes the load fail: the switch marks
// are never placed, and the close refuses to write just as for an unreadable file.
TEST_F(MainWindowTest, SettingsPartlyLoadedAreNotOverwrittenEither) {
    files.AddFile(kIni, "[Exe]\r\nDelay=0\r\n[Auto]\r\nAutoBup=1\r\n");
    files.unwritable.insert(kIni);
    window.FormCreate();
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"設定ファイルの読み込みに失敗しました."});
    EXPECT_FALSE(view.IsChecked(Command::AutoBackup));
    EXPECT_TRUE(view.checked.empty()) << "the designed marks stay";
    files.unwritable.clear();
    EXPECT_TRUE(window.FormClose());
    EXPECT_EQ(files.WriteCount(kIni), 0);
    EXPECT_EQ(boxes.Texts().back(), NotSavedAtCloseMessage(kIni));
}

// Unlike an unreadable start, a save that fails to read at close returns false and keeps the
// window open.
TEST_F(MainWindowTest, SaveThatCannotReadKeepsTheWindowOpen) {
    StartWith("");
    files.unreadable.insert(kIni);
    EXPECT_FALSE(window.FormClose());
    EXPECT_EQ(boxes.shown.back().text, "ファイル " + kIni + " は開けません.");
}

// ExecQuil=1 toggles to off; ConfirmExit starts off by default and toggles on.
TEST_F(MainWindowTest, SwitchesToggleTheirSettingAndMark) {
    StartWith("[Auto]\r\nExecQuil=1\r\n");
    window.OnCommand(Command::LaunchHost);
    EXPECT_FALSE(window.CurrentSettings().LaunchHost);
    EXPECT_FALSE(view.IsChecked(Command::LaunchHost));
    window.OnCommand(Command::ConfirmExit);
    EXPECT_TRUE(window.CurrentSettings().ConfirmExit);
    EXPECT_TRUE(view.IsChecked(Command::ConfirmExit));
}

// LaunchHost is enabled only while AutoBackup is on, and ConfirmExit only while both AutoBackup
// and LaunchHost are on; enabling never changes a mark.
TEST_F(MainWindowTest, SettingsMenuEnablesEachSwitchOnlyBelowAnActiveOne) {
    const struct {
        const char* ini;
        bool launchEnabled;
        bool confirmEnabled;
    } cases[] = {
        {"AutoBup=0\r\nExecQuil=1\r\nConfirm=1", false, false},
        {"AutoBup=1\r\nExecQuil=0\r\nConfirm=1", true, false},
        {"AutoBup=1\r\nExecQuil=1\r\nConfirm=0", true, true},
    };
    for (const auto& c : cases) {
        MainWindowRig rig;
        rig.files.AddFile(kIni, std::string("[Auto]\r\n") + c.ini + "\r\n");
        rig.window.FormCreate();
        rig.window.OnMenuOpen(MainPopup::Settings);
        SCOPED_TRACE(c.ini);
        EXPECT_EQ(rig.view.IsEnabled(Command::LaunchHost), c.launchEnabled);
        EXPECT_EQ(rig.view.IsEnabled(Command::ConfirmExit), c.confirmEnabled);
        EXPECT_EQ(rig.view.IsChecked(Command::ConfirmExit),
                  std::string(c.ini).find("Confirm=1") != std::string::npos)
            << "a disabled switch keeps its mark";
    }
}

// Report=5 marks ReportQuilOnly; marks move only when the submenu opens, and ReportNone is saved
// as Report=1.
TEST_F(MainWindowTest, ReportMarkIsPlacedWhenTheSubmenuOpens) {
    StartWith("[Exe]\r\nReport=5\r\n");
    window.OnMenuOpen(MainPopup::Report);
    EXPECT_TRUE(view.IsChecked(Command::ReportQuilOnly));
    window.OnCommand(Command::ReportNone);
    EXPECT_TRUE(view.IsChecked(Command::ReportQuilOnly)) << "not before the submenu opens";
    window.OnMenuOpen(MainPopup::Report);
    EXPECT_TRUE(view.IsChecked(Command::ReportNone));
    EXPECT_FALSE(view.IsChecked(Command::ReportQuilOnly));
    EXPECT_TRUE(window.FormClose());
    EXPECT_NE(files.Bytes(kIni).find("Report=1\r\n"), std::string::npos);
}

// The close's result is not checked; only the saved Filter=1d is.
TEST_F(MainWindowTest, ViewItemsSetTheFilterThatIsSaved) {
    StartWith("");
    window.OnCommand(Command::View24Hours);
    EXPECT_TRUE(view.IsChecked(Command::View24Hours));
    EXPECT_FALSE(view.IsChecked(Command::View3Hours));
    window.FormClose();
    EXPECT_NE(files.Bytes(kIni).find("Filter=1d\r\n"), std::string::npos);
}

// After FormShow the timer stays on for delay+1 ticks and turns off on tick delay+2; for delay 2,
// ticks 1 to 3 keep it on and the fourth turns it off. Two board files exist under the default
// config folder.
TEST_F(MainWindowTest, TimerActsOnTickStartDelayPlusTwo) {
    for (int delay : {1, 2, 9}) {
        MainWindowRig rig;
        rig.files.AddFile(kIni, "[Exe]\r\nDelay=" + std::to_string(delay) + "\r\n");
        rig.files.AddFile("C:\\Program Files\\Quillby\\config\\board.2ch", "");
        rig.files.AddFile("C:\\Program Files\\Quillby\\config\\board.machi", "");
        rig.window.FormCreate();
        rig.window.FormShow();
        EXPECT_TRUE(rig.view.timerEnabled);
        for (int tick = 1; tick <= delay + 1; ++tick) {
            rig.window.StartupTimer();
            EXPECT_TRUE(rig.view.timerEnabled) << "delay " << delay << " tick " << tick;
        }
        rig.window.StartupTimer();
        EXPECT_FALSE(rig.view.timerEnabled) << "delay " << delay;
    }
}

// The text must begin with the version line and a blank line and end with CRLF.
TEST_F(MainWindowTest, AboutBoxShowsTheVersionThenAnEmptyLine) {
    StartWith("");
    window.OnCommand(Command::About);
    ASSERT_FALSE(boxes.shown.empty());
    const ShownBox& box = boxes.shown.back();
    EXPECT_EQ(box.caption, "バージョン情報");
    EXPECT_EQ(box.buttons, MsgButtons::Ok);
    EXPECT_EQ(box.text.rfind("Stashkit  Version " STASHKIT_VERSION_TEXT "\r\n\r\n", 0), 0U);
    EXPECT_EQ(box.text.substr(box.text.size() - 2), "\r\n");
}

// Outside a first start the dialog gets firstStart false, and its changes stay in memory until a
// close saves them.
TEST_F(MainWindowTest, FolderCommandChangesPathsOnlyInMemory) {
    StartWith("[Quil]\r\nLogDir=C:\\old\r\n");
    dialog.user = [](Settings& s) {
        s.HostLogDir = "D:\\new\\";
        return true;
    };
    window.OnCommand(Command::FolderSettings);
    ASSERT_EQ(dialog.calls.size(), 1U);
    EXPECT_FALSE(dialog.calls[0].firstStart);
    EXPECT_EQ(files.WriteCount(kIni), 0);
    EXPECT_EQ(window.CurrentSettings().HostLogDir, "D:\\new\\");
}

// Choosing 002 gives source 2 and unchecks 001, as in a radio group.
TEST_F(MainWindowTest, RestoreSourceItemsFormARadioGroup) {
    StartWith("");
    window.OnCommand(Command::RestoreFrom002);
    EXPECT_EQ(window.RestoreSource(), 2);
    EXPECT_TRUE(view.IsChecked(Command::RestoreFrom002));
    EXPECT_FALSE(view.IsChecked(Command::RestoreFrom001));
}

} // namespace
} // namespace stashkit
