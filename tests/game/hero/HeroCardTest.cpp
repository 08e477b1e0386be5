// The hero card and cell, the constellation star and the element filter arc.

#include <cmath>

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/config/ConstHero.h"
#include "game/core/Paths.h"
#include "game/hero/HeroCard.h"
#include "game/hero/HeroFigureContainer.h"
#include "game/hero/HeroLogic.h"
#include "game/hero/HeroViewUtils.h"
#include "game/hero/SkillLogic.h"
#include "game/hero/UIHeroInfo.h"
#include "tests/game/hero/HeroTestSupport.h"

using namespace game;
using herotest::HeroData;
using herotest::Roster;
using herotest::TeamData;

namespace {

class HeroCardTest : public herotest::HeroTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(HeroTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(InitUI());
        messages->texts[4] = "零一二三四五六七八九十";
        messages->texts[301] = "Lv.{0}";
        ASSERT_TRUE(LoadRoster(0, Roster({HeroData(11, 1001, 7, 3, {}, 2), HeroData(12, 1002)},
                                         {TeamData(1, {11}, {{0, 11}}), TeamData(2, {12}, {{0, 12}})}, 1)));
    }
    template <class C>
    C& Make(const std::string& name) {
        return engine::Scene::Current().CreateObject(name).AddComponent<C>();
    }
    template <class C>
    C* Child(engine::Component& owner, const std::string& name) {
        auto& object = engine::Scene::Current().CreateObject(name, &owner.GetGameObject());
        return &object.AddComponent<C>();
    }
};

TEST_F(HeroCardTest, TheCellShowsTeamStateLevelAndStars) {
    auto& cell = Make<HeroCell>("cell");
    cell.battleState = Child<CompositeStateHolder>(cell, "battleState");
    heroview::EnsureStates(cell.battleState, 3);
    auto& card = Make<HeroCard>("card");
    card.textLevel = Child<engine::Label>(card, "textLevel");
    card.textStar = Child<engine::Label>(card, "textStar");
    cell.heroCard = &card;
    const std::pair<int64_t, int32_t> cases[] = {{11, 2}, {12, 1}};
    for (const auto& [uid, state] : cases) {
        auto item = std::make_shared<HeroItemData>(store().FindHeroShared(uid));
        item->UpdateSort();
        cell.UpdateContent(item);
        EXPECT_EQ(cell.battleState->CurrentState(), state) << uid;
    }
    EXPECT_EQ(cell.GetHeroId(), 1002);
    card.UpdateHero(*store().FindHero(11), HeroCardType::Hero);
    EXPECT_EQ(card.textLevel->Text(), "Lv.7");
    EXPECT_EQ(card.textStar->Text(), "二星");  // rank 3 has two stars
}

TEST_F(HeroCardTest, AStarShowsItsSlotLockedOrNotAndOpensTheSkillPopup) {
    auto& star = Make<FortunaStar>("star");
    star.activateState = Child<CompositeStateHolder>(star, "activateState");
    heroview::EnsureStates(star.activateState, 2);
    const Hero& hero = *store().FindHero(11);  // constellation 2
    star.index = 1;
    star.UpdateSkill(hero);
    EXPECT_EQ(star.activateState->CurrentState(), 1);
    EXPECT_EQ(star.iconPath, SkillLogic::GetSkillIcon(hero.GetSkillId(1), 1));
    star.index = 2;
    star.UpdateSkill(hero);
    EXPECT_EQ(star.activateState->CurrentState(), 0);
    EXPECT_EQ(star.iconPath, SkillLogic::GetLockedSkillIcon(hero.GetSkillId(2)));

    HeroLogic::Instance().UpdateHeroList(0);
    HeroLogic::Instance().selectedHero = HeroLogic::Instance().heroList[0];
    auto* info = OpenLoaded<UIHeroInfo>();
    ASSERT_NE(info, nullptr);
    star.index = 4;
    star.OnClick();
    EXPECT_EQ(info->selectedSkillIndex, 4);
    EXPECT_TRUE(info->Ctrl()->popupSkill->ActiveSelf());
}

TEST_F(HeroCardTest, TheFigureShowsOnlyTheNewestRequestAndKeepsTheSkeletalFigureOfTheSameHero) {
    auto& figure = Make<HeroFigureContainer>("figure");
    figure.heroUIType = ConstHero::HERO_UI_HERO;
    // 1005 and 1006 have no skeletal figure: their still images.
    figure.ShowHero(1005);
    figure.ShowHero(1006);
    EXPECT_TRUE(figure.IsLoading());
    const std::string still = std::string(Paths::CHARACTER_PLOT_ROOT) + PropHero::Get(1006)->bigImage;
    EXPECT_EQ(figure.loadingPath, still);
    ASSERT_TRUE(host.RunUntil([&] { return !figure.IsLoading(); }, 30));
    EXPECT_EQ(figure.loadingPath, still);
    EXPECT_FALSE(figure.heroFigure);
    // The hero window's placement of the row.
    const PropHero& row = *PropHero::Get(1006);
    EXPECT_FLOAT_EQ(figure.GetTransform().LocalPosition().x, static_cast<float>(row.heroOffsetX));
    EXPECT_FLOAT_EQ(figure.GetTransform().LocalScale().x, static_cast<float>(row.heroScale));
    EXPECT_TRUE(figure.showBackground);

    // 1001's skeletal figure replaces the still; the same hero again keeps the instance and
    // runs only an armed fade-in.
    figure.ShowHero(1001);
    ASSERT_TRUE(host.RunUntil([&] { return !figure.IsLoading(); }, 30));
    ASSERT_TRUE(figure.heroFigure);
    HeroFigure* shown = figure.heroFigure.Get();
    EXPECT_TRUE(shown->background->ActiveSelf());
    figure.FadeIn(0.5f);
    figure.ShowHero(1001);
    EXPECT_FALSE(figure.IsLoading());
    EXPECT_FALSE(figure.fadeInFlag);
    EXPECT_EQ(figure.heroFigure.Get(), shown);
    // Back to a still: the skeletal figure goes.
    figure.ShowHero(1005);
    ASSERT_TRUE(host.RunUntil([&] { return !figure.IsLoading(); }, 30));
    EXPECT_FALSE(figure.heroFigure);
}

