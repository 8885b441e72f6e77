// The undo folder's manifest reads back as it was written, and any text that did not reach the
// disk whole reads as no manifest at all.

#include "backup/undo_manifest.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

namespace stashkit {
namespace {

// Builds a manifest with two entries of opposite shape: the first fills every record and the
// optional last one, and the second sets only its second record. One round trip therefore
// exercises both present and absent fields. In each record, the number after the flag is a size:
// the "a size changed" case finds it in the text as "\t12,".
UndoManifest TwoLists() {
    UndoManifest manifest;
    manifest.state = UndoManifest::State::Restored;
    // A path whose second byte is "\" (表 is 95 5C), a list that did not exist before and an
    // info file the restore leaves as it is.
    manifest.entries.push_back({"C:\\Quillby\\log\\srv\\\x95\x5C\\subject.txt",
                                {true, 12, 133000000000000001ULL, ContentHash("damaged list")},
                                {true, 11, 132000000000000000ULL, ContentHash("backup list")},
                                {true, 30, 133000000000000002ULL, ContentHash("info")},
                                FileRecord{true, 31, 0, ContentHash("backdated info")}});
    // Only the second record is set, and its size is 0, so the writer must keep a zero size and a
    // hash of empty content apart from an absent record, written as "-".
    manifest.entries.push_back({"C:\\Quillby\\log\\srv\\new\\subject.txt",
                                {},
                                {true, 0, 1, ContentHash("")},
                                {},
                                std::nullopt});
    return manifest;
}

// Each state is written with the same two entries, so only the state line differs between passes;
// the default manifest checks that a text with no entries also reads back equal.
TEST(UndoManifestTest, EveryStateAndRecordReadsBackAsWritten) {
    for (const UndoManifest::State state :
         {UndoManifest::State::Restoring, UndoManifest::State::Restored,
          UndoManifest::State::Undoing}) {
        UndoManifest manifest = TwoLists();
        manifest.state = state;
        EXPECT_EQ(ParseManifest(ManifestText(manifest)), manifest);
    }
    // A default manifest has no entries, so its text is just the heading, state and end lines.
    const UndoManifest empty;
    EXPECT_EQ(ParseManifest(ManifestText(empty)), empty);
}

// Each case damages the whole text of TwoLists in one way, and ParseManifest must refuse it
// outright, never returning the entries it could still read.
TEST(UndoManifestTest, ATextThatIsNotWholeIsNoManifest) {
    const std::string whole = ManifestText(TwoLists());
    const struct {
        const char* name;
        // spoil takes the text by value, so each case changes its own copy and `whole` stays
        // intact for the next.
        std::function<std::string(std::string)> spoil;
    } cases[] = {
        {"empty", [](std::string) { return std::string(); }},
        {"cut before its last line", [](std::string t) { return t.substr(0, t.rfind("end")); }},
        {"cut inside its last line", [](std::string t) { return t.substr(0, t.size() - 3); }},
        {"NUL bytes, as after a power cut",
         [](std::string t) { return std::string(t.size(), '\0'); }},
        {"a size changed", [](std::string t) { return t.replace(t.find("\t12,"), 4, "\t13,"); }},
        {"a line dropped",
         [](std::string t) {
             // Finds the first "list" line; the +2 also removes its "\r\n". The end line still
             // counts two entries and hashes the old body, so the text no longer matches its seal.
             const std::size_t line = t.find("list\t");
             return t.erase(line, t.find("\r\n", line) + 2 - line);
         }},
        {"another heading", [](std::string t) { return t.replace(0, 8, "Stashkot"); }},
        {"bytes after the end", [](std::string t) { return t + "x"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseManifest(c.spoil(whole)), std::nullopt);
    }
}

// The lines above a last line that vouches for them.
std::string Sealed(const std::string& body, int entries) {
    // 17 bytes hold up to 16 hex digits and the terminating NUL; snprintf cuts a longer result
    // short rather than overrun.
    char hash[17];
    std::snprintf(hash, sizeof hash, "%llx", static_cast<unsigned long long>(ContentHash(body)));
    // The last line is "end", the entry count and the body's hash in lower-case hex, separated by
    // tabs and ended by CRLF, so tests can seal any body they like.
    return body + "end\t" + std::to_string(entries) + "\t" + hash + "\r\n";
}

// Every text here carries a correct seal, so each refusal must come from reading the lines
// themselves, not from the hash or count check.
TEST(UndoManifestTest, ASealedTextOfAnotherFormIsNoManifest) {
    const std::string heading = "Stashkit undo 1\r\nstate\trestored\r\n";
    // A record is written as three comma-separated numbers and an absent one as "-"; the second
    // record, the restored list, is the only one filled.
    const std::string list = "list\tC:\\a\\subject.txt\t-\t1,2,3\t-\t-\r\n";
    // The baseline must parse, showing that Sealed builds the same seal as the writer, so each
    // failure below comes from its one change alone.
    ASSERT_TRUE(ParseManifest(Sealed(heading + list, 1)));
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"an unknown state", Sealed("Stashkit undo 1\r\nstate\tdone\r\n" + list, 1)},
        {"a count that is not the lines'", Sealed(heading + list, 2)},
        {"a record of two numbers",
         Sealed(heading + "list\tC:\\a\\subject.txt\t-\t1,2\t-\t-\r\n", 1)},
        {"no restored list", Sealed(heading + "list\tC:\\a\\subject.txt\t-\t-\t-\t-\r\n", 1)},
        {"no path", Sealed(heading + "list\t\t-\t1,2,3\t-\t-\r\n", 1)},
        {"a field too many",
         Sealed(heading + "list\tC:\\a\\subject.txt\t-\t1,2,3\t-\t-\t-\r\n", 1)},
        {"an empty line", Sealed(heading + "\r\n" + list, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseManifest(c.text), std::nullopt);
    }
}

} // namespace
} // namespace stashkit
