/*
 * Checks that the folder dialog refuses program and log paths that do not exist. The test writes a
 * valid INI, opens the dialog from the main window's menu, and feeds each case's two paths before
 * pressing OK. Each refusal must raise a one-button box owned by the dialog while the main window
 * is disabled. After the box is answered, the dialog stays open and the focus sits on the edit box
 * to correct. Cancelling at the end must leave no backup store and the INI as it was written.
 */
#include "tests/e2e/program_test.hpp"

#include "resources/resource_ids.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

struct MissingPathCase {
    std::string exe;
    std::string logDir;
    std::string message;
    // The control id of the edit box expected to hold the focus after the message.
    int focus; // the edit box to correct
};

using E2eFolderDialog = ProgramTest;

TEST_F(E2eFolderDialog, RefusesMissingPathsAndStaysOpen) {
    folder_.WriteIni(IniText(Ini()));
    auto stashkit = StartStashkit();
    HWND main = WaitForMainWindow(stashkit.Id());
    ASSERT_NE(nullptr, main);

    PostCommand(main, IDM_T_SETDIR);
    HWND dialog = WaitForFolderDialog(stashkit.Id(), kFolderDialogCaption);
    ASSERT_NE(nullptr, dialog);
    EXPECT_SJIS_EQ(quillby_.exe, ControlText(dialog, IDC_EXE_PATH));
    EXPECT_SJIS_EQ(quillby_.logDir, ControlText(dialog, IDC_LOG_FOLDER));

    const std::string root = ToSjis(quillby_.root.wstring());
    const std::string noExe = root + "\\NoSuch.exe";
    const std::string noLog = root + "\\nolog";
    const auto fileMissing = [](const std::string& exe) {
        return "ファイル " + exe + " が見つかりません.\r\n" +
               "右端にある 「ファイル選択ボタン」 を使ってみて下さい.";
    };
    const auto bothMissing = [](const std::string& exe, const std::string& logDir) {
        return "ファイル " + exe + "\r\nフォルダ " + logDir +
               "\r\n が見つかりません.\r\n\r\n右端のボタンを使ってみて下さい.";
    };
    // Five cases: a missing program, a folder in place of a program, a missing log folder, both
    // missing, and both empty, which gets the two-path message with blank names.
    const MissingPathCase cases[] = {
        {noExe, quillby_.logDir, fileMissing(noExe), IDC_EXE_PATH},
        {root, quillby_.logDir, fileMissing(root), IDC_EXE_PATH}, // a folder is no program file
        {quillby_.exe, noLog,
         "フォルダ " + noLog + " が見つかりません.\r\n" +
             "右端にある 「フォルダ選択ボタン」 を使ってみて下さい.",
         IDC_LOG_FOLDER},
        {noExe, noLog, bothMissing(noExe, noLog), IDC_EXE_PATH},
        {"", "", bothMissing("", ""), IDC_EXE_PATH},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SjisToUtf8(c.exe + " | " + c.logDir));
        ASSERT_TRUE(SetControlText(dialog, IDC_EXE_PATH, c.exe));
        ASSERT_TRUE(SetControlText(dialog, IDC_LOG_FOLDER, c.logDir));
        ClickButton(dialog, IDOK);
        // Only a box with the program's title counts, so the case fails unless the refusal raises
        // it.
        auto box = WaitForMessageBox(stashkit.Id(), kAppTitle);
        ASSERT_TRUE(box);
        EXPECT_SJIS_EQ(c.message, box->text);
        EXPECT_EQ(std::vector<int>{IDOK}, box->buttons);
        EXPECT_EQ(dialog, GetWindow(box->window, GW_OWNER)) << "the box stands over the dialog";
        EXPECT_FALSE(IsWindowEnabled(main));
        ASSERT_TRUE(Answer(*box, IDOK));
        EXPECT_TRUE(IsShown(dialog)) << "the dialog closed after the message";
        HWND edit = Control(dialog, c.focus);
        // Polled rather than checked once, so a focus that reaches the edit box within the default
        // wait after the box closes still passes.
        EXPECT_TRUE(PollUntil([&] { return FocusOf(dialog) == edit; }))
            << "focus not in control " << c.focus;
    }

    ClickButton(dialog, IDCANCEL);
    ASSERT_TRUE(WaitUntilGone(dialog));
    // No refused OK and no Cancel may create the backup store, and the INI must still read as it
    // was written.
    EXPECT_FALSE(fs::exists(folder_.BackupStore()));
    EXPECT_EQ(0u, CloseMainWindow(stashkit, main));
    EXPECT_SJIS_EQ(IniText(Ini()), folder_.ReadIni().value_or("(no file)"));
}

} // namespace
} // namespace e2e
