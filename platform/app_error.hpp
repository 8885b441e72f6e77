#pragma once
// An unexpected failure: it ends the current window event, whose boundary shows its text.

#include <stdexcept>
#include <string>

namespace stashkit {

// Carries a Shift-JIS message text.
class AppError : public std::runtime_error {
public:
    explicit AppError(const std::string& text) : std::runtime_error(text) {}
};

// "ファイル <path> は開けません": a file exists but cannot be opened or read.
AppError CannotOpenError(const std::string& path);
// "ファイル <path> を作成できません": a file cannot be created or written.
AppError CannotCreateError(const std::string& path);

// The text of the default error box: a full stop is added when the text lacks one.
std::string ErrorReportText(const std::string& text);

} // namespace stashkit
