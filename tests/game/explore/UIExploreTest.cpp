// The explore hub: each icon hidden, locked or open by its feature, a press on a locked icon
// telling why, an open one opening its mode, and the tutorial's highlight queries.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/config/PropFunctionality.h"
#include "game/explore/FunctionalityLogic.h"
#include "game/explore/DungeonLogic.h"
#include "game/explore/UIDungeonMap.h"
#include "game/explore/TrainLogic.h"
#include "game/explore/UIExplore.h"
#include "game/explore/UITrainMap.h"
#include "game/ui/RedDotRoot.h"
#include "game/ui/UIWindowRegistry.h"
#include "tests/game/explore/ExploreTestSupport.h"
#include "tests/game/ui/UiTestSupport.h"
#include "tests/support/PortStandIns.h"

using namespace game;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

namespace modes {
// Plain windows that carry the names of the modes, so a test can see that a mode opened without
// needing its real content. The nested namespace lets modes::UITrainMap and modes::UIDungeonMap
// stand beside the real classes of the same names.
UITEST_STANDIN(UITrainMap, uitest::PlainCtrl)
UITEST_STANDIN(UIDungeonMap, uitest::PlainCtrl)
UITEST_STANDIN(UITrial, uitest::PlainCtrl)
UITEST_STANDIN(UIMission, uitest::PlainCtrl)
UITEST_STANDIN(UITemple, uitest::PlainCtrl)
UITEST_STANDIN(UIFormLesson, uitest::PlainCtrl)
UITEST_STANDIN(UIComboChallenge, uitest::PlainCtrl)
UITEST_STANDIN(UITrainCombat, uitest::PlainCtrl)
UITEST_STANDIN(UIDungeonStage, uitest::PlainCtrl)
}  // namespace modes

class UIExploreTest : public uitest::UiTest {
protected:
    void SetUp() override {
        // Train needs level 3, Dungeon 6, Trial 5; Mission is test-only.
        tables.Put("PropFunctionality.txt",
                   "id|name|deployed|testOnly|needPlayerLevel|needChallengeStage\r\n"
                   "1|a|1|0|3|0\r\n2|b|1|0|5|0\r\n3|c|1|1|1|0\r\n4|d|1|0|6|0\r\n"
                   "1201|e|1|0|4|0\r\n1202|f|0|0|1|0\r\n1701|g|1|0|8|0\r\n1702|h|0|0|1|0\r\n"
                   "1703|i|1|0|1|0\r\n1704|j|1|0|1|0\r\n");
        // The feature table's text must be in place first; the table is loaded from it after the
        // base set-up.
        ASSERT_NO_FATAL_FAILURE(UiTest::SetUp());
        uitest::ShadowTemplateFiles(host, {"UITemple"});
        ASSERT_TRUE(Await(PropFunctionality::Load()));
        auto& registry = UIWindowRegistry::Instance();
        registry.Register<UIExplore>();
        registry.Register<modes::UITrainMap>();
        registry.Register<modes::UIDungeonMap>();
        registry.Register<modes::UITrial>();
        registry.Register<modes::UIMission>();
        registry.Register<modes::UITemple>();
        registry.Register<modes::UIFormLesson>();
        registry.Register<modes::UIComboChallenge>();
        registry.Register<modes::UITrainCombat>();
        registry.Register<UITrainMap>();
        registry.Register<UIDungeonMap>();
        registry.Register<modes::UIDungeonStage>();
        messages = exploretest::RecordingTexts::Install();
        // Level 3 is chosen to split the gates: it just meets Train's 3 and falls short of the
        // combo challenge's 4, Trial's 5, Dungeon's 6 and the stone kind's 8.
        ASSERT_TRUE(LoadPlayer("p", 3, 0));
    }

    [[nodiscard]] UIExplore* OpenHub() { return OpenLoaded<UIExplore>(); }
    // An unset reference counts as inactive, so an icon without that part fails an EXPECT_TRUE and
    // does not crash.
    static bool Active(const engine::Ref<engine::GameObject>& o) { return o && o->ActiveSelf(); }

    std::shared_ptr<exploretest::RecordingTexts> messages;
};

