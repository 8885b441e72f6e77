// The ini image and the settings file: an image serializes to a text that parses to the same
// image, a written value reads back, and a load then a save keeps every line the program does
// not own byte for byte and loads again as the same settings.

#include "platform/sjis_path.hpp"
#include "settings/ini_image.hpp"
#include "settings/settings_file.hpp"
#include "tests/fuzz/fuzz_check.hpp"
#include "tests/support/fakes.hpp"
#include "tests/support/memory_file_system.hpp"

#include <fuzzer/FuzzedDataProvider.h>

#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace stashkit;

// The keys the settings file owns, by section.
const std::vector<std::pair<std::string, std::vector<std::string>>> kOwned = {
    {"exe", {"delay", "filter", "report"}},
    {"pos", {"x", "y"}},
    {"auto", {"autobup", "execquil", "confirm"}},
    {"quil", {"exe", "logdir"}},
};

bool Owned(const std::string& section, const std::string& line) {
    const std::string key = ToLowerAscii(line.substr(0, line.find('=')));
    if (line.find('=') == std::string::npos) {
        return false;
    }
    for (const auto& [name, keys] : kOwned) {
        if (EqualsIgnoreCase(section, name)) {
            for (const std::string& owned : keys) {
                if (key == owned) {
                    return true;
                }
            }
        }
    }
    return false;
}

// The serialized lines that are not the program's, each with its section's name.
std::vector<std::pair<std::string, std::string>> ForeignLines(const std::string& serialized) {
    std::vector<std::pair<std::string, std::string>> lines;
    std::string section;
    std::size_t pos = 0;
    while (pos < serialized.size()) {
        const std::size_t end = serialized.find("\r\n", pos);
        FUZZ_CHECK(end != std::string::npos); // every line ends in CR LF
        const std::string line = serialized.substr(pos, end - pos);
        pos = end + 2;
        if (line.size() >= 2 && line.front() == '[' && EndsWithChar(line, ']')) {
            section = ToLowerAscii(line.substr(1, line.size() - 2));
        } else if (!line.empty() && !Owned(section, line)) {
            lines.emplace_back(section, line);
        }
    }
    return lines;
}

// Printable ASCII that stands as a section or key name in any line of the file.
std::string Name(FuzzedDataProvider& input) {
    std::string name = input.ConsumeRandomLengthString(8);
    for (char& c : name) {
        c = static_cast<char>('a' + static_cast<unsigned char>(c) % 26);
    }
    return name.empty() ? "k" : name;
}

bool SameSettings(const Settings& a, const Settings& b) {
    return a.StartDelay == b.StartDelay && a.AgeFilter == b.AgeFilter && a.Report == b.Report &&
           a.AutoBackup == b.AutoBackup && a.LaunchHost == b.LaunchHost &&
           a.ConfirmExit == b.ConfirmExit && a.HostExePath == b.HostExePath &&
           a.HostLogDir == b.HostLogDir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string section = Name(input);
    const std::string key = Name(input);
    std::string value = input.ConsumeRandomLengthString(32);
    value = value.substr(0, value.find_first_of(std::string("\r\n\0", 3)));
    const std::string bytes = input.ConsumeRemainingBytesAsString();

    // The image.
    IniImage image = IniImage::Parse(bytes);
    const std::string serialized = image.Serialize();
    FUZZ_CHECK(IniImage::Parse(serialized).Serialize() == serialized);
    image.WriteString(section, key, value);
    FUZZ_CHECK(image.ReadString(section, key) == value);
    FUZZ_CHECK(IniImage::Parse(image.Serialize()).ReadString(section, key) == value);

    // The settings file: load, save, load again.
    testing::MemoryFileSystem files;
    testing::ScriptedMessageBoxes boxes;
    const std::string path = "C:\\Tools\\Stashkit.ini";
    files.AddFile(path, bytes);
    SettingsFile file(files, boxes, path);
    Settings loaded;
    const LoadOutcome first = file.Load(loaded);
    FUZZ_CHECK(first.complete && first.position);
    const std::string before = files.Bytes(path); // a Delay out of range is rewritten at once
    file.Save(loaded, *first.position);
    const std::string after = files.Bytes(path);
    FUZZ_CHECK(ForeignLines(IniImage::Parse(before).Serialize()) == ForeignLines(after));

    Settings reloaded;
    const LoadOutcome second = file.Load(reloaded);
    FUZZ_CHECK(second.complete && second.position);
    FUZZ_CHECK(second.position->X == first.position->X && second.position->Y == first.position->Y);
    // Loading drops one trailing backslash of the log folder each time, by design.
    loaded.HostLogDir = ExcludeTrailingBackslash(loaded.HostLogDir);
    FUZZ_CHECK(SameSettings(loaded, reloaded));
    return 0;
}
