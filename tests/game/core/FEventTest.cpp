/*
 * Pins down the rules of the event type: who is called in a fire, in which order, and what happens
 * when a handler subscribes, releases, throws, fires again or destroys the event in the middle of
 * it. Handlers write to a string log, which is compared with the expected order. Single cases come
 * first; then random scripts run on the real event and on a simple list model, and both logs must
 * agree. The last tests cover the list that holds release tokens for an owner, and the global
 * event hub.
 */
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/ProcessReset.h"
#include "game/core/AutoReleaseList.h"
#include "game/core/Events.h"
#include "game/core/FEvent.h"

using game::FEvent;
using game::ReleaseToken;
using testing::ElementsAre;

namespace {

struct Listener {
    // Borrowed, so the log has to outlive every fire that can still reach this listener.
    std::vector<std::string>* log;
    std::string name;
    void OnEvent() { log->push_back(name); }
    void OnOther() { log->push_back(name + "-other"); }
};

TEST(FEventTest, AHandlerSubscribedTwiceRunsTwiceAndOneReleaseEndsBoth) {
    std::vector<std::string> log;
    Listener a{&log, "a"};
    FEvent<> event;
    ReleaseToken first = event.Subscribe(&a, &Listener::OnEvent);
    ReleaseToken second = event.Subscribe(&a, &Listener::OnEvent);
    event.Fire();
    EXPECT_THAT(log, ElementsAre("a", "a"));

    // A release removes by equality, not by subscription: both entries are the same object and
    // method, so one token takes out the two of them.
    second->Release();
    log.clear();
    event.Fire();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(event.HandlerCount(), 0u);
}

TEST(FEventTest, HandlersOfTheSameObjectAndMethodAreEqualAndClosuresOnlyToThemselves) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    FEvent<> event;
    event.AddEventHandler(&a, &Listener::OnEvent);
    event.AddEventHandler(&a, &Listener::OnOther);
    event.AddEventHandler(&b, &Listener::OnEvent);
    auto body = [&] { log.push_back("closure"); };
    // Copies of one EventHandler stay equal to each other, so this object can be used later to
    // remove what was added. Wrapping the same lambda again makes a different handler.
    game::EventHandler<> closure(body);
    event.AddEventHandler(closure);

    event.RemoveEventHandler(&a, &Listener::OnEvent);  // a new handler, equal to the first
    event.RemoveEventHandler(game::EventHandler<>(body));  // same code, another closure: not equal
    event.Fire();
    EXPECT_THAT(log, ElementsAre("a-other", "b", "closure"));

    event.RemoveEventHandler(closure);
    log.clear();
    event.Fire();
    EXPECT_THAT(log, ElementsAre("a-other", "b"));
}

TEST(FEventTest, ASubscriptionReleasedDuringAFireIsNotCalledAfterItsRelease) {
    std::vector<std::string> log;
    FEvent<> event;
    // Declared ahead of the handlers, which capture them by reference: a token exists only once
    // Subscribe has returned, and is read only during a fire.
    ReleaseToken self, victim;
    event.Subscribe([&] {
        log.push_back("first");
        victim->Release();  // its owner may be gone now
    });
    self = event.Subscribe([&] {
        log.push_back("self");
        self->Release();
    });
    victim = event.Subscribe([&] { log.push_back("victim"); });

    // When "first" releases the victim, the fire has already begun with it in the list. It must be
    // skipped all the same, because its captures may be dead.
    event.Fire();
    EXPECT_THAT(log, ElementsAre("first", "self"));
    log.clear();
    event.Fire();
    EXPECT_THAT(log, ElementsAre("first"));
}

TEST(FEventTest, AHandlerSubscribedDuringAFireWaitsForTheNextFire) {
    std::vector<std::string> log;
    FEvent<int> event;
    bool added = false;
    event.Subscribe([&](int v) {
        log.push_back("outer" + std::to_string(v));
        // The flag keeps the outer handler from adding another inner one at every fire.
        if (!added) {
            added = true;
            event.Subscribe([&](int w) { log.push_back("inner" + std::to_string(w)); });
        }
    });
    // The inner handler is added during this fire and does not see the value 1; it first runs with
    // 2.
    event.Fire(1);
    event.Fire(2);
    EXPECT_THAT(log, ElementsAre("outer1", "outer2", "inner2"));
}

