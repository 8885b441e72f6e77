#pragma once
// Small fakes of the ports for the logic tests.

#include "app/main_view.hpp"
#include "backup/restore_run.hpp"
#include "tests/support/fake_clock.hpp"
#include "platform/message_boxes.hpp"
#include "platform/process.hpp"
#include "settings/folder_dialog_launcher.hpp"
#include "settings/folder_settings_dialog.hpp"

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace stashkit {

// A command in a test's failure message, by its place in the menu.
inline std::ostream& operator<<(std::ostream& out, Command command) {
    return out << "command " << static_cast<int>(command);
}

} // namespace stashkit

namespace stashkit::testing {

// A restore's catalogue in which no two boards share a backup file name.
inline const SharedNamesQuery NoSharedNames = [] { return std::set<std::string>{}; };

struct ShownBox {
    std::string text;
    std::string caption;
    MsgButtons buttons;
    MsgIcon icon;
};

// Records every box; answers Yes/No questions from a script (Yes when the script is empty).
class ScriptedMessageBoxes : public MessageBoxes {
public:
    std::vector<ShownBox> shown;
    std::deque<MsgResult> answers;
    std::function<void(const ShownBox&)> onShow; // runs while the box is "open"

    MsgResult Show(const std::string& text, const std::string& caption, MsgButtons buttons,
                   MsgIcon icon) override;
    std::vector<std::string> Texts() const;
};

// A run's progress as the fake window saw it, and the user's 中止 at a chosen step.
class ScriptedRunControl : public RunControl {
public:
    struct Step {
        int done;
        int total;
        RunPhase phase = RunPhase::Main;
    };
    std::vector<Step> steps;
    // The user asks to stop once this many steps of `stopPhase` were reported; negative: never.
    int stopAfterSteps = -1;
    RunPhase stopPhase = RunPhase::Main;
    // What reaches the window while the run works, at each step.
    std::function<void()> onStep;
    RunPhase phase = RunPhase::Main;

