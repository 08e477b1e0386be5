#pragma once
// One holder's input block: the block lasts while the token is held and lifts when it is
// released or destroyed. Lifting one holder's block never lifts another's, and a token whose
// block was already lifted for everyone (logout) lifts nothing when it goes. Move-only. Main
// thread only.

#include <functional>
#include <utility>

namespace game {

class [[nodiscard]] InputBlock {
public:
    InputBlock() = default;
    explicit InputBlock(std::function<void()> release) : release(std::move(release)) {}
    InputBlock(InputBlock&& other) noexcept : release(std::exchange(other.release, nullptr)) {}
    InputBlock& operator=(InputBlock&& other) noexcept {
        if (this != &other) {
            Release();
            release = std::exchange(other.release, nullptr);
        }
        return *this;
    }
    InputBlock(const InputBlock&) = delete;
    InputBlock& operator=(const InputBlock&) = delete;
    ~InputBlock() { Release(); }

    // Lifts this holder's block; nothing when it holds none.
    void Release() {
        if (auto lift = std::exchange(release, nullptr)) lift();
    }
    bool Holds() const { return static_cast<bool>(release); }

private:
    std::function<void()> release;
};

}  // namespace game
