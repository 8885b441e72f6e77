/*
 * Turns an undo manifest into CRLF-separated, Tab-separated text and back. ManifestText writes a
 * heading, a state line, one line per entry with its path and four file records, then an end line
 * with the entry count and a hexadecimal ContentHash of every byte before it. ParseManifest checks
 * that end line before it reads any other line, so a text that was cut short or altered yields
 * nothing.
 */
#include "backup/undo_manifest.hpp"

#include <array>
#include <charconv>
#include <utility>

namespace stashkit {

namespace {

constexpr std::string_view kHeading = "Stashkit undo 1";
constexpr std::string_view kAbsent = "-";
constexpr std::string_view kEndOfLine = "\r\n";
constexpr char kField = '\t';

struct StateName {
    UndoManifest::State state;
    std::string_view name;
};
constexpr std::array<StateName, 3> kStateNames{{
    {UndoManifest::State::Restoring, "restoring"},
    {UndoManifest::State::Restored, "restored"},
    {UndoManifest::State::Undoing, "undoing"},
}};

// Writes only the digits, with no terminator or padding; 24 characters hold the 20 decimal digits
// of the largest 64-bit value, and base 16 needs at most 16.
void AppendNumber(std::string& text, std::uint64_t value, int base = 10) {
    std::array<char, 24> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value, base).ptr;
    text.append(digits.data(), end);
}

// Every record starts with its own Tab, so an entry line needs no separator after its path. A
// missing record and one whose exists is false are both written as "-", so both read back as
// absent.
void AppendRecord(std::string& text, const std::optional<FileRecord>& record) {
    text += kField;
    if (!record || !record->exists) {
        text += kAbsent;
        return;
    }
    AppendNumber(text, record->size);
    text += ',';
    AppendNumber(text, record->lastWrite);
    text += ',';
    AppendNumber(text, record->hash, 16);
}

// Splits off the text up to `separator` (or to the end); nothing when `text` is used up.
std::optional<std::string_view> TakeUntil(std::string_view& text, std::string_view separator) {
    // An empty rest yields nothing rather than an empty piece, so "a\r\nb\r\n" gives "a", then
    // "b", then nothing; that is what ends the line loop in ParseManifest.
    if (text.empty()) {
        return std::nullopt;
    }
    const std::size_t end = text.find(separator);
    const std::string_view taken = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + separator.size());
    return taken;
}

std::optional<std::uint64_t> ParseNumber(std::string_view text, int base = 10) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // Empty text, overflow and any trailing byte, such as the "x" of "12x", all count as
    // malformed.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// A record field; the outer nothing means the field is malformed, the inner one "absent".
std::optional<std::optional<FileRecord>> ParseRecord(std::string_view field) {
    if (field == kAbsent) {
        return std::optional<FileRecord>();
    }
    const auto size = ParseNumber(TakeUntil(field, ",").value_or(""));
    const auto lastWrite = ParseNumber(TakeUntil(field, ",").value_or(""));
    const auto hash = ParseNumber(TakeUntil(field, ",").value_or(""), 16);
    if (!size || !lastWrite || !hash || !field.empty()) {
        return std::nullopt;
    }
    return std::optional<FileRecord>(FileRecord{true, *size, *lastWrite, *hash});
}

std::optional<UndoEntry> ParseEntry(std::string_view line) {
    std::array<std::string_view, 6> fields;
    for (std::string_view& field : fields) {
        const std::optional<std::string_view> taken = TakeUntil(line, std::string_view(&kField, 1));
        if (!taken) {
            return std::nullopt;
        }
        field = *taken;
    }
    // Six fields: the word list, a non-empty path and the four records in the order ManifestText
    // appends them; a seventh field leaves line non-empty and rejects the entry.
    if (fields[0] != "list" || fields[1].empty() || !line.empty()) {
        return std::nullopt;
    }
    std::array<std::optional<FileRecord>, 4> records;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto record = ParseRecord(fields[i + 2]);
        if (!record) {
            return std::nullopt;
        }
        records[i] = *record;
    }
    // The restore always writes a list.
    if (!records[1]) {
        return std::nullopt;
    }
    // An absent listBefore or infoBefore becomes a record whose exists is false, while
    // infoRestored keeps its absence as an empty optional.
    const FileRecord none;
    return UndoEntry{std::string(fields[1]), records[0].value_or(none), *records[1],
                     records[2].value_or(none), records[3]};
}

} // namespace

std::uint64_t ContentHash(std::string_view bytes) {
    // Each byte is xored in and then multiplied, so the order of the bytes matters as well as
    // their values.
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char byte : bytes) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 1099511628211ULL;
    }
    return hash;
}

std::string ManifestText(const UndoManifest& manifest) {
    std::string text(kHeading);
    text += kEndOfLine;
    text += "state";
    text += kField;
    for (const StateName& state : kStateNames) {
        if (state.state == manifest.state) {
            text += state.name;
        }
    }
    text += kEndOfLine;
    for (const UndoEntry& entry : manifest.entries) {
        text += "list";
        text += kField;
        text += entry.list;
        AppendRecord(text, entry.listBefore);
        AppendRecord(text, entry.listRestored);
        AppendRecord(text, entry.infoBefore);
        AppendRecord(text, entry.infoRestored);
        text += kEndOfLine;
    }
    // The checksum covers the heading, state and entry lines but not the end line itself, which is
    // why ParseManifest hashes exactly the text before "end\t".
    const std::uint64_t checksum = ContentHash(text);
    text += "end";
    text += kField;
    AppendNumber(text, manifest.entries.size());
    text += kField;
    AppendNumber(text, checksum, 16);
    text += kEndOfLine;
    return text;
}

std::optional<UndoManifest> ParseManifest(std::string_view text) {
    // The last "end\t" that begins a line marks the end line; a text cut before it was written, or
    // whose body hash or entry count disagrees, yields nothing.
    const std::size_t endLine = text.rfind("end\t");
    if (endLine == std::string_view::npos || (endLine != 0 && text[endLine - 1] != '\n')) {
        return std::nullopt;
    }
    const std::string_view body = text.substr(0, endLine);
    std::string_view end = text.substr(endLine + 4);
    const auto count = ParseNumber(TakeUntil(end, "\t").value_or(""));
    const auto checksum = ParseNumber(TakeUntil(end, kEndOfLine).value_or(""), 16);
    if (!count || !checksum || !end.empty() || *checksum != ContentHash(body)) {
        return std::nullopt;
    }

    std::string_view lines = body;
    // Lines are read only after the checksum matched, so these checks reject a whole manifest that
    // has another heading or state.
    if (TakeUntil(lines, kEndOfLine) != kHeading) {
        return std::nullopt;
    }
    std::string_view stateLine = TakeUntil(lines, kEndOfLine).value_or("");
    if (TakeUntil(stateLine, "\t") != "state") {
        return std::nullopt;
    }
    UndoManifest manifest;
    bool known = false;
    for (const StateName& state : kStateNames) {
        if (state.name == stateLine) {
            manifest.state = state.state;
            known = true;
        }
    }
    if (!known) {
        return std::nullopt;
    }
    // Every remaining line must be an entry; one malformed line rejects the whole manifest rather
    // than dropping only that entry.
    while (const std::optional<std::string_view> line = TakeUntil(lines, kEndOfLine)) {
        std::optional<UndoEntry> entry = ParseEntry(*line);
        if (!entry) {
            return std::nullopt;
        }
        manifest.entries.push_back(std::move(*entry));
    }
    if (manifest.entries.size() != *count) {
        return std::nullopt;
    }
    return manifest;
}

} // namespace stashkit
