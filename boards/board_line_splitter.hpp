#pragma once
// Cuts one catalogue line into its fields: Tab and "/" separate, quotes group, and each field
// is URL-decoded once.

#include <string>
#include <string_view>
#include <vector>

namespace stashkit {

std::vector<std::string> SplitBoardLine(std::string_view line);

} // namespace stashkit
