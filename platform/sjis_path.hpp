#pragma once
// Shift-JIS aware text and path helpers. A byte 0x5C ("\") or 0x3A (":") is a separator only
// when it is a character of its own, never when it is the second byte of a double-byte
// character such as 表 (95 5C).

#include <cstddef>
#include <string>
#include <string_view>

namespace stashkit {

bool IsSjisLeadByte(unsigned char byte);

// Byte offset of the last character of `text` that is one of `delimiters` (single-byte
// characters only), or npos.
std::size_t LastDelimiter(std::string_view text, std::string_view delimiters);

// `text` without a lead byte that stands alone at its end (a hand-edited file can hold one):
// it begins no character, and a "\" joined after it would be read as its second byte.
std::string_view WithoutUnpairedLeadByte(std::string_view text);

// True when the last character (not merely the last byte) is `c`.
bool EndsWithChar(std::string_view text, char c);

// The folder part up to and including the last "\" or ":".
std::string ExtractFilePath(std::string_view path);
// The folder part without its trailing "\" unless that belongs to a root ("C:\", "\").
std::string ExtractFileDir(std::string_view path);
// Everything after the last "\" or ":".
std::string ExtractFileName(std::string_view path);
// Replaces the extension of the file name part (from its last "."), or appends one.
std::string ChangeFileExt(std::string_view path, std::string_view ext);
// Removes one trailing "\" that is a character of its own.
std::string ExcludeTrailingBackslash(std::string_view path);
// Joins with "\" unless `folder` already ends in a separator character; a lead byte alone at
// the end of `folder` is dropped, so that `name` always stays a name of its own.
std::string JoinPath(std::string_view folder, std::string_view name);

// Compares two texts without regard to the case of ASCII letters; second bytes of
// double-byte characters are compared exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// Lower-cases ASCII letters, leaving double-byte characters untouched.
std::string ToLowerAscii(std::string_view text);
// True when `name` ends in ".txt" in any letter case: what the shell's "*.txt" takes.
bool HasTextExtension(std::string_view name);

} // namespace stashkit
