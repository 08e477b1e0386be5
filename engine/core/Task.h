#pragma once
// Task<T>: the program's asynchronous operation. A hot coroutine: calling a task function
// runs its body at once, synchronously, up to the first real suspension; a task that never
// suspends has completed before the call returns. Awaiting a finished task continues inline;
// an exception thrown by the body travels to the awaiter. A task is awaited once, can be
// polled (IsCompleted) and can be started without a waiter (Forget), which logs what it
// throws.
//
// Ownership: the Task object owns the coroutine frame. Dropping an unfinished task destroys
// its frame (its locals' destructors run, its waits are unregistered); call Forget() to let
// it run on alone. Frames left suspended when the engine shuts down are destroyed by it.

#include <cassert>
#include <coroutine>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace engine {

template <class T = void>
class Task;

namespace detail {

// Forgotten tasks that have not finished yet, so that the engine can destroy them when it
// shuts down. Main thread only.
void RegisterDetached(std::coroutine_handle<> handle);
void UnregisterDetached(std::coroutine_handle<> handle);
void ReportDetachedFailure(std::exception_ptr error);

struct PromiseBase {
    std::coroutine_handle<> continuation;
    std::exception_ptr error;
    bool detached = false;

    std::suspend_never initial_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }
};

template <class Promise>
struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> self) noexcept {
        auto& promise = self.promise();
        if (promise.detached) {
            auto error = promise.error;
            UnregisterDetached(self);
            self.destroy();
            if (error) ReportDetachedFailure(error);
            return std::noop_coroutine();
        }
        if (promise.continuation) return promise.continuation;
        return std::noop_coroutine();
    }
    void await_resume() noexcept {}
};

template <class T>
struct Promise : PromiseBase {
    std::optional<T> value;
    Task<T> get_return_object() noexcept;
    FinalAwaiter<Promise> final_suspend() noexcept { return {}; }
    template <class U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }
};

template <>
struct Promise<void> : PromiseBase {
    Task<void> get_return_object() noexcept;
    FinalAwaiter<Promise> final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
};

}  // namespace detail

template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::Promise<T>;
    using Handle = std::coroutine_handle<promise_type>;
    using ValueType = T;

    Task() = default;
    explicit Task(Handle h) : handle(h) {}
    Task(Task&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Reset();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    bool IsValid() const { return static_cast<bool>(handle); }
    bool IsCompleted() const { return handle && handle.done(); }
    bool IsFaulted() const { return IsCompleted() && handle.promise().error != nullptr; }
    bool IsCanceled() const;
    std::exception_ptr Error() const { return IsCompleted() ? handle.promise().error : nullptr; }

    // The result of a completed task (rethrows its exception). Only once for a T result.
    decltype(auto) Result() {
        assert(IsCompleted());
        auto& promise = handle.promise();
        if (promise.error) std::rethrow_exception(promise.error);
        if constexpr (!std::is_void_v<T>) return std::move(*promise.value);
    }

    // Lets the task run without a waiter; an exception it ends with is logged once.
    void Forget() {
        if (!handle) return;
        auto h = std::exchange(handle, {});
        if (h.done()) {
            auto error = h.promise().error;
            h.destroy();
            if (error) detail::ReportDetachedFailure(error);
            return;
        }
        h.promise().detached = true;
        detail::RegisterDetached(h);
    }

    struct Awaiter {
        Handle handle;
        bool await_ready() const noexcept { return !handle || handle.done(); }
        void await_suspend(std::coroutine_handle<> waiter) noexcept { handle.promise().continuation = waiter; }
        T await_resume() {
            assert(handle && "awaiting an empty task");
            auto& promise = handle.promise();
            if (promise.error) std::rethrow_exception(promise.error);
            if constexpr (!std::is_void_v<T>) return std::move(*promise.value);
        }
    };
    Awaiter operator co_await() & noexcept { return Awaiter{handle}; }
    Awaiter operator co_await() && noexcept { return Awaiter{handle}; }

private:
    void Reset() {
        if (handle) {
            handle.destroy();
            handle = {};
        }
    }
    Handle handle;
};

namespace detail {
template <class T>
Task<T> Promise<T>::get_return_object() noexcept {
    return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}
inline Task<void> Promise<void>::get_return_object() noexcept {
    return Task<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}
bool IsCancellationError(std::exception_ptr error);
}  // namespace detail

template <class T>
bool Task<T>::IsCanceled() const {
    return IsCompleted() && detail::IsCancellationError(handle.promise().error);
}

// A task that has already completed with `value`.
template <class T>
Task<std::decay_t<T>> FromResult(T value) {
    co_return value;
}
inline Task<void> CompletedTask() { co_return; }

// Destroys every forgotten task that is still suspended. The engine calls it on shutdown.
void DestroyDetachedTasks();
// Number of forgotten tasks that are still suspended.
size_t DetachedTaskCount();

}  // namespace engine
