#pragma once
// The switch the trials work the file system with: a Unix socket that takes one command a
// line and answers each with one line.

#include <functional>
#include <string>

namespace power {

// A socket listening at `path` (an old one there is replaced); -1 with errno set on failure.
int ListenAt(const std::string& path);

// Takes connections on `listener` one after the other for as long as the process lives, and
// answers each line of each with `answer` (the line without its end, the answer without one).
void ServeLines(int listener, const std::function<std::string(const std::string&)>& answer);

} // namespace power