TEST_F(UIExploreTest, IconsShowTheirFeatureHiddenLockedOrOpen) {
    UIExplore* hub = OpenHub();
    ASSERT_NE(hub, nullptr);
    std::vector<std::string> keys;
    for (ExploreIcon* icon : hub->Icons()) keys.push_back(icon->explore);
    // ElementsAre also fixes the order and the number of icons, so a new or moved icon has to be
    // entered here.
    EXPECT_THAT(keys, ElementsAre("Train", "Dungeon", "Trial", "Mission", "Temple"));

    ExploreIcon* train = hub->GetByName("Train");
    EXPECT_TRUE(train->buttonExplore->GetGameObject().ActiveSelf());
    // An open icon differs from a locked one in three ways that must agree: no lock, the title
    // shown and the button's enable state on. Dungeon below shows the reverse of each.
    EXPECT_FALSE(Active(train->lockObj));
    EXPECT_TRUE(Active(train->titleObj));
    EXPECT_TRUE(train->buttonExplore->enableState);

    ExploreIcon* dungeon = hub->GetByName("Dungeon");
    EXPECT_TRUE(Active(dungeon->lockObj));
    EXPECT_FALSE(Active(dungeon->titleObj));
    // The disabled state is only a look: the button still takes a press, which the locked-icon
    // test uses to get the reason.
    EXPECT_FALSE(dungeon->buttonExplore->enableState);

    // Test-only in a build without test features.
    EXPECT_FALSE(hub->GetByName("Mission")->buttonExplore->GetGameObject().ActiveSelf());
    // No gate: the layout's look stays.
    ExploreIcon* temple = hub->GetByName("Temple");
    // A function id of 0 means the icon is tied to no row of the feature table, so no level can
    // lock it.
    EXPECT_EQ(temple->GetFuncId(), 0);
    EXPECT_TRUE(temple->buttonExplore->GetGameObject().ActiveSelf());
    EXPECT_EQ(hub->GetByName("temple"), nullptr);  // keys are case-sensitive
}

TEST_F(UIExploreTest, TheHubRecomputesItsLooksAtEveryOpening) {
    ASSERT_NE(OpenHub(), nullptr);
    // The hub is closed before the level changes and no event is fired, so only the next opening
    // can bring the new look. Level 6 meets Dungeon's gate exactly.
    Manager().CloseUI("UIExplore");
    Player::Me()->level = 6;
    // Taken afresh from the second opening; the first hub's pointer is not used after its close.
    UIExplore* hub = OpenHub();
    ASSERT_NE(hub, nullptr);
    EXPECT_FALSE(Active(hub->GetByName("Dungeon")->lockObj));
    EXPECT_TRUE(hub->GetByName("Dungeon")->buttonExplore->enableState);
}

TEST_F(UIExploreTest, ALockedIconTellsWhyAndAnOpenOneOpensItsMode) {
    UIExplore* hub = OpenHub();
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(Press(hub->GetByName("Dungeon")->buttonExplore));
    // A few frames pass before the check that nothing opened; checked at once, a window still on
    // its way would be missed.
    host.RunFrames(3);
    // The number after the text id is the level the feature needs, 6, not the player's level of 3.
    EXPECT_THAT(messages->shown, ElementsAre("2801:6"));
    EXPECT_FALSE(Manager().GetUI("UIDungeonMap"));

    // A tutorial highlight holds the hub still; the press opens the mode and frees it.
    const UIRect highlighted = hub->GetMaskRect("Train");
    EXPECT_GT(highlighted.width, 0);
    // The scrolling stops as a side effect of the mask query, so this must be read before the
    // press on Train turns it on again.
    EXPECT_FALSE(hub->Ctrl()->scrollRect->IsEnabled());
    ASSERT_TRUE(Press(hub->GetByName("Train")->buttonExplore));
    ASSERT_TRUE(host.RunUntil([] { return Manager().IsLoaded("UITrainMap"); }, 30));
    EXPECT_TRUE(hub->Ctrl()->scrollRect->IsEnabled());

    // Back on the hub (the mode's map lay over it), an icon with no gate opens its mode.
    ASSERT_TRUE(Manager().CloseUI("UITrainMap"));
    host.RunFrames(2);  // its view goes at the frame's end
    ASSERT_TRUE(Press(hub->GetByName("Temple")->buttonExplore));
    ASSERT_TRUE(host.RunUntil([] { return Manager().IsLoaded("UITemple"); }, 30));
    // Still only the message from the locked Dungeon: opening Train and Temple told the player
    // nothing.
    EXPECT_EQ(messages->shown.size(), 1u);
}

