/*
 * Checks which window owns a box shown by Win32MessageBoxes and which windows the box disables,
 * case by case depending on the main window's state. Each case builds a taskbar button that owns
 * the main window, optionally adds a tooltip and a disabled-owner dialog over the main window,
 * then makes an unrelated window active. ShowAndLook shows a box with a unique caption on this
 * thread while a second thread finds it, records what it sees and presses OK. A given main window
 * that has shown must own the box, or the open dialog must; otherwise the box must be task-modal.
 */
#include "platform/win32/win32_message_boxes.hpp"

#include "platform/win32/encoding.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace stashkit {
namespace {

enum class Owner { MainWindow, Dialog, None };

// Every window has the popup style with a caption; the owner argument makes it an owned window.
HWND MakeWindow(const wchar_t* title, HWND owner, DWORD exStyle = 0) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"StashkitBoxOwnerTest";
    RegisterClassExW(&windowClass); // fails harmlessly from the second window on
    return CreateWindowExW(exStyle, windowClass.lpszClassName, title, WS_POPUP | WS_CAPTION, 100,
                           100, 300, 200, owner, nullptr, windowClass.hInstance, nullptr);
}

// What a user sees of the box while it is open; a second thread looks and answers it.
struct WhileOpen {
    bool seen = false;
    HWND owner = nullptr;
    bool mainEnabled = true;
    bool otherEnabled = true;
};

// Show blocks this thread in the box's modal loop, so the looking has to happen on a second
// thread. That thread polls every 20 ms, up to 500 times (about 10 seconds), and writes look,
// which is read only after the join.
WhileOpen ShowAndLook(Win32MessageBoxes& boxes, const std::string& caption, HWND main, HWND other) {
    WhileOpen look;
    std::atomic<bool> done{false};
    std::thread user([&] {
        const std::wstring wideCaption = ToWide(caption);
        for (int wait = 0; wait < 500 && !done; ++wait) {
            // "#32770" is the standard dialog class, and the caption picks out this case's box.
            HWND box = FindWindowW(L"#32770", wideCaption.c_str());
            if (box != nullptr && IsWindowVisible(box)) {
                look.seen = true;
                look.owner = GetWindow(box, GW_OWNER);
                // A destroyed main window was set to null, so it counts as disabled.
                look.mainEnabled = main != nullptr && IsWindowEnabled(main);
                look.otherEnabled = IsWindowEnabled(other);
                PostMessageW(box, WM_COMMAND, IDOK, 0);
                return;
            }
            Sleep(20);
        }
    });
    const MsgResult result = boxes.Show("所有者の確認", caption, MsgButtons::Ok, MsgIcon::None);
    // Set before the join, so a user thread that never found the box stops polling.
    done = true;
    user.join();
    EXPECT_EQ(result, MsgResult::Ok);
    return look;
}

TEST(Win32MessageBoxesTest, TheMainWindowOwnsEveryBoxOnceItHasShownAndElseTheBoxIsTaskModal) {
    const struct {
        const char* name;
        bool mainWindowGiven;
        bool mainShown;
        bool taskbarButtonShown; // the window that owns the main window
        bool dialogOpen;         // a modal dialog over the main window
        bool mainGone;
        Owner owner;
    } cases[] = {
        {"shown, another window active", true, true, true, false, false, Owner::MainWindow},
        {"a dialog over it", true, true, true, true, false, Owner::Dialog},
        {"minimised to its taskbar button", true, false, true, false, false, Owner::MainWindow},
        {"not shown yet", true, false, false, false, false, Owner::None},
        {"gone", true, true, true, false, true, Owner::None},
        {"no main window", false, false, false, false, false, Owner::None},
    };
    // Numbers the captions, so the user thread of each case matches only its own box.
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HWND taskbarButton = MakeWindow(L"button", nullptr);
        HWND main = MakeWindow(L"main", taskbarButton);
        HWND dialog = nullptr;
        ASSERT_NE(main, nullptr);
        if (c.taskbarButtonShown) {
            ShowWindow(taskbarButton, SW_SHOWNA);
        }
        if (c.mainShown) {
            ShowWindow(main, SW_SHOWNA);
        }
        if (c.dialogOpen) {
            // A lingering tooltip of the main window is no place for a box.
            HWND tip = MakeWindow(L"tip", main, WS_EX_TOOLWINDOW);
            ShowWindow(tip, SW_SHOWNA);
            dialog = MakeWindow(L"dialog", main);
            ShowWindow(dialog, SW_SHOWNA);
            // A modal dialog disables its owner, and this mimics that.
            EnableWindow(main, FALSE);
        }
        Win32MessageBoxes boxes;
        if (c.mainWindowGiven) {
            boxes.SetMainWindow(main);
        }
        if (c.mainGone) {
            DestroyWindow(main);
            main = nullptr;
        }
        // Another window is the active one, as when the user works elsewhere.
        HWND other = MakeWindow(L"other", nullptr);
        ShowWindow(other, SW_SHOW);
        // The box must not take the active window as its owner.
        SetActiveWindow(other);
        ASSERT_EQ(GetActiveWindow(), other);

        std::string caption = "所有者テスト ";
        caption += std::to_string(++number);
        const WhileOpen look = ShowAndLook(boxes, caption, main, other);
        ASSERT_TRUE(look.seen);
        switch (c.owner) {
        case Owner::MainWindow:
            EXPECT_EQ(look.owner, main);
            EXPECT_FALSE(look.mainEnabled);
            EXPECT_TRUE(look.otherEnabled);
            break;
        case Owner::Dialog:
            EXPECT_EQ(look.owner, dialog);
            EXPECT_TRUE(look.otherEnabled);
            break;
        case Owner::None:
            EXPECT_EQ(look.owner, nullptr);
            EXPECT_FALSE(look.otherEnabled) << "task-modal: every window of the thread waits";
            EXPECT_FALSE(look.mainEnabled);
            break;
        }
        EXPECT_TRUE(IsWindowEnabled(other)) << "enabled again when the box is answered";
        // The main window is checked only while it exists and no dialog of the test has disabled
        // it.
        if (main != nullptr && dialog == nullptr) {
            EXPECT_TRUE(IsWindowEnabled(main));
        }
        DestroyWindow(other);
        DestroyWindow(taskbarButton); // with the windows it owns
    }
}

} // namespace
} // namespace stashkit
