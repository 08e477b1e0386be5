// The new player's first session on the local server's own code and the new player's sample
// account, pressed where it is drawn from the login to the home base and back: the first
// story with its naming and guided battle, chapter 1's next two stages from the campaign map,
// the battle against the ruins' guardian that the third stage's main quest leads to (its team
// set and saved on the way) and its reward, the new heroes in the roster, a level-up, a piece of equipment
// put on, a single draw with its reveal, and the workshop's collect in the home base. Every
// outcome is the account file's: what each step shows must be what the file wrote, and the
// heroes and pieces its pushes bring must be in the stores when the next step needs them.

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdGameplay.pb.h"
#include "CmdHero.pb.h"
#include "game/battleflow/BattleWindows.h"
#include "game/battleflow/UIAssist.h"
#include "game/battleflow/UIBattleSetting.h"
#include "game/campaign/PlotMap.h"
#include "game/campaign/PlotMapPlayer.h"
#include "game/campaign/StageDataManager.h"
#include "game/campaign/UIMap.h"
#include "game/campaign/UIName.h"
#include "game/campaign/UIPlot.h"
#include "game/core/Game.h"
#include "game/core/LoadManager.h"
#include "game/explore/QuestDataManager.h"
#include "game/explore/UIMainQuest.h"
#include "game/hero/EquipCells.h"
#include "game/hero/EquipDataManager.h"
#include "game/hero/HeroCard.h"
#include "game/config/ConstAttr.h"
#include "game/config/PropHero.h"
#include "game/hero/HeroDataManager.h"
#include "game/hero/HeroLogic.h"
#include "game/hero/ObjAttribute.h"
#include "game/hero/UIEquipEquip.h"
#include "game/hero/UIHeroInfo.h"
#include "game/hero/UIHeroList.h"
#include "game/hero/UINewHero.h"
#include "game/homebase/BuildingIcon.h"
#include "game/homebase/UIWonderland.h"
#include "game/homebase/Wonderland.h"
#include "game/player/CurrencyDataManager.h"
#include "game/player/ItemDataManager.h"
#include "game/playerui/RewardResult.h"
#include "game/playerui/UIReward.h"
#include "game/protocol/CmdCode.h"
#include "game/shop/UIDraw.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIManager.h"
#include "tests/support/BoardModel.h"
#include "tests/game/e2e/E2eSession.h"

namespace {

using testsupport::BoardModel;
using testing::ElementsAre;
using testing::UnorderedElementsAreArray;
namespace CmdCode = game::CmdCode;
namespace Proto = game::Proto;

// A reward as (type, parameter, number).
using Reward = std::tuple<int32_t, int32_t, int32_t>;

class FirstSessionTest : public e2e::E2eSession {
protected:
    FirstSessionTest() : E2eSession("newaccount.json"), account(e2e::AccountJson("newaccount.json")) {}

    // What the reward popups of a step showed, and the heroes revealed over them.
    struct Shown {
        std::vector<Reward> rewards;
        std::vector<int32_t> revealed;
    };

    // The rewards the file's answer `index` of `command` carries (its reply's "rewards").
    std::vector<Reward> WrittenRewards(const std::string& command, size_t index = 0) const {
        const auto& given = account["replies"][command];
        const auto& reply = e2e::ReplyOf(given.is_array() ? given[index] : given);
        std::vector<Reward> rewards;
        for (const auto& r : reply.value("rewards", nlohmann::json::array()))
            rewards.emplace_back(r.value("rewardType", 0), r.value("rewardParam", 0), r.value("rewardNum", 0));
        return rewards;
    }
    // The rewards the pushes of that answer show (push 1100).
    std::vector<Reward> PushedRewards(const std::string& command) const {
        std::vector<Reward> rewards;
        for (const auto& push : account["replies"][command].value("pushes", nlohmann::json::array()))
            if (push.contains("PushReward"))
                for (const auto& r : push["PushReward"]["rewards"])
                    rewards.emplace_back(r.value("rewardType", 0), r.value("rewardParam", 0), r.value("rewardNum", 0));
        return rewards;
    }

