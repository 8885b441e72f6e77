#pragma once
// Message boxes, as the logic asks for them. Texts and captions are Shift-JIS.

#include <string>

namespace stashkit {

enum class MsgButtons { Ok, YesNo };
enum class MsgIcon { None, Error, Question, Information, Warning };
enum class MsgResult { Ok, Yes, No, Cancel };

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual MsgResult Show(const std::string& text, const std::string& caption, MsgButtons buttons,
                           MsgIcon icon) = 0;
};

// The application's title: the caption of plain messages and of the error report.
inline constexpr const char* kAppTitle = "Stashkit";

// A plain message: OK only, captioned "Stashkit", no icon.
inline void ShowPlainMessage(MessageBoxes& boxes, const std::string& text) {
    boxes.Show(text, kAppTitle, MsgButtons::Ok, MsgIcon::None);
}

// The default error report of an event boundary.
void ShowErrorReport(MessageBoxes& boxes, const std::string& text);

} // namespace stashkit
