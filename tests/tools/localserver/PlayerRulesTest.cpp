// The sandbox's rules of the player's own record, its settings, the cards of other players and
// the redeem codes.

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdCurrency.pb.h"
#include "CmdItem.pb.h"
#include "CmdPlayer.pb.h"
#include "CmdRedeem.pb.h"
#include "CmdReward.pb.h"
#include "CmdSetting.pb.h"
#include "game/protocol/CmdCode.h"
#include "tests/tools/localserver/SandboxTestSupport.h"

namespace {

namespace CmdCode = game::CmdCode;
namespace Proto = game::Proto;
using sandboxtest::SandboxFixture;
using testing::ElementsAre;

// Sends a player's requests to a sandbox account and checks the answer's code, the pushes that
// come with it and the state left behind. StartPlayer or Start builds the account from JSON text,
// the helpers each wrap one request, and Me or State then reads what it changed. An account must
// be started before a request is sent, and requests within a test build on each other, so their
// order matters.
class PlayerRulesTest : public SandboxFixture {
protected:
    // `player` and `extra` are pasted in as they stand, so each must be a complete JSON object;
    // `extra` carries what lies outside the loads, such as the redeem codes. The ownership checks
    // below rest on the two heroes given here. A failed ASSERT leaves only this helper, hence the
    // ASSERT_NO_FATAL_FAILURE around its calls.
    void StartPlayer(const std::string& player, int coin = 0, const std::string& extra = "{}") {
        ASSERT_NO_FATAL_FAILURE(Start(R"({
            "LoadPlayerData": {"player": )" +
                                          player + R"(},
            "LoadCurrencyData": {"coin": )" +
                                          std::to_string(coin) + R"(},
            "LoadHeroData": {"heroes": [{"heroUid": "31", "heroId": 1001, "level": 5, "rankLv": 2},
                                        {"heroUid": "32", "heroId": 1002, "level": 3, "rankLv": 1}]},
            "LoadSettingData": {"showHint": true, "bgmVolume": 0.8}})",
                                      extra));
    }
    const Proto::PlayerData& Me() { return State<Proto::CmdLoadPlayerDataRspMsg>().player(); }

    // Protobuf's C++ setter takes any bytes, which lets the table below send a name that is not
    // UTF-8 and have it fail in the sandbox's parse.
    sandboxtest::Answer<Proto::CmdChangePlayerNameRspMsg> Rename(const std::string& name) {
        Proto::CmdChangePlayerNameReqMsg req;
        req.set_name(name);
        return Send<Proto::CmdChangePlayerNameRspMsg>(CmdCode::ChangePlayerName, req);
    }
    sandboxtest::Answer<Proto::CmdRedeemCodeRspMsg> Redeem(const std::string& code) {
        Proto::CmdRedeemCodeReqMsg req;
        req.set_code(code);
        return Send<Proto::CmdRedeemCodeRspMsg>(CmdCode::RedeemCode, req);
    }
    sandboxtest::Answer<Proto::CmdLoadPlayerInfoRspMsg> Card(int64_t playerId) {
        Proto::CmdLoadPlayerInfoReqMsg req;
        req.set_playerid(playerId);
        return Send<Proto::CmdLoadPlayerInfoRspMsg>(CmdCode::LoadPlayerInfo, req);
    }
};

