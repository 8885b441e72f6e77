#include "boards/board_catalogue.hpp"

#include "boards/board_line_splitter.hpp"
#include "boards/thread_list_path.hpp"
#include "platform/app_error.hpp"
#include "platform/sjis_path.hpp"
#include "platform/text_lines.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

namespace stashkit {
namespace {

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
    for (const std::string_view line : TextLines(read.bytes)) {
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
