// The hero list, hero window, rank-up and reveal windows: what they show and what they send.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdPlayer.pb.h"
#include "CmdSkill.pb.h"
#include "game/config/PropElement.h"
#include "game/config/PropSkill.h"
#include "game/hero/HeroLogic.h"
#include "game/hero/UIHeroInfo.h"
#include "game/hero/UIHeroList.h"
#include "game/hero/UIHeroRankUp.h"
#include "game/hero/UINewHero.h"
#include "game/player/PlayerDataManager.h"
#include "game/ui/UIFeatureHooks.h"
#include "tests/game/hero/HeroTestSupport.h"

using namespace game;
using herotest::HeroData;
using herotest::Roster;
using herotest::TeamData;

namespace {

class HeroWindowsTest : public herotest::HeroTest {
protected:
    void SetUp() override {
        HeroTest::SetUp();
        InitUI();
        messages->texts[4] = "零一二三四五六七八九十";
        messages->texts[402] = "{0}星";
        messages->texts[403] = "{0}阶";
        messages->texts[404] = "玩家等级{0}级解锁";
        messages->texts[405] = "收集：{0}/{1}";
        messages->texts[2302] = "需先激活{0}：{1}";
        messages->texts[2303] = "激活";
        UIFeatureHooks::Instance().guide.checkNextStep = [this](int32_t condition, const std::string& text) {
            guide.emplace_back(condition, text);
        };
    }
    void LoadPlayer(int32_t level) {
        Proto::CmdLoadPlayerDataRspMsg reply;
        reply.mutable_player()->set_id(1);
        reply.mutable_player()->set_level(level);
        server.Expect(CmdCode::LoadPlayerData).Reply(0, reply);
        auto task = PlayerDataManager::Instance().LoadData();
        ASSERT_TRUE(Await(task));
    }
    // 11: 1001 (fire, quality 3) level 10; 12: 1002 (water) level 20 (the cap); 13: 1003 (wind).
    void Join(int32_t heroExp, int32_t playerLevel) {
        LoadPlayer(playerLevel);
        ASSERT_TRUE(LoadRoster(0, Roster({HeroData(11, 1001, 10, 1, {}, 1), HeroData(12, 1002, 20), HeroData(13, 1003)},
                                         {TeamData(1, {12}, {{0, 12}})}, 1, heroExp)));
    }
    UIHeroInfo* OpenInfoOn(int64_t uid) {
        auto* list = OpenLoaded<UIHeroList>();
        auto& heroList = HeroLogic::Instance().heroList;
        for (size_t i = 0; i < heroList.size(); ++i)
            if (heroList[i]->hero->heroUid == uid) list->OnHeroCellClicked(static_cast<int32_t>(i));
        return WaitLoaded<UIHeroInfo>();
    }
    std::vector<std::pair<int32_t, std::string>> guide;
};

TEST_F(HeroWindowsTest, TheListFiltersByElementAndCountsOwnedAgainstDeployed) {
    Join(0, 1);
    auto* list = OpenLoaded<UIHeroList>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(HeroLogic::Instance().heroList.size(), 3u);
    const std::string count = "收集：3/" + std::to_string(HeroLogic::GetHeroMaxCount());
    EXPECT_EQ(list->Ctrl()->textHeroCount->Text(), count);
    list->OnSelementSelectChanged(3);  // element 1, fire
    ASSERT_EQ(HeroLogic::Instance().heroList.size(), 1u);
    EXPECT_EQ(HeroLogic::Instance().heroList[0]->hero->heroUid, 11);
    EXPECT_EQ(list->Ctrl()->textElement->Text(), PropElement::Get(1)->name);
    EXPECT_EQ(list->Ctrl()->textHeroCount->Text(), count);
    list->OnSelementSelectChanged(0);
    EXPECT_EQ(list->Ctrl()->textElement->Text(), "金兰");
    EXPECT_EQ(HeroLogic::Instance().heroList.size(), 3u);

    // The tutorial's hero highlight brings that hero to the front.
    list->GetHeroMaskRect(1003);
    EXPECT_EQ(HeroLogic::Instance().heroList[0]->hero->heroUid, 13);
    EXPECT_EQ(HeroLogic::Instance().heroList.size(), 3u);
    EXPECT_TRUE(list->scrollLocked);

    // The team button closes the list and starts the team setup.
    bool teamSetup = false;
    HeroLogic::Instance().openTeamSetting = [&] { teamSetup = true; };
    list->Ctrl()->buttonTeam->onClick.Fire();
    EXPECT_TRUE(teamSetup);
    host.Step();
    EXPECT_FALSE(IsOpen<UIHeroList>());
}

TEST_F(HeroWindowsTest, TheHeroWindowShowsTheCachedKeysAndTheLevelTabStates) {
    Join(5000, 1);
    auto* info = OpenInfoOn(11);
    ASSERT_NE(info, nullptr);
    const HeroSortData& keys = HeroLogic::Instance().selectedHero->GetSortData();
    EXPECT_EQ(info->Ctrl()->textAttack->Text(), std::to_string(keys.attack));
    EXPECT_EQ(info->Ctrl()->textHeroStore->Text(), "评分 " + std::to_string(keys.score));
    EXPECT_EQ(info->Ctrl()->textTitle->Text(), "等级：10");
    // Row 11 needs player level 5: state 1 with text 404; the button stays.
    EXPECT_EQ(info->Ctrl()->levelUpState->CurrentState(), 1);
    EXPECT_EQ(info->Ctrl()->textStageLimit->Text(), "玩家等级5级解锁");
    EXPECT_TRUE(info->Ctrl()->buttonLevelUp->GetGameObject().ActiveSelf());
    EXPECT_EQ(info->Ctrl()->needExpState->CurrentState(), 0);

    // Level-up: the request, the server's level, the guide report.
    Proto::CmdLevelUpHeroRspMsg reply;
    reply.set_level(11);
    reply.set_heroexp(3800);
    server.Expect(CmdCode::LevelUpHero).Reply(0, reply);
    info->OnLevelUpClick();
    ASSERT_TRUE(host.RunUntilIo([&] { return info->Ctrl()->textTitle->Text() == "等级：11"; }));
    EXPECT_THAT(guide, testing::Contains(std::pair<int32_t, std::string>{4, "UIHeroInfo,LevelUp"}));

    // The next hero (12) is at the cap: state 2, no button.
    info->SelectHero(0);  // 12 leads the default order (battle team)
    EXPECT_EQ(HeroLogic::Instance().selectedHero->hero->heroUid, 12);
    EXPECT_EQ(info->Ctrl()->levelUpState->CurrentState(), 2);
    EXPECT_FALSE(info->Ctrl()->buttonLevelUp->GetGameObject().ActiveSelf());
}

TEST_F(HeroWindowsTest, AShortPoolShowsError401AndStillReportsToTheGuide) {
    Join(10, 5);
    auto* info = OpenInfoOn(11);
    info->OnLevelUpClick();
    host.RunFrames(3);
    EXPECT_EQ(server.Count(CmdCode::LevelUpHero), 0);
    EXPECT_EQ(ShownErrors(), (std::vector<std::string>{"401"}));
    EXPECT_THAT(guide, testing::Contains(std::pair<int32_t, std::string>{4, "UIHeroInfo,LevelUp"}));
}

TEST_F(HeroWindowsTest, RankUpGoesThroughTheConfirmWindowAndItsCompletionView) {
    Join(0, 1);
    GiveItems({{1, 1, 10}});  // quality 3 at rank 1 needs 10 of item 1
    auto* info = OpenInfoOn(11);
    info->Ctrl()->tabGroup->onSelectedChanged.Fire(1);
    EXPECT_EQ(info->Ctrl()->rankUpState->CurrentState(), 0);
    EXPECT_EQ(info->Ctrl()->costCellRankUp->Text(), "1×10");
    info->OnRankUpClick();
    auto* rankUp = WaitLoaded<UIHeroRankUp>();
    ASSERT_NE(rankUp, nullptr);
    EXPECT_EQ(rankUp->Ctrl()->tabState->CurrentState(), 0);
    EXPECT_THAT(rankUp->Ctrl()->rankInfoCurrent->Text(), testing::StartsWith("一星\n攻击: "));

    // Refused: the confirm view stays.
    server.Expect(CmdCode::RankUpHero).ReplyWithoutBody(604);
    rankUp->OnRankUpClick();
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::RankUpHero) == 1; }));
    host.RunFrames(3);
    EXPECT_EQ(rankUp->Ctrl()->tabState->CurrentState(), 0);
    EXPECT_FALSE(IsOpen<UIHeroRankUpAni>());

    Proto::CmdRankUpHeroRspMsg reply;
    reply.set_ranklv(2);
    server.Expect(CmdCode::RankUpHero).Reply(0, reply);
    rankUp->OnRankUpClick();
    ASSERT_TRUE(host.RunUntilIo([&] { return rankUp->Ctrl()->tabState->CurrentState() == 1; }));
    EXPECT_THAT(rankUp->Ctrl()->rankInfoComplete->Text(), testing::StartsWith("一星一阶"));
    auto* ani = WaitLoaded<UIHeroRankUpAni>();
    ASSERT_NE(ani, nullptr);
    // The close button shows only after 1060 + 570 + 530 + 5 × 333 ms.
    EXPECT_FALSE(ani->Ctrl()->buttonClose->GetGameObject().ActiveSelf());
    int64_t elapsed = 0;
    while (!ani->Ctrl()->buttonClose->GetGameObject().ActiveSelf() && elapsed < 5000) {
        host.Step(25);
        elapsed += 25;
    }
    EXPECT_GE(elapsed, 3825);
    EXPECT_LT(elapsed, 4500);
    EXPECT_TRUE(ani->Ctrl()->tip->ActiveSelf());
}

