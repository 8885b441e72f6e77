/*
 * Gives the driver a scratch block inside another window's process and a guarded way to send that
 * window a message. RemoteMemory opens the owner process by the window's process id, commits a
 * read-write block there and releases both in its destructor. Write and Read refuse any range that
 * runs past the block's size and throw when the copy across processes fails. AskWindow wraps
 * SendMessageTimeoutW with a fixed wait.
 */
#include "tests/e2e/driver/remote_memory.hpp"

#include <stdexcept>

namespace e2e {
namespace {

// Milliseconds AskWindow waits for an answer; SMTO_ABORTIFHUNG can end the wait sooner when the
// target thread is already judged hung.
constexpr UINT kAnswerTimeout = 5000;

} // namespace

RemoteMemory::RemoteMemory(HWND window, std::size_t size) : size_(size) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    process_ =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (process_ != nullptr) {
        block_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }
    // Reached both when OpenProcess failed and when the allocation failed; only an opened handle
    // is closed before the throw.
    if (block_ == nullptr) {
        if (process_ != nullptr) {
            CloseHandle(process_);
        }
        throw std::runtime_error("cannot reach the window's process");
    }
}

RemoteMemory::~RemoteMemory() {
    VirtualFreeEx(process_, block_, 0, MEM_RELEASE);
    CloseHandle(process_);
}

// The range is checked against the block's size first, so a write past its end throws without
// touching the other process.
void RemoteMemory::Write(std::size_t offset, const void* bytes, std::size_t count) const {
    if (offset + count > size_ ||
        !WriteProcessMemory(process_, At(offset), bytes, count, nullptr)) {
        throw std::runtime_error("cannot write into the other process");
    }
}

void RemoteMemory::Read(std::size_t offset, void* bytes, std::size_t count) const {
    if (offset + count > size_ || !ReadProcessMemory(process_, At(offset), bytes, count, nullptr)) {
        throw std::runtime_error("cannot read from the other process");
    }
}

// A zero return from SendMessageTimeoutW means a timeout or failure and throws; otherwise the
// window's own answer is passed back, zero included.
LRESULT AskWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kAnswerTimeout,
                             &result)) {
        throw std::runtime_error("the window did not answer");
    }
    return static_cast<LRESULT>(result);
}

} // namespace e2e