    // The heroes of the roster by hero id, ascending.
    static std::vector<int32_t> Roster() {
        std::vector<int32_t> ids;
        if (const auto* heroes = game::HeroDataManager::Instance().Heroes())
            for (const auto& [uid, hero] : *heroes)
                if (hero) ids.push_back(hero->heroId);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // The hero ids of the roster's drawn cells in the heroes tab, ascending.
    std::vector<int32_t> ShownRoster() {
        std::vector<int32_t> ids;
        if (auto* list = ViewOf<game::UIHeroList>())
            for (auto* cell : list->heroList->VisibleCells())
                if (cell->GetGameObject().ActiveInHierarchy()) ids.push_back(static_cast<game::HeroCell*>(cell)->GetHeroId());
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // The hero the open reveal shows, 0 when none is open.
    static int32_t RevealedHero() {
        auto* reveal = game::UIManager::Instance().GetUI<game::UINewHero>();
        auto* param = reveal ? dynamic_cast<game::UINewHeroParam*>(reveal->OpenParam().get()) : nullptr;
        return param ? param->heroId : 0;
    }

    // The reward popup over the screen, read and closed: each new hero's reveal over it first.
    Shown CloseRewards() {
        Shown shown;
        auto* reward = UntilShown<game::UIReward>();
        EXPECT_NE(reward, nullptr) << "no reward popup";
        if (!reward) return shown;
        for (const auto& object : reward->rewardResult->GetRewardObjects())
            shown.rewards.emplace_back(object.rewardInfo.rewardType, object.rewardInfo.rewardParam,
                                       object.rewardInfo.rewardNum);
        for (int i = 0; i < 8 && ViewOf<game::UIReward>(); ++i) {
            Play(500);
            if (auto* reveal = ViewOf<game::UINewHero>()) {
                shown.revealed.push_back(RevealedHero());
                Tap(reveal->buttonCloseNewHero);
                EXPECT_TRUE(Until([this] { return ViewOf<game::UINewHero>() == nullptr; }));
                continue;
            }
            if (auto* open = ViewOf<game::UIReward>()) Tap(open->buttonClose);
        }
        EXPECT_TRUE(Until([this] { return ViewOf<game::UIReward>() == nullptr; })) << "the reward popup stays";
        return shown;
    }

    // Stage 1: the story up to the naming, the guided battle on its forced route, the story's
    // end completing the stage, its rewards over the main screen.
    void PlayTheFirstStage() {
        ASSERT_TRUE(Boot([this] { return ViewOf<game::UIPlot>() != nullptr; }));
        ASSERT_TRUE(ReadStoryUntil([this] { return ViewOf<game::UIName>() != nullptr; }));
        Tap(ViewOf<game::UIName>()->buttonConfirm);
        ASSERT_TRUE(Until([this] { return ViewOf<game::UIName>() == nullptr; }));
        ASSERT_TRUE(ReadStoryUntil([this] { return Battle() != nullptr; }));

        const auto battles = e2e::ScriptedBattles(account, "StartGameplayGuide", "GameTurnGuide");
        ASSERT_EQ(battles.size(), 2u) << "the tutorial's battle and the guardian's";
        std::string fault;
        BoardModel model = BoardModel::FromFalls(battles[0].start["fallBeads"], &fault);
        ASSERT_EQ(fault, "");
        ASSERT_TRUE(Until([&] { return Battle()->guideRoute.has_value(); }, 15000)) << "no forced route";
        PlayScriptedTurns(account, "GameTurnGuide", model, [this] { return ViewOf<game::UIBattleEnd>() != nullptr; },
                          battles[0].turns);
        Tap(ViewOf<game::UIBattleEnd>()->buttonClose);
        ASSERT_TRUE(ReadStoryUntil([this] { return Count(CmdCode::CompleteStage) == 1; }));
        ASSERT_TRUE(Until([this] { return ViewOf<game::UIMain>() != nullptr; }));
        const Shown shown = CloseRewards();
        EXPECT_THAT(shown.rewards, UnorderedElementsAreArray(WrittenRewards("CompleteStage", 0)));
        EXPECT_THAT(shown.revealed, ElementsAre(1001));
    }

    // A stage of chapter 1 from the campaign map: the marker stands on it, its story plays to
    // the end, the stage is passed and its rewards show; then back to the main screen.
    Shown PlayStageFromTheMap(int32_t stageId) {
        Shown shown;
        Tap(ViewOf<game::UIMain>()->buttonMap);
        auto* map = UntilShown<game::UIMap>();
        EXPECT_NE(map, nullptr);
        if (!map) return shown;
        EXPECT_TRUE(Until([&] {
            return map->plotMap->mapPlayer->stageId == stageId && !game::UIManager::Instance().IsBlocked();
        }, 30000)) << "the marker stands at " << map->plotMap->mapPlayer->stageId;
        const int completed = Count(CmdCode::CompleteStage);
        Tap(map->plotMap->mapPlayer->buttonStage);
        EXPECT_NE(UntilShown<game::UIPlot>(), nullptr);
        EXPECT_TRUE(ReadStoryUntil([&] { return Count(CmdCode::CompleteStage) == completed + 1; }));
        EXPECT_TRUE(Until([&] { return game::StageDataManager::Instance().StageId == stageId; }));
        shown = CloseRewards();
        if (auto* still = ViewOf<game::UIMap>()) {
            // The marker walks on to the next stage before the map takes a press again.
            EXPECT_TRUE(Until([] { return !game::UIManager::Instance().IsBlocked(); }, 30000));
            Tap(still->buttonBack);
        }
        EXPECT_TRUE(Until([this] { return ViewOf<game::UIMap>() == nullptr && ViewOf<game::UIMain>() != nullptr; }));
        return shown;
    }

    // The main quest that stage 3 gives: its go opens the team setup of the guardian's battle,
    // whose quick set fills the team with the three heroes and saves it; the start, the
    // scripted turns dragged on their routes, the result and back.
    void PlayTheMainQuestsBattle() {
        const game::Quest* quest = game::QuestDataManager::Instance().GetMainQuest();
        ASSERT_NE(quest, nullptr) << "stage 3 pushed no quest";
        EXPECT_EQ(quest->questId, 6);
        Tap(ViewOf<game::UIMain>()->buttonQuest);
        auto* questWindow = UntilShown<game::UIMainQuest>();
        ASSERT_NE(questWindow, nullptr);
        EXPECT_THAT(questWindow->textQuest->Text(), testing::HasSubstr("遗迹守卫"));
        Tap(questWindow->buttonGo);
        auto* setting = UntilShown<game::UIBattleSetting>();
        ASSERT_NE(setting, nullptr);
        ASSERT_TRUE(Until([&] { return Battle() && Battle()->Initialized() && !game::LoadManager::Instance().Loading; }));

        Tap(setting->buttonQuickSet);
        ASSERT_TRUE(Until([this] { return Count(CmdCode::SaveHeroTeam) == 1; }));
        Settle();
        Proto::CmdSaveHeroTeamReqMsg saved;
        const auto sent = Requests(CmdCode::SaveHeroTeam);
        ASSERT_TRUE(saved.ParseFromArray(sent[0].body.data(), static_cast<int>(sent[0].body.size())));
        EXPECT_EQ(saved.heroteam().teamid(), 1);
        EXPECT_THAT(saved.heroteam().heroorder(), UnorderedElementsAreArray({200, 201, 202}));
        const game::HeroTeam* team = game::HeroDataManager::Instance().FindTeam(1);
        ASSERT_NE(team, nullptr);
        EXPECT_EQ(team->heroOrder.size(), 3u) << "the saved team is the stored one";

        Tap(setting->buttonStartBattle);
        Play(100);
        if (auto* reminder = ViewOf<game::UINoAssistConfirm>()) Tap(reminder->buttonOK);
        ASSERT_TRUE(Until([this] { return Count(CmdCode::StartGameplayGuide) == 2; }));
        Proto::CmdStartGameplayGuideReqMsg start;
        const auto starts = Requests(CmdCode::StartGameplayGuide);
        ASSERT_TRUE(start.ParseFromArray(starts[1].body.data(), static_cast<int>(starts[1].body.size())));
        EXPECT_EQ(start.guidebattleid(), 2) << "the quest's battle";
        EXPECT_EQ(start.teamid(), 1);

        const auto battles = e2e::ScriptedBattles(account, "StartGameplayGuide", "GameTurnGuide");
        ASSERT_EQ(battles.size(), 2u);
        // The guardian meets the team that was saved, on its stands.
        std::vector<std::pair<int32_t, int32_t>> stands, fighters;
        for (const auto& member : saved.heroteam().heroes())
            if (member.herouid() != 0)
                stands.emplace_back(member.pos(), game::HeroDataManager::Instance().FindHero(member.herouid())->heroId);
        for (const auto& friendly : battles[1].start["battlefield"]["friends"])
            fighters.emplace_back(friendly.value("pos", -1), friendly.value("heroId", 0));
        EXPECT_THAT(fighters, UnorderedElementsAreArray(stands));
        // Each fighter has the level and the attributes the hero window shows for that hero.
        for (const auto& friendly : battles[1].start["battlefield"]["friends"]) {
            const int32_t heroId = friendly.value("heroId", 0);
            SCOPED_TRACE("hero " + std::to_string(heroId));
            std::shared_ptr<game::Hero> hero;
            for (const auto& [uid, owned] : *game::HeroDataManager::Instance().Heroes())
                if (owned && owned->heroId == heroId) hero = owned;
            ASSERT_NE(hero, nullptr);
            const game::ObjAttribute shown = game::HeroLogic::Instance().GetHeroAttribute(*hero);
            EXPECT_EQ(friendly.value("level", 0), hero->level);
            EXPECT_EQ(friendly.value("rankLv", 0), hero->rankLv);
            EXPECT_EQ(friendly.value("maxHp", 0), shown.GetAttrValue(game::ConstAttr::ATTR_MAX_HP));
            EXPECT_EQ(friendly.value("attack", 0), shown.GetAttrValue(game::ConstAttr::ATTR_ATTACK));
            EXPECT_EQ(friendly.value("defense", 0), shown.GetAttrValue(game::ConstAttr::ATTR_DEFENSE));
            EXPECT_EQ(friendly.value("recovery", 0), shown.GetAttrValue(game::ConstAttr::ATTR_RECOVERY));
            EXPECT_EQ(friendly.value("speed", 0), shown.GetAttrValue(game::ConstAttr::ATTR_SPEED));
            EXPECT_EQ(friendly.value("element", 0), game::PropHero::Get(heroId)->element);
        }

        std::string fault;
        BoardModel model = BoardModel::FromFalls(battles[1].start["fallBeads"], &fault);
        ASSERT_EQ(fault, "");
        PlayScriptedTurns(account, "GameTurnGuide", model, [this] { return ViewOf<game::UIBattleEnd>() != nullptr; },
                          battles[1].turns);
        auto* result = ViewOf<game::UIBattleEnd>();
        ASSERT_NE(result, nullptr);
        Tap(result->buttonClose);
        ASSERT_TRUE(Until([this] { return ViewOf<game::UIMain>() != nullptr && Battle() == nullptr; }));
        EXPECT_EQ(game::QuestDataManager::Instance().GetQuestState(6), 1) << "the win's push marks the quest done";

        // Its reward is claimed from the quest window.
        Tap(ViewOf<game::UIMain>()->buttonQuest);
        questWindow = UntilShown<game::UIMainQuest>();
        ASSERT_NE(questWindow, nullptr);
        Tap(questWindow->buttonComplete);
        ASSERT_TRUE(Until([this] { return Count(CmdCode::CompleteQuest) == 1; }));
        const Shown claimed = CloseRewards();
        if (auto* still = ViewOf<game::UIMainQuest>()) Tap(still->buttonClose);
        ASSERT_TRUE(Until([this] { return ViewOf<game::UIMainQuest>() == nullptr; }));
        EXPECT_THAT(claimed.rewards, UnorderedElementsAreArray(PushedRewards("CompleteQuest")));
        EXPECT_TRUE(game::QuestDataManager::Instance().IsQuestComplete(6));
        EXPECT_EQ(game::HeroDataManager::Instance().HeroExp(), 500);
    }

    nlohmann::json account;
};

TEST_F(FirstSessionTest, TheNewPlayerPlaysTheFirstSessionFromTheLoginToTheHomeBaseAndBack) {
    EXPECT_TRUE(Roster().empty());
    ASSERT_NO_FATAL_FAILURE(PlayTheFirstStage());
    EXPECT_THAT(Roster(), ElementsAre(1000, 1001)) << "the first stage's hero is pushed after its rewards";

    // Stages 2 and 3 from the campaign map: a hero and hero experience, then a piece of
    // equipment and the main quest.
    Shown second = PlayStageFromTheMap(2);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_THAT(second.rewards, UnorderedElementsAreArray(WrittenRewards("CompleteStage", 1)));
    EXPECT_THAT(second.revealed, ElementsAre(1002));
    EXPECT_THAT(Roster(), ElementsAre(1000, 1001, 1002));
    EXPECT_EQ(game::HeroDataManager::Instance().HeroExp(), 300);
    Shown third = PlayStageFromTheMap(3);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_THAT(third.rewards, UnorderedElementsAreArray(WrittenRewards("CompleteStage", 2)));
    EXPECT_NE(game::EquipDataManager::Instance().FindEquip(601), nullptr) << "the stage's piece is pushed";
    ASSERT_NO_FATAL_FAILURE(PlayTheMainQuestsBattle());

    // The heroes tab shows the roster; 赤焰 (1001) is levelled with the stages' hero experience.
    Tap(*ViewOf<game::UIMain>()->buttonHero);
    ASSERT_NE(UntilShown<game::UIHeroList>(), nullptr);
    EXPECT_THAT(ShownRoster(), ElementsAre(1000, 1001, 1002));
    game::HeroCell* fire = game::UIManager::Instance().GetUI<game::UIHeroList>()->FindCell(1001);
    ASSERT_NE(fire, nullptr);
    Tap(fire);
    auto* info = UntilShown<game::UIHeroInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->textTitle->Text(), "等级：1");
    Tap(info->buttonLevelUp);
    ASSERT_TRUE(Until([&] { return info->textTitle->Text() == "等级：2"; }));
    EXPECT_EQ(game::HeroDataManager::Instance().FindHero(201)->level, 2);
    EXPECT_EQ(game::HeroDataManager::Instance().HeroExp(), 380) << "500 less the 120 of an SR hero's first level";

    // Its equipment tab: the first slot takes the piece of stage 3.
    Tap(info->tabGroup->stateButtons[2].Get());
    game::EquipSlot* first = nullptr;
    for (auto* slot : game::UIManager::Instance().GetUI<game::UIHeroInfo>()->equipSlotList)
        if (slot->slotId == 1) first = slot;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->slotState->CurrentState(), 0);
    Tap(first->buttonSlot);
    auto* equip = UntilShown<game::UIEquipEquip>();
    ASSERT_NE(equip, nullptr);
    ASSERT_EQ(equip->equipList->VisibleCells().size(), 1u);
    Tap(equip->equipList->VisibleCells().front());
    Tap(equip->buttonEquip);
    ASSERT_TRUE(Until([] { return game::HeroDataManager::Instance().FindHero(201)->equips.count(1) == 1; }));
    EXPECT_EQ(game::EquipDataManager::Instance().FindEquip(601)->equippedHeroUid, 201);
    if (auto* still = ViewOf<game::UIEquipEquip>()) Tap(still->buttonClose);
    ASSERT_TRUE(Until([this] { return ViewOf<game::UIEquipEquip>() == nullptr; }));
    EXPECT_EQ(first->slotState->CurrentState(), 1) << "the slot shows the piece worn";
    Tap(ViewOf<game::UIHeroInfo>()->buttonBack);
    ASSERT_TRUE(Until([this] { return ViewOf<game::UIHeroInfo>() == nullptr; }));
    // The tab bar is still there over the roster after the two full-screen windows closed.
    Tap(*ViewOf<game::UIMain>()->buttonHome);
    ASSERT_TRUE(Until([this] { return ViewOf<game::UIHeroList>() == nullptr; }));