TEST_F(UIExploreTest, HighlightQueriesForAMissingIconChangeNothing) {
    UIExplore* hub = OpenHub();
    ASSERT_NE(hub, nullptr);
    // No icon has this key. The query must then leave the scrolling on, since there would be no
    // icon to press that could free the hub again.
    const UIRect none = hub->GetMaskRect("Arena");
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(none.y, 0);
    EXPECT_EQ(none.width, 0);
    EXPECT_EQ(none.height, 0);
    EXPECT_TRUE(hub->Ctrl()->scrollRect->IsEnabled());

    const UIRect circle = hub->GetCircleRect("Trial");
    // Trial is locked at level 3, yet it has a place on the hub and so a circle of real width.
    EXPECT_GT(circle.width, 0);
    EXPECT_TRUE(hub->Ctrl()->scrollRect->IsEnabled());  // the circle query leaves the hub free
}

TEST_F(UIExploreTest, TrainingModesFollowTheirGatesAndTheComboChallengeTakesTheLatestBest) {
    // Form lessons have no gate; the combo challenge needs level 4; training combat is not
    // deployed.
    int32_t bestCombo = 7;
    // The best combo is captured by reference and returned only for achievement 1; every other id
    // gives 0, so a query for the wrong achievement would show up in the final check.
    testsupport::StandIn<game::ExploreAchievementPort>().achievementValue = [&](int32_t id) { return id == 1 ? bestCombo : 0; };
    auto* map = OpenLoaded<UITrainMap>();
    ASSERT_NE(map, nullptr);
    TrainIcon* combat = map->GetByName("TrainCombat");
    // Its row asks only for level 1, which the player has, but is marked as not deployed; that
    // hides the whole icon where an unmet level would lock it.
    EXPECT_FALSE(combat->rootObj->ActiveSelf());
    TrainIcon* combo = map->GetByName("ComboChallenge");
    EXPECT_TRUE(Active(combo->lockObj));
    EXPECT_FALSE(combo->button->enableState);

    ASSERT_TRUE(Press(combo->button));
    host.RunFrames(3);
    EXPECT_THAT(messages->shown, ElementsAre("2801:4"));
    // The press on the locked mode must only give the reason, here the needed level 4.
    EXPECT_FALSE(Manager().GetUI("UIComboChallenge"));

    ASSERT_TRUE(Press(map->GetByName("FormLesson")->button));
    ASSERT_TRUE(host.RunUntil([] { return Manager().IsLoaded("UIFormLesson"); }, 30));
    EXPECT_TRUE(Manager().IsLoaded<UITrainMap>());  // the map stays under the mode

    Player::Me()->level = 4;
    // The map is opened again after the level rises to 4, so its icons are worked out with the
    // combo challenge's gate met.
    Manager().CloseUI<UITrainMap>();
    map = OpenLoaded<UITrainMap>();
    ASSERT_NE(map, nullptr);
    bestCombo = 12;  // risen while the map was open
    // Called only for its effect of stopping the scroll; the rectangle is not needed. The press
    // below must undo it.
    map->GetMaskRect("ComboChallenge");
    EXPECT_FALSE(map->Ctrl()->scrollRect->IsEnabled());
    ASSERT_TRUE(Press(map->GetByName("ComboChallenge")->button));
    ASSERT_TRUE(host.RunUntil([] { return Manager().IsLoaded("UIComboChallenge"); }, 30));
    // The value must be read when the icon is pressed: 12 is the current best, while 7 would be
    // the one from when the map opened.
    EXPECT_EQ(TrainLogic::Instance().maxCombo, 12);
    EXPECT_TRUE(map->Ctrl()->scrollRect->IsEnabled());
    EXPECT_EQ(map->GetMaskRect("Arena"), UIRect{});
}

