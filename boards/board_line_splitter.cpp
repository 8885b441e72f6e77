#include "boards/board_line_splitter.hpp"

#include "platform/text_lines.hpp"

#include <algorithm>
#include <optional>

// Tab, "/", '"', "%" and "+" never occur as the second byte of a Shift-JIS character, so a
// plain byte scan leaves Japanese text intact.

namespace stashkit {
namespace {

bool IsSeparator(char c) {
    return c == '\t' || c == '/';
}

} // namespace

// One pass, left to right; decoded bytes are never looked at again, so "%2F" stays a "/" in the
// field and "%2B" a "+". A "%" that starts no escape is kept: board names such as "100%" exist.
std::string DecodeBoardField(std::string_view field) {
    // Most fields hold nothing to decode: one copy, not a byte-by-byte append.
    if (std::none_of(field.begin(), field.end(), [](char c) { return c == '+' || c == '%'; })) {
        return std::string(field);
    }
    std::string text;
    text.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c == '+') {
            text += ' ';
        } else if (c == '%' && i + 1 < field.size() && field[i + 1] == '%') {
            text += '%';
            ++i;
        } else if (c == '%' && i + 2 < field.size() && HexDigitValue(field[i + 1]) &&
                   HexDigitValue(field[i + 2])) {
            text +=
                static_cast<char>(*HexDigitValue(field[i + 1]) * 16 + *HexDigitValue(field[i + 2]));
            i += 2;
        } else {
            text += c;
        }
    }
    return text;
}

std::vector<std::string> SplitBoardLine(std::string_view line) {
    std::vector<std::string_view> raw;
    SplitBoardLineRaw(line, raw);
    std::vector<std::string> fields;
    fields.reserve(raw.size());
    for (const std::string_view field : raw) {
        fields.push_back(DecodeBoardField(field));
    }
    return fields;
}

void SplitBoardLineRaw(std::string_view line, std::vector<std::string_view>& fields) {
    fields.clear();
    const std::size_t end = line.size();
    std::size_t i = 0;
    while (i < end) {
        if (IsSeparator(line[i])) {
            ++i;
            continue;
        }
        if (line[i] == '"') {
            // A quoted field: the quotes only group, and whatever follows the closing one
            // starts the next field.
            const std::size_t close = std::min(line.find('"', i + 1), end);
            if (close > i + 1) {
                fields.push_back(line.substr(i + 1, close - i - 1));
            }
            i = close + 1;
            continue;
        }
        const std::size_t start = i;
        while (i < end && !IsSeparator(line[i]) && line[i] != '"') {
            ++i;
        }
        std::size_t next = i;
        if (i < end && line[i] == '"') {
            // A quoted stretch inside a field keeps its quotes and ends the field; the byte
            // after the closing quote is swallowed with it.
            const std::size_t close = std::min(line.find('"', i + 1), end);
            i = std::min(close + 1, end);
            next = std::min(i + 1, end);
        }
        fields.push_back(line.substr(start, i - start));
        i = next;
    }
}

} // namespace stashkit
