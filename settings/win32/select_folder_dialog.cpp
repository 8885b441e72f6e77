/*
 * Runs the modal folder chooser behind SelectFolder. SelectFolderDialog lists the logical drives
 * once. After that, Open reads a folder, builds the folder tree lines from it, and refills the
 * path text, the tree list, the sorted file list and the drive selection. Double-clicking a tree
 * line or picking a drive calls Open again. OK ends the dialog with the selected line's folder if
 * that folder still exists. The tree lines in tree_ and the drive roots in drives_ are shared
 * state: list and combo indices match their positions, so the handlers read them by index. A
 * TemplateLayout taken at start lets a DPI change rescale the controls.
 */
#include "settings/win32/select_folder_dialog.hpp"

#include "platform/app_error.hpp"
#include "platform/sjis_path.hpp"
#include "platform/win32/dpi_change.hpp"
#include "platform/win32/encoding.hpp"
#include "platform/win32/template_layout.hpp"
#include "resources/resource_ids.h"
#include "platform/win32/window_procedure.hpp"
#include "settings/folder_tree_lines.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace stashkit {

namespace {

// Returns the absolute form of path, or empty when the system cannot resolve it. When the MAX_PATH
// buffer is too small, the first call returns the size needed including the terminator, so the
// buffer grows and the call repeats. For a 300-character result the first call returns 301, the
// second returns 300, and the string is cut to 300.
std::string FullPath(const std::string& path) {
    const std::wstring wide = ToWide(path);
    std::wstring full(MAX_PATH, L'\0');
    DWORD length =
        GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length >= full.size()) {
        full.resize(length);
        length =
            GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    }
    // A success returns the length without the terminator, below the size; a failure returns 0;
    // any other result also yields an empty string.
    full.resize(length < full.size() ? length : 0);
    return ToSjis(full);
}

struct FolderContents {
    std::vector<std::string> folders;
    std::vector<std::string> files;
};

// An unreadable folder lists as empty: the user can still go up from it.
FolderContents ReadFolder(const std::string& folder) {
    FolderContents contents;
    WIN32_FIND_DATAW found;
    // Every entry is listed in the order the search returns it. Directories other than the . and
    // .. entries go to folders, and everything else goes to files.
    HANDLE search = FindFirstFileW(ToWide(JoinPath(folder, "*.*")).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return contents;
    }
    do {
        const std::wstring_view name = found.cFileName;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            contents.files.push_back(ToSjis(name));
        } else if (name != L"." && name != L"..") {
            contents.folders.push_back(ToSjis(name));
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return contents;
}

std::vector<std::string> LogicalDrives() {
    std::wstring roots(GetLogicalDriveStringsW(0, nullptr), L'\0');
    roots.resize(GetLogicalDriveStringsW(static_cast<DWORD>(roots.size()), roots.data()));
    std::vector<std::string> drives;
    // Each step skips a root and its null. The loop stops at the empty string after the last root,
    // which the string's own terminator supplies.
    for (const wchar_t* root = roots.c_str(); *root != L'\0'; root += wcslen(root) + 1) {
        drives.push_back(ToSjis(root));
    }
    return drives;
}

// A drive without a medium must not bring up the system's "insert a disk" box.
bool IsDriveReady(FileSystem& files, const std::string& root) {
    DWORD previous = 0;
    // Critical errors fail without a box only while FolderExists runs; the thread's earlier mode
    // is restored right after.
    SetThreadErrorMode(SEM_FAILCRITICALERRORS, &previous);
    const bool ready = files.FolderExists(root);
    SetThreadErrorMode(previous, nullptr);
    return ready;
}

class SelectFolderDialog : public BaseDialog<SelectFolderDialog> {
public:
    SelectFolderDialog(const std::string& startFolder, FileSystem& files, Process& process)
        : start_(startFolder), files_(files), process_(process) {}

    std::optional<std::string> Run(HINSTANCE instance, HWND owner) {
        const INT_PTR result = DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_SELECT_DIR), owner,
                                               DialogProc, reinterpret_cast<LPARAM>(this));
        // DialogBoxParamW returns -1 when the dialog cannot be created. chosen_ is set only by
        // Accept, so a cancel yields nullopt.
        if (result == -1) {
            throw AppError("フォルダ選択のダイアログを開けません");
        }
        return result == IDOK ? chosen_ : std::nullopt;
    }

