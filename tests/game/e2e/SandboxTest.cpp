#include "tests/game/e2e/SandboxTest.h"

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdGameplay.pb.h"
#include "CmdHero.pb.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/BattleField.h"
#include "game/battle/Character.h"
#include "game/battleflow/BattleWindows.h"
#include "game/battleflow/UIAssist.h"
#include "game/battleflow/UIBattleSetting.h"
#include "game/campaign/PlotMap.h"
#include "game/campaign/PlotMapPlayer.h"
#include "game/campaign/StageDataManager.h"
#include "game/campaign/UIGuide.h"
#include "game/campaign/UIMap.h"
#include "game/campaign/UIName.h"
#include "game/campaign/UIPlot.h"
#include "game/config/ConstAttr.h"
#include "game/config/PropHero.h"
#include "game/config/PropReward.h"
#include "game/core/LoadManager.h"
#include "game/explore/QuestDataManager.h"
#include "game/explore/UIMainQuest.h"
#include "game/hero/HeroDataManager.h"
#include "game/hero/HeroLogic.h"
#include "game/hero/ObjAttribute.h"
#include "game/hero/UINewHero.h"
#include "game/playerui/CostCell.h"
#include "game/playerui/RewardResult.h"
#include "game/playerui/UICostConfirm.h"
#include "game/playerui/UIReward.h"
#include "game/protocol/CmdCode.h"
#include "game/ui/ResourceBar.h"
#include "game/ui/SpriteProgressBar.h"
#include "game/ui/UIFloatMessage.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIManager.h"

