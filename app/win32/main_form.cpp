#include "app/win32/main_form.hpp"

#include "app/win32/board_list_control.hpp"
#include "app/win32/main_form_layout.hpp"
#include "app/win32/menu_commands.hpp"
#include "app/win32/run_display.hpp"
#include "platform/win32/encoding.hpp"
#include "platform/win32/tool_tips.hpp"
#include "resources/resource_ids.h"

#include <commctrl.h>

#include <cstddef>
#include <string>
#include <utility>

namespace stashkit {

namespace {

constexpr const wchar_t* kClassName = L"TForm1";
constexpr UINT_PTR kStartupTimer = 1;
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = 0;
// A run that ends sooner shows nothing but the wait cursor, as it always has.
constexpr ULONGLONG kShowProgressAfterMs = 500;
// How often the shown progress is brought up to date: ten times a second reads as smooth, and
// each redraw costs the run a little under Wine.
constexpr DWORD kProgressTickMs = 100;

COLORREF ColourOf(MarkColor color) {
    switch (color) {
    case MarkColor::Lime:
        return RGB(0, 255, 0);
    case MarkColor::Red:
        return RGB(255, 0, 0);
    case MarkColor::Yellow:
        return RGB(255, 255, 0);
    case MarkColor::WindowText:
        break;
    }
    return GetSysColor(COLOR_WINDOWTEXT);
}

// A caption of the string table, which holds it in UTF-16 already.
std::wstring ResourceText(HINSTANCE instance, UINT id) {
    const wchar_t* text = nullptr;
    const int length = LoadStringW(instance, id, reinterpret_cast<wchar_t*>(&text), 0);
    return length > 0 ? std::wstring(text, static_cast<std::size_t>(length)) : std::wstring();
}

bool RegisterFormClass(HINSTANCE instance, WNDPROC procedure) {
    WNDCLASSEXW formClass{};
    formClass.cbSize = sizeof(formClass);
    if (GetClassInfoExW(instance, kClassName, &formClass)) {
        return true;
    }
    formClass.cbSize = sizeof(formClass);
    formClass.style = CS_DBLCLKS;
    formClass.lpfnWndProc = procedure;
    formClass.hInstance = instance;
    formClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    formClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    formClass.lpszClassName = kClassName;
    return RegisterClassExW(&formClass) != 0;
}

} // namespace

MainForm::MainForm(HINSTANCE instance, DateFormats& formats)
    : instance_(instance), formats_(formats), application_(instance),
      font_(kFormFace, 12, FontWeight::Normal, scale_),
      boldFont_(kFormFace, 12, FontWeight::Bold, scale_),
      markFont_(kFormFace, 21, FontWeight::Bold, scale_),
      markColour_(GetSysColor(COLOR_WINDOWTEXT)) {}

MainForm::~MainForm() {
    if (window_ != nullptr) {
        DestroyWindow(window_);
    }
    application_.Destroy(); // before the icons it shows
    if (bigIcon_ != nullptr) {
        DestroyIcon(bigIcon_);
    }
    if (smallIcon_ != nullptr) {
        DestroyIcon(smallIcon_);
    }
}

bool MainForm::Create(MainWindow& logic) {
    logic_ = &logic;
    if (!RegisterFormClass(instance_, WindowProc)) {
        return false;
    }
    RECT frame{0, 0, scale_(kMainClientWidth), scale_(kMainClientHeight)};
    AdjustWindowRectEx(&frame, kStyle, TRUE, kExStyle);
    const WindowPos designed;
    HMENU menu = LoadMenuW(instance_, MAKEINTRESOURCEW(IDR_MAINMENU));
    // Owned by the application window, the main window has no taskbar button of its own: the
    // button shows the application title while the caption carries the version.
    HWND owner = application_.Create() ? application_.Handle() : nullptr;
    window_ = CreateWindowExW(kExStyle, kClassName, L"Stashkit", kStyle, designed.X, designed.Y,
                              frame.right - frame.left, frame.bottom - frame.top, owner, menu,
                              instance_, this);
    if (window_ == nullptr) {
        return false;
    }
    application_.SetMainWindow(window_);
    BuildControls();
    return true;
}

void MainForm::Open(int showCommand) {
    logic_->FormCreate();
    if (application_.Handle() != nullptr) {
        application_.Show();
    }
    const bool minimized = showCommand == SW_MINIMIZE || showCommand == SW_SHOWMINIMIZED ||
                           showCommand == SW_SHOWMINNOACTIVE;
    if (minimized && application_.Handle() != nullptr) {
        application_.Minimize(); // the window appears when the taskbar button is clicked
    } else {
        ShowWindow(window_, showCommand);
        UpdateWindow(window_);
    }
    logic_->FormShow();
}

void MainForm::BuildControls() {
    // Creation order is tab order: the list comes first.
    BoardListControl::Events events;
    events.checked = [this](std::size_t row, bool checked) { logic_->OnRowChecked(row, checked); };
    events.keyUp = [this](WPARAM key) {
        // All from the keyboard's state as the message was sent: a key message's own Alt bit
        // is clear whenever Ctrl is held too.
        ShiftState shift;
        shift.Shift = GetKeyState(VK_SHIFT) < 0;
        shift.Ctrl = GetKeyState(VK_CONTROL) < 0;
        shift.Alt = GetKeyState(VK_MENU) < 0;
        shift.MouseButton = GetKeyState(VK_LBUTTON) < 0 || GetKeyState(VK_RBUTTON) < 0 ||
                            GetKeyState(VK_MBUTTON) < 0;
        logic_->ListKeyUp(static_cast<int>(key), shift);
    };
    list_ = std::make_unique<BoardListControl>(window_, IDC_LISTVIEW1, scale_, formats_,
                                               std::move(events));
    HWND list = list_->Handle();
    HWND statusCaption = AddControl(WC_STATICW, L"Quil：", SS_LEFT | SS_NOTIFY, IDC_STATUS_CAPTION);
    // The mark stands in the middle of its fixed box: where a substitute font's line is taller
    // than the box, the glyph is cut evenly rather than losing its lower half.
    HWND statusMark =
        AddControl(WC_STATICW, L"／", SS_LEFT | SS_CENTERIMAGE | SS_NOTIFY, IDC_STATUS_MARK);
    HWND boardCount = AddControl(WC_STATICW, L"板数： 0000", SS_LEFT | SS_NOTIFY, IDC_BOARD_COUNT);
    AddControl(WC_BUTTONW, ResourceText(instance_, IDS_BACKUP_BUTTON).c_str(),
               BS_PUSHBUTTON | WS_TABSTOP, IDC_BTNBKUP);
    AddControl(WC_BUTTONW, ResourceText(instance_, IDS_RESTORE_BUTTON).c_str(),
               BS_PUSHBUTTON | WS_TABSTOP, IDC_BTNREST);
    // Shown only while a long run works.
    for (HWND runControl : {AddControl(WC_STATICW, L"", SS_LEFT | SS_NOPREFIX, IDC_RUN_TEXT),
                            AddControl(PROGRESS_CLASSW, L"", PBS_SMOOTH, IDC_RUN_PROGRESS),
                            AddControl(WC_BUTTONW, ResourceText(instance_, IDS_STOP_BUTTON).c_str(),
                                       BS_PUSHBUTTON | WS_TABSTOP, IDC_BTNSTOP)}) {
        ShowWindow(runControl, SW_HIDE);
    }

    ApplyFont(list, font_);
    ApplyFont(statusMark, markFont_);
    FitLabelToText(statusCaption);
    FitLabelToText(boardCount);
    PlaceMainControls(window_, scale_);

    tips_ = std::make_unique<ToolTips>(window_);
    tips_->Add(statusCaption, L"Quilの終了ステータス");
    tips_->Add(statusMark, L"Quilの終了ステータス");
    tips_->Add(boardCount, L"");
    focused_ = list;
}

HWND MainForm::AddControl(const wchar_t* className, const wchar_t* text, DWORD style, int id) {
    HWND control =
        CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, window_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
    ApplyFont(control, font_);
    return control;
}

LRESULT MainForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    static constexpr std::pair<UINT, MessageHandler> kHandlers[] = {
        {WM_SIZE, &MainForm::OnSize},
        {WM_GETMINMAXINFO, &MainForm::OnGetMinMaxInfo},
        {WM_ACTIVATE, &MainForm::OnActivate},
        {WM_COMMAND, &MainForm::OnCommand},
        {WM_LBUTTONDBLCLK, &MainForm::OnDoubleClick},
        {WM_INITMENUPOPUP, &MainForm::OnInitMenuPopup},
        {WM_TIMER, &MainForm::OnTimer},
        {WM_NOTIFY, &MainForm::OnNotify},
        {WM_SETCURSOR, &MainForm::OnSetCursor},
        {WM_CTLCOLORSTATIC, &MainForm::OnStaticColour},
        {WM_CLOSE, &MainForm::OnClose},
        {WM_SYSCOMMAND, &MainForm::OnSysCommand},
        {WM_DESTROY, &MainForm::OnDestroy},
        {WM_QUERYENDSESSION, &MainForm::OnQueryEndSession},
        {WM_ENDSESSION, &MainForm::OnEndSession},
    };
    for (const auto& [handled, handler] : kHandlers) {
        if (handled == message) {
            if (const std::optional<LRESULT> result = (this->*handler)(wParam, lParam)) {
                return *result;
            }
            break;
        }
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

std::optional<LRESULT> MainForm::OnSize(WPARAM wParam, LPARAM) {
    if (wParam != SIZE_MINIMIZED) {
        PlaceMainControls(window_, scale_);
        // Controls that moved paint themselves afresh rather than from copied pixels.
        RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
    return 0;
}

std::optional<LRESULT> MainForm::OnGetMinMaxInfo(WPARAM, LPARAM lParam) {
    auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
    limits->ptMinTrackSize.x = scale_(kMainMinWindowWidth);
    limits->ptMinTrackSize.y = scale_(kMainMinWindowHeight);
    return 0;
}

std::optional<LRESULT> MainForm::OnActivate(WPARAM wParam, LPARAM) {
    // The form keeps the focus on the control that had it, as dialogs do.
    if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(window_, focus)) {
            focused_ = focus;
        }
    } else if (focused_ != nullptr && IsWindow(focused_)) {
        SetFocus(focused_);
        return 0;
    }
    return std::nullopt;
}

std::optional<LRESULT> MainForm::OnDoubleClick(WPARAM, LPARAM) {
    // Only the form's free area: the list, the buttons and the labels take their own clicks.
    logic_->FormDblClick();
    return 0;
}

std::optional<LRESULT> MainForm::OnInitMenuPopup(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(lParam) == FALSE) { // not the system menu
        OnMenuPopup(reinterpret_cast<HMENU>(wParam));
    }
    return 0;
}

