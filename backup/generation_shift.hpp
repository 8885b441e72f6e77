#pragma once
// Makes room for a new backup: the oldest generation's text files go, "002" becomes "003",
// "001" becomes "002" and an empty "001" is made. A failure part-way puts the generations
// back where they were, so that no backup but the oldest is ever lost.

#include "platform/file_system.hpp"

#include <string>

namespace stashkit {

struct GenerationShift {
    enum class Outcome {
        Shifted,               // "001" is new and empty; "002" and "003" exist
        CannotDeleteTextFiles, // the shell could not delete the oldest text files
        OldestNotEmpty,        // "003" keeps other files or subfolders
        CannotPrepare,         // `folder` could not be created or renamed
    };
    Outcome outcome = Outcome::Shifted;
    std::string folder;
};

GenerationShift ShiftGenerations(FileSystem& files, const std::string& storePath);

} // namespace stashkit
