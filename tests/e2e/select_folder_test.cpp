#include "tests/e2e/program_test.hpp"

#include "resources/resource_ids.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::string kSelectFolderCaption = "ディレクトリの選択";

class SelectFolderTest : public ProgramTest {
protected:
    // Opens the folder settings dialog from the menu with the two edit boxes as given, then
    // the folder chooser from the log folder's browse button.
    void OpenChooser(const std::string& exe, const std::string& logDir) {
        folder_.WriteIni(IniText(Ini()));
        stashkit_ = StartStashkit();
        main_ = WaitForMainWindow(stashkit_.Id());
        ASSERT_NE(nullptr, main_);
        PostCommand(main_, IDM_T_SETDIR);
        settings_ = WaitForFolderDialog(stashkit_.Id(), kFolderDialogCaption);
        ASSERT_NE(nullptr, settings_);
        ASSERT_TRUE(SetControlText(settings_, IDC_EXE_PATH, exe));
        ASSERT_TRUE(SetControlText(settings_, IDC_LOG_FOLDER, logDir));
        ClickButton(settings_, IDC_BROWSE_LOG);
        chooser_ = WaitForFolderDialog(stashkit_.Id(), kSelectFolderCaption);
        ASSERT_NE(nullptr, chooser_);
    }

    void CloseAll() {
        ClickButton(settings_, IDCANCEL);
        ASSERT_TRUE(WaitUntilGone(settings_));
        EXPECT_EQ(0u, CloseMainWindow(stashkit_, main_));
    }

    Process stashkit_;
    HWND main_ = nullptr;
    HWND settings_ = nullptr;
    HWND chooser_ = nullptr;
};

TEST_F(SelectFolderTest, OpensAtTheLogFolderBesideTheProgramAndOkTakesIt) {
    ASSERT_NO_FATAL_FAILURE(OpenChooser(quillby_.exe, ToSjis(folder_.Folder())));
    EXPECT_SJIS_EQ(quillby_.logDir, ControlText(chooser_, IDC_SD_PATH));

    ClickButton(chooser_, IDOK);
    ASSERT_TRUE(WaitUntilGone(chooser_));
    EXPECT_SJIS_EQ(quillby_.logDir, ControlText(settings_, IDC_LOG_FOLDER));
    CloseAll();
}

// Without a log folder beside the program it opens at the log folder's edit box; a folder
// opened there by a double click is left unchosen by Cancel.
TEST_F(SelectFolderTest, OpensAtTheEditedFolderAndCancelKeepsIt) {
    const fs::path start = folder_.Path() / L"表ソ"; // second bytes 5C: no separators
    fs::create_directories(start / L"sub");
    const std::string startText = ToSjis(start.wstring());
    const std::string typed = startText + "\\";
    ASSERT_NO_FATAL_FAILURE(
        OpenChooser(ToSjis((folder_.Path() / L"nowhere" / L"Qlb.exe").wstring()), typed));
    EXPECT_SJIS_EQ(startText, ControlText(chooser_, IDC_SD_PATH));

    // The only subfolder is the last line of the folder tree.
    HWND tree = Control(chooser_, IDC_SD_FOLDERS);
    ASSERT_NE(nullptr, tree);
    const auto lines = SendMessageW(tree, LB_GETCOUNT, 0, 0);
    ASSERT_GT(lines, 1);
    SendMessageW(tree, LB_SETCURSEL, static_cast<WPARAM>(lines - 1), 0);
    PostMessageW(chooser_, WM_COMMAND, MAKEWPARAM(IDC_SD_FOLDERS, LBN_DBLCLK),
                 reinterpret_cast<LPARAM>(tree));
    EXPECT_TRUE(PollUntil([&] {
        return ControlText(chooser_, IDC_SD_PATH) == startText + "\\sub";
    })) << SjisToUtf8(ControlText(chooser_, IDC_SD_PATH));

    ClickButton(chooser_, IDCANCEL);
    ASSERT_TRUE(WaitUntilGone(chooser_));
    EXPECT_SJIS_EQ(typed, ControlText(settings_, IDC_LOG_FOLDER));
    CloseAll();
}

} // namespace
} // namespace e2e
