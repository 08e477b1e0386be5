#pragma once
// One request of a kind at a time: a press while it is on its way sends nothing.

namespace game {

// Marks `flag` for the guard's lifetime; `acquired` is false when the flag was already set
// (the guard then leaves it alone).
class RequestGuard {
public:
    explicit RequestGuard(bool& flag) : flag(flag), acquired(!flag) {
        if (acquired) flag = true;
    }
    ~RequestGuard() {
        if (acquired) flag = false;
    }
    RequestGuard(const RequestGuard&) = delete;
    RequestGuard& operator=(const RequestGuard&) = delete;

    bool& flag;
    const bool acquired;
};

}  // namespace game
