#pragma once
// <windows.h> for the Win32 side of the program. Its macros CopyFile and ReplaceFile would
// rename the FileSystem port's members of those names in every file that sees both, so they
// are removed here; Win32 code calls CopyFileW and ReplaceFileW by their full names anyway.
// Include this instead of <windows.h>.

#include <windows.h>

#undef CopyFile
#undef ReplaceFile
