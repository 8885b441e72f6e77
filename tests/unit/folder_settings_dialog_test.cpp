/*
 * Tests the folder settings dialog against in-memory fakes: a file system, scripted message boxes
 * and choosers, a fake process and a view that records text and focus. The fixture builds the
 * dialog with a store-creation callback that counts its calls and returns a chosen error. It then
 * calls FormCreate, so every test starts with the view filled from the settings. OK presses go
 * through OkWith, which types both paths before clicking. The tests cover accepted paths, the
 * message and focus for each missing path, a failing store creation, and where the choosers open.
 */
#include "settings/folder_settings_dialog.hpp"

#include "tests/support/fakes.hpp"
#include "tests/support/memory_file_system.hpp"

#include <gtest/gtest.h>

namespace stashkit {
namespace {

using namespace stashkit::testing;

// The constructor registers kExe as a file and kLog as a folder, so this pair is what OK accepts.
constexpr const char* kExe = "D:\\Quillby\\Qlb.exe";
constexpr const char* kLog = "D:\\Quillby\\log";

struct FolderDialogTest : ::testing::Test {
    Settings settings;
    MemoryFileSystem files;
    ScriptedMessageBoxes boxes;
    ScriptedChoosers choosers;
    FakeProcess process;
    FakeFolderDialogView view;
    // storeCreations counts calls to the callback; storeError is its return value, where 0 means
    // success and 5 gives the "I/O エラー 5." box.
    int storeCreations = 0;
    SystemError storeError = 0;
    // Members are built in declaration order, so every fake this dialog refers to already exists
    // when it is constructed.
    FolderSettingsDialog dialog{settings, files, boxes, choosers, process, [this] {
                                    ++storeCreations;
                                    return storeError;
                                }};