std::optional<LRESULT> MainForm::OnTimer(WPARAM wParam, LPARAM) {
    if (wParam == kStartupTimer) {
        logic_->StartupTimer();
    }
    return 0;
}

std::optional<LRESULT> MainForm::OnNotify(WPARAM, LPARAM lParam) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (list_ != nullptr && header->hwndFrom == list_->Handle()) {
        return list_->OnNotify(*header);
    }
    return std::nullopt;
}

std::optional<LRESULT> MainForm::OnSetCursor(WPARAM, LPARAM lParam) {
    // Child windows pass the question up, so this covers the list and the buttons too.
    if (busy_ && LOWORD(lParam) == HTCLIENT) {
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        return TRUE;
    }
    return std::nullopt;
}

std::optional<LRESULT> MainForm::OnClose(WPARAM, LPARAM) {
    if (logic_->FormClose()) {
        DestroyWindow(window_);
    }
    return 0;
}

std::optional<LRESULT> MainForm::OnSysCommand(WPARAM wParam, LPARAM) {
    // An owned window would shrink to a bar of its own; the taskbar button goes down instead,
    // and brings the window back.
    if ((wParam & 0xFFF0) == SC_MINIMIZE && application_.Handle() != nullptr) {
        application_.Minimize();
        return 0;
    }
    return std::nullopt;
}

