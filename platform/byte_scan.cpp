#include "platform/byte_scan.hpp"

#include <cstddef>
#include <cstring>

namespace stashkit {

namespace {

using Word = std::size_t;
constexpr Word kOnes = ~Word{0} / 0xFF; // 0x01 in every byte
constexpr Word kHighs = kOnes * 0x80;   // 0x80 in every byte

// Not zero exactly when one of the word's bytes is zero: subtracting one from each byte sets a
// high bit the byte did not have only where a borrow starts, and a borrow starts only at a
// zero byte.
Word ZeroBytes(const char* at) {
    Word word = 0;
    std::memcpy(&word, at, sizeof word);
    return (word - kOnes) & ~word & kHighs;
}

} // namespace

bool HoldsNulByte(std::string_view bytes) {
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    constexpr std::size_t kStride = 4 * sizeof(Word);
    for (; static_cast<std::size_t>(end - at) >= kStride; at += kStride) {
        if ((ZeroBytes(at) | ZeroBytes(at + sizeof(Word)) | ZeroBytes(at + 2 * sizeof(Word)) |
             ZeroBytes(at + 3 * sizeof(Word))) != 0) {
            return true;
        }
    }
    for (; at < end; ++at) {
        if (*at == '\0') {
            return true;
        }
    }
    return false;
}

} // namespace stashkit
