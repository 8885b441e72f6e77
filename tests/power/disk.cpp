/*
 * Models the disk's power. Change counts each operation that would alter the disk, journals it,
 * and cuts the power once the armed count or name is reached. Cut makes the cache forget unflushed
 * data and turns the disk off; nothing here turns it back on. Command parses the control socket's
 * text commands and reads or resets this same state.
 */
#include "disk.hpp"

#include <cerrno>
#include <cstring>
#include <sstream>

namespace power {

Disk::~Disk() {
    if (journal_ != nullptr) {
        std::fclose(journal_);
    }
}

bool Disk::Change(const std::function<std::string()>& name) {
    if (!on_) {
        return false;
    }
    ++changes_;
    // The name is built only when the journal or a name arming needs it.
    const bool named = journal_ != nullptr || !armedName_.empty();
    const std::string text = named ? name() : std::string();
    if (journal_ != nullptr) {
        std::fprintf(journal_, "%llu %s\n", static_cast<unsigned long long>(changes_),
                     text.c_str());
        std::fflush(journal_);
    }
    // An armedAt_ of 0 turns count arming off. With armedAt_ 3, the third call cuts and returns
    // false, so that change never runs even though changes_ has counted it.
    if ((armedAt_ != 0 && changes_ == armedAt_) || (!armedName_.empty() && text == armedName_)) {
        // When nothing built the text yet, the name is asked for now so that cut-before can report
        // it.
        cutAt_ = std::to_string(changes_) + " " + (named ? text : name());
        Cut();
        return false;
    }
    return true;
}

void Disk::Cut() {
    // The forget error is kept so that state and cut can report it later.
    cutError_ = cache.Forget();
    on_ = false;
}

std::string Disk::Command(const std::string& line) {
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    if (verb == "arm") {
        std::uint64_t at = 0;
        // A missing or non-numeric count leaves the arming as it was.
        if (!(words >> at)) {
            return "error: arm needs a count";
        }
        armedAt_ = at;
        armedName_.clear();
        // Counting restarts, so K counts from this command.
        changes_ = 0;
        return "ok";
    }
    if (verb == "arm-name") {
        std::string name;
        std::getline(words >> std::ws, name);
        if (name.empty()) {
            return "error: arm-name needs a change's name";
        }
        armedAt_ = 0;
        armedName_ = name;
        changes_ = 0;
        return "ok";
    }
    if (verb == "journal") {
        std::string path;
        std::getline(words >> std::ws, path);
        if (journal_ != nullptr) {
            std::fclose(journal_);
            journal_ = nullptr;
        }
        // An empty path only closes the journal.
        if (!path.empty() && (journal_ = std::fopen(path.c_str(), "a")) == nullptr) {
            return std::string("error: ") + std::strerror(errno);
        }
        return "ok";
    }
    if (verb == "cut") {
        // A second cut does not forget again; it reports the first cut's error.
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
