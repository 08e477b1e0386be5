// Windows of the veteran account against the sandbox, pressed where they are drawn: the top
// bar's amounts with their unit on one line, the commission row after its first level, the
// temple's workshop icons, and a dispatch row whose countdown ends while it is watched.

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdCommission.pb.h"
#include "engine/ui/RectTransform.h"
#include "game/campaign/CommissionCell.h"
#include "game/campaign/UICommission.h"
#include "game/core/Game.h"
#include "game/explore/UIExplore.h"
#include "game/explore/UIMission.h"
#include "game/explore/UIQuestList.h"
#include "game/hero/UIEquipEnhance.h"
#include "game/hero/UITemple.h"
#include "game/homebase/UIWonderland.h"
#include "game/homebase/Wonderland.h"
#include "game/player/CurrencyDataManager.h"
#include "game/protocol/CmdCode.h"
#include "game/ui/ResourceBar.h"
#include "game/ui/UIMain.h"
#include "tests/game/e2e/SandboxTest.h"

namespace {

namespace CmdCode = game::CmdCode;
namespace Proto = game::Proto;

constexpr int32_t kGold = 4;

// The shown bar of currency `currency` under `root`, or null.
const game::ResourceBar* BarOf(const engine::GameObject& root, int32_t currency) {
    for (const game::ResourceBar* bar : root.GetComponentsInChildren<game::ResourceBar>())
        if (bar->GetGameObject().ActiveInHierarchy() && bar->rewardParam == currency && bar->textNum) return bar;
    return nullptr;
}

// The amount reads whole in its field: one line, no wider than the field.
void ExpectWholeOnOneLine(const engine::Label& amount) {
    EXPECT_EQ(amount.CurrentLayout().lines.size(), 1u) << amount.Text();
    EXPECT_LE(amount.PreferredWidth(), engine::RectOf(amount.GetGameObject())->Size().x) << amount.Text();
}

// The veteran with 62 480 gold: an amount of four figures and a unit.
class SandboxWindowsTest : public e2e::SandboxTest {
protected:
    SandboxWindowsTest()
        : SandboxTest("account.json", [](nlohmann::json& account) { account["replies"]["LoadCurrencyData"]["gold"] = 62480; }) {}

    // The explore hub, opened from the main screen's tab; null (the failure recorded) when it
    // did not open.
    game::UIExploreCtrl* OpenExplore() {
        if (!BootToMainScreen() || !Press(*ViewOf<game::UIMain>()->buttonExplore)) return nullptr;
        return UntilShown<game::UIExplore>();
    }

    // The shown row of commission `id` in the open quest list, or null.
    game::CommissionCell* CommissionRow(game::UIQuestListCtrl& list, int32_t id) {
        for (auto* cell : list.commissionList->VisibleCells())
            if (auto* row = dynamic_cast<game::CommissionCell*>(cell); row && row->commission.commissionId == id) return row;
        return nullptr;
    }
};

TEST_F(SandboxWindowsTest, TheTopBarShowsLargeAmountsWithTheirUnit) {
    ASSERT_TRUE(BootToMainScreen());
    auto* main = ViewOf<game::UIMain>();
    ASSERT_NE(main, nullptr);
    const game::ResourceBar* gold = BarOf(main->GetGameObject(), kGold);
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->textNum->Text(), "6.248万");
    ExpectWholeOnOneLine(*gold->textNum);

    // The home base keeps the main screen's bar over its scene.
    ASSERT_TRUE(Press(*main->buttonWonderland));
    ASSERT_TRUE(Until([&] {
        auto* homeBase = game::Game::Instance().Get<game::Wonderland>();
        return ViewOf<game::UIWonderland>() && homeBase && homeBase->Loaded();
    }));
    gold = BarOf(main->GetGameObject(), kGold);
    ASSERT_NE(gold, nullptr) << "no gold in the home base's top bar";
    EXPECT_EQ(gold->textNum->Text(), "6.248万");
    ExpectWholeOnOneLine(*gold->textNum);
}

