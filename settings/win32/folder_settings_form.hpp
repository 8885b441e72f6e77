#pragma once
// The folder settings dialog's window (TForm2): it places and dresses the controls of the
// dialog resource and passes their events to the dialog's logic.

#include "platform/win32/win32_api.hpp"
#include "platform/win32/window_procedure.hpp"
#include "settings/folder_settings_dialog.hpp"
#include "platform/win32/dpi_scale.hpp"
#include "platform/win32/ui_font.hpp"
#include "settings/win32/win32_path_choosers.hpp"

#include <commctrl.h>

#include <memory>

namespace stashkit {

class ToolTips;

enum class FolderFormPlacement { OverOwner, ScreenCentre };

class FolderSettingsForm : public FolderDialogView, public BaseDialog<FolderSettingsForm> {
public:
    FolderSettingsForm(FolderSettingsDialog& logic, Win32PathChoosers& choosers);
    ~FolderSettingsForm() override;

    // Runs the dialog modally over `owner`; true when it ended with OK. `caption` replaces
    // the designed one when it is not null.
    bool ShowModal(HINSTANCE instance, HWND owner, const wchar_t* caption,
                   FolderFormPlacement placement);

    std::string FieldText(FolderDialogField field) override;
    void SetFieldText(FolderDialogField field, const std::string& text) override;
    void FocusField(FolderDialogField field) override;

private:
    friend class BaseDialog<FolderSettingsForm>;
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnInitDialog();
    void OnCommand(int id);
    void OnDpiChanged(const DpiScale& scale, LPARAM suggestedFrame);
    void PlaceControls();
    void PlaceWindow();
    void DressBrowseButton(int id);
    HWND Field(FolderDialogField field) const;

    FolderSettingsDialog& logic_;
    Win32PathChoosers& choosers_;
    DpiScale scale_;
    UiFont formFont_;
    UiFont editFont_;
    HWND owner_ = nullptr;
    HINSTANCE instance_ = nullptr;
    const wchar_t* caption_ = nullptr;
    FolderFormPlacement placement_ = FolderFormPlacement::OverOwner;
    HIMAGELIST browsePictures_ = nullptr;
    std::unique_ptr<ToolTips> tips_;
};

} // namespace stashkit