std::optional<LRESULT> MainForm::OnDestroy(WPARAM, LPARAM) {
    KillTimer(window_, kStartupTimer);
    if (application_.Handle() != nullptr) {
        ShowWindow(application_.Handle(), SW_HIDE);
    }
    PostQuitMessage(0);
    return 0;
}

std::optional<LRESULT> MainForm::OnQueryEndSession(WPARAM, LPARAM) {
    // A run that changes files asks Windows to wait for it; the session may end once it is done.
    return HoldsSessionEndBack() ? FALSE : TRUE;
}

std::optional<LRESULT> MainForm::OnEndSession(WPARAM wParam, LPARAM) {
    // The program is ended without a close: its settings are saved here instead. A session
    // ended during a run anyway costs nothing the store's recovery does not mend.
    if (wParam != FALSE && !HoldsSessionEndBack()) {
        logic_->SessionEnds();
    }
    return 0;
}

bool MainForm::HoldsSessionEndBack() const {
    return running_ != nullptr && !EndSessionBlockReason(runningKind_).empty();
}

void MainForm::RunApart(RunKind kind, const std::function<void(RunControl&)>& work) {
    WorkerRunControl control;
    RunDisplay display(window_, application_.Handle(), kind);
    running_ = &control;
    runningKind_ = kind;
    const ULONGLONG started = GetTickCount64();
    const std::exception_ptr failure = RunOnWorker(
        window_, control, work,
        [&] {
            if (!display.Shown() && GetTickCount64() - started >= kShowProgressAfterMs) {
                display.Show();
            }
            display.Update(control.Phase(), control.Done(), control.Total(), control.Stopping());
        },
        kProgressTickMs);
    running_ = nullptr;
    if (failure) {
        std::rethrow_exception(failure);
    }
}

