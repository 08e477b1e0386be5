/*
 * Tests object pools: spawning copies of a template, parking them, reusing them, clearing them,
 * and finding pools by asset address. Each spawned copy that is checked carries a PooledObject
 * with a weak link to its pool, and recycling through it parks the copy under the manager's object
 * until a later spawn takes it. The manager returns the same pool for the same template, whereas
 * CreatePool makes a separate one on every call. Where destruction waits for a frame, the host is
 * stepped before the result is read.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/SceneTweens.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/scene/Scene.h"
#include "game/core/LoadManager.h"
#include "game/core/ObjPoolManager.h"
#include "game/core/ObjUtils.h"
#include "tests/support/HeadlessHost.h"

using game::ObjectPool;
using game::ObjPoolManager;
using game::PooledObject;

namespace {

constexpr const char* MARKER = "Assets/Prefabs/Test/Marker.prefab";

class ObjectPoolTest : public testing::Test {
protected:
    ObjectPoolTest() : templateRoot(engine::GameObject::CreateDetached("Damage")) {}

    testsupport::HeadlessHost host;
    // Declared after the host and therefore destroyed before it.
    std::unique_ptr<engine::GameObject> templateRoot;
    ObjPoolManager& manager = ObjPoolManager::Instance();
    engine::GameObject& parent = host.Scene().CreateObject("Field");
};

TEST_F(ObjectPoolTest, ARecycledCopyComesBackLastInFirstOutUnderItsNewParent) {
    ObjectPool& pool = manager.GetPool(*templateRoot);
    EXPECT_EQ(&manager.GetPool(*templateRoot), &pool);

    engine::GameObject& first = pool.Spawn(&parent, {1, 2, 0}, 90);
    auto* pooled = first.GetComponent<PooledObject>();
    ASSERT_NE(pooled, nullptr);
    // The link is weak, so lock() yields null once the pool is gone, and a copy does not keep its
    // pool alive.
    EXPECT_EQ(pooled->pool.lock().get(), &pool);
    EXPECT_EQ(first.Parent(), &parent);
    engine::GameObject& second = pool.Spawn();
    EXPECT_EQ(second.Parent(), nullptr);

    first.GetComponent<PooledObject>()->Recycle();
    second.GetComponent<PooledObject>()->Recycle();
    // A recycled copy is parked, not destroyed, so the references taken at spawn stay valid.
    EXPECT_FALSE(first.ActiveSelf());
    EXPECT_EQ(first.Parent(), &manager.GetGameObject());
    EXPECT_EQ(pool.ParkedCount(), 2u);

    // Parked in the order first, second, so this spawn takes second and the last line of the test
    // gets first.
    engine::GameObject& again = pool.Spawn(&parent, {3, 4, 0});
    EXPECT_EQ(&again, &second);  // the one parked last
    EXPECT_TRUE(again.ActiveSelf());
    EXPECT_EQ(again.Parent(), &parent);
    EXPECT_EQ(again.GetTransform().LocalPosition(), (engine::Vec3{3, 4, 0}));
    EXPECT_EQ(again.GetTransform().LocalRotation(), 0);
    EXPECT_EQ(&pool.Spawn(), &first);
}

// A copy handed back in the middle of its last use (shrinking, moving) comes back at its
// template's size, and what its last use had under way ends with that use.
TEST_F(ObjectPoolTest, ACopyHandedBackMidTweenComesBackAtItsTemplatesSizeAndStaysPut) {
    templateRoot->GetTransform().SetLocalScale({1, 1, 1});
    ObjectPool& pool = manager.GetPool(*templateRoot);
    engine::GameObject& copy = pool.Spawn(&parent, {0, 0, 0});
    engine::TweenScale(copy.GetTransform(), 0.75f, 0.5f);
    engine::TweenLocalMove(copy.GetTransform(), {5, 5, 0}, 0.5f);
    host.RunFrames(10);  // part of the way
    ASSERT_LT(copy.GetTransform().LocalScale().x, 1.0f);
    copy.GetComponent<PooledObject>()->Recycle();

    // The new position differs from the old move's start and from its target, so a move that went
    // on would show.
    engine::GameObject& again = pool.Spawn(&parent, {1, 2, 0});
    ASSERT_EQ(&again, &copy);
    EXPECT_EQ(again.GetTransform().LocalScale(), (engine::Vec3{1, 1, 1}));
    // Gives a tween that outlived the recycle time to change the copy before it is checked again.
    host.RunFrames(40);
    EXPECT_EQ(again.GetTransform().LocalScale(), (engine::Vec3{1, 1, 1})) << "the old shrink went on";
    EXPECT_EQ(again.GetTransform().LocalPosition(), (engine::Vec3{1, 2, 0})) << "the old move went on";
}

TEST_F(ObjectPoolTest, ACopyRecycledTwiceIsParkedOnceAndTwoSpawnsNeverShareIt) {
    ObjectPool& pool = manager.GetPool(*templateRoot);
    engine::GameObject& copy = pool.Spawn(&parent);
    int recycles = 0;
    copy.GetComponent<PooledObject>()->OnRecycle = [&] { ++recycles; };
    copy.GetComponent<PooledObject>()->Recycle();
    copy.GetComponent<PooledObject>()->Recycle();
    // The callback runs on both calls although only the first one parks the copy.
    EXPECT_EQ(recycles, 2);  // the callback stays set
    EXPECT_EQ(pool.ParkedCount(), 1u);
    engine::GameObject& a = pool.Spawn(&parent);
    // The single parked copy went to the spawn above, so this one has to make its own. Had the
    // copy been parked twice, both would have been given the same object.
    engine::GameObject& b = pool.Spawn(&parent);
    EXPECT_NE(&a, &b);
}

TEST_F(ObjectPoolTest, AParkedCopyDestroyedFromOutsideIsReplacedByAFreshOne) {
    ObjectPool& pool = manager.GetPool(*templateRoot);
    engine::GameObject& kept = pool.Spawn();
    engine::GameObject& doomed = pool.Spawn();
    pool.Recycle(kept);
    // Parked last, so the next spawn comes to this copy first.
    pool.Recycle(doomed);
    // Taken before the destruction, since the plain reference may not be used after it, while the
    // Ref can still be asked.
    engine::Ref<engine::GameObject> doomedRef(doomed);
    engine::DestroyImmediate(&doomed);

    engine::GameObject& fresh = pool.Spawn();
    EXPECT_TRUE(game::ObjUtils::IsNullOrDestroyed(doomedRef));
    // The dead entry leads to a new copy and not to the next parked one, which is why the last
    // spawn still finds kept.
    EXPECT_NE(&fresh, &kept);
    EXPECT_NE(fresh.GetComponent<PooledObject>(), nullptr);
    EXPECT_EQ(&pool.Spawn(), &kept);  // the other parked copy stayed parked
}

TEST_F(ObjectPoolTest, ClearingDestroysParkedCopiesOnlyAndSeparatePoolsStaySeparate) {
    ObjectPool& pool = manager.GetPool(*templateRoot);
    engine::GameObject& out = pool.Spawn(&parent);
    // Held through a Ref, because the copy is looked at after it has been destroyed.
    engine::Ref<engine::GameObject> parked(pool.Spawn());
    pool.Recycle(*parked);
    pool.ClearPool();
    host.Step();
    EXPECT_FALSE(parked);
    EXPECT_TRUE(out.IsAlive());
    // Clearing empties the pool but does not destroy it, so the link of a copy still in use goes
    // on working.
    out.GetComponent<PooledObject>()->Recycle();  // into the emptied pool
    EXPECT_EQ(pool.ParkedCount(), 1u);

    auto own = manager.CreatePool(*templateRoot);
    auto other = manager.CreatePool(*templateRoot);
    EXPECT_NE(own.get(), other.get());
    EXPECT_NE(own.get(), &pool);
    // A copy whose pool is gone is destroyed instead of parked.
    engine::Ref<engine::GameObject> orphan(own->Spawn());
    // The caller owns a pool from CreatePool. Dropping it breaks the copy's weak link, so the
    // recycle below has nowhere to park it.
    own.reset();
    orphan->GetComponent<PooledObject>()->Recycle();
    host.Step();
    EXPECT_FALSE(orphan);

    ObjectPool& empty = manager.GetEmptyPool("turn");
    EXPECT_EQ(&manager.GetEmptyPool("turn"), &empty);
    // A pool found by name has no template, yet its objects carry the same link back to it.
    EXPECT_EQ(empty.Spawn().GetComponent<PooledObject>()->pool.lock().get(), &empty);
}

TEST_F(ObjectPoolTest, PoolsByAddressLoadTheirTemplateOnceAndFailOnAMissingOne) {
    EXPECT_EQ(manager.GetLoadedPool(MARKER), nullptr);
    game::LoaderList steps;
    ObjPoolManager::AddLoader(steps, MARKER);
    EXPECT_EQ(steps[0]->GetCost(), 50);
    auto load = game::LoadManager::Instance().Load(std::move(steps));
    ASSERT_TRUE(host.RunUntil([&] { return load.IsCompleted(); }, 10));
    EXPECT_TRUE(load.Result());
    // The load only keeps the template; the pool is made when it is first asked for, as below.
    EXPECT_EQ(manager.pools.size(), 0u);  // loading makes no pool and no copies

    ObjectPool* loaded = manager.GetLoadedPool(MARKER);
    ASSERT_NE(loaded, nullptr);
    auto byAddress = manager.GetPool(std::string(MARKER));
    // The template is already in memory, so the task is complete without a host step.
    ASSERT_TRUE(byAddress.IsCompleted());
    EXPECT_EQ(byAddress.Result(), loaded);
    // Address and template lead to one shared pool, so copies parked through either way are found
    // by the other.
    EXPECT_EQ(loaded, &manager.GetPool(*loaded->Prefab()));
    EXPECT_EQ(loaded->Spawn(&parent).Name(), "Marker(Clone)");

    auto missing = manager.GetPool(std::string("Assets/Prefabs/Test/Missing.prefab"));
    ASSERT_TRUE(host.RunUntil([&] { return missing.IsCompleted(); }, 10));
    EXPECT_THROW(missing.Result(), engine::AssetLoadError);
    // A failed load leaves no entry behind under its address.
    EXPECT_FALSE(manager.prefabs.contains("Assets/Prefabs/Test/Missing.prefab"));
}

}  // namespace
