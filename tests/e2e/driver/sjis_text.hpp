#pragma once
// Windows hand out UTF-16; the tests compare the Shift-JIS bytes the programs work in.

#include "platform/win32/encoding.hpp"

#include <string>
#include <string_view>

namespace e2e {

using stashkit::ToSjis;
using stashkit::ToWide;

// For failure output only: a Shift-JIS text as UTF-8, so the test log is readable.
std::string SjisToUtf8(std::string_view sjis);
std::wstring Utf8ToWide(std::string_view utf8);

} // namespace e2e
