// The new player's sample account, played from the login as a new player plays it: the first
// stage's story from its chapter intro, the naming, the guided battle with its falling beads and
// its forced routes, the story's end with the stage's rewards, and the main screen.

#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdPlayer.pb.h"
#include "engine/core/Log.h"
#include "game/battle/Bead.h"
#include "game/battle/Gameplay.h"
#include "game/battleflow/BattleWindows.h"
#include "game/campaign/UIGuide.h"
#include "game/campaign/UIName.h"
#include "game/campaign/UIPlot.h"
#include "game/hero/UINewHero.h"
#include "game/player/Player.h"
#include "game/playerui/UIReward.h"
#include "game/protocol/CmdCode.h"
#include "game/ui/StandInArtMaker.h"
#include "game/ui/UIMain.h"
#include "tests/support/BoardModel.h"
#include "tests/game/e2e/E2eSession.h"

namespace {

using testsupport::BoardModel;
namespace CmdCode = game::CmdCode;

class NewAccountTest : public e2e::E2eSession {
protected:
    NewAccountTest() : E2eSession("newaccount.json"), account(e2e::AccountJson("newaccount.json")) {}

    // The name the naming request carried.
    std::string SentName() {
        const auto sent = Requests(CmdCode::ChangePlayerName);
        game::Proto::CmdChangePlayerNameReqMsg body;
        if (sent.empty() || !body.ParseFromArray(sent.back().body.data(), static_cast<int>(sent.back().body.size())))
            return {};
        return body.name();
    }

    // The beads the main camera draws, each with the stand-in of its own element.
    int BeadsDrawnInTheirLook() {
        std::set<const engine::Renderer*> drawn;
        for (const auto& item : host.Renderer().Items()) drawn.insert(item.source.Get());
        int count = 0;
        for (const game::Bead* bead : host.Scene().FindObjectsOfType<game::Bead>()) {
            const engine::SpriteRenderer* image = bead->image.Get();
            if (!image || !drawn.count(image) || !image->sprite || !image->sprite->standIn) continue;
            if (image->sprite->standIn->says == "bead " + game::StandInArtMaker::ElementGlyph(bead->id)) ++count;
        }
        return count;
    }

    nlohmann::json account;
};

TEST_F(NewAccountTest, TheNewPlayerPlaysFromTheLoginToTheMainScreen) {
    ASSERT_TRUE(Boot([this] { return ViewOf<game::UIPlot>() != nullptr; }));
    EXPECT_EQ(ViewOf<game::UIMain>(), nullptr) << "a new player starts in the story, not on the main screen";
    const game::Player* me = game::Player::Me();
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(me->name, "");

    // The naming window proposes a name at once; confirmed, it is the player's.
    ASSERT_TRUE(ReadStoryUntil([this] { return ViewOf<game::UIName>() != nullptr; }));
    auto* naming = ViewOf<game::UIName>();
    const std::string proposed = naming->textName->Text();
    EXPECT_FALSE(proposed.empty());
    ASSERT_TRUE(Press(naming->buttonConfirm));
    ASSERT_TRUE(Until([this] { return ViewOf<game::UIName>() == nullptr; }));
    EXPECT_EQ(SentName(), proposed);
    EXPECT_EQ(me->name, proposed);

    // The story goes on to its guided battle, which closes the story for the tutorial.
    ASSERT_TRUE(ReadStoryUntil([this] { return Battle() != nullptr; }));
    EXPECT_EQ(ViewOf<game::UIPlot>(), nullptr);
    EXPECT_NE(ViewOf<game::UIGuide>(), nullptr);
    EXPECT_EQ(Count(CmdCode::CompleteStage), 0) << "the stage is completed only when its story ends";

    // The guided battle: its beads fall in stages, then the tutorial forces the first drag.
    std::string fault;
    const auto battles = e2e::ScriptedBattles(account, "StartGameplayGuide", "GameTurnGuide");
    ASSERT_FALSE(battles.empty());
    BoardModel model = BoardModel::FromFalls(battles[0].start["fallBeads"], &fault);
    ASSERT_EQ(fault, "");
    ASSERT_TRUE(Until([&] { return Battle()->guideRoute.has_value(); }, 15000)) << "no forced route";
    EXPECT_EQ(Count(CmdCode::StartGameplayGuide), 1);

    // Each drag is the one the tutorial points at; before it, every bead is drawn in the look
    // of its element.
    const auto beforeDrag = [&](size_t) { EXPECT_EQ(BeadsDrawnInTheirLook(), 30); };
    ASSERT_NO_FATAL_FAILURE(PlayScriptedTurns(
        account, "GameTurnGuide", model, [this] { return ViewOf<game::UIBattleEnd>() != nullptr; },
        battles[0].turns, beforeDrag));

    // The result, then the story takes up again after its battle and ends with the stage.
    ASSERT_TRUE(Press(ViewOf<game::UIBattleEnd>()->buttonClose));
    ASSERT_TRUE(ReadStoryUntil([this] { return Count(CmdCode::CompleteStage) == 1; }));
    ASSERT_TRUE(Until([this] { return ViewOf<game::UIMain>() != nullptr; }));
    EXPECT_EQ(Count(CmdCode::CompleteGuide), 1);
    if (auto* reward = UntilShown<game::UIReward>()) {
        // The stage's hero is revealed over its reward first.
        if (auto* reveal = UntilShown<game::UINewHero>()) ASSERT_TRUE(Press(reveal->buttonCloseNewHero));
        ASSERT_TRUE(Until([this] { return ViewOf<game::UINewHero>() == nullptr; }));
        ASSERT_TRUE(Press(reward->buttonClose));
    }
    EXPECT_TRUE(Until([this] { return ViewOf<game::UIReward>() == nullptr && ViewOf<game::UIMain>() != nullptr; }));
    EXPECT_THAT(ServerNotes(), testing::IsEmpty());
}

}  // namespace
