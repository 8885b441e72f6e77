/*
 * Test doubles for the window's collaborators: each one records what it was asked and answers from
 * fields the test sets. ScriptedMessageBoxes hands out queued answers, and RecordingMainView keeps
 * rows, selection, menu states and close requests. RunApart runs the work either inline or on a
 * worker thread. In the threaded case, ThreadRunControl passes each notice from the worker to the
 * calling thread, which shows it and then lets the worker go on.
 */
#include "tests/support/fakes.hpp"

#include "app/board_cells.hpp"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace stashkit::testing {

MsgResult ScriptedMessageBoxes::Show(const std::string& text, const std::string& caption,
                                     MsgButtons buttons, MsgIcon icon) {
    shown.push_back({text, caption, buttons, icon});
    if (onShow) {
        onShow(shown.back());
    }
    // A box with only OK never takes an answer from the queue.
    if (buttons == MsgButtons::Ok) {
        return MsgResult::Ok;
    }
    // Once the scripted answers run out, every question is answered Yes.
    if (answers.empty()) {
        return MsgResult::Yes;
    }
    const MsgResult answer = answers.front();
    answers.pop_front();
    return answer;
}

std::vector<std::string> ScriptedMessageBoxes::Texts() const {
    std::vector<std::string> texts;
    for (const ShownBox& box : shown) {
        texts.push_back(box.text);
    }
    return texts;
}

void RecordingMainView::SetMenuRadio(Command first, Command last, Command checkedItem) {
    for (int id = static_cast<int>(first); id <= static_cast<int>(last); ++id) {
        // Every item from `first` to `last` is written, so only `checkedItem` ends up checked. For
        // example, first=3, last=5 and checkedItem=4 give 3 false, 4 true and 5 false.
        checked[static_cast<Command>(id)] = static_cast<Command>(id) == checkedItem;
    }
}

void RecordingMainView::SetStatusMark(const std::string& text, MarkColor color) {
    statusMark = text;
    statusColor = color;
}

void RecordingMainView::Close() {
    ++closeRequests;
    if (onClose) {
        onClose();
    }
}

namespace {

// The run's side of a run on a thread of its own: a notice waits for the window's side.
class ThreadRunControl : public RunControl {
public:
    void Progress(int, int) override { std::this_thread::yield(); }
    bool StopAsked() override { return false; }
    // Only one notice is held at a time. The worker stays blocked here until the window's side has
    // shown the notice and cleared it.
    void Tell(const RunNotice& notice) override {
        std::unique_lock<std::mutex> lock(mutex_);
        notice_ = notice;
        told_.wait(lock, [this] { return !notice_; });
    }
    // On the window's side: shows the notice that waits, if one does.
    void ShowWaiting(MessageBoxes& boxes) {
        std::optional<RunNotice> notice;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            // The notice is copied under the lock and shown outside it, so a box callback runs
            // with the mutex free.
            notice = notice_;
        }
        if (!notice) {
            return;
        }
        ShowNotice(boxes, *notice);
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            // The notice is cleared before the notify, so the predicate in Tell sees an empty
            // notice and returns.
            notice_.reset();
        }
        told_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable told_;
    std::optional<RunNotice> notice_;
};

} // namespace

void RecordingMainView::RunApart(RunKind kind, MessageBoxes& boxes,
                                 const std::function<void(RunControl&)>& work) {
    runsApart.push_back(kind);
    if (whileRunning) {
        whileRunning(kind);
    }
    // Without `onThread`, the work runs inline on the shared runControl, which has the boxes only
    // for the length of the call.
    if (!onThread) {
        runControl.boxes = &boxes;
        work(runControl);
        runControl.boxes = nullptr;
        return;
    }
    ThreadRunControl control;
    std::atomic<bool> ended{false};
    std::exception_ptr failure;
    // An exception from the work is caught on the worker and rethrown on the caller after the
    // join, so the thread never ends with an uncaught exception.
    std::thread worker([&] {
        try {
            work(control);
        } catch (...) {
            failure = std::current_exception();
        }
        ended = true;
    });
    // The calling thread keeps showing waiting notices and calling `whileWorking` until the worker
    // marks itself ended.
    while (!ended) {
        control.ShowWaiting(boxes);
        if (whileWorking) {
            whileWorking();
        }
    }
    worker.join();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void RecordingMainView::ShowRows(const BoardRows& shown) {
    rows = shown;
    ++showCount;
    // The selection is rebuilt from the rows' own Selected flags each time the rows are shown.
    selected.clear();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].Selected) {
            selected.insert(i);
        }
    }
}

void RecordingMainView::ReadSelection(BoardRows& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Rows are selected by position, so a list with a different order or length than the shown
        // rows reads a selection that does not match it.
        list[i].Selected = selected.count(i) != 0;
    }
}

void RecordingMainView::SelectAllRows() {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        selected.insert(i);
    }
}

std::vector<std::string> RecordingMainView::Column(int column) const {
    std::vector<std::string> texts;
    // The cells are formatted with the fake date forms, so the texts do not depend on the
    // machine's locale.
    FakeDateFormats formats;
    for (const BoardRow& row : rows) {
        texts.push_back(CellText(row, column, formats, epochEmoticon));
    }
    return texts;
}

bool RecordingMainView::IsChecked(Command item) const {
    const auto found = checked.find(item);
    // An item that was never set counts as unchecked.
    return found != checked.end() && found->second;
}

bool RecordingMainView::IsEnabled(Command item) const {
    const auto found = enabled.find(item);
    // An item that was never set counts as enabled.
    return found == enabled.end() || found->second;
}

bool FakeProcess::SetCurrentFolder(const std::string& folder) {
    currentFolder = folder;
    return true;
}

long FakeShell::Open(const std::string& verb, const std::string& file,
                     const std::string& parameters, const std::string& folder, int show) {
    calls.push_back({verb, file, parameters, folder, show});
    return result;
}

bool ScriptedFolderDialog::ShowFolderDialog(Settings& settings, bool firstStart) {
    calls.push_back({firstStart});
    return user(settings);
}

void FakeFolderDialogView::SetFieldText(FolderDialogField field, const std::string& value) {
    text[field] = value;
}

std::optional<std::string> ScriptedChoosers::ChooseProgramFile(const std::string& initialFolder) {
    fileChooserFolders.push_back(initialFolder);
    whileOpen();
    return fileAnswer;
}

std::optional<std::string> ScriptedChoosers::ChooseFolder(const std::string& startFolder) {
    folderChooserStarts.push_back(startFolder);
    whileOpen();
    return folderAnswer;
}

} // namespace stashkit::testing
