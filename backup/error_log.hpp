#pragma once
// The restore's error log "ErrorLog.txt" beside the program file: a header naming the run, a
// line for each board whose thread list could not be put back, and the counts.

#include <string>

namespace stashkit {

inline constexpr const char* kErrorLogName = "ErrorLog.txt";

class ErrorLog {
public:
    // `now` is the run's start as a date-time display text.
    ErrorLog(const std::string& versionText, const std::string& now,
             const std::string& sourceFolder, const std::string& hostLogDir);

    void AddNotFound(const std::string& boardName, const std::string& backupFileName);
    // The target is logged below the log folder: "\<server>\<folder>\subject.txt".
    void AddWriteError(const std::string& boardName, const std::string& targetPath);

    // The whole log with its closing counts, every line ended by CR LF.
    std::string Finish(int errors, int total) const;

private:
    void AddLine(const char* marker, const std::string& boardName, const std::string& path);

    std::string text_;
    std::string logFolderPrefix_; // the log folder with one trailing "\"
};

} // namespace stashkit
