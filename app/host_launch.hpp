#pragma once
// The texts of starting Quillby and of the question that may follow.

#include <string>

namespace stashkit {

inline constexpr const char* kHostOpenVerb = "Open";
inline constexpr const char* kExitQuestionCaption = "Stashkit - 終了確認";
extern const char* const kExitQuestion;

// `code` is the shell's result, 32 or less.
std::string StartHostFailureMessage(long code);

} // namespace stashkit
