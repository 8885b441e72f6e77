#include "tests/e2e/program_test.hpp"

#include "resources/resource_ids.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

class E2eFirstStart : public ProgramTest {
protected:
    // Runs the start up to the folder dialog and checks what comes before it.
    HWND OpenFirstStartDialog(const Process& stashkit) {
        auto hello = WaitForMessageBox(stashkit.Id());
        if (!hello) {
            ADD_FAILURE() << "no first-run message";
            return nullptr;
        }
        EXPECT_SJIS_EQ(kAppTitle, hello->caption);
        EXPECT_SJIS_EQ("始めに､フォルダ設定を行ってください.", hello->text);
        EXPECT_EQ(std::vector<int>{IDOK}, hello->buttons);
        Answer(*hello, IDOK);

        HWND dialog = WaitForFolderDialog(stashkit.Id(), kFirstStartDialogCaption);
        if (dialog == nullptr) {
            ADD_FAILURE() << "no folder dialog captioned for the first start";
            return nullptr;
        }
        // The dialog shows the built-in paths, not the lower-case ones just written.
        EXPECT_SJIS_EQ("C:\\Program Files\\Quillby\\Qlb.exe", ControlText(dialog, IDC_EXE_PATH));
        EXPECT_SJIS_EQ("C:\\Program Files\\Quillby\\log", ControlText(dialog, IDC_LOG_FOLDER));
        EXPECT_SJIS_EQ(IniText(CreationValues()), folder_.ReadIni().value_or("(no file)"));
        EXPECT_TRUE(!WaitForMainWindow(stashkit.Id(), 0))
            << "the main window showed before the first-start dialog was done";
        return dialog;
    }

    static IniValues CreationValues() {
        IniValues values;
        values.exe = "c:\\program files\\quillby\\qlb.exe";
        values.logDir = "c:\\program files\\quillby\\log";
        return values;
    }
};

TEST_F(E2eFirstStart, OkCreatesTheBackupStoreAndWritesTheChosenPaths) {
    auto stashkit = StartStashkit();
    HWND dialog = OpenFirstStartDialog(stashkit);
    ASSERT_NE(nullptr, dialog);

    // The first start drops a trailing backslash of the log folder before writing.
    ASSERT_TRUE(SetControlText(dialog, IDC_EXE_PATH, quillby_.exe));
    ASSERT_TRUE(SetControlText(dialog, IDC_LOG_FOLDER, quillby_.logDir + "\\"));
    ClickButton(dialog, IDOK);
    ASSERT_TRUE(WaitUntilGone(dialog));

    std::vector<std::string> boxes;
    HWND main = DismissBoxesUntilMainWindow(stashkit.Id(), &boxes);
    ASSERT_NE(nullptr, main);
    for (const auto& text : boxes) {
        ADD_FAILURE() << "unexpected message: " << SjisToUtf8(text);
    }
    EXPECT_SJIS_EQ(kMainCaption, TextOf(main));
    for (int generation = 1; generation <= 3; ++generation) {
        EXPECT_TRUE(fs::is_directory(folder_.Generation(generation))) << generation;
    }
    EXPECT_SJIS_EQ(IniText(Ini()), folder_.ReadIni().value_or("(no file)"));

    EXPECT_EQ(0u, CloseMainWindow(stashkit, main));
    EXPECT_SJIS_EQ(IniText(Ini()), folder_.ReadIni().value_or("(no file)"));
}

TEST_F(E2eFirstStart, CancelKeepsTheCreationValues) {
    auto stashkit = StartStashkit();
    HWND dialog = OpenFirstStartDialog(stashkit);
    ASSERT_NE(nullptr, dialog);

    ASSERT_TRUE(SetControlText(dialog, IDC_EXE_PATH, quillby_.exe));
    ASSERT_TRUE(SetControlText(dialog, IDC_LOG_FOLDER, quillby_.logDir));
    ClickButton(dialog, IDCANCEL);
    ASSERT_TRUE(WaitUntilGone(dialog));

    // Quillby is not where the creation values say, so start-up may ask and report that.
    HWND main = DismissBoxesUntilMainWindow(stashkit.Id());
    ASSERT_NE(nullptr, main);
    // Nor is its board catalogue: the report comes over the shown window, which cannot be
    // closed under it.
    const auto report = WaitForMessageBox(stashkit.Id());
    ASSERT_TRUE(report);
    EXPECT_SJIS_EQ("ファイル c:\\program files\\quillby\\config\\board.2ch は開けません.",
                   report->text);
    EXPECT_EQ(main, GetWindow(report->window, GW_OWNER));
    ASSERT_TRUE(Answer(*report, IDOK));
    EXPECT_SJIS_EQ(IniText(CreationValues()), folder_.ReadIni().value_or("(no file)"));
    EXPECT_FALSE(fs::exists(folder_.BackupStore()));

    EXPECT_EQ(0u, CloseMainWindow(stashkit, main));
    EXPECT_SJIS_EQ(IniText(CreationValues()), folder_.ReadIni().value_or("(no file)"));
}

} // namespace
} // namespace e2e
