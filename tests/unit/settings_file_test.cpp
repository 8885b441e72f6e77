/*
 * Tests SettingsFile against an in-memory file system, scripted message boxes and a scripted
 * folder dialog, so every byte written and every message shown can be checked. A first start
 * writes the creation values before the folder dialog opens, then rewrites the file with the paths
 * the user chose. Load reads each key with its default and range. An out-of-range Delay is reset
 * and written back before its message is shown. Save rewrites only the ten keys it owns and
 * carries the other sections and keys through. Paths are trimmed with Shift-JIS in mind, so a 5C
 * trail byte is never taken for a separator.
 */
#include "settings/settings_file.hpp"

#include "platform/app_error.hpp"
#include "tests/support/fakes.hpp"
#include "tests/support/memory_file_system.hpp"

#include <gtest/gtest.h>

namespace stashkit {
namespace {

using testing::MemoryFileSystem;
using testing::ScriptedFolderDialog;
using testing::ScriptedMessageBoxes;

// Matches what SettingsFilePath gives for "C:\Tools\Stashkit.exe" in the first test below.
const std::string kIni = "C:\\Tools\\Stashkit.ini";
// Shown when Delay falls outside 1..9. The value is set to 2 and saved.
const std::string kResetMessage =
    "設定ファイル(Stashkit.ini)内の \"[Exe]-Delay\" の値を 2 にリセットしました。\r\n"
    "[Exe]-Delay の値は、 1 から 9 までの間に設定して下さい。";

// Exact bytes of a first start: each key ends in CRLF and each section ends in a blank line.
// Filter=all here, while a loaded file with no Filter key gives 3h. Y=108 is also the value a Y
// that cannot be read falls back to.
const std::string kCreated = "[Exe]\r\nDelay=2\r\nFilter=all\r\nReport=9\r\n\r\n"
                             "[Pos]\r\nX=192\r\nY=108\r\n\r\n"
                             "[Auto]\r\nAutoBup=0\r\nExecQuil=0\r\nConfirm=0\r\n\r\n"
                             "[Quil]\r\nExe=c:\\program files\\quillby\\qlb.exe\r\n"
                             "LogDir=c:\\program files\\quillby\\log\r\n\r\n";

// Members are built in declaration order, so files and boxes exist before file takes references to
// them.
struct SettingsFileTest : ::testing::Test {
    MemoryFileSystem files;
    ScriptedMessageBoxes boxes;
    ScriptedFolderDialog dialog;
    SettingsFile file{files, boxes, kIni};
    Settings settings;
};

// Only an extension of the file name itself is replaced. The dot in the folder "v1.0" is passed
// over, so ".ini" is appended. An upper-case ".EXE" is replaced too.
TEST(SettingsFilePath, ReplacesTheProgramFilesExtension) {
    EXPECT_EQ(SettingsFilePath("C:\\Tools\\Stashkit.exe"), "C:\\Tools\\Stashkit.ini");
    EXPECT_EQ(SettingsFilePath("C:\\Tools\\Other.Name.EXE"), "C:\\Tools\\Other.Name.ini");
    EXPECT_EQ(SettingsFilePath("C:\\v1.0\\Stashkit"), "C:\\v1.0\\Stashkit.ini");
    // 表 is 95 5C: its second byte is no folder separator.
    EXPECT_EQ(SettingsFilePath("C:\\\x95\x5C.exe"), "C:\\\x95\x5C.ini");
}

TEST_F(SettingsFileTest, FirstStartWritesTheCreationValuesThenTheChosenPaths) {
    // Runs inside Create and checks that the creation bytes are already on disk. Returning true
    // after setting the paths is what makes Create write them.
    dialog.user = [&](Settings& s) {
        EXPECT_TRUE(files.HasFile(kIni)) << "written before the dialog opens";
        EXPECT_EQ(files.Bytes(kIni), kCreated);
        s.HostExePath = "D:\\Quillby\\Qlb.exe";
        s.HostLogDir = "D:\\Quillby\\log\\";
        return true;
    };
    file.Create(settings, dialog);

    ASSERT_EQ(dialog.calls.size(), 1U);
    EXPECT_TRUE(dialog.calls[0].firstStart);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"始めに､フォルダ設定を行ってください."});
    EXPECT_EQ(boxes.shown[0].caption, "Stashkit");
    // The trailing backslash typed into the log folder is removed before it is stored and written.
    EXPECT_EQ(settings.HostLogDir, "D:\\Quillby\\log");
    std::string expected = kCreated;
    // 32 is the length of c:\program files\quillby\qlb.exe: 2 + 1 + 13 + 1 + 7 + 1 + 7.
    expected.replace(expected.find("c:\\program files\\quillby\\qlb.exe"), 32,
                     "D:\\Quillby\\Qlb.exe");
    // 28 is the length of c:\program files\quillby\log: 24 for c:\program files\quillby, then 1 +
    // 3.
    expected.replace(expected.find("c:\\program files\\quillby\\log"), 28, "D:\\Quillby\\log");
    EXPECT_EQ(files.Bytes(kIni), expected);
}

