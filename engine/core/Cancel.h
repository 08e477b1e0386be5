#pragma once
// Cancellation: a CancelSource owns the flag, CancelTokens observe it. Callbacks registered
// on a token run synchronously, in registration order, on the thread that cancels (the
// main thread, in this program). Awaitables that take a token resume their waiter with
// OperationCanceled at the next task phase rather than from inside the callback.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class OperationCanceled : public std::exception {
public:
    const char* what() const noexcept override { return "operation canceled"; }
};

// True when `error` holds an OperationCanceled.
bool IsCancellation(std::exception_ptr error);

namespace detail {
struct CancelState {
    bool cancelled = false;
    bool firing = false;
    uint64_t nextId = 1;
    struct Entry {
        uint64_t id;
        std::function<void()> fn;
    };
    std::vector<Entry> callbacks;
    std::vector<std::shared_ptr<void>> keepAlive;  // links to parent tokens

    void Cancel();
    uint64_t Add(std::function<void()> fn);
    void Remove(uint64_t id);
};
}  // namespace detail

// Unregisters its callback when destroyed (or on Reset). Movable, not copyable.
class CancelRegistration {
public:
    CancelRegistration() = default;
    CancelRegistration(std::weak_ptr<detail::CancelState> state, uint64_t id) : state(std::move(state)), id(id) {}
    CancelRegistration(CancelRegistration&& other) noexcept { *this = std::move(other); }
    CancelRegistration& operator=(CancelRegistration&& other) noexcept {
        if (this != &other) {
            Reset();
            state = std::move(other.state);
            id = other.id;
            other.id = 0;
        }
        return *this;
    }
    CancelRegistration(const CancelRegistration&) = delete;
    CancelRegistration& operator=(const CancelRegistration&) = delete;
    ~CancelRegistration() { Reset(); }
    void Reset();

private:
    std::weak_ptr<detail::CancelState> state;
    uint64_t id = 0;
};

class CancelToken {
public:
    // A token that is never cancelled.
    CancelToken() = default;

    bool IsCancellationRequested() const { return state && state->cancelled; }
    bool CanBeCanceled() const { return state != nullptr; }
    // Throws OperationCanceled when cancelled.
    void ThrowIfCancellationRequested() const;

    // Calls `fn` when the token is cancelled; at once when it already is (and then the
    // registration is empty).
    [[nodiscard]] CancelRegistration Register(std::function<void()> fn) const;

    static CancelToken None() { return {}; }

private:
    friend class CancelSource;
    explicit CancelToken(std::shared_ptr<detail::CancelState> state) : state(std::move(state)) {}
    std::shared_ptr<detail::CancelState> state;
};

class CancelSource {
public:
    CancelSource();
    // A source that is cancelled when any of `parents` is.
    static CancelSource Linked(std::initializer_list<CancelToken> parents);

    CancelToken Token() const { return CancelToken(state); }
    bool IsCancellationRequested() const { return state->cancelled; }
    // Idempotent; callbacks run once.
    void Cancel();

private:
    std::shared_ptr<detail::CancelState> state;
};

}  // namespace engine
