#pragma once
// The folders the bench lays out and looks into beside the program's.

#include <string>
#include <vector>

namespace bench {

// Throws when the folder cannot be made, an existing one included: every floor starts empty.
void CreateFolder(const std::wstring& folder);

// The paths of the files "*.txt" directly in `folder`, none when it is missing.
std::vector<std::wstring> TextFilesIn(const std::wstring& folder);

// The file's bytes; throws when it cannot be read whole.
std::string ReadWholeFile(const std::wstring& path);

// The bytes of the files of `paths` that exist, in MB.
double MegabytesOf(const std::vector<std::wstring>& paths);

} // namespace bench
