#include "platform/text_lines.hpp"

#include <algorithm>

namespace stashkit {

std::vector<std::string_view> TextLines(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        // A plain loop: find_first_of looks each byte up in its set with a library call.
        std::size_t end = 0;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') {
            ++end;
        }
        lines.push_back(text.substr(0, end));
        std::size_t next = end + 1;
        if (end < text.size() && text[end] == '\r' && next < text.size() && text[next] == '\n') {
            ++next;
        }
        text.remove_prefix(std::min(next, text.size()));
    }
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
