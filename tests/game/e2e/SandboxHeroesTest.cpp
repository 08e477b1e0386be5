// The veteran account against the sandbox, pressed where it is drawn: a piece of equipment
// levelled in the enhancement window with the food it chose, a hero levelled in the hero
// window, and redeem codes typed into the profile; each change as the window previewed it,
// and the same after logging out and in again.

#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/hero/EquipDataManager.h"
#include "game/hero/EquipLogic.h"
#include "game/hero/HeroCard.h"
#include "game/hero/HeroDataManager.h"
#include "game/hero/HeroWidgets.h"
#include "game/hero/UIEquipEnhance.h"
#include "game/hero/UIEquipInfo.h"
#include "game/hero/UIHeroInfo.h"
#include "game/hero/UIHeroList.h"
#include "game/player/CurrencyDataManager.h"
#include "game/player/ItemDataManager.h"
#include "game/playerui/RewardResult.h"
#include "game/playerui/UIReward.h"
#include "game/shop/UISevenDays.h"
#include "game/protocol/CmdCode.h"
#include "game/social/UIPlayerSetting.h"
#include "game/ui/UIConfirm.h"
#include "game/ui/UIFloatMessage.h"
#include "game/ui/UILogin.h"
#include "game/ui/UIMain.h"
#include "tests/game/e2e/SandboxTest.h"

namespace {

namespace CmdCode = game::CmdCode;
using testing::ElementsAre;

// Plays the hero, equipment and redeem code screens by pressing their buttons, then checks what
// the windows display against what the data managers hold. Each test starts on the main screen,
// walks to its window through a helper that gives null when a step fails, and notes the old values
// before the press that changes them. The two level-up tests end with a logout and login, so their
// last checks read freshly loaded stores instead of what the client had in memory.
class SandboxHeroesTest : public e2e::SandboxTest {
protected:
    // A fatal failure here makes gtest skip the test body, so the tests can take the main screen
    // for granted.
    void SetUp() override { ASSERT_TRUE(BootToMainScreen()); }

    // The heroes tab, then the window of the hero of `heroId`.
    game::UIHeroInfoCtrl* OpenHero(int32_t heroId) {
        if (!Press(*ViewOf<game::UIMain>()->buttonHero)) return nullptr;
        if (!UntilShown<game::UIHeroList>()) return nullptr;
        game::HeroCell* cell = game::UIManager::Instance().GetUI<game::UIHeroList>()->FindCell(heroId);
        // ASSERT macros need a function returning void, so EXPECT records the failure and the null
        // return stops the walk. Callers must assert on the pointer.
        EXPECT_NE(cell, nullptr) << "no cell of hero " << heroId;
        if (!cell) return nullptr;
        if (!Press(cell)) return nullptr;
        return UntilShown<game::UIHeroInfo>();
    }

    // The first of `buttons` that is drawn.
    template <class... B>
    static engine::Button* Drawn(B*... buttons) {
        // Argument order is priority, and a button under a hidden parent is passed over even if it
        // is itself active. The braced list needs all arguments to have the same pointer type.
        for (engine::Button* button : {buttons...})
            if (button && button->GetGameObject().ActiveInHierarchy()) return button;
        return nullptr;
    }

    // The texts the floating messages show now.
    static std::vector<std::string> Floating() {
        std::vector<std::string> shown;
        auto& windows = game::UIManager::Instance();
        // Before the window has been loaded, the result is an empty list and not a failure, so
        // this can be polled from the start.
        auto* floats = windows.IsLoaded<game::UIFloatMessage>() ? windows.GetUI<game::UIFloatMessage>() : nullptr;
        if (floats)
            for (const auto& item : floats->messages)
                if (item && item->textContent) shown.push_back(item->textContent->Text());
        return shown;
    }

    // The reward window's rewards as (type, parameter, number), then closed.
    std::vector<std::tuple<int32_t, int32_t, int32_t>> CloseRewards() {
        std::vector<std::tuple<int32_t, int32_t, int32_t>> shown;
        auto* reward = UntilShown<game::UIReward>();
        EXPECT_NE(reward, nullptr) << "no reward window";
        if (!reward) return shown;
        // The values are copied out before the window is closed, so callers can compare them once
        // it is gone.
        for (const auto& object : reward->rewardResult->GetRewardObjects())
            shown.emplace_back(object.rewardInfo.rewardType, object.rewardInfo.rewardParam, object.rewardInfo.rewardNum);
        // The window gets up to eight rounds of play and a press on its close button. It is looked
        // up again after each wait because it may have gone in the meantime, and a round that
        // finds none presses nothing and ends the loop.
        for (int i = 0; i < 8 && ViewOf<game::UIReward>(); ++i) {
            Play(500);
            if (auto* open = ViewOf<game::UIReward>(); open && !Press(open->buttonClose)) return shown;
        }
        EXPECT_TRUE(Until([this] { return ViewOf<game::UIReward>() == nullptr; })) << "the reward window stays";
        return shown;
    }

