#pragma once

namespace game {

// A data manager that reloads when the server's game day changes. OnDayChange starts its
// refresh and returns without waiting for it.
class IDayChangeHandler {
public:
    virtual ~IDayChangeHandler() = default;
    virtual void OnDayChange() = 0;
};

}  // namespace game
