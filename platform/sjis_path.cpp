/*
 * Walks Shift-JIS text one character at a time, taking a lead byte and the byte after it as one
 * character, so that separator tests, case folding and end tests only ever look at single-byte
 * characters and never at the second byte of a double-byte one. Each path helper builds on
 * LastDelimiter or EndsWithChar, and both run the whole text through ForEachChar from its start,
 * because whether a byte is a second byte depends on every byte before it.
 */
#include "platform/sjis_path.hpp"

namespace stashkit {

// The first bytes of code page 932 double-byte characters; only its position after such a byte
// makes a byte a second byte, so callers scan from the start.
bool IsSjisLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

namespace {

// Calls `visit(offset, length)` for every character of `text`, in order. A lead byte at the
// very end stands alone.
template <class Visit> void ForEachChar(std::string_view text, Visit visit) {
    std::size_t i = 0;
    while (i < text.size()) {
        // A lead byte with nothing after it counts as one byte, so the walk never reads past the
        // end.
        const std::size_t len =
            (IsSjisLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
        visit(i, len);
        i += len;
    }
}

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::size_t LastDelimiter(std::string_view text, std::string_view delimiters) {
    std::size_t found = std::string_view::npos;
    ForEachChar(text, [&](std::size_t at, std::size_t len) {
        // Only single-byte characters can match, so the 5C of 表 (95 5C) is passed over; each later
        // match overwrites the earlier one.
        if (len == 1 && delimiters.find(text[at]) != std::string_view::npos) {
            found = at;
        }
    });
    return found;
}

std::string_view WithoutUnpairedLeadByte(std::string_view text) {
    bool unpaired = false;
    ForEachChar(text, [&](std::size_t at, std::size_t len) {
        // Overwritten for every character, so only the last one decides; a lead byte can stand
        // unpaired only at the very end.
        unpaired = len == 1 && IsSjisLeadByte(static_cast<unsigned char>(text[at]));
    });
    if (unpaired) {
        text.remove_suffix(1);
    }
    return text;
}

bool EndsWithChar(std::string_view text, char c) {
    bool result = false;
    ForEachChar(text,
                [&](std::size_t at, std::size_t len) { result = (len == 1 && text[at] == c); });
    return result;
}

std::string ExtractFilePath(std::string_view path) {
    const std::size_t at = LastDelimiter(path, "\\:");
    return std::string(at == std::string_view::npos ? std::string_view{} : path.substr(0, at + 1));
}

std::string ExtractFileDir(std::string_view path) {
    std::size_t at = LastDelimiter(path, "\\:");
    if (at == std::string_view::npos) {
        return {};
    }
    // Keep the backslash of a root such as "C:\" or "\\".
    if (at > 0 && path[at] == '\\' && LastDelimiter(path.substr(0, at), "\\:") != at - 1) {
        --at;
    }
    return std::string(path.substr(0, at + 1));
}

std::string ExtractFileName(std::string_view path) {
    const std::size_t at = LastDelimiter(path, "\\:");
    return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

std::string ChangeFileExt(std::string_view path, std::string_view ext) {
    // A "\" or ":" after the last "." means the dot belongs to a folder name, so "a.b\c" with
    // ".txt" becomes "a.b\c.txt".
    const std::size_t at = LastDelimiter(path, ".\\:");
    if (at == std::string_view::npos || path[at] != '.') {
        return std::string(path) + std::string(ext);
    }
    return std::string(path.substr(0, at)) + std::string(ext);
}

std::string ExcludeTrailingBackslash(std::string_view path) {
    if (EndsWithChar(path, '\\')) {
        path.remove_suffix(1);
    }
    return std::string(path);
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    folder = WithoutUnpairedLeadByte(folder);
    std::string result(folder);
    // An empty folder gives the bare name, and "C:" gets no "\", so "C:" joined with "x" stays the
    // drive-relative "C:x".
    if (!folder.empty() && !EndsWithChar(folder, '\\') && !EndsWithChar(folder, ':')) {
        result += '\\';
    }
    result += name;
    return result;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // With equal sizes, the character boundaries found in a are applied to b as well.
    if (a.size() != b.size()) {
        return false;
    }
    bool equal = true;
    ForEachChar(a, [&](std::size_t at, std::size_t len) {
        if (!equal) {
            return;
        }
        // Double-byte characters compare byte for byte, so full-width letters that differ only in
        // case are unequal.
        if (len == 2) {
            equal = a.substr(at, 2) == b.substr(at, 2);
        } else {
            equal = LowerAscii(a[at]) == LowerAscii(b[at]);
        }
    });
    return equal;
}

std::string ToLowerAscii(std::string_view text) {
    std::string result(text);
    ForEachChar(text, [&](std::size_t at, std::size_t len) {
        if (len == 1) {
            result[at] = LowerAscii(result[at]);
        }
    });
    return result;
}

bool HasTextExtension(std::string_view name) {
    // More than four bytes, so a name that is only ".txt" is not taken.
    return name.size() > 4 && EqualsIgnoreCase(name.substr(name.size() - 4), ".txt");
}

} // namespace stashkit
