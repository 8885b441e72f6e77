#include "boards/board_catalogue.hpp"

#include "boards/board_line_splitter.hpp"
#include "boards/thread_list_path.hpp"
#include "platform/app_error.hpp"
#include "platform/sjis_path.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

namespace stashkit {
namespace {

// Lines end at CR LF, a lone CR or a lone LF; a NUL ends the text.
std::vector<std::string_view> CutLines(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
        lines.push_back(text.substr(0, end));
        std::size_t next = end + 1;
        if (end < text.size() && text[end] == '\r' && next < text.size() && text[next] == '\n') {
            ++next;
        }
        text.remove_prefix(std::min(next, text.size()));
    }
    return lines;
}

// The splitter would turn "+" into a blank; Quillby means a plus, so it is kept visible as the
// full-width "＋". "+" is never the second byte of a Shift-JIS character.
std::string FullWidthPlus(std::string_view line) {
    std::string result;
    result.reserve(line.size());
    for (const char c : line) {
        if (c == '+') {
            result += "\x81\x7B";
        } else {
            result += c;
        }
    }
    return result;
}

BoardRow MakeRow(const std::vector<std::string>& fields, const BoardFilePass& pass) {
    BoardRow row;
    row.Name = fields[pass.nameField];
    row.Server = fields[pass.serverField];
    row.Folder = fields[pass.folderField];
    row.HasLocation = IsSafePathField(row.Server) && IsSafePathField(row.Folder);
    if (pass.subFolderField >= 0) {
        const std::string& subFolder = fields[pass.subFolderField];
        row.HasLocation = row.HasLocation && IsSafePathField(subFolder);
        row.Folder += '\\';
        row.Folder += subFolder;
    }
    return row;
}

} // namespace

void ReadBoardFile(FileSystem& files, const std::string& hostExePath, const BoardFilePass& pass,
                   BoardRows& rows) {
    const std::string path = ExtractFilePath(hostExePath) + "config\\board." + pass.kind;
    const ReadResult read = files.ReadFile(path);
    if (read.status != ReadResult::Status::Ok) {
        throw CannotOpenError(path);
    }
    for (const std::string_view line : CutLines(read.bytes)) {
        const std::vector<std::string> fields = SplitBoardLine(FullWidthPlus(line));
        if (fields.size() == static_cast<std::size_t>(pass.fieldCount)) {
            rows.push_back(MakeRow(fields, pass));
        }
    }
}

void ReadAllBoardFiles(FileSystem& files, const std::string& hostExePath, BoardRows& rows) {
    for (const BoardFilePass& pass : kReadingPlan) {
        ReadBoardFile(files, hostExePath, pass, rows);
    }
}

} // namespace stashkit
