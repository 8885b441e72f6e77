#include "tests/e2e/program_test.hpp"

#include "resources/resource_ids.h"

namespace e2e {
namespace {

using E2eMainWindow = ProgramTest;

TEST_F(E2eMainWindow, ShowsItsVersionAndExitsOnF4) {
    folder_.WriteIni(IniText(Ini()));
    auto stashkit = StartStashkit();
    HWND main = WaitForMainWindow(stashkit.Id());
    ASSERT_NE(nullptr, main);
    EXPECT_SJIS_EQ(kMainCaption, TextOf(main));
    // The taskbar button is the owner's, titled with the application title alone.
    HWND owner = GetWindow(main, GW_OWNER);
    ASSERT_NE(nullptr, owner);
    EXPECT_SJIS_EQ("Stashkit", TextOf(owner));
    EXPECT_EQ(nullptr, GetWindow(owner, GW_OWNER));
    EXPECT_EQ(stashkit.Id(), ProcessOf(owner));
    EXPECT_SJIS_EQ("バックアップ(&B)", ControlText(main, IDC_BTNBKUP));
    EXPECT_SJIS_EQ("書き戻し(&R)", ControlText(main, IDC_BTNREST));
    EXPECT_SJIS_EQ("Quil：", ControlText(main, IDC_STATUS_CAPTION));

    PostCommand(main, IDM_H_ABOUT);
    auto about = WaitForMessageBox(stashkit.Id());
    ASSERT_TRUE(about);
    EXPECT_SJIS_EQ("バージョン情報", about->caption);
    EXPECT_TRUE(about->text.starts_with("Stashkit  Version " STASHKIT_VERSION_TEXT "\r\n\r\n"))
        << SjisToUtf8(about->text);
    EXPECT_TRUE(about->text.ends_with("\r\n")) << SjisToUtf8(about->text);
    EXPECT_EQ(std::vector<int>{IDOK}, about->buttons);
    ASSERT_TRUE(Answer(*about, IDOK));

    // Minimised, the window goes with its taskbar button and comes back with it.
    PostMessageW(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(PollUntil([&] { return !IsWindowVisible(main) && IsIconic(owner); }));
    PostMessageW(owner, WM_SYSCOMMAND, SC_RESTORE, 0);
    ASSERT_TRUE(PollUntil([&] { return IsWindowVisible(main) && !IsIconic(owner); }));

    // F4 is the Exit command's key; it reaches the window through the accelerator table.
    HWND focus = FocusOf(main);
    PostKey(focus != nullptr ? focus : main, VK_F4);
    EXPECT_EQ(0u, stashkit.WaitForExit());
}

} // namespace
} // namespace e2e
