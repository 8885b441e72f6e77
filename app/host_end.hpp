#pragma once
// How Quillby's last run ended, judged from the times of the files in its config folder:
// Quillby rewrites ngword.bak while it runs and, when it ends normally, at least one of the
// candidate files after that.

#include "app/status_panel_view.hpp"
#include "platform/file_system.hpp"

#include <string>
#include <vector>

namespace stashkit {

enum class HostEnd { Undecided, Normal, Abnormal, StartedByHost };

// What a judgement shows: the HostEndStatus text and the status mark with its colour.
struct HostEndMark {
    const char* status;
    const char* mark;
    MarkColor color;
};
HostEndMark MarkOf(HostEnd end);

inline constexpr const char* kReferenceFileName = "ngword.bak";
// The StartCounter that lets the start-up timer act on its first tick.
inline constexpr int kStartedByHostCounter = 2000;

// The install folder (the folder part of HostExePath) followed by "config".
std::string HostConfigFolder(const std::string& hostExePath);

// Normal when a candidate file exists and its date is later than the reference file's,
// otherwise Abnormal. The reference file is known to exist; a reference whose time no date can
// hold lies before every candidate that has one.
HostEnd CompareEndFiles(FileSystem& files, const std::string& configFolder);

// Quillby starts Stashkit with "/fromquil", in any letter case, as the first argument.
bool StartedByHostSwitch(const std::vector<std::string>& arguments);

// The question when the config folder is missing, and the message when the reference file is.
extern const char* const kConfigFolderQuestion;
extern const char* const kNoReferenceFileMessage;

} // namespace stashkit
