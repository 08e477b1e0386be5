// A tutorial guide over the team setup, with the production composition against the scripted
// server: it becomes due when the main screen opens, waits for the battle's team setup, sets
// the tutorial team, and highlights a hero cell and the assist cell of the setup window.

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"

#include "CmdGuide.pb.h"
#include "CmdHero.pb.h"
#include "game/battle/Gameplay.h"
#include "game/battleflow/BattleFlowCells.h"
#include "game/battleflow/GameplayLogic.h"
#include "game/battleflow/UIBattleSetting.h"
#include "game/campaign/GuideDataManager.h"
#include "game/campaign/GuideLogic.h"
#include "game/campaign/UIGuide.h"
#include "game/core/Game.h"
#include "game/explore/UIChallenge.h"
#include "game/protocol/CmdCode.h"
#include "game/ui/UIMain.h"
#include "tests/support/GameClient.h"

namespace {

using namespace game;

// Guide 4 is due once training is open (level 3); it waits for a battle's team setup, opens
// its overlay again (the preparation closed every window), puts heroes 1002 and 1001 on stands
// 1 and 3, masks the cell of hero 1002, circles the assist cell and waits for a tap.
constexpr const char* kGuides =
    "id|name|triggerCond|triggerParam1|triggerParam2|completeCond|completeParam1|completeParam2|nextGuide|nextGuideStep\r\n"
    "1|首次战斗|4|1|0|4|1|2|0|0\r\n"
    "4|编队|6|1|0|0|0|0|0|0\r\n";
constexpr const char* kSteps =
    "id|type|opData|param_0|param_1|param_2\r\n"
    "4|43||null|null|null\r\n"
    "4|22||null|null|null\r\n"
    "4|23|1,1002,3,1001|null|null|null\r\n"
    "4|24||1002|null|null\r\n"
    "4|38||null|null|null\r\n"
    "4|13||null|null|null\r\n";

const TeamHeroCell* CellOf(const UIBattleSetting& setting, bool assist, int32_t heroId) {
    for (const TeamHeroCell* cell : setting.Ctrl()->heroGridView->GetGameObject().GetComponentsInChildren<TeamHeroCell>())
        if (cell->GetGameObject().ActiveInHierarchy() && cell->itemData &&
            (assist ? cell->IsAssist() : cell->itemData->hero && cell->itemData->hero->heroId == heroId))
            return cell;
    return nullptr;
}

TEST(TeamSetupGuideTest, TheGuideWaitsForTheTeamSetupSetsTheTeamAndHighlightsItsCells) {
    testsupport::GameClient client(testsupport::ScriptedAccount::Veteran());
    client.PutTable("PropGuide.txt", kGuides);
    client.PutTable("PropGuideStep.txt", kSteps);
    client.server.Expect(CmdCode::GetAssistInfo).Reply(0, Proto::CmdGetAssistInfoRspMsg());
    client.server.Expect(CmdCode::CompleteGuide).Reply(0, Proto::CmdCompleteGuideRspMsg());
    ASSERT_TRUE(client.Boot());
    UIMain* main = client.WaitLoaded<UIMain>();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(client.Until([] { return GuideLogic::Instance().inGuide && GuideLogic::Instance().guideId == 4; }));
    ASSERT_NE(client.WaitLoaded<UIGuide>(), nullptr);

    // The player goes to a challenge battle's team setup.
    ASSERT_TRUE(client.Press(&main->Ctrl()->buttonChallenge->GetGameObject()));
    UIChallenge* challenge = client.WaitLoaded<UIChallenge>();
    ASSERT_NE(challenge, nullptr);
    ASSERT_TRUE(client.Press(&challenge->Ctrl()->buttonStart->GetGameObject()));
    UIBattleSetting* setting = client.WaitLoaded<UIBattleSetting>();
    ASSERT_NE(setting, nullptr);

    // Loaded: the tutorial team stands, hero 1002's cell is masked and the assist cell circled.
    UIGuide* overlay = client.WaitLoaded<UIGuide>();
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(client.Until([&] { return overlay->Ctrl()->buttonNext->GetGameObject().ActiveInHierarchy(); }));
    const auto& team = GameplayLogic::Instance().editingTeam;
    ASSERT_NE(team, nullptr);
    EXPECT_THAT(team->heroOrder, testing::ElementsAre(102, 101));
    const TeamHeroCell* hero = CellOf(*setting, false, 1002);
    const TeamHeroCell* assist = CellOf(*setting, true, 0);
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(assist, nullptr);
    ASSERT_EQ(overlay->masks.size(), 1u);
    // The hole and the circle stand on the middle of the cells as they are drawn.
    const engine::Vec2 heroMiddle = engine::RectOf(*hero)->WorldRect().Center();
    const engine::Vec2 assistMiddle = engine::RectOf(*assist)->WorldRect().Center();
    EXPECT_NEAR(overlay->masks[0]->Position().x, heroMiddle.x, 0.5f);
    EXPECT_NEAR(overlay->masks[0]->Position().y, heroMiddle.y, 0.5f);
    EXPECT_GT(overlay->masks[0]->Size().x, 0);
    EXPECT_TRUE(overlay->Ctrl()->circle->GetGameObject().ActiveInHierarchy());
    EXPECT_NEAR(overlay->Ctrl()->circle->Position().x, assistMiddle.x, 0.5f);
    EXPECT_NEAR(overlay->Ctrl()->circle->Position().y, assistMiddle.y, 0.5f);

    // Its tap ends the guide, which the server records.
    ASSERT_TRUE(client.Press(&overlay->Ctrl()->buttonNext->GetGameObject()));
    ASSERT_TRUE(client.Until([] { return GuideDataManager::Instance().IsGuideComplete(4); }));
    EXPECT_FALSE(GuideLogic::Instance().inGuide);
    EXPECT_TRUE(client.server.Unexpected().empty());
}

}  // namespace
