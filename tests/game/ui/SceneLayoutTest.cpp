// The scenes a player meets (the battle at rest, in a drag and in its replay, the guided battle,
// the team setup, the story), reached by a player's steps on the running client's composition
// with the sample account, keep the scene rules; and what the battle draws answers what the
// player does: every fighter stands on its stand with its bars, the beads of the guided battle
// are all drawn apart, a tap on an enemy marks it, the time bar drains while a bead is held, a
// blow raises its number, and nothing of the world is drawn twice.

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Label.h"
#include "game/battle/BattleField.h"
#include "game/battle/Bead.h"
#include "game/battle/Character.h"
#include "game/battle/DamageText.h"
#include "game/battle/Gameplay.h"
#include "game/battleflow/BattleWindows.h"
#include "game/battleflow/DialogBubble.h"
#include "game/battleflow/GameplayLogic.h"
#include "game/boot/GameStart.h"
#include "game/config/PropBattleDialog.h"
#include "game/config/PropHero.h"
#include "game/config/PropMonster.h"
#include "game/core/GameCamera.h"
#include "game/protocol/CmdCode.h"
#include "game/session/DesktopSdk.h"
#include "game/session/SdkFactory.h"
#include "game/ui/SpriteProgressBar.h"
#include "game/ui/StandInArtMaker.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIManager.h"
#include "tests/game/ui/SampleAccountFixture.h"
#include "tests/support/HeadlessHost.h"
#include "tools/gallery/SceneCheck.h"
#include "tools/gallery/Showcase.h"

namespace {

using game::Character;

class SceneLayoutTest : public testsupport::SampleAccountFixture {
protected:
    SceneLayoutTest() : SampleAccountFixture("scene-layout-") {}

    // One frame that gives the sockets a moment, as the gallery steps.
    gallery::FramePump Pump() {
        return [this] {
            std::this_thread::sleep_for(std::chrono::microseconds(300));
            host.Step();
        };
    }
    bool Stage(const std::string& name) {
        const bool staged = gallery::StageScene(name, Pump(), host.InputInjector());
        EXPECT_TRUE(staged) << name << ": the steps to it failed";
        return staged;
    }

