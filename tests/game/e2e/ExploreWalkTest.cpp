// The explore screens of the sample account, pressed where they are drawn on the running
// client's composition: the quest list's activeness bar and flowers with a flower claimed and
// the achievements' complete-all; a dispatch mission started from the list through the start
// window (a hero picked, quick set, go) and then counting down; and the challenge map's spot of
// the next stage leading to the challenge window and the battle's start.

#include <algorithm>
#include <set>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdMission.pb.h"
#include "game/battleflow/UIAssist.h"
#include "game/battleflow/UIBattleSetting.h"
#include "game/core/TimeUtils.h"
#include "game/explore/MissionDataManager.h"
#include "game/explore/MissionLogic.h"
#include "game/explore/UIChallenge.h"
#include "game/explore/UIChallengeMap.h"
#include "game/explore/DungeonLogic.h"
#include "game/explore/UIDungeon.h"
#include "game/explore/UIFormLesson.h"
#include "game/explore/UITrain.h"
#include "game/explore/UIExplore.h"
#include "game/explore/UIMission.h"
#include "game/explore/UIMissionStart.h"
#include "game/explore/UIQuestList.h"
#include "game/protocol/CmdCode.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIMain.h"
#include "tests/game/e2e/E2eSession.h"

namespace {

using namespace game;
using testing::ElementsAre;

class ExploreWalkTest : public e2e::E2eSession {
protected:
    std::vector<int32_t> FlowerLooks(const UIQuestList& list) {
        std::vector<int32_t> looks;
        for (const auto& flower : list.Flowers()) looks.push_back(flower.look ? flower.look->CurrentState() : -1);
        return looks;
    }
    // The shown row of `list` at `index`, or null.
    template <class CellT, class List>
    static CellT* RowAt(List& list, int32_t index) {
        for (auto* cell : list.VisibleCells())
            if (cell->Index == index) return dynamic_cast<CellT*>(cell);
        return nullptr;
    }
    template <class Req>
    Req Sent(int32_t cmd) {
        Req req;
        const auto sent = Requests(cmd);
        EXPECT_FALSE(sent.empty());
        if (!sent.empty()) req.ParseFromArray(sent.back().body.data(), static_cast<int>(sent.back().body.size()));
        return req;
    }
};

TEST_F(ExploreWalkTest, TheQuestListClaimsAFlowerAndCompletesEveryReachedAchievement) {
    ASSERT_TRUE(BootToMainScreen());
    ASSERT_TRUE(Press(ViewOf<UIMain>()->buttonQuestList));
    UIQuestListCtrl* view = UntilShown<UIQuestList>();
    ASSERT_NE(view, nullptr);
    UIQuestList& list = *UIManager::Instance().GetUI<UIQuestList>();

    // 40 points of activeness, one tier taken: the bar past the first commission's share, the
    // first flower received and the second claimable.
    EXPECT_NEAR(view->imageProgress->FillAmount(), 0.32f + 0.68f * 15 / 75, 1e-4f);
    EXPECT_THAT(FlowerLooks(list), ElementsAre(2, 1, 0, 0, 0));
    std::vector<int32_t> rows;
    for (const auto& commission : list.CommissionList()) rows.push_back(commission.commissionId);
    EXPECT_THAT(rows, ElementsAre(1, 2));

    ASSERT_TRUE(Press(list.Flowers()[1].button));
    ASSERT_TRUE(Until([this] { return Count(CmdCode::TakeDailyActiveReward) == 1; }));
    ASSERT_TRUE(Until([&] { return FlowerLooks(list) == std::vector<int32_t>{2, 2, 0, 0, 0}; }));
    EXPECT_FALSE(list.Flowers()[1].button->Interactable());

    // The achievements' tab: task 2's second level is reached, so complete-all shows.
    StateButtonGroup& tabs = *view->tabGroup;
    ASSERT_GE(tabs.stateButtons.size(), 2u);
    ASSERT_TRUE(Press(tabs.stateButtons[1].Get()));
    EXPECT_EQ(view->tabState->CurrentState(), 1);
    ASSERT_TRUE(view->buttonCompleteAll->GetGameObject().ActiveInHierarchy());
    const auto& items = list.AchievementTaskList();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front().taskId, 2);
    EXPECT_TRUE(items.front().condComplete) << "the claimable level leads the list";
    ASSERT_TRUE(Press(view->buttonCompleteAll));
    ASSERT_TRUE(Until([this] { return Count(CmdCode::CompleteAllAchievementTask) == 1; }));
}

