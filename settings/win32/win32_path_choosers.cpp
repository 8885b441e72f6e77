#include "settings/win32/win32_path_choosers.hpp"

#include "platform/win32/encoding.hpp"
#include "settings/win32/select_folder_dialog.hpp"

#include <commdlg.h>

#include <vector>

namespace stashkit {

namespace {

constexpr DWORD kLongPath = 32768;

} // namespace

std::optional<std::string> Win32PathChoosers::ChooseProgramFile(const std::string& initialFolder) {
    std::vector<wchar_t> file(kLongPath, L'\0');
    lstrcpynW(file.data(), L"Qlb.exe", static_cast<int>(file.size()));
    const std::wstring folder = ToWide(initialFolder);

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner_;
    dialog.lpstrFilter = L"実行ファイル (*.exe)\0*.exe\0";
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir = folder.c_str();
    dialog.lpstrTitle = L"ファイルの選択";
    // The dialog would otherwise leave the process in the folder the user browsed to.
    dialog.Flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_ENABLESIZING |
                   OFN_EXPLORER | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameW(&dialog)) {
        return std::nullopt;
    }
    return ToSjis(file.data());
}

std::optional<std::string> Win32PathChoosers::ChooseFolder(const std::string& startFolder) {
    // The dialog's template is one of the program file's resources.
    return SelectFolder(GetModuleHandleW(nullptr), owner_, startFolder, files_, process_);
}

} // namespace stashkit
