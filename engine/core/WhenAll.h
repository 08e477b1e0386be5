#pragma once
// Combinators over tasks that are already running (tasks are hot).

#include <memory>
#include <tuple>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/core/TaskCompletionSource.h"

namespace engine {

// Completes when every task has completed. When some fail, the first failure (in argument
// order) is rethrown, after all have finished.
inline Task<void> WhenAll(std::vector<Task<void>> tasks) {
    std::exception_ptr first;
    for (auto& task : tasks) {
        try {
            co_await task;
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    std::exception_ptr first;
    std::vector<std::optional<T>> values(tasks.size());
    for (size_t i = 0; i < tasks.size(); ++i) {
        try {
            values[i].emplace(co_await tasks[i]);
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
    std::vector<T> result;
    result.reserve(values.size());
    for (auto& v : values) result.push_back(std::move(*v));
    co_return result;
}

template <class... Ts>
    requires(sizeof...(Ts) > 0)
Task<void> WhenAll(Task<Ts>... tasks) {
    std::vector<Task<void>> all;
    auto drop = [](auto t) -> Task<void> { co_await t; };
    (all.push_back(drop(std::move(tasks))), ...);
    co_await WhenAll(std::move(all));
}

namespace detail {
struct AnyState {
    TaskCompletionSource<int> winner;
};

template <class T>
Task<void> RaceEntry(Task<T> task, int index, std::shared_ptr<AnyState> state) {
    std::exception_ptr error;
    try {
        co_await task;
    } catch (...) {
        error = std::current_exception();
    }
    if (state->winner.IsCompleted()) {
        if (error && !IsCancellation(error)) LogException(error, "task finished after WhenAny");
        co_return;
    }
    if (error)
        state->winner.TrySetException(error);
    else
        state->winner.TrySetResult(index);
}
}  // namespace detail

// Completes with the index of the first task to finish (rethrowing its exception if it
// failed). The others run on; what they throw later is logged.
template <class T>
Task<int> WhenAny(std::vector<Task<T>> tasks) {
    auto state = std::make_shared<detail::AnyState>();
    auto wait = state->winner.GetTask();
    for (size_t i = 0; i < tasks.size(); ++i) {
        detail::RaceEntry(std::move(tasks[i]), static_cast<int>(i), state).Forget();
    }
    co_return co_await wait;
}

template <class... Ts>
    requires(sizeof...(Ts) > 0)
Task<int> WhenAny(Task<Ts>... tasks) {
    auto state = std::make_shared<detail::AnyState>();
    auto wait = state->winner.GetTask();
    int index = 0;
    (detail::RaceEntry(std::move(tasks), index++, state).Forget(), ...);
    co_return co_await wait;
}

}  // namespace engine
