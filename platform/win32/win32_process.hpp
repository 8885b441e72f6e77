#pragma once
// The running process and the shell's open verb over the wide Win32 API.

#include "platform/process.hpp"

#include "platform/win32/win32_api.hpp"

namespace stashkit {

class Win32Process : public Process {
public:
    std::string ExePath() override;
    std::vector<std::string> Arguments() override;
    std::string CurrentFolder() override;
    bool SetCurrentFolder(const std::string& folder) override;
};

class Win32Shell : public Shell {
public:
    // The window that owns what the shell may show while it starts a program.
    void SetOwnerWindow(HWND owner) { owner_ = owner; }
    long Open(const std::string& verb, const std::string& file, const std::string& parameters,
              const std::string& folder, int show) override;

private:
    HWND owner_ = nullptr;
};

} // namespace stashkit
