#pragma once
// A program under test. Whatever happens in the test, the process does not outlive it.

#include "tests/e2e/driver/wait.hpp"

#include <windows.h>

#include <optional>
#include <string>

namespace e2e {

// The command line a user's start gives a program: its path quoted, then the arguments.
std::wstring CommandLineOf(const std::wstring& exe, const std::wstring& arguments);

class Process {
public:
    // Starts `exe` with the command line "exe" arguments, in `folder`. Throws on failure.
    static Process Start(const std::wstring& exe, const std::wstring& arguments,
                         const std::wstring& folder);
    // Takes charge of a process that another program started (found through its window).
    static Process Adopt(DWORD processId);

    Process() = default;
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process();

    explicit operator bool() const { return handle_ != nullptr; }
    DWORD Id() const { return id_; }
    HANDLE Handle() const { return handle_; }
    bool Running() const;
    // The exit code, or nothing when the process still runs after `timeout`.
    std::optional<DWORD> WaitForExit(Milliseconds timeout = kDefaultWait) const;
    void Kill();

private:
    Process(HANDLE handle, DWORD id) : handle_(handle), id_(id) {}

    HANDLE handle_ = nullptr;
    DWORD id_ = 0;
};

// Full path of the program file a process runs, or empty when it cannot be learnt.
std::wstring ProcessImagePath(DWORD processId);

} // namespace e2e
