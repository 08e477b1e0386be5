/*
 * Runs tweens and skeleton figures inside the interface by stepping frames of known length and
 * reading the components afterwards. Fades are linear, so values partway can be worked out
 * exactly. Figures need skeleton data before a clip can play; they get it from code in one test
 * and from a template loaded through the assets in another.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/SkeletonData.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/UITweens.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/UiDriver.h"

using namespace engine;
using testsupport::HeadlessHost;
using testsupport::UiDriver;

TEST(UITweensTest, FadesReachImagesLabelsAndGroupsAndStopWithTheirObject) {
    HeadlessHost host;
    UiDriver ui(host);
    GameObject& canvas = ui.Canvas();
    GameObject& window = ui.Box("window", canvas, {0, 0}, {100, 100});
    auto& group = window.AddComponent<CanvasGroup>();
    Image& image = ui.Box("image", window, {0, 0}, {10, 10}).AddComponent<Image>();
    Label& label = ui.Box("label", window, {0, 0}, {10, 10}).AddComponent<Label>();
    TweenFade(group, 0, 0.5f)->SetEase(Ease::Linear);
    TweenFade(image, 0.2f, 0.5f)->SetEase(Ease::Linear);
    TweenColor(label, Color{1, 0, 0, 1}, 0.5f)->SetEase(Ease::Linear);
    // 16 × 15.625 ms is exactly 250 ms, half of each 0.5 s tween. The group is then halfway from 1
    // to 0, the image's alpha from 1 to 0.2, which is 0.6, and the label's green from 1 to 0.
    host.RunFrames(16, 15.625);  // half way
    EXPECT_FLOAT_EQ(group.alpha, 0.5f);
    EXPECT_FLOAT_EQ(image.color.a, 0.6f);
    EXPECT_FLOAT_EQ(label.color.g, 0.5f);

    // Destroying the window takes the image and label with it while all three tweens still have
    // 0.25 s to run.
    host.Scene().Destroy(window);
    host.RunFrames(40);  // the tweens must not touch what is gone
}

TEST(UITweensTest, InterfaceFigurePlaysItsClipsAndTakesItsGraphicColour) {
    HeadlessHost host;
    UiDriver ui(host);
    GameObject& canvas = ui.Canvas();
    SkeletonGraphic& figure = ui.Box("effect", canvas, {0, 0}, {100, 100}).AddComponent<SkeletonGraphic>();
    figure.SetAnimationName("idle");  // no data yet: a warning, nothing plays
    EXPECT_EQ(figure.AnimationName(), "");
    figure.SetSkeletonData(SkeletonData::Placeholder("Assets/Art/Spine/Effect/ClickEffect.json"));
    std::vector<std::string> done;
    // State is used only once the data is set, and the listener is added before the clip starts so
    // that its end cannot be missed.
    figure.State()->onComplete.Add([&](const TrackEntry& e) { done.push_back(e.AnimationName()); });
    figure.loop = false;
    figure.SetAnimationName("hit");  // 0.4 s
    TweenFade(figure, 0, 0.25f)->SetEase(Ease::Linear);
    host.RunFrames(30);
    // The frames outlast both the 0.4 s clip and the 0.25 s fade; with looping off, the clip
    // reports its end once.
    EXPECT_EQ(done, std::vector<std::string>{"hit"});
    EXPECT_FLOAT_EQ(figure.Color().a, 0);
    EXPECT_FALSE(figure.raycastTarget);
    EXPECT_TRUE(host.UI().BuildDrawList().empty());  // poses are not drawn
}

TEST(UITweensTest, AFigureTemplateNamesItsClipFileAndFirstAnimation) {
    HeadlessHost host;
    UiDriver ui(host);
    host.MemoryAssets().Add("Assets/Prefabs/UIBase/ClickEffect.prefab", R"({
      "name": "ClickEffect",
      "components": [ { "type": "RectTransform", "sizeDelta": [200, 200] } ],
      "children": [ { "name": "spine", "components": [ { "type": "RectTransform" },
          { "type": "SkeletonGraphic", "skeleton": "Assets/Art/Spine/Effect/ClickEffect.json", "animation": "idle",
            "loop": false, "color": [1, 1, 1, 0.5] } ] } ]
    })");
    auto load = host.Assets().LoadTemplate("Assets/Prefabs/UIBase/ClickEffect.prefab");
    // Loading finishes over frames, not within the call, so the host is stepped, for 10 frames at
    // most. Completion alone does not mean success, hence the separate check of the result.
    ASSERT_TRUE(host.RunUntil([&] { return load.IsCompleted(); }, 10));
    ASSERT_TRUE(load.Result());
    GameObject& effect = host.Scene().Instantiate(load.Result()->Root(), &ui.Canvas());
    auto* figure = effect.FindChild("spine")->GetComponent<SkeletonGraphic>();
    ASSERT_TRUE(figure);
    EXPECT_TRUE(figure->IsValid());  // the placeholder figure: no such clip file
    EXPECT_EQ(figure->AnimationName(), "idle");
    EXPECT_FALSE(figure->loop);
    // The fourth number of the colour list is alpha.
    EXPECT_FLOAT_EQ(figure->color.a, 0.5f);
}
