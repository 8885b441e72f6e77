#pragma once
// The main window Form1 (class TForm1): it builds the window, its menu and controls, shows
// what the logic tells it, and passes every window event to the logic.

#include "app/main_view.hpp"
#include "app/main_window.hpp"
#include "app/win32/application_window.hpp"
#include "app/win32/run_panel.hpp"
#include "app/win32/status_panel.hpp"
#include "platform/win32/win32_api.hpp"
#include "platform/win32/dpi_scale.hpp"
#include "platform/win32/ui_font.hpp"
#include "platform/win32/window_procedure.hpp"

#include <functional>
#include <memory>
#include <optional>

namespace stashkit {

class BoardListControl;

class MainForm : public WindowView, public BaseWindow<MainForm> {
public:
    // `formats` writes the list's times when it shows them.
    MainForm(HINSTANCE instance, DateFormats& formats);
    ~MainForm() override;
    MainForm(const MainForm&) = delete;
    MainForm& operator=(const MainForm&) = delete;

    // Builds the window and its parts, still hidden. False when the window could not be made.
    bool Create();
    // The window's basics and its parts, as the logic talks to them; after Create.
    MainViews Views();

    // Start-up: from now on the window's events go to `logic`. The logic's FormCreate with the
    // window still hidden (its message boxes and dialogs come first), then the window appears
    // and the logic's FormShow runs.
    void Open(MainWindow& logic, int showCommand);

    void LoadAppIcon() override;
    void SetCaption(const std::string& caption) override;
    void SetPosition(WindowPos position) override;
    WindowPos Position() override;
    void SetMenuChecked(Command item, bool checked) override;
    void SetMenuRadio(Command first, Command last, Command checked) override;
    void SetMenuEnabled(Command item, bool enabled) override;
    void SetTimerEnabled(bool enabled) override;
    void Close() override;

private:
    friend class BaseWindow<MainForm>;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void BuildControls();
    HWND AddControl(const wchar_t* className, const wchar_t* text, DWORD style, int id);
    // A message's handler: its result, or nothing where the system's default handling follows.
    using MessageHandler = std::optional<LRESULT> (MainForm::*)(WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> OnSize(WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> OnGetMinMaxInfo(WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> OnActivate(WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> OnCommand(WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> OnDoubleClick(WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> OnInitMenuPopup(WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> OnTimer(WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> OnNotify(WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> OnSetCursor(WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> OnStaticColour(WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> OnClose(WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> OnSysCommand(WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> OnDestroy(WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> OnQueryEndSession(WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> OnEndSession(WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> OnDpiChanged(WPARAM wParam, LPARAM lParam);
    // Made for the scale of the monitor the window opened on, where it is not the system's.
    void MatchWindowDpi();
    // Fonts, self-sizing labels and the list's columns made for `scale`; the places follow
    // with the next layout.
    void Rescale(const DpiScale& scale);
    void OnMenuPopup(HMENU popup);

    HINSTANCE instance_;
    DateFormats& formats_;
    ApplicationWindow application_; // the taskbar button, which owns this window
    MainWindow* logic_ = nullptr;
    HWND focused_ = nullptr; // the control that had the focus when the window was deactivated
    DpiScale scale_;
    UiFont font_; // the form's own, which the controls show
    HICON bigIcon_ = nullptr;
    HICON smallIcon_ = nullptr;
    // The parts, each with the view the logic talks to.
    std::unique_ptr<BoardListControl> list_;
    std::unique_ptr<StatusPanel> status_;
    std::unique_ptr<RunPanel> run_;
};

} // namespace stashkit
