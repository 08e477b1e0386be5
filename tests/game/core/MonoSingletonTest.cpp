/*
 * Checks the life of a MonoSingleton from its first read to its destruction, and the release of
 * event subscriptions by UIFEventAutoRelease. Manager counts its Init calls and Listener counts
 * the events it hears, so the tests can tell how often each really ran. Objects that are to be
 * destroyed by the engine's deferred route are looked for only after a host step.
 */
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "game/core/Events.h"
#include "game/core/MonoSingleton.h"
#include "game/core/UIFEventAutoRelease.h"
#include "tests/support/HeadlessHost.h"

namespace {

class Manager : public game::MonoSingleton<Manager> {
public:
    int inits = 0;

protected:
    void Init() override { ++inits; }
};

class MonoSingletonTest : public testing::Test {
protected:
    testsupport::HeadlessHost host;
    engine::Scene& scene = host.Scene();
};

TEST_F(MonoSingletonTest, TheFirstReadMakesOneObjectNamedAfterTheClassUnderTheBootObject) {
    // Asked before the first Instance(), which would make the object; HasInstance() itself makes
    // none.
    EXPECT_FALSE(Manager::HasInstance());
    Manager& first = Manager::Instance();
    EXPECT_EQ(&Manager::Instance(), &first);
    EXPECT_EQ(first.GetGameObject().Name(), "Manager");
    ASSERT_NE(first.GetGameObject().Parent(), nullptr);
    EXPECT_EQ(first.GetGameObject().Parent()->Name(), "BootObj");
    EXPECT_TRUE(first.GetGameObject().IsKeptAcrossLoads());
    EXPECT_EQ(first.inits, 1);

    scene.Clear();  // a scene load
    EXPECT_EQ(&Manager::Instance(), &first);
    // The one root is the boot object, kept with the manager beneath it.
    EXPECT_EQ(scene.Roots().size(), 1u);
}

TEST_F(MonoSingletonTest, ACopyPlacedInTheSceneIsTakenAndALaterCopyDestroysItself) {
    auto& placed = scene.CreateObject("Placed").AddComponent<Manager>();
    EXPECT_EQ(&Manager::Instance(), &placed);
    // The placed copy was already the instance at the first read, so no boot object had to be
    // made.
    EXPECT_EQ(scene.Find("BootObj"), nullptr);

    auto& second = scene.CreateObject("Second").AddComponent<Manager>();
    // The copy is still there until the next step, so reading it through the reference is valid
    // here.
    EXPECT_EQ(second.inits, 1);  // it still initialises before it goes
    host.Step();
    EXPECT_EQ(scene.Find("Second"), nullptr);
    EXPECT_EQ(&Manager::Instance(), &placed);
}

TEST_F(MonoSingletonTest, DestroyingTheInstanceClearsItAndTheNextReadMakesANewOne) {
    Manager& first = Manager::Instance();
    auto& other = scene.CreateObject("Other").AddComponent<Manager>();
    engine::DestroyImmediate(&other.GetGameObject());  // another copy: the instance stays
    EXPECT_EQ(&Manager::Instance(), &first);

    Manager::DestroyInstance();
    // The instance is cleared at once, without waiting for the step that follows.
    EXPECT_FALSE(Manager::HasInstance());
    host.Step();
    Manager& next = Manager::Instance();
    EXPECT_TRUE(Manager::HasInstance());
    EXPECT_EQ(next.inits, 1);
    // The boot object is found again, not made twice.
    EXPECT_EQ(next.GetGameObject().Parent(), scene.Find("BootObj"));

    next.DestroySelf();
    EXPECT_FALSE(Manager::HasInstance());
}

class Listener : public game::UIFEventAutoRelease {
public:
    int heard = 0;
    void Hear() { ++heard; }
};

TEST_F(MonoSingletonTest, AutoReleaseEndsEverySubscriptionWhenItsObjectIsDestroyed) {
    auto& object = scene.CreateObject("View");
    auto& view = object.AddComponent<Listener>();
    view.AutoRelease(game::Events::OnHeroChanged.Subscribe(&view, &Listener::Hear));
    // Ends the subscription made just above. The two made afterwards hear one event each, giving
    // 2; with the first still in place it would be 3.
    view.ClearListener();
    view.AutoRelease(game::Events::OnItemChanged.Subscribe(&view, &Listener::Hear));
    view.Subscribe(game::Events::OnHeroChanged, [&view] { view.Hear(); });
    game::Events::OnHeroChanged.Fire();
    game::Events::OnItemChanged.Fire();
    EXPECT_EQ(view.heard, 2);

    // A copy starts with no tokens of its own.
    auto& copy = scene.Instantiate(object);
    EXPECT_EQ(copy.GetComponent<Listener>()->TokenCount(), 0u);

    engine::Destroy(&object);
    host.Step();
    // The events outlive the view, so a handler left behind would call into a destroyed object.
    EXPECT_EQ(game::Events::OnHeroChanged.HandlerCount(), 0u);
    EXPECT_EQ(game::Events::OnItemChanged.HandlerCount(), 0u);
}

}  // namespace
