#pragma once
// The current local date and time.

#include "platform/date_time.hpp"

namespace stashkit {

class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime Now() = 0;
};

} // namespace stashkit