    // The files are added before FormCreate, so the dialog sees a program and log folder that
    // exist from the start.
    FolderDialogTest() {
        files.AddFile(kExe, "");
        files.AddFolder("D:\\Quillby");
        files.AddFolder(kLog);
        dialog.FormCreate(view);
    }
    // A true result means the dialog accepted both paths and may close; false keeps it open.
    bool OkWith(const std::string& exe, const std::string& log) {
        view.text[FolderDialogField::ExePath] = exe;
        view.text[FolderDialogField::LogDir] = log;
        return dialog.ButtonOkClick(view);
    }
};

TEST_F(FolderDialogTest, ShowsTheCurrentPaths) {
    EXPECT_EQ(view.text[FolderDialogField::ExePath], settings.HostExePath);
    EXPECT_EQ(view.text[FolderDialogField::LogDir], settings.HostLogDir);
}

TEST_F(FolderDialogTest, OkTakesThePathsAndCreatesTheBackupStore) {
    // The trailing backslash passes the folder check and is stored unchanged.
    EXPECT_TRUE(OkWith(kExe, std::string(kLog) + "\\"));
    EXPECT_EQ(settings.HostExePath, kExe);
    EXPECT_EQ(settings.HostLogDir, std::string(kLog) + "\\") << "kept as typed";
    EXPECT_EQ(storeCreations, 1);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FolderDialogTest, StoreCreationFailureIsReportedAndStillEndsWithOk) {
    // A nonzero error from the store callback does not undo the accepted paths.
    storeError = 5;
    EXPECT_TRUE(OkWith(kExe, kLog));
    ASSERT_EQ(boxes.shown.size(), 1U);
    EXPECT_EQ(boxes.shown[0].text, "I/O エラー 5.");
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Error);
    EXPECT_EQ(settings.HostExePath, kExe);
}

TEST_F(FolderDialogTest, MissingPathsKeepTheDialogOpenWithTheirMessage) {
    const struct {
        std::string exe, log, message;
        FolderDialogField focus;
    } cases[] = {
        {"D:\\Quillby", kLog,
         "ファイル D:\\Quillby が見つかりません.\r\n"
         "右端にある 「ファイル選択ボタン」 を使ってみて下さい.",
         FolderDialogField::ExePath},
        {kExe, "D:\\nowhere",
         "フォルダ D:\\nowhere が見つかりません.\r\n"
         "右端にある 「フォルダ選択ボタン」 を使ってみて下さい.",
         FolderDialogField::LogDir},
        {"", "",
         "ファイル \r\nフォルダ \r\n が見つかりません.\r\n\r\n右端のボタンを使ってみて下さい.",
         FolderDialogField::ExePath},
        {" " + std::string(kExe), kLog,
         "ファイル  D:\\Quillby\\Qlb.exe が見つかりません.\r\n"
         "右端にある 「ファイル選択ボタン」 を使ってみて下さい.",
         FolderDialogField::ExePath},
    };
    // The snapshot lets each case prove that a rejected OK leaves the settings untouched.
    const Settings before = settings;
    for (const auto& c : cases) {
        // The fixture is shared across cases, so boxes and focus are cleared to keep one case's
        // output out of the next.
        boxes.shown.clear();
        view.focused.reset();
        // The leading-space case shows that no trimming happens: its message carries two spaces
        // before the drive.
        SCOPED_TRACE(c.exe + " | " + c.log);
        EXPECT_FALSE(OkWith(c.exe, c.log));
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(boxes.shown[0].caption, "Stashkit");
        EXPECT_EQ(view.focused, c.focus);
        EXPECT_EQ(settings.HostExePath, before.HostExePath);
        EXPECT_EQ(storeCreations, 0);
    }
}

// The chooser starts at the folder of the typed program; for C:\Qlb.exe that is the root "C:\",
// with its backslash kept.
TEST_F(FolderDialogTest, FileChooserOpensAtTheProgramFolder) {
    view.text[FolderDialogField::ExePath] = "D:\\Quillby\\Qlb.exe";
    choosers.fileAnswer = "E:\\Q\\Qlb.exe";
    dialog.BrowseForProgramFile(view);
    view.text[FolderDialogField::ExePath] = "C:\\Qlb.exe";
    // An empty answer stands for a cancelled chooser.
    choosers.fileAnswer.reset();
    dialog.BrowseForProgramFile(view);
    EXPECT_EQ(choosers.fileChooserFolders, (std::vector<std::string>{"D:\\Quillby", "C:\\"}));
    EXPECT_EQ(view.text[FolderDialogField::ExePath], "C:\\Qlb.exe") << "cancel changes nothing";
}

// whileOpen moves the process into E:\Browsed while a chooser is open; each chooser must restore
// C:\Work, whether it returns an answer or is cancelled.
TEST_F(FolderDialogTest, ChoosersThatMoveTheCurrentFolderLeaveItWhereItWas) {
    choosers.whileOpen = [this] { process.SetCurrentFolder("E:\\Browsed"); };
    for (const std::optional<std::string>& answer :
         {std::optional<std::string>("E:\\Browsed\\Qlb.exe"), std::optional<std::string>()}) {
        choosers.fileAnswer = answer;
        choosers.folderAnswer = answer;
        dialog.BrowseForProgramFile(view);
        EXPECT_EQ(process.currentFolder, "C:\\Work");
        dialog.BrowseForLogFolder(view);
        EXPECT_EQ(process.currentFolder, "C:\\Work");
    }
}

// The start folder is chosen in order: a "log" folder beside the program, then the typed log
// folder if it exists, then the process's current folder C:\Work.
TEST_F(FolderDialogTest, FolderChooserPrefersTheLogFolderBesideTheProgram) {
    files.AddFolder("D:\\Other");
    const struct {
        const char* exe;
        const char* log;
        const char* start;
    } cases[] = {
        {"D:\\Quillby\\Qlb.exe", "D:\\Other", "D:\\Quillby\\log"},
        {"D:\\Elsewhere\\Qlb.exe", "D:\\Other", "D:\\Other"},
        {"D:\\Elsewhere\\Qlb.exe", "D:\\Gone", "C:\\Work"},
    };
    for (const auto& c : cases) {
        view.text[FolderDialogField::ExePath] = c.exe;
        view.text[FolderDialogField::LogDir] = c.log;
        dialog.BrowseForLogFolder(view);
        EXPECT_EQ(choosers.folderChooserStarts.back(), c.start);
    }
    // An answer replaces the log field outright.
    choosers.folderAnswer = "E:\\logs";
    dialog.BrowseForLogFolder(view);
    EXPECT_EQ(view.text[FolderDialogField::LogDir], "E:\\logs");
}

} // namespace
} // namespace stashkit
