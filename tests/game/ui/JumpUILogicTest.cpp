#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/player/RewardLogic.h"
#include "game/ui/JumpUILogic.h"
#include "game/ui/UIMain.h"
#include "tests/game/ui/UiTestSupport.h"
#include "tests/support/PortStandIns.h"

using game::JumpUILogic;
using game::MainLogic;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

using uitest::PlainCtrl;
UITEST_WINDOW(UIEquipEnhance, PlainCtrl)
UITEST_WINDOW(UIDungeonStage, PlainCtrl)
UITEST_WINDOW(UIDungeonMap, PlainCtrl)
UITEST_WINDOW(UIStore, PlainCtrl)
UITEST_WINDOW(UIMission, PlainCtrl)
UITEST_WINDOW(UIChallenge, PlainCtrl)
UITEST_WINDOW(UIDraw, PlainCtrl)
// Two feature windows, one above the other, that a jump starts from.
UITEST_WINDOW(UIFeatureList, PlainCtrl)
UITEST_WINDOW(UIFeatureDetail, PlainCtrl)

class JumpUILogicTest : public uitest::UiTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(UiTest::SetUp());
        uitest::RegisterStubWindows(host);
        uitest::ShadowTemplateFiles(host, {"UIEquipEnhance"});
        auto& registry = game::UIWindowRegistry::Instance();
        registry.Register<UIEquipEnhance>();
        registry.Register<UIDungeonStage>();
        registry.Register<UIDungeonMap>();
        registry.Register<UIStore>();
        registry.Register<UIMission>();
        registry.Register<UIChallenge>();
        registry.Register<UIDraw>();
        for (const char* stand : {"UIStore", "UIDraw"}) uitest::UseStubTemplate(host, stand);
        auto record = [this](std::string what) { calls.push_back(std::move(what)); };
        testsupport::StandIn<game::HeroWindowsPort>().setEquipEnhance = [record](int32_t tab, int64_t uid) {
            record("enhance " + std::to_string(tab) + " " + std::to_string(uid));
        };
        testsupport::StandIn<game::ExploreModesPort>().setDungeon = [record](int32_t type, int32_t sub) {
            record("dungeon " + std::to_string(type) + " " + std::to_string(sub));
        };
        testsupport::StandIn<game::ShopPort>().changeStoreMain = [record](game::IUIView& store, int32_t tab) {
            // "loaded" is added only if the store window has finished loading by the time of the
            // call, so expecting it proves that the jump waits before it sets the tab.
            record(store.UIName() + " tab " + std::to_string(tab) + (Manager().IsLoaded("UIStore") ? " loaded" : ""));
        };
        testsupport::StandIn<game::ShopPort>().changeStore = [record](game::IUIView&, int32_t store) { record("store " + std::to_string(store)); };
        testsupport::StandIn<game::CampaignProgressPort>().setLastChapter = [record](int32_t chapter) { record("chapter " + std::to_string(chapter)); };
    }

    // The main screen in `state` with two feature windows open above it.
    void StartTwoLevelsDeep(int32_t state = MainLogic::STATE_HOME) {
        // Closing everything first lets the cases of a loop start alike. The state is set before
        // the main screen opens, and `calls` is emptied last, to drop whatever the opening
        // recorded.
        Manager().CloseAllUI();
        MainLogic::Instance().mainState = state;
        ASSERT_NE(OpenLoaded<game::UIMain>(), nullptr);
        ASSERT_NE(OpenLoaded<UIFeatureList>(), nullptr);
        ASSERT_NE(OpenLoaded<UIFeatureDetail>(), nullptr);
        calls.clear();
    }

    std::vector<std::string> OpenWindows() const {
        // The names come in the map's order, which the expectations write alphabetically. It says
        // nothing of which window lies on top: UIFeatureDetail is listed before UIFeatureList,
        // though it was opened later.
        std::vector<std::string> names;
        for (const auto& [name, window] : Manager().typeScreens) names.push_back(name);
        return names;
    }

    std::vector<std::string> calls;
};

