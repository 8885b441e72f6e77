/*
 * Starts a program or opens an existing process by its ID and owns the process handle. Destroying
 * a Process or assigning another one into it first kills a process that is still running, then
 * closes the handle. A move passes the handle on and leaves the source empty.
 */
#include "tests/e2e/driver/process.hpp"

#include <stdexcept>
#include <utility>

namespace e2e {

std::wstring CommandLineOf(const std::wstring& exe, const std::wstring& arguments) {
    // The path is quoted so that a folder with spaces stays one argument; the arguments are
    // appended as they are.
    std::wstring commandLine = L"\"" + exe + L"\"";
    if (!arguments.empty()) {
        commandLine += L" " + arguments;
    }
    return commandLine;
}

Process Process::Start(const std::wstring& exe, const std::wstring& arguments,
                       const std::wstring& folder) {
    std::wstring commandLine = CommandLineOf(exe, arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // CreateProcessW may write into the command line, hence the mutable buffer; an empty folder
    // leaves the new process in the current directory.
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &info)) {
        throw std::runtime_error("CreateProcessW failed with error " +
                                 std::to_string(GetLastError()));
    }
    CloseHandle(info.hThread);
    // Gives the program the moment it needs to set up its message queue.
    WaitForInputIdle(info.hProcess, 5000);
    return Process(info.hProcess, info.dwProcessId);
}

Process Process::Adopt(DWORD processId) {
    HANDLE handle = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE | PROCESS_QUERY_INFORMATION |
                                    PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE,
                                FALSE, processId);
    if (handle == nullptr) {
        // A process that can't be opened gives a default Process.
        return {};
    }
    return Process(handle, processId);
}

// The source is left with no handle and ID 0, so its destructor neither kills nor closes anything.
Process::Process(Process&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), id_(std::exchange(other.id_, 0)) {}

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        Kill();
        if (handle_ != nullptr) {
            CloseHandle(handle_);
        }
        handle_ = std::exchange(other.handle_, nullptr);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

Process::~Process() {
    Kill();
    if (handle_ != nullptr) {
        CloseHandle(handle_);
    }
}

bool Process::Running() const {
    // A zero-timeout wait returns WAIT_TIMEOUT only while the process has not ended.
    return handle_ != nullptr && WaitForSingleObject(handle_, 0) == WAIT_TIMEOUT;
}

std::optional<DWORD> Process::WaitForExit(Milliseconds timeout) const {
    if (handle_ == nullptr || WaitForSingleObject(handle_, timeout) != WAIT_OBJECT_0) {
        return std::nullopt;
    }
    DWORD code = 0;
    GetExitCodeProcess(handle_, &code);
    return code;
}

void Process::Kill() {
    if (Running()) {
        // Ends the process with exit code 255 and waits up to 5 seconds for it to go.
        TerminateProcess(handle_, 255);
        WaitForSingleObject(handle_, 5000);
    }
}

std::wstring ProcessImagePath(DWORD processId) {
    HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (handle == nullptr) {
        return {};
    }
    wchar_t path[MAX_PATH * 2];
    // The size goes in as the buffer's length in characters and comes back as the length written,
    // without the terminator; on failure an empty string is returned.
    DWORD size = static_cast<DWORD>(std::size(path));
    std::wstring result;
    if (QueryFullProcessImageNameW(handle, 0, path, &size)) {
        result.assign(path, size);
    }
    CloseHandle(handle);
    return result;
}

} // namespace e2e