TEST(FEventTest, AThrowingHandlerEndsTheFireAndTheNextFireRunsEveryone) {
    std::vector<std::string> log;
    FEvent<> event;
    bool fail = true;
    // The returned token may be dropped: a subscription ends by Release, not by the loss of its
    // token.
    event.Subscribe([&] { log.push_back("1"); });
    event.Subscribe([&] {
        log.push_back("2");
        if (fail) throw std::runtime_error("handler");
    });
    event.Subscribe([&] { log.push_back("3"); });
    // The exception reaches the caller of Fire and the third handler is left out. The event must
    // not stay marked as firing, or the next fire would go wrong.
    EXPECT_THROW(event.Fire(), std::runtime_error);
    EXPECT_THAT(log, ElementsAre("1", "2"));
    fail = false;
    log.clear();
    event.Fire();
    EXPECT_THAT(log, ElementsAre("1", "2", "3"));
}

TEST(FEventTest, ASecondReleaseOnlyTakesOutAnEqualHandlerSubscribedSince) {
    std::vector<std::string> log;
    Listener a{&log, "a"};
    FEvent<> event;
    ReleaseToken token = event.Subscribe(&a, &Listener::OnEvent);
    token->Release();
    token->Release();
    EXPECT_EQ(event.HandlerCount(), 0u);

    // The token remembers the handler and not one particular subscription, so releasing it again
    // also ends this equal one, made after the first release.
    event.Subscribe(&a, &Listener::OnEvent);
    token->Release();
    EXPECT_EQ(event.HandlerCount(), 0u);
}

TEST(FEventTest, ArgumentsReachEveryHandlerUpToFour) {
    FEvent<int, std::string, bool, float> event;
    std::vector<std::string> seen;
    event.Subscribe([&](int a, const std::string& b, bool c, float d) {
        // 0.5 is exact in binary, so the last part is a plain "5" and the text becomes "3xT5".
        seen.push_back(std::to_string(a) + b + (c ? "T" : "F") + std::to_string(static_cast<int>(d * 10)));
    });
    event.Fire(3, "x", true, 0.5f);
    EXPECT_THAT(seen, ElementsAre("3xT5"));
}

TEST(FEventTest, ReentrantFiresSeeTheListAsItIsWhenEachBegins) {
    std::vector<std::string> log;
    FEvent<int> event;
    ReleaseToken late, third;
    event.Subscribe([&](int depth) {
        log.push_back("first" + std::to_string(depth));
        // Only the outer fire, with depth 0, changes the list and fires again; without this check
        // the nesting would never end.
        if (depth == 0) {
            late = event.Subscribe([&](int d) { log.push_back("late" + std::to_string(d)); });
            event.Fire(1);  // runs the handler subscribed just now
            third->Release();  // the outer fire has not reached it yet
        }
    });
    event.Subscribe([&](int depth) { log.push_back("second" + std::to_string(depth)); });
    third = event.Subscribe([&](int depth) { log.push_back("third" + std::to_string(depth)); });

    event.Fire(0);
    // The outer fire began with first, second and third. The nested one also sees late and runs
    // all four. Back outside, second0 follows, third has been released, and late was added too
    // late for this fire.
    EXPECT_THAT(log, ElementsAre("first0", "first1", "second1", "third1", "late1", "second0"));
    log.clear();
    event.Fire(2);
    EXPECT_THAT(log, ElementsAre("first2", "second2", "late2"));
    EXPECT_EQ(event.HandlerCount(), 3u);
}

TEST(FEventTest, ReleasesDuringAFireTakeOutEarlierLaterAndEqualHandlersAlike) {
    std::vector<std::string> log;
    Listener a{&log, "a"};
    FEvent<> event;
    ReleaseToken early, self;
    early = event.Subscribe([&] { log.push_back("early"); });
    event.Subscribe(&a, &Listener::OnEvent);
    self = event.Subscribe([&] {
        log.push_back("self");
        // This handler has already run, so its release shows only in the next fire. Taking out an
        // earlier entry must not make the running fire skip or repeat a later one.
        early->Release();
        self->Release();
        event.RemoveEventHandler(&a, &Listener::OnEvent);  // also the copy subscribed below
        event.Subscribe(&a, &Listener::OnEvent);  // a new one: waits for the next fire
    });
    event.Subscribe(&a, &Listener::OnEvent);
    event.Subscribe([&] { log.push_back("last"); });

    event.Fire();
    // The fire began with early, a, self, a, last. The second "a" is removed before its turn, and
    // the one added in its place has to wait.
    EXPECT_THAT(log, ElementsAre("early", "a", "self", "last"));
    log.clear();
    event.Fire();
    // The new "a" went to the end of the list, so it now runs after "last".
    EXPECT_THAT(log, ElementsAre("last", "a"));
    EXPECT_EQ(event.HandlerCount(), 2u);
}