// With no user callback set, the dialog counts as cancelled. The file keeps its creation bytes and
// the settings keep their built-in paths.
TEST_F(SettingsFileTest, FirstStartCancelledKeepsTheCreationValues) {
    file.Create(settings, dialog);
    EXPECT_EQ(files.Bytes(kIni), kCreated);
    EXPECT_EQ(settings.HostExePath, Settings{}.HostExePath);
}

// The prompt comes first, then the failure box, then AppError. The dialog is never reached.
TEST_F(SettingsFileTest, FirstStartWriteFailureIsReportedAndThrownOn) {
    files.unwritable.insert(kIni);
    try {
        file.Create(settings, dialog);
        FAIL() << "expected the failure to be passed on";
    } catch (const AppError& error) {
        EXPECT_EQ(std::string(error.what()), "ファイル " + kIni + " を作成できません");
    }
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"始めに､フォルダ設定を行ってください.",
                                                       "Iniファイル作成に失敗しました."}));
    EXPECT_TRUE(dialog.calls.empty());
}

TEST_F(SettingsFileTest, LoadsEveryKeyWithItsDefaultsAndRanges) {
    // Each row is loaded into a fresh world. A value with trailing junk ("7x") or no value gives
    // the default, with no reset message, unlike 0, 10 or -1 in the next test. A key written with
    // a space before '=' ("Delay = 5") is not read as Delay.
    const struct {
        const char* lines; // of the file, after "[Exe]"
        int delay;
        const char* filter;
        ReportLevel report;
    } cases[] = {
        {"", 2, "3h", ReportLevel::ReportAlways},
        {"Delay=5\r\nFilter=30m\r\nReport=1", 5, "30m", ReportLevel::ReportNone},
        {"Delay= 5\r\nReport=3", 5, "3h", ReportLevel::ReportRstOnly},
        {"Delay=abc\r\nReport=5\r\nFilter=", 2, "all", ReportLevel::ReportQuilOnly},
        {"Delay= 7x\r\nReport=7\r\nFilter=3H", 2, "all", ReportLevel::ReportAutoBuOnly},
        {"Delay=\r\nReport=2", 2, "3h", ReportLevel::ReportAlways},
        {"Delay = 5\r\nReport=0", 2, "3h", ReportLevel::ReportAlways},
        {"delay=9\r\nReport=abc", 9, "3h", ReportLevel::ReportAlways},
        {"Delay=1\r\nReport=10", 1, "3h", ReportLevel::ReportAlways},
    };
    for (const auto& c : cases) {
        MemoryFileSystem files;
        ScriptedMessageBoxes boxes;
        SettingsFile file{files, boxes, kIni};
        // The header is written "[exe]", so section names match without regard to case. "delay=9"
        // shows that key names do too.
        files.AddFile(kIni, std::string("[exe]\r\n") + c.lines + "\r\n");
        Settings settings;
        const LoadOutcome outcome = file.Load(settings);
        SCOPED_TRACE(c.lines);
        EXPECT_TRUE(outcome.complete);
        EXPECT_EQ(settings.StartDelay, c.delay);
        EXPECT_STREQ(AgeFilterText(settings.AgeFilter), c.filter);
        // In these rows Report 1, 3, 5 and 7 map to None, RstOnly, QuilOnly and AutoBuOnly. 0, 2,
        // 10, "abc" and a missing key all load as ReportAlways. An empty Filter or "3H" gives all,
        // and a missing Filter gives 3h.
        EXPECT_EQ(settings.Report, c.report);
        EXPECT_TRUE(boxes.shown.empty());
        // A plain load shows no message and never writes the file.
        EXPECT_EQ(files.WriteCount(kIni), 0);
    }
}

