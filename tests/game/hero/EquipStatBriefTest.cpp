// Sub-stat lines of the enhancement side panel and the sub-stat carousel placement.

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/hero/EquipStatBrief.h"
#include "game/hero/HeroViewUtils.h"
#include "tests/game/hero/HeroTestSupport.h"

using namespace game;

namespace {

// Checks the text, colour markup and placement of sub-stat lines without opening a window. SetUp
// builds the line component by hand from scene objects, and the tests then feed it pieces made in
// memory and step the host to let the growth text run out.
class EquipStatBriefTest : public herotest::HeroTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(HeroTest::SetUp());
        messages->texts[9] = "+{0}";
        messages->texts[10] = "+{0}%";
        auto& object = engine::Scene::Current().CreateObject("brief");
        brief = &object.AddComponent<EquipStatBrief>();
        // Iterates over the addresses of the label fields, so each gets its own child label.
        for (auto* field : {&brief->textName, &brief->textName4, &brief->textValue}) {
            auto& child = engine::Scene::Current().CreateObject("label", &object);
            *field = &child.AddComponent<engine::Label>();
        }
        auto& holder = engine::Scene::Current().CreateObject("nameState", &object);
        brief->nameState = &holder.AddComponent<CompositeStateHolder>();
        // Two states are needed: 0 shows the short name label and 1 the long one.
        heroview::EnsureStates(brief->nameState, 2);
    }
    // Every piece gets uid 1, so pieces made here cannot be told apart by uid.
    static std::shared_ptr<Equip> Piece(std::vector<EquipStat> stats) {
        auto e = std::make_shared<Equip>();
        e->equipUid = 1;
        *e->stats = std::move(stats);
        return e;
    }
    EquipStatBrief* brief = nullptr;
};

TEST_F(EquipStatBriefTest, LinesShowNameAndValueAndTheGrowthForAWhile) {
    // Stat 5 is hp (a two-character name) as a multiplier: a percent line.
    auto piece = Piece({{5, 250, true, 0, 0}, {1, 10, false, 0, 0}});
    brief->UpdateEquipStat(piece, 0, 1);
    EXPECT_TRUE(brief->hasStat);
    EXPECT_EQ(brief->nameState->CurrentState(), 0);
    // Multipliers count in hundredths of a percent: 250 shows as 2.5%.
    EXPECT_EQ(brief->textValue->Text(), "+2.5%");
    (*piece->stats)[0].value = 400;
    auto growth = brief->PlayUpEffect(piece, 0);
    // The old value stays on show with the difference behind it: 400 - 250 = 150, shown as +1.5%.
    EXPECT_EQ(brief->textValue->Text(), "+2.5%<size=32><color=#1a942c>+1.5%</color></size>");
    host.Step(1000);
    // One more frame after the full second lets the task complete.
    host.Step(16);
    EXPECT_TRUE(growth.IsCompleted());
    EXPECT_EQ(brief->textValue->Text(), "+4%");

    // An unidentified line keeps its status text for the same piece and tab.
    brief->UpdateEquipStat(piece, 1, 1);
    EXPECT_EQ(brief->textName->Text(), "?");
    EXPECT_EQ(brief->textValue->Text(), "未激发");
    (*piece->stats)[1].value = 20;
    auto hidden = brief->PlayUpEffect(piece, 1);
    EXPECT_TRUE(brief->unchangTag);
    brief->UpdateEquipStat(piece, 1, 1);
    EXPECT_EQ(brief->textValue->Text(), "未激发<size=32><color=#1a942c>(未知的潜力变强了)</color></size>");
    // Another tab ends the hold, and the plain status text returns.
    brief->UpdateEquipStat(piece, 1, 2);
    EXPECT_EQ(brief->textValue->Text(), "未激发");

    // No sub-stat at the index hides the line; a name of three characters goes to the long one.
    brief->UpdateEquipStat(piece, 3, 1);
    EXPECT_FALSE(brief->hasStat);
    auto combo = Piece({{8, 100, true, 0, 0}});  // combo bonus
    brief->UpdateEquipStat(combo, 0, 1);
    EXPECT_EQ(brief->nameState->CurrentState(), 1);
    EXPECT_EQ(brief->textName4->Text(), "连击加成");
}

TEST(EquipStatCellTest, TheCentreCellIsSelectedAtFullSize) {
    const float c = 100;
    const auto centre = EquipStatCell::PlacementAt(0.5f, c);
    EXPECT_FLOAT_EQ(centre.x, 0);
    EXPECT_FLOAT_EQ(centre.scale, 1);
    EXPECT_TRUE(centre.selected);
    const auto near = EquipStatCell::PlacementAt(0.55f, c);
    EXPECT_TRUE(near.selected);
    // The scale falls with the distance from the centre: 1 - 0.05 = 0.95, and does not go below
    // 0.8.
    EXPECT_NEAR(near.scale, 0.95f, 1e-5);
    const auto far = EquipStatCell::PlacementAt(0.75f, c);
    EXPECT_FALSE(far.selected);
    EXPECT_FLOAT_EQ(far.scale, 0.8f);
    // 0.25 from the centre is 0.05 beyond the inner 0.2, so x is 0.05 × 500 × 0.8 + 100 = 120.
    EXPECT_NEAR(far.x, 0.05f * (c / 0.2f) * 0.8f + c, 1e-3);
}

}  // namespace
