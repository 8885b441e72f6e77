/*
 * Builds the texts around starting Quillby: the question after a successful launch, and the
 * failure message with its code.
 */
#include "app/host_launch.hpp"

namespace stashkit {

const char* const kExitQuestion = "バックアップとQuillbyの起動に成功しました。\r\n"
                                  "終了してもよろしいですか？";

std::string StartHostFailureMessage(long code) {
    std::string text = "Quilの起動に失敗しました。\r\nエラーコード：";
    text += std::to_string(code);
    return text;
}

} // namespace stashkit
