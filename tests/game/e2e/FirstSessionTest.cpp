// The new player's first session on the sandbox and the new player's sample account, pressed
// where it is drawn from the login to the home base and back: the first story with its naming
// and guided battle, chapter 1's next two stages from the campaign map, the battle against the
// ruins' guardian that the third stage's main quest leads to (its team set and saved on the
// way) and its reward, the new heroes in the roster, a level-up, a piece of equipment put on, a
// single draw with its reveal, and the workshop's collect in the home base. Each stage shows
// its own rewards of the tables, the written answers show what the file wrote, and the heroes
// and pieces they bring must be in the stores when the next step needs them. From the
// guardian's quest on, the tutorial's guides lead: each press after it is where the guide's
// circle stands, and each drag of the guardian's battle the one the guide points at.

#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/campaign/UIGuide.h"
#include "game/config/PropStage.h"
#include "game/core/Game.h"
#include "game/hero/EquipCells.h"
#include "game/hero/EquipDataManager.h"
#include "game/hero/HeroCard.h"
#include "game/hero/HeroDataManager.h"
#include "game/hero/UIEquipEquip.h"
#include "game/hero/UIHeroInfo.h"
#include "game/hero/UIHeroList.h"
#include "game/hero/UINewHero.h"
#include "game/homebase/BuildingIcon.h"
#include "game/homebase/UIWonderland.h"
#include "game/homebase/Wonderland.h"
#include "game/player/CurrencyDataManager.h"
#include "game/player/ItemDataManager.h"
#include "game/protocol/CmdCode.h"
#include "game/shop/UIDraw.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIManager.h"
#include "tests/support/BoardModel.h"
#include "tests/game/e2e/SandboxTest.h"

namespace {

using testsupport::BoardModel;
using testing::ElementsAre;
using testing::UnorderedElementsAreArray;
namespace CmdCode = game::CmdCode;

class FirstSessionTest : public e2e::SandboxNewAccountTest {
protected:
    // The rewards the file's answer of `command` carries (its reply's "rewards").
    std::vector<Reward> WrittenRewards(const std::string& command) const {
        const auto& reply = e2e::ReplyOf(account["replies"][command]);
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
    // The uid of the one piece of equipment `equipId` held; 0 for none.
    static int64_t PieceOf(int32_t equipId) {
        int64_t found = 0;
        for (const auto& [uid, piece] : game::EquipDataManager::Instance().Equips())
            if (piece && piece->equipId == equipId) found = uid;
        return found;
    }
};

TEST_F(FirstSessionTest, TheNewPlayerPlaysTheFirstSessionFromTheLoginToTheHomeBaseAndBack) {
    EXPECT_TRUE(Roster().empty());
    Shown opening;
    ASSERT_NO_FATAL_FAILURE(PlayTheFirstStage(opening));
    EXPECT_THAT(opening.rewards, UnorderedElementsAreArray(GroupRewards(game::PropStage::Get(1)->reward)));
    EXPECT_THAT(opening.revealed, ElementsAre(1001));
    EXPECT_THAT(Roster(), ElementsAre(1000, 1001)) << "the first stage's hero is pushed after its rewards";

    // Stages 2 and 3 from the campaign map: a hero and hero experience, then a piece of
    // equipment and the main quest.
    Shown second = PlayStageFromTheMap(2);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_THAT(second.rewards, UnorderedElementsAreArray(GroupRewards(game::PropStage::Get(2)->reward)));
    EXPECT_THAT(second.revealed, ElementsAre(1002));
    EXPECT_THAT(Roster(), ElementsAre(1000, 1001, 1002));
    EXPECT_EQ(game::HeroDataManager::Instance().HeroExp(), 300);
    Shown third = PlayStageFromTheMap(3);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_THAT(third.rewards, UnorderedElementsAreArray(GroupRewards(game::PropStage::Get(3)->reward)));
    const int64_t piece = PieceOf(5101);
    EXPECT_NE(piece, 0) << "the stage's piece is pushed";
    ASSERT_NO_FATAL_FAILURE(PlayTheGuardiansBattle());

    // Its reward is claimed from the quest window.
    const Shown claimed = ClaimTheMainQuest(6);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_THAT(claimed.rewards, UnorderedElementsAreArray({Reward{3, 4, 1000}, Reward{2, 0, 200}}));
    EXPECT_EQ(game::HeroDataManager::Instance().HeroExp(), 500);

    // The guide leads to the heroes tab, which shows the roster; 赤焰 (1001) is levelled with
    // the stages' hero experience.
    ASSERT_NO_FATAL_FAILURE(ExpectTheGuideOn(*ViewOf<game::UIMain>()->buttonHero));
    ASSERT_TRUE(Press(*ViewOf<game::UIMain>()->buttonHero));
    ASSERT_NE(UntilShown<game::UIHeroList>(), nullptr);
    EXPECT_THAT(ShownRoster(), ElementsAre(1000, 1001, 1002));
    game::HeroCell* fire = game::UIManager::Instance().GetUI<game::UIHeroList>()->FindCell(1001);
    ASSERT_NE(fire, nullptr);
    ASSERT_NO_FATAL_FAILURE(ExpectTheGuideOn(fire));
    ASSERT_TRUE(Press(fire));
    auto* info = UntilShown<game::UIHeroInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->textTitle->Text(), "等级：1");
    ASSERT_NO_FATAL_FAILURE(ExpectTheGuideOn(info->buttonLevelUp));
    ASSERT_TRUE(Press(info->buttonLevelUp));
    ASSERT_TRUE(Until([&] { return info->textTitle->Text() == "等级：2"; }));
    EXPECT_EQ(game::HeroDataManager::Instance().FindHero(201)->level, 2);
    EXPECT_EQ(game::HeroDataManager::Instance().HeroExp(), 380) << "500 less the 120 of an SR hero's first level";

