/*
 * Finds standard message boxes of a process and reads their caption, text and visible buttons. A
 * box is a "#32770" dialog that has a Static control with the ID below; finding and reading a box
 * go through the same query. Answer presses a button and waits for the window to close.
 */
#include "tests/e2e/driver/message_box.hpp"

#include "tests/e2e/driver/windows.hpp"

namespace e2e {
namespace {

constexpr int kTextControl = 0xFFFF;

bool HasMessageText(HWND window) {
    HWND text = GetDlgItem(window, kTextControl);
    // The class is compared case-insensitively; dialogs without such a control are not taken for
    // boxes.
    return text != nullptr && lstrcmpiW(ClassNameOf(text).c_str(), L"Static") == 0;
}

WindowQuery BoxQuery(DWORD processId, const std::optional<std::string>& caption) {
    WindowQuery query;
    query.processId = processId;
    query.className = L"#32770";
    query.caption = caption;
    query.also = HasMessageText;
    return query;
}

MessageBoxSeen Read(HWND window) {
    MessageBoxSeen box;
    box.window = window;
    box.caption = TextOf(window);
    box.text = ControlText(window, kTextControl);
    // Looks up each button ID from IDOK to IDCONTINUE and skips the hidden ones.
    for (int id = IDOK; id <= IDCONTINUE; ++id) {
        HWND button = GetDlgItem(window, id);
        if (button != nullptr && IsWindowVisible(button)) {
            box.buttons.push_back(id);
        }
    }
    return box;
}

} // namespace

std::optional<MessageBoxSeen> WaitForMessageBox(DWORD processId,
                                                const std::optional<std::string>& caption,
                                                Milliseconds timeout) {
    HWND window = WaitForWindow(BoxQuery(processId, caption), timeout);
    if (window == nullptr) {
        return std::nullopt;
    }
    return Read(window);
}

std::vector<MessageBoxSeen> MessageBoxesOf(DWORD processId) {
    std::vector<MessageBoxSeen> boxes;
    for (HWND window : FindTopWindows(BoxQuery(processId, std::nullopt))) {
        boxes.push_back(Read(window));
    }
    return boxes;
}

// Returns false when the box is still there after the timeout.
bool Answer(const MessageBoxSeen& box, int button, Milliseconds timeout) {
    ClickButton(box.window, button);
    return WaitUntilGone(box.window, timeout);
}

} // namespace e2e
