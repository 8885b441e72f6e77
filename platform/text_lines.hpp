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

// 0 to 15 for "0"-"9", "a"-"f" and "A"-"F"; nothing for any other byte.
std::optional<int> HexDigitValue(char c);

} // namespace stashkit