TEST(FEventTest, ARemovedHandlerLivesUntilNoFireRunsIt) {
    FEvent<> event;
    auto idle = std::make_shared<int>(0);
    std::weak_ptr<int> idleSeen = idle;
    game::EventHandler<> idleHandler([idle] {});
    idle.reset();
    event.AddEventHandler(idleHandler);
    event.RemoveEventHandler(idleHandler);
    // Overwriting the test's own handler drops its copy of the closure, so only the event could
    // still be holding the captured value.
    idleHandler = game::EventHandler<>([] {});
    EXPECT_TRUE(idleSeen.expired());  // no fire ran it: the event let go at once

    auto busy = std::make_shared<std::string>("busy");
    std::weak_ptr<std::string> busySeen = busy;
    std::vector<std::string> log;
    // Held by pointer so that the closure can name its own handler and destroy it while it runs.
    std::unique_ptr<game::EventHandler<>> self;
    self = std::make_unique<game::EventHandler<>>([&, busy] {
        event.RemoveEventHandler(*self);
        // From here the test holds no copy any more; the closure goes on running only because the
        // event keeps it until the fire is over.
        self.reset();
        log.push_back(*busy);  // its own captures are still there
        event.Fire();          // a nested fire no longer runs it
    });
    busy.reset();
    event.AddEventHandler(*self);
    event.Fire();
    EXPECT_THAT(log, ElementsAre("busy"));
    // Once the outermost fire has ended the closure is freed, and its captured string with it.
    EXPECT_TRUE(busySeen.expired());
    EXPECT_EQ(event.HandlerCount(), 0u);
}

TEST(FEventTest, AHandlerLetGoAfterAFireMayReleaseOthersOfTheSameEvent) {
    std::vector<std::string> log;
    FEvent<> event;
    ReleaseToken other = event.Subscribe([&] { log.push_back("other"); });
    // Its destructor releases another subscription, so when the last copy of the closure dies,
    // code runs that changes the very event that is cleaning up.
    struct ReleaseOnEnd {
        explicit ReleaseOnEnd(ReleaseToken* token) : token(token) {}
        ReleaseOnEnd(const ReleaseOnEnd&) = delete;
        ~ReleaseOnEnd() { (*token)->Release(); }
        ReleaseToken* token;
    };
    auto guard = std::make_shared<ReleaseOnEnd>(&other);
    auto owner = std::make_unique<game::EventHandler<>>([guard] {});
    // Now only the closure's copies share the guard, and its destructor runs when the last of them
    // goes.
    guard.reset();
    event.AddEventHandler(*owner);
    event.Subscribe([&] {
        log.push_back("drop");
        // The handler is called again by the second fire, when the owner is already gone.
        if (!owner) return;
        event.RemoveEventHandler(*owner);
        owner.reset();  // the event holds the last copy until the fire ends
    });
    event.Subscribe([&] { log.push_back("last"); });
    event.Fire();
    // "other" still appears because it ran before the drop. Its release comes with the clean-up
    // after this fire, so the next one leaves it out.
    EXPECT_THAT(log, ElementsAre("other", "drop", "last"));
    log.clear();
    event.Fire();
    EXPECT_THAT(log, ElementsAre("drop", "last"));
    EXPECT_EQ(event.HandlerCount(), 2u);
}

TEST(FEventTest, AnEventDestroyedOrClearedByItsOwnHandlerFinishesTheFireSafely) {
    std::vector<std::string> log;
    auto event = std::make_unique<FEvent<>>();
    event->Subscribe([&] { log.push_back("1"); });
    event->Subscribe([&] {
        log.push_back("2");
        // Destroys the event inside its own Fire. The third handler still runs, so the fire cannot
        // depend on the event object for its list.
        event.reset();
    });
    event->Subscribe([&] { log.push_back("3"); });
    event->Fire();
    EXPECT_THAT(log, ElementsAre("1", "2", "3"));

    log.clear();
    FEvent<> cleared;
    ReleaseToken token = cleared.Subscribe([&] {
        log.push_back("clear");
        // A clear differs from a release: "next" has not run yet and is still called in this fire.
        // The handler added after the clear waits for the next one, as usual.
        cleared.ClearAllHandlers();
        cleared.Subscribe([&] { log.push_back("after"); });
    });
    cleared.Subscribe([&] { log.push_back("next"); });
    cleared.Fire();
    token->Release();  // made before the clear: does nothing now
    cleared.Fire();
    // The old token must not touch the handler added after the clear, so "after" is what the
    // second fire runs.
    EXPECT_THAT(log, ElementsAre("clear", "next", "after"));
}

