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

#include <algorithm>
#include <array>
#include <atomic>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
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

inline size_t HashHandlerKey(const HandlerKey& k) {
    uint64_t words[2];
    std::memcpy(words, k.method.data(), sizeof(words));
    uint64_t h = reinterpret_cast<uintptr_t>(k.target) ^ (k.closureId * 0x9e3779b97f4a7c15ULL);
    for (uint64_t w : {words[0], words[1], static_cast<uint64_t>(k.methodType.hash_code())}) {
        h ^= w + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    }
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return static_cast<size_t>(h);
}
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
    const detail::HandlerKey& Key() const { return key; }

private:
    std::function<void(const Args&...)> call;
    detail::HandlerKey key;
};

// The storage of one event. Subscriptions sit in subscription order in `entries`; a map from
// handler key to the chain of equal live entries lets a removal find its entries without a
// walk. A fire walks the entries that were there when it began, by position: while any fire
// runs, a removal only marks its entries (nothing moves and no handler is destroyed), and the
// end of the outermost fire lets the marked ones go and closes the gaps. With no fire running,
// a removal lets its entries go at once and the gaps are closed once they outnumber the live
// entries, so subscribing and removing cost O(1) amortised.
template <class... Args>
class FEventRegisterBase {
    static_assert(sizeof...(Args) <= 4, "events take at most four arguments");

public:
    using Handler = EventHandler<Args...>;

    constexpr FEventRegisterBase() = default;
    FEventRegisterBase(const FEventRegisterBase&) = delete;
    FEventRegisterBase& operator=(const FEventRegisterBase&) = delete;

    // Number of live subscriptions.
    size_t HandlerCount() const { return state ? state->live : 0; }

    // Drops every subscription; tokens made earlier then do nothing. Used when the process is
    // reset between tests.
    void ClearAllHandlers() { state.reset(); }

protected:
    struct Entry {
        Handler handler;
        Entry* nextEqual = nullptr;  // the next live entry with the same key
        size_t place = 0;            // its position in `entries`
        bool removed = false;
    };
    struct KeyHash {
        size_t operator()(const detail::HandlerKey& k) const { return detail::HashHandlerKey(k); }
    };
    struct State {
        std::vector<std::unique_ptr<Entry>> entries;  // null where a removed entry was let go
        std::unordered_map<detail::HandlerKey, Entry*, KeyHash> byKey;
        size_t live = 0;
        size_t gaps = 0;       // null or marked places in `entries`
        int firing = 0;        // fires running now
        bool marked = false;   // entries were marked while firing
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
        auto entry = std::make_unique<Entry>(Entry{std::move(handler)});
        // Room first, so that the push below cannot fail once the entry is in its chain.
        if (s.entries.size() == s.entries.capacity()) s.entries.reserve(std::max<size_t>(4, s.entries.size() * 2));
        entry->place = s.entries.size();
        Entry*& head = s.byKey[entry->handler.Key()];
        entry->nextEqual = head;
        head = entry.get();
        s.entries.push_back(std::move(entry));
        ++s.live;
    }

    void RemoveHandler(const Handler& handler) {
        if (state) RemoveFrom(*state, handler);
    }

    void BroadCastEvent(const Args&... args) {
        // Held for the fire: a handler may destroy or clear this event.
        std::shared_ptr<State> s = state;
        if (!s) return;
        FireScope scope(*s);
        const size_t count = s->entries.size();  // entries subscribed during the fire wait
        for (size_t i = 0; i < count; ++i) {
            // Nothing moves while a fire runs: the entry stays at its place until the end.
            const Entry* entry = s->entries[i].get();
            if (entry && !entry->removed) entry->handler(args...);
        }
    }

private:
    class FireScope {
    public:
        explicit FireScope(State& s) : s(s) { ++s.firing; }
        ~FireScope() {
            if (--s.firing == 0 && s.marked) Sweep(s);
        }

    private:
        State& s;
    };

    static void RemoveFrom(State& s, const Handler& handler) {
        auto found = s.byKey.find(handler.Key());
        if (found == s.byKey.end()) return;
        Entry* chain = found->second;
        s.byKey.erase(found);
        for (Entry* e = chain; e; e = e->nextEqual) {
            e->removed = true;  // a fire that is running skips it from now on
            --s.live;
            ++s.gaps;
        }
        if (s.firing > 0) {
            s.marked = true;  // let go by the end of the outermost fire
            return;
        }
        for (Entry* e = chain; e; e = e->nextEqual) (void)s.entries[e->place].release();
        if (s.gaps > s.live + 16) Compact(s);
        Destroy(chain);  // last: a handler's end may call back into the event
    }

    // Let go of the entries marked while fires ran.
    static void Sweep(State& s) noexcept {
        s.marked = false;
        Entry* gone = nullptr;
        Entry** tail = &gone;
        for (auto& p : s.entries) {
            if (!p || !p->removed) continue;
            *tail = p.release();
            (*tail)->nextEqual = nullptr;  // out of its chain already: reused to link the let-go ones
            tail = &(*tail)->nextEqual;
        }
        Compact(s);
        Destroy(gone, false);
    }

    // Closes the gaps, keeping the order.
    static void Compact(State& s) noexcept {
        size_t to = 0;
        for (auto& p : s.entries) {
            if (!p) continue;
            p->place = to;
            s.entries[to++] = std::move(p);
        }
        s.entries.resize(to);
        s.gaps = 0;
    }

    // Destroys a list of entries linked by `nextEqual`, in subscription order. A chain of equal
    // entries runs from the latest (`newestFirst`).
    static void Destroy(Entry* list, bool newestFirst = true) noexcept {
        if (newestFirst) {
            Entry* reversed = nullptr;
            while (list) {
                Entry* next = list->nextEqual;
                list->nextEqual = reversed;
                reversed = list;
                list = next;
            }
            list = reversed;
        }
        while (list) {
            Entry* next = list->nextEqual;
            delete list;
            list = next;
        }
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