TEST_F(SettingsFileTest, DelayOutOfRangeIsResetWrittenAtOnceAndReported) {
    // Covers below the range (0), above it (10) and a negative value (-1).
    for (const char* delay : {"0", "10", "-1"}) {
        MemoryFileSystem files;
        ScriptedMessageBoxes boxes;
        SettingsFile file{files, boxes, kIni};
        files.AddFile(kIni,
                      std::string("; note\r\n[Exe]\r\nDelay=") + delay + "\r\n[Foo]\r\nA=1\r\n");
        // Checked at the moment the box appears, which proves the write comes first.
        boxes.onShow = [&](const testing::ShownBox&) {
            EXPECT_EQ(files.WriteCount(kIni), 1) << "written before the message";
        };
        Settings settings;
        EXPECT_TRUE(file.Load(settings).complete);
        EXPECT_EQ(settings.StartDelay, 2);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kResetMessage});
        // The rewritten file keeps [Foo] but not the "; note" line before [Exe], and it ends each
        // section with a blank line.
        EXPECT_EQ(files.Bytes(kIni), "[Exe]\r\nDelay=2\r\n\r\n[Foo]\r\nA=1\r\n\r\n");
    }
}

TEST_F(SettingsFileTest, FailedResetWriteStopsLoadingWithItsOwnMessage) {
    files.AddFile(kIni, "[Exe]\r\nDelay=0\r\nReport=1\r\n[Auto]\r\nAutoBup=1\r\n"
                        "[Pos]\r\nX=5\r\n");
    files.unwritable.insert(kIni);
    // When the reset cannot be written, loading stops there. Report and AutoBackup keep the values
    // they had before Load, even though the file sets AutoBup=1.
    const LoadOutcome outcome = file.Load(settings);
    EXPECT_FALSE(outcome.complete);
    EXPECT_FALSE(outcome.position);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"設定ファイルの読み込みに失敗しました."});
    EXPECT_EQ(settings.StartDelay, 2);
    EXPECT_EQ(settings.Report, ReportLevel::ReportNone); // built-in, not the file's
    EXPECT_FALSE(settings.AutoBackup);
}

TEST_F(SettingsFileTest, LoadsSwitchesPositionAndPaths) {
    // "[AUTO]" matches [Auto]. AutoBup=2 and ExecQuil=-1 both load as true, and Confirm=on loads
    // as false.
    files.AddFile(kIni, "[Pos]\r\nX=-3000\r\nY=abc\r\n"
                        "[AUTO]\r\nAutoBup=2\r\nExecQuil=-1\r\nConfirm=on\r\n"
                        "[Quil]\r\nExe=D:\\Q\\Qlb.exe\r\nLogDir=D:\\\x83\x5C\\\r\n");
    const LoadOutcome outcome = file.Load(settings);
    ASSERT_TRUE(outcome.position);
    // A negative X is taken as it stands. The Y that cannot be read falls back to 108.
    EXPECT_EQ(outcome.position->X, -3000);
    EXPECT_EQ(outcome.position->Y, 108);
    EXPECT_TRUE(settings.AutoBackup);
    EXPECT_TRUE(settings.LaunchHost);
    EXPECT_FALSE(settings.ConfirmExit);
    EXPECT_EQ(settings.HostExePath, "D:\\Q\\Qlb.exe");
    // One backslash of its own is removed; the second byte of ソ (83 5C) stays.
    EXPECT_EQ(settings.HostLogDir, "D:\\\x83\x5C");
}