std::optional<LRESULT> MainForm::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    // 中止, or Esc through the form's dialog navigation, while a long run works.
    if (id == IDC_BTNSTOP || id == IDCANCEL) {
        if (running_ != nullptr && CanStop(runningKind_)) {
            running_->AskStop();
        }
        return 0;
    }
    if (lParam != 0) { // from a control
        if (HIWORD(wParam) != BN_CLICKED) {
            return 0;
        }
        // The buttons run exactly what their menu items run.
        if (id == IDC_BTNBKUP) {
            logic_->OnCommand(Command::Backup);
        } else if (id == IDC_BTNREST) {
            logic_->OnCommand(Command::Restore);
        }
        return 0;
    }
    // A menu item or its function key. Enter and Esc arrive as IDOK and IDCANCEL through the
    // dialog navigation of the form; they name no command.
    if (const std::optional<Command> command = CommandOfMenuItem(id)) {
        logic_->OnCommand(*command);
    }
    return 0;
}

void MainForm::OnMenuPopup(HMENU popup) {
    // A popup is known by its first item, whatever its place in the menu bar.
    switch (GetMenuItemID(popup, 0)) {
    case IDM_T_AUTOBU:
        logic_->OnMenuOpen(MainPopup::Settings);
        break;
    case IDM_T_REPORT_ALWAYS:
        logic_->OnMenuOpen(MainPopup::Report);
        break;
    default:
        logic_->OnMenuOpen(MainPopup::Other);
        break;
    }
}

