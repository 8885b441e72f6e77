// A long run's work on its own thread while the window's thread goes on dispatching messages:
// what reaches the window meanwhile is handled, the run's progress and a stop cross between the
// two threads, and what the work threw or a WM_QUIT that arrived is not lost.

#include "app/win32/worker_run.hpp"

#include "platform/app_error.hpp"

#include <gtest/gtest.h>

#include <string>

namespace stashkit {
namespace {

constexpr UINT kPing = WM_APP + 7;
constexpr DWORD kTickMs = 10;
constexpr DWORD kPatienceMs = 5000; // a work that waits longer has been left waiting

HANDLE pinged = nullptr; // set by the window procedure when kPing reaches it

LRESULT CALLBACK PingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kPing) {
        SetEvent(pinged);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class WorkerRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        pinged = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = PingProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"StashkitWorkerRunTest";
        RegisterClassExW(&windowClass);
        window_ = CreateWindowExW(0, windowClass.lpszClassName, L"", WS_OVERLAPPEDWINDOW, 0, 0, 100,
                                  100, nullptr, nullptr, windowClass.hInstance, nullptr);
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override {
        DestroyWindow(window_);
        CloseHandle(pinged);
    }

    HWND window_ = nullptr;
};

// The work waits for a message only the window's thread can handle: it gets it, its progress
// reaches the ticks on the window's side, and what it then throws comes back to the caller.
TEST_F(WorkerRunTest, TheWindowIsServedWhileTheWorkRunsAndItsFailureComesBack) {
    WorkerRunControl control;
    bool served = false;
    int progressSeen = 0;
    const std::exception_ptr failure = RunOnWorker(
        window_, control,
        [&](RunControl& run) {
            PostMessageW(window_, kPing, 0, 0);
            served = WaitForSingleObject(pinged, kPatienceMs) == WAIT_OBJECT_0;
            run.Progress(3, 10);
            // Long enough for a tick to see it.
            for (const ULONGLONG until = GetTickCount64() + kPatienceMs;
                 progressSeen == 0 && GetTickCount64() < until;) {
                Sleep(1);
            }
            throw AppError("作業に失敗");
        },
        [&] {
            if (control.Done() == 3 && control.Total() == 10) {
                progressSeen = 1;
            }
        },
        kTickMs);
    EXPECT_TRUE(served) << "the message waited for the work";
    EXPECT_EQ(progressSeen, 1);
    ASSERT_TRUE(failure);
    try {
        std::rethrow_exception(failure);
    } catch (const AppError& error) {
        EXPECT_EQ(std::string(error.what()), "作業に失敗");
    }
}

// A stop asked on the window's side reaches the work, which ends at its next step.
TEST_F(WorkerRunTest, AStopAskedFromTheWindowReachesTheWork) {
    WorkerRunControl control;
    bool stopSeen = false;
    const std::exception_ptr failure = RunOnWorker(
        window_, control,
        [&](RunControl& run) {
            for (const ULONGLONG until = GetTickCount64() + kPatienceMs;
                 GetTickCount64() < until;) {
                if (run.StopAsked()) {
                    stopSeen = true;
                    return;
                }
                Sleep(1);
            }
        },
        [&] { control.AskStop(); }, kTickMs);
    EXPECT_FALSE(failure);
    EXPECT_TRUE(stopSeen);
    EXPECT_TRUE(control.Stopping());
}

// The program's end asked while the run works (a WM_QUIT from the loop's point of view) is
// carried out once it is done, not swallowed by the run's own loop.
TEST_F(WorkerRunTest, AQuitThatArrivesDuringTheWorkIsPostedAgainAfterIt) {
    WorkerRunControl control;
    const DWORD caller = GetCurrentThreadId();
    const std::exception_ptr failure = RunOnWorker(
        window_, control,
        [&](RunControl&) {
            PostThreadMessageW(caller, WM_QUIT, 7, 0);
            Sleep(10 * kTickMs); // the window's thread takes it meanwhile
        },
        [] {}, kTickMs);
    EXPECT_FALSE(failure);
    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 7U);
}

} // namespace
} // namespace stashkit
