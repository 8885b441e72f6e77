// What holds the main window modal: nothing that reaches it while a box, the folder settings
// dialog or a run is open changes the rows, the settings or the store.

#include "app/command.hpp"
#include "tests/support/backup_world.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace stashkit {
namespace {

using namespace stashkit::testing;

// What a handler reaching the window could change: the rows and their ticks, the list and its
// selection, the settings and the menu marks, the timer, the files, and what it opened or
// started. Its text shows the difference when a test fails.
std::string StateOf(BackupWorld& world) {
    std::ostringstream state;
    for (const BoardRow& row : world.window.Rows()) {
        state << row.Name << " | " << row.ListTime.value_or(0) << " | "
              << row.BackupTime.value_or(0) << " | " << row.Checked << "\n";
    }
    state << "shown " << world.view.showCount << ", selected";
    for (std::size_t row : world.view.selected) {
        state << " " << row;
    }
    const Settings& settings = world.window.CurrentSettings();
    state << "\nsettings " << settings.StartDelay << " " << AgeFilterText(settings.AgeFilter) << " "
          << static_cast<int>(settings.Report) << " " << settings.AutoBackup << settings.LaunchHost
          << settings.ConfirmExit << " " << settings.HostExePath << " " << settings.HostLogDir
          << ", source " << world.window.RestoreSource() << ", marks";
    for (const auto& [item, checked] : world.view.checked) {
        state << " " << item << "=" << checked;
    }
    state << ", enabled";
    for (const auto& [item, enabled] : world.view.enabled) {
        state << " " << item << "=" << enabled;
    }
    state << "\ntimer " << world.view.timerEnabled << ", close " << world.view.closeRequests
          << ", started " << world.shell.calls.size() << ", dialogs " << world.dialog.calls.size()
          << ", boxes " << world.boxes.shown.size() << ", file steps " << world.files.operations;
    for (const std::string& path : world.files.Tree("C:")) {
        state << "\n" << path;
        if (path.back() != '\\') {
            state << " = " << world.files.Bytes("C:\\" + path);
        }
    }
    return state.str();
}

// A started window with a store, "News" and "Deep" ticked, nothing selected.
void Ready(BackupWorld& world) {
    world.StartWithBoards();
    world.files.AddFile(kStore + "001\\news.txt", "news backup", kYesterday);
    world.files.AddFile(kStore + "001\\abc_def.txt", "deep backup", kYesterday);
    world.view.selected = {0, 2};
    world.window.OnCommand(Command::TickSelected);
    world.view.selected = {};
}

// "News" and "Deep" restored from 001, with no box left open.
void Restored(BackupWorld& world) {
    Ready(world);
    for (const char* board : {"s1\\news", "s1\\abc\\def"}) {
        world.files.AddFile(kLog + board + "\\subject.inf", "DateTime=2026/12/17 08:30:00\r\n");
    }
    const auto intrude = std::exchange(world.boxes.onShow, nullptr);
    const auto atWork = std::exchange(world.view.runControl.onStep, nullptr);
    world.window.OnCommand(Command::Restore);
    world.boxes.onShow = intrude;
    world.view.runControl.onStep = atWork;
}

// A box of no run asks nothing the start-up action could spoil, so it does not hold the
// action back (the timer's own test shows it acting); everything else it holds. A run at
// work meets what reaches the window at its first progress step, on the worker's side.
struct Modal {
    const char* name;
    std::function<void(BackupWorld&)> open; // makes the window show it
    bool holdsTheTimer;
    bool atWork = false;
};

std::vector<Modal> Modals() {
    return {
        {"a backup at work",
         [](BackupWorld& world) {
             Ready(world);
             world.window.OnCommand(Command::Backup);
         },
         true, true},
        {"a restore at work",
         [](BackupWorld& world) {
             Ready(world);
             world.window.OnCommand(Command::Restore);
         },
         true, true},
        {"an undo at work",
         [](BackupWorld& world) {
             Restored(world);
             world.boxes.answers.push_back(MsgResult::Yes);
             world.window.OnCommand(Command::UndoRestore);
         },
         true, true},
        {"the damage check of a sort for restore at work",
         [](BackupWorld& world) {
             Ready(world);
             world.files.AddFile(kLog + "s1\\news\\subject.txt", "", kMorning);
             world.window.OnCommand(Command::SortForRestore);
         },
         true, true},
        {"a backup's report, inside the run",
         [](BackupWorld& world) {
             Ready(world);
             world.files.RemoveFile(kLog + "s2\\sports\\subject.txt");
             world.window.OnCommand(Command::Backup);
         },
         true},
        {"the backup's completion message, after the run",
         [](BackupWorld& world) {
             Ready(world);
             world.window.OnCommand(Command::Backup);
         },
         false},
        {"a restore's error, halfway through",
         [](BackupWorld& world) {
             Ready(world);
             world.files.AddFile(kLog + "s1\\abc\\def\\subject.inf", "DateTime=yesterday\r\n");
             world.window.OnCommand(Command::Restore);
         },
         true},
        {"a stopped restore's report",
         [](BackupWorld& world) {
             Ready(world);
             // Info files that take their dates: the first box is the report.
             for (const char* board : {"s1\\news", "s1\\abc\\def"}) {
                 world.files.AddFile(kLog + board + "\\subject.inf",
                                     "DateTime=2026/12/17 08:30:00\r\n");
             }
             world.view.runControl.stopAfterSteps = 2;
             world.window.OnCommand(Command::Restore);
         },
         true},
        {"the undo's question",
         [](BackupWorld& world) {
             Restored(world);
             world.window.OnCommand(Command::UndoRestore);
         },
         true},
        {"an undo's report, inside the run",
         [](BackupWorld& world) {
             Restored(world);
             world.files.AddFile(kLog + "s1\\news\\subject.txt", "read again", kMorning);
             // The question is answered; what reaches the window comes while the report is open.
             world.boxes.onShow = [intrude = world.boxes.onShow,
                                   asked = false](const ShownBox& box) mutable {
                 if (asked && intrude) {
                     intrude(box);
                 }
                 asked = true;
             };
             world.window.OnCommand(Command::UndoRestore);
         },
         true},
        {"the About box",
         [](BackupWorld& world) {
             Ready(world);
             world.window.OnCommand(Command::About);
         },
         false},
        {"the folder settings dialog",
         [](BackupWorld& world) {
             Ready(world);
             world.window.OnCommand(Command::FolderSettings);
         },
         true},
        {"the settings file's box at the first start",
         [](BackupWorld& world) { world.window.FormCreate(); }, false},
    };
}

TEST(ModalStateTest, NothingReachingTheWindowWhileABoxOrTheDialogIsOpenChangesAnything) {
    const std::vector<Modal> modals = Modals();
    struct Intrusion {
        std::string name;
        std::function<void(BackupWorld&)> act;
    };
    std::vector<Intrusion> intrusions{
        {"a tick",
         [](BackupWorld& world) {
             world.window.OnRowChecked(1, true);
             world.window.OnRowChecked(0, false);
         }},
        {"a close from the taskbar",
         [](BackupWorld& world) {
             EXPECT_FALSE(world.window.FormClose()) << "the window must stay open";
         }},
        {"the start-up timer",
         [](BackupWorld& world) {
             for (int tick = 0; tick < 20; ++tick) {
                 world.window.StartupTimer();
             }
         }},
        {"a double click", [](BackupWorld& world) { world.window.FormDblClick(); }},
        // Opening a menu runs a window event of its own, which must find the rows as the run
        // found them and show nothing new.
        {"a menu opened", [](BackupWorld& world) { world.window.OnMenuOpen(MainPopup::Other); }},
        {"Ctrl+A", [](BackupWorld& world) { world.window.ListKeyUp('A', {.Ctrl = true}); }},
    };
    // Every command of the menu and the buttons.
    std::vector<Command> commands;
    for (int id = static_cast<int>(Command::Reload); id <= static_cast<int>(Command::About); ++id) {
        commands.push_back(static_cast<Command>(id));
    }
    for (const Command command : commands) {
        const std::string name = "command " + std::to_string(static_cast<int>(command));
        intrusions.push_back({name, [command](BackupWorld& world) {
                                  // The tick commands work on the selection.
                                  const std::set<std::size_t> selected = world.view.selected;
                                  world.view.selected = {0, 1, 2};
                                  world.window.OnCommand(command);
                                  world.view.selected = selected;
                              }});
    }

    for (const auto& modal : modals) {
        BackupWorld undisturbed;
        modal.open(undisturbed);
        for (const Intrusion& intrusion : intrusions) {
            if (!modal.holdsTheTimer && intrusion.name == "the start-up timer") {
                continue;
            }
            SCOPED_TRACE(std::string(modal.name) + ", " + intrusion.name);
            BackupWorld world;
            bool intruded = false;
            const auto whileOpen = [&] {
                if (intruded) {
                    return;
                }
                intruded = true;
                const std::string before = StateOf(world);
                intrusion.act(world);
                EXPECT_EQ(before, StateOf(world));
            };
            if (modal.atWork) {
                world.view.runControl.onStep = whileOpen;
            } else {
                world.boxes.onShow = [&](const ShownBox&) { whileOpen(); };
                world.dialog.user = [&](Settings&) {
                    whileOpen();
                    return false;
                };
            }
            modal.open(world);
            ASSERT_TRUE(intruded);
            EXPECT_EQ(StateOf(undisturbed), StateOf(world)) << "the run went on as if alone";
        }
    }
}

// Windows ends the session while something holds the window: the settings are saved unless
// a run is writing files (Windows waited for it, and the store's recovery mends a cut run) or
// the folder settings dialog holds choices half made. A run's question or closing box waits for
// nothing the settings hold.
TEST(ModalStateTest, TheSessionsEndSavesTheSettingsUnlessARunWritesFilesOrTheDialogIsOpen) {
    const std::map<std::string, bool> saves{
        {"a backup at work", false},
        {"a restore at work", false},
        {"an undo at work", false},
        {"the damage check of a sort for restore at work", true},
        {"a backup's report, inside the run", true},
        {"the backup's completion message, after the run", true},
        // Told while the restore still works and holds the store.
        {"a restore's error, halfway through", false},
        {"a stopped restore's report", true},
        {"the undo's question", true},
        {"an undo's report, inside the run", true},
        {"the About box", true},
        {"the folder settings dialog", false},
    };
    for (const Modal& modal : Modals()) {
        if (saves.count(modal.name) == 0) {
            continue; // the first start's box: no settings file to save into yet
        }
        SCOPED_TRACE(modal.name);
        BackupWorld world;
        bool ended = false;
        std::string before;
        std::string after;
        const auto endSession = [&] {
            if (ended) {
                return;
            }
            ended = true;
            // A change of this session that only a save puts into the file.
            world.view.position = {321, 123};
            before = world.files.Bytes(kIni);
            world.window.SessionEnds();
            after = world.files.Bytes(kIni);
        };
        if (modal.atWork) {
            world.view.runControl.onStep = endSession;
        } else {
            world.boxes.onShow = [&](const ShownBox&) { endSession(); };
            world.dialog.user = [&](Settings&) {
                endSession();
                return false;
            };
        }
        modal.open(world);
        ASSERT_TRUE(ended);
        EXPECT_EQ(after != before, saves.at(modal.name));
        if (saves.at(modal.name)) {
            EXPECT_NE(after.find("X=321"), std::string::npos) << after;
        }
    }
}

} // namespace
} // namespace stashkit
