#pragma once
// A block of another process's memory. Messages that carry pointers (list views, tool tips)
// need their structures there; the block lives as long as this object.

#include <windows.h>

#include <cstddef>

namespace e2e {

class RemoteMemory {
public:
    // A block of `size` bytes in the process that owns `window`. Throws when it cannot be had.
    RemoteMemory(HWND window, std::size_t size);
    RemoteMemory(const RemoteMemory&) = delete;
    RemoteMemory& operator=(const RemoteMemory&) = delete;
    ~RemoteMemory();

    // The address `offset` bytes into the block, as the other process sees it.
    void* At(std::size_t offset = 0) const { return static_cast<char*>(block_) + offset; }
    void Write(std::size_t offset, const void* bytes, std::size_t count) const;
    void Read(std::size_t offset, void* bytes, std::size_t count) const;

    template <class T> void Put(const T& value, std::size_t offset = 0) const {
        Write(offset, &value, sizeof value);
    }
    template <class T> T Get(std::size_t offset = 0) const {
        T value{};
        Read(offset, &value, sizeof value);
        return value;
    }

private:
    HANDLE process_ = nullptr;
    void* block_ = nullptr;
    std::size_t size_;
};

// SendMessageTimeoutW for asking another process's window; throws when it does not answer.
LRESULT AskWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace e2e