namespace e2e {

namespace CmdCode = game::CmdCode;
namespace Proto = game::Proto;
using testing::UnorderedElementsAreArray;

namespace {

// The hero the open reveal shows, 0 when none is open.
int32_t RevealedHero() {
    auto* reveal = game::UIManager::Instance().GetUI<game::UINewHero>();
    auto* param = reveal ? dynamic_cast<game::UINewHeroParam*>(reveal->OpenParam().get()) : nullptr;
    return param ? param->heroId : 0;
}

}  // namespace

SandboxTest::Shown SandboxTest::CloseRewards() {
    Shown shown;
    auto* reward = UntilShown<game::UIReward>();
    EXPECT_NE(reward, nullptr) << "no reward popup";
    if (!reward) return shown;
    for (const auto& object : reward->rewardResult->GetRewardObjects())
        shown.rewards.emplace_back(object.rewardInfo.rewardType, object.rewardInfo.rewardParam, object.rewardInfo.rewardNum);
    for (int i = 0; i < 8 && ViewOf<game::UIReward>(); ++i) {
        Play(500);
        if (auto* reveal = ViewOf<game::UINewHero>()) {
            shown.revealed.push_back(RevealedHero());
            if (!Press(reveal->buttonCloseNewHero)) return shown;
            EXPECT_TRUE(Until([this] { return ViewOf<game::UINewHero>() == nullptr; }));
            continue;
        }
        if (auto* open = ViewOf<game::UIReward>(); open && !Press(open->buttonClose)) return shown;
    }
    EXPECT_TRUE(Until([this] { return ViewOf<game::UIReward>() == nullptr; })) << "the reward popup stays";
    return shown;
}

std::vector<SandboxTest::Reward> SandboxTest::GroupRewards(int32_t rewardId) {
    std::vector<Reward> rewards;
    for (const game::PropReward* row : game::PropReward::GetById(rewardId)) {
        EXPECT_EQ(row->minNum, row->maxNum) << "group " << rewardId << " draws its amounts";
        rewards.emplace_back(row->rewardType, row->rewardParam, row->minNum);
    }
    return rewards;
}

std::string SandboxTest::BarAmount(const engine::GameObject& root, int32_t currency) {
    for (const game::ResourceBar* bar : root.GetComponentsInChildren<game::ResourceBar>())
        if (bar->GetGameObject().ActiveInHierarchy() && bar->rewardType == 3 && bar->rewardParam == currency && bar->textNum)
            return bar->textNum->Text();
    return {};
}

void SandboxNewAccountTest::PlayTheFirstStage(Shown& shown) {
    ASSERT_TRUE(Boot([this] { return ViewOf<game::UIPlot>() != nullptr; }));
    ASSERT_TRUE(ReadStoryUntil([this] { return ViewOf<game::UIName>() != nullptr; }));
    ASSERT_TRUE(Press(ViewOf<game::UIName>()->buttonConfirm));
    ASSERT_TRUE(Until([this] { return ViewOf<game::UIName>() == nullptr; }));
    ASSERT_TRUE(ReadStoryUntil([this] { return Battle() != nullptr; }));

    const auto battles = ScriptedBattles(account, "StartGameplayGuide", "GameTurnGuide");
    ASSERT_EQ(battles.size(), 2u) << "the tutorial's battle and the guardian's";
    std::string fault;
    BoardModel model = BoardModel::FromFalls(battles[0].start["fallBeads"], &fault);
    ASSERT_EQ(fault, "");
    ASSERT_TRUE(Until([&] { return Battle()->guideRoute.has_value(); }, 15000)) << "no forced route";
    ASSERT_NO_FATAL_FAILURE(PlayScriptedTurns(
        account, "GameTurnGuide", model, [this] { return ViewOf<game::UIBattleEnd>() != nullptr; },
        battles[0].turns));
    ASSERT_TRUE(Press(ViewOf<game::UIBattleEnd>()->buttonClose));
    ASSERT_TRUE(ReadStoryUntil([this] { return Count(CmdCode::CompleteStage) == 1; }));
    ASSERT_TRUE(Until([this] { return ViewOf<game::UIMain>() != nullptr; }));
    shown = CloseRewards();
    // Back on the main screen with no guide running, the first login day's reward waits: the
    // seven-day track opens over it, and the player closes it.
    ASSERT_TRUE(client.CloseSevenDays());
}

SandboxTest::Shown SandboxNewAccountTest::PlayStageFromTheMap(int32_t stageId, std::string* price) {
    Shown shown;
    if (!Press(ViewOf<game::UIMain>()->buttonMap)) return shown;
    auto* map = UntilShown<game::UIMap>();
    EXPECT_NE(map, nullptr);
    if (!map) return shown;
    EXPECT_TRUE(Until([&] {
        return map->plotMap->mapPlayer->stageId == stageId && !game::UIManager::Instance().IsBlocked();
    },
                      30000))
        << "the marker stands at " << map->plotMap->mapPlayer->stageId;
    const int completed = Count(CmdCode::CompleteStage);
    if (!Press(map->plotMap->mapPlayer->buttonStage)) return shown;
    if (price) {
        auto* ask = UntilShown<game::UICostConfirm>();
        EXPECT_NE(ask, nullptr) << "stage " << stageId << " asked no price";
        if (!ask) return shown;
        const auto cells = ask->costList->GetGameObject().GetComponentsInChildren<game::CostCell>();
        EXPECT_EQ(cells.size(), 1u);
        if (!cells.empty() && cells.front()->textNum) *price = cells.front()->textNum->Text();
        if (!Press(ask->buttonOK)) return shown;
        EXPECT_TRUE(Until([this] { return Count(CmdCode::UnlockStage) > 0; }));
    }
    EXPECT_NE(UntilShown<game::UIPlot>(), nullptr);
    EXPECT_TRUE(ReadStoryUntil([&] { return Count(CmdCode::CompleteStage) == completed + 1; }));
    EXPECT_TRUE(Until([&] { return game::StageDataManager::Instance().StageId == stageId; }));
    shown = CloseRewards();
    if (auto* still = ViewOf<game::UIMap>()) {
        // The marker walks on to the next stage before the map takes a press again.
        EXPECT_TRUE(Until([] { return !game::UIManager::Instance().IsBlocked(); }, 30000));
        if (!Press(still->buttonBack)) return shown;
    }
    EXPECT_TRUE(Until([this] { return ViewOf<game::UIMap>() == nullptr && ViewOf<game::UIMain>() != nullptr; }));
    return shown;
}

void SandboxNewAccountTest::ExpectTheGuideOn(const engine::GameObject& object) {
    auto circled = [&object] {
        auto* overlay = game::UIManager::Instance().GetUI<game::UIGuide>();
        engine::RectTransform* circle = overlay && overlay->Ctrl() ? overlay->Ctrl()->circle : nullptr;
        if (!circle || !circle->GetGameObject().ActiveInHierarchy() || !object.ActiveInHierarchy()) return false;
        const engine::Vec3 at = circle->GetTransform().Position();
        return engine::RectOf(object)->WorldRect().Contains({at.x, at.y});
    };
    ASSERT_TRUE(Until(circled)) << "the guide does not point at " << object.Name();
}

void SandboxNewAccountTest::PlayTheGuardiansBattle() {
    const game::Quest* quest = game::QuestDataManager::Instance().GetMainQuest();
    ASSERT_NE(quest, nullptr) << "stage 3 pushed no quest";
    EXPECT_EQ(quest->questId, 6);
    ASSERT_NO_FATAL_FAILURE(ExpectTheGuideOn(ViewOf<game::UIMain>()->buttonQuest));
    ASSERT_TRUE(Press(ViewOf<game::UIMain>()->buttonQuest));
    auto* questWindow = UntilShown<game::UIMainQuest>();
    ASSERT_NE(questWindow, nullptr);
    EXPECT_THAT(questWindow->textQuest->Text(), testing::HasSubstr("遗迹守卫"));
    ASSERT_NO_FATAL_FAILURE(ExpectTheGuideOn(questWindow->buttonGo));
    ASSERT_TRUE(Press(questWindow->buttonGo));
    auto* setting = UntilShown<game::UIBattleSetting>();
    ASSERT_NE(setting, nullptr);
    ASSERT_TRUE(Until([&] { return Battle() && Battle()->Initialized() && !game::LoadManager::Instance().Loading; }));

    ASSERT_NO_FATAL_FAILURE(ExpectTheGuideOn(setting->buttonQuickSet));
    ASSERT_TRUE(Press(setting->buttonQuickSet));
    ASSERT_TRUE(Until([this] { return Count(CmdCode::SaveHeroTeam) == 1; }));
    ASSERT_TRUE(Settle());
    Proto::CmdSaveHeroTeamReqMsg saved;
    const auto sent = Requests(CmdCode::SaveHeroTeam);
    ASSERT_TRUE(saved.ParseFromArray(sent[0].body.data(), static_cast<int>(sent[0].body.size())));
    EXPECT_EQ(saved.heroteam().teamid(), 1);
    EXPECT_THAT(saved.heroteam().heroorder(), UnorderedElementsAreArray({200, 201, 202}));
    const game::HeroTeam* team = game::HeroDataManager::Instance().FindTeam(1);
    ASSERT_NE(team, nullptr);
    EXPECT_EQ(team->heroOrder.size(), 3u) << "the saved team is the stored one";

    ASSERT_NO_FATAL_FAILURE(ExpectTheGuideOn(setting->buttonStartBattle));
    ASSERT_TRUE(Press(setting->buttonStartBattle));
    Play(100);
    EXPECT_EQ(ViewOf<game::UINoAssistConfirm>(), nullptr) << "the guide's start asks nothing more";
    ASSERT_TRUE(Until([this] { return Count(CmdCode::StartGameplayGuide) == 2; }));
    Proto::CmdStartGameplayGuideReqMsg start;
    const auto starts = Requests(CmdCode::StartGameplayGuide);
    ASSERT_TRUE(start.ParseFromArray(starts[1].body.data(), static_cast<int>(starts[1].body.size())));
    EXPECT_EQ(start.guidebattleid(), 2) << "the quest's battle";
    EXPECT_EQ(start.teamid(), 1);

    const auto battles = ScriptedBattles(account, "StartGameplayGuide", "GameTurnGuide");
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
        const game::ObjAttribute attributes = game::HeroLogic::Instance().GetHeroAttribute(*hero);
        EXPECT_EQ(friendly.value("level", 0), hero->level);
        EXPECT_EQ(friendly.value("rankLv", 0), hero->rankLv);
        EXPECT_EQ(friendly.value("maxHp", 0), attributes.GetAttrValue(game::ConstAttr::ATTR_MAX_HP));
        EXPECT_EQ(friendly.value("attack", 0), attributes.GetAttrValue(game::ConstAttr::ATTR_ATTACK));
        EXPECT_EQ(friendly.value("defense", 0), attributes.GetAttrValue(game::ConstAttr::ATTR_DEFENSE));
        EXPECT_EQ(friendly.value("recovery", 0), attributes.GetAttrValue(game::ConstAttr::ATTR_RECOVERY));
        EXPECT_EQ(friendly.value("speed", 0), attributes.GetAttrValue(game::ConstAttr::ATTR_SPEED));
        EXPECT_EQ(friendly.value("element", 0), game::PropHero::Get(heroId)->element);
    }

