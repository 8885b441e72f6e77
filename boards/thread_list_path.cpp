#include "boards/thread_list_path.hpp"

#include "platform/sjis_path.hpp"

namespace stashkit {
namespace {

// Separators, and the characters Windows refuses in a file or folder name.
constexpr bool IsForbiddenInNames(unsigned char byte) {
    switch (byte) {
    case '\\':
    case '/':
    case ':':
    case '<':
    case '>':
    case '"':
    case '|':
    case '?':
    case '*':
        return true;
    default:
        return byte < 0x20 || byte == 0x7F;
    }
}

bool IsSjisTrailByte(unsigned char byte) {
    return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

// Windows opens the device, not a file, for these names whatever extension follows, so a
// board folder named "nul" would swallow a restore.
bool IsReservedDeviceName(std::string_view field) {
    std::string_view base = field.substr(0, field.find('.'));
    while (!base.empty() && base.back() == ' ') {
        base.remove_suffix(1);
    }
    if (base.size() != 3 && base.size() != 4) {
        return false;
    }
    for (const char* name : {"CON", "PRN", "AUX", "NUL"}) {
        if (EqualsIgnoreCase(base, name)) {
            return true;
        }
    }
    return base.size() == 4 &&
           (EqualsIgnoreCase(base.substr(0, 3), "COM") ||
            EqualsIgnoreCase(base.substr(0, 3), "LPT")) &&
           base[3] >= '1' && base[3] <= '9';
}

} // namespace

bool IsSafePathField(std::string_view field) {
    // Windows drops a trailing dot or blank, so "a." would name folder "a"; this also
    // rules out "." and "..".
    if (field.empty() || field.back() == '.' || field.back() == ' ') {
        return false;
    }
    for (std::size_t i = 0; i < field.size(); ++i) {
        const auto byte = static_cast<unsigned char>(field[i]);
        if (IsSjisLeadByte(byte)) {
            // A lead byte without its second byte would take the "\" joined after the field
            // as its own.
            if (i + 1 == field.size() ||
                !IsSjisTrailByte(static_cast<unsigned char>(field[i + 1]))) {
                return false;
            }
            ++i; // a double-byte character, such as 表 (95 5C)
            continue;
        }
        if (IsForbiddenInNames(byte)) {
            return false;
        }
    }
    return !IsReservedDeviceName(field);
}

std::optional<std::string> ThreadListPath(const BoardRow& row, const std::string& hostLogDir) {
    std::string path;
    if (!WriteThreadListPath(row, hostLogDir, path)) {
        return std::nullopt;
    }
    return path;
}

bool WriteThreadListPath(const BoardRow& row, const std::string& hostLogDir, std::string& path) {
    path.clear();
    if (!row.HasLocation) {
        return false;
    }
    path += hostLogDir;
    if (!EndsWithChar(hostLogDir, '\\')) {
        path += '\\';
    }
    path += row.Server;
    path += '\\';
    path += row.Folder;
    path += "\\subject.txt";
    return true;
}

} // namespace stashkit