    void EnterPhase(RunPhase entered) override { phase = entered; }
    void Progress(int done, int total) override {
        steps.push_back({done, total, phase});
        if (onStep) {
            onStep();
        }
    }
    bool StopAsked() override {
        if (stopAfterSteps < 0 || phase != stopPhase) {
            return false;
        }
        const auto inPhase = std::count_if(steps.begin(), steps.end(),
                                           [&](const Step& step) { return step.phase == phase; });
        return inPhase >= stopAfterSteps;
    }
    // The window's boxes for the run under way, which show what it tells.
    MessageBoxes* boxes = nullptr;
    void Tell(const RunNotice& notice) override {
        if (boxes != nullptr) {
            ShowNotice(*boxes, notice);
        }
    }
};

class RecordingMainView : public WindowView,
                          public BoardListView,
                          public StatusPanelView,
                          public RunPanelView {
public:
    bool iconLoaded = false;
    std::string caption;
    WindowPos position{};
    std::map<Command, bool> checked;
    std::map<Command, bool> enabled;
    std::string statusMark = "／";
    MarkColor statusColor = MarkColor::WindowText;
    std::map<MainButton, bool> bold;
    std::map<MainButton, bool> buttonEnabled;
    std::optional<MainButton> focusedButton;
    bool busy = false;
    int paintNowCount = 0;
    bool timerEnabled = false;
    int closeRequests = 0;
    std::function<void()> onClose;

    void LoadAppIcon() override { iconLoaded = true; }
    void SetCaption(const std::string& text) override { caption = text; }
    void SetPosition(WindowPos pos) override { position = pos; }
    WindowPos Position() override { return position; }
    void SetMenuChecked(Command item, bool value) override { checked[item] = value; }
    void SetMenuRadio(Command first, Command last, Command checkedItem) override;
    void SetMenuEnabled(Command item, bool value) override { enabled[item] = value; }
    void SetStatusMark(const std::string& text, MarkColor color) override;
    void SetButtonBold(MainButton button, bool value) override { bold[button] = value; }
    void SetButtonEnabled(MainButton button, bool value) override { buttonEnabled[button] = value; }
    void FocusButton(MainButton button) override { focusedButton = button; }
    void SetBusy(bool value) override { busy = value; }
    void SetTimerEnabled(bool value) override { timerEnabled = value; }
    void Close() override;

    // The runs worked apart, in order; each works at once, here, under `runControl`, after
    // `whileRunning` has reached the window as the run began.
    std::vector<RunKind> runsApart;
    ScriptedRunControl runControl;
    std::function<void(RunKind)> whileRunning;
    // With `onThread`, each run works on a thread of its own, as in the program, while the
    // window's side calls `whileWorking` over and over until it ends, with nothing that orders
    // the two (ThreadSanitizer sees every access of the run that the window's side also
    // makes); what the run tells is shown on the window's side. `runControl` then plays no
    // part.
    bool onThread = false;
    std::function<void()> whileWorking;
    void RunApart(RunKind kind, MessageBoxes& boxes,
                  const std::function<void(RunControl&)>& work) override;

    // The list as last shown, and the rows the user has selected in it.
    BoardRows rows;
    int showCount = 0;
    int scrollToTopCount = 0;
    int showCountAtScroll = 0; // the showings before the last scroll to the top
    std::set<std::size_t> selected;
    std::string backupCaption = "バックアップ (001)";
    std::string boardCount = "板数： 0000";
    std::string boardCountHint;

    void ShowRows(const BoardRows& shown) override;
    void ScrollToFirstRow() override {
        ++scrollToTopCount;
        showCountAtScroll = showCount;
    }
    void ShowEpochAs(const std::string& emoticon) override { epochEmoticon = emoticon; }
    void PaintRowsNow() override { ++paintNowCount; }
    void ReadSelection(BoardRows& list) override;
    void SelectAllRows() override;
    void SetBackupColumnCaption(const std::string& text) override { backupCaption = text; }
    void SetBoardCount(const std::string& text) override { boardCount = text; }
    void SetBoardCountHint(const std::string& hint) override { boardCountHint = hint; }
    std::string epochEmoticon;
    // The texts of one column of the shown rows as the list writes them: 0 name, 1 time,
    // 2 backup, 3 server, 4 folder.
    std::vector<std::string> Column(int column) const;

    bool IsChecked(Command item) const;
    bool IsEnabled(Command item) const; // items start enabled
};

class FakeProcess : public Process {
public:
    std::string exePath = "C:\\Tools\\Stashkit\\Stashkit.exe";
    std::vector<std::string> arguments;
    std::string currentFolder = "C:\\Work";

    std::string ExePath() override { return exePath; }
    std::vector<std::string> Arguments() override { return arguments; }
    std::string CurrentFolder() override { return currentFolder; }
    bool SetCurrentFolder(const std::string& folder) override;
};

struct ShellCall {
    std::string verb, file, parameters, folder;
    int show;
};

class FakeShell : public Shell {
public:
    std::vector<ShellCall> calls;
    long result = 42;
    long Open(const std::string& verb, const std::string& file, const std::string& parameters,
              const std::string& folder, int show) override;
};

// Stands in for the user at the folder settings dialog.
class ScriptedFolderDialog : public FolderDialogLauncher {
public:
    struct Call {
        bool firstStart;
    };
    std::vector<Call> calls;
    // What the user does: gets the settings the dialog works on, returns true for OK.
    std::function<bool(Settings&)> user = [](Settings&) { return false; };

    bool ShowFolderDialog(Settings& settings, bool firstStart) override;
};

class FakeFolderDialogView : public FolderDialogView {
public:
    std::map<FolderDialogField, std::string> text;
    std::optional<FolderDialogField> focused;

    std::string FieldText(FolderDialogField field) override { return text[field]; }
    void SetFieldText(FolderDialogField field, const std::string& value) override;
    void FocusField(FolderDialogField field) override { focused = field; }
};

class ScriptedChoosers : public PathChoosers {
public:
    std::vector<std::string> fileChooserFolders;
    std::vector<std::string> folderChooserStarts;
    std::optional<std::string> fileAnswer;
    std::optional<std::string> folderAnswer;
    std::function<void()> whileOpen = [] {}; // what the user does in the chooser

    std::optional<std::string> ChooseProgramFile(const std::string& initialFolder) override;
    std::optional<std::string> ChooseFolder(const std::string& startFolder) override;
};

} // namespace stashkit::testing