    std::string fault;
    BoardModel model = BoardModel::FromFalls(battles[1].start["fallBeads"], &fault);
    ASSERT_EQ(fault, "");

    // The board takes no other drag than the one pointed at: one from the route's first bead
    // that leaves the route, and one from another bead, send nothing and move nothing.
    ASSERT_TRUE(UntilBoardReady());
    ASSERT_TRUE(Until([this] { return !PointedRoute().empty(); }, 15000)) << "the guide points at no drag";
    const std::vector<Cell> pointed = PointedRoute();
    const std::vector<std::string> laid = BoardRows();
    EXPECT_EQ(laid, model.Rows()) << "the board the start reply laid";
    const Cell first = pointed.front();
    const std::vector<std::vector<std::pair<int32_t, int32_t>>> offRoute = {
        {{first.x, first.y}, {first.x < 5 ? first.x + 1 : first.x - 1, first.y}},
        {{5, 0}, {4, 0}, {3, 0}},
    };
    const int turnsSent = Count(CmdCode::GameTurnGuide);
    for (const auto& drag : offRoute) {
        client.DragOnBoard(drag);
        Play(1000);
        EXPECT_EQ(Count(CmdCode::GameTurnGuide), turnsSent) << "a drag off the route was sent";
        EXPECT_EQ(BoardRows(), laid) << "a drag off the route moved the beads";
    }