    // A single ordinary draw with the summoning scroll the first stage gave: the swipe starts
    // the reveal, the new hero is shown and joins the roster.
    Tap(ViewOf<game::UIMain>()->buttonDraw);
    auto* draw = UntilShown<game::UIDraw>();
    ASSERT_NE(draw, nullptr);
    Tap(draw->draw[0].button);
    auto* drawing = game::UIManager::Instance().GetUI<game::UIDraw>();
    ASSERT_TRUE(Until([&] { return drawing->state == game::DrawCardState::ClockWait; }));
    EXPECT_NE(FindShown(draw->GetGameObject(), "textSwipe"), nullptr) << "the clock asks for the swipe";
    const engine::Vec2 from = testsupport::UiDriver::Centre(draw->circleControl->GetGameObject());
    client.ui.Drag(from, {from.x, from.y - 300}, 6);
    ASSERT_NE(UntilShown<game::UINewHero>(), nullptr) << "the drawn hero is new: it is revealed";
    EXPECT_EQ(RevealedHero(), 1003);
    Tap(ViewOf<game::UINewHero>()->buttonCloseNewHero);
    ASSERT_TRUE(Until([&] { return drawing->state == game::DrawCardState::Done; }));
    ASSERT_EQ(drawing->cards.size(), 1u);
    EXPECT_EQ(drawing->cards[0]->drawData.heroid(), 1003);
    EXPECT_TRUE(drawing->cards[0]->flipped);
    EXPECT_EQ(FindShown(draw->GetGameObject(), "textSwipe"), nullptr) << "the result still asks for the swipe";
    Tap(draw->buttonBackDrawing);
    const Shown drawn = CloseRewards();
    EXPECT_THAT(drawn.rewards, UnorderedElementsAreArray(WrittenRewards("DrawHero")));
    EXPECT_THAT(drawn.revealed, testing::IsEmpty()) << "the drawn hero is revealed once, by its card";
    EXPECT_EQ(game::ItemDataManager::Instance().GetItemNum(10), 1) << "the scroll is spent";
    EXPECT_EQ(game::ItemDataManager::Instance().GetItemNum(1003), 1) << "the hero's bead comes with it";
    EXPECT_THAT(Roster(), ElementsAre(1000, 1001, 1002, 1003));
    Tap(ViewOf<game::UIDraw>()->buttonBack);
    ASSERT_TRUE(Until([this] { return ViewOf<game::UIDraw>() == nullptr; }));

