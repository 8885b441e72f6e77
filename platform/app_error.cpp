/*
 * Builds the Shift-JIS texts for files that cannot be opened or created, and adds a missing full
 * stop to error-box texts.
 */
#include "platform/app_error.hpp"

namespace stashkit {

AppError CannotOpenError(const std::string& path) {
    return AppError("ファイル " + path + " は開けません");
}

AppError CannotCreateError(const std::string& path) {
    return AppError("ファイル " + path + " を作成できません");
}

std::string ErrorReportText(const std::string& text) {
    if (!text.empty() && text.back() == '.') {
        return text;
    }
    return text + ".";
}

} // namespace stashkit