    game::BattleField* field = Battle()->battleField.Get();
    ASSERT_NE(field, nullptr);
    std::vector<engine::Ref<game::Character>> guardians;
    for (const auto& enemy : battles[1].start["battlefield"]["enemies"]) {
        game::Character* guardian = field->GetCharacterById(enemy.value("id", 0));
        ASSERT_NE(guardian, nullptr);
        EXPECT_EQ(guardian->hp, enemy.value("maxHp", 0));
        guardians.emplace_back(guardian);
    }

    ASSERT_NO_FATAL_FAILURE(PlayScriptedTurns(
        account, "GameTurnGuide", model, [this] { return ViewOf<game::UIBattleEnd>() != nullptr; },
        battles[1].turns));
    // The guardian has fallen: off the field, and where still drawn its hit points and its bar
    // at nothing.
    for (size_t i = 0; i < guardians.size(); ++i) {
        const int32_t id = battles[1].start["battlefield"]["enemies"][i].value("id", 0);
        EXPECT_EQ(field->GetCharacterById(id), nullptr) << "enemy " << id << " still stands";
        if (const game::Character* guardian = guardians[i].Get()) {
            EXPECT_EQ(guardian->hp, 0);
            const engine::SpriteRenderer* bar = guardian->hpBar ? guardian->hpBar->bar.Get() : nullptr;
            EXPECT_TRUE(!bar || !bar->IsEnabled() || bar->size.x <= 0) << "enemy " << id << "'s bar is not empty";
        }
    }
    auto* result = ViewOf<game::UIBattleEnd>();
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(Press(result->buttonClose));
    ASSERT_TRUE(Until([this] { return ViewOf<game::UIMain>() != nullptr && Battle() == nullptr; }));
    EXPECT_EQ(game::QuestDataManager::Instance().GetQuestState(6), 1) << "the win's push marks the quest done";
}

SandboxTest::Shown SandboxNewAccountTest::ClaimTheMainQuest(int32_t questId) {
    Shown claimed;
    const game::Quest* quest = game::QuestDataManager::Instance().GetMainQuest();
    EXPECT_TRUE(quest && quest->questId == questId && quest->state == 1) << "quest " << questId << " is not the one to claim";
    if (!Press(ViewOf<game::UIMain>()->buttonQuest)) return claimed;
    auto* questWindow = UntilShown<game::UIMainQuest>();
    EXPECT_NE(questWindow, nullptr);
    if (!questWindow) return claimed;
    const int claims = Count(CmdCode::CompleteQuest);
    if (!Press(questWindow->buttonComplete)) return claimed;
    EXPECT_TRUE(Until([&] { return Count(CmdCode::CompleteQuest) == claims + 1; }));
    claimed = CloseRewards();
    if (auto* still = ViewOf<game::UIMainQuest>(); still && !Press(still->buttonClose)) return claimed;
    EXPECT_TRUE(Until([this] { return ViewOf<game::UIMainQuest>() == nullptr; }));
    EXPECT_TRUE(game::QuestDataManager::Instance().IsQuestComplete(questId));
    return claimed;
}

}  // namespace e2e
