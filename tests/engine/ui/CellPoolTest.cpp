/*
 * Follows a pool of cells copied from an inactive prototype through acquiring, releasing, outside
 * destruction and clearing. Count includes the free cells, whereas ActiveCount covers those handed
 * out. Destroyed cells are checked after a host step.
 */
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/ui/CellPool.h"
#include "engine/ui/Label.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/UiDriver.h"

using namespace engine;
using testsupport::HeadlessHost;
using testsupport::UiDriver;

TEST(CellPoolTest, CellsAreMadeOnceAndReused) {
    HeadlessHost host;
    UiDriver ui(host);
    GameObject& canvas = ui.Canvas();
    GameObject& container = ui.Box("content", canvas, {0, 0}, {600, 1000});
    GameObject& prototype = ui.Box("cellTemplate", canvas, {0, 0}, {600, 100});
    prototype.AddComponent<Label>();
    prototype.SetActive(false);  // only copied, never shown

    CellPool pool(prototype, container);
    GameObject* a = pool.Acquire();
    GameObject* b = pool.Acquire();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    // The prototype is inactive, so the pool has to switch each copy on when it hands it out.
    EXPECT_TRUE(a->ActiveInHierarchy());
    EXPECT_EQ(a->Parent(), &container);
    EXPECT_TRUE(a->GetComponent<Label>());
    pool.Release(*a);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(pool.Acquire(), a);  // reused, not made again
    // Releasing and acquiring again made no third cell.
    EXPECT_EQ(pool.Count(), 2u);

    pool.ReleaseAll();
    EXPECT_EQ(pool.ActiveCount(), 0u);
    host.Scene().Destroy(*b);  // a cell destroyed elsewhere drops out of the pool
    host.Step();
    EXPECT_EQ(pool.Count(), 1u);
    // With b gone, a is the one free cell left, so the next call has to make a new one. The
    // pointer b must not be used after the step above.
    EXPECT_EQ(pool.Acquire(), a);
    EXPECT_NE(pool.Acquire(), nullptr);
    EXPECT_EQ(pool.ActiveCells().size(), 2u);

    pool.Clear();
    host.Step();
    EXPECT_EQ(pool.Count(), 0u);
    EXPECT_EQ(container.ChildCount(), 0u);

    CellPool empty;
    EXPECT_EQ(empty.Acquire(), nullptr);  // no template: nothing, and no crash
}
