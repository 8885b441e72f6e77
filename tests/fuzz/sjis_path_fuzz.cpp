// The Shift-JIS path helpers against a model that reads the text character by character.

#include "platform/sjis_path.hpp"
#include "tests/fuzz/fuzz_check.hpp"

#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

namespace {

using namespace stashkit;

// The characters of `text`: a lead byte and the byte after it, or one byte.
std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> chars;
    for (std::size_t i = 0; i < text.size();) {
        const bool pair =
            IsSjisLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size();
        chars.push_back(text.substr(i, pair ? 2 : 1));
        i += pair ? 2 : 1;
    }
    return chars;
}

bool IsSeparator(const std::string& c) {
    return c == "\\" || c == ":";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string path = input.ConsumeRandomLengthString(256);
    const std::string name = input.ConsumeRemainingBytesAsString();

    // The model: the folder part ends after the last separator character.
    const std::vector<std::string> chars = Characters(path);
    std::string modelFolder;
    std::string scanned;
    for (const std::string& c : chars) {
        scanned += c;
        if (IsSeparator(c)) {
            modelFolder = scanned;
        }
    }
    FUZZ_CHECK(ExtractFilePath(path) == modelFolder);
    FUZZ_CHECK(ExtractFilePath(path) + ExtractFileName(path) == path);
    const std::string dir = ExtractFileDir(path);
    FUZZ_CHECK(modelFolder.compare(0, dir.size(), dir) == 0);
    FUZZ_CHECK(modelFolder.size() - dir.size() <= 1);

    const std::string lower = ToLowerAscii(path);
    FUZZ_CHECK(EqualsIgnoreCase(path, lower));
    FUZZ_CHECK(Characters(lower).size() == chars.size());
    FUZZ_CHECK(ExcludeTrailingBackslash(path).size() + (EndsWithChar(path, '\\') ? 1 : 0) ==
               path.size());

    // A name of whole characters and no separator stays exactly one name after the join.
    bool plainName = !name.empty();
    for (const std::string& c : Characters(name)) {
        plainName = plainName && !IsSeparator(c) &&
                    !(c.size() == 1 && IsSjisLeadByte(static_cast<unsigned char>(c[0])));
    }
    if (plainName) {
        const std::string joined = JoinPath(path, name);
        FUZZ_CHECK(ExtractFileName(joined) == name);
        const std::string folder = ExtractFilePath(joined);
        FUZZ_CHECK(path.empty() ||
                   folder.compare(0, path.size() - 1, path, 0, path.size() - 1) == 0);
    }
    return 0;
}