    // The profile, on the tab that holds the redeem code and the logout.
    game::UIPlayerSettingCtrl* OpenProfileSettings() {
        if (!Press(ViewOf<game::UIMain>()->buttonHead)) return nullptr;
        auto* profile = UntilShown<game::UIPlayerSetting>();
        if (!profile) return nullptr;
        EXPECT_GE(profile->tabGroup->stateButtons.size(), 3u);
        if (profile->tabGroup->stateButtons.size() < 3) return nullptr;
        if (!Press(profile->tabGroup->stateButtons[2].Get())) return nullptr;
        return profile;
    }

    // Back from the hero screens to the main screen, by their own back buttons and the tab bar.
    void BackToHome() {
        // Windows are left from the top down: enhancement, piece, hero, list. Each must be gone
        // before the next button is pressed. A window that isn't open is skipped and its wait
        // passes at once, so this also works from the main screen.
        if (auto* enhance = ViewOf<game::UIEquipEnhance>()) ASSERT_TRUE(Press(enhance->buttonBack));
        ASSERT_TRUE(Until([this] { return ViewOf<game::UIEquipEnhance>() == nullptr; }));
        if (auto* piece = ViewOf<game::UIEquipInfo>()) ASSERT_TRUE(Press(piece->buttonClose));
        ASSERT_TRUE(Until([this] { return ViewOf<game::UIEquipInfo>() == nullptr; }));
        if (auto* hero = ViewOf<game::UIHeroInfo>()) ASSERT_TRUE(Press(hero->buttonBack));
        ASSERT_TRUE(Until([this] { return ViewOf<game::UIHeroInfo>() == nullptr; }));
        if (ViewOf<game::UIHeroList>()) ASSERT_TRUE(Press(*ViewOf<game::UIMain>()->buttonHome));
        ASSERT_TRUE(Until([this] { return ViewOf<game::UIHeroList>() == nullptr; }));
    }

    // Logs out from the profile and in again: every store is loaded anew from the sandbox.
    void LogOutAndIn() {
        ASSERT_NO_FATAL_FAILURE(BackToHome());
        auto* profile = OpenProfileSettings();
        ASSERT_NE(profile, nullptr);
        // Taken before the logout as the baseline: if the first join made the count 1, the wait
        // below is for exactly 2. Without it the first join's load would pass for the second.
        const int joins = Count(CmdCode::LoadEquipData);
        ASSERT_TRUE(Press(profile->buttonLogout));
        auto* confirm = UntilShown<game::UIConfirm>();
        ASSERT_NE(confirm, nullptr);
        ASSERT_TRUE(Press(confirm->buttonOK));
        // The login window, and its "进入游戏".
        auto* login = UntilShown<game::UILogin>(30000);
        ASSERT_NE(login, nullptr);
        ASSERT_TRUE(Until([&] { return login->buttonLogin->GetGameObject().ActiveInHierarchy(); }));
        ASSERT_TRUE(Press(login->buttonLogin));
        ASSERT_TRUE(Until([&] { return Count(CmdCode::LoadEquipData) == joins + 1; }, 30000)) << "no second join";
        // The count alone doesn't show that the screens have changed over, so the main view must
        // be up and the login view gone before anything else is pressed.
        ASSERT_TRUE(Until([this] { return ViewOf<game::UIMain>() != nullptr && ViewOf<game::UILogin>() == nullptr; }, 30000));
        ASSERT_TRUE(Settle());
        // The seven-day window may open by itself after a login. It is closed if present, leaving
        // the main screen free for the caller.
        if (auto* sevenDays = ViewOf<game::UISevenDays>()) ASSERT_TRUE(Press(sevenDays->buttonClose));
        ASSERT_TRUE(Until([this] { return ViewOf<game::UISevenDays>() == nullptr; }, 5000));
    }

