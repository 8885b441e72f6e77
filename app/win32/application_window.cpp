#include "app/win32/application_window.hpp"

namespace stashkit {

namespace {

constexpr const wchar_t* kClassName = L"TApplication";
// A caption bar and a system menu give the taskbar button its menu; the window has no size,
// so nothing of it is ever drawn.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPSIBLINGS;

} // namespace

ApplicationWindow::ApplicationWindow(HINSTANCE instance) : instance_(instance) {}

ApplicationWindow::~ApplicationWindow() {
    Destroy();
}

void ApplicationWindow::Destroy() {
    if (window_ != nullptr) {
        DestroyWindow(window_);
    }
}

bool ApplicationWindow::Create() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    if (!GetClassInfoExW(instance_, kClassName, &windowClass)) {
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = WindowProc;
        windowClass.hInstance = instance_;
        windowClass.lpszClassName = kClassName;
        if (RegisterClassExW(&windowClass) == 0) {
            return false;
        }
    }
    const int left = GetSystemMetrics(SM_CXSCREEN) / 2;
    const int top = GetSystemMetrics(SM_CYSCREEN) / 2;
    return CreateWindowExW(0, kClassName, L"Stashkit", kStyle, left, top, 0, 0, nullptr, nullptr,
                           instance_, this) != nullptr;
}

void ApplicationWindow::SetIcons(HICON big, HICON small) {
    if (big != nullptr) {
        SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    }
    if (small != nullptr) {
        SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    }
}

void ApplicationWindow::Show() {
    // Not activated: the main window, shown next, takes the activation.
    ShowWindow(window_, SW_SHOWNA);
}

void ApplicationWindow::Minimize() {
    ShowWindow(mainWindow_, SW_HIDE);
    ShowWindow(window_, SW_MINIMIZE);
}

void ApplicationWindow::Restore() {
    ShowWindow(window_, SW_RESTORE);
    ShowWindow(mainWindow_, SW_SHOW);
    ActivateMainWindow();
}

void ApplicationWindow::ActivateMainWindow() {
    if (mainWindow_ == nullptr || !IsWindowVisible(mainWindow_)) {
        return;
    }
    // A message box over the main window keeps the activation it had.
    SetActiveWindow(GetLastActivePopup(mainWindow_));
}

LRESULT ApplicationWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_RESTORE:
            Restore();
            return 0;
        case SC_MINIMIZE:
            Minimize();
            return 0;
        case SC_CLOSE:
            // The main window's own way out, so that the settings are saved.
            PostMessageW(mainWindow_, WM_CLOSE, 0, 0);
            return 0;
        default:
            break;
        }
        break;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !IsIconic(window_)) {
            ActivateMainWindow();
            return 0;
        }
        break;
    case WM_CLOSE:
        PostMessageW(mainWindow_, WM_CLOSE, 0, 0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

} // namespace stashkit
