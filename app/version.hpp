#pragma once

#include <string>

namespace stashkit {

// The version text the program shows about itself (caption, About box, restore log).
inline std::string GetVersionText() {
    return "1.01";
}

} // namespace stashkit
