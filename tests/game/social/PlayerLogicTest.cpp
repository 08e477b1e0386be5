// The profile edits, the name and signature checks, and loading another player's card.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/player/CurrencyDataManager.h"
#include "game/player/Player.h"
#include "game/social/PlayerLogic.h"
#include "game/ui/SensitiveWordsChecker.h"
#include "game/ui/UIManager.h"
#include "tests/game/social/SocialTestSupport.h"

using namespace game;
using namespace socialtest;
using testing::ElementsAre;

namespace {

// Checks the rules for names and signatures, then sends profile edits and card loads to a scripted
// server. The check functions are static and read the shared player, coins and word list, so a
// test sets these first. An edit changes the player and raises OnPlayerChanged once its request
// has succeeded. A loaded card goes into PlayerLogic, not into the own player.
class PlayerLogicTest : public SocialTest {
protected:
    PlayerLogic& logic() { return PlayerLogic::Instance(); }
};

TEST_F(PlayerLogicTest, NameChecksInTheirOrder) {
    ASSERT_NO_FATAL_FAILURE(LoadMe());
    SensitiveWordsChecker::Instance().SetWords("坏蛋\r\nbad");
    // Seven Chinese characters pass, but one digit more gives 2. The 14 letters pass on their own,
    // yet 13 spaces between them make 27 characters and also give 2, so spaces count. Coins matter
    // only after an earlier rename: 199 gives 801 and 200 passes, while a first rename passes with
    // 0.
    struct Case {
        std::string name;
        bool changedBefore;
        int32_t coins;
        int32_t error;
    } cases[] = {
        {"一二三四五六七", false, 0, 0},
        {"abcdefghijklmn", false, 0, 0},
        {"一二三四五六七8", false, 0, 2},
        {"a b c d e f g h i j k l m n", false, 0, 2},
        {" ", false, 0, 4},
        {"", false, 0, 3},
        {"小坏蛋", false, 0, 9},
        {"renamed", true, 199, 801},
        {"renamed", true, 200, 0},
    };
    for (const auto& c : cases) {
        Player::Me()->nameChanged = c.changedBefore;
        CurrencyDataManager::Instance().coin = c.coins;
        EXPECT_EQ(PlayerLogic::CheckPlayerName(c.name), c.error) << c.name;
    }
    // Unlike a name, a signature may be empty; 100 characters is the last length accepted, and the
    // word check gives the same 9 as for names.
    EXPECT_EQ(PlayerLogic::CheckSignature(""), 0);
    EXPECT_EQ(PlayerLogic::CheckSignature(std::string(100, 'x')), 0);
    EXPECT_EQ(PlayerLogic::CheckSignature(std::string(101, 'x')), 301);
    EXPECT_EQ(PlayerLogic::CheckSignature("so bad"), 9);
}

TEST_F(PlayerLogicTest, EditsPatchThePlayerOnlyAfterSuccess) {
    ASSERT_NO_FATAL_FAILURE(LoadMe());
    server.Expect(CmdCode::ChangePlayerName).Reply(1, Proto::CmdChangePlayerNameRspMsg());
    // Run succeeds though the server refused with code 1: the task has finished, and only the
    // unchanged name shows the refusal.
    ASSERT_TRUE(Run(logic().ChangePlayerName("new")));
    EXPECT_EQ(Player::Me()->name, "me");
    EXPECT_FALSE(Player::Me()->nameChanged);

    server.Expect(CmdCode::ChangePlayerName).Reply(0, Proto::CmdChangePlayerNameRspMsg());
    ASSERT_TRUE(Run(logic().ChangePlayerName("new")));
    EXPECT_EQ(Player::Me()->name, "new");
    EXPECT_TRUE(Player::Me()->nameChanged);
    EXPECT_EQ(Sent<Proto::CmdChangePlayerNameReqMsg>(CmdCode::ChangePlayerName).back().name(), "new");

    server.Expect(CmdCode::ChangeSignature).Reply(0, Proto::CmdChangeSignatureRspMsg());
    ASSERT_TRUE(Run(logic().ChangeSignature("line")));
    EXPECT_EQ(Player::Me()->signature, "line");
    server.Expect(CmdCode::ChangeHomeHero).Reply(0, Proto::CmdChangeHomeHeroRspMsg());
    ASSERT_TRUE(Run(logic().ChangeHomeHero(1003)));
    EXPECT_EQ(Player::Me()->homeHeroId, 1003);
    // Three events for four edits: the refused rename raises none.
    EXPECT_THAT(spy.Names(), ElementsAre("OnPlayerChanged", "OnPlayerChanged", "OnPlayerChanged"));
}

TEST_F(PlayerLogicTest, ARenameStillOutIsNotSentAgain) {
    ASSERT_NO_FATAL_FAILURE(LoadMe());
    server.Expect(CmdCode::ChangePlayerName).Hold().Reply(0, Proto::CmdChangePlayerNameRspMsg());
    auto first = logic().ChangePlayerName("one");
    // The second rename is dropped, not queued: it completes while the first is held, and its name
    // is never applied.
    ASSERT_TRUE(Run(logic().ChangePlayerName("two")));
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::ChangePlayerName) == 1; }));
    server.ReleaseHeld();
    ASSERT_TRUE(Run(std::move(first)));
    EXPECT_EQ(Player::Me()->name, "one");
    EXPECT_EQ(server.Count(CmdCode::ChangePlayerName), 1);
}

TEST_F(PlayerLogicTest, ACardIsKeptOnlyFromASuccessfulLoad) {
    Proto::CmdLoadPlayerInfoRspMsg reply;
    reply.mutable_data()->set_playerid(42);
    reply.mutable_data()->set_name("other");
    server.Expect(CmdCode::LoadPlayerInfo).Reply(0, reply);
    ASSERT_TRUE(Run(logic().OpenPlayerInfo(42, true)));
    EXPECT_EQ(logic().playerInfo.name(), "other");
    EXPECT_TRUE(logic().sendMessageFlag);
    EXPECT_EQ(Sent<Proto::CmdLoadPlayerInfoReqMsg>(CmdCode::LoadPlayerInfo).back().playerid(), 42);

    server.Expect(CmdCode::LoadPlayerInfo).Reply(4, Proto::CmdLoadPlayerInfoRspMsg());
    ASSERT_TRUE(Run(logic().OpenPlayerInfo(43, false)));
    // Code 4 leaves card 42 in place, though the flag already follows the call for 43.
    EXPECT_EQ(logic().playerInfo.playerid(), 42);
    EXPECT_FALSE(logic().sendMessageFlag);  // written before the request
}

}  // namespace
