#pragma once
// The lines of the folder chooser's folder list: the way from the drive root down to the
// current folder, then the current folder's subfolders, each indented by its depth.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace stashkit {

struct FolderTreeLine {
    std::string name;   // what the line shows: the root ("C:\") or one folder name
    int depth = 0;      // 0 for the root
    std::string folder; // the full path it stands for, without a trailing backslash except
                        // for a drive root ("C:\")
};

struct FolderTreeLines {
    std::vector<FolderTreeLine> lines;
    std::size_t current = 0; // the line of the current folder itself
};

// `folder` is a full path ("C:\a\b", "C:\a\b\", "C:\", "\\server\share\a"); `subfolders` are
// the names of its subfolders in any order. They are listed sorted without regard to the case
// of ASCII letters.
FolderTreeLines ListFolderTree(std::string_view folder, std::vector<std::string> subfolders);

// Sorts names without regard to the case of ASCII letters; double-byte characters by their
// bytes.
void SortCaseBlind(std::vector<std::string>& names);

// The drive of a folder or drive root as the drive list shows it ("C:\x" -> "c:"), or empty
// for a network path.
std::string DriveName(std::string_view folder);

} // namespace stashkit