    // These read the managers at the moment of the call, so a test must keep the old value in a
    // local before it acts.
    static int32_t Gold() { return game::CurrencyDataManager::Instance().gold; }
    static int32_t Coin() { return game::CurrencyDataManager::Instance().coin; }
    static int32_t Held(int32_t itemId) { return game::ItemDataManager::Instance().GetItemNum(itemId); }
};

TEST_F(SandboxHeroesTest, AnEquipmentLevelUpSpendsTheFoodAndGoldTheWindowShowsAndReachesItsPreview) {
    // 苍羽披风 (502) worn by 赤焰 in slot 2: its slot, its info, its enhancement window.
    auto* info = OpenHero(1001);
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(Press(info->tabGroup->stateButtons[2].Get()));
    game::EquipSlot* slot = nullptr;
    // The slot is found by its id, not by its position in the list.
    for (auto* shown : game::UIManager::Instance().GetUI<game::UIHeroInfo>()->equipSlotList)
        if (shown->slotId == 2) slot = shown;
    ASSERT_NE(slot, nullptr);
    ASSERT_TRUE(Press(slot->buttonSlot));
    auto* piece = UntilShown<game::UIEquipInfo>();
    ASSERT_NE(piece, nullptr);
    // The window has two enhance buttons, and the one on screen is pressed.
    ASSERT_TRUE(Press(Drawn(piece->buttonEnhance2, piece->buttonEnhance)));
    auto* view = UntilShown<game::UIEquipEnhance>();
    ASSERT_NE(view, nullptr);
    auto* window = game::UIManager::Instance().GetUI<game::UIEquipEnhance>();
    ASSERT_EQ(game::EquipLogic::Instance().enhanceEquipUid, 502);

    // The food it chooses itself: the fresh 赤鳞护符, the material piece and every stone.
    ASSERT_TRUE(Press(view->buttonAutoSelect_level));
    std::vector<int64_t> pieces;
    for (const auto& food : window->upLevelMaterials) pieces.push_back(food->equipUid);
    EXPECT_THAT(pieces, ElementsAre(506, 508));
    // A copy, because the stones are walked again after the level-up has used them.
    const std::map<int32_t, int32_t> stones = window->upLevelMaterialItems;
    EXPECT_EQ(stones, (std::map<int32_t, int32_t>{{91, 20}, {92, 10}, {93, 5}}));
    // This refers to the manager's own record, which the level-up may change, so the level and the
    // number of stats are copied out before the press.
    const game::Equip& before = *game::EquipDataManager::Instance().FindEquip(502);
    // The base experience adds up to 7 150, and half of that is 3 575.
    const int32_t cost = window->LevelUpGold();
    EXPECT_EQ(cost, 3575) << "half a gold for each of 150 + 500 + 2 000 + 2 000 + 2 500 base experience";
    // The slash is part of the match, so a longer number such as 35750 would not pass.
    EXPECT_THAT(view->textCost_level->Text(), testing::StartsWith(std::to_string(cost) + "/"));
    // Worked out while the window still holds the chosen food. The result after the press is
    // compared with it, so the client's preview and the sandbox must agree on both level and
    // leftover experience.
    const auto preview = game::EquipLogic::PreviewEquipLevelUp(
        before, game::EquipLogic::GetEquipMaterialExp(window->upLevelMaterials, window->upLevelMaterialItems));
    EXPECT_EQ(preview.level, 10);
    const int32_t levelBefore = before.level;
    const size_t statsBefore = before.stats->size();
    const int32_t gold = Gold();

    ASSERT_TRUE(Press(view->buttonUpLevel_level));
    // 赤鳞护符 has three stars: the level-up names it before using it up.
    auto* starred = UntilShown<game::UIConfirm>();
    ASSERT_NE(starred, nullptr);
    ASSERT_TRUE(Press(starred->buttonOK));
    // The piece is looked up afresh on every poll. The wait ends on any level other than the
    // starting 5, and the exact level is checked afterwards.
    ASSERT_TRUE(Until([] { return game::EquipDataManager::Instance().FindEquip(502)->level != 5; }));
    Play(2500);  // the success display
    const game::Equip& after = *game::EquipDataManager::Instance().FindEquip(502);
    EXPECT_EQ(levelBefore, 5);
    EXPECT_EQ(after.level, preview.level);
    EXPECT_EQ(after.exp, preview.exp);
    EXPECT_EQ(after.stats->size(), statsBefore + 1) << "level 10 brings a sub-stat";
    EXPECT_EQ(Gold(), gold - cost);
    for (const auto& [itemId, count] : stones) EXPECT_EQ(Held(itemId), 0) << "stone " << itemId;
    EXPECT_EQ(game::EquipDataManager::Instance().FindEquip(506), nullptr);
    EXPECT_EQ(game::EquipDataManager::Instance().FindEquip(508), nullptr);
    EXPECT_THAT(view->textLevel_level->Text(), testing::HasSubstr(std::to_string(preview.level) + "/20"));

    ASSERT_NO_FATAL_FAILURE(LogOutAndIn());
    const game::Equip* loaded = game::EquipDataManager::Instance().FindEquip(502);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->level, preview.level);
    EXPECT_EQ(loaded->exp, preview.exp);
    EXPECT_EQ(loaded->stats->size(), statsBefore + 1);
    // This is the uid of the hero wearing the piece, not the hero id 1001 used to open the window.
    EXPECT_EQ(loaded->equippedHeroUid, 101);
    EXPECT_EQ(Gold(), gold - cost);
    EXPECT_EQ(Held(91), 0);
    EXPECT_EQ(game::EquipDataManager::Instance().FindEquip(506), nullptr);
}

