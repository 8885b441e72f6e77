/*
 * Keeps an ini file as sections of raw lines: Parse splits the bytes, the Read methods find
 * sections and keys without regard to ASCII case, the Write methods replace or append whole lines,
 * and Serialize joins them again. Lines are never trimmed or reformatted, so a line is rebuilt
 * only when its key is written. Repeated sections and keys are kept, and every lookup takes the
 * first.
 */
#include "settings/ini_image.hpp"

#include "platform/sjis_path.hpp"
#include "platform/text_lines.hpp"

#include <cstdint>
#include <limits>

namespace stashkit {

namespace {

bool IsSectionHeader(std::string_view line) {
    return line.size() >= 2 && line.front() == '[' && EndsWithChar(line, ']');
}

// The text before the first "=", or nullopt when the line holds none.
std::optional<std::string_view> LineKey(std::string_view line) {
    // The key is everything before the first "=", untrimmed, so "Delay = 5" has the key "Delay "
    // and does not match "Delay".
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
        return std::nullopt;
    }
    return line.substr(0, eq);
}

} // namespace

IniImage IniImage::Parse(std::string_view bytes) {
    IniImage image;
    for (const std::string_view line : TextLines(bytes)) {
        if (line.empty() || line.front() == ';') {
            continue;
        }
        if (IsSectionHeader(line)) {
            image.sections_.push_back({std::string(line.substr(1, line.size() - 2)), {}});
        } else if (!image.sections_.empty()) {
            image.sections_.back().lines.emplace_back(line);
        }
    }
    return image;
}

std::string IniImage::Serialize() const {
    std::string out;
    for (const Section& section : sections_) {
        out += '[';
        out += section.name;
        out += "]\r\n";
        for (const std::string& line : section.lines) {
            out += line;
            out += "\r\n";
        }
        // Parse drops this blank line again, so reading and writing a file repeatedly does not
        // make it grow.
        out += "\r\n";
    }
    return out;
}

std::optional<std::size_t> IniImage::FindSection(std::string_view name) const {
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        if (EqualsIgnoreCase(sections_[i].name, name)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> IniImage::FindLine(const Section& section, std::string_view key) {
    for (std::size_t i = 0; i < section.lines.size(); ++i) {
        const auto lineKey = LineKey(section.lines[i]);
        if (lineKey && EqualsIgnoreCase(*lineKey, key)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::string> IniImage::ReadString(std::string_view section,
                                                std::string_view key) const {
    const auto index = FindSection(section);
    if (!index) {
        return std::nullopt;
    }
    const Section& found = sections_[*index];
    const auto line = FindLine(found, key);
    if (!line) {
        return std::nullopt;
    }
    const std::string& text = found.lines[*line];
    // FindLine matches only a line that has a key, so the line holds a "="; the value is
    // everything after the first one and may itself contain "=".
    return text.substr(text.find('=') + 1);
}

int IniImage::ReadInteger(std::string_view section, std::string_view key, int fallback) const {
    const auto text = ReadString(section, key);
    if (!text) {
        return fallback;
    }
    return ParseInteger(*text).value_or(fallback);
}

bool IniImage::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
    // Any nonzero number reads as true; a value that is no number yields the fallback as 1 or 0.
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void IniImage::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    std::string line(key);
    line += '=';
    line += value;

    const auto index = FindSection(section);
    // The missing section is appended before the reference is taken, so back() is the new section
    // and no reference held across the push is left dangling.
    if (!index) {
        sections_.push_back({std::string(section), {}});
    }
    Section& found = index ? sections_[*index] : sections_.back();
    if (const auto at = FindLine(found, key)) {
        found.lines[*at] = std::move(line);
    } else {
        found.lines.push_back(std::move(line));
    }
}

void IniImage::WriteInteger(std::string_view section, std::string_view key, int value) {
    WriteString(section, key, std::to_string(value));
}

void IniImage::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

std::optional<int> ParseInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    // The sign comes before any hex prefix: "-$1F" reads as -31, while "$-1F" stops at the "-" and
    // is no number.
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // A text of blanks, a lone sign or a bare prefix such as "0x" has no digit left and is
    // rejected.
    if (i == text.size()) {
        return std::nullopt;
    }
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const std::optional<int> digit = HexDigitValue(text[i]);
        // A hex digit at or above the base rejects decimal text such as "1A"; a trailing blank
        // fails here too.
        if (!digit || *digit >= base) {
            return std::nullopt;
        }
        magnitude = magnitude * base + *digit;
        // The bound is INT_MAX + 1 so that "-2147483648" still fits; a positive 2147483648 passes
        // here and is rejected by the range check below.
        if (magnitude > std::int64_t{std::numeric_limits<int>::max()} + 1) {
            return std::nullopt;
        }
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

} // namespace stashkit