private:
    friend class BaseDialog<SelectFolderDialog>;

    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
        case WM_INITDIALOG:
            OnInitDialog();
            return TRUE; // the focus goes to the folder tree, the first control to tab to
        case WM_COMMAND:
            return OnCommand(LOWORD(wParam), HIWORD(wParam));
        case WM_DPICHANGED:
            // layout_ exists only once WM_INITDIALOG has run. The widest tree line is measured
            // again because the rescale can change the list's font.
            if (layout_) {
                layout_->Rescale(ChangedScale(wParam));
                FitFolderTreeWidth();
            }
            TakeSuggestedFrame(dialog_, lParam);
            return TRUE;
        default:
            return FALSE;
        }
    }

    void OnInitDialog() {
        LayOutDialogAlone(dialog_);
        // The layout is taken after the dialog is placed, so a later rescale starts from the
        // window as it first opened.
        layout_.emplace(dialog_, DpiScale::OfWindow(dialog_));
        drives_ = LogicalDrives();
        HWND driveList = Item(IDC_SD_DRIVES);
        // The combo gets the drives in drives_ order, so a combo index is also a drives_ index for
        // OpenDrive and ShowDrive.
        for (const std::string& root : drives_) {
            SendMessageW(driveList, CB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>(ToWide(DriveName(root)).c_str()));
        }
        const std::string start = FullPath(start_);
        // A start folder that cannot be resolved or does not exist falls back to the process's
        // current folder.
        Open(!start.empty() && files_.FolderExists(start) ? start : process_.CurrentFolder());
    }

    INT_PTR OnCommand(int id, int code) {
        switch (id) {
        case IDOK:
            Accept();
            return TRUE;
        case IDCANCEL: // the cancel button, Esc, the close box
            EndDialog(dialog_, IDCANCEL);
            return TRUE;
        case IDC_SD_FOLDERS:
            if (code == LBN_DBLCLK) {
                OpenLine(SelectedLine());
                return TRUE;
            }
            return FALSE;
        case IDC_SD_DRIVES:
            if (code == CBN_SELCHANGE) {
                // CB_GETCURSEL gives -1 when nothing is selected, and OpenDrive rejects that
                // index.
                OpenDrive(static_cast<int>(SendMessageW(Item(IDC_SD_DRIVES), CB_GETCURSEL, 0, 0)));
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
        }
    }

    std::size_t SelectedLine() const {
        const LRESULT line = SendMessageW(Item(IDC_SD_FOLDERS), LB_GETCURSEL, 0, 0);
        // With no selection the current folder's line stands in, so OK then picks the current
        // folder.
        return line == LB_ERR ? tree_.current : static_cast<std::size_t>(line);
    }

    // OK takes the folder of the selected line, which need not have been opened.
    void Accept() {
        const std::string& folder = tree_.lines.at(SelectedLine()).folder;
        if (files_.FolderExists(folder)) {
            chosen_ = folder;
            EndDialog(dialog_, IDOK);
        } else { // removed since it was listed
            // The tree is rebuilt from the current folder, so the stale line disappears and the
            // dialog stays open.
            Open(tree_.lines.at(tree_.current).folder);
        }
    }

    void OpenLine(std::size_t line) {
        const std::string& folder = tree_.lines.at(line).folder;
        // A folder that vanished since it was listed makes the current folder be read again
        // instead.
        Open(files_.FolderExists(folder) ? folder : tree_.lines.at(tree_.current).folder);
    }

    void OpenDrive(int index) {
        if (index >= 0 && static_cast<std::size_t>(index) < drives_.size() &&
            IsDriveReady(files_, drives_[index])) {
            Open(drives_[index]);
        } else {
            ShowDrive();
        }
    }

    // Makes `folder` the current folder and lists it anew.
    void Open(const std::string& folder) {
        // The folder names are moved into the tree, while the file names stay in contents for the
        // file list. ShowDrive runs last because it reads the new current line.
        FolderContents contents = ReadFolder(folder);
        tree_ = ListFolderTree(folder, std::move(contents.folders));
        const std::string& current = tree_.lines.at(tree_.current).folder;
        SetWindowTextW(Item(IDC_SD_PATH), ToWide(current).c_str());
        FillFolderTree();
        SortCaseBlind(contents.files);
        FillFiles(contents.files);
        ShowDrive();
    }

    // One ideographic space per level: wide enough to read as an indent in the proportional
    // dialog font.
    static std::wstring LineText(const FolderTreeLine& line) {
        // A line of depth 2 named Docs gets two ideographic spaces before its name.
        return std::wstring(static_cast<std::size_t>(line.depth), L'　') + ToWide(line.name);
    }

    void FillFolderTree() {
        HWND list = Item(IDC_SD_FOLDERS);
        // Redraw stays off while the list is emptied and refilled. After it is turned back on, the
        // InvalidateRect repaints the whole list once.
        SendMessageW(list, WM_SETREDRAW, FALSE, 0);
        SendMessageW(list, LB_RESETCONTENT, 0, 0);
        for (const FolderTreeLine& line : tree_.lines) {
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LineText(line).c_str()));
        }
        FitFolderTreeWidth();
        // The current folder's line is selected; SelectedLine and Accept read it when the user
        // picks no other line.
        SendMessageW(list, LB_SETCURSEL, tree_.current, 0);
        SendMessageW(list, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(list, nullptr, TRUE);
    }

    // How far the folder tree scrolls sideways: its widest line in its font.
    void FitFolderTreeWidth() {
        HWND list = Item(IDC_SD_FOLDERS);
        HDC dc = GetDC(list);
        HGDIOBJ oldFont =
            SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)));
        LONG widest = 0;
        for (const FolderTreeLine& line : tree_.lines) {
            const std::wstring text = LineText(line);
            SIZE size{};
            GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
            widest = std::max(widest, size.cx);
        }
        SelectObject(dc, oldFont);
        ReleaseDC(list, dc);
        // Four pixels are added past the widest text: lines of 180 and 240 pixels give an extent
        // of 244.
        SendMessageW(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + 4), 0);
    }

    void FillFiles(const std::vector<std::string>& files) {
        HWND list = Item(IDC_SD_FILES);
        SendMessageW(list, WM_SETREDRAW, FALSE, 0);
        SendMessageW(list, LB_RESETCONTENT, 0, 0);
        for (const std::string& file : files) {
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ToWide(file).c_str()));
        }
        SendMessageW(list, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(list, nullptr, TRUE);
    }

    // Selects the current folder's drive in the drive list; none for a network folder.
    void ShowDrive() {
        const std::string drive = DriveName(tree_.lines.at(tree_.current).folder);
        const auto at = std::find_if(drives_.begin(), drives_.end(), [&](const std::string& root) {
            // A folder with no drive name, such as a network folder, matches no root.
            return !drive.empty() && DriveName(root) == drive;
        });
        // An index of -1 clears the combo's selection.
        const WPARAM index = at == drives_.end() ? static_cast<WPARAM>(-1)
                                                 : static_cast<WPARAM>(at - drives_.begin());
        SendMessageW(Item(IDC_SD_DRIVES), CB_SETCURSEL, index, 0);
    }

    HWND Item(int id) const { return GetDlgItem(dialog_, id); }

    // Kept as given and resolved only when the dialog opens.
    std::string start_;
    FileSystem& files_;
    Process& process_;
    std::vector<std::string> drives_; // roots such as "C:\", in the drive list's order
    FolderTreeLines tree_;
    std::optional<std::string> chosen_;
    std::optional<TemplateLayout> layout_; // as the dialog opened, for a change of scale
};

} // namespace

std::optional<std::string> SelectFolder(HINSTANCE instance, HWND owner,
                                        const std::string& startFolder, FileSystem& files,
                                        Process& process) {
    // The dialog object lives only for this call, and Run blocks until the dialog ends.
    return SelectFolderDialog(startFolder, files, process).Run(instance, owner);
}

} // namespace stashkit
