/*
 * Shows a long run on the main form by hiding the idle controls and showing the run controls. It
 * mirrors the progress on the taskbar button through ITaskbarList3 and asks Windows to hold a
 * shutdown back with the run's reason. The constructor takes the shutdown block, Show swaps the
 * controls and gets the taskbar object, Update is called again and again, and the destructor
 * undoes each of these that happened.
 */
#include "app/win32/run_display.hpp"

#include "platform/win32/encoding.hpp"
#include "resources/resource_ids.h"

#include <commctrl.h>

namespace stashkit {

namespace {

// Windows 7 has them; looked up by name so that a system without them still starts the program.
using BlockReasonCreate = BOOL(WINAPI*)(HWND, LPCWSTR);
using BlockReasonDestroy = BOOL(WINAPI*)(HWND);

// When user32 cannot be found, this returns a null function, which callers treat as a function the
// system lacks.
FARPROC User32Function(const char* name) {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 != nullptr ? GetProcAddress(user32, name) : nullptr;
}

// The two sets swap places: the first is visible while idle, the second while a run is shown.
constexpr int kIdleControls[] = {IDC_STATUS_CAPTION, IDC_STATUS_MARK, IDC_BOARD_COUNT, IDC_BTNREST};
constexpr int kRunControls[] = {IDC_RUN_TEXT, IDC_RUN_PROGRESS, IDC_BTNSTOP};

const char* const kStopping = "中止しています…";

} // namespace

RunDisplay::RunDisplay(HWND form, HWND taskbarButton, RunKind kind)
    : form_(form), taskbarButton_(taskbarButton), kind_(kind) {
    // An empty reason means this kind of run holds no shutdown back. `blocking_` is set only when
    // the create call succeeds, so the destructor destroys only a reason that exists.
    const std::string reason = EndSessionBlockReason(kind);
    if (!reason.empty()) {
        if (auto create = reinterpret_cast<BlockReasonCreate>(
                reinterpret_cast<void*>(User32Function("ShutdownBlockReasonCreate")))) {
            blocking_ = create(form_, ToWide(reason).c_str()) != FALSE;
        }
    }
}

// The controls are swapped back only if Show swapped them, and the taskbar progress is cleared
// before the interface is released.
RunDisplay::~RunDisplay() {
    if (shown_) {
        SwapControls(false);
    }
    if (taskbar_ != nullptr) {
        taskbar_->SetProgressState(taskbarButton_, TBPF_NOPROGRESS);
        taskbar_->Release();
    }
    if (blocking_) {
        if (auto destroy = reinterpret_cast<BlockReasonDestroy>(
                reinterpret_cast<void*>(User32Function("ShutdownBlockReasonDestroy")))) {
            destroy(form_);
        }
    }
}

// Calling Show again does nothing. Clearing `text_` makes the first Update always set the label.
void RunDisplay::Show() {
    if (shown_) {
        return;
    }
    shown_ = true;
    text_.clear();
    SendDlgItemMessageW(form_, IDC_RUN_PROGRESS, PBM_SETPOS, 0, 0);
    // The stop button is usable only for kinds of run that CanStop allows to stop.
    EnableWindow(GetDlgItem(form_, IDC_BTNSTOP), CanStop(kind_) ? TRUE : FALSE);
    SwapControls(true);
    // If the taskbar object is created but HrInit fails, it is released and left null, so Update
    // and the destructor skip it.
    if (taskbarButton_ != nullptr &&
        SUCCEEDED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_ITaskbarList3, reinterpret_cast<void**>(&taskbar_))) &&
        FAILED(taskbar_->HrInit())) {
        taskbar_->Release();
        taskbar_ = nullptr;
    }
}

// Update does nothing before Show.
void RunDisplay::Update(RunPhase phase, int done, int total, bool stopping) {
    if (!shown_) {
        return;
    }
    const std::wstring text =
        ToWide(stopping ? kStopping : ProgressText(kind_, phase, done, total));
    // The label is set only when its text changes, so a tick with the same text causes no redraw.
    if (text != text_) {
        text_ = text;
        SetDlgItemTextW(form_, IDC_RUN_TEXT, text_.c_str());
    }
    HWND bar = GetDlgItem(form_, IDC_RUN_PROGRESS);
    // The range is at least 1, so an unknown total of 0 shows an empty bar: with total 0 and done
    // 5, the range is 1 and the position is 0.
    SendMessageW(bar, PBM_SETRANGE32, 0, total > 0 ? total : 1);
    SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(total > 0 ? done : 0), 0);
    if (stopping) {
        // Once stopping, the stop button stays disabled for the rest of this run.
        EnableWindow(GetDlgItem(form_, IDC_BTNSTOP), FALSE);
    }
    if (taskbar_ != nullptr && total > 0) {
        taskbar_->SetProgressValue(taskbarButton_, static_cast<ULONGLONG>(done),
                                   static_cast<ULONGLONG>(total));
    }
}

// SW_SHOWNA shows a control without activating it, and UpdateWindow paints the swap at once
// instead of waiting for the next paint.
void RunDisplay::SwapControls(bool running) {
    for (const int id : kIdleControls) {
        ShowWindow(GetDlgItem(form_, id), running ? SW_HIDE : SW_SHOWNA);
    }
    for (const int id : kRunControls) {
        ShowWindow(GetDlgItem(form_, id), running ? SW_SHOWNA : SW_HIDE);
    }
    UpdateWindow(form_);
}

} // namespace stashkit
