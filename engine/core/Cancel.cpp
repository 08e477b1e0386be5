/*
 * Cancelling sets a shared flag once, then runs the callbacks registered on it. Sources and tokens
 * share ownership of one CancelState; registrations and parent links hold it weakly. A linked
 * source registers a callback with its parents, so cancellation travels from parent to child and
 * not back.
 */
#include "engine/core/Cancel.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

bool IsCancellation(std::exception_ptr error) {
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceled&) {
        return true;
    } catch (...) {
        return false;
    }
}

namespace detail {

void CancelState::Cancel() {
    if (cancelled) return;
    // Set first, so that a callback registering on the same token is run at once, and a nested
    // Cancel returns above.
    cancelled = true;
    firing = true;
    // Callbacks may register or remove others while we run: walk by id order over a copy of
    // the ids, and skip any that were removed in the meantime.
    std::vector<uint64_t> ids;
    ids.reserve(callbacks.size());
    for (auto& e : callbacks) ids.push_back(e.id);
    for (uint64_t id : ids) {
        auto it = std::find_if(callbacks.begin(), callbacks.end(), [&](const Entry& e) { return e.id == id; });
        if (it == callbacks.end()) continue;
        // Moved out and erased before the call, since the callback may change the vector and
        // invalidate the iterator.
        auto fn = std::move(it->fn);
        callbacks.erase(it);
        try {
            fn();
        } catch (...) {
            LogException(std::current_exception(), "cancellation callback");
        }
    }
    callbacks.clear();
    firing = false;
}

uint64_t CancelState::Add(std::function<void()> fn) {
    uint64_t id = nextId++;
    callbacks.push_back({id, std::move(fn)});
    return id;
}

void CancelState::Remove(uint64_t id) {
    auto it = std::find_if(callbacks.begin(), callbacks.end(), [&](const Entry& e) { return e.id == id; });
    if (it != callbacks.end()) callbacks.erase(it);
}

}  // namespace detail

void CancelRegistration::Reset() {
    // Ids start at 1, so 0 marks an empty registration.
    if (id != 0) {
        if (auto s = state.lock()) s->Remove(id);
    }
    id = 0;
    state.reset();
}

void CancelToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceled();
}

CancelRegistration CancelToken::Register(std::function<void()> fn) const {
    if (!state) return {};
    if (state->cancelled) {
        // An exception here reaches the caller, whereas Cancel logs it.
        fn();
        return {};
    }
    uint64_t id = state->Add(std::move(fn));
    return CancelRegistration(state, id);
}

CancelSource::CancelSource() : state(std::make_shared<detail::CancelState>()) {}

CancelSource CancelSource::Linked(std::initializer_list<CancelToken> parents) {
    CancelSource source;
    std::weak_ptr<detail::CancelState> weak = source.state;
    for (const auto& parent : parents) {
        if (!parent.state) continue;
        if (parent.state->cancelled) {
            // Setting the flag is enough: the new source has no callbacks to run yet.
            source.state->cancelled = true;
            continue;
        }
        uint64_t id = parent.state->Add([weak] {
            if (auto s = weak.lock()) s->Cancel();
        });
        // The link is removed when the linked source goes away.
        auto unlink = std::shared_ptr<void>(nullptr, [parentWeak = std::weak_ptr(parent.state), id](void*) {
            if (auto p = parentWeak.lock()) p->Remove(id);
        });
        // The pointer is null but its deleter still runs, here when the child's state is
        // destroyed.
        source.state->keepAlive.push_back(std::move(unlink));
    }
    return source;
}

void CancelSource::Cancel() { state->Cancel(); }

}  // namespace engine