    // Its equipment tab: the first slot takes the piece of stage 3.
    ASSERT_NO_FATAL_FAILURE(ExpectTheGuideOn(info->tabGroup->stateButtons[2].Get()));
    ASSERT_TRUE(Press(info->tabGroup->stateButtons[2].Get()));
    game::EquipSlot* first = nullptr;
    for (auto* slot : game::UIManager::Instance().GetUI<game::UIHeroInfo>()->equipSlotList)
        if (slot->slotId == 1) first = slot;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->slotState->CurrentState(), 0);
    ASSERT_NO_FATAL_FAILURE(ExpectTheGuideOn(first->buttonSlot));
    ASSERT_TRUE(Press(first->buttonSlot));
    auto* equip = UntilShown<game::UIEquipEquip>();
    ASSERT_NE(equip, nullptr);
    ASSERT_EQ(equip->equipList->VisibleCells().size(), 1u);
    ASSERT_TRUE(Press(equip->equipList->VisibleCells().front()));
    ASSERT_TRUE(Press(equip->buttonEquip));
    ASSERT_TRUE(Until([] { return game::HeroDataManager::Instance().FindHero(201)->equips.count(1) == 1; }));
    EXPECT_EQ(game::EquipDataManager::Instance().FindEquip(piece)->equippedHeroUid, 201);
    if (auto* still = ViewOf<game::UIEquipEquip>()) ASSERT_TRUE(Press(still->buttonClose));
    ASSERT_TRUE(Until([this] { return ViewOf<game::UIEquipEquip>() == nullptr; }));
    EXPECT_EQ(first->slotState->CurrentState(), 1) << "the slot shows the piece worn";
    ASSERT_NO_FATAL_FAILURE(ExpectTheGuideOn(ViewOf<game::UIHeroInfo>()->buttonBack));
    ASSERT_TRUE(Press(ViewOf<game::UIHeroInfo>()->buttonBack));
    ASSERT_TRUE(Until([this] { return ViewOf<game::UIHeroInfo>() == nullptr; }));
    // The tab bar is still there over the roster after the two full-screen windows closed.
    ASSERT_NO_FATAL_FAILURE(ExpectTheGuideOn(*ViewOf<game::UIMain>()->buttonHome));
    ASSERT_TRUE(Press(*ViewOf<game::UIMain>()->buttonHome));
    ASSERT_TRUE(Until([this] { return ViewOf<game::UIHeroList>() == nullptr; }));

