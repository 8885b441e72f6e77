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

BoardRow MakeRow(const std::vector<std::string_view>& fields, const BoardFilePass& pass) {
    BoardRow row;
    row.Name = DecodeBoardField(fields[pass.nameField]);
    row.Server = DecodeBoardField(fields[pass.serverField]);
    row.Folder = DecodeBoardField(fields[pass.folderField]);
    row.HasLocation = IsSafePathField(row.Server) && IsSafePathField(row.Folder);
    if (pass.subFolderField >= 0) {
        const std::string subFolder = DecodeBoardField(fields[pass.subFolderField]);
        row.HasLocation = row.HasLocation && IsSafePathField(subFolder);
        row.Folder += '\\';
        row.Folder += subFolder;
    }
    return row;
}

std::string CataloguePath(const std::string& hostExePath, const char* kind) {
    return ExtractFilePath(hostExePath) + "config\\board." + kind;
}

// Most lines are cut without a copy; only the fields a row takes are decoded.
void AppendPassRows(std::string_view bytes, const BoardFilePass& pass, BoardRows& rows) {
    std::vector<std::string_view> fields;
    std::string widened;
    ForEachTextLine(bytes, [&](std::string_view line) {
        // std::find, not find(): the latter is the C library's memchr, on Wine a plain byte
        // loop behind a call.
        if (std::find(line.begin(), line.end(), '+') != line.end()) {
            widened = FullWidthPlus(line);
            line = widened;
        }
        SplitBoardLineRaw(line, fields);
        if (fields.size() == static_cast<std::size_t>(pass.fieldCount)) {
            rows.push_back(MakeRow(fields, pass));
        }
    });
}

// One catalogue file of the reading plan, read whole.
struct Catalogue {
    const char* kind;
    std::string path;
    ReadResult read;
};

// Every catalogue the plan walks, in the order of its first pass, up to the first that cannot
// be read; `lineCount` gets the lines of those read.
std::vector<Catalogue> ReadCatalogues(FileSystem& files, const std::string& hostExePath,
                                      std::size_t& lineCount) {
    std::vector<Catalogue> catalogues;
    for (const BoardFilePass& pass : kReadingPlan) {
        const bool known = std::any_of(catalogues.begin(), catalogues.end(), [&](const auto& c) {
            return std::string_view(c.kind) == pass.kind;
        });
        if (known) {
            continue;
        }
        Catalogue& catalogue = catalogues.emplace_back();
        catalogue.kind = pass.kind;
        catalogue.path = CataloguePath(hostExePath, pass.kind);
        catalogue.read = files.ReadFile(catalogue.path);
        if (catalogue.read.status != ReadResult::Status::Ok) {
            // Its passes report it; the passes before them still add their rows.
            break;
        }
        ForEachTextLine(catalogue.read.bytes, [&](std::string_view) { ++lineCount; });
    }
    return catalogues;
}

} // namespace

void ReadBoardFile(FileSystem& files, const std::string& hostExePath, const BoardFilePass& pass,
                   BoardRows& rows) {
    const std::string path = CataloguePath(hostExePath, pass.kind);
    const ReadResult read = files.ReadFile(path);
    if (read.status != ReadResult::Status::Ok) {
        throw CannotOpenError(path);
    }
    AppendPassRows(read.bytes, pass, rows);
}

void ReadAllBoardFiles(FileSystem& files, const std::string& hostExePath, BoardRows& rows) {
    // Each catalogue is read once, however many passes walk it, and is let go after its last
    // pass; the rows get their room at once: growing step by step would move thousands of
    // rows and, for a moment, hold them twice.
    std::size_t lineCount = 0;
    std::vector<Catalogue> catalogues = ReadCatalogues(files, hostExePath, lineCount);
    // A line gives a row in at most one pass of its catalogue.
    rows.reserve(rows.size() + lineCount);
    for (auto pass = kReadingPlan.begin(); pass != kReadingPlan.end(); ++pass) {
        const auto catalogue =
            std::find_if(catalogues.begin(), catalogues.end(),
                         [&](const auto& c) { return std::string_view(c.kind) == pass->kind; });
        if (catalogue == catalogues.end() || catalogue->read.status != ReadResult::Status::Ok) {
            throw CannotOpenError(CataloguePath(hostExePath, pass->kind));
        }
        AppendPassRows(catalogue->read.bytes, *pass, rows);
        const bool walkedAgain = std::any_of(pass + 1, kReadingPlan.end(), [&](const auto& later) {
            return std::string_view(later.kind) == pass->kind;
        });
        if (!walkedAgain) {
            std::string().swap(catalogue->read.bytes);
        }
    }
}

} // namespace stashkit
