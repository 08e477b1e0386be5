#pragma once
// Turns a callback into a task: the task completes when the source is given its result, an
// exception or a cancellation. Waiters resume inline, in the order they began waiting, on the
// thread that completes the source (the main thread).

#include <algorithm>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Cancel.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Task.h"

namespace engine {

namespace detail {

struct SourceWaiter {
    std::coroutine_handle<> handle;
};

template <class T>
struct SourceState {
    using Stored = std::conditional_t<std::is_void_v<T>, bool, T>;
    bool done = false;
    std::optional<Stored> value;
    std::exception_ptr error;
    std::vector<std::shared_ptr<SourceWaiter>> waiters;

    void ResumeAll() {
        // A resumed waiter may destroy others; their handles are cleared, never dangling.
        auto list = std::move(waiters);
        waiters.clear();
        for (auto& w : list) {
            auto h = std::exchange(w->handle, nullptr);
            if (h) h.resume();
        }
    }
};

template <class T>
class SourceAwaiter {
public:
    SourceAwaiter(std::shared_ptr<SourceState<T>> state, CancelToken token) : state(std::move(state)), token(std::move(token)) {}
    SourceAwaiter(const SourceAwaiter&) = delete;
    SourceAwaiter& operator=(const SourceAwaiter&) = delete;
    ~SourceAwaiter() { Detach(); }

    bool await_ready() const { return state->done || token.IsCancellationRequested(); }
    void await_suspend(std::coroutine_handle<> h) {
        waiter->handle = h;
        state->waiters.push_back(waiter);
        if (token.CanBeCanceled()) {
            // Cancellation hands the waiter to the scheduler, which resumes it at the next
            // task phase with OperationCanceled.
            registration = token.Register([this] {
                if (!waiter->handle) return;
                auto handle = std::exchange(waiter->handle, nullptr);
                Detach();
                cancelled = true;
                auto node = std::make_shared<WaitNode>();
                node->cancelled = true;
                node->handle = handle;
                cancelNode = node;
                detail::AddToScheduler(std::move(node));
            });
        }
    }
    decltype(auto) await_resume() {
        if (cancelled || (!state->done && token.IsCancellationRequested())) throw OperationCanceled();
        if (state->error) std::rethrow_exception(state->error);
        if constexpr (!std::is_void_v<T>) return T(*state->value);
    }

private:
    void Detach() {
        auto& list = state->waiters;
        list.erase(std::remove(list.begin(), list.end(), waiter), list.end());
        waiter->handle = nullptr;
        if (cancelNode) cancelNode->handle = nullptr;
    }
    std::shared_ptr<SourceState<T>> state;
    CancelToken token;
    std::shared_ptr<SourceWaiter> waiter = std::make_shared<SourceWaiter>();
    CancelRegistration registration;
    std::shared_ptr<WaitNode> cancelNode;
    bool cancelled = false;
};

}  // namespace detail

template <class T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : state(std::make_shared<detail::SourceState<T>>()) {}

    bool IsCompleted() const { return state->done; }

    template <class U = T>
        requires(!std::is_void_v<U>)
    bool TrySetResult(U value) {
        if (state->done) return false;
        state->done = true;
        state->value.emplace(std::move(value));
        state->ResumeAll();
        return true;
    }
    template <class U = T>
        requires std::is_void_v<U>
    bool TrySetResult() {
        if (state->done) return false;
        state->done = true;
        state->value.emplace(true);
        state->ResumeAll();
        return true;
    }
    bool TrySetException(std::exception_ptr error) {
        if (state->done) return false;
        state->done = true;
        state->error = std::move(error);
        state->ResumeAll();
        return true;
    }
    bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(OperationCanceled())); }

    // A task that completes with the source. Any number may be made; each gets a copy of the
    // result. With a token, the wait ends early with OperationCanceled.
    Task<T> GetTask(CancelToken token = {}) const { return Wait(state, std::move(token)); }

    // The awaiter itself, for co_await without a task frame.
    detail::SourceAwaiter<T> operator co_await() const { return detail::SourceAwaiter<T>(state, {}); }

private:
    static Task<T> Wait(std::shared_ptr<detail::SourceState<T>> state, CancelToken token) {
        if constexpr (std::is_void_v<T>) {
            co_await detail::SourceAwaiter<T>(std::move(state), std::move(token));
        } else {
            co_return co_await detail::SourceAwaiter<T>(std::move(state), std::move(token));
        }
    }
    std::shared_ptr<detail::SourceState<T>> state;
};

}  // namespace engine