// A figure takes the place its slot gives it: the placed child stands about the slot's centre
// whatever edge the slot hangs from, the row's placement moves and scales it only as far as
// the slot has room, and the figure fills the placed child.
TEST_F(HeroCardTest, TheFigureStaysInsideItsSlot) {
    struct Case {
        const char* what;
        int32_t uiType;
        engine::Vec2 pivot, slot;
    };
    // Hero 1001: the hero window places it (20, -60) at 1.1, the draw window (0, -100) at 1.2.
    engine::GameObject& canvas = ui.Canvas();
    for (const Case c : {Case{"a slot hung from the top edge, room to spare", ConstHero::HERO_UI_HERO, {0.5f, 1}, {1242, 820}},
                         Case{"a slot smaller than the figure", ConstHero::HERO_UI_DRAW, {0.5f, 0.5f}, {260, 340}},
                         Case{"a slot just taller than the figure", ConstHero::HERO_UI_DRAW, {0, 0}, {700, 740}}}) {
        SCOPED_TRACE(c.what);
        engine::GameObject& slotObject = ui.Rect("slot", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, c.pivot, {0, 0}, c.slot);
        engine::GameObject& offsetObject = ui.Box("offset", slotObject, {0, 0}, {560, 720});
        auto& figure = slotObject.AddComponent<HeroFigureContainer>();
        figure.heroUIType = c.uiType;
        figure.offset = engine::Ref<engine::GameObject>(&offsetObject);
        figure.ShowHero(1001);
        ASSERT_TRUE(host.RunUntil([&] { return !figure.IsLoading(); }, 30));
        ASSERT_TRUE(figure.heroFigure);
        host.RunFrames(1);
        const engine::Rect slot = engine::RectOf(slotObject)->WorldRect();
        const engine::Rect placed = engine::RectOf(offsetObject)->WorldRect();
        EXPECT_GE(placed.XMin(), slot.XMin() - 0.5f);
        EXPECT_GE(placed.YMin(), slot.YMin() - 0.5f);
        EXPECT_LE(placed.XMax(), slot.XMax() + 0.5f);
        EXPECT_LE(placed.YMax(), slot.YMax() + 0.5f);
        // Moved from the slot's centre by no more than the row asks (screen pixels per unit: k).
        const float k = slot.width / c.slot.x;
        EXPECT_LE(std::fabs(placed.x + placed.width / 2 - (slot.x + slot.width / 2)), 20 * k + 0.5f);
        EXPECT_LE(std::fabs(placed.y + placed.height / 2 - (slot.y + slot.height / 2)), 100 * k + 0.5f);
        const engine::Rect shown = engine::RectOf(figure.heroFigure->GetGameObject())->WorldRect();
        EXPECT_NEAR(shown.width, placed.width, 0.5f);
        EXPECT_NEAR(shown.height, placed.height, 0.5f);
        engine::Scene::Current().DestroyImmediate(slotObject);
    }
}

TEST(ElementFilterCellTest, CellsLieOnTheArc) {
    const engine::Vec3 middle = ElementFilterCell::RestingPlace(0.5f);
    EXPECT_FLOAT_EQ(middle.x, 0);
    EXPECT_FLOAT_EQ(middle.y, 0);
    const engine::Vec3 first = ElementFilterCell::RestingPlace(0);
    EXPECT_FLOAT_EQ(first.x, 320 - 320 * std::cos(1.7f));
    EXPECT_FLOAT_EQ(first.y, 320 * std::sin(1.7f));
}

// The open wheel shows its front half: a cell turned past a quarter turn stands on the far
// side (beyond the screen's edge, where the wheel's centre is) and neither shows nor takes a
// press; turned back to the front, it does both again.
TEST_F(HeroCardTest, TheOpenWheelShowsAndTakesPressesOnItsFrontSideOnly) {
    engine::GameObject& canvas = ui.Canvas();
    engine::GameObject& object = ui.Box("cell", canvas, {0, 0}, {130, 130});
    object.AddComponent<engine::Image>();
    auto& cell = object.AddComponent<ElementFilterCell>();
    auto context = std::make_shared<CommonContext>();
    context->CustomData = EFCellState::Expand;
    cell.SetContext(context);
    const engine::EventSystem* events = engine::EventSystem::Current();
    ASSERT_NE(events, nullptr);
    struct Case {
        float position;
        bool front;
    };
    for (const Case c : {Case{0.5f, true}, Case{0.0f, false}, Case{1.0f, false}, Case{0.25f, true}, Case{0.75f, true}}) {
        cell.UpdatePosition(c.position);
        host.RunFrames(1);
        EXPECT_EQ(engine::CanvasGroup::AlphaOf(object) > 0.5f, c.front) << c.position;
        EXPECT_EQ(events->PressPoint(object).has_value(), c.front) << c.position;
    }
}

}  // namespace
