// How Quillby's last end is judged from the times of its config files and the start switch, and
// the status mark and button that show it.

#include "tests/support/host_world.hpp"

#include <gtest/gtest.h>

namespace stashkit {
namespace {

using namespace stashkit::testing;

// Each case puts ngword.bak in the config folder at the reference time and the candidates beside
// it at their own times, sets the start arguments, creates the window and reads back the
// judgement. A candidate strictly later than the reference gives "ok". An equal or earlier one, or
// none at all, gives "err". "/fromquil" in any letter case, as the whole first argument, gives
// "ql" whatever the times.
TEST(HostEndTest, TheJudgementFollowsTheCandidateTimesAndTheSwitch) {
    // The last three cases compare across that point: k2045 beats k2044 and k2044 beats
    // kReference, but kLater loses to k2044, so the ordering must hold past it.
    const PackedTime k2044 = Packed(2044, 3, 1, 12, 0, 0); // packed times turn negative here
    const PackedTime k2045 = Packed(2045, 5, 1, 12, 0, 0);
    const struct {
        const char* name;
        std::vector<std::pair<std::string, PackedTime>> candidates;
        PackedTime reference;
        std::vector<std::string> arguments;
        const char* status;
        const char* mark;
        MarkColor color;
    } cases[] = {
        {"all missing", {}, kReference, {}, "err", "×", MarkColor::Red},
        {"equal time", {{"board.usr", kReference}}, kReference, {}, "err", "×", MarkColor::Red},
        {"earlier", {{"handle.ini", kEarlier}}, kReference, {}, "err", "×", MarkColor::Red},
        {"only qlb.fav later",
         {{"board.usr", kEarlier}, {"qlb.fav", kLater}},
         kReference,
         {},
         "ok",
         "○",
         MarkColor::Lime},
        {"first later", {{"board.usr", kLater}}, kReference, {}, "ok", "○", MarkColor::Lime},
        {"switch in capitals", {}, kReference, {"/FROMQUIL"}, "ql", "→", MarkColor::Yellow},
        {"switch in mixed case",
         {{"qlb.bak", kLater}},
         kReference,
         {"/FromQuil", "x"},
         "ql",
         "→",
         MarkColor::Yellow},
        {"switch as second argument",
         {},
         kReference,
         {"x", "/fromquil"},
         "err",
         "×",
         MarkColor::Red},
        {"switch with more", {}, kReference, {"/fromquil2"}, "err", "×", MarkColor::Red},
        {"all missing after 2044", {}, k2044, {}, "err", "×", MarkColor::Red},
        {"later after 2044", {{"qlb.fav", k2045}}, k2044, {}, "ok", "○", MarkColor::Lime},
        {"before 2044 against after", {{"qlb.fav", kLater}}, k2044, {}, "err", "×", MarkColor::Red},
        {"after 2044 against before",
         {{"qlb.fav", k2044}},
         kReference,
         {},
         "ok",
         "○",
         MarkColor::Lime},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HostWorld world;
        world.files.AddFile(kConfig + "ngword.bak", "", c.reference);
        for (const auto& [name, time] : c.candidates) {
            world.files.AddFile(kConfig + name, "", time);
        }
        world.process.arguments = c.arguments;
        world.WriteSettings({});
        world.window.FormCreate();
        // With ngword.bak present no case raises a message box, unlike the missing-reference case
        // in the link tests.
        EXPECT_TRUE(world.boxes.shown.empty());
        EXPECT_EQ(world.window.HostEndStatus(), c.status);
        EXPECT_EQ(world.view.statusMark, c.mark);
        EXPECT_EQ(world.view.statusColor, c.color);
        // Backup is bold only for "ok" and Restore only for "err"; "ql" leaves both plain.
        EXPECT_EQ(world.view.bold[MainButton::Backup], std::string(c.status) == "ok");
        EXPECT_EQ(world.view.bold[MainButton::Restore], std::string(c.status) == "err");
        // FormCreate leaves the process's current folder at C:\Work in every case.
        EXPECT_EQ(world.process.currentFolder, "C:\\Work");
    }
}

} // namespace
} // namespace stashkit
