#pragma once
// The one place where the program's Shift-JIS texts meet the UTF-16 of the wide Win32 API.
// Code page 932 is named explicitly so that the result never depends on the system's ANSI
// code page.

#include <string>
#include <string_view>

namespace stashkit {

std::wstring ToWide(std::string_view sjis);
std::string ToSjis(std::wstring_view wide);

} // namespace stashkit
