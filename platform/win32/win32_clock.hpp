#pragma once
// The current local date and time from the system clock.

#include "platform/clock.hpp"

namespace stashkit {

class Win32Clock : public Clock {
public:
    DateTime Now() override;
};

} // namespace stashkit