    // The home base: eight hours of the workshop's gold wait, and the collect takes them.
    Tap(*ViewOf<game::UIMain>()->buttonWonderland);
    ASSERT_TRUE(Until([&] {
        auto* homeBase = game::Game::Instance().Get<game::Wonderland>();
        return ViewOf<game::UIWonderland>() && homeBase && homeBase->Loaded();
    }));
    Settle();
    game::BuildingIcon* workshop = game::Game::Instance().Get<game::Wonderland>()->GetBuildingIcon(1);
    ASSERT_NE(workshop, nullptr);
    EXPECT_TRUE(workshop->canGetReward);
    Tap(ViewOf<game::UIWonderland>()->buttonReceiveAll);
    ASSERT_TRUE(Until([this] { return Count(CmdCode::ReceiveAllBuildingReward) == 1; }));
    const Shown collected = CloseRewards();
    EXPECT_THAT(collected.rewards, UnorderedElementsAreArray(PushedRewards("ReceiveAllBuildingReward")));
    EXPECT_EQ(game::CurrencyDataManager::Instance().gold, 3400);
    EXPECT_FALSE(workshop->canGetReward) << "the workshop starts over";

    // Back to the main screen.
    Tap(*ViewOf<game::UIMain>()->buttonHome);
    ASSERT_TRUE(Until([this] { return ViewOf<game::UIWonderland>() == nullptr && ViewOf<game::UIMain>() != nullptr; }));
    EXPECT_TRUE(ViewOf<game::UIMain>()->mainLayer->ActiveInHierarchy());
    EXPECT_EQ(game::Game::Instance().Get<game::Wonderland>(), nullptr);

    // The server answered every request from the file, each in one line of its log.
    EXPECT_THAT(ServerNotes(), testing::IsEmpty());
    EXPECT_EQ(ServerLog().size(), Commands().size());
}

}  // namespace
