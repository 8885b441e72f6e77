#include "tests/e2e/driver/message_box.hpp"

#include "tests/e2e/driver/windows.hpp"

namespace e2e {
namespace {

constexpr int kTextControl = 0xFFFF;

bool HasMessageText(HWND window) {
    HWND text = GetDlgItem(window, kTextControl);
    return text != nullptr && lstrcmpiW(ClassNameOf(text).c_str(), L"Static") == 0;
}

} // namespace

std::optional<MessageBoxSeen> WaitForMessageBox(DWORD processId,
                                                const std::optional<std::string>& caption,
                                                Milliseconds timeout) {
    WindowQuery query;
    query.processId = processId;
    query.className = L"#32770";
    query.caption = caption;
    query.also = HasMessageText;
    HWND window = WaitForWindow(query, timeout);
    if (window == nullptr) {
        return std::nullopt;
    }
    MessageBoxSeen box;
    box.window = window;
    box.caption = TextOf(window);
    box.text = ControlText(window, kTextControl);
    for (int id = IDOK; id <= IDCONTINUE; ++id) {
        HWND button = GetDlgItem(window, id);
        if (button != nullptr && IsWindowVisible(button)) {
            box.buttons.push_back(id);
        }
    }
    return box;
}

bool Answer(const MessageBoxSeen& box, int button, Milliseconds timeout) {
    ClickButton(box.window, button);
    return WaitUntilGone(box.window, timeout);
}

} // namespace e2e
