#include "tests/support/name_key.hpp"

#include "platform/sjis_path.hpp"

#include <array>

namespace stashkit::testing {

namespace {

// A trail byte's place among the 188 a lead byte takes (0x40-0x7E, 0x80-0xFC).
unsigned Ordinal(unsigned code) {
    const unsigned trail = code & 0xFF;
    return (code >> 8) * 188 + trail - (trail < 0x80 ? 0x40 : 0x41);
}

unsigned FromOrdinal(unsigned ordinal) {
    const unsigned trail = ordinal % 188;
    return (ordinal / 188) << 8 | (trail + (trail < 0x3F ? 0x40 : 0x41));
}

struct Pair {
    unsigned from;
    unsigned to;
};

// Codes whose character has another code that Windows prefers when it writes the character.
constexpr std::array<Pair, 17> kDuplicates{{
    {0x8790, 0x81E0}, // ≒
    {0x8791, 0x81DF}, // ≡
    {0x8792, 0x81E7}, // ∫
    {0x8795, 0x81E3}, // √
    {0x8796, 0x81DB}, // ⊥
    {0x8797, 0x81DA}, // ∠
    {0x879A, 0x81E6}, // ∵
    {0x879B, 0x81BF}, // ∩
    {0x879C, 0x81BE}, // ∪
    {0xFA54, 0x81CA}, // ￢
    {0xEEF9, 0x81CA}, // ￢
    {0xFA5B, 0x81E6}, // ∵
    {0xFA58, 0x878A}, // ㈱
    {0xFA59, 0x8782}, // №
    {0xFA5A, 0x8784}, // ℡
    {0xEEFA, 0xFA55}, // ￤
    {0xEEFB, 0xFA56}, // ＇
}};

unsigned Canonical(unsigned code) {
    if (code == 0xEEFC) {
        return 0xFA57; // ＂
    }
    for (const Pair& pair : kDuplicates) {
        if (pair.from == code) {
            return pair.to;
        }
    }
    if (code >= 0xFA4A && code <= 0xFA53) {
        return code - 0xFA4A + 0x8754; // Ⅰ-Ⅹ of the IBM rows
    }
    if (code >= 0xEEEF && code <= 0xEEF8) {
        return code - 0xEEEF + 0xFA40; // ⅰ-ⅹ of the NEC-selected rows
    }
    // The NEC-selected IBM extensions repeat the IBM extensions in the same order.
    if (code >= 0xED40 && code <= 0xEEEC) {
        return FromOrdinal(Ordinal(code) - Ordinal(0xED40) + Ordinal(0xFA5C));
    }
    return code;
}

struct Range {
    unsigned first;
    unsigned last;
    unsigned upper; // the upper case of `first`
};

constexpr std::array<Range, 5> kLowerCase{{
    {0x8281, 0x829A, 0x8260}, // ａ-ｚ
    {0x83BF, 0x83D6, 0x839F}, // α-ω
    {0x8470, 0x847E, 0x8440}, // а-н
    {0x8480, 0x8491, 0x844F}, // о-я (no lower case at 0x847F)
    {0xFA40, 0xFA49, 0x8754}, // ⅰ-ⅹ
}};

unsigned Upper(unsigned code) {
    for (const Range& range : kLowerCase) {
        if (code >= range.first && code <= range.last) {
            return code - range.first + range.upper;
        }
    }
    return code;
}

} // namespace

std::string CanonicalName(std::string_view name) {
    std::string key;
    key.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (IsSjisLeadByte(byte) && i + 1 < name.size()) {
            const unsigned code =
                Upper(Canonical(byte << 8 | static_cast<unsigned char>(name[i + 1])));
            key += static_cast<char>(code >> 8);
            key += static_cast<char>(code & 0xFF);
            ++i;
        } else {
            key += byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 'a' + 'A') : name[i];
        }
    }
    return key;
}

} // namespace stashkit::testing