TEST_F(HeroWindowsTest, TheSkillPopupOffersActivationOnlyForTheNextSlot) {
    Join(0, 1);
    auto* info = OpenInfoOn(11);  // constellation 1: slot 0 unlocked
    info->OpenSkillPopup(0);
    EXPECT_FALSE(info->Ctrl()->buttonPrevSkill->GetGameObject().ActiveSelf());
    EXPECT_EQ(info->Ctrl()->textSkillName->Text(), PropSkill::Get(11)->name);
    info->OpenSkillPopup(1);
    EXPECT_TRUE(info->Ctrl()->buttonActivateSkill->GetGameObject().ActiveSelf());
    EXPECT_EQ(info->Ctrl()->textSkillTip->Text(), "激活");
    info->OpenSkillPopup(3);
    EXPECT_FALSE(info->Ctrl()->buttonActivateSkill->GetGameObject().ActiveSelf());
    EXPECT_THAT(info->Ctrl()->textSkillTip->Text(), testing::StartsWith("需先激活"));
    info->OpenSkillPopup(6);
    EXPECT_FALSE(info->Ctrl()->buttonNextSkill->GetGameObject().ActiveSelf());
    info->Ctrl()->buttonNextSkill->onClick.Fire();
    EXPECT_EQ(info->selectedSkillIndex, 6);

    // Activation needs one item of the hero's own id.
    info->OpenSkillPopup(1);
    info->OnActivateSkillClick();
    EXPECT_EQ(ShownErrors(), (std::vector<std::string>{"601"}));
    GiveItems({{1, 1001, 1}});
    server.Expect(CmdCode::ActivateSkill).Reply(0, Proto::CmdActivateSkillRspMsg());
    info->OnActivateSkillClick();
    ASSERT_TRUE(host.RunUntilIo([&] { return store().FindHero(11)->constellation == 2; }));
    EXPECT_FALSE(info->Ctrl()->buttonActivateSkill->GetGameObject().ActiveSelf());  // refreshed on the event
}

TEST_F(HeroWindowsTest, TheRevealEndsOnlyAfterTheCloseButtonAndTheFigure) {
    auto show = HeroLogic::Instance().ShowNewHero(1002);
    auto* reveal = WaitLoaded<UINewHero>();
    ASSERT_NE(reveal, nullptr);
    host.RunFrames(5);
    EXPECT_FALSE(show.IsCompleted());
    reveal->Ctrl()->buttonCloseNewHero->onClick.Fire();
    ASSERT_TRUE(host.RunUntil([&] { return show.IsCompleted(); }, 60));
    show.Result();
    EXPECT_FALSE(IsOpen<UINewHero>());
}

}  // namespace
