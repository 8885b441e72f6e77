#include "settings/win32/folder_settings_form.hpp"

#include "platform/win32/dialog_place.hpp"
#include "platform/win32/dpi_change.hpp"
#include "platform/win32/encoding.hpp"
#include "resources/resource_ids.h"
#include "platform/win32/tool_tips.hpp"

namespace stashkit {

namespace {

constexpr int kClientWidth = 430;
constexpr int kClientHeight = 166;

struct ControlPlace {
    int id;
    DesignedRect rect; // width 0: the label sizes itself to its text
};

constexpr ControlPlace kPlaces[] = {
    {IDC_EXE_LABEL, {8, 12, 0, 0}},      {IDC_EXE_PATH, {8, 28, 389, 25}},
    {IDC_BROWSE_EXE, {396, 28, 21, 25}}, {IDC_LOG_LABEL, {8, 68, 0, 0}},
    {IDC_LOG_FOLDER, {8, 84, 389, 25}},  {IDC_BROWSE_LOG, {396, 84, 21, 25}},
    {IDOK, {210, 128, 75, 25}},          {IDCANCEL, {306, 128, 75, 25}},
};

constexpr const wchar_t* kLogFolderHint =
    L"(Quillby)　ツール｜オプション → [アプリの設定] → 「ログのパス」　　と同じです";

} // namespace

FolderSettingsForm::FolderSettingsForm(FolderSettingsDialog& logic, Win32PathChoosers& choosers)
    : logic_(logic), choosers_(choosers), formFont_(kFormFace, 12, FontWeight::Normal, scale_),
      editFont_(kFixedPitchFace, 17, FontWeight::Normal, scale_) {}

FolderSettingsForm::~FolderSettingsForm() {
    if (browsePictures_ != nullptr) {
        ImageList_Destroy(browsePictures_);
    }
}

bool FolderSettingsForm::ShowModal(HINSTANCE instance, HWND owner, const wchar_t* caption,
                                   FolderFormPlacement placement) {
    instance_ = instance;
    owner_ = owner;
    caption_ = caption;
    placement_ = placement;
    // While the main window is still hidden (start-up) the dialog stands on its own, with a
    // taskbar button of its own, so that it cannot get lost behind other windows.
    HWND parent = owner != nullptr && IsWindowVisible(owner) ? owner : nullptr;
    const INT_PTR result = DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_FOLDER_SETTINGS), parent,
                                           DialogProc, reinterpret_cast<LPARAM>(this));
    return result == IDOK;
}

INT_PTR FolderSettingsForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        OnInitDialog();
        return TRUE; // the focus goes to the first control of the tab order, the program file
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED) {
            OnCommand(LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    case WM_DPICHANGED:
        OnDpiChanged(ChangedScale(wParam), lParam);
        return TRUE;
    default:
        return FALSE;
    }
}

void FolderSettingsForm::OnInitDialog() {
    // The choosers of this dialog belong to it, not to the window below.
    choosers_.SetOwner(dialog_);
    if (caption_ != nullptr) {
        SetWindowTextW(dialog_, caption_);
    }
    // Opened on a monitor of another scale than the system's, it is made for that one.
    LayOutDialogAlone(dialog_);
    if (const DpiScale shown = DpiScale::OfWindow(dialog_); shown.Dpi() != scale_.Dpi()) {
        scale_ = shown;
        formFont_.Rescale(scale_);
        editFont_.Rescale(scale_);
    }
    for (const ControlPlace& place : kPlaces) {
        const bool isEdit = place.id == IDC_EXE_PATH || place.id == IDC_LOG_FOLDER;
        ApplyFont(GetDlgItem(dialog_, place.id), isEdit ? editFont_ : formFont_);
    }
    DressBrowseButton(IDC_BROWSE_EXE);
    DressBrowseButton(IDC_BROWSE_LOG);
    PlaceControls();
    PlaceWindow();

    tips_ = std::make_unique<ToolTips>(dialog_);
    tips_->Add(GetDlgItem(dialog_, IDC_BROWSE_EXE), L"ファイル選択のダイアログを開きます");
    tips_->Add(GetDlgItem(dialog_, IDC_BROWSE_LOG), L"フォルダ選択のダイアログを開きます");
    tips_->Add(GetDlgItem(dialog_, IDC_LOG_FOLDER), kLogFolderHint);
    tips_->Add(GetDlgItem(dialog_, IDC_LOG_LABEL), kLogFolderHint);

    logic_.FormCreate(*this);
}

