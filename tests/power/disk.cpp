#include "disk.hpp"

#include <cstring>
#include <sstream>

namespace power {

bool Disk::Change(const std::function<std::string()>& name) {
    if (!on_) {
        return false;
    }
    ++changes_;
    if (armedAt_ != 0 && changes_ == armedAt_) {
        cutAt_ = std::to_string(changes_) + " " + name();
        Cut();
        return false;
    }
    return true;
}

void Disk::Cut() {
    cutError_ = cache.Forget();
    on_ = false;
}

std::string Disk::Command(const std::string& line) {
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    if (verb == "arm") {
        std::uint64_t at = 0;
        if (!(words >> at)) {
            return "error: arm needs a count";
        }
        armedAt_ = at;
        changes_ = 0;
        return "ok";
    }
    if (verb == "cut") {
        if (on_) {
            Cut();
        }
        return cutError_ == 0 ? "ok" : std::string("error: ") + std::strerror(cutError_);
    }
    if (verb == "state") {
        if (on_) {
            return "on";
        }
        return cutError_ == 0 ? "off" : std::string("off, error: ") + std::strerror(cutError_);
    }
    if (verb == "changes") {
        return std::to_string(changes_);
    }
    if (verb == "cut-before") {
        return cutAt_;
    }
    if (verb == "unflushed") {
        return std::to_string(cache.Files()) + " " + std::to_string(cache.Bytes());
    }
    if (verb == "flushes") {
        return "fsync " + std::to_string(flushes_) + " fdatasync " + std::to_string(dataFlushes_);
    }
    return "error: unknown command " + verb;
}

} // namespace power