TEST_F(PlayerRulesTest, ANameIsFreeTheFirstTwoTimesThenCostsTwoHundredCoin) {
    struct Case {
        const char* player;
        int coin;
        const char* name;
        int16_t code;
        const char* nameAfter;
        bool changedAfter;
        int coinAfter;
    };
    // An empty name is filled without setting the changed flag, the next change is free and sets
    // it, and after that a change costs 200: 300 leaves 100, while 199 is refused with 801. The
    // other refusals are 2 for more than 14 wide, 3 for an empty name, 4 for a blank inside, 9 for
    // wording not allowed and 1 for a request that does not parse.
    const Case cases[] = {
        // The opening story's naming leaves the rename free.
        {R"({"id": "1", "name": ""})", 0, "旅人", 0, "旅人", false, 0},
        {R"({"id": "1", "name": "旅人"})", 0, "远行者", 0, "远行者", true, 0},
        {R"({"id": "1", "name": "旅人", "nameChanged": true})", 300, "远行者", 0, "远行者", true, 100},
        {R"({"id": "1", "name": "旅人", "nameChanged": true})", 199, "远行者", 801, "旅人", true, 199},
        // Seven Chinese letters are 14 wide, eight are 15 or more.
        {R"({"id": "1", "name": "旅人"})", 0, "一二三四五六七", 0, "一二三四五六七", true, 0},
        {R"({"id": "1", "name": "旅人"})", 0, "一二三四五六七八", 2, "旅人", false, 0},
        {R"({"id": "1", "name": "旅人"})", 0, "abcdefghijklmno", 2, "旅人", false, 0},
        {R"({"id": "1", "name": "旅人"})", 0, "远 行", 4, "旅人", false, 0},
        {R"({"id": "1", "name": "旅人"})", 0, "", 3, "旅人", false, 0},
        {R"({"id": "1", "name": "旅人"})", 0, "大坏蛋", 9, "旅人", false, 0},
        // Text that is not UTF-8 does not parse as a request.
        {R"({"id": "1", "name": "旅人"})", 0, "\xff\xfe", 1, "旅人", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new account for each row, so the name, flag and coin of one row do not reach the next.
        ASSERT_NO_FATAL_FAILURE(StartPlayer(c.player, c.coin));
        const auto answer = Rename(c.name);
        EXPECT_EQ(answer.code, c.code) << answer.note;
        // Checked on refusals too: a name turned down must leave the old name and flag, and take
        // no coin.
        EXPECT_EQ(Me().name(), c.nameAfter);
        EXPECT_EQ(Me().namechanged(), c.changedAfter);
        EXPECT_EQ(State<Proto::CmdLoadCurrencyDataRspMsg>().coin(), c.coinAfter);
        if (c.code == 0) EXPECT_EQ(answer.Only<Proto::CmdPushPlayerInfoRspMsg>(CmdCode::PushPlayerInfo).name(), c.nameAfter);
    }
}

TEST_F(PlayerRulesTest, TheSignatureAvatarSupportAndHomeHeroAreKeptForTheNextLoad) {
    ASSERT_NO_FATAL_FAILURE(StartPlayer(R"({"id": "1", "name": "旅人", "avatar": 1000, "homeHeroId": 1000})"));
    Proto::CmdChangeSignatureReqMsg signature;
    signature.set_signature("一路向前");
    EXPECT_EQ(Send<Proto::CmdChangeSignatureRspMsg>(CmdCode::ChangeSignature, signature).code, 0);
    Proto::CmdChangeAvatarReqMsg avatar;
    avatar.set_avatar(1002);
    const auto changed = Send<Proto::CmdChangeAvatarRspMsg>(CmdCode::ChangeAvatar, avatar);
    EXPECT_EQ(changed.code, 0);
    EXPECT_EQ(changed.Only<Proto::CmdPushPlayerInfoRspMsg>(CmdCode::PushPlayerInfo).avatar(), 1002);
    Proto::CmdChangeAssistHeroReqMsg assist;
    // The support hero is named by the uid of an owned hero, where the avatar and the home hero
    // take a hero id such as 1001.
    assist.set_assistherouid(31);
    EXPECT_EQ(Send<Proto::CmdChangeAssistHeroRspMsg>(CmdCode::ChangeAssistHero, assist).code, 0);
    Proto::CmdChangeHomeHeroReqMsg home;
    home.set_heroid(1001);
    EXPECT_EQ(Send<Proto::CmdChangeHomeHeroRspMsg>(CmdCode::ChangeHomeHero, home).code, 0);

    // Read back by a load request rather than from State, so this covers what a client gets. All
    // four changes must be there together: a later one must not wipe an earlier one.
    const auto load = Send<Proto::CmdLoadPlayerDataRspMsg>(CmdCode::LoadPlayerData);
    EXPECT_EQ(load.reply.player().signature(), "一路向前");
    EXPECT_EQ(load.reply.player().avatar(), 1002);
    EXPECT_EQ(load.reply.player().assistherouid(), 31);
    EXPECT_EQ(load.reply.player().homeheroid(), 1001);
}

TEST_F(PlayerRulesTest, WhatThePlayerDoesNotOwnOrMayNotWriteIsRefused) {
    ASSERT_NO_FATAL_FAILURE(StartPlayer(R"({"id": "1", "name": "旅人", "avatar": 1002, "signature": "旧", "homeHeroId": 1001})"));
    auto signature = [this](const std::string& text) {
        Proto::CmdChangeSignatureReqMsg req;
        req.set_signature(text);
        return Send<Proto::CmdChangeSignatureRspMsg>(CmdCode::ChangeSignature, req).code;
    };
    EXPECT_EQ(signature(std::string(100, 'a')), 0);
    EXPECT_EQ(signature(std::string(101, 'a')), 301);
    // Wide letters count two each, so 51 of them are over the limit of 100, though a plain count
    // of letters would let them pass.
    std::string wide;
    for (int i = 0; i < 51; ++i) wide += "字";  // 102 wide
    EXPECT_EQ(signature(wide), 301);
    EXPECT_EQ(signature("不用外挂"), 9);
    EXPECT_EQ(signature(""), 0) << "an empty signature is allowed";

    auto avatar = [this](int32_t id) {
        Proto::CmdChangeAvatarReqMsg req;
        req.set_avatar(id);
        return Send<Proto::CmdChangeAvatarRspMsg>(CmdCode::ChangeAvatar, req).code;
    };
    // The account owns heroes 1001 and 1002. 1003 is refused for want of ownership, yet 1000
    // passes without being among the owned heroes.
    EXPECT_EQ(avatar(1003), 1) << "a hero not owned";
    EXPECT_EQ(avatar(999), 1) << "no such hero";
    EXPECT_EQ(avatar(1000), 0) << "the protagonist's head is everyone's";

    Proto::CmdChangeAssistHeroReqMsg assist;
    assist.set_assistherouid(99);
    EXPECT_EQ(Send<Proto::CmdChangeAssistHeroRspMsg>(CmdCode::ChangeAssistHero, assist).code, 1);
    Proto::CmdChangeHomeHeroReqMsg home;
    home.set_heroid(1004);
    EXPECT_EQ(Send<Proto::CmdChangeHomeHeroRspMsg>(CmdCode::ChangeHomeHero, home).code, 1);
    // The refused changes left their fields alone: the home hero is the one the account started
    // with, and the support hero is 0, as a field never set reads.
    EXPECT_EQ(Me().homeheroid(), 1001);
    EXPECT_EQ(Me().assistherouid(), 0);
}

TEST_F(PlayerRulesTest, TheSettingsAreKeptForTheNextLoad) {
    ASSERT_NO_FATAL_FAILURE(StartPlayer(R"({"id": "1"})"));
    Proto::CmdSaveBattleSettingReqMsg save;
    // The hint and the music volume differ from the true and 0.8 the account starts with, so the
    // load below matches only if the save took effect. 1.0 and 0.0 are the ends of the volume
    // range, both accepted.
    save.set_showhint(false);
    save.set_showvalid(true);
    save.set_confirmskill(true);
    save.set_bgmvolume(0.25f);
    save.set_soundvolume(1.0f);
    save.set_uisoundvolume(0.0f);
    EXPECT_EQ(Send<Proto::CmdSaveBattleSettingRspMsg>(CmdCode::SaveBattleSetting, save).code, 0);
    const auto load = Send<Proto::CmdLoadSettingDataRspMsg>(CmdCode::LoadSettingData).reply;
    EXPECT_FALSE(load.showhint());
    EXPECT_TRUE(load.showvalid());
    EXPECT_TRUE(load.confirmskill());
    EXPECT_FLOAT_EQ(load.bgmvolume(), 0.25f);
    EXPECT_FLOAT_EQ(load.soundvolume(), 1.0f);
    EXPECT_FLOAT_EQ(load.uisoundvolume(), 0.0f);

    // The other fields keep their accepted values, so the refusal comes from this one. NaN needs
    // its own try: it compares false with either bound, so a check such as `v < 0 || v > 1` would
    // let it through.
    for (float wrong : {std::numeric_limits<float>::quiet_NaN(), -0.5f, 1.5f}) {
        save.set_soundvolume(wrong);
        EXPECT_EQ(Send<Proto::CmdSaveBattleSettingRspMsg>(CmdCode::SaveBattleSetting, save).code, 1) << wrong;
    }
    EXPECT_FLOAT_EQ(State<Proto::CmdLoadSettingDataRspMsg>().soundvolume(), 1.0f);
}

TEST_F(PlayerRulesTest, AnotherPlayersCardComesFromWhereverTheAccountNamesThem) {
    // The own card finds its support hero by looking up uid 31 among the heroes. Player 2 is put
    // together from two places: avatar and signature from the friend list, the hero from the
    // assist list. The LoadPlayerInfo reply written for player 2 has neither avatar nor signature,
    // so a card taken from it alone would fail.
    ASSERT_NO_FATAL_FAILURE(Start(R"({
        "LoadPlayerData": {"player": {"id": "1", "name": "旅人", "level": 12, "avatar": 1001, "assistHeroUid": "31"}},
        "LoadHeroData": {"heroes": [{"heroUid": "31", "heroId": 1001, "level": 5, "rankLv": 2}]},
        "LoadFriendData": {"friends": [{"playerId": "2", "name": "同行者", "level": 15, "avatar": 1002, "signature": "风雨同路"}],
                           "requests": [{"playerId": "3", "name": "新识", "level": 7, "avatar": 1004}]},
        "LoadRanking": {"ranking": [{"playerId": "4", "name": "晨星", "avatar": 1004, "level": 10, "signature": "早"}]},
        "GetAssistInfo": {"assistPlayers": [{"playerId": "2", "playerLevel": 15, "playerName": "同行者",
                                             "assistHero": {"heroUid": "900", "heroId": 1002, "level": 15, "rankLv": 2}}]},
        "LoadPlayerInfo": {"data": {"playerId": "2", "name": "同行者", "level": 15}}})",
                                  R"({"players": [{"playerId": 5, "name": "寻路人", "level": 13, "avatar": 1003,
                                                   "signature": "找朋友", "assistHeroId": 1003, "assistHeroLevel": 9,
                                                   "assistHeroRankLv": 1}]})"));
    // Zeros and an empty signature stand for what a player's source does not give, since an unset
    // protobuf field reads as its default.
    struct Case {
        int64_t id;
        const char* name;
        int32_t level, avatar;
        const char* signature;
        int32_t assistHero, assistLevel, assistRank;
    };
    const Case cases[] = {
        {1, "旅人", 12, 1001, "", 1001, 5, 2},            // the own card
        {2, "同行者", 15, 1002, "风雨同路", 1002, 15, 2},  // a friend who lends a hero
        {3, "新识", 7, 1004, "", 0, 0, 0},                // a friend request
        {4, "晨星", 10, 1004, "早", 0, 0, 0},             // a leaderboard row
        {5, "寻路人", 13, 1003, "找朋友", 1003, 9, 1},     // one of the account file's other players
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const auto answer = Card(c.id);
        ASSERT_EQ(answer.code, 0) << answer.note;
        const Proto::PlayerInfoData& card = answer.reply.data();
        EXPECT_EQ(card.playerid(), c.id);
        EXPECT_EQ(card.name(), c.name);
        EXPECT_EQ(card.level(), c.level);
        EXPECT_EQ(card.avatar(), c.avatar);
        EXPECT_EQ(card.signature(), c.signature);
        EXPECT_EQ(card.assistheroid(), c.assistHero);
        EXPECT_EQ(card.assistherolevel(), c.assistLevel);
        EXPECT_EQ(card.assistheroranklv(), c.assistRank);
    }
    EXPECT_EQ(Card(77).code, 1) << "nobody the account knows";
}

