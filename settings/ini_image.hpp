#pragma once
// The in-memory image of an ini file, kept as the Shift-JIS bytes of its lines so that every
// line the program does not change is written back byte for byte.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stashkit {

class IniImage {
public:
    // CR, LF and CR LF end lines; a NUL byte ends the text; empty lines, comment lines (";")
    // and lines before the first section header are dropped.
    static IniImage Parse(std::string_view bytes);

    // Every section as "[name]", its lines and an empty line, each line ended by CR LF.
    std::string Serialize() const;

    // The value of the first matching line of the first matching section (names compared
    // without regard to ASCII letter case, nothing trimmed); nullopt when there is none.
    std::optional<std::string> ReadString(std::string_view section, std::string_view key) const;
    // A whole number, or `fallback` when the key is missing or its value is no number.
    int ReadInteger(std::string_view section, std::string_view key, int fallback) const;
    bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;

    // Replaces the first matching line in place by key=value, or adds it at the end of the
    // section, adding the section at the end of the image when it is missing.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

private:
    struct Section {
        std::string name;
        std::vector<std::string> lines;
    };
    std::optional<std::size_t> FindSection(std::string_view name) const;
    static std::optional<std::size_t> FindLine(const Section& section, std::string_view key);

    std::vector<Section> sections_;
};

// Reads a whole number the way the settings file stores it: decimal with leading blanks and
// a sign, or hexadecimal after "$", "x" or "0x"; nullopt for anything else, an empty text,
// trailing characters or a value outside the signed 32-bit range.
std::optional<int> ParseInteger(std::string_view text);

} // namespace stashkit
