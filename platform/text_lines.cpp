/*
 * Collects each line that ForEachTextLine finds as a view into the given text, so the text must
 * outlive the list, and maps one hexadecimal digit to its value.
 */
#include "platform/text_lines.hpp"

namespace stashkit {

std::vector<std::string_view> TextLines(std::string_view text) {
    std::vector<std::string_view> lines;
    ForEachTextLine(text, [&](std::string_view line) { lines.push_back(line); });
    return lines;
}

std::optional<int> HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return std::nullopt;
}

} // namespace stashkit