TEST_F(JumpUILogicTest, EveryJumpReturnsToTheMainScreenThenOpensItsTarget) {
    struct Case {
        int32_t id, param1, param2;
        int64_t param3;
        std::vector<std::string> windows;  // open afterwards, by name
        std::vector<std::string> calls;
    };
    // The uid 9000000001 does not fit in 32 bits, so the first case also checks that param3 keeps
    // its width. For jumps 2 and 3, param1 chooses the branch: 2 opens the stage and 0 the map;
    // tab 1 also selects a store, tab 2 does not.
    const std::vector<Case> cases{
        {1, 3, 0, 9000000001, {"UIEquipEnhance", "UIMain"}, {"enhance 3 9000000001"}},
        {2, 2, 5, 0, {"UIDungeonStage", "UIMain"}, {"dungeon 2 5"}},
        {2, 0, 7, 0, {"UIDungeonMap", "UIMain"}, {}},
        {3, 1, 2, 0, {"UIMain", "UIStore"}, {"UIStore tab 1 loaded", "store 2"}},
        {3, 2, 2, 0, {"UIMain", "UIStore"}, {"UIStore tab 2 loaded"}},
        {4, 0, 0, 0, {"UIMain", "UIWonderland"}, {}},
        {5, 0, 0, 0, {"UIMain", "UIMap"}, {"chapter 0"}},
        {6, 0, 0, 0, {"UIMain", "UIMission"}, {}},
        {7, 0, 0, 0, {"UIChallenge", "UIMain"}, {}},
        {8, 0, 0, 0, {"UIDraw", "UIMain"}, {}},
    };
    for (const auto& c : cases) {
        StartTwoLevelsDeep();
        auto& rewards = game::RewardLogic::Instance();
        rewards.uiQueue.emplace_back();  // a reward popup waiting for the main screen
        auto jump = JumpUILogic::Instance().JumpUIAsync(c.id, c.param1, c.param2, c.param3);
        ASSERT_TRUE(host.RunUntil([&] { return jump.IsCompleted(); }, 20)) << "jump " << c.id;
        EXPECT_TRUE(rewards.uiQueue.empty()) << "jump " << c.id;
        EXPECT_THAT(OpenWindows(), ElementsAreArray(c.windows)) << "jump " << c.id;
        EXPECT_THAT(calls, ElementsAreArray(c.calls)) << "jump " << c.id;
        EXPECT_EQ(MainLogic::Instance().mainState, c.id == 4 ? 0 : 2) << "jump " << c.id;
    }
}

TEST_F(JumpUILogicTest, AnUnknownJumpDoesNothingAtAll) {
    // 0 and 9 lie just outside the known numbers 1 to 8. The few frames that follow give a jump
    // started by mistake time to show itself.
    for (int32_t id : {0, 9, -1}) {
        StartTwoLevelsDeep();
        JumpUILogic::Instance().JumpUI(id, 1, 1, 1);
        host.RunFrames(3);
        EXPECT_THAT(OpenWindows(), ElementsAre("UIFeatureDetail", "UIFeatureList", "UIMain")) << id;
        EXPECT_TRUE(calls.empty());
    }
}

TEST_F(JumpUILogicTest, TheHomeBaseJumpLeavesTheHeroTabAndTheBagStaysOpenUnderATarget) {
    StartTwoLevelsDeep(MainLogic::STATE_HERO);
    JumpUILogic::Instance().JumpUI(4, 0, 0, 0);
    host.RunFrames(3);
    EXPECT_THAT(OpenWindows(), ElementsAre("UIMain", "UIWonderland"));
    EXPECT_EQ(MainLogic::Instance().mainState, 0);

    StartTwoLevelsDeep(MainLogic::STATE_BAG);
    JumpUILogic::Instance().JumpUI(7, 0, 0, 0);
    host.RunFrames(3);
    // StartTwoLevelsDeep does not open UIBag itself: the window comes with the bag state and,
    // unlike the two feature windows, outlives the jump.
    EXPECT_THAT(OpenWindows(), ElementsAre("UIBag", "UIChallenge", "UIMain"));
    EXPECT_GT(Manager().GetUI("UIChallenge")->OpenOrder(), Manager().GetUI("UIBag")->OpenOrder());
}

TEST_F(JumpUILogicTest, AStoreJumpFromABattleLeavesTheBattleAndWaitsForTheMainScreen) {
    Manager().CloseAllUI();
    ASSERT_NE(OpenLoaded<UIFeatureDetail>(), nullptr);  // a battle window; no main screen
    // Asks for the main screen and returns without waiting for it to load, so the waiting is left
    // to the jump. The first entry in `calls` shows that the battle was left before the store was
    // touched.
    testsupport::StandIn<game::BattleEntryPort>().quitGameplaySimple = [this] {
        calls.push_back("battle left");
        Manager().OpenUI<game::UIMain>();
        return true;
    };
    auto jump = JumpUILogic::Instance().JumpUIAsync(3, 1, 2, 0);
    ASSERT_TRUE(host.RunUntil([&] { return jump.IsCompleted(); }, 20));
    EXPECT_THAT(calls, ElementsAre("battle left", "UIStore tab 1 loaded", "store 2"));
    EXPECT_THAT(OpenWindows(), ElementsAre("UIMain", "UIStore"));
}

}  // namespace
