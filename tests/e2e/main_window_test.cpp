#include "tests/e2e/program_test.hpp"

#include "resources/resource_ids.h"

namespace e2e {
namespace {

using MainWindowTest = ProgramTest;

TEST_F(MainWindowTest, CaptionAndAboutBoxShowTheVersion) {
    folder_.WriteIni(IniText(Ini()));
    auto stashkit = StartStashkit();
    HWND main = WaitForMainWindow(stashkit.Id());
    ASSERT_NE(nullptr, main);
    EXPECT_SJIS_EQ(kMainCaption, TextOf(main));

    PostCommand(main, IDM_H_ABOUT);
    auto about = WaitForMessageBox(stashkit.Id());
    ASSERT_TRUE(about);
    EXPECT_SJIS_EQ("バージョン情報", about->caption);
    EXPECT_TRUE(about->text.starts_with("Stashkit  Version 1.01\r\n\r\n"))
        << SjisToUtf8(about->text);
    EXPECT_TRUE(about->text.ends_with("\r\n")) << SjisToUtf8(about->text);
    EXPECT_EQ(std::vector<int>{IDOK}, about->buttons);
    ASSERT_TRUE(Answer(*about, IDOK));

    EXPECT_EQ(0u, CloseMainWindow(stashkit, main));
}

} // namespace
} // namespace e2e