std::optional<LRESULT> MainForm::OnStaticColour(WPARAM wParam, LPARAM lParam) {
    const auto dc = reinterpret_cast<HDC>(wParam);
    const auto control = reinterpret_cast<HWND>(lParam);
    const COLORREF text =
        GetDlgCtrlID(control) == IDC_STATUS_MARK ? markColour_ : GetSysColor(COLOR_WINDOWTEXT);
    SetTextColor(dc, text);
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

void MainForm::LoadAppIcon() {
    bigIcon_ = static_cast<HICON>(LoadImageW(
        instance_, L"A1", IMAGE_ICON, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    smallIcon_ =
        static_cast<HICON>(LoadImageW(instance_, L"A1", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                      GetSystemMetrics(SM_CYSMICON), 0));
    if (bigIcon_ != nullptr) {
        SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_));
    }
    if (smallIcon_ != nullptr) {
        SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
    }
    if (application_.Handle() != nullptr) {
        application_.SetIcons(bigIcon_, smallIcon_);
    }
}

void MainForm::SetCaption(const std::string& caption) {
    SetWindowTextW(window_, ToWide(caption).c_str());
}

void MainForm::SetPosition(WindowPos position) {
    SetWindowPos(window_, nullptr, position.X, position.Y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

WindowPos MainForm::Position() {
    RECT frame{};
    if (IsIconic(window_)) {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof(placement);
        GetWindowPlacement(window_, &placement);
        frame = placement.rcNormalPosition;
        // The normal place is given in work-area coordinates; the settings hold screen ones.
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        if (GetMonitorInfoW(MonitorFromRect(&frame, MONITOR_DEFAULTTONEAREST), &monitor)) {
            OffsetRect(&frame, monitor.rcWork.left - monitor.rcMonitor.left,
                       monitor.rcWork.top - monitor.rcMonitor.top);
        }
    } else {
        GetWindowRect(window_, &frame);
    }
    return WindowPos{frame.left, frame.top};
}

void MainForm::SetMenuChecked(Command item, bool checked) {
    CheckMenuItem(GetMenu(window_), MenuItemOf(item),
                  MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void MainForm::SetMenuRadio(Command first, Command last, Command checked) {
    CheckMenuRadioItem(GetMenu(window_), MenuItemOf(first), MenuItemOf(last), MenuItemOf(checked),
                       MF_BYCOMMAND);
}

void MainForm::SetMenuEnabled(Command item, bool enabled) {
    EnableMenuItem(GetMenu(window_), MenuItemOf(item),
                   MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void MainForm::SetStatusMark(const std::string& text, MarkColor color) {
    markColour_ = ColourOf(color);
    HWND statusMark = GetDlgItem(window_, IDC_STATUS_MARK);
    SetWindowTextW(statusMark, ToWide(text).c_str());
    InvalidateRect(statusMark, nullptr, TRUE);
}

HWND MainForm::Button(MainButton button) const {
    return GetDlgItem(window_, button == MainButton::Backup ? IDC_BTNBKUP : IDC_BTNREST);
}

void MainForm::SetButtonBold(MainButton button, bool bold) {
    const UiFont& font = bold ? boldFont_ : font_;
    // A new font repaints the button even when it is the one it has.
    if (reinterpret_cast<HFONT>(SendMessageW(Button(button), WM_GETFONT, 0, 0)) != font.Handle()) {
        ApplyFont(Button(button), font);
    }
}

void MainForm::SetButtonEnabled(MainButton button, bool enabled) {
    EnableWindow(Button(button), enabled ? TRUE : FALSE);
}

void MainForm::FocusButton(MainButton button) {
    HWND control = Button(button);
    if (GetActiveWindow() == window_) {
        SetFocus(control);
    }
    // Also where the focus returns when the window is activated again.
    focused_ = control;
}

void MainForm::SetBusy(bool busy) {
    busy_ = busy;
    POINT cursor{};
    GetCursorPos(&cursor);
    HWND under = WindowFromPoint(cursor);
    if (under == window_ || IsChild(window_, under)) {
        SetCursor(LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW));
    }
}

void MainForm::ShowRows(const BoardRows& rows) {
    list_->Show(rows);
}

void MainForm::ScrollToFirstRow() {
    list_->ScrollToFirstRow();
}

void MainForm::ShowEpochAs(const std::string& emoticon) {
    list_->ShowEpochAs(emoticon);
}

void MainForm::PaintRowsNow() {
    UpdateWindow(list_->Handle());
}

void MainForm::ReadSelection(BoardRows& rows) {
    list_->ReadSelection(rows);
}

void MainForm::SelectAllRows() {
    list_->SelectAll();
}

void MainForm::SetBackupColumnCaption(const std::string& caption) {
    list_->SetColumnCaption(2, caption);
}

void MainForm::SetBoardCount(const std::string& text) {
    // The label's colour is the window-text colour whenever it is drawn.
    HWND boardCount = GetDlgItem(window_, IDC_BOARD_COUNT);
    SetWindowTextW(boardCount, ToWide(text).c_str());
    FitLabelToText(boardCount);
    InvalidateRect(boardCount, nullptr, TRUE);
}

void MainForm::SetBoardCountHint(const std::string& hint) {
    tips_->SetText(GetDlgItem(window_, IDC_BOARD_COUNT), ToWide(hint));
}

void MainForm::SetTimerEnabled(bool enabled) {
    if (enabled) {
        SetTimer(window_, kStartupTimer, kStartupTimerPeriodMs, nullptr);
    } else {
        KillTimer(window_, kStartupTimer);
    }
}

void MainForm::Close() {
    // The same road as the close box, so that the settings are saved on every way out.
    PostMessageW(window_, WM_CLOSE, 0, 0);
}

} // namespace stashkit