    // A single ordinary draw with the summoning scroll the first stage gave: the swipe starts
    // the reveal, the new hero is shown and joins the roster.
    ASSERT_NO_FATAL_FAILURE(ExpectTheGuideOn(ViewOf<game::UIMain>()->buttonDraw));
    ASSERT_TRUE(Press(ViewOf<game::UIMain>()->buttonDraw));
    auto* draw = UntilShown<game::UIDraw>();
    ASSERT_NE(draw, nullptr);
    ASSERT_NO_FATAL_FAILURE(ExpectTheGuideOn(draw->draw[0].button));
    ASSERT_TRUE(Press(draw->draw[0].button));
    auto* drawing = game::UIManager::Instance().GetUI<game::UIDraw>();
    ASSERT_TRUE(Until([&] { return drawing->state == game::DrawCardState::ClockWait; }));
    EXPECT_NE(FindShown(draw->GetGameObject(), "textSwipe"), nullptr) << "the clock asks for the swipe";
    ASSERT_NO_FATAL_FAILURE(ExpectTheGuideOn(draw->circleControl));  // and the guide's finger shows it
    const engine::Vec2 from = testsupport::UiDriver::Centre(draw->circleControl->GetGameObject());
    client.ui.Drag(from, {from.x, from.y - 300}, 6);
    ASSERT_NE(UntilShown<game::UINewHero>(), nullptr) << "the drawn hero is new: it is revealed";
    EXPECT_EQ(RevealedHero(), 1003);
    ASSERT_TRUE(Press(ViewOf<game::UINewHero>()->buttonCloseNewHero));
    ASSERT_TRUE(Until([&] { return drawing->state == game::DrawCardState::Done; }));
    ASSERT_EQ(drawing->cards.size(), 1u);
    EXPECT_EQ(drawing->cards[0]->drawData.heroid(), 1003);
    EXPECT_TRUE(drawing->cards[0]->flipped);
    EXPECT_EQ(FindShown(draw->GetGameObject(), "textSwipe"), nullptr) << "the result still asks for the swipe";
    ASSERT_NO_FATAL_FAILURE(ExpectTheGuideOn(draw->buttonBackDrawing));
    ASSERT_TRUE(Press(draw->buttonBackDrawing));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ViewOf<game::UIReward>(), nullptr) << "a new hero converts into nothing: no reward window";
    EXPECT_EQ(game::ItemDataManager::Instance().GetItemNum(10), 1) << "the scroll is spent";
    EXPECT_EQ(game::ItemDataManager::Instance().GetItemNum(1003), 0) << "a new hero comes without its beads";
    EXPECT_THAT(Roster(), ElementsAre(1000, 1001, 1002, 1003));
    ASSERT_NO_FATAL_FAILURE(ExpectTheGuideOn(ViewOf<game::UIDraw>()->buttonBack));
    ASSERT_TRUE(Press(ViewOf<game::UIDraw>()->buttonBack));
    ASSERT_TRUE(Until([this] { return ViewOf<game::UIDraw>() == nullptr; }));

    // The home base: eight hours of the workshop's gold wait, and the collect takes them.
    ASSERT_NO_FATAL_FAILURE(ExpectTheGuideOn(*ViewOf<game::UIMain>()->buttonWonderland));
    ASSERT_TRUE(Press(*ViewOf<game::UIMain>()->buttonWonderland));
    ASSERT_TRUE(Until([&] {
        auto* homeBase = game::Game::Instance().Get<game::Wonderland>();
        return ViewOf<game::UIWonderland>() && homeBase && homeBase->Loaded();
    }));
    ASSERT_TRUE(Settle());
    game::BuildingIcon* workshop = game::Game::Instance().Get<game::Wonderland>()->GetBuildingIcon(1);
    ASSERT_NE(workshop, nullptr);
    EXPECT_TRUE(workshop->canGetReward);
    ASSERT_NO_FATAL_FAILURE(ExpectTheGuideOn(ViewOf<game::UIWonderland>()->buttonReceiveAll));
    ASSERT_TRUE(Press(ViewOf<game::UIWonderland>()->buttonReceiveAll));
    ASSERT_TRUE(Until([this] { return Count(CmdCode::ReceiveAllBuildingReward) == 1; }));
    const Shown collected = CloseRewards();
    EXPECT_THAT(collected.rewards, ElementsAre(Reward{3, 4, 400})) << "eight hours of 50 gold";
    EXPECT_EQ(game::CurrencyDataManager::Instance().gold, 3400);
    EXPECT_FALSE(workshop->canGetReward) << "the workshop starts over";

    // The guides are done and recorded; back to the main screen.
    EXPECT_TRUE(Until([] { return !game::UIManager::Instance().GetUI<game::UIGuide>(); }));
    ASSERT_TRUE(Press(*ViewOf<game::UIMain>()->buttonHome));
    ASSERT_TRUE(Until([this] { return ViewOf<game::UIWonderland>() == nullptr && ViewOf<game::UIMain>() != nullptr; }));
    EXPECT_TRUE(ViewOf<game::UIMain>()->mainLayer->ActiveInHierarchy());
    EXPECT_EQ(game::Game::Instance().Get<game::Wonderland>(), nullptr);

    // The server answered every request from the file, each in one line of its log.
    EXPECT_THAT(ServerNotes(), testing::IsEmpty());
    EXPECT_EQ(ServerLog().size(), Commands().size());
}

}  // namespace
