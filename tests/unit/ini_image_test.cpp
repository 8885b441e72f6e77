/*
 * Tests the settings-file layer. ParseInteger reads one whole-number setting. IniImage::Parse
 * takes a whole file text at once and splits it into sections and lines, and the Read calls find
 * the first section and line whose names match without regard to ASCII case. The Write calls
 * change a matching line in place, add it to its section, or append a new section. Serialize gives
 * the text back with lines it does not understand kept where they were.
 */
#include "settings/ini_image.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace std::string_literals;

namespace stashkit {
namespace {

// Leading blanks and one sign are allowed, and "$", "x" or "0x" in either case mark hexadecimal.
// The value must fit a 32-bit int. Tabs, trailing blanks or any other character make the text
// unreadable.
TEST(ParseInteger, ReadsWhatTheSettingsFileMayHold) {
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"5", 5},
        {" 5", 5},
        {"   -12", -12},
        {"+7", 7},
        {"$1F", 31},
        {"x10", 16},
        {"0X10", 16},
        {"-$10", -16},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"-", std::nullopt},
        {"$", std::nullopt},
        {"abc", std::nullopt},
        {" 7x", std::nullopt},
        {"5 ", std::nullopt},
        {"on", std::nullopt},
        {"\t5", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseInteger(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(IniImage, ParsesLinesSectionsAndCommentsLikeTheFileFormat) {
    // Lines end at CR LF, LF or a lone CR, and a key before the first section belongs to none. The
    // name between brackets is kept with its blanks, and the value is everything after the first
    // "=".
    const IniImage image = IniImage::Parse("stray=1\r\n"
                                           "; comment\r\n"
                                           "[Exe]\n"
                                           "\n"
                                           "Delay=5\r"
                                           "Filter=\r\n"
                                           "[ Spaced ]\r\n"
                                           "A=b=c\r\n"
                                           "[Late]\r\n"
                                           "Cut=1\0Hidden=2\r\n"s);
    EXPECT_EQ(image.ReadString("Exe", "Delay"), "5");
    EXPECT_EQ(image.ReadString("Exe", "Filter"), ""); // an empty value is a value
    EXPECT_EQ(image.ReadString("Exe", "stray"), std::nullopt);
    EXPECT_EQ(image.ReadString(" Spaced ", "A"), "b=c");
    EXPECT_EQ(image.ReadString("Spaced", "A"), std::nullopt);
    EXPECT_EQ(image.ReadString("Late", "Cut"), "1");
    EXPECT_EQ(image.ReadString("Late", "Hidden"), std::nullopt); // NUL ends the text
}

TEST(IniImage, FindsSectionsAndKeysWithoutRegardToCaseButTrimsNothing) {
    // The first [exe] section wins over the later [Exe]. Within it, "Delay = 5" has the key "Delay
    // ", so "delay=3" is the first line whose key is "Delay".
    const IniImage image = IniImage::Parse("[exe]\r\nDelay = 5\r\ndelay=3\r\nDELAY=4\r\n"
                                           "[Exe]\r\nDelay=9\r\n");
    EXPECT_EQ(image.ReadString("Exe", "Delay"), "3");   // first matching section and line
    EXPECT_EQ(image.ReadString("EXE", "Delay "), " 5"); // the blanks belong to key and value
    EXPECT_EQ(image.ReadInteger("Exe", "Missing", 2), 2);
}

TEST(IniImage, ComparesDoubleByteNamesExactly) {
    // "ア" is 83 41 and "ャ" is 83 61: their second bytes differ only in ASCII case.
    const IniImage image = IniImage::Parse("[\x83\x41]\r\nKey=1\r\n");
    // Lookup folds ASCII case ("key" finds "Key") but compares double-byte characters byte for
    // byte.
    EXPECT_EQ(image.ReadString("\x83\x41", "key"), "1");
    EXPECT_EQ(image.ReadString("\x83\x61", "key"), std::nullopt);
}

TEST(IniImage, SectionHeaderEndsInABracketCharacterNotATrailByte) {
    // "ﾝ]" is not a header ending, but 83 5D (a double-byte character) as the last
    // character is not "]" either.
    const IniImage image = IniImage::Parse("[A]\r\n[B\x83]\r\nKey=1\r\n");
    EXPECT_EQ(image.ReadString("A", "[B\x83]"), std::nullopt);
    EXPECT_EQ(image.ReadString("B\x83", "Key"), std::nullopt);
    // The malformed line is neither a header nor a key, so Key=1 still belongs to section A.
    EXPECT_EQ(image.ReadString("A", "Key"), "1");
}

TEST(IniImage, WritesInPlaceAppendsAndKeepsUnknownLines) {
    IniImage image = IniImage::Parse("; gone\r\n"
                                     "[exe]\r\n"
                                     "delay=7\r\n"
                                     "Extra line\r\n"
                                     "Delay = 5\r\n"
                                     "\r\n"
                                     "[Foo]\r\n"
                                     "Bar=\x95\x5C\r\n");
    // WriteInteger replaces the first matching line and writes the key as given; "Delay = 5" has a
    // different key and stays.
    image.WriteInteger("Exe", "Delay", 2);
    // A new key goes after the section's last non-blank line, before its trailing blank line.
    image.WriteString("Exe", "Filter", "all");
    // New sections are appended in write order, each followed by a blank line, and the comment
    // before the first section does not come back.
    image.WriteBool("Auto", "AutoBup", true);
    image.WriteInteger("Pos", "X", -3000);
    EXPECT_EQ(image.Serialize(), "[exe]\r\n"
                                 "Delay=2\r\n"
                                 "Extra line\r\n"
                                 "Delay = 5\r\n"
                                 "Filter=all\r\n"
                                 "\r\n"
                                 "[Foo]\r\n"
                                 "Bar=\x95\x5C\r\n"
                                 "\r\n"
                                 "[Auto]\r\n"
                                 "AutoBup=1\r\n"
                                 "\r\n"
                                 "[Pos]\r\n"
                                 "X=-3000\r\n"
                                 "\r\n");
}

TEST(IniImage, ReadsBooleansAsWholeNumbers) {
    const IniImage image = IniImage::Parse("[Auto]\r\nA=2\r\nB=-1\r\nC=0\r\nD=on\r\nE=\r\n");
    // A nonzero number is true and zero is false; "on", an empty value and a missing key all give
    // the default.
    EXPECT_TRUE(image.ReadBool("Auto", "A", false));
    EXPECT_TRUE(image.ReadBool("Auto", "B", false));
    EXPECT_FALSE(image.ReadBool("Auto", "C", true));
    EXPECT_FALSE(image.ReadBool("Auto", "D", false));
    EXPECT_TRUE(image.ReadBool("Auto", "E", true));
    EXPECT_TRUE(image.ReadBool("Auto", "Missing", true));
}

} // namespace
} // namespace stashkit
