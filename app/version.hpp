#pragma once

#include "resources/version.h"

#include <string>

namespace stashkit {

// The version text the program shows about itself (caption, About box, restore log).
inline std::string GetVersionText() {
    return STASHKIT_VERSION_TEXT;
}

} // namespace stashkit
