#pragma once
// Cuts one catalogue line into its fields: Tab and "/" separate, quotes group, and each field
// is URL-decoded once.

#include <string>
#include <string_view>
#include <vector>

namespace stashkit {

std::vector<std::string> SplitBoardLine(std::string_view line);

// The same cut without the decoding: `fields` receives the fields as they stand in `line`.
// A catalogue line is taken only for its count of fields and a few of them, so only those
// need decoding.
void SplitBoardLineRaw(std::string_view line, std::vector<std::string_view>& fields);

// One raw field decoded as SplitBoardLine decodes each of its fields.
std::string DecodeBoardField(std::string_view field);

} // namespace stashkit
