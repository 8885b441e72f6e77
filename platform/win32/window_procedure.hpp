#pragma once
// One procedure for every window, dialog and subclassed control of the program: the object
// that handles the messages sits in the window's own data, and one exception boundary keeps
// a failure from unwinding into the system's dispatch, which would end the program without a
// word. The failure ends that message, is shown in the default error report, and the window
// stays usable.

#include "platform/win32/win32_api.hpp"

#include <commctrl.h>

#include <exception>

namespace stashkit {

class Win32MessageBoxes;

// Shows the default error report through the boxes below.
void ReportFailure(const char* text);
// The boxes of the default error report, one set for the program: a program with a main
// window gives it to them as it gives it to its other boxes.
Win32MessageBoxes& FailureReportBoxes();

template <class Result, class Handler> Result HandleGuarded(Handler&& handler, Result failed) {
    try {
        return handler();
    } catch (const std::exception& error) {
        ReportFailure(error.what());
    }
    return failed;
}

// A window of a class of its own; Derived handles `LRESULT HandleMessage(UINT, WPARAM,
// LPARAM)` and is passed as the creation parameter of CreateWindowExW.
template <class Derived> class BaseWindow {
public:
    HWND Handle() const { return window_; }

protected:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        Derived* self = nullptr;
        if (message == WM_NCCREATE) {
            self = static_cast<Derived*>(
                reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
            self->window_ = window;
        } else {
            self = reinterpret_cast<Derived*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        }
        if (self == nullptr) {
            return DefWindowProcW(window, message, wParam, lParam);
        }
        if (message == WM_NCDESTROY) {
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            self->window_ = nullptr;
            return DefWindowProcW(window, message, wParam, lParam);
        }
        return HandleGuarded([&] { return self->HandleMessage(message, wParam, lParam); },
                             LRESULT{0});
    }

    HWND window_ = nullptr;
};

// A modal dialog from a resource template; Derived handles `INT_PTR HandleMessage(UINT,
// WPARAM, LPARAM)` and is passed as the init parameter of DialogBoxParamW.
template <class Derived> class BaseDialog {
protected:
    static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_INITDIALOG) {
            SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            reinterpret_cast<Derived*>(lParam)->dialog_ = dialog;
        }
        auto* self = reinterpret_cast<Derived*>(GetWindowLongPtrW(dialog, DWLP_USER));
        if (self == nullptr) {
            return FALSE;
        }
        return HandleGuarded([&] { return self->HandleMessage(message, wParam, lParam); },
                             INT_PTR{TRUE});
    }

    HWND dialog_ = nullptr;
};

// A control of a system class whose messages pass through Derived first: `LRESULT
// HandleMessage(UINT, WPARAM, LPARAM)`, which ends in DefaultProc for what it leaves.
template <class Derived> class BaseSubclass {
protected:
    void Subclass(HWND control) {
        control_ = control;
        SetWindowSubclass(control, SubclassProc, 1, reinterpret_cast<DWORD_PTR>(this));
    }

    LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
        return DefSubclassProc(control_, message, wParam, lParam);
    }

    HWND control_ = nullptr;

private:
    static LRESULT CALLBACK SubclassProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR, DWORD_PTR data) {
        if (message == WM_NCDESTROY) {
            RemoveWindowSubclass(control, SubclassProc, 1);
            return DefSubclassProc(control, message, wParam, lParam);
        }
        auto* self = static_cast<Derived*>(reinterpret_cast<BaseSubclass*>(data));
        return HandleGuarded([&] { return self->HandleMessage(message, wParam, lParam); },
                             LRESULT{0});
    }
};

} // namespace stashkit
