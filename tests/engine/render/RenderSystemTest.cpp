/*
 * Steps a headless engine by one frame and inspects the draw lists it produces: their order, what
 * is left out, and the size, mirroring, clip, text or line data each item carries. The fixture
 * supplies one camera and a shared 200 × 100 sprite; tests add objects, call Step once, then read
 * the items or the per-camera views. Changes made after the step would not show in the list
 * already built.
 */
#include "engine/render/RenderSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "engine/text/TextMeasurer.h"
#include "tests/support/HeadlessHost.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

class RenderSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& camObj = host.Scene().CreateObject("camera");
        camObj.GetTransform().SetLocalPosition({0, 0, -10});
        camera = &camObj.AddComponent<Camera>();
        camera->orthographicSize = 11.04f;
        sprite = std::make_shared<Sprite>();
        sprite->address = "Assets/Art/x.png";
        sprite->width = 200;
        sprite->height = 100;
    }
    // Every sprite sits at x 0 and y 0, so only z, sorting order and creation order can tell their
    // places apart.
    SpriteRenderer& AddSprite(const char* name, float z, int order = 0) {
        GameObject& obj = host.Scene().CreateObject(name);
        obj.GetTransform().SetLocalPosition({0, 0, z});
        auto& r = obj.AddComponent<SpriteRenderer>();
        r.sprite = sprite;
        r.sortingOrder = order;
        return r;
    }
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (const auto& item : host.Renderer().Items()) out.push_back(item.objectName);
        return out;
    }
    testsupport::HeadlessHost host;
    // Points into the host's scene and is not owned here.
    Camera* camera = nullptr;
    std::shared_ptr<Sprite> sprite;
};

// The camera looks from z -10 towards larger z, so z 3 is drawn first and z -2 last. Sorting order
// decides only among equal z: -1 comes before 5, and the two at -1 keep their creation order.
TEST_F(RenderSystemTest, DrawListIsFarToNearThenBySortingOrder) {
    AddSprite("near", -2);
    AddSprite("far", 3);
    AddSprite("midHigh", 0, 5);
    AddSprite("midLow", 0, -1);
    AddSprite("midLowLater", 0, -1);
    // This and the next three must not be drawn: an inactive object, a disabled renderer, no
    // sprite, and a layer the camera's mask leaves out.
    AddSprite("hidden", 0).GetGameObject().SetActive(false);
    AddSprite("disabled", 0).SetEnabled(false);
    AddSprite("noSprite", 0).sprite = nullptr;
    AddSprite("culled", 0).GetGameObject().SetLayer(5);
    camera->cullingMask = ~(1u << 5);

    host.Step();
    EXPECT_EQ(host.Renderer().FramesDrawn(), 1);
    EXPECT_THAT(Names(), ElementsAre("far", "midLow", "midLowLater", "midHigh", "near"));
    ASSERT_EQ(host.Renderer().LastFrame().views.size(), 1u);
    EXPECT_EQ(host.Renderer().LastFrame().screenWidth, 1242);
}

TEST_F(RenderSystemTest, SpritesCarrySizeColourMirrorAndOutline) {
    auto& r = AddSprite("hero", 0);
    r.GetGameObject().GetTransform().SetLocalScale({-1, 1, 1});
    r.color = Color(1, 0, 0, 0.5f);
    r.outlineGlow = true;
    auto& sized = AddSprite("sized", 1);
    sized.size = {3, 4};
    GameObject& parent = host.Scene().CreateObject("flipped");
    parent.GetTransform().SetLocalScale({1, -1, 1});
    // With false the local values stay as they are, so the sprite takes on the parent's mirrored
    // y.
    sized.GetGameObject().SetParent(&parent, false);

    host.Step();
    const auto& items = host.Renderer().Items();
    ASSERT_EQ(items.size(), 2u);
    // "sized" lies at z 1, farther than "hero" at z 0, and so comes first.
    const DrawItem& s = items[1];
    EXPECT_EQ(s.objectName, "hero");
    EXPECT_TRUE(s.flipX);
    EXPECT_FALSE(s.flipY);
    EXPECT_TRUE(s.outlineGlow);
    EXPECT_EQ(s.color, Color(1, 0, 0, 0.5f));
    EXPECT_FLOAT_EQ(s.size.x, 2);  // native: 200 px at 100 px per unit
    EXPECT_FLOAT_EQ(s.size.y, 1);
    EXPECT_EQ(items[0].size, Vec2(3, 4));
    EXPECT_FALSE(items[0].flipX);
    EXPECT_TRUE(items[0].flipY);
}