TEST_F(ExploreWalkTest, AMissionStartsFromItsStartWindowAndItsSlotCountsDown) {
    ASSERT_TRUE(BootToMainScreen());
    ASSERT_TRUE(Press(*ViewOf<UIMain>()->buttonExplore));
    UIExploreCtrl* hub = UntilShown<UIExplore>();
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(Press(hub->iconMission->buttonExplore.Get()));
    UIMissionCtrl* missions = UntilShown<UIMission>();
    ASSERT_NE(missions, nullptr);

    // Finished first, then the offered ones by quality (mission 4 in slot 3), then the running.
    MissionCell* offered = missions->missionList->GetCellByIndex(1);
    ASSERT_NE(offered, nullptr);
    EXPECT_EQ(offered->missionIndex, 3);
    EXPECT_EQ(offered->missionState->CurrentState(), MissionCell::STATE_IDLE);
    ASSERT_TRUE(Press(offered->buttonStart.Get()));
    UIMissionStartCtrl* start = UntilShown<UIMissionStart>();
    ASSERT_NE(start, nullptr);
    UIMissionStart& window = *UIManager::Instance().GetUI<UIMissionStart>();

    // Mission 4 wants fire and life; heroes away on the other slots are not offered.
    EXPECT_EQ(MissionLogic::Instance().missionHeros.size(), 2u);
    std::set<int64_t> offeredHeroes;
    for (const auto& item : window.List()) offeredHeroes.insert(item->hero->heroUid);
    EXPECT_EQ(offeredHeroes, (std::set<int64_t>{100, 101, 104, 105, 106}));
    // Both places still want their heroes: the start, drawn grey, says which and sends nothing.
    ASSERT_TRUE(Press(start->buttonStart));
    EXPECT_TRUE(Until([] { return NoticeShows("还需上阵火、生属性的英雄"); }));
    EXPECT_EQ(Count(CmdCode::StartMission), 0);

    // A life hero picked by hand takes the first place and moves the cursor on.
    auto at = std::find_if(window.List().begin(), window.List().end(), [](const auto& item) { return item->hero->heroUid == 106; });
    ASSERT_NE(at, window.List().end());
    const auto index = static_cast<int32_t>(at - window.List().begin());
    start->missionSendGridView->JumpTo(index, Alignment::Middle);
    Play(50);
    MissionSendHeroCell* pick = RowAt<MissionSendHeroCell>(*start->missionSendGridView, index);
    ASSERT_NE(pick, nullptr);
    ASSERT_TRUE(Press(pick));
    ASSERT_TRUE(MissionLogic::Instance().missionHeros[0].hero);
    EXPECT_EQ(MissionLogic::Instance().missionHeros[0].hero->heroUid, 106);
    EXPECT_EQ(window.EditingIndex(), 1);

    // Quick set puts the fire hero first and the list's first life hero (the main character)
    // second; the start opens.
    ASSERT_TRUE(Press(start->buttonQuickSet));
    const auto& places = MissionLogic::Instance().missionHeros;
    ASSERT_TRUE(places[0].hero && places[1].hero);
    EXPECT_EQ(places[0].hero->heroUid, 101);
    EXPECT_EQ(places[1].hero->heroUid, 100);
    ASSERT_TRUE(start->buttonStart->Interactable());
    ASSERT_TRUE(Press(start->buttonStart));
    ASSERT_TRUE(Until([this] { return Count(CmdCode::StartMission) == 1; }));
    auto sent = Sent<Proto::CmdStartMissionReqMsg>(CmdCode::StartMission);
    EXPECT_EQ(sent.index(), 3);
    EXPECT_THAT(sent.heroes(), ElementsAre(101, 100));
    ASSERT_TRUE(Until([] { return !UIManager::Instance().GetUI<UIMissionStart>(); }));

    // The server reports the slot running (six hours); the row counts down.
    Proto::CmdPushUpdateMissionRspMsg running;
    auto* slot = running.add_missions();
    slot->set_index(3);
    slot->set_missionid(4);
    slot->set_finishtime(TimeUtils::GetTimeStamp() + 6 * 3600 * 1000);
    slot->add_heroes(101);
    slot->add_heroes(106);
    client.server.Push(CmdCode::PushUpdateMission, running);
    MissionCell* counting = nullptr;
    ASSERT_TRUE(Until([&] {
        for (auto* cell : missions->missionList->VisibleCells())
            if (auto* row = dynamic_cast<MissionCell*>(cell); row && row->missionIndex == 3) counting = row;
        return counting && counting->missionState->CurrentState() == MissionCell::STATE_RUNNING;
    }));
    const std::string first = counting->textRemainTime->Text();
    EXPECT_EQ(first.substr(0, 3), "05:");
    Play(3000);
    EXPECT_LT(counting->textRemainTime->Text(), first);
}

