#include "tests/e2e/driver/real_input.hpp"

#include <vector>

namespace e2e {
namespace {

INPUT Key(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

INPUT Mouse(DWORD flags, POINT screen) {
    // Absolute positions are given on a 0..65535 grid over the primary screen.
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = static_cast<LONG>((screen.x * 65535 + width / 2) / (width - 1));
    input.mi.dy = static_cast<LONG>((screen.y * 65535 + height / 2) / (height - 1));
    input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
    return input;
}

void Send(std::vector<INPUT> inputs) {
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

} // namespace

bool BringToFront(HWND window, Milliseconds timeout) {
    return PollUntil(
        [&] {
            if (GetForegroundWindow() == window) {
                return true;
            }
            SetForegroundWindow(window);
            return false;
        },
        timeout);
}

void PressChord(std::initializer_list<WORD> modifiers, WORD key) {
    std::vector<INPUT> inputs;
    for (WORD modifier : modifiers) {
        inputs.push_back(Key(modifier, false));
    }
    inputs.push_back(Key(key, false));
    inputs.push_back(Key(key, true));
    for (auto modifier = std::rbegin(modifiers); modifier != std::rend(modifiers); ++modifier) {
        inputs.push_back(Key(*modifier, true));
    }
    Send(std::move(inputs));
}

void ClickAt(HWND window, POINT point) {
    ClientToScreen(window, &point);
    // The pointer is moved first and seen there: under X the display's own pointer motion
    // can otherwise overtake the move. The button events carry the position too.
    PollUntil([&] {
        Send({Mouse(MOUSEEVENTF_MOVE, point)});
        POINT now{};
        return GetCursorPos(&now) && now.x == point.x && now.y == point.y;
    });
    Send({Mouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, point),
          Mouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, point)});
}

} // namespace e2e
