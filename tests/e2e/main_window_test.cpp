#include "tests/e2e/program_test.hpp"

#include "resources/resource_ids.h"
#include "tests/e2e/driver/remote_memory.hpp"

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

// Moved to a monitor of twice the scale, the window takes the frame Windows suggests and lays
// itself out for it: the list fills the grown client area, the buttons keep their distance
// from the bottom edge at twice their size, and the labels fit their text in twice the font.
TEST_F(E2eMainWindow, AChangeOfScaleLaysTheWindowOutAgain) {
    folder_.WriteIni(IniText(Ini()));
    auto stashkit = StartStashkit();
    HWND main = WaitForMainWindow(stashkit.Id());
    ASSERT_NE(nullptr, main);
    const auto sizeOf = [&](int id) {
        RECT rect{};
        GetWindowRect(Control(main, id), &rect);
        return SIZE{rect.right - rect.left, rect.bottom - rect.top};
    };
    const SIZE button = sizeOf(IDC_BTNBKUP);
    const SIZE caption = sizeOf(IDC_STATUS_CAPTION);
    RECT frame{};
    GetWindowRect(main, &frame);
    // Wine shows every window at the system's DPI.
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);

    const RECT suggested{frame.left, frame.top, frame.left + 2 * (frame.right - frame.left),
                         frame.top + 2 * (frame.bottom - frame.top)};
    RemoteMemory remote(main, sizeof suggested);
    remote.Put(suggested);
    AskWindow(main, WM_DPICHANGED, MAKEWPARAM(2 * dpi, 2 * dpi),
              reinterpret_cast<LPARAM>(remote.At()));

    RECT now{};
    GetWindowRect(main, &now);
    EXPECT_EQ(suggested.right - suggested.left, now.right - now.left);
    EXPECT_EQ(suggested.bottom - suggested.top, now.bottom - now.top);
    const SIZE bigButton = sizeOf(IDC_BTNBKUP);
    EXPECT_NEAR(2 * button.cx, bigButton.cx, 1);
    EXPECT_NEAR(2 * button.cy, bigButton.cy, 1);
    EXPECT_GT(sizeOf(IDC_STATUS_CAPTION).cx, caption.cx * 3 / 2) << "its text in a larger font";
    RECT client{};
    GetClientRect(main, &client);
    RECT placed{};
    GetWindowRect(Control(main, IDC_BTNBKUP), &placed);
    MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&placed), 2);
    // Designed 9 pixels above a client area 212 high: twice that at twice the scale.
    EXPECT_NEAR(2 * 9, client.bottom - placed.bottom, 2);
    RECT list{};
    GetWindowRect(Control(main, IDC_LISTVIEW1), &list);
    MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&list), 2);
    EXPECT_NEAR(client.right - 2 * 10, list.right, 2) << "the list fills the grown width";

    PostCommand(main, IDM_F_EXIT);
    EXPECT_EQ(0u, stashkit.WaitForExit());
}

} // namespace
} // namespace e2e
