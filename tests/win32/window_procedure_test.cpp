/*
 * Checks that a C++ exception thrown in a window's or a subclassed control's handler ends that
 * message with an error report box and a result of 0, and that the window then goes on handling
 * messages. ThrowingWindow derives from BaseWindow and ThrowingControl from BaseSubclass, and both
 * route messages through FailOrAnswer. ReportOf sends the failing message while a second thread
 * reads the box's text and presses OK.
 */
#include "platform/win32/window_procedure.hpp"

#include "platform/app_error.hpp"
#include "platform/win32/encoding.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace stashkit {
namespace {

// Private message numbers from the WM_APP range, which no system message uses.
constexpr UINT kFail = WM_APP;
constexpr UINT kAnswer = WM_APP + 1;
constexpr LRESULT kAnswered = 42;

// What both handlers below do: kFail throws `failure`, kAnswer answers, the rest goes on.
template <class Otherwise>
LRESULT FailOrAnswer(UINT message, const char* failure, Otherwise otherwise) {
    if (message == kFail) {
        throw AppError(failure);
    }
    if (message == kAnswer) {
        return kAnswered;
    }
    return otherwise();
}

// A window and a subclassed control whose handlers throw on kFail and answer kAnswer.
class ThrowingWindow : public BaseWindow<ThrowingWindow> {
public:
    bool Create() {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = WindowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"StashkitThrowingWindow";
        RegisterClassExW(&windowClass);
        // Passes this as the creation parameter.
        return CreateWindowExW(0, windowClass.lpszClassName, L"", WS_OVERLAPPEDWINDOW, 0, 0, 100,
                               100, nullptr, nullptr, windowClass.hInstance, this) != nullptr;
    }
    // The window is destroyed along with the object, and with it the control, which is its child.
    ~ThrowingWindow() { DestroyWindow(window_); }

private:
    friend class BaseWindow<ThrowingWindow>;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
        return FailOrAnswer(message, "窓の処理に失敗",
                            [&] { return DefWindowProcW(window_, message, wParam, lParam); });
    }
};

class ThrowingControl : public BaseSubclass<ThrowingControl> {
public:
    explicit ThrowingControl(HWND parent) {
        // Subclasses a hidden STATIC child of the parent, so the control's messages reach
        // HandleMessage.
        Subclass(CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, parent, nullptr,
                                 GetModuleHandleW(nullptr), nullptr));
    }
    HWND Handle() const { return control_; }

private:
    friend class BaseSubclass<ThrowingControl>;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
        return FailOrAnswer(message, "部品の処理に失敗",
                            [&] { return DefaultProc(message, wParam, lParam); });
    }
};

// Sends `window` the failing message and gives the text of the error report it brings up,
// which a second thread answers as the user would.
std::string ReportOf(HWND window) {
    std::atomic<bool> done{false};
    std::wstring text;
    std::thread user([&] {
        while (!done) {
            // Looks for a standard dialog captioned "Stashkit".
            HWND box = FindWindowW(L"#32770", L"Stashkit");
            if (box != nullptr) {
                wchar_t buffer[256] = {};
                GetDlgItemTextW(box, 0xFFFF, buffer, 256);
                text = buffer;
                PostMessageW(box, WM_COMMAND, IDOK, 0);
                return;
            }
            Sleep(20);
        }
    });
    // SendMessageW returns only after the handler has finished, and the report box is shown and
    // answered in between.
    const LRESULT result = SendMessageW(window, kFail, 0, 0);
    done = true;
    user.join();
    // The failed message must give 0.
    EXPECT_EQ(result, 0);
    return ToSjis(text);
}

TEST(WindowProcedureTest, AFailureEndsItsMessageWithTheErrorReportAndTheWindowGoesOn) {
    ThrowingWindow window;
    ASSERT_TRUE(window.Create());
    // The report is the error's text with a period added.
    EXPECT_EQ(ReportOf(window.Handle()), "窓の処理に失敗.");
    // The window still answers after the failure, and the control does the same below.
    EXPECT_EQ(SendMessageW(window.Handle(), kAnswer, 0, 0), kAnswered);

    ThrowingControl control(window.Handle());
    ASSERT_NE(control.Handle(), nullptr);
    EXPECT_EQ(ReportOf(control.Handle()), "部品の処理に失敗.");
    EXPECT_EQ(SendMessageW(control.Handle(), kAnswer, 0, 0), kAnswered);
}

} // namespace
} // namespace stashkit
