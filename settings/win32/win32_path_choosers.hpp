#pragma once
// The system's open-file dialog and the program's own folder chooser, modal over their owner.

#include "platform/file_system.hpp"
#include "platform/process.hpp"
#include "platform/win32/win32_api.hpp"
#include "settings/folder_settings_dialog.hpp"

namespace stashkit {

class Win32PathChoosers : public PathChoosers {
public:
    Win32PathChoosers(FileSystem& files, Process& process) : files_(files), process_(process) {}
    void SetOwner(HWND owner) { owner_ = owner; }

    std::optional<std::string> ChooseProgramFile(const std::string& initialFolder) override;
    std::optional<std::string> ChooseFolder(const std::string& startFolder) override;

private:
    FileSystem& files_;
    Process& process_;
    HWND owner_ = nullptr;
};

} // namespace stashkit
