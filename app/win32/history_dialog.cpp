/*
 * Runs the history window as a modal dialog around the logic's HistoryWindow. WM_INITDIALOG sets
 * fonts, columns, control positions and the window's place, then posts kOpened so that the dialog
 * is painted before logic_.Open starts reading. From then on the logic fills the form through
 * SetCaption, ShowVersions, ShowReturning, SetNote and SetRestoreEnabled. Selection changes and
 * button clicks go back to it through Select and RestoreClicked. RunApart hands work to
 * RunOnWorker and rethrows whatever failure comes back.
 */
#include "app/win32/history_dialog.hpp"

#include "app/win32/worker_run.hpp"
#include "platform/win32/dialog_place.hpp"
#include "platform/win32/encoding.hpp"
#include "platform/win32/list_columns.hpp"
#include "resources/resource_ids.h"

#include <algorithm>

namespace stashkit {

namespace {

// The dialog's client size in design units; PlaceWindow scales both through scale_.
constexpr int kClientWidth = 640;
constexpr int kClientHeight = 420;
// The logic's first message comes once the dialog shows, so that its reading is seen to run.
constexpr UINT kOpened = WM_APP + 1;
// Ten times a second: the reading has no progress of its own to show.
constexpr DWORD kTickMs = 100;

// A control's id with its designed rectangle, which PlaceControls scales through scale_.
struct ControlPlace {
    int id;
    DesignedRect rect;
};

// Every entry gets the form font in OnInitDialog and is moved in PlaceControls, so a control
// missing here keeps the resource's font and place.
constexpr ControlPlace kPlaces[] = {
    {IDC_HISTORY_VERSIONS, {8, 8, 624, 112}},   {IDC_HISTORY_HEADING, {8, 130, 624, 16}},
    {IDC_HISTORY_TITLES, {8, 148, 624, 196}},   {IDC_HISTORY_NOTE, {8, 350, 624, 30}},
    {IDC_HISTORY_RESTORE, {412, 386, 130, 25}}, {IDCANCEL, {550, 386, 82, 25}},
};

// AddColumns passes these to AddListColumns together with scale_.
constexpr ListColumn kColumns[kHistoryColumns] = {
    {L"版", 48, LVCFMT_LEFT},          {L"更新日時", 148, LVCFMT_CENTER},
    {L"サイズ", 84, LVCFMT_RIGHT},     {L"スレ数", 60, LVCFMT_RIGHT},
    {L"現在にない", 76, LVCFMT_RIGHT}, {L"現在だけ", 68, LVCFMT_RIGHT},
    {L"状態", 136, LVCFMT_LEFT},
};

} // namespace

HistoryForm::HistoryForm(HistoryWindow& logic)
    : logic_(logic), formFont_(kFormFace, 12, FontWeight::Normal, scale_) {}

void HistoryForm::ShowModal(HINSTANCE instance, HWND owner) {
    // Kept for PlaceWindow, which runs during WM_INITDIALOG, inside the DialogBoxParamW call
    // below.
    owner_ = owner;
    // Blocks until Close calls EndDialog; `this` is the lParam that DialogProc receives.
    DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_HISTORY), owner, DialogProc,
                    reinterpret_cast<LPARAM>(this));
}

