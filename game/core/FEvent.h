#pragma once
// Typed events. FEventRegister is the subscription side, FEvent adds Fire. Handlers run
// synchronously, in subscription order, on the main thread.
//
// Rules of a fire:
// - it runs the handler list as it was when the fire began: a handler subscribed during the
//   fire is first called by the next fire;
// - a subscription released during the fire is not called after its release (its owner may
//   already be gone);
// - a handler that throws ends the fire; the exception reaches the caller of Fire.
//
// A handler bound to an object and a method equals every other handler of that object and
// method; a handler made from a closure equals only itself (and its copies). Releasing or
// removing takes out every equal subscription.

#include <array>
#include <atomic>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace game {

// A release token: ends the subscription it was made for.
class IRelease {
public:
    virtual ~IRelease() = default;
    virtual void Release() = 0;
};
using ReleaseToken = std::shared_ptr<IRelease>;

namespace detail {
uint64_t NextClosureId();

struct HandlerKey {
    const void* target = nullptr;
    std::type_index methodType = typeid(void);
    std::array<unsigned char, 16> method{};
    uint64_t closureId = 0;
    bool operator==(const HandlerKey&) const = default;
};
}  // namespace detail

template <class... Args>
class EventHandler {
public:
    // A closure: equal only to itself and its copies.
    template <class F>
        requires(!std::same_as<std::decay_t<F>, EventHandler> && std::invocable<F&, const Args&...>)
    EventHandler(F&& fn) : call(std::forward<F>(fn)) {  // NOLINT: implicit on purpose
        key.closureId = detail::NextClosureId();
    }

    // An object and one of its methods: equal to every handler of the same object and method.
    template <class T, class M>
        requires std::is_member_function_pointer_v<M> && std::invocable<M, T*, const Args&...>
    EventHandler(T* target, M method) : call([target, method](const Args&... args) { (target->*method)(args...); }) {
        static_assert(sizeof(M) <= sizeof(key.method), "member function pointer larger than expected");
        key.target = target;
        key.methodType = typeid(M);
        std::memcpy(key.method.data(), &method, sizeof(M));
    }

    void operator()(const Args&... args) const { call(args...); }
    bool operator==(const EventHandler& other) const { return key == other.key; }

private:
    std::function<void(const Args&...)> call;
    detail::HandlerKey key;
};

// The storage of one event: an immutable handler list, replaced on every change.
template <class... Args>
class FEventRegisterBase {
    static_assert(sizeof...(Args) <= 4, "events take at most four arguments");

public:
    using Handler = EventHandler<Args...>;

    constexpr FEventRegisterBase() = default;
    FEventRegisterBase(const FEventRegisterBase&) = delete;
    FEventRegisterBase& operator=(const FEventRegisterBase&) = delete;

    // Number of live subscriptions.
    size_t HandlerCount() const { return state && state->_delegate ? state->_delegate->size() : 0; }

    // Drops every subscription; tokens made earlier then do nothing. Used when the process is
    // reset between tests.
    void ClearAllHandlers() { state.reset(); }

protected:
    struct Entry {
        Handler handler;
        bool removed = false;
    };
    using List = std::vector<std::shared_ptr<Entry>>;
    struct State {
        std::shared_ptr<const List> _delegate;
    };

    // The token of a subscription. It holds its event weakly: releasing after the event is gone
    // does nothing.
    class HandlerRemover final : public IRelease {
    public:
        HandlerRemover(std::weak_ptr<State> source, Handler value) : _soruce(std::move(source)), _value(std::move(value)) {}
        void Release() override {
            if (auto s = _soruce.lock()) RemoveFrom(*s, _value);
        }

    private:
        const std::weak_ptr<State> _soruce;
        const Handler _value;
    };

    ReleaseToken SubscribeHandler(Handler handler) {
        AddHandler(handler);
        return std::make_shared<HandlerRemover>(state, std::move(handler));
    }

    void AddHandler(Handler handler) {
        auto& s = Storage();
        auto list = s._delegate ? std::make_shared<List>(*s._delegate) : std::make_shared<List>();
        list->push_back(std::make_shared<Entry>(Entry{std::move(handler)}));
        s._delegate = std::move(list);
    }

    void RemoveHandler(const Handler& handler) {
        if (state) RemoveFrom(*state, handler);
    }

    void BroadCastEvent(const Args&... args) {
        if (!state) return;
        // Keep the list this fire runs: changes made by handlers build new lists.
        std::shared_ptr<const List> list = state->_delegate;
        if (!list) return;
        for (const auto& entry : *list) {
            if (entry->removed) continue;
            entry->handler(args...);
        }
    }

private:
    static void RemoveFrom(State& s, const Handler& handler) {
        if (!s._delegate) return;
        auto list = std::make_shared<List>();
        list->reserve(s._delegate->size());
        for (const auto& entry : *s._delegate) {
            if (entry->handler == handler)
                entry->removed = true;  // a fire that is running skips it from now on
            else
                list->push_back(entry);
        }
        s._delegate = std::move(list);
    }

    State& Storage() {
        if (!state) state = std::make_shared<State>();
        return *state;
    }

    // Made on first subscription, so that events can be constant-initialised statics.
    std::shared_ptr<State> state;
};

// The subscription side of an event.
template <class... Args>
class FEventRegister : public FEventRegisterBase<Args...> {
    using Base = FEventRegisterBase<Args...>;

public:
    using typename Base::Handler;

    constexpr FEventRegister() = default;

    // Appends the handler and returns the token that ends the subscription.
    ReleaseToken Subscribe(Handler handler) { return this->SubscribeHandler(std::move(handler)); }
    template <class T, class M>
        requires std::is_member_function_pointer_v<M>
    ReleaseToken Subscribe(T* target, M method) {
        return Subscribe(Handler(target, method));
    }

    // Appends the handler without a token; RemoveEventHandler takes it out by equality.
    void AddEventHandler(Handler handler) { this->AddHandler(std::move(handler)); }
    template <class T, class M>
        requires std::is_member_function_pointer_v<M>
    void AddEventHandler(T* target, M method) {
        AddEventHandler(Handler(target, method));
    }

    // Removes every subscription equal to the handler; an unknown handler changes nothing.
    void RemoveEventHandler(const Handler& handler) { this->RemoveHandler(handler); }
    template <class T, class M>
        requires std::is_member_function_pointer_v<M>
    void RemoveEventHandler(T* target, M method) {
        RemoveEventHandler(Handler(target, method));
    }
};

template <class... Args>
class FEvent : public FEventRegister<Args...> {
public:
    constexpr FEvent() = default;
    void Fire(const Args&... args) { this->BroadCastEvent(args...); }
};

}  // namespace game