TEST_F(UIExploreTest, DungeonKindsOpenTheStageWindowWithTheKindChosenAndNoStone) {
    // The stone kind needs level 8; the equipment kind is not deployed; gold has no gate.
    DungeonLogic::Instance().dungeonSubType = 301;
    auto* map = OpenLoaded<UIDungeonMap>();
    ASSERT_NE(map, nullptr);
    // Not deployed, so the equipment kind is hidden although its level of 1 is met; the stone kind
    // below is deployed but needs level 8, so it is shown locked.
    EXPECT_FALSE(map->GetByName("Equip")->rootObj->ActiveSelf());
    DungeonIcon* stone = map->GetByName("Stone");
    EXPECT_TRUE(Active(stone->lockObj));
    ASSERT_TRUE(Press(stone->button));
    host.RunFrames(3);
    EXPECT_THAT(messages->shown, ElementsAre("2801:8"));
    EXPECT_FALSE(Manager().GetUI("UIDungeonStage"));

    map->GetMaskRect("Gold");
    ASSERT_TRUE(Press(map->GetByName("Gold")->button));
    ASSERT_TRUE(host.RunUntil([] { return Manager().IsLoaded("UIDungeonStage"); }, 30));
    EXPECT_EQ(DungeonLogic::Instance().dungeonType, 1);
    // The test began with stone 301 chosen. Choosing a kind must clear it, or the stage window
    // would open with a stone left over from an earlier visit.
    EXPECT_EQ(DungeonLogic::Instance().dungeonSubType, 0);
    EXPECT_TRUE(map->Ctrl()->scrollRect->IsEnabled());

    ASSERT_TRUE(Press(map->Ctrl()->buttonBack));
    ASSERT_TRUE(host.RunUntil([] { return !Manager().GetUI("UIDungeonMap"); }, 30));
}

// A locked kind's icon names the kind and says it is locked on lines of their own, both on
// the icon.
TEST_F(UIExploreTest, ALockedDungeonShowsItsNameApartFromItsLock) {
    auto* map = OpenLoaded<UIDungeonMap>();
    ASSERT_NE(map, nullptr);
    // Two frames run before any rectangle is measured, so that the positions read are those of the
    // drawn map.
    host.RunFrames(2);
    DungeonIcon* stone = map->GetByName("Stone");
    ASSERT_NE(stone, nullptr);
    ASSERT_TRUE(Active(stone->lockObj));
    // World rectangles put the icon and the labels nested under its lock in one coordinate space,
    // so their edges can be compared directly.
    const engine::Rect icon = engine::RectOf(stone->button->GetGameObject())->WorldRect();
    std::vector<engine::Rect> lines;
    for (const char* part : {"lockName", "lockText"}) {
        SCOPED_TRACE(part);
        engine::GameObject* shown = stone->lockObj->FindDescendant(part);
        ASSERT_NE(shown, nullptr);
        // Asks about the parents too, unlike the check of the lock object's own flag above: a
        // label under a hidden parent would not be seen by the player.
        ASSERT_TRUE(shown->ActiveInHierarchy());
        EXPECT_FALSE(shown->GetComponent<engine::Label>()->Text().empty());
        const engine::Rect r = engine::RectOf(*shown)->WorldRect();
        EXPECT_TRUE(r.XMin() >= icon.XMin() && r.XMax() <= icon.XMax() && r.YMin() >= icon.YMin() && r.YMax() <= icon.YMax());
        lines.push_back(r);
    }
    // The two lines may stand in either order and may touch, but not overlap: spans 0..20 and
    // 20..40 pass, 0..21 and 20..40 fail. A failed ASSERT in the loop leaves the test, so both
    // entries exist here.
    EXPECT_TRUE(lines[0].YMax() <= lines[1].YMin() || lines[1].YMax() <= lines[0].YMin())
        << "the name spans " << lines[0].YMin() << ".." << lines[0].YMax() << ", the lock " << lines[1].YMin() << ".."
        << lines[1].YMax();
}

}  // namespace
