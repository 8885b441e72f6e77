#pragma once
// The history window of one board: a modal dialog over the main window that shows what the
// history window's logic gives it and passes its events back.

#include "app/history_command.hpp"
#include "app/history_window.hpp"
#include "platform/win32/dpi_scale.hpp"
#include "platform/win32/ui_font.hpp"
#include "platform/win32/win32_api.hpp"
#include "platform/win32/window_procedure.hpp"

#include <commctrl.h>

namespace stashkit {

class HistoryForm : public HistoryView, public BaseDialog<HistoryForm> {
public:
    explicit HistoryForm(HistoryWindow& logic);

    // Runs the dialog modally over `owner` until it closes.
    void ShowModal(HINSTANCE instance, HWND owner);

    void SetCaption(const std::string& caption) override;
    void ShowVersions(const std::vector<HistoryRowTexts>& rows) override;
    void ShowReturning(const std::string& heading, const std::vector<std::string>& titles) override;
    void SetNote(const std::string& note) override;
    void SetRestoreEnabled(bool enabled) override;
    void RunApart(const std::function<void()>& work) override;
    void Close() override;

private:
    friend class BaseDialog<HistoryForm>;
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnInitDialog();
    void OnNotify(const NMHDR& header);
    void PlaceControls();
    void PlaceWindow();
    void AddColumns();

    HistoryWindow& logic_;
    HWND owner_ = nullptr;
    DpiScale scale_;
    UiFont formFont_;
};

class Win32HistoryDialogLauncher : public HistoryDialogLauncher {
public:
    explicit Win32HistoryDialogLauncher(HINSTANCE instance) : instance_(instance) {}

    // The dialog's owner.
    void SetMainWindow(HWND mainWindow) { mainWindow_ = mainWindow; }

    void ShowHistory(HistoryWindow& window) override;

private:
    HINSTANCE instance_;
    HWND mainWindow_ = nullptr;
};

} // namespace stashkit
