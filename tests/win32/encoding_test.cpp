#include "platform/win32/encoding.hpp"

#include <gtest/gtest.h>

namespace stashkit {
namespace {

struct EncodingCase {
    std::string sjis;
    std::wstring wide;
};

TEST(EncodingTest, ConvertsShiftJisBothWays) {
    const EncodingCase cases[] = {
        {"", L""},
        {"\x95\x5C\x8E\xA6", L"表示"},                       // 表 ends in the byte of "\"
        {"C:\\\x83\x5C\x83\x74\x83\x67\\", L"C:\\ソフト\\"}, // so does ソ
        {"\xB1\xDD", L"ｱﾝ"},                                 // half-width katakana are one byte
        {"a\r\n\tb", L"a\r\n\tb"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToWide(c.sjis), c.wide);
        EXPECT_EQ(ToSjis(c.wide), c.sjis);
    }
}

TEST(EncodingTest, NarrowLiteralsAreShiftJis) {
    // The build compiles narrow literals to code page 932; the adapters rely on it.
    EXPECT_EQ(std::string("表示"), "\x95\x5C\x8E\xA6");
    EXPECT_EQ(ToWide("表示"), L"表示");
}

} // namespace
} // namespace stashkit