// The rules of a fire on a plain list: a fire walks a copy of the list, a removal marks the
// entry it takes out. Used to check the event against random scripts.
class PlainEvent {
public:
    // Entries are shared and not copied, so a fire that walks its own copy of the list still sees
    // the mark set by a later removal.
    void Add(int key, std::function<void()> fn) { list.push_back(std::make_shared<Entry>(Entry{key, std::move(fn)})); }
    void Remove(int key) {
        // The assignment inside the condition is intended: it marks every matching entry as it is
        // erased, and its value is true, so the entry goes.
        std::erase_if(list, [&](const std::shared_ptr<Entry>& e) { return e->key == key && (e->removed = true); });
    }
    void Fire() {
        // The copy gives two of the rules: handlers added now wait for the next fire, and a
        // removed one stays alive while it runs.
        auto copy = list;
        for (const auto& e : copy)
            if (!e->removed) e->fn();
    }
    size_t Count() const { return list.size(); }

private:
    struct Entry {
        int key;
        std::function<void()> fn;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> list;
};

// The event under test behind the same calls. Keys below kBound are an object and a method
// (equal subscriptions share them); the others are closures, one key each.
class RealEvent {
public:
    // Six keys share three targets with two methods each: key 5 is method B of targets[2].
    static constexpr int kBound = 6;
    void Add(int key, std::function<void()> fn) {
        if (key < kBound) {
            Target& t = targets[key / 2];
            if (!t.fn[key % 2]) t.fn[key % 2] = std::move(fn);  // the same call for every subscription of a key
            tokens.push_back(key % 2 ? event.Subscribe(&t, &Target::B) : event.Subscribe(&t, &Target::A));
        } else {
            game::EventHandler<> handler(std::move(fn));
            // The copy kept here is equal to the one subscribed, which is the only way to remove a
            // closure later. Entries stay after a removal, so removing a key twice is tried on the
            // event as well.
            closures.insert_or_assign(key, handler);
            tokens.push_back(event.Subscribe(handler));
        }
    }
    void Remove(int key) {
        if (key < kBound)
            event.RemoveEventHandler(&targets[key / 2], key % 2 ? &Target::B : &Target::A);
        else if (auto it = closures.find(key); it != closures.end())
            event.RemoveEventHandler(it->second);
    }
    void Fire() { event.Fire(); }
    size_t Count() const { return event.HandlerCount(); }

private:
    struct Target {
        std::function<void()> fn[2];
        void A() { fn[0](); }
        void B() { fn[1](); }
    };
    FEvent<> event;
    // The event stores addresses of these targets, so they have to stay in place while it lives.
    Target targets[kBound / 2];
    std::map<int, game::EventHandler<>> closures;
    std::vector<ReleaseToken> tokens;  // kept so that subscriptions stay as the script made them
};

// Subscribes, removes and fires (nested too) at random, from top level and from handlers,
// and logs every call and the count after every step.
template <class Event>
std::vector<std::string> RunScript(unsigned seed) {
    Event event;
    // Both events get the same number sequence, and handlers draw from it too. One call too many
    // or too few therefore shifts all later choices and shows up in the log.
    std::mt19937 rng(seed);
    std::vector<std::string> log;
    std::vector<int> keys;  // every key subscribed so far
    int nextClosure = RealEvent::kBound;
    int nestedLeft = 0;
    // Filled in further down. The handlers hold it by reference and run only in a fire, by which
    // time it is set.
    std::function<void(int)> body;
    auto subscribe = [&] {
        // About one subscription in three takes one of the six shared keys, so equal handlers pile
        // up. The others get a fresh number from 6 upwards.
        const int key = rng() % 3 == 0 ? static_cast<int>(rng() % RealEvent::kBound) : nextClosure++;
        keys.push_back(key);
        event.Add(key, [&body, key] { body(key); });
    };
    auto step = [&](bool inFire) {
        switch (rng() % 6) {
            case 0:
            case 1:
                // The limit keeps the list, and with it the length of nested fires, within bounds.
                if (event.Count() < 300) subscribe();
                break;
            case 2:
            case 3:
                // Keys are never taken off this list, so a removal may name a handler that is
                // already gone; that must change nothing.
                if (!keys.empty()) event.Remove(keys[rng() % keys.size()]);
                break;
            case 4:
                // A fire from top level does not use up the allowance. Those started by handlers
                // share three per step, which stops the nesting from growing without end.
                if (!inFire || nestedLeft-- > 0) {
                    log.push_back("(");
                    event.Fire();
                    log.push_back(")");
                }
                break;
            default:
                break;
        }
    };
    body = [&](int key) {
        log.push_back(std::to_string(key));
        if (rng() % 4 == 0) step(true);
        log.push_back(std::to_string(key) + ".");  // after the step: the closure must still be whole
    };
    for (int i = 0; i < 600; ++i) {
        nestedLeft = 3;
        // The first 200 steps each subscribe once in addition to the random action.
        if (i < 200) subscribe();  // grow first, so that removals meet a long list
        step(false);
        log.push_back("#" + std::to_string(event.Count()));
    }
    return log;
}

TEST(FEventTest, RandomScriptsOfSubscriptionsRemovalsAndNestedFiresFollowTheRules) {
    for (unsigned seed : {1u, 2u, 3u, 17u, 99u}) {
        SCOPED_TRACE(seed);
        const auto expected = RunScript<PlainEvent>(seed);
        const auto actual = RunScript<RealEvent>(seed);
        // The lengths have to match first, because std::mismatch reads the second log for as long
        // as the first one lasts.
        ASSERT_EQ(actual.size(), expected.size());
        const auto diff = std::mismatch(actual.begin(), actual.end(), expected.begin());
        // The message is built only on failure, so the iterators are not read when both logs are
        // equal.
        ASSERT_TRUE(diff.first == actual.end()) << "first difference at " << (diff.first - actual.begin()) << ": "
                                                << *diff.first << " vs " << *diff.second;
    }
}

TEST(AutoReleaseListTest, ClearListenerThenNewSubscriptionsThenDestructionEndsThemAll) {
    std::vector<std::string> log;
    FEvent<> first, second;
    {
        game::AutoReleaseList holder;
        holder.Subscribe(first, [&] { log.push_back("old"); });
        holder.ClearListener();
        first.Fire();
        EXPECT_TRUE(log.empty());

        // Clearing does not use up the holder: it takes new subscriptions, and its destructor ends
        // those at the closing brace.
        holder.Subscribe(first, [&] { log.push_back("new"); });
        holder.Subscribe(second, [&] { log.push_back("second"); });
        first.Fire();
        second.Fire();
        EXPECT_THAT(log, ElementsAre("new", "second"));
    }
    log.clear();
    first.Fire();
    second.Fire();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(first.HandlerCount(), 0u);
}

TEST(AutoReleaseListTest, ATokenOutlivingItsEventReleasesNothing) {
    game::AutoReleaseList holder;
    {
        // The event dies at the end of this block while the holder, declared outside, keeps the
        // token.
        auto event = std::make_unique<FEvent<>>();
        holder.Subscribe(*event, [] {});
    }
    holder.RemoveAllListener();  // the event is gone: nothing to touch
    // Removing releases the tokens but leaves them in the list, so the count is unchanged.
    EXPECT_EQ(holder.TokenCount(), 1u);
}

TEST(EventsTest, TheHubCarriesItsArgumentsAndIsClearedByAProcessReset) {
    std::vector<std::string> log;
    // The hub is global and these handlers refer to a local log, so they must be gone before the
    // test returns. The process reset below takes them out.
    game::Events::OnScreenResolutionChanged.Subscribe(
        [&](const game::ScreenSize& size) { log.push_back(std::to_string(size.first) + "x" + std::to_string(size.second)); });
    game::Events::OnDebugCmdSelect.Subscribe([&](const std::string& cmd) { log.push_back(cmd); });
    game::Events::OnPlayStyleChanged.Subscribe([&] { log.push_back("style"); });
    game::Events::OnScreenResolutionChanged.Fire({1242, 2208});
    game::Events::OnDebugCmdSelect.Fire("/viewtouch");
    game::Events::OnPlayStyleChanged.Fire();
    EXPECT_THAT(log, ElementsAre("1242x2208", "/viewtouch", "style"));
    // Adding an event to the hub or taking one away means changing this number as well.
    static_assert(game::Events::COUNT == 42);

    engine::RunProcessResets();
    log.clear();
    game::Events::OnPlayStyleChanged.Fire();
    EXPECT_TRUE(log.empty());
}

}  // namespace
