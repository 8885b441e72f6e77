#pragma once
// The running process as the logic sees it, and the shell's open verb.

#include <string>
#include <vector>

namespace stashkit {

class Process {
public:
    virtual ~Process() = default;
    // Full path of the running program file, as the system reports it.
    virtual std::string ExePath() = 0;
    // The command-line arguments after the program name.
    virtual std::vector<std::string> Arguments() = 0;
    virtual std::string CurrentFolder() = 0;
    virtual bool SetCurrentFolder(const std::string& folder) = 0;
};

// Puts the process's current folder back as it goes. The system's choosers may leave it where
// the user browsed, and a bare path, or Quillby started later, would then resolve there.
class CurrentFolderKeeper {
public:
    explicit CurrentFolderKeeper(Process& process)
        : process_(process), folder_(process.CurrentFolder()) {}
    ~CurrentFolderKeeper() {
        if (process_.CurrentFolder() != folder_) {
            process_.SetCurrentFolder(folder_);
        }
    }
    CurrentFolderKeeper(const CurrentFolderKeeper&) = delete;
    CurrentFolderKeeper& operator=(const CurrentFolderKeeper&) = delete;

private:
    Process& process_;
    std::string folder_;
};

class Shell {
public:
    virtual ~Shell() = default;
    // ShellExecute's result: greater than 32 on success, otherwise the error code.
    virtual long Open(const std::string& verb, const std::string& file,
                      const std::string& parameters, const std::string& folder, int show) = 0;
};

inline constexpr int kShowNormal = 1; // SW_SHOWNORMAL
inline constexpr int kShow = 5;       // SW_SHOW

} // namespace stashkit