void FolderSettingsForm::OnCommand(int id) {
    switch (id) {
    case IDC_BROWSE_EXE:
        logic_.BrowseForProgramFile(*this);
        break;
    case IDC_BROWSE_LOG:
        logic_.BrowseForLogFolder(*this);
        break;
    case IDOK:
        if (logic_.ButtonOkClick(*this)) {
            EndDialog(dialog_, IDOK);
        }
        break;
    case IDCANCEL: // the cancel button, Esc
        EndDialog(dialog_, IDCANCEL);
        break;
    default:
        break;
    }
}

void FolderSettingsForm::OnDpiChanged(const DpiScale& scale, LPARAM suggestedFrame) {
    scale_ = scale;
    formFont_.Rescale(scale_, dialog_);
    editFont_.Rescale(scale_, dialog_);
    PlaceControls();
    TakeSuggestedFrame(dialog_, suggestedFrame);
}

void FolderSettingsForm::PlaceControls() {
    for (const ControlPlace& place : kPlaces) {
        HWND control = GetDlgItem(dialog_, place.id);
        if (place.rect.width == 0) {
            FitLabelToText(control);
            SetWindowPos(control, nullptr, scale_(place.rect.left), scale_(place.rect.top), 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            SetWindowPos(control, nullptr, scale_(place.rect.left), scale_(place.rect.top),
                         scale_(place.rect.width), scale_(place.rect.height),
                         SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
}

void FolderSettingsForm::PlaceWindow() {
    const HWND over = placement_ == FolderFormPlacement::OverOwner ? owner_ : nullptr;
    CenterDialog(dialog_, over, scale_(kClientWidth), scale_(kClientHeight),
                 /*keepOnScreen=*/false);
}

void FolderSettingsForm::DressBrowseButton(int id) {
    if (browsePictures_ == nullptr) {
        // One picture per button state; only the disabled state looks different.
        // The pictures' grey background, drawn through as the button's own.
        constexpr COLORREF kSeeThrough = RGB(192, 192, 192);
        constexpr int kSide = 16;
        browsePictures_ = ImageList_Create(kSide, kSide, ILC_COLOR24 | ILC_MASK, 6, 0);
        // The button's image list holds its states in this order: normal, hot, pressed,
        // disabled, default, stylus hot. Each picture is loaded afresh because adding it
        // with a mask blackens its background in the bitmap.
        for (int picture :
             {IDB_BROWSE, IDB_BROWSE, IDB_BROWSE, IDB_BROWSE_DISABLED, IDB_BROWSE, IDB_BROWSE}) {
            HBITMAP bitmap = LoadBitmapW(instance_, MAKEINTRESOURCEW(picture));
            ImageList_AddMasked(browsePictures_, bitmap, kSeeThrough);
            DeleteObject(bitmap);
        }
    }
    BUTTON_IMAGELIST pictures{};
    pictures.himl = browsePictures_;
    pictures.uAlign = BUTTON_IMAGELIST_ALIGN_CENTER;
    SendMessageW(GetDlgItem(dialog_, id), BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&pictures));
}

HWND FolderSettingsForm::Field(FolderDialogField field) const {
    return GetDlgItem(dialog_, field == FolderDialogField::ExePath ? IDC_EXE_PATH : IDC_LOG_FOLDER);
}

std::string FolderSettingsForm::FieldText(FolderDialogField field) {
    return ToSjis(WindowText(Field(field)));
}

void FolderSettingsForm::SetFieldText(FolderDialogField field, const std::string& text) {
    SetWindowTextW(Field(field), ToWide(text).c_str());
}

void FolderSettingsForm::FocusField(FolderDialogField field) {
    // Through the dialog manager, so that the default button and the selection follow.
    SendMessageW(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Field(field)), TRUE);
}

} // namespace stashkit
