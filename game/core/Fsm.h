#pragma once
// A small asynchronous state machine. Every start builds a fresh state object: it is
// initialised, the current state is left, and the new one becomes current and is entered.
// The machine does not serialise transitions: a start issued while another is suspended in
// an awaited step runs alongside it. A state object stays alive while a transition still runs
// on it, even after it was replaced.

#include <concepts>
#include <memory>
#include <typeinfo>

#include "engine/core/Task.h"

namespace game {

// The type of the other state of a transition; null for none (the first entry).
using StateType = const std::type_info*;

class FsmState {
public:
    virtual ~FsmState() = default;
    virtual void OnInit() {}
    virtual engine::Task<void> OnInitAsync() { co_return; }
    virtual void OnEnter(StateType previousState) { (void)previousState; }
    virtual engine::Task<void> OnEnterAsync(StateType previousState) {
        (void)previousState;
        co_return;
    }
    virtual void OnLeave(StateType nextState) { (void)nextState; }
    virtual engine::Task<void> OnLeaveAsync(StateType nextState) {
        (void)nextState;
        co_return;
    }
    // Never called by the machine: a left state is simply dropped.
    virtual void OnDestroy() {}
};

template <class T>
class Fsm {
public:
    // Enters a new S. An exception of a state's operation ends the transition where it was
    // thrown: a failure in OnInit leaves everything as it was, one in OnLeave keeps the old
    // state current, one in OnEnter leaves the new state current.
    template <class S>
        requires std::derived_from<S, T>
    engine::Task<void> Start() {
        std::shared_ptr<T> next = std::make_shared<S>();
        next->OnInit();
        co_await next->OnInitAsync();
        std::shared_ptr<T> old = currentState;
        if (old) {
            old->OnLeave(&typeid(S));
            co_await old->OnLeaveAsync(&typeid(S));
        }
        currentState = next;
        StateType previous = nullptr;
        if (old) {
            const T& left = *old;
            previous = &typeid(left);
        }
        next->OnEnter(previous);
        co_await next->OnEnterAsync(previous);
    }

    T* CurrentState() const { return currentState.get(); }

private:
    std::shared_ptr<T> currentState;
};

}  // namespace game
