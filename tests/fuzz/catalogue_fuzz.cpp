// The catalogue reader against a small model of the format: fields written with every
// special byte escaped and joined by Tabs read back as themselves, and the reading plan turns
// exactly the lines of its field counts into rows, in its order.

#include "boards/board_catalogue.hpp"
#include "boards/board_line_splitter.hpp"
#include "boards/thread_list_path.hpp"
#include "tests/fuzz/fuzz_check.hpp"
#include "tests/support/memory_file_system.hpp"

#include <fuzzer/FuzzedDataProvider.h>

#include <exception>
#include <string>
#include <vector>

namespace {

using namespace stashkit;

// Everything the splitter or the line cutter reads as more than a byte becomes "%XX".
std::string Escaped(const std::string& field) {
    std::string text;
    for (const char c : field) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\t' || c == '/' || c == '"' || c == '%' || c == '+' || c == '\r' || c == '\n' ||
            c == '\0') {
            static const char* const kHex = "0123456789ABCDEF";
            text += '%';
            text += kHex[byte / 16];
            text += kHex[byte % 16];
        } else {
            text += c;
        }
    }
    return text;
}

struct ModelLine {
    std::vector<std::string> fields;
    std::string text;
};

ModelLine MakeLine(FuzzedDataProvider& input, std::size_t fieldCount) {
    ModelLine line;
    for (std::size_t i = 0; i < fieldCount; ++i) {
        std::string field = input.ConsumeRandomLengthString(12);
        if (field.empty()) {
            field = "x"; // an empty field between two Tabs is no field
        }
        line.text += (i > 0 ? "\t" : "") + Escaped(field);
        line.fields.push_back(field);
    }
    line.text += input.PickValueInArray({"\r\n", "\r", "\n"});
    return line;
}

void CheckRow(const BoardRow& row, const ModelLine& line, const BoardFilePass& pass) {
    FUZZ_CHECK(row.Name == line.fields[pass.nameField]);
    FUZZ_CHECK(row.Server == line.fields[pass.serverField]);
    std::string folder = line.fields[pass.folderField];
    bool safe = IsSafePathField(row.Server) && IsSafePathField(folder);
    if (pass.subFolderField >= 0) {
        safe = safe && IsSafePathField(line.fields[pass.subFolderField]);
        folder += "\\" + line.fields[pass.subFolderField];
    }
    FUZZ_CHECK(row.Folder == folder);
    FUZZ_CHECK(row.HasLocation == safe);
    FUZZ_CHECK(!row.Checked && !row.Selected && !row.ListTime);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    testing::MemoryFileSystem files;
    const std::string exe = "C:\\Quillby\\Qlb.exe";

    if (input.ConsumeBool()) {
        // Raw bytes: whatever the files hold, reading ends in rows or in the file's error.
        files.AddFile("C:\\Quillby\\config\\board.2ch", input.ConsumeRandomLengthString(4096));
        files.AddFile("C:\\Quillby\\config\\board.machi", input.ConsumeRemainingBytesAsString());
        BoardRows rows;
        try {
            ReadAllBoardFiles(files, exe, rows);
        } catch (const std::exception&) {
            return 0;
        }
        for (const BoardRow& row : rows) {
            FUZZ_CHECK(!row.HasLocation || (IsSafePathField(row.Server) && !row.Folder.empty()));
        }
        return 0;
    }

    // Modelled files: lines of 10 to 17 fields in each catalogue.
    std::vector<ModelLine> lines2ch;
    std::vector<ModelLine> linesMachi;
    std::string text2ch;
    std::string textMachi;
    const int count = input.ConsumeIntegralInRange(0, 12);
    for (int i = 0; i < count; ++i) {
        const bool machi = input.ConsumeBool();
        ModelLine line = MakeLine(input, input.ConsumeIntegralInRange<std::size_t>(10, 17));
        (machi ? textMachi : text2ch) += line.text;
        (machi ? linesMachi : lines2ch).push_back(std::move(line));
    }
    for (const std::vector<ModelLine>* lines : {&lines2ch, &linesMachi}) {
        for (const ModelLine& line : *lines) {
            FUZZ_CHECK(SplitBoardLine(line.text.substr(0, line.text.find_first_of("\r\n"))) ==
                       line.fields);
        }
    }
    files.AddFile("C:\\Quillby\\config\\board.2ch", text2ch);
    files.AddFile("C:\\Quillby\\config\\board.machi", textMachi);
    BoardRows rows;
    ReadAllBoardFiles(files, exe, rows);

    std::size_t next = 0;
    for (const BoardFilePass& pass : kReadingPlan) {
        const bool is2ch = std::string(pass.kind) == "2ch";
        for (const ModelLine& line : is2ch ? lines2ch : linesMachi) {
            if (line.fields.size() != static_cast<std::size_t>(pass.fieldCount)) {
                continue;
            }
            FUZZ_CHECK(next < rows.size());
            CheckRow(rows[next], line, pass);
            ++next;
        }
    }
    FUZZ_CHECK(next == rows.size());
    return 0;
}
