/*
 * Table-driven checks of SplitBoardLine. It cuts one board line into fields at tabs and slashes,
 * and runs of separators yield no empty fields. Quotes group separators. Double-byte characters
 * pass through whole. Each field is percent-decoded once, after splitting, so a decoded slash
 * never splits and a literal plus becomes a space.
 */
#include "boards/board_line_splitter.hpp"

#include <gtest/gtest.h>

namespace stashkit {
namespace {

using Fields = std::vector<std::string>;

TEST(SplitBoardLine, SeparatesQuotesAndDecodesFields) {
    // Each case pairs a line with the exact fields expected. SCOPED_TRACE prints the why text when
    // a case fails, so the failing row can be found without an index.
    const struct {
        const char* why;
        std::string line;
        Fields fields;
    } cases[] = {
        {"runs of separators and ones at the ends yield nothing", "/a\t\tb//c\t", {"a", "b", "c"}},
        {"only separators", "\t/\t", {}},
        {"blanks belong to the field", " a b /c", {" a b ", "c"}},
        // 表 95 5C, ソ 83 5C, ポ 83 7C: second bytes that look like "\" and "|".
        {"double-byte characters pass unharmed", "表ソ\tポ/板", {"表ソ", "ポ", "板"}},
        {"a quoted field groups separators", "\"a/b\tc\"/d", {"a/b\tc", "d"}},
        {"what follows a quoted field starts the next", "\"ab\"cd/g", {"ab", "cd", "g"}},
        {"an empty quoted field yields nothing", "a/\"\"/b", {"a", "b"}},
        {"an unclosed quoted field runs to the end", "x/\"a/b", {"x", "a/b"}},
        {"a quoted stretch keeps its quotes and eats one byte",
         "ab\"cd\"ef/g",
         {"ab\"cd\"", "f", "g"}},
        {"a quoted stretch groups separators", "a\"b/c\"/d", {"a\"b/c\"", "d"}},
        {"a quoted stretch at the end of the line", "ab\"c\"", {"ab\"c\""}},
        {"an unclosed quoted stretch runs to the end", "a\"b/c", {"a\"b/c"}},
        {"a blank before a quote makes it part of the field", "a/ \"b\"", {"a", " \"b\""}},
        {"escapes decode in either case", "%41%4a%4A", {"AJJ"}},
        {"a decoded slash does not split", "a%2Fb/c", {"a/b", "c"}},
        {"a decoded plus stays a plus", "a%2Bb+c", {"a+b c"}},
        {"fields decode once", "a%%41", {"a%41"}},
        {"quoted fields decode too", "\"a%2F+b\"", {"a/ b"}},
        {"a lone percent is kept", "100%/50%", {"100%", "50%"}},
        {"a percent without two hex digits is kept", "%zz%4g%4", {"%zz%4g%4"}},
        {"a doubled percent, then an escape", "%%%41", {"%A"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(SplitBoardLine(c.line), c.fields);
    }
}

// Escapes may decode to any byte, a NUL among them. The expected string is built with an explicit
// length of 4, so the zero byte and the x after it are compared too.
TEST(SplitBoardLine, DecodesEscapesToAnyByte) {
    EXPECT_EQ(SplitBoardLine("%95%5C%00x"), Fields{std::string("\x95\x5C\0x", 4)});
}

} // namespace
} // namespace stashkit
