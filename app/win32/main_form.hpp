#pragma once
// The main window Form1 (class TForm1): it builds the window, its menu and controls, shows
// what the logic tells it, and passes every window event to the logic.

#include "app/main_view.hpp"
#include "app/main_window.hpp"
#include "app/win32/application_window.hpp"
#include "app/win32/worker_run.hpp"
#include "platform/win32/win32_api.hpp"
#include "platform/win32/dpi_scale.hpp"
#include "platform/win32/ui_font.hpp"
#include "platform/win32/window_procedure.hpp"

#include <functional>
#include <memory>
#include <optional>

namespace stashkit {

class BoardListControl;
class ToolTips;

class MainForm : public WindowView,
                 public BoardListView,
                 public StatusPanelView,
                 public RunPanelView,
                 public BaseWindow<MainForm> {
public:
    // `formats` writes the list's times when it shows them.
    MainForm(HINSTANCE instance, DateFormats& formats);
    ~MainForm() override;
    MainForm(const MainForm&) = delete;
    MainForm& operator=(const MainForm&) = delete;

    // Builds the window, still hidden; from now on its events go to `logic`. False when the
    // window could not be made.
    bool Create(MainWindow& logic);

    // Start-up: the logic's FormCreate with the window still hidden (its message boxes and
    // dialogs come first), then the window appears and the logic's FormShow runs.
    void Open(int showCommand);

    void LoadAppIcon() override;
    void SetCaption(const std::string& caption) override;
    void SetPosition(WindowPos position) override;
    WindowPos Position() override;
    void SetMenuChecked(Command item, bool checked) override;
    void SetMenuRadio(Command first, Command last, Command checked) override;
    void SetMenuEnabled(Command item, bool enabled) override;
    void SetStatusMark(const std::string& text, MarkColor color) override;
    void SetButtonBold(MainButton button, bool bold) override;
    void SetButtonEnabled(MainButton button, bool enabled) override;
    void FocusButton(MainButton button) override;
    void SetBusy(bool busy) override;
    void ShowRows(const BoardRows& rows) override;
    void ScrollToFirstRow() override;
    void ShowEpochAs(const std::string& emoticon) override;
    void PaintRowsNow() override;
    void ReadSelection(BoardRows& rows) override;
    void SelectAllRows() override;
    void SetBackupColumnCaption(const std::string& caption) override;
    void SetBoardCount(const std::string& text) override;
    void SetBoardCountHint(const std::string& hint) override;
    void SetTimerEnabled(bool enabled) override;
    void Close() override;
    void RunApart(RunKind kind, MessageBoxes& boxes,
                  const std::function<void(RunControl&)>& work) override;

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
    // While a run that changes files works: a run that only reads may be cut off at any time.
    bool HoldsSessionEndBack() const;
    void OnMenuPopup(HMENU popup);
    HWND Button(MainButton button) const;

    HINSTANCE instance_;
    DateFormats& formats_;
    ApplicationWindow application_; // the taskbar button, which owns this window
    MainWindow* logic_ = nullptr;
    HWND focused_ = nullptr; // the control that had the focus when the window was deactivated
    DpiScale scale_;
    UiFont font_;
    UiFont boldFont_;
    UiFont markFont_;
    COLORREF markColour_;
    bool busy_ = false; // the wait cursor stands over the window
    HICON bigIcon_ = nullptr;
    HICON smallIcon_ = nullptr;
    std::unique_ptr<BoardListControl> list_;
    std::unique_ptr<ToolTips> tips_;
    WorkerRunControl* running_ = nullptr; // the long run under way, which 中止 and Esc stop
    RunKind runningKind_ = RunKind::Backup;
};

} // namespace stashkit
