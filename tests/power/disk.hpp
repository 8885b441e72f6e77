#pragma once
// The disk behind the mount: powered or not, the changes asked of it since it was last armed,
// the change it is to lose power before, and its volatile cache. Every operation of the file
// system and every command of the control socket holds `mutex` while it runs, so a cut falls
// between two operations and nothing runs half before it and half after.

#include "volatile_cache.hpp"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>

namespace power {

class Disk {
public:
    Disk() = default;
    Disk(const Disk&) = delete;
    Disk& operator=(const Disk&) = delete;
    ~Disk();

    std::mutex mutex;
    VolatileCache cache;

    // Before an operation that changes the disk (names, data, attributes, times, a flush):
    // false when the power is off, or has just gone because this is the change it was armed
    // to stop at. The operation then fails with EIO and changes nothing. `name` tells the
    // change ("rename /a /b"), asked for only when something needs it.
    bool Change(const std::function<std::string()>& name);
    bool On() const { return on_; }
    void CountFlush(bool dataOnly) { ++(dataOnly ? dataFlushes_ : flushes_); }

    // A command of the control socket and its answer:
    //   arm K      the power goes before the K-th change from now (0: never); counting restarts
    //   arm-name NAME
    //              the power goes before the first change from now that is NAME; counting
    //              restarts
    //   journal PATH
    //              from now on every change is appended to PATH as a line "K NAME" ("journal"
    //              alone stops)
    //   cut        the power goes now
    //   state      "on" or "off" (with the error of a cut that could not zero what it lost)
    //   changes    the changes asked for since the last arm (or the mount)
    //   cut-before "K NAME": the change an armed cut came before, or "none"
    //   unflushed  "FILES BYTES": what a cut now would lose
    //   flushes    "fsync N fdatasync M": the flushes asked for since the mount
    std::string Command(const std::string& line);

private:
    void Cut();

    bool on_ = true;
    std::uint64_t changes_ = 0;
    std::uint64_t armedAt_ = 0;
    std::string armedName_;
    std::FILE* journal_ = nullptr;
    std::uint64_t flushes_ = 0;
    std::uint64_t dataFlushes_ = 0;
    int cutError_ = 0;
    std::string cutAt_ = "none";
};

} // namespace power