TEST_F(PlayerRulesTest, ARedeemCodeGrantsItsGoodsOnceAndSaysWhyOtherwise) {
    // WELCOME is already in the list of used codes, so it stands for a use before this run;
    // HELLO2026 is still open.
    ASSERT_NO_FATAL_FAILURE(StartPlayer(R"({"id": "1"})", 100, R"({
        "redeemCodes": {"HELLO2026": [{"rewardType": 3, "rewardParam": 1, "rewardNum": 300},
                                      {"rewardType": 4, "rewardParam": 86, "rewardNum": 2}],
                        "WELCOME": [{"rewardType": 3, "rewardParam": 4, "rewardNum": 5000}]},
        "redeemedCodes": ["WELCOME"]})"));
    // Blanks around the code and small letters do not matter: this matches HELLO2026.
    const auto granted = Redeem(" hello2026 ");
    ASSERT_EQ(granted.code, 0) << granted.note;
    // The currency and item updates go out before the reward message, so a client showing the
    // reward already holds the new amounts. The currency push gives the new total, 100 + 300, not
    // the amount granted.
    EXPECT_THAT(granted.PushOrder(), ElementsAre(CmdCode::PushUpdateCurrency, CmdCode::PushUpdateItem, CmdCode::PushReward));
    EXPECT_EQ(granted.Only<Proto::CmdPushUpdateCurrencyRspMsg>(CmdCode::PushUpdateCurrency).coin(), 400);
    const auto shown = granted.Only<Proto::CmdPushRewardRspMsg>(CmdCode::PushReward);
    ASSERT_EQ(shown.rewards_size(), 2);
    EXPECT_EQ(shown.rewards(1).rewardparam(), 86);
    EXPECT_EQ(shown.rewards(1).rewardnum(), 2);
    EXPECT_THAT(granted.note, testing::Not(testing::HasSubstr("HELLO")));

    struct Case {
        const char* code;
        int16_t error;
    };
    // 3002 answers a code used up, whether just now or before the start; 3001 one the account does
    // not have, the empty text included.
    for (const Case& c : {Case{"HELLO2026", 3002}, Case{"WELCOME", 3002}, Case{"NOT-A-CODE", 3001}, Case{"", 3001}}) {
        const auto refused = Redeem(c.code);
        EXPECT_EQ(refused.code, c.error) << c.code;
        EXPECT_TRUE(refused.pushes.empty()) << c.code;
    }
    // Still 400: the second try at HELLO2026 paid nothing.
    EXPECT_EQ(State<Proto::CmdLoadCurrencyDataRspMsg>().coin(), 400);
    EXPECT_EQ(State<Proto::CmdLoadCurrencyDataRspMsg>().gold(), 0);
}