INT_PTR HistoryForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        OnInitDialog();
        // Posted rather than called, so it is handled only after WM_INITDIALOG has returned and
        // the dialog exists in full.
        PostMessageW(dialog_, kOpened, 0, 0);
        return TRUE;
    case kOpened:
        // A modal dialog shows itself only once its queue first runs dry, which would be after
        // the reading: shown now, it says 「読み込み中…」 while the lists are read.
        ShowWindow(dialog_, SW_SHOW);
        UpdateWindow(dialog_);
        // The logic gets the form itself, through which it fills the lists.
        logic_.Open(*this);
        return TRUE;
    case WM_NOTIFY:
        OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
        return TRUE;
    case WM_COMMAND:
        // Only clicks are handled; any other command returns FALSE and gets the dialog's default
        // handling.
        if (HIWORD(wParam) == BN_CLICKED) {
            if (LOWORD(wParam) == IDC_HISTORY_RESTORE) {
                logic_.RestoreClicked();
            } else if (LOWORD(wParam) == IDCANCEL) { // 閉じる, Esc and the close box
                Close();
            }
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

void HistoryForm::OnInitDialog() {
    for (const ControlPlace& place : kPlaces) {
        ApplyFont(GetDlgItem(dialog_, place.id), formFont_);
    }
    AddColumns();
    PlaceControls();
    PlaceWindow();
    SetFocus(GetDlgItem(dialog_, IDC_HISTORY_VERSIONS));
}

void HistoryForm::AddColumns() {
    HWND list = GetDlgItem(dialog_, IDC_HISTORY_VERSIONS);
    const DWORD extended = LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES;
    ListView_SetExtendedListViewStyleEx(list, extended, extended);
    AddListColumns(list, kColumns, scale_);
}

void HistoryForm::PlaceControls() {
    for (const ControlPlace& place : kPlaces) {
        SetWindowPos(GetDlgItem(dialog_, place.id), nullptr, scale_(place.rect.left),
                     scale_(place.rect.top), scale_(place.rect.width), scale_(place.rect.height),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void HistoryForm::PlaceWindow() {
    // Over the main window, but never off the screen's top or left.
    CenterDialog(dialog_, owner_, scale_(kClientWidth), scale_(kClientHeight),
                 /*keepOnScreen=*/true);
}

void HistoryForm::OnNotify(const NMHDR& header) {
    if (header.idFrom != IDC_HISTORY_VERSIONS || header.code != LVN_ITEMCHANGED) {
        return;
    }
    const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
    // Changes that leave the selection alone, such as focus moves, are skipped. Moving from one
    // row to another can notify twice, once for the old row and once for the new one, so Select
    // may run twice, each time with the first row then selected, or nullopt when none is.
    if ((change.uChanged & LVIF_STATE) == 0 ||
        ((change.uNewState ^ change.uOldState) & LVIS_SELECTED) == 0) {
        return;
    }
    const int selected = ListView_GetNextItem(header.hwndFrom, -1, LVNI_SELECTED);
    logic_.Select(selected >= 0 ? std::optional<int>(selected) : std::nullopt);
}

void HistoryForm::SetCaption(const std::string& caption) {
    SetWindowTextW(dialog_, ToWide(caption).c_str());
}

void HistoryForm::ShowVersions(const std::vector<HistoryRowTexts>& rows) {
    HWND list = GetDlgItem(dialog_, IDC_HISTORY_VERSIONS);
    ListView_DeleteAllItems(list);
    int index = 0;
    for (const HistoryRowTexts& row : rows) {
        // row[0] becomes the item's own caption; each further text is set on the subitem with its
        // column number.
        std::wstring first = ToWide(row[0]);
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = index;
        item.pszText = first.data();
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        for (std::size_t column = 1; column < row.size(); ++column) {
            std::wstring text = ToWide(row[column]);
            LVITEMW cell{};
            cell.iSubItem = static_cast<int>(column);
            cell.pszText = text.data();
            SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(index),
                         reinterpret_cast<LPARAM>(&cell));
        }
        // Items are inserted at 0, 1, 2… and so keep the order of `rows`.
        ++index;
    }
}

void HistoryForm::ShowReturning(const std::string& heading,
                                const std::vector<std::string>& titles) {
    SetDlgItemTextW(dialog_, IDC_HISTORY_HEADING, ToWide(heading).c_str());
    HWND box = GetDlgItem(dialog_, IDC_HISTORY_TITLES);
    // Redrawing stays off while the box is emptied and refilled; it is turned back on and
    // invalidated at the end.
    SendMessageW(box, WM_SETREDRAW, FALSE, 0);
    SendMessageW(box, LB_RESETCONTENT, 0, 0);
    // Long titles scroll sideways rather than being cut.
    HDC dc = GetDC(box);
    // Measured with formFont_, which OnInitDialog gave this box, so the extents match what it
    // shows.
    const HGDIOBJ before = SelectObject(dc, formFont_.Handle());
    LONG widest = 0;
    for (const std::string& title : titles) {
        const std::wstring text = ToWide(title);
        SendMessageW(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        SIZE extent{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        widest = std::max(widest, extent.cx);
    }
    SelectObject(dc, before);
    ReleaseDC(box, dc);
    // The widest title plus a scaled margin of 8: a widest title of 300 pixels at 96 DPI gives
    // 308.
    SendMessageW(box, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + scale_(8)), 0);
    SendMessageW(box, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(box, nullptr, TRUE);
}

void HistoryForm::SetNote(const std::string& note) {
    SetDlgItemTextW(dialog_, IDC_HISTORY_NOTE, ToWide(note).c_str());
}

void HistoryForm::SetRestoreEnabled(bool enabled) {
    HWND button = GetDlgItem(dialog_, IDC_HISTORY_RESTORE);
    // Checked before disabling: once the button is disabled, the focus would have nowhere to go.
    if (!enabled && GetFocus() == button) {
        // A disabled button with the focus leaves the keyboard nowhere.
        SendMessageW(dialog_, WM_NEXTDLGCTL,
                     reinterpret_cast<WPARAM>(GetDlgItem(dialog_, IDCANCEL)), TRUE);
    }
    EnableWindow(button, enabled ? TRUE : FALSE);
}

void HistoryForm::RunApart(const std::function<void()>& work) {
    WorkerRunControl control;
    const std::exception_ptr failure = RunOnWorker(
        dialog_, control, [&](RunControl&) { work(); }, [] {}, kTickMs);
    if (failure) {
        // A failure in the work is thrown again here, on the dialog's thread, to RunApart's
        // caller.
        std::rethrow_exception(failure);
    }
}

void HistoryForm::Close() {
    // The result is IDCANCEL whichever way the dialog closes; ShowModal does not read it.
    EndDialog(dialog_, IDCANCEL);
}

void Win32HistoryDialogLauncher::ShowHistory(HistoryWindow& window) {
    // The form lives only as long as the modal loop inside ShowModal.
    HistoryForm form(window);
    form.ShowModal(instance_, mainWindow_);
}

} // namespace stashkit
