/*
 * Builds the restore's error log as text in memory. The constructor writes a header, and each
 * failed board adds one tab-separated line through AddLine. Finish returns a copy with the counts
 * appended, so it leaves the log unchanged and can be called again.
 */
#include "backup/error_log.hpp"

#include "platform/sjis_path.hpp"

namespace stashkit {

ErrorLog::ErrorLog(const std::string& versionText, const std::string& now,
                   const std::string& sourceFolder, const std::string& hostLogDir)
    : logFolderPrefix_(ExcludeTrailingBackslash(hostLogDir) + "\\") {
    text_ = "Stashkit  Version ";
    text_ += versionText;
    text_ += "    ";
    text_ += now;
    text_ += "\r\n\r\n  Source： ";
    text_ += sourceFolder;
    text_ += "\\\r\n  Target： ";
    text_ += ExcludeTrailingBackslash(hostLogDir);
    text_ += "\r\n";
    text_.append(40, '_');
    text_ += "\r\n\r\n\r\n";
}

void ErrorLog::AddNotFound(const std::string& boardName, const std::string& backupFileName) {
    AddLine("NotFound", boardName, backupFileName);
}

void ErrorLog::AddWriteError(const std::string& boardName, const std::string& targetPath) {
    std::string belowLogFolder = targetPath;
    // A target below the log folder loses that prefix but keeps one leading backslash: with log
    // folder "C:\Log", "C:\Log\srv\b\subject.txt" is logged as "\srv\b\subject.txt". Any other
    // path is logged whole.
    if (targetPath.compare(0, logFolderPrefix_.size(), logFolderPrefix_) == 0) {
        belowLogFolder.replace(0, logFolderPrefix_.size(), 1, '\\');
    }
    AddLine("WriteErr", boardName, belowLogFolder);
}

void ErrorLog::AddLine(const char* marker, const std::string& boardName, const std::string& path) {
    text_ += marker;
    text_ += '\t';
    text_ += boardName;
    text_ += '\t';
    text_ += path;
    text_ += "\r\n";
}

std::string ErrorLog::Finish(int errors, int total) const {
    std::string text = text_;
    text += "\r\nエラー：";
    text += std::to_string(errors);
    text += "\t成功：";
    // The success count is derived from the other two: 10 rows with 3 errors give 3, 7 and 10.
    text += std::to_string(total - errors);
    text += "\t\t総数：";
    text += std::to_string(total);
    text += "\r\n";
    return text;
}

} // namespace stashkit
