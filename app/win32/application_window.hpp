#pragma once
// The application's own window: never seen itself, it carries the taskbar button with the
// application title "Stashkit" while the main window, which it owns, shows its caption with
// the version. Minimising, restoring and closing from the taskbar reach the main window
// through it.

#include "platform/win32/win32_api.hpp"
#include "platform/win32/window_procedure.hpp"

namespace stashkit {

class ApplicationWindow : public BaseWindow<ApplicationWindow> {
public:
    explicit ApplicationWindow(HINSTANCE instance);
    ~ApplicationWindow();
    ApplicationWindow(const ApplicationWindow&) = delete;
    ApplicationWindow& operator=(const ApplicationWindow&) = delete;

    // False when the window could not be made; the main window then stands on its own.
    bool Create();
    // The main window that the taskbar button stands for.
    void SetMainWindow(HWND mainWindow) { mainWindow_ = mainWindow; }
    void SetIcons(HICON big, HICON small);
    // Puts the button on the taskbar.
    void Show();
    void Destroy();
    // The main window's minimise: the main window hides and the button goes down.
    void Minimize();

private:
    friend class BaseWindow<ApplicationWindow>;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Restore();
    void ActivateMainWindow();

    HINSTANCE instance_;
    HWND mainWindow_ = nullptr;
};

} // namespace stashkit
