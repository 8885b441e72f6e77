/*
 * Tests HoldsNulByte, which reports whether a byte view contains a zero byte. Filler builds
 * buffers free of NUL by cycling through kNotNul. One test cuts views at every start offset from 0
 * to 7 and every length up to 72, and plants one NUL at each position in turn; the other checks
 * that bytes outside the view are never looked at.
 */
#include "platform/byte_scan.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace stashkit {
namespace {

// Bytes that are no NUL yet lie next to it or carry the high bit a word-wide test looks at.
const std::string kNotNul = "\x01\x80\xFF\x81\x7F\x40\xFE\x02";

// Repeats kNotNul's eight bytes. For example, size 10 gives all eight followed by \x01\x80.
std::string Filler(std::size_t size) {
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i) {
        bytes += kNotNul[i % kNotNul.size()];
    }
    return bytes;
}

TEST(HoldsNulByte, FindsOneNulAtEveryPlaceOfEveryLengthAndAlignment) {
    // Offsets 0 to 7 move the view's start through every place within an 8-byte word. Sizes up to
    // 72 cover an empty view, partial words and nine whole words.
    for (std::size_t offset = 0; offset < 8; ++offset) {
        for (std::size_t size = 0; size <= 72; ++size) {
            // The buffer is offset + size long, so each view ends exactly where the buffer ends.
            const std::string buffer = Filler(offset + size);
            const std::string_view bytes = std::string_view(buffer).substr(offset);
            EXPECT_FALSE(HoldsNulByte(bytes)) << "offset " << offset << ", size " << size;
            for (std::size_t at = 0; at < size; ++at) {
                // A fresh copy is taken for each position, so every probe holds exactly one NUL.
                std::string holed = buffer;
                holed[offset + at] = '\0';
                EXPECT_TRUE(HoldsNulByte(std::string_view(holed).substr(offset)))
                    << "offset " << offset << ", size " << size << ", NUL at " << at;
            }
        }
    }
}

TEST(HoldsNulByte, LooksNoFurtherThanItsBytes) {
    // The only NUL is at index 40. substr(0, 40) ends just before it, substr(41) starts just after
    // it, and substr(37, 4) covers indexes 37 to 40, so the NUL is its last byte.
    const std::string buffer = Filler(40) + std::string(1, '\0') + Filler(40);
    EXPECT_FALSE(HoldsNulByte(std::string_view(buffer).substr(0, 40)));
    EXPECT_FALSE(HoldsNulByte(std::string_view(buffer).substr(41)));
    EXPECT_TRUE(HoldsNulByte(std::string_view(buffer).substr(37, 4)));
}

} // namespace
} // namespace stashkit
