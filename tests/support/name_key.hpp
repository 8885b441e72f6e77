#pragma once
// How the in-memory file system compares names: as NTFS on a Japanese Windows does, so that
// two names that open one file there are one name here too.

#include <string>
#include <string_view>

namespace stashkit::testing {

// The name with every character in one canonical form: the duplicate codes of code page 932
// (the NEC and IBM rows) as the code Windows writes back for their character, and letters in
// upper case (ASCII, full-width Latin, Greek, Cyrillic, Roman numerals).
std::string CanonicalName(std::string_view name);

} // namespace stashkit::testing
