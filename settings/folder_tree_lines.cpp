/*
 * Builds the folder chooser's lines by splitting a full path into its root and folder names, then
 * appending the sorted subfolders one level below the last name. Splitting walks the bytes as
 * Shift-JIS, so a trail byte equal to "\" is never taken for a separator.
 */
#include "settings/folder_tree_lines.hpp"

#include "platform/sjis_path.hpp"

#include <algorithm>

namespace stashkit {

namespace {

// With fewer than 2 characters the letter stays NUL, so isLetter is false and path[1] is never
// read.
bool IsDrivePath(std::string_view path) {
    const char letter = path.size() >= 2 ? path[0] : '\0';
    const bool isLetter = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
    return isLetter && path[1] == ':';
}

// Offset just past the next "\" that is a character of its own, searching from `from`;
// the size of `path` when there is none.
std::size_t PastNextBackslash(std::string_view path, std::size_t from) {
    std::size_t i = from;
    while (i < path.size()) {
        if (path[i] == '\\') {
            return i + 1;
        }
        // A lead byte takes its trail byte with it, since that trail byte may be the "\" byte.
        i += IsSjisLeadByte(static_cast<unsigned char>(path[i])) ? 2 : 1;
    }
    return path.size();
}

struct SplitPath {
    std::string root; // "C:\" or "\\server\share"
    std::vector<std::string> names;
};

SplitPath Split(std::string_view path) {
    SplitPath split;
    std::size_t at = 0;
    if (IsDrivePath(path)) {
        split.root = std::string(path.substr(0, 2)) + "\\";
        // Both "C:\a" and "C:a" give the root "C:\"; the names start after the backslash when
        // there is one.
        at = path.size() > 2 && path[2] == '\\' ? 3 : 2;
    } else if (path.substr(0, 2) == "\\\\") {
        // For "\\server\share\a" this steps past "server\" and then "share\", so the root is
        // "\\server\share" and "a" is the first name.
        at = PastNextBackslash(path, PastNextBackslash(path, 2));
        split.root = ExcludeTrailingBackslash(path.substr(0, at));
    }
    while (at < path.size()) {
        const std::size_t next = PastNextBackslash(path, at);
        const std::string name = ExcludeTrailingBackslash(path.substr(at, next - at));
        if (!name.empty()) { // doubled or trailing backslashes name no folder
            split.names.push_back(name);
        }
        at = next;
    }
    return split;
}

} // namespace

FolderTreeLines ListFolderTree(std::string_view folder, std::vector<std::string> subfolders) {
    const SplitPath split = Split(folder);
    FolderTreeLines tree;
    std::string path = split.root;
    int depth = 0;
    if (!split.root.empty()) {
        tree.lines.push_back({split.root, depth++, path});
    }
    for (const std::string& name : split.names) {
        path = path.empty() ? name : JoinPath(path, name);
        tree.lines.push_back({name, depth++, path});
    }
    tree.current = tree.lines.empty() ? 0 : tree.lines.size() - 1;

    SortCaseBlind(subfolders);
    for (std::string& name : subfolders) {
        std::string child = JoinPath(path, name);
        tree.lines.push_back({std::move(name), depth, std::move(child)});
    }
    return tree;
}

void SortCaseBlind(std::vector<std::string>& names) {
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return ToLowerAscii(a) < ToLowerAscii(b);
    });
}

std::string DriveName(std::string_view folder) {
    return IsDrivePath(folder) ? ToLowerAscii(folder.substr(0, 2)) : std::string();
}

} // namespace stashkit
