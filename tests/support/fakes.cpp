#include "tests/support/fakes.hpp"

#include "app/board_cells.hpp"

namespace stashkit::testing {

MsgResult ScriptedMessageBoxes::Show(const std::string& text, const std::string& caption,
                                     MsgButtons buttons, MsgIcon icon) {
    shown.push_back({text, caption, buttons, icon});
    if (onShow) {
        onShow(shown.back());
    }
    if (buttons == MsgButtons::Ok) {
        return MsgResult::Ok;
    }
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

void RecordingMainView::ShowRows(const BoardRows& shown) {
    rows = shown;
    ++showCount;
    selected.clear();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].Selected) {
            selected.insert(i);
        }
    }
}

void RecordingMainView::ReadSelection(BoardRows& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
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
    FakeDateFormats formats;
    for (const BoardRow& row : rows) {
        texts.push_back(CellText(row, column, formats, epochEmoticon));
    }
    return texts;
}

bool RecordingMainView::IsChecked(Command item) const {
    const auto found = checked.find(item);
    return found != checked.end() && found->second;
}

bool RecordingMainView::IsEnabled(Command item) const {
    const auto found = enabled.find(item);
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