TEST_F(ExploreWalkTest, TheChallengeMapsSpotOfTheNextStageLeadsToItsStart) {
    ASSERT_TRUE(BootToMainScreen());
    UIManager::Instance().OpenUI<UIChallengeMap>();
    UIChallengeMapCtrl* map = UntilShown<UIChallengeMap>();
    ASSERT_NE(map, nullptr);
    // Five stages: one piece, its spots from stage 1; none is passed yet.
    EXPECT_THAT(UIManager::Instance().GetUI<UIChallengeMap>()->Pieces(), ElementsAre(0));
    ChallengeMapPieceCell* piece = dynamic_cast<ChallengeMapPieceCell*>(map->mapPieceList->VisibleCells().front());
    ASSERT_NE(piece, nullptr);
    ASSERT_NE(piece->mapPiece, nullptr);
    ChallengeMapLocation* first = piece->mapPiece->locations.at(0);
    ChallengeMapLocation* second = piece->mapPiece->locations.at(1);
    EXPECT_EQ(first->stageId, 1);
    EXPECT_EQ(first->stageState->CurrentState(), ChallengeMapLocation::STATE_CURRENT);
    EXPECT_EQ(second->stageState->CurrentState(), ChallengeMapLocation::STATE_LOCKED);
    EXPECT_FALSE(piece->mapPiece->locations.at(5)->GetGameObject().ActiveSelf()) << "no stage 6";

    ASSERT_TRUE(Press(first->buttonStage));
    UIChallengeCtrl* challenge = UntilShown<UIChallenge>();
    ASSERT_NE(challenge, nullptr);
    ASSERT_TRUE(Press(challenge->buttonStart));
    UIBattleSettingCtrl* setting = UntilShown<UIBattleSetting>(20000);
    ASSERT_NE(setting, nullptr);
    // The setup is pressable once the battle has loaded under its loading window.
    ASSERT_TRUE(Until([] { return UIManager::Instance().GetUI<UILoading>() == nullptr; }, 20000));
    ASSERT_TRUE(Press(setting->buttonStartBattle));
    Play(300);
    if (UINoAssistConfirmCtrl* reminder = ViewOf<UINoAssistConfirm>()) ASSERT_TRUE(Press(reminder->buttonOK));
    ASSERT_TRUE(Until([this] { return Count(CmdCode::StartGameplayChallenge) == 1; }));
}

// The spare lists of the dungeon kinds and of the training modes (no screen opens them): a
// pressed row opens its own window and the list closes; the training list's last row is a
// placeholder that opens nothing.
TEST_F(ExploreWalkTest, TheSpareDungeonAndTrainingListsOpenThePressedRowsWindow) {
    ASSERT_TRUE(BootToMainScreen());
    UIManager::Instance().OpenUI<UIDungeon>();
    UIDungeonCtrl* dungeons = UntilShown<UIDungeon>();
    ASSERT_NE(dungeons, nullptr);
    EXPECT_THAT(UIManager::Instance().GetUI<UIDungeon>()->DungeonList(), ElementsAre(1, 2, 3, 4));
    DungeonCell* experience = RowAt<DungeonCell>(*dungeons->dungeonList, 1);
    ASSERT_NE(experience, nullptr);
    ASSERT_TRUE(Press(experience));
    ASSERT_NE(UntilShown<UIDungeonStage>(), nullptr);
    EXPECT_EQ(DungeonLogic::Instance().dungeonType, 2);
    EXPECT_TRUE(Until([] { return !UIManager::Instance().GetUI<UIDungeon>(); }));

    UIManager::Instance().OpenUI<UITrain>();
    UITrainCtrl* modes = UntilShown<UITrain>();
    ASSERT_NE(modes, nullptr);
    const std::vector<int32_t> rows = UIManager::Instance().GetUI<UITrain>()->TrainList();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows.front(), UITrain::TRAIN_FORM_LESSON);
    EXPECT_EQ(rows.back(), 0);
    const int32_t last = static_cast<int32_t>(rows.size()) - 1;
    modes->trainList->JumpTo(last, Alignment::Lower);
    Play(50);
    TrainCell* placeholder = RowAt<TrainCell>(*modes->trainList, last);
    ASSERT_NE(placeholder, nullptr);
    ASSERT_TRUE(Press(placeholder));
    Play(100);
    EXPECT_NE(UIManager::Instance().GetUI<UITrain>(), nullptr) << "the placeholder row opens nothing";
    modes->trainList->JumpTo(0, Alignment::Upper);
    Play(50);
    TrainCell* lessons = RowAt<TrainCell>(*modes->trainList, 0);
    ASSERT_NE(lessons, nullptr);
    ASSERT_TRUE(Press(lessons));
    ASSERT_NE(UntilShown<UIFormLesson>(), nullptr);
    EXPECT_TRUE(Until([] { return !UIManager::Instance().GetUI<UITrain>(); }));
}

}  // namespace
