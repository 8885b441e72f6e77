#pragma once
// The Win32 file system with something done while it reads a file, after the bytes and before
// its second look at the file's size and time, as another program working on the file would.

#include "platform/win32/win32_file_system.hpp"

#include <functional>
#include <string>

namespace stashkit::testing {

class WrittenWhileRead : public Win32FileSystem {
public:
    std::function<void(const std::string& path)> whileReading;

protected:
    void WhileReading(const std::string& path) override {
        if (whileReading) {
            whileReading(path);
        }
    }
};

} // namespace stashkit::testing