    std::vector<std::string> Problems() {
        std::vector<std::string> problems;
        for (const auto& p : gallery::CheckScene(host.Engine())) problems.push_back(gallery::Describe(p));
        return problems;
    }
    std::optional<gallery::ScreenBox> Drawn(const engine::Renderer* r) {
        return r ? gallery::DrawnBox(host.Engine(), *r) : std::nullopt;
    }
    static float PixelsPerUnit(const engine::Camera& camera) {
        return camera.WorldToScreenPoint({1, 0, 0}).x - camera.WorldToScreenPoint({0, 0, 0}).x;
    }
    static engine::SpriteRenderer* FigureOf(const Character& c) {
        const engine::SkeletonAnimation* figure = c.Figure();
        return figure ? figure->GetGameObject().GetComponent<engine::SpriteRenderer>() : nullptr;
    }
    static std::vector<Character*> Fighters() {
        std::vector<Character*> all;
        if (game::BattleField* field = game::GameplayLogic::Field())
            for (int32_t side = 0; side < 2; ++side)
                if (const game::BattleSide* list = field->sides[static_cast<size_t>(side)].get())
                    for (Character* c : list->List()) all.push_back(c);
        return all;
    }
    // A press and release at a screen point, through the event system and the world's colliders.
    void TouchAt(engine::Vec2 screen) {
        host.InputInjector().TouchDown(5, screen);
        host.Step();
        host.InputInjector().TouchUp(5);
        host.Step();
    }
};

TEST_F(SceneLayoutTest, EveryShownSceneKeepsTheSceneRules) {
    ASSERT_TRUE(ReachMainScreen());
    std::vector<std::string> problems;
    for (const std::string& name : gallery::SceneNames()) {
        if (!Stage(name)) continue;
        for (const std::string& p : Problems()) problems.push_back(name + ": " + p);
        gallery::LeaveScene(Pump(), host.InputInjector());
    }
    // The battle's layout follows a tall phone's screen too.
    host.Screen().SetSize(1080, 2340);
    if (Stage("Scene-Battle"))
        for (const std::string& p : Problems()) problems.push_back("Scene-Battle (1080×2340): " + p);
    EXPECT_THAT(problems, testing::IsEmpty());
}

// The fifth trial floor's eight enemies and the five heroes fit the field, clear of each other's
// lines, on a long phone's and a tablet's screen too.
class SceneShapeTest : public SceneLayoutTest, public testing::WithParamInterface<std::pair<int32_t, int32_t>> {
protected:
    // Where an interface rectangle of `window` (which fills the screen) is drawn, in the
    // cameras' screen pixels (y up).
    gallery::ScreenBox OnScreen(const engine::RectTransform& rect, const engine::RectTransform& window) const {
        const engine::Rect screen = window.WorldRect();
        const float px = static_cast<float>(GetParam().first) / screen.width;
        const float py = static_cast<float>(GetParam().second) / screen.height;
        const engine::Rect r = rect.WorldRect();
        return {(r.x - screen.x) * px, (r.y - screen.y) * py, (r.x + r.width - screen.x) * px, (r.YMax() - screen.y) * py};
    }
    // The fighters' parts that `box` covers: figures, hp bars and element icons ("" when none).
    std::string FightersUnder(const gallery::ScreenBox& box, bool figures) {
        auto overlap = [](const gallery::ScreenBox& a, const gallery::ScreenBox& b) {
            return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
        };
        std::string covered;
        for (const Character* c : Fighters()) {
            const std::pair<const char*, const engine::Renderer*> parts[] = {
                {"element", c->elementImg.Get()},
                {"hp bar", c->hpBar ? c->hpBar->bar.Get() : nullptr},
                {"figure", figures ? FigureOf(*c) : nullptr}};
            for (const auto& [what, part] : parts)
                if (const auto drawn = Drawn(part); drawn && overlap(box, *drawn))
                    covered += "fighter " + std::to_string(c->id) + "'s " + what + "; ";
        }
        return covered;
    }
};

TEST_P(SceneShapeTest, EightEnemiesFitTheField) {
    ASSERT_TRUE(ReachMainScreen());
    host.Screen().SetSize(GetParam().first, GetParam().second);
    ASSERT_TRUE(Stage("Scene-TrialFloor5"));
    int enemies = 0;
    for (const Character* c : Fighters()) enemies += c->side == 1 ? 1 : 0;
    EXPECT_EQ(enemies, 8);
    EXPECT_THAT(Problems(), testing::IsEmpty());
}

// Each hero's line stands clear of every fighter's hp bar and element icon.
TEST_P(SceneShapeTest, AHerosLineCoversNoFightersBarOrElement) {
    ASSERT_TRUE(ReachMainScreen());
    host.Screen().SetSize(GetParam().first, GetParam().second);
    ASSERT_TRUE(Stage("Scene-Battle"));
    auto* battle = game::UIManager::Instance().GetUI<game::UIBattle>();
    ASSERT_TRUE(battle && battle->Ctrl());
    ASSERT_NE(game::PropBattleDialog::Get(1), nullptr);
    const engine::RectTransform* window = engine::RectOf(battle->Ctrl()->GetGameObject());
    ASSERT_NE(window, nullptr);
    for (const Character* speaker : Fighters()) {
        if (speaker->side != 0) continue;
        SCOPED_TRACE("hero at " + std::to_string(speaker->standX) + "," + std::to_string(speaker->standY));
        battle->ClearDialogBubbles();
        battle->BubbleDialog(0, speaker->standY * 5 + speaker->standX, 1).Forget();
        host.RunFrames(2);
        const auto bubbles = battle->Ctrl()->bubbleRoot->GetComponentsInChildren<game::DialogBubble>();
        ASSERT_FALSE(bubbles.empty()) << "no line was said";
        for (const game::DialogBubble* bubble : bubbles)
            EXPECT_EQ(FightersUnder(OnScreen(*bubble->paper, *window), false), "") << bubble->text->Text();
    }
}

// Training's score panel stands clear of the fighters once they stand.
TEST_P(SceneShapeTest, TrainingsScorePanelCoversNoFighter) {
    ASSERT_TRUE(ReachMainScreen());
    host.Screen().SetSize(GetParam().first, GetParam().second);
    game::IUIView* training = gallery::OpenForShow("UIBattleTrainCombat", Pump());
    ASSERT_TRUE(training && training->PanelRoot());
    const engine::GameObject* panel = training->PanelRoot()->FindDescendant("scorePanel");
    ASSERT_TRUE(panel && panel->ActiveInHierarchy());
    const engine::RectTransform* window = engine::RectOf(*training->PanelRoot());
    ASSERT_TRUE(window && engine::RectOf(*panel));
    EXPECT_EQ(FightersUnder(OnScreen(*engine::RectOf(*panel), *window), true), "");
}

INSTANTIATE_TEST_SUITE_P(Shapes, SceneShapeTest, testing::Values(std::pair{1080, 2340}, std::pair{1536, 2048}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

// Each fighter of the first challenge stage is drawn as its own figure standing on its stand,
// its hp bar full over it; the back camera only clears the screen.
TEST_F(SceneLayoutTest, AStartedChallengeShowsEveryFighterOnItsStandWithItsHpBar) {
    ASSERT_TRUE(ReachMainScreen());
    ASSERT_TRUE(Stage("Scene-Battle"));
    const std::vector<Character*> fighters = Fighters();
    ASSERT_EQ(fighters.size(), 8u) << "the saved team's five heroes and the first stage's three monsters";
    const engine::Camera* camera = game::GameCamera::mainCamera.Get();
    ASSERT_NE(camera, nullptr);
    for (const Character* c : fighters) {
        SCOPED_TRACE("fighter " + std::to_string(c->id));
        const engine::SpriteRenderer* figure = FigureOf(*c);
        ASSERT_TRUE(figure && figure->sprite && figure->sprite->standIn);
        const std::string who = c->side == 0 ? "hero " + game::PropHero::Get(c->heroId)->name
                                             : "monster " + game::PropMonster::Get(c->monsterId)->name;
        EXPECT_EQ(figure->sprite->standIn->says, who);
        const auto body = Drawn(figure);
        ASSERT_TRUE(body) << "the figure is not drawn";
        const engine::Vec3 stand = camera->WorldToScreenPoint(c->battleField->GetTransform().TransformPoint(
            game::BattleField::GetCharacterPosition(c->side, c->standX, c->standY)));
        EXPECT_LT(body->x0, stand.x);
        EXPECT_GT(body->x1, stand.x);
        EXPECT_NEAR(body->y0, stand.y, 0.1f * PixelsPerUnit(*camera)) << "the figure's feet are not on its stand";
        const auto bar = Drawn(c->hpBar ? c->hpBar->bar.Get() : nullptr);
        ASSERT_TRUE(bar) << "no hp bar is drawn";
        EXPECT_GT(bar->y0, body->Centre().y);
        EXPECT_NEAR(bar->Centre().x, stand.x, body->Width());
        EXPECT_NEAR(bar->Width(), c->hpBar->maxWidth * PixelsPerUnit(*camera), 1) << "a full bar";
        // A front skill's energy bar is drawn under the hp bar, empty at the start; a fighter
        // without one has no energy bar.
        const auto energy = Drawn(c->energyBar ? c->energyBar->bar.Get() : nullptr);
        if (c->frontSkill) {
            ASSERT_TRUE(c->energyBar);
            EXPECT_TRUE(c->energyBar->GetGameObject().ActiveInHierarchy()) << "no energy bar";
            EXPECT_EQ(c->frontSkill->energy, 0);
            if (energy) EXPECT_LT(energy->y1, bar->y0 + 1);
        } else {
            EXPECT_FALSE(energy) << "an energy bar without a front skill";
        }
    }
    int withFrontSkill = 0;
    for (const Character* c : fighters) withFrontSkill += c->frontSkill ? 1 : 0;
    EXPECT_EQ(withFrontSkill, 1);
    const engine::RenderFrame frame = engine::RenderSystem::Of(host.Engine()).BuildFrame();
    for (const engine::CameraView& view : frame.views)
        if (view.cameraName == "BackCamera") EXPECT_THAT(view.items, testing::IsEmpty()) << "the back camera draws the world again";

    // A line of the top row's hero: dark text on a light bubble, below the top bar.
    auto* battle = game::UIManager::Instance().GetUI<game::UIBattle>();
    ASSERT_TRUE(battle && battle->Ctrl());
    ASSERT_NE(game::PropBattleDialog::Get(1), nullptr);
    battle->BubbleDialog(0, 0, 1).Forget();
    host.RunFrames(2);
    const engine::RectTransform* window = engine::RectOf(battle->Ctrl()->GetGameObject());
    const engine::Rect screen = window->WorldRect();
    const float unit = screen.height / window->Size().y;
    const auto bubbles = battle->Ctrl()->bubbleRoot->GetComponentsInChildren<game::DialogBubble>();
    EXPECT_FALSE(bubbles.empty()) << "no line was said";
    for (const game::DialogBubble* bubble : bubbles) {
        const engine::Rect paper = bubble->paper->WorldRect();
        EXPECT_LE(paper.YMax(), screen.YMax() - game::UIBattle::TOP_BAR_HEIGHT * unit + 0.5f) << bubble->text->Text();
        EXPECT_LT(bubble->text->color.r + bubble->text->color.g + bubble->text->color.b, 1.0f) << "light text on a light bubble";
    }
}

// The guided battle's board, once its beads have fallen: thirty beads drawn in at least five
// looks (its five bead heroes and the life element's), each its element's.
TEST_F(SceneLayoutTest, TheGuidedBattleDrawsEveryBeadInItsElementsLook) {
    ASSERT_TRUE(ReachMainScreen());
    ASSERT_TRUE(Stage("Scene-GuidedBattle"));
    host.RunFrames(40);
    game::Gameplay* scene = game::GameplayLogic::Scene();
    ASSERT_NE(scene, nullptr);
    int drawn = 0;
    std::set<std::string> looks;
    for (int32_t y = 0; y < game::Gameplay::HEIGHT; ++y)
        for (int32_t x = 0; x < game::Gameplay::WIDTH; ++x) {
            const game::Bead* bead = scene->BeadAt(x, y);
            ASSERT_NE(bead, nullptr) << x << "," << y;
            const engine::SpriteRenderer* image = bead->image.Get();
            if (!Drawn(image) || !image->sprite || !image->sprite->standIn) continue;
            ++drawn;
            looks.insert(image->sprite->standIn->says);
            EXPECT_EQ(image->sprite->standIn->says, "bead " + game::StandInArtMaker::ElementGlyph(bead->id)) << x << "," << y;
        }
    EXPECT_EQ(drawn, 30);
    EXPECT_GE(looks.size(), 5u);
    // The forced route is drawn and the finger goes along it.
    ASSERT_TRUE(scene->guideRoute);
    EXPECT_EQ(scene->routeList.size(), scene->guideRoute->size());
    for (const auto& piece : scene->routeList) EXPECT_TRUE(Drawn(piece ? piece->GetComponent<engine::SpriteRenderer>() : nullptr));
    ASSERT_TRUE(host.RunUntil([&] { return Drawn(scene->finger->GetComponent<engine::SpriteRenderer>()).has_value(); }, 300))
        << "no finger";
}

// At its forced drag the guided battle says its sentence once, in the tutorial's explanation;
// the hero's line said with it is another, in a bubble with a tail to the hero.
TEST_F(SceneLayoutTest, TheGuidedBattleSaysItsSentenceOnce) {
    ASSERT_TRUE(ReachMainScreen());
    ASSERT_TRUE(Stage("Scene-GuidedBattle"));
    game::IUIView* guide = game::UIManager::Instance().GetUI("UIGuide");
    ASSERT_TRUE(guide && guide->PanelRoot());
    const engine::GameObject* explain = guide->PanelRoot()->FindDescendant("explain");
    ASSERT_TRUE(explain && explain->ActiveInHierarchy());
    std::vector<std::string> said;
    for (const engine::Label* label : explain->GetComponentsInChildren<engine::Label>())
        if (!label->Text().empty()) said.push_back(label->Text());
    ASSERT_FALSE(said.empty()) << "the explanation says nothing";
    auto* battle = game::UIManager::Instance().GetUI<game::UIBattle>();
    ASSERT_TRUE(battle && battle->Ctrl());
    const auto bubbles = battle->Ctrl()->bubbleRoot->GetComponentsInChildren<game::DialogBubble>();
    EXPECT_FALSE(bubbles.empty()) << "the hero says no line";
    for (const game::DialogBubble* bubble : bubbles) {
        EXPECT_THAT(said, testing::Not(testing::Contains(bubble->text->Text()))) << "said twice";
        EXPECT_TRUE(bubble->TailTip()) << "a line without a tail";
    }
}

// A tap on an enemy's figure aims at it: the request goes out and its mark is drawn over it.
TEST_F(SceneLayoutTest, ATapOnAnEnemyShowsItsAimMark) {
    ASSERT_TRUE(ReachMainScreen());
    ASSERT_TRUE(Stage("Scene-Battle"));
    Character* enemy = nullptr;
    for (Character* c : Fighters())
        if (c->side == 1) enemy = c;
    ASSERT_NE(enemy, nullptr);
    const auto body = Drawn(FigureOf(*enemy));
    ASSERT_TRUE(body);
    EXPECT_FALSE(Drawn(enemy->aimEnemy ? enemy->aimEnemy->GetGameObject().GetComponent<engine::SpriteRenderer>() : nullptr));
    TouchAt({body->Centre().x, body->y0 + body->Height() * 0.3f});
    ASSERT_TRUE(host.RunUntil([&] { return enemy->AimShown(); }, 60)) << "the tap aimed at nothing";
    const auto mark = Drawn(enemy->aimEnemy ? enemy->aimEnemy->GetGameObject().GetComponent<engine::SpriteRenderer>() : nullptr);
    ASSERT_TRUE(mark) << "the aim mark is not drawn";
    EXPECT_TRUE(mark->x0 < body->Centre().x && body->Centre().x < mark->x1) << "the mark is not over the enemy";
}

// While a bead is held after its first swap, the time bar drawn between the field and the board
// grows shorter.
TEST_F(SceneLayoutTest, TheTimeBarDrainsWhileABeadIsHeld) {
    ASSERT_TRUE(ReachMainScreen());
    ASSERT_TRUE(Stage("Scene-Battle"));
    game::Gameplay* scene = game::GameplayLogic::Scene();
    ASSERT_TRUE(scene && scene->timeBar);
    const auto full = Drawn(scene->timeBar->bar.Get());
    ASSERT_TRUE(full);
    gallery::LeaveScene(Pump(), host.InputInjector());
    ASSERT_TRUE(Stage("Scene-BattleDrag"));
    scene = game::GameplayLogic::Scene();
    const auto held = Drawn(scene->timeBar->bar.Get());
    ASSERT_TRUE(held);
    host.RunFrames(60);
    const auto later = Drawn(scene->timeBar->bar.Get());
    ASSERT_TRUE(later);
    EXPECT_LT(held->Width(), full->Width() * 0.8f);
    EXPECT_LT(later->Width(), held->Width());
    EXPECT_NEAR(later->x0, full->x0, 1) << "the bar drains towards its left end";
}

// The released drag's turn is replayed: a blow raises its number over the stand of the one it
// hit (who may have fallen to it).
TEST_F(SceneLayoutTest, ABlowRaisesItsDamageNumberOverTheOneHit) {
    ASSERT_TRUE(ReachMainScreen());
    ASSERT_TRUE(Stage("Scene-BattleReplay"));
    game::BattleField* field = game::GameplayLogic::Field();
    const engine::Camera* camera = game::GameCamera::mainCamera.Get();
    ASSERT_TRUE(field && camera);
    const float figureWidth = 1.5f * PixelsPerUnit(*camera);
    bool shown = false;
    for (const game::DamageText* number : host.Scene().FindObjectsOfType<game::DamageText>()) {
        const auto box = Drawn(number->textNum.Get());
        if (!box || number->textNum->text.empty() || number->textNum->text[0] != '-') continue;
        for (int32_t row = 0; row < 5; ++row)
            for (int32_t column = 0; column < 2; ++column) {
                const engine::Vec3 stand = camera->WorldToScreenPoint(
                    field->GetTransform().TransformPoint(game::BattleField::GetCharacterPosition(1, row, column)));
                shown |= std::abs(box->Centre().x - stand.x) < figureWidth && box->y0 > stand.y &&
                         box->y0 < stand.y + 3 * figureWidth;
            }
    }
    EXPECT_TRUE(shown) << "no number for the blow over an enemy's stand";
}

}  // namespace
