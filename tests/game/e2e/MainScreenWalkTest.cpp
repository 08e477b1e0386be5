// A walk over the main screen of the sample account, pressing what it draws: each side button
// opens its window and each list of that window holds the account's rows; each tab of the
// bottom bar opens its screen.

#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/explore/UIChallenge.h"
#include "game/explore/UIExplore.h"
#include "game/explore/UIMainQuest.h"
#include "game/core/Game.h"
#include "game/hero/UIBag.h"
#include "game/hero/UIHeroList.h"
#include "game/homebase/UIWonderland.h"
#include "game/homebase/Wonderland.h"
#include "game/player/Player.h"
#include "game/shop/UIBattlePass.h"
#include "game/protocol/CmdCode.h"
#include "game/shop/UIBuyPack.h"
#include "game/shop/UIDraw.h"
#include "game/shop/UIDrawLog.h"
#include "game/shop/UIFirstPay.h"
#include "game/shop/UISevenDays.h"
#include "game/shop/UIStore.h"
#include "game/social/UIFriend.h"
#include "game/social/UIMail.h"
#include "game/social/UIPlayerSetting.h"
#include "game/ui/UIMain.h"
#include "tests/game/e2e/E2eSession.h"

namespace {

using testing::SizeIs;

// The texts `field` shows in the visible cells of `list`, in cell order.
template <class List, class Cell>
std::vector<std::string> Shown(const List& list, engine::Label* Cell::*field) {
    std::vector<std::string> texts;
    for (const auto* shown : list.VisibleCells()) {
        // A cell of another type casts to null and is skipped, as is a cell whose label is not
        // bound, so the result can be shorter than the list of visible cells. Rows outside the
        // visible part of the list are not in it either.
        const Cell* cell = dynamic_cast<const Cell*>(shown);
        if (cell && cell->*field) texts.push_back((cell->*field)->Text());
    }
    return texts;
}

// The values of `key` in the account file's `list`.
std::vector<std::string> Values(const nlohmann::json& list, const char* key) {
    std::vector<std::string> values;
    // An entry without the key still adds an empty string, so the result has one text for each
    // entry of the file and a missing name shows up as a mismatch.
    for (const auto& entry : list) values.push_back(entry.value(key, std::string()));
    return values;
}

// Most expected rows are read from the same account file the session is played on, so the checks
// follow that file when it is edited. The literal counts and names in the tests do not and must be
// changed with it.
class MainScreenWalkTest : public e2e::E2eSession {
protected:
    // The "replies" part is copied out, so it outlives the parsed file, which is a temporary here.
    MainScreenWalkTest() : replies(e2e::AccountJson("account.json")["replies"]) {}

    // Presses `button` of the main screen and checks the window W it opens with `check`; the
    // walk then goes back through the window manager (where each window's own way back is
    // drawn is the templates' concern).
    template <class W>
    void Visit(engine::Button* game::UIMainCtrl::*button, const std::function<void(typename W::CtrlType&)>& check) {
        // The main screen's view is looked up anew on each visit, and the button comes as a
        // pointer to member, so a caller can name it before there is a view. A failed ASSERT
        // leaves only this method, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
        auto* main = ViewOf<game::UIMain>();
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(Press(main->*button));
        auto* view = UntilShown<W>();
        ASSERT_NE(view, nullptr);
        // A fatal failure inside the check returns from the check alone: the window is still
        // closed below, and the caller's wrapper then ends the test.
        check(*view);
        // The reference has to be taken before the close, while the view still exists. It reads as
        // empty once the object is gone, and the wait below relies on that.
        engine::Ref<engine::GameObject> shown(view->GetGameObject());
        game::UIManager::Instance().CloseUI<W>();
        // The next visit presses the main screen where it is drawn, so a window still lying there
        // could take that press.
        ASSERT_TRUE(Until([&] { return !shown; }, 2000)) << "the window stays drawn";
    }

