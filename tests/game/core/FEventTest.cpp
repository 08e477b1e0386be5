#include <memory>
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
        if (!added) {
            added = true;
            event.Subscribe([&](int w) { log.push_back("inner" + std::to_string(w)); });
        }
    });
    event.Fire(1);
    event.Fire(2);
    EXPECT_THAT(log, ElementsAre("outer1", "outer2", "inner2"));
}

TEST(FEventTest, AThrowingHandlerEndsTheFireAndTheNextFireRunsEveryone) {
    std::vector<std::string> log;
    FEvent<> event;
    bool fail = true;
    event.Subscribe([&] { log.push_back("1"); });
    event.Subscribe([&] {
        log.push_back("2");
        if (fail) throw std::runtime_error("handler");
    });
    event.Subscribe([&] { log.push_back("3"); });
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

    event.Subscribe(&a, &Listener::OnEvent);
    token->Release();
    EXPECT_EQ(event.HandlerCount(), 0u);
}

TEST(FEventTest, ArgumentsReachEveryHandlerUpToFour) {
    FEvent<int, std::string, bool, float> event;
    std::vector<std::string> seen;
    event.Subscribe([&](int a, const std::string& b, bool c, float d) {
        seen.push_back(std::to_string(a) + b + (c ? "T" : "F") + std::to_string(static_cast<int>(d * 10)));
    });
    event.Fire(3, "x", true, 0.5f);
    EXPECT_THAT(seen, ElementsAre("3xT5"));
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
        auto event = std::make_unique<FEvent<>>();
        holder.Subscribe(*event, [] {});
    }
    holder.RemoveAllListener();  // the event is gone: nothing to touch
    EXPECT_EQ(holder.TokenCount(), 1u);
}

TEST(EventsTest, TheHubCarriesItsArgumentsAndIsClearedByAProcessReset) {
    std::vector<std::string> log;
    game::Events::OnScreenResolutionChanged.Subscribe(
        [&](const game::ScreenSize& size) { log.push_back(std::to_string(size.first) + "x" + std::to_string(size.second)); });
    game::Events::OnDebugCmdSelect.Subscribe([&](const std::string& cmd) { log.push_back(cmd); });
    game::Events::OnPlayStyleChanged.Subscribe([&] { log.push_back("style"); });
    game::Events::OnScreenResolutionChanged.Fire({1242, 2208});
    game::Events::OnDebugCmdSelect.Fire("/viewtouch");
    game::Events::OnPlayStyleChanged.Fire();
    EXPECT_THAT(log, ElementsAre("1242x2208", "/viewtouch", "style"));
    static_assert(game::Events::COUNT == 42);

    engine::RunProcessResets();
    log.clear();
    game::Events::OnPlayStyleChanged.Fire();
    EXPECT_TRUE(log.empty());
}

}  // namespace