// What lies under a clip carries the clip's world rectangle (the nearest clip above it); what
// lies outside every clip is drawn unclipped.
TEST_F(RenderSystemTest, WhatLiesUnderAClipCarriesItsWorldRectangle) {
    GameObject& board = host.Scene().CreateObject("board");
    board.GetTransform().SetLocalPosition({1, 2, 0});
    board.GetTransform().SetLocalScale({2, 2, 1});
    auto& clip = board.AddComponent<RectClip2D>();
    clip.size = {3, 1};
    // The clip spans local x -1 to 2; scaled by 2 and moved by 1 that is world x -1 to 5, with y
    // from 1 to 3.
    clip.offset = {0.5f, 0};
    auto& bead = AddSprite("bead", 0);
    bead.GetGameObject().SetParent(&board, false);
    GameObject& inner = host.Scene().CreateObject("inner", &board);
    // Scaled by the board this clip is 2 wide, against 6 for the outer one, so the width tells
    // which clip was used.
    inner.AddComponent<RectClip2D>().size = {1, 1};
    AddSprite("deeper", 0).GetGameObject().SetParent(&inner, false);
    AddSprite("free", 0);

    host.Step();
    std::map<std::string, DrawItem> items;
    for (const auto& item : host.Renderer().Items()) items[item.objectName] = item;
    // Guards the lookups below: operator[] would quietly add a default item for a missing name.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_TRUE(items["bead"].clipped);
    const Rect r = items["bead"].clip;
    EXPECT_FLOAT_EQ(r.XMin(), 1 + 2 * (0.5f - 1.5f));
    EXPECT_FLOAT_EQ(r.XMax(), 1 + 2 * (0.5f + 1.5f));
    EXPECT_FLOAT_EQ(r.YMin(), 2 - 1);
    EXPECT_FLOAT_EQ(r.YMax(), 2 + 1);
    EXPECT_TRUE(items["deeper"].clipped);
    EXPECT_FLOAT_EQ(items["deeper"].clip.width, 2);
    EXPECT_FALSE(items["free"].clipped);
}

TEST_F(RenderSystemTest, TextIsMeasuredAndLinesGoToWorldSpace) {
    GameObject& label = host.Scene().CreateObject("damage");
    auto& text = label.AddComponent<TextMesh>();
    text.text = "12暴击";  // two narrow and two wide characters
    text.fontSize = 1;
    // Read before any step, so the width has to be measured on demand and follow each change of
    // text.
    EXPECT_FLOAT_EQ(text.MeasuredWidth(), 0.5f * 2 + 1.0f * 2);
    text.text = "ab\nabcd";
    EXPECT_FLOAT_EQ(text.MeasuredWidth(), 2.0f);  // the widest line

    GameObject& lineObj = host.Scene().CreateObject("route");
    lineObj.GetTransform().SetLocalPosition({1, 1, -1});
    auto& line = lineObj.AddComponent<LineRenderer>();
    line.useWorldSpace = false;
    line.points = {{0, 0, 0}, {2, 0, 0}};
    line.startWidth = 0.2f;
    line.endWidth = 0.6f;
    line.colorGradient.keys = {{0, Color(1, 0, 0)}, {0.5f, Color(0, 1, 0)}, {1, Color(0, 0, 1)}};

    host.Step();
    const auto& items = host.Renderer().Items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].kind, DrawItem::Kind::Text);  // z 0 lies behind z -1
    EXPECT_FLOAT_EQ(items[0].width, 2.0f);
    EXPECT_EQ(items[1].kind, DrawItem::Kind::Line);
    // With useWorldSpace off the object's position is added: (2, 0, 0) becomes (3, 1, -1).
    EXPECT_THAT(items[1].points, ElementsAre(Vec3(1, 1, -1), Vec3(3, 1, -1)));
    EXPECT_FLOAT_EQ(line.WidthAt(0.5f), 0.4f);
    // 0.25 is halfway between the keys at 0 and 0.5, so red and green mix equally; 2 lies past the
    // last key and takes its colour.
    EXPECT_EQ(line.colorGradient.Evaluate(0.25f), Color(0.5f, 0.5f, 0));
    EXPECT_EQ(line.colorGradient.Evaluate(2), Color(0, 0, 1));
}

TEST_F(RenderSystemTest, EachActiveCameraGetsItsViewInDepthOrder) {
    AddSprite("thing", 0);
    GameObject& uiObj = host.Scene().CreateObject("uiCamera");
    auto& ui = uiObj.AddComponent<Camera>();
    ui.depth = 5;
    // This camera sees layer 5 alone, where the sprite is not. Its view is still listed, only
    // without items.
    ui.cullingMask = 1u << 5;
    camera->depth = 1;
    host.Step();
    const auto& views = host.Renderer().LastFrame().views;
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0].cameraName, "camera");
    EXPECT_EQ(views[0].items.size(), 1u);
    EXPECT_EQ(views[1].cameraName, "uiCamera");
    EXPECT_TRUE(views[1].items.empty());
}

}  // namespace