    nlohmann::json replies;
};

TEST_F(MainScreenWalkTest, EachSideButtonOpensItsWindowWithTheSampleRows) {
    using testing::ElementsAre;
    using testing::IsSubsetOf;
    using testing::Not;
    using testing::IsEmpty;
    ASSERT_TRUE(Boot(MainScreenLoaded));
    // The seven-day track opens by itself while a day's reward waits; its close is pressed.
    auto* sevenDays = UntilShown<game::UISevenDays>(2000);
    // This test insists on the window, and the wait after its close keeps it from covering the
    // first side button. It also lets the later visit to the same window prove that the button
    // opens it.
    ASSERT_NE(sevenDays, nullptr);
    ASSERT_TRUE(Press(sevenDays->buttonClose));
    ASSERT_TRUE(Until([this] { return ViewOf<game::UISevenDays>() == nullptr; }, 2000));

    const auto& friends = replies["LoadFriendData"];
    ASSERT_NO_FATAL_FAILURE(Visit<game::UIFriend>(&game::UIMainCtrl::buttonFriend, [&](game::UIFriendCtrl& view) {
        // The trace lives as long as the check, so it names the window for failures in here but
        // not for those of the opening and closing in Visit.
        SCOPED_TRACE("friends");
        // ItemCount covers the whole list, while Shown sees the drawn cells only. The friends'
        // names are therefore compared as a non-empty subset, and the full number is checked here.
        EXPECT_EQ(static_cast<size_t>(view.friendList->ItemCount()), friends["friends"].size());
        EXPECT_THAT(Shown(*view.friendList, &game::FriendCell::textName), Not(IsEmpty()));
        EXPECT_THAT(Shown(*view.friendList, &game::FriendCell::textName), IsSubsetOf(Values(friends["friends"], "name")));
        // Unlike the friends, the requests must match completely, so this holds only while every
        // request of the file fits into the visible part of the list.
        EXPECT_THAT(Shown(*view.requestList, &game::FriendCell::textName),
                    testing::UnorderedElementsAreArray(Values(friends["requests"], "name")));
        // Gifts waiting to be taken: received and not yet taken.
        EXPECT_THAT(Shown(*view.giftList, &game::FriendCell::textName), ElementsAre("同行者"));
    }));
    ASSERT_NO_FATAL_FAILURE(Visit<game::UIMailList>(&game::UIMainCtrl::buttonMail, [&](game::UIMailListCtrl& view) {
        SCOPED_TRACE("mail");
        EXPECT_EQ(static_cast<size_t>(view.mailList->ItemCount()), replies["LoadMailData"]["mails"].size());
        const auto titles = Shown(*view.mailList, &game::MailCell::textTitle);
        EXPECT_THAT(titles, testing::UnorderedElementsAreArray(Values(replies["LoadMailData"]["mails"], "title")));
        // The first row opens that mail.
        auto* first = view.mailList->VisibleCells().empty() ? nullptr : dynamic_cast<game::MailCell*>(view.mailList->VisibleCells().front());
        // An empty list gives null above instead of calling front() on nothing, and it fails here.
        ASSERT_NE(first, nullptr);
        ASSERT_TRUE(Press(first->button.Get()));
        auto* mail = UntilShown<game::UIMail>();
        ASSERT_NE(mail, nullptr);
        // Shown keeps the cell order, so the first title belongs to the front cell that was
        // pressed.
        EXPECT_EQ(mail->textTitle->Text(), titles.front());
        // Visit closes only the window it opened, so a window opened from within a check must be
        // closed by that check.
        game::UIManager::Instance().CloseUI<game::UIMail>();
    }));
    ASSERT_NO_FATAL_FAILURE(Visit<game::UIDraw>(&game::UIMainCtrl::buttonDraw, [&](game::UIDrawCtrl& view) {
        SCOPED_TRACE("draw");
        EXPECT_EQ(view.drawList->ItemCount(), 3) << "the normal, the friend and the limited pool";
        ASSERT_TRUE(Press(view.buttonLog));
        auto* draws = UntilShown<game::UIDrawLog>();
        ASSERT_NE(draws, nullptr);
        ASSERT_TRUE(Until([&] { return !draws->textLogs->Text().empty(); }, 2000)) << "the draw record shows no draw";
        // Counted after the text has arrived, when the request must already have been sent. The
        // record has to load exactly once, so a second request would fail here as well.
        EXPECT_EQ(Count(game::CmdCode::LoadDrawLog), 1);
        game::UIManager::Instance().CloseUI<game::UIDrawLog>();
    }));
    ASSERT_NO_FATAL_FAILURE(Visit<game::UIStore>(&game::UIMainCtrl::buttonStore, [&](game::UIStoreCtrl& view) {
        SCOPED_TRACE("store");
        // These four counts are read before any tab is pressed, so each list must already be
        // filled while another tab may be showing.
        EXPECT_EQ(view.storeItemList->ItemCount(), 2) << "the general store's pool 11";
        EXPECT_EQ(view.packList_Pack->ItemCount(), 3) << "the packs without a month card";
        EXPECT_EQ(view.packList_MonthCard->ItemCount(), 1) << "the month card's pack";
        EXPECT_EQ(view.goodsList_Charge->ItemCount(), 3) << "the three coin goods";
        // The first pack, on the packs' tab, opens its purchase.
        ASSERT_GT(view.tabMainGroup->stateButtons.size(), 2u);
        ASSERT_TRUE(Press(view.tabMainGroup->stateButtons[2].Get()));
        // The list has to be active before its cell is pressed, since a press goes to what is
        // drawn.
        ASSERT_TRUE(Until([&] { return view.packList_Pack->GetGameObject().ActiveInHierarchy(); }, 2000));
        game::StorePackCell* first = nullptr;
        // The row is found by its Index, so the order in which the visible cells are returned does
        // not matter.
        for (auto* cell : view.packList_Pack->VisibleCells())
            if (cell->Index == 0) first = dynamic_cast<game::StorePackCell*>(cell);
        ASSERT_NE(first, nullptr);
        // The name is copied before the press and compared with the purchase window, which shows
        // that the pressed pack was opened and not just some pack.
        const std::string name = first->textName->Text();
        ASSERT_TRUE(Press(first->button.Get()));
        auto* pack = UntilShown<game::UIBuyPack>();
        ASSERT_NE(pack, nullptr);
        EXPECT_EQ(pack->textName->Text(), name);
        game::UIManager::Instance().CloseUI<game::UIBuyPack>();
    }));
    ASSERT_NO_FATAL_FAILURE(Visit<game::UIBattlePass>(&game::UIMainCtrl::buttonBattlePass, [&](game::UIBattlePassCtrl& view) {
        SCOPED_TRACE("battle pass");
        EXPECT_EQ(view.battlePassTaskGridView->ItemCount(), 2) << "the daily tasks of season 1";
        EXPECT_GT(view.battlePassRewardGridView->ItemCount(), 0);
    }));
    ASSERT_NO_FATAL_FAILURE(Visit<game::UIFirstPay>(&game::UIMainCtrl::buttonFirstPay, [&](game::UIFirstPayCtrl& view) {
        SCOPED_TRACE("first pay");
        EXPECT_GT(view.rewardPreview->rewardList->ItemCount(), 0);
    }));
    ASSERT_NO_FATAL_FAILURE(Visit<game::UISevenDays>(&game::UIMainCtrl::buttonSevenDays, [&](game::UISevenDaysCtrl& view) {
        SCOPED_TRACE("seven days");
        // Days count from 1 and positions from 0: days[0] must hold day 1 and days[1] day 2.
        for (size_t i = 0; i < view.days.size(); ++i) EXPECT_EQ(view.days[i]->day, static_cast<int32_t>(i + 1));
    }));
    ASSERT_NO_FATAL_FAILURE(Visit<game::UIMainQuest>(&game::UIMainCtrl::buttonQuest, [&](game::UIMainQuestCtrl& view) {
        SCOPED_TRACE("main quest");
        EXPECT_FALSE(view.textQuest->Text().empty());
        EXPECT_GT(view.rewardPreview->rewardList->ItemCount(), 0);
    }));
    const auto& player = replies["LoadPlayerData"]["player"];
    ASSERT_NO_FATAL_FAILURE(Visit<game::UIPlayerSetting>(&game::UIMainCtrl::buttonHead, [&](game::UIPlayerSettingCtrl& view) {
        SCOPED_TRACE("profile");
        EXPECT_EQ(view.textName->Text(), player["name"].get<std::string>());
        // The label may put other text around the number, so only the digits are looked for: level
        // 12 is met by any text containing "12".
        EXPECT_THAT(view.textLevel->Text(), testing::HasSubstr(std::to_string(player["level"].get<int>())));
        EXPECT_THAT(view.textId->Text(), testing::HasSubstr(player["id"].get<std::string>()));
        EXPECT_EQ(view.textSignature->Text(), player["signature"].get<std::string>());
    }));
    ASSERT_NO_FATAL_FAILURE(Visit<game::UIChallenge>(&game::UIMainCtrl::buttonChallenge, [&](game::UIChallengeCtrl& view) {
        SCOPED_TRACE("challenge");
        EXPECT_EQ(view.textStageName->Text(), "挑战1");
        EXPECT_EQ(static_cast<size_t>(view.rankList->ItemCount()),
                  replies["LoadChallengeStageRanking"]["ranking"].size());
    }));
    // Checked once after all the visits, so a note from the boot or from any of the windows fails
    // here.
    EXPECT_THAT(ServerNotes(), IsEmpty()) << "a window asked for what the account does not give";
}

// The tabs' screens with the sample account's records (reaching them is MainScreenTabsTest's).
TEST_F(MainScreenWalkTest, EachTabsScreenShowsTheSampleAccount) {
    ASSERT_TRUE(Boot(MainScreenLoaded));
    // Here the window is closed if it appears within the wait, but its absence is no failure.
    if (auto* sevenDays = UntilShown<game::UISevenDays>(2000)) ASSERT_TRUE(Press(sevenDays->buttonClose));
    // The tabs are bound as GameObjects and not as Buttons, so Visit cannot take them. Nothing is
    // closed between the tabs either: each press is made with the previous tab's screen still
    // open.
    auto tab = [this](engine::GameObject* game::UIMainCtrl::*button) {
        auto* main = ViewOf<game::UIMain>();
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(Press(*(main->*button)));
    };

    ASSERT_NO_FATAL_FAILURE(tab(&game::UIMainCtrl::buttonExplore));
    auto* explore = UntilShown<game::UIExplore>();
    ASSERT_NE(explore, nullptr);
    // The player's level 12 has opened every mode of the hub but the temple's test-only entry.
    for (auto* icon : {explore->iconTrain, explore->iconDungeon, explore->iconTrial, explore->iconMission}) {
        ASSERT_NE(icon, nullptr);
        // The entry needs a bound button that is active, while the lock may be either unbound or
        // hidden.
        EXPECT_TRUE(icon->buttonExplore && icon->buttonExplore->GetGameObject().ActiveInHierarchy()) << icon->explore;
        EXPECT_FALSE(icon->lockObj && icon->lockObj->ActiveInHierarchy()) << icon->explore << " shown locked";
    }

    ASSERT_NO_FATAL_FAILURE(tab(&game::UIMainCtrl::buttonHero));
    auto* heroes = UntilShown<game::UIHeroList>();
    ASSERT_NE(heroes, nullptr);
    EXPECT_THAT(heroes->textHeroCount->Text(), testing::HasSubstr(std::to_string(replies["LoadHeroData"]["heroes"].size())));

    // The bag's tab is drawn by the template though the main screen binds no element to it.
    engine::GameObject* bag = FindShown(ViewOf<game::UIMain>()->GetGameObject(), "buttonBag");
    ASSERT_NE(bag, nullptr);
    ASSERT_TRUE(Press(*bag));
    EXPECT_NE(UntilShown<game::UIBag>(), nullptr);

    ASSERT_NO_FATAL_FAILURE(tab(&game::UIMainCtrl::buttonWonderland));
    EXPECT_NE(UntilShown<game::UIWonderland>(), nullptr);
    // The window can be shown before the scene behind it has loaded. The icons are counted only
    // after this wait, which also proves that the pointer used below is not null.
    ASSERT_TRUE(Until([] {
        auto* homeBase = game::Game::Instance().Get<game::Wonderland>();
        return homeBase && homeBase->Loaded();
    }));
    EXPECT_EQ(game::Game::Instance().Get<game::Wonderland>()->buildingIcons.size(),
              replies["LoadWonderlandData"]["buildings"].size());

    ASSERT_NO_FATAL_FAILURE(tab(&game::UIMainCtrl::buttonHome));
    // The bag was never closed by the test, so the home tab has to clear it along with the home
    // base's window.
    EXPECT_TRUE(Until([this] { return ViewOf<game::UIWonderland>() == nullptr && ViewOf<game::UIBag>() == nullptr; }));
    EXPECT_THAT(ServerNotes(), testing::IsEmpty());
}

}  // namespace
