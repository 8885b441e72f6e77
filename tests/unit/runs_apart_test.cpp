// Each run on a thread of its own while the window goes on painting, opening menus and taking
// ticks and keys, as it does in the program: the run works on copies of what it reads, so it
// ends exactly as it does alone, and the rows shown afterwards are the run's result. Built also
// under ThreadSanitizer (the preset native-tsan), which sees any access of the run to what the
// window reads meanwhile.

#include "app/command.hpp"
#include "tests/support/backup_world.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

namespace stashkit {
namespace {

using namespace stashkit::testing;

// What a run leaves: the rows, what the list shows of them, the boxes and the files.
std::string Outcome(BackupWorld& world) {
    std::ostringstream outcome;
    for (const BoardRow& row : world.window.Rows()) {
        outcome << row.Name << " | " << row.ListTime.value_or(0) << " | "
                << row.BackupTime.value_or(0) << " | " << row.Checked << row.Damaged << "\n";
    }
    outcome << "shown:";
    for (const BoardRow& row : world.view.rows) {
        outcome << " " << row.Name << (row.Checked ? "+" : "");
    }
    for (const std::string& text : world.boxes.Texts()) {
        outcome << "\nbox: " << text;
    }
    for (const std::string& path : world.files.Tree("C:")) {
        outcome << "\n" << path;
        if (path.back() != '\\') {
            outcome << " = " << world.files.Bytes("C:\\" + path);
        }
    }
    return outcome.str();
}

// The window's own traffic during a run: the list paints every row from the window's rows, as
// the owner-data list does, menus open, and the user ticks, selects all and double-clicks.
void ServeTheWindow(BackupWorld& world) {
    std::size_t painted = 0;
    for (const BoardRow& row : world.window.Rows()) {
        painted += row.Name.size() + (row.Checked ? 1 : 0) + (row.Damaged ? 1 : 0) +
                   static_cast<std::size_t>(row.ListTime.value_or(0) & 1);
    }
    EXPECT_LT(painted, std::size_t{1} << 20);
    world.window.OnMenuOpen(MainPopup::Other);
    world.window.OnMenuOpen(MainPopup::Settings);
    world.window.OnRowChecked(0, true);
    world.window.OnRowChecked(1, false);
    world.window.ListKeyUp('A', {.Ctrl = true});
    world.window.FormDblClick();
}

void Tick(BackupWorld& world, std::set<std::size_t> rows) {
    world.view.selected = std::move(rows);
    world.window.OnCommand(Command::TickSelected);
    world.view.selected = {};
}

void WithBackups(BackupWorld& world) {
    world.files.AddFile(kStore + "001\\news.txt", "news backup", kYesterday);
    world.files.AddFile(kStore + "001\\abc_def.txt", "deep backup", kYesterday);
}

void Restore(BackupWorld& world) {
    world.StartWithBoards();
    WithBackups(world);
    Tick(world, {0, 2});
    world.files.AddFile(kLog + "s1\\news\\subject.inf", "DateTime=2026/12/17 08:30:00\r\n");
    // The restore tells this one while it works.
    world.files.AddFile(kLog + "s1\\abc\\def\\subject.inf", "DateTime=yesterday\r\n");
    world.window.OnCommand(Command::Restore);
}

TEST(RunsApartTest, EachRunEndsAsAloneAndTheListShowsItsResult) {
    const struct {
        const char* name;
        std::function<void(BackupWorld&)> act;
    } runs[] = {
        {"a backup",
         [](BackupWorld& world) {
             world.StartWithBoards();
             world.window.OnCommand(Command::Backup);
         }},
        {"a restore that tells an info file's failure", Restore},
        {"an undo",
         [](BackupWorld& world) {
             Restore(world);
             world.boxes.answers.push_back(MsgResult::Yes);
             world.window.OnCommand(Command::UndoRestore);
         }},
        {"the store's settling at start",
         [](BackupWorld& world) {
             world.files.AddFile(kStore + "retired\\news.txt", "oldest", kYesterday);
             world.files.AddFile(kStore + "003\\news.txt", "older", kYesterday);
             world.files.AddFile(kStore + "001\\news.txt", "previous", kYesterday);
             world.files.AddFile(kStore + "staging\\news.txt", "newest", kMorning);
             world.StartWithBoards();
         }},
        {"the sort's damage check under the view 1日",
         [](BackupWorld& world) {
             world.StartWithBoards();
             WithBackups(world);
             world.files.AddFile(kLog + "s1\\news\\subject.txt", "", kMorning); // emptied
             world.files.AddFile(kLog + "s2\\sports\\subject.txt", "old",
                                 Packed(2026, 12, 10, 12, 0, 0)); // outside the day
             Tick(world, {0, 1});
             world.view.selected = {1, 2};
             world.window.OnCommand(Command::View24Hours);
             world.window.OnCommand(Command::SortForRestore);
         }},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        BackupWorld alone;
        run.act(alone);

        BackupWorld world;
        world.view.onThread = true;
        world.view.whileWorking = [&world] { ServeTheWindow(world); };
        run.act(world);
        EXPECT_EQ(Outcome(alone), Outcome(world));
        EXPECT_FALSE(world.view.runsApart.empty());

        // The rows shown are the window's own: a tick lands on the row the user sees.
        ASSERT_EQ(world.view.rows.size(), world.window.Rows().size());
        world.view.whileWorking = nullptr;
        for (std::size_t row = 0; row < world.view.rows.size(); ++row) {
            EXPECT_EQ(world.view.rows[row].Name, world.window.Rows()[row].Name);
        }
        if (!world.view.rows.empty()) {
            const bool ticked = world.window.Rows()[0].Checked;
            world.window.OnRowChecked(0, !ticked);
            EXPECT_EQ(world.window.Rows()[0].Checked, !ticked);
        }
    }
}

} // namespace
} // namespace stashkit
