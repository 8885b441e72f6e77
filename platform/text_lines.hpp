#pragma once
// Reading the plain text files the program shares with Quillby: their lines and their
// hexadecimal digits.

#include <optional>
#include <string_view>
#include <vector>

namespace stashkit {

// A line ends at CR LF, a lone CR or a lone LF, and a NUL ends the whole text, as the
// system's text reading has it; a last line needs no end.
std::vector<std::string_view> TextLines(std::string_view text);

// The same lines handed to `visit` one by one, without a list of them.
template <class Visit> void ForEachTextLine(std::string_view text, Visit&& visit) {
    text = text.substr(0, text.find('\0'));
    while (!text.empty()) {
        // A plain loop: find_first_of looks each byte up in its set with a library call.
        std::size_t end = 0;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') {
            ++end;
        }
        visit(text.substr(0, end));
        std::size_t next = end + 1;
        if (end < text.size() && text[end] == '\r' && next < text.size() && text[next] == '\n') {
            ++next;
        }
        text.remove_prefix(next < text.size() ? next : text.size());
    }
}

// 0 to 15 for "0"-"9", "a"-"f" and "A"-"F"; nothing for any other byte.
std::optional<int> HexDigitValue(char c);

} // namespace stashkit