// Commission 1 tells a story at each of its two levels: the first level's story pays its
// reward, and the row then names the stage of the second, whose go-to plays its story and
// finishes the commission, whether the list stayed open or was opened again.
TEST_F(SandboxWindowsTest, TheDailyTaskAfterItsCommissionNamesItsStageAndClaims) {
    ASSERT_TRUE(BootToMainScreen());
    ASSERT_TRUE(Press(ViewOf<game::UIMain>()->buttonQuestList));
    game::UIQuestListCtrl* list = UntilShown<game::UIQuestList>();
    ASSERT_NE(list, nullptr);
    game::CommissionCell* row = CommissionRow(*list, 1);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(Press(row->buttonGo));
    auto* offer = UntilShown<game::UICommission>();
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(Press(offer->buttonAccept));
    ASSERT_TRUE(ReadStoryUntil([&] { return ViewOf<game::UIReward>() != nullptr; }));
    const int64_t gold = game::CurrencyDataManager::Instance().GetCurrency(kGold);
    EXPECT_THAT(CloseRewards().rewards, testing::ElementsAre(Reward{3, kGold, 3000}));

    for (const bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "opened again" : "as it stayed open");
        if (reopened) {
            ASSERT_TRUE(Press(list->buttonBack));
            ASSERT_TRUE(Until([this] { return ViewOf<game::UIQuestList>() == nullptr; }));
            ASSERT_TRUE(Press(ViewOf<game::UIMain>()->buttonQuestList));
            list = UntilShown<game::UIQuestList>();
            ASSERT_NE(list, nullptr);
        }
        ASSERT_TRUE(Until([&] { return (row = CommissionRow(*list, 1)) && row->commission.level == 2; }));
        // The second level asks for stage 6 (the third of chapter 2) to be passed; the player
        // stands at stage 4.
        EXPECT_EQ(row->textCond->Text(), "通关第2章第3节");
        EXPECT_THAT(row->textCond->Text(), testing::Not(testing::HasSubstr("{")));
        EXPECT_EQ(row->textProgress->Text(), "4/6");
        EXPECT_TRUE(row->buttonGo->GetGameObject().ActiveInHierarchy());
    }

    // Its story is its task: the go-to plays it and the last level's reward finishes the commission.
    ASSERT_TRUE(Press(row->buttonGo));
    ASSERT_TRUE(ReadStoryUntil([&] { return ViewOf<game::UIReward>() != nullptr; }));
    EXPECT_THAT(CloseRewards().rewards, testing::ElementsAre(Reward{4, 13, 1}));
    EXPECT_EQ(game::CurrencyDataManager::Instance().GetCurrency(kGold), gold);
    const auto load = NextLoad<Proto::CmdLoadCommissionDataRspMsg>(CmdCode::LoadCommissionData);
    ASSERT_FALSE(load.commissionstates().empty());
    EXPECT_EQ(load.commissionstates(0).state(), 3);
    EXPECT_EQ(Count(CmdCode::CompleteCommission), 2);
    EXPECT_THAT(ServerNotes(), testing::IsEmpty());
}

TEST_F(SandboxWindowsTest, TheTempleGambleSaysItIsNotOffered) {
    game::UIExploreCtrl* hub = OpenExplore();
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(Press(hub->iconTemple->buttonExplore.Get()));
    game::UITempleCtrl* temple = UntilShown<game::UITemple>();
    ASSERT_NE(temple, nullptr);
    auto icon = [&](const std::string& func) -> game::TempleIcon* {
        for (game::TempleIcon* each : temple->GetGameObject().GetComponentsInChildren<game::TempleIcon>())
            if (each->func == func) return each;
        return nullptr;
    };
    ASSERT_NE(icon("Gamble"), nullptr);
    const auto before = Commands().size();
    ASSERT_TRUE(Press(icon("Gamble")->buttonTemple));
    EXPECT_TRUE(Until([] { return NoticeShows("该功能暂未开放"); }));
    EXPECT_EQ(ViewOf<game::UIEquipEnhance>(), nullptr);
    EXPECT_EQ(Commands().size(), before);

    // Identify opens the workbench, titled as the whole of it, on its identify tab.
    ASSERT_TRUE(Press(icon("Identify")->buttonTemple));
    game::UIEquipEnhanceCtrl* bench = UntilShown<game::UIEquipEnhance>();
    ASSERT_NE(bench, nullptr);
    EXPECT_EQ(bench->tabGroup->SelectedIndex(), 3);
    const engine::GameObject* title = FindShown(bench->GetGameObject(), "title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<engine::Label>()->Text(), "装备强化");
}

// Mission 2 (slot 1) runs until 00:45 of the sample day: watched to its end, its row turns to
// the claim, which pays the mission's reward.
TEST_F(SandboxWindowsTest, AMissionCellWhoseTimeEndsShowsItsClaim) {
    constexpr int64_t kFinish = 1767228300000;
    game::UIExploreCtrl* hub = OpenExplore();
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(Press(hub->iconMission->buttonExplore.Get()));
    game::UIMissionCtrl* missions = UntilShown<game::UIMission>();
    ASSERT_NE(missions, nullptr);
    game::MissionCell* running = nullptr;
    for (auto* cell : missions->missionList->VisibleCells())
        if (auto* row = dynamic_cast<game::MissionCell*>(cell); row && row->missionIndex == 1) running = row;
    ASSERT_NE(running, nullptr);
    ASSERT_EQ(running->missionState->CurrentState(), game::MissionCell::STATE_RUNNING);

    host.Clock().SetUtcMs(kFinish - 2500);
    Play(600);
    EXPECT_EQ(running->textRemainTime->Text(), "00:00:01");
    EXPECT_TRUE(running->buttonSpeedUp->GetGameObject().ActiveInHierarchy());
    Play(2500);
    EXPECT_EQ(running->missionState->CurrentState(), game::MissionCell::STATE_FINISHED);
    EXPECT_FALSE(running->buttonSpeedUp->GetGameObject().ActiveInHierarchy());

    const int64_t gold = game::CurrencyDataManager::Instance().GetCurrency(kGold);
    ASSERT_TRUE(Press(running->buttonComplete.Get()));
    ASSERT_TRUE(Until([&] { return game::CurrencyDataManager::Instance().GetCurrency(kGold) == gold + 5000; }));
    EXPECT_EQ(Count(CmdCode::SpeedUpMission), 0);
    EXPECT_THAT(ServerNotes(), testing::IsEmpty());
}

}  // namespace