TEST_F(SettingsFileTest, PathsEndingInHalfACharacterLoseThatByte) {
    const struct {
        const char* exe;
        const char* logDir;
        const char* loadedExe;
        const char* loadedLogDir;
    } cases[] = {
        {"D:\\Q\\Qlb.exe\x81", "D:\\log\xE0", "D:\\Q\\Qlb.exe", "D:\\log"},
        {"D:\\Q\\Qlb.exe", "D:\\log\\\x9F", "D:\\Q\\Qlb.exe", "D:\\log"},
        {"D:\\\x83\x5C.exe", "D:\\\x83\x5C", "D:\\\x83\x5C.exe", "D:\\\x83\x5C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loadedLogDir);
        files.AddFile(kIni,
                      std::string("[Quil]\r\nExe=") + c.exe + "\r\nLogDir=" + c.logDir + "\r\n");
        // The same file object and settings are reused: each row overwrites the ini and loads
        // again.
        file.Load(settings);
        EXPECT_EQ(settings.HostExePath, c.loadedExe);
        EXPECT_EQ(settings.HostLogDir, c.loadedLogDir);
    }
}

TEST_F(SettingsFileTest, MissingPathsTakeTheCapitalisedDefaults) {
    files.AddFile(kIni, "");
    file.Load(settings);
    // These defaults are capitalised, unlike the lower-case paths that a first start writes in
    // kCreated.
    EXPECT_EQ(settings.HostExePath, "C:\\Program Files\\Quillby\\Qlb.exe");
    EXPECT_EQ(settings.HostLogDir, "C:\\Program Files\\Quillby\\log");
}

TEST_F(SettingsFileTest, UnreadableFileIsThrownOnByLoadAndSave) {
    files.AddFile(kIni, "[Exe]\r\n");
    files.unreadable.insert(kIni);
    const std::string expected = "ファイル " + kIni + " は開けません";
    // The try/catch inside EXPECT_THROW lets the message be checked before the exception is
    // rethrown for the macro.
    EXPECT_THROW(
        try { file.Load(settings); } catch (const AppError& e) {
            EXPECT_EQ(std::string(e.what()), expected);
            throw;
        },
        AppError);
    // Save throws on the same unreadable file and writes nothing.
    EXPECT_THROW(file.Save(settings, {}), AppError);
    EXPECT_EQ(files.WriteCount(kIni), 0);
}

TEST_F(SettingsFileTest, SaveRewritesTheTenKeysAndKeepsEverythingElse) {
    // The first "delay=3" is taken as Delay. "Delay = 5" and "Own=x" are kept as other keys, and
    // the header's case is kept.
    files.AddFile(kIni, "top=1\r\n; comment\r\n[exe]\r\ndelay=3\r\nDelay = 5\r\nOwn=x\r\n\r\n"
                        "[Foo]\r\nBar=1\r\n[Quil]\r\nLogDir=old\r\n");
    settings.StartDelay = 4;
    settings.AgeFilter = AgeFilterValue::Day1;
    settings.Report = ReportLevel::ReportQuilOnly;
    settings.AutoBackup = true;
    settings.HostExePath = "D:\\Q\\Qlb.exe";
    settings.HostLogDir = "D:\\Q\\log\\"; // kept as typed until the next start
    file.Save(settings, WindowPos{-3000, 50});
    // Delay is rewritten in place with its name capitalised. Filter and Report are appended at the
    // end of [Exe]. LogDir is replaced in place and Exe is appended. The missing [Pos] and [Auto]
    // are added at the end. The ten keys are Delay, Filter, Report, X, Y, AutoBup, ExecQuil,
    // Confirm, Exe and LogDir.
    EXPECT_EQ(files.Bytes(kIni), "[exe]\r\nDelay=4\r\nDelay = 5\r\nOwn=x\r\nFilter=1d\r\n"
                                 "Report=5\r\n\r\n"
                                 "[Foo]\r\nBar=1\r\n\r\n"
                                 "[Quil]\r\nLogDir=D:\\Q\\log\\\r\nExe=D:\\Q\\Qlb.exe\r\n\r\n"
                                 "[Pos]\r\nX=-3000\r\nY=50\r\n\r\n"
                                 "[Auto]\r\nAutoBup=1\r\nExecQuil=0\r\nConfirm=0\r\n\r\n");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(SettingsFileTest, SaveWriteFailureIsReportedAndLeavesTheFile) {
    files.AddFile(kIni, "[Exe]\r\nDelay=3\r\n");
    files.unwritable.insert(kIni);
    // Unlike a failed Create, a failed Save only shows its box and does not throw. The old bytes
    // stay untouched.
    file.Save(settings, {});
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Iniファイル作成に失敗しました."});
    EXPECT_EQ(files.Bytes(kIni), "[Exe]\r\nDelay=3\r\n");
}

} // namespace
} // namespace stashkit
