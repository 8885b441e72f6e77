// The info-file rewrite: the one DateTime line moves back a year and every other line comes
// back byte for byte, each ended by CR LF.

#include "backup/info_file.hpp"
#include "platform/date_text.hpp"
#include "tests/fuzz/fuzz_check.hpp"
#include "tests/support/fake_clock.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace {

// Lines end at CR LF, a lone CR or a lone LF; a last line without an end counts too.
std::vector<std::string> Lines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            lines.push_back(line);
            line.clear();
            // A CR directly followed by LF is a single line end, so "a\r\nb" gives two lines and
            // not an empty one between them.
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++i;
            }
        } else {
            line += bytes[i];
        }
    }
    // Only an empty fragment after the last end is dropped: "a\n" gives one line, while "a\n\nb"
    // keeps its empty middle line.
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

bool IsDateTimeKey(const std::string& line) {
    const std::size_t equals = line.find('=');
    // The first '=' must sit exactly at index 8, which also guarantees the eight indexed
    // characters exist; " DateTime=x" and "DateTime =x" do not match.
    if (equals != 8) {
        return false;
    }
    for (std::size_t i = 0; i < 8; ++i) {
        // Adding 32 lowercases ASCII A to Z, so "DATETIME=" and "datetime=" both match.
        const char c = line[i] >= 'A' && line[i] <= 'Z' ? static_cast<char>(line[i] + 32) : line[i];
        if (c != "datetime"[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace stashkit;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    testing::FakeDateFormats formats;
    // The outcome is computed from the raw bytes first, and the rest of the function rebuilds the
    // expected result independently and compares.
    const BackdatedInfo result = BackdateInfoText(bytes, formats);

    const std::vector<std::string> lines = Lines(bytes);
    std::size_t keys = 0;
    std::size_t keyLine = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (IsDateTimeKey(lines[i])) {
            ++keys;
            keyLine = i;
        }
    }
    // No key at all and several keys must both report KeyCount.
    if (keys != 1) {
        FUZZ_CHECK(result.outcome == BackdatedInfo::Outcome::KeyCount);
        return 0;
    }
    // Skips the eight key characters and the '='.
    const std::string value = lines[keyLine].substr(9);
    const std::optional<DateTime> date = ParseDateTimeText(value, formats);
    // A value that parses but has no date one year earlier is also expected to be reported as
    // NotADate.
    const std::optional<DateTime> earlier = date ? OneYearEarlier(*date) : std::nullopt;
    if (!earlier) {
        FUZZ_CHECK(result.outcome == BackdatedInfo::Outcome::NotADate);
        // On NotADate the result text carries the value exactly as it followed "DateTime=".
        FUZZ_CHECK(result.text == value);
        return 0;
    }
    FUZZ_CHECK(result.outcome == BackdatedInfo::Outcome::Backdated);
    std::string expected;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The key line is written with the spelling "DateTime=" whatever its case was in the
        // input, and every line, the last one included, ends in CR LF.
        expected += i == keyLine ? "DateTime=" + FixedDateTimeText(*earlier, formats) : lines[i];
        expected += "\r\n";
    }
    FUZZ_CHECK(result.text == expected);
    // What is written reads back as the earlier date.
    const std::optional<DateTime> reread =
        ParseDateTimeText(Lines(result.text)[keyLine].substr(9), formats);
    // Compares field by field; keyLine is reused on the re-split text because the expected text
    // keeps the input's line order.
    FUZZ_CHECK(reread && reread->Year == earlier->Year && reread->Month == earlier->Month &&
               reread->Day == earlier->Day && reread->Hour == earlier->Hour &&
               reread->Minute == earlier->Minute && reread->Second == earlier->Second);
    return 0;
}
