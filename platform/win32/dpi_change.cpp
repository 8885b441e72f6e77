/*
 * Helpers for WM_DPICHANGED: they read the new DPI, take the frame Windows suggests, and switch
 * off the system's own rescaling of dialogs where the function for it exists.
 */
#include "platform/win32/dpi_change.hpp"

namespace stashkit {

namespace {

// Windows 10 1703 has it; looked up by name so that earlier versions still start the programs.
using SetDialogDpiChangeBehaviorFunction = BOOL(WINAPI*)(HWND, DIALOG_DPI_CHANGE_BEHAVIORS,
                                                         DIALOG_DPI_CHANGE_BEHAVIORS);

} // namespace

DpiScale ChangedScale(WPARAM wParam) {
    // The high word carries the Y-axis DPI; DpiScale takes 96 in place of a zero.
    return DpiScale(HIWORD(wParam));
}

void TakeSuggestedFrame(HWND window, LPARAM lParam) {
    const auto* frame = reinterpret_cast<const RECT*>(lParam);
    if (frame == nullptr) {
        return;
    }
    SetWindowPos(window, nullptr, frame->left, frame->top, frame->right - frame->left,
                 frame->bottom - frame->top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void LayOutDialogAlone(HWND dialog) {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    // Null where user32 lacks this export; the dialog is then left as Windows treats it.
    const auto setBehaviour =
        reinterpret_cast<SetDialogDpiChangeBehaviorFunction>(reinterpret_cast<void*>(
            user32 != nullptr ? GetProcAddress(user32, "SetDialogDpiChangeBehavior") : nullptr));
    if (setBehaviour != nullptr) {
        setBehaviour(dialog, DDC_DISABLE_ALL, DDC_DISABLE_ALL);
    }
}

} // namespace stashkit