TEST_F(SandboxHeroesTest, AHeroLevelUpSpendsTheHeroExperienceTheWindowShows) {
    // 主角 (SR) at level 12: 1 440 of the 2 400 hero experience.
    auto* info = OpenHero(1000);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->textTitle->Text(), "等级：12");
    // Held comes first, then needed: 2400 - 1440 leaves the 960 expected below, which is short of
    // the 1560 for the next level.
    EXPECT_EQ(info->textNeedExp->Text(), "2400/1440");
    ASSERT_TRUE(Press(info->buttonLevelUp));
    ASSERT_TRUE(Until([&] { return info->textTitle->Text() == "等级：13"; }));
    EXPECT_EQ(game::HeroDataManager::Instance().HeroExp(), 960);
    EXPECT_EQ(info->textNeedExp->Text(), "960/1560");
    // Too little for level 14: the window says so and sends nothing.
    ASSERT_TRUE(Press(info->buttonLevelUp));
    // Gives a request time to go out, so that the count of 1 covers both presses and proves the
    // second sent none.
    Play(200);
    EXPECT_EQ(Count(CmdCode::LevelUpHero), 1);
    EXPECT_EQ(game::HeroDataManager::Instance().FindHero(100)->level, 13);

    ASSERT_NO_FATAL_FAILURE(LogOutAndIn());
    EXPECT_EQ(game::HeroDataManager::Instance().FindHero(100)->level, 13);
    EXPECT_EQ(game::HeroDataManager::Instance().HeroExp(), 960);
}

TEST_F(SandboxHeroesTest, ARedeemCodeGrantsItsGoodsOnceAndTheOthersSayWhy) {
    auto* profile = OpenProfileSettings();
    ASSERT_NE(profile, nullptr);
    // The assertions return from the lambda only, so each call is wrapped in
    // ASSERT_NO_FATAL_FAILURE. The press comes first so that the typing reaches the field, and the
    // field is cleared because a refused code stays in it: "NOT-A-CODE" would otherwise follow
    // "WELCOME".
    auto redeem = [&](const std::string& code) {
        ASSERT_TRUE(Press(profile->inputCode));
        profile->inputCode->SetText("");
        client.ui.Type(code);
        ASSERT_TRUE(Press(profile->buttonRedeemCode));
    };
    const int32_t coin = Coin();
    const int32_t potions = Held(86);
    ASSERT_NO_FATAL_FAILURE(redeem("HELLO2026"));
    // Type 3 with parameter 1 arrives as 300 coin, and type 4 with parameter 86 as two of item 86,
    // as the next two checks confirm.
    EXPECT_THAT(CloseRewards(), ElementsAre(std::make_tuple(3, 1, 300), std::make_tuple(4, 86, 2)));
    EXPECT_EQ(Coin(), coin + 300);
    EXPECT_EQ(Held(86), potions + 2);
    EXPECT_EQ(profile->inputCode->Text(), "") << "a granted code leaves the field";

    struct Case {
        const char* code;
        const char* said;
    };
    // The first code was redeemed just above, while WELCOME is refused as used although this test
    // never redeemed it.
    for (const Case& c : {Case{"HELLO2026", "兑换码已被使用"}, Case{"WELCOME", "兑换码已被使用"}, Case{"NOT-A-CODE", "兑换码无效"}}) {
        SCOPED_TRACE(c.code);
        ASSERT_NO_FATAL_FAILURE(redeem(c.code));
        ASSERT_TRUE(Until([&] { return testing::Value(Floating(), testing::Contains(std::string(c.said))); }, 5000));
        EXPECT_EQ(profile->inputCode->Text(), c.code) << "kept, to be corrected";
        EXPECT_EQ(ViewOf<game::UIReward>(), nullptr);
        // The first two cases expect the same text, so the old message must be gone or it would
        // satisfy the next case's wait.
        Play(4000);  // the message rises away
    }
    // The totals still show one grant after three refusals.
    EXPECT_EQ(Coin(), coin + 300);
    EXPECT_EQ(Held(86), potions + 2);
}

}  // namespace