// Each level reached pays the coin of its own row of the player level table: what the
// level-up popup shows for the levels passed.
TEST_F(PlayerRulesTest, EachLevelReachedPaysItsOwnRowsCoin) {
    // The code is the means to hand out experience: 100 held and 3850 granted make 3950, enough
    // for three levels in one grant.
    ASSERT_NO_FATAL_FAILURE(StartPlayer(R"({"id": "1", "level": 12, "exp": 100})", 1490, R"({
        "redeemCodes": {"EXP": [{"rewardType": 1, "rewardParam": 0, "rewardNum": 3850}]}})"));
    const auto granted = Redeem("EXP");
    ASSERT_EQ(granted.code, 0) << granted.note;
    EXPECT_EQ(Me().level(), 15);  // 1200 + 1300 + 1400 of the 3950 held, 50 left
    EXPECT_EQ(Me().exp(), 50);
    // Rows 13, 14 and 15 pay, the levels reached; row 12, the level left behind, does not. The
    // balance ends at 1910.
    EXPECT_EQ(State<Proto::CmdLoadCurrencyDataRspMsg>().coin(), 1490 + 130 + 140 + 150);
}

TEST_F(PlayerRulesTest, TheSampleAccountsCodesGrantTheirGoods) {
    for (const char* file : {"account.json", "newaccount.json"}) {
        SCOPED_TRACE(file);
        ASSERT_NO_FATAL_FAILURE(StartSample(file));
        // `value` returns copies, so the loop goes by the codes and the used list as the file gave
        // them, whatever redeeming changes meanwhile.
        const auto codes = sandbox->State().extra.value("redeemCodes", nlohmann::json::object());
        // With no codes the loop would never run and the test would pass having checked nothing.
        ASSERT_FALSE(codes.empty());
        const auto used = sandbox->State().extra.value("redeemedCodes", nlohmann::json::array());
        for (auto it = codes.begin(); it != codes.end(); ++it) {
            const bool usedAlready = std::find(used.begin(), used.end(), it.key()) != used.end();
            const auto answer = Redeem(it.key());
            EXPECT_EQ(answer.code, usedAlready ? 3002 : 0) << it.key() << ": " << answer.note;
            // One reward shown for each entry of the code's list, none merged or dropped.
            if (!usedAlready) EXPECT_EQ(answer.Only<Proto::CmdPushRewardRspMsg>(CmdCode::PushReward).rewards_size(), static_cast<int>(it->size()));
        }
    }
}

}  // namespace
