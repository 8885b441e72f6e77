#include "settings/win32/win32_path_choosers.hpp"

#include "platform/sjis_path.hpp"
#include "platform/win32/encoding.hpp"

#include <commdlg.h>
#include <shlobj.h>

#include <vector>

namespace stashkit {

namespace {

constexpr DWORD kLongPath = 32768;

struct FolderBrowseStart {
    std::wstring folder;
};

int CALLBACK FolderBrowseCallback(HWND browser, UINT message, LPARAM, LPARAM data) {
    if (message == BFFM_INITIALIZED) {
        SetWindowTextW(browser, L"ディレクトリの選択");
        const auto* start = reinterpret_cast<const FolderBrowseStart*>(data);
        SendMessageW(browser, BFFM_SETSELECTIONW, TRUE,
                     reinterpret_cast<LPARAM>(start->folder.c_str()));
    }
    return 0;
}

// The browser gives a drive root as "C:\" and every other folder without a backslash; a
// trailing one is dropped all the same in case a shell extension returns it.
std::string WithoutTrailingBackslash(const std::string& folder) {
    const bool driveRoot = folder.size() == 3 && folder[1] == ':';
    return driveRoot ? folder : ExcludeTrailingBackslash(folder);
}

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
    dialog.Flags =
        OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_ENABLESIZING | OFN_EXPLORER;
    if (!GetOpenFileNameW(&dialog)) {
        return std::nullopt;
    }
    return ToSjis(file.data());
}

std::optional<std::string> Win32PathChoosers::ChooseFolder(const std::string& startFolder) {
    FolderBrowseStart start{ToWide(startFolder)};
    std::vector<wchar_t> display(MAX_PATH, L'\0');

    BROWSEINFOW browse{};
    browse.hwndOwner = owner_;
    browse.pszDisplayName = display.data();
    browse.ulFlags = BIF_NEWDIALOGSTYLE | BIF_RETURNONLYFSDIRS | BIF_NONEWFOLDERBUTTON;
    browse.lpfn = FolderBrowseCallback;
    browse.lParam = reinterpret_cast<LPARAM>(&start);

    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&browse);
    if (chosen == nullptr) {
        return std::nullopt;
    }
    std::vector<wchar_t> path(kLongPath, L'\0');
    const bool isPath = SHGetPathFromIDListEx(chosen, path.data(), kLongPath, GPFIDL_DEFAULT);
    CoTaskMemFree(chosen);
    if (!isPath) {
        return std::nullopt; // a virtual folder such as the Control Panel is no folder to use
    }
    return WithoutTrailingBackslash(ToSjis(path.data()));
}

} // namespace stashkit
