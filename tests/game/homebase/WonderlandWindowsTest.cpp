// The home-base windows driven as a player would: the screen's production and craft, the
// level-up window, the appearance list and the building shop with its purchase dialog.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/config/PropCurrency.h"

#include "game/config/ConstText.h"
#include "game/core/StringUtils.h"
#include "game/homebase/BuildingIcon.h"
#include "game/homebase/BuildingRootRedDotNode.h"
#include "game/homebase/WonderlandControl.h"
#include "game/homebase/UIBuildingAppearance.h"
#include "game/homebase/UIBuildingLevelUp.h"
#include "game/homebase/UIBuyWonderlandShopItem.h"
#include "game/homebase/UIWonderland.h"
#include "game/homebase/UIWonderlandShop.h"
#include "game/playerui/PriceText.h"
#include "tests/game/homebase/HomebaseTestSupport.h"
#include "tests/support/PortStandIns.h"
#include "tests/support/UiDriver.h"

using namespace game;
using namespace homebasetest;
using testing::ElementsAre;

namespace {

// Runs the home-base windows against a simulated server by pressing their buttons where they are
// drawn. A test loads building and item data, opens a window or the scene, presses through the
// driver, and then reads the texts, the dialogs collected in messages and the calls the server
// counted. logic().buildingPos is the state the windows share: it names the slot a building window
// works on and has to be set before the window opens, by a press or by the test. Expected server
// replies are likewise set before the press that sends the request.
class WonderlandWindowsTest : public HomebaseNetTest {
protected:
    WonderlandWindowsTest() {
        // Short texts of the test's own, so the expected dialogs show which value went into which
        // place. The craft text swaps its places on purpose: {1} is the product and {0} the price.
        messages->texts = {{ConstText::TEXT_CRAFT_CONFIRM, "craft {1} for {0}?"},
                           {ConstText::TEXT_CRAFT_ENERGY_NOT_ENOUGH, "need {0} energy"},
                           {ConstText::TEXT_CRAFT_DONE, "crafted {0}"},
                           {ConstText::TEXT_CRAFT_ITEM_TOO_MANY, "too many tickets"},
                           {ConstText::TEXT_STORE_REMAIN_NUM, "left {0}"},
                           {ConstText::TEXT_STORE_LIMIT, "limit {0}/{1}"}};
        // Keeps the reported guide steps in a list instead of acting on them, so a test can look
        // for one later.
        testsupport::StandIn<game::GuidePort>().checkNextStep = [this](int32_t condition, const std::string& text) {
            guideReports.emplace_back(condition, text);
        };
        InitUI();  // a fatal failure keeps the test's body from running
        MakeMainCamera();
    }
    std::vector<std::pair<int32_t, std::string>> guideReports;
    // A press where the button is drawn (UiDriver::Press).
    [[nodiscard]] bool Press(const engine::Button* button) { return driver.Press(button); }
    // Joins kind and text, so an error with code 601 reads "error:601" and one comparison covers
    // both.
    std::vector<std::string> Dialogs() const {
        std::vector<std::string> out;
        for (const auto& d : messages->dialogs) out.push_back(d.kind + ":" + d.text);
        return out;
    }
    // A map with a building of `buildingId` on each slot given, side by side across the
    // screen from slot 1 at the left.
    static MapData MapOf(std::initializer_list<std::pair<int32_t, int32_t>> slots) {
        MapData map;
        for (auto [pos, buildingId] : slots) {
            BuildingObjData b;
            // Slot 2 stands in the middle: slot 1 gets x 4.5 × (1 - 2) = -4.5, slot 2 gets 0 and
            // slot 3 gets 4.5, which keeps the three within the view. The slot doubles as the
            // objId, so a map should not name one twice.
            b.type = 1, b.objId = pos, b.id = buildingId, b.pos = pos, b.x = 4.5f * static_cast<float>(pos - 2), b.y = -4;
            map.buildings.push_back(b);
        }
        return map;
    }
    // The player taps the building on slot `pos` where it stands (first the map around the
    // building focused before, which ends that focus); the view comes to rest on it.
    void PressBuilding(Wonderland& scene, int32_t pos) {
        BuildingIcon* icon = scene.GetBuildingIcon(pos);
        ASSERT_NE(icon, nullptr);
        // While a building is focused the mask lies over the map and would take the press, so the
        // focus is ended first and checked to be gone.
        if (scene.MaskState() == 1) driver.Touch({60, 60});
        ASSERT_EQ(scene.MaskState(), 0);
        // The picture is waited for because it can arrive later than the icon, and without it
        // there is nothing to press.
        ASSERT_TRUE(host.RunUntil([&] { return icon->imageObject.Get() != nullptr; }, 30));
        ASSERT_TRUE(driver.PressInWorld(*icon->imageObject));
        // The menu follows the building on the screen, so a button's place is not settled until
        // the view has stopped.
        ASSERT_TRUE(host.RunUntil([&] { return !scene.Control()->viewMoving; }, 600));
    }
    // The player taps the building on slot `pos`, then a button of its menu.
    void PressOnPanel(Wonderland& scene, engine::Button*(UIWonderlandCtrl::*button), UIWonderlandCtrl& view, int32_t pos) {
        ASSERT_NO_FATAL_FAILURE(PressBuilding(scene, pos));
        ASSERT_TRUE(view.buildingOp->ActiveSelf());
        // The button is given as a pointer to a member, so it is read from the view at this
        // moment, with the menu already checked to be open.
        ASSERT_TRUE(Press(view.*button));
        host.RunFrames(1);
    }
    testsupport::UiDriver driver{host};
};

TEST_F(WonderlandWindowsTest, TheScreenSumsProductionPerHourOfBuiltBuildings) {
    // Level rows: 1/1 50 gold per 3600 s; 1/2 80 gold per 3600 s; 2/1 one player exp per 7 s;
    // 2/2 20 hero exp per 600 s.
    ASSERT_TRUE(Load(0, LoadReply({BuildingData(1, 1, 1, Now()), BuildingData(2, 1, 2, Now()),
                                   BuildingData(3, 2, 1, Now()), BuildingData(4, 2, 2, Now()),
                                   BuildingData(5, 1, 0, Now())})));
    auto currencies = PropCurrency::Load();
    // Loaded ahead of the screen, since the gold line takes its label from the currency's name.
    // Result() would throw here if the load had failed.
    currencies.Result();
    auto* screen = OpenLoaded<UIWonderland>();
    ASSERT_NE(screen, nullptr);
    auto* view = screen->Ctrl();
    EXPECT_EQ(view->textAddGold->Text(), "金币：130/小时");  // the gold by the name its bar shows
    // Slot 1 and 2 add up to 50 + 80 = 130 gold. One exp in 7 seconds is 3600 / 7 = 514.28 an
    // hour, shown as 514 with the fraction dropped; 20 in 600 seconds gives 120.
    EXPECT_EQ(view->textAddPlayerExp->Text(), "主角经验：514/小时");
    EXPECT_EQ(view->textAddHeroExp->Text(), "英雄经验：120/小时");
    EXPECT_FALSE(view->buttonReceiveAll->GetGameObject().ActiveSelf());  // nothing collected an hour ago
    EXPECT_FALSE(view->buildingOp->ActiveSelf());
}

TEST_F(WonderlandWindowsTest, CraftAsksForConfirmationAndChecksTicketsAndEnergy) {
    ASSERT_TRUE(Load(0, LoadReply({BuildingData(1, 1, 1, Now(), 0, 102)})));
    auto* screen = OpenLoaded<UIWonderland>();
    ASSERT_NE(screen, nullptr);
    auto* view = screen->Ctrl();
    Wonderland* scene = OpenScene(MapOf({{1, 1}}));
    ASSERT_NE(scene, nullptr);
    int32_t energy = 39;
    testsupport::StandIn<game::CampaignProgressPort>().energy = [&] { return energy; };

    ASSERT_NO_FATAL_FAILURE(LoadItems({{11, 5}}));
    ASSERT_NO_FATAL_FAILURE(PressOnPanel(*scene, &UIWonderlandCtrl::buttonCraft, *view, 1));
    // Five of item 11 are refused at once, before a confirmation is asked; the four loaded next
    // are accepted. The tickets are therefore checked on the press and the energy after the player
    // has agreed.
    EXPECT_THAT(Dialogs(), ElementsAre("message:too many tickets"));
    EXPECT_FALSE(view->buildingOp->ActiveSelf());  // the press ended the focus

    ASSERT_NO_FATAL_FAILURE(LoadItems({{11, 4}}));
    ASSERT_NO_FATAL_FAILURE(PressOnPanel(*scene, &UIWonderlandCtrl::buttonCraft, *view, 1));
    ASSERT_EQ(messages->dialogs.size(), 2u);
    EXPECT_EQ(Dialogs()[1], "confirm:craft 秘境石券 for 40?") << "the price and the product before the energy goes";
    // Confirms with 39 energy where 40 are needed. The dialog was still shown, the shortage comes
    // up after it, and nothing is sent.
    messages->dialogs[1].ok();
    EXPECT_EQ(Dialogs().back(), "message:need 40 energy");
    EXPECT_EQ(server.Count(CmdCode::CraftStart), 0);

    energy = 40;
    server.Expect(CmdCode::CraftStart).ReplyWithoutBody(0);
    // The menu went away with the last press, so the building is tapped afresh. The ticket count
    // of four still stands from above.
    ASSERT_NO_FATAL_FAILURE(PressOnPanel(*scene, &UIWonderlandCtrl::buttonCraft, *view, 1));
    messages->dialogs.back().ok();
    ASSERT_TRUE(host.RunUntilIo([&] { return Dialogs().back() == "message:crafted 秘境石券"; }));
    EXPECT_EQ(server.Count(CmdCode::CraftStart), 1);
    // The request carries no body, so the server is told nothing about slot or product.
    EXPECT_FALSE(server.Received().back().hasBody);
    testsupport::StandIn<game::CampaignProgressPort>().energy = nullptr;
}

TEST_F(WonderlandWindowsTest, TheLevelUpWindowChecksTheCostConfirmsAndSends) {
    // One building at level 0 and one at level 3, its top: the two ends where the window looks
    // different from an ordinary level-up.
    ASSERT_TRUE(Load(0, LoadReply({BuildingData(3, 1, 0, 0), BuildingData(4, 1, 3, 0)})));
    ASSERT_NO_FATAL_FAILURE(LoadItems({{16, 0}}));
    // The window takes no parameter; it reads the slot from here while opening.
    logic().buildingPos = 3;
    auto* window = OpenLoaded<UIBuildingLevelUp>();
    ASSERT_NE(window, nullptr);
    auto* view = window->Ctrl();
    EXPECT_EQ(view->textTitle->Text(), "建筑修建");
    EXPECT_EQ(view->textTitle2->Text(), "建筑修建确认");
    EXPECT_EQ(window->levelUpStateValue, 0);
    EXPECT_EQ(view->textLevel->Text(), "当前：0级");
    // The next level is level 1, which yields 50 gold in 3600 seconds, hence 50 an hour.
    EXPECT_EQ(view->nextRewardNum2->Text(), "50/小时");
    EXPECT_TRUE(view->needItem->ActiveSelf());

    EXPECT_EQ(view->costCell->data.costParam, 16);
    EXPECT_EQ(view->costCell->data.costNum, 1);
    // One short of the level-0 price (item 16 × 1): error 601, no popup.
    ASSERT_TRUE(Press(view->buttonBuild));
    // The window itself finds that the item is short and shows the code the server would use for
    // it. The popup stays shut, so there is nothing to confirm.
    EXPECT_THAT(Dialogs(), ElementsAre("error:601"));
    EXPECT_FALSE(view->popup->ActiveSelf());

    ASSERT_NO_FATAL_FAILURE(LoadItems({{16, 1}}));
    ASSERT_TRUE(Press(view->buttonBuild));
    EXPECT_TRUE(view->popup->ActiveSelf());
    EXPECT_THAT(guideReports, testing::Contains(std::pair<int32_t, std::string>{4, "UIBuildingLevelUp,Detail"}));
    // Refused by the server: the window stays as it was and nothing was built.
    server.Expect(CmdCode::LevelUpBuilding).ReplyWithoutBody(601);
    ASSERT_TRUE(Press(view->buttonConfirm));
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::LevelUpBuilding) == 1; }));
    // First the request has to arrive, then its reply has to be handled. The three frames after
    // that give a window that wrongly closes the time to do so before it is looked up.
    ASSERT_TRUE(host.RunUntilIo([&] { return net().PendingCalls() == 0; }));
    host.RunFrames(3);
    ASSERT_EQ(UIManager::Instance().GetUI<UIBuildingLevelUp>(), window);
    // The refusal also takes the window back from the popup to its first tab, which is why the
    // build button is pressed again below.
    EXPECT_EQ(window->tabStateValue, 0);
    EXPECT_EQ(data().GetBuilding(3)->level, 0);

    ASSERT_TRUE(Press(view->buttonBuild));
    server.Expect(CmdCode::LevelUpBuilding).ReplyWithoutBody(0);
    ASSERT_TRUE(Press(view->buttonConfirm));
    ASSERT_TRUE(host.RunUntilIo([] { return !UIManager::Instance().GetUI<UIBuildingLevelUp>(); }));
    // The reply has no body, so the client raises the level itself once the code is 0. After the
    // refusal it was still 0.
    EXPECT_EQ(data().GetBuilding(3)->level, 1);
    // One refused and one accepted; the press made while the item was missing sent nothing.
    EXPECT_EQ(server.Count(CmdCode::LevelUpBuilding), 2);

    // At the top level nothing of a next level is shown.
    logic().buildingPos = 4;
    window = OpenLoaded<UIBuildingLevelUp>();
    ASSERT_NE(window, nullptr);
    view = window->Ctrl();
    EXPECT_EQ(view->textTitle->Text(), "建筑升级");
    // There is no level 4 to pay for, so the cost and both level-up buttons are hidden instead of
    // showing empty values.
    EXPECT_FALSE(view->needItem->ActiveSelf());
    EXPECT_FALSE(view->buttonLevelUp->GetGameObject().ActiveSelf());
    EXPECT_FALSE(view->buttonLevelUp2->GetGameObject().ActiveSelf());
}

TEST_F(WonderlandWindowsTest, TheAppearanceListLocksByLevelAndSelects) {
    ASSERT_TRUE(Load(0, LoadReply({BuildingData(1, 1, 1, 0, 0, 102)})));
    logic().buildingPos = 1;
    auto* window = OpenLoaded<UIBuildingAppearance>();
    ASSERT_NE(window, nullptr);
    // Rows of building 1: 101 (level 0, not listed), 102 (level 1), 103 (level 3).
    auto cells = window->Cells();
    ASSERT_EQ(cells.size(), 2u);
    // Look 102 is the one in the loaded data, so it counts as in use. 103 needs level 3 while the
    // building is at 1, and is listed as locked rather than left out.
    EXPECT_EQ(cells[0]->data.appearance, 102);
    EXPECT_EQ(cells[0]->state->CurrentState(), BuildingAppearanceCell::STATE_IN_USE);
    EXPECT_EQ(cells[1]->state->CurrentState(), BuildingAppearanceCell::STATE_LOCKED);
    EXPECT_EQ(cells[1]->picture, "Assets/Art/Wonderland/Buildings/Look103.png");
    // A locked look offers no use button; the list is one row of both.
    EXPECT_FALSE(cells[1]->buttonUse->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(window->horizontal);
    EXPECT_EQ(window->Ctrl()->gridView->GetCellsPerRow(), 2);

    // At level 3 the look unlocks; using it sends 1805 and redraws the list.
    data().GetBuilding(1)->level = 3;
    UIManager::Instance().CloseUI<UIBuildingAppearance>();
    host.RunFrames(2);
    window = OpenLoaded<UIBuildingAppearance>();
    ASSERT_NE(window, nullptr);
    // The cells taken before belong to the window just closed, so they must be fetched anew.
    cells = window->Cells();
    ASSERT_EQ(cells.size(), 2u);
    server.Expect(CmdCode::SelectBuildingAppearance).ReplyWithoutBody(0);
    ASSERT_TRUE(Press(cells[1]->buttonUse.Get()));
    // The look changes when the reply has come. The two frames after it let the list redraw before
    // its cells are read again.
    ASSERT_TRUE(host.RunUntilIo([&] { return data().GetBuilding(1)->appearance == 103; }));
    host.RunFrames(2);
    cells = window->Cells();
    ASSERT_EQ(cells.size(), 2u);
    // The mark moves over: 102 goes from in use to unlocked as 103 takes its place.
    EXPECT_EQ(cells[0]->state->CurrentState(), BuildingAppearanceCell::STATE_UNLOCKED);
    EXPECT_EQ(cells[1]->state->CurrentState(), BuildingAppearanceCell::STATE_IN_USE);
}

TEST(WonderlandShopRulesTest, DiscountStatesAndTexts) {
    struct Case {
        int32_t price, original, state;
        std::string text;
    };
    // clang-format off
    for (const Case& c : std::vector<Case>{{45, 100, 2, "4.5折"}, {50, 100, 3, "5折"}, {10, 100, 1, "1折"},
                                           {80, 100, 4, "8折"}, {85, 100, 4, "8.5折"}, {3, 8, 2, "3.8折"},
                                           {1, 16, 1, "0.6折"}, {100, 100, 0, ""}}) {
    // clang-format on
        EXPECT_EQ(UIWonderlandShop::DiscountState(c.price, c.original), c.state) << c.price << "/" << c.original;
        // The text is the price in tenths of the original, rounded to one decimal, with a zero
        // decimal left out. 3/8 is 3.75 and reads 3.8, 1/16 is 0.625 and reads 0.6, 50/100 reads
        // 5.
        if (!c.text.empty()) EXPECT_EQ(UIWonderlandShop::DiscountText(c.price, c.original), c.text);
    }
    EXPECT_EQ(UIWonderlandShop::DiscountState(5, 0), 0);  // no undiscounted price: no division
    // The first number is the price and the second what is held. One short turns the text red;
    // exactly enough does not.
    EXPECT_EQ(PriceText(500, 499), "<color=\"red\">500/499</color>");
    EXPECT_EQ(PriceText(500, 500), "500/500");
}

TEST_F(WonderlandWindowsTest, TheShopListsBoughtOffersLastAndBuysOnce) {
    // The offers arrive as 1, 3, 2, with offer 1 already bought once. The fields are the id, the
    // times bought, the price and the full price.
    ASSERT_TRUE(Load(0, LoadReply({BuildingData(2, 2, 1, 0)}, {ShopData(2, 0, {{1, 1, 400, 500}, {3, 0, 800, 800}, {2, 0, 2700, 3000}})})));
    auto param = std::make_shared<UIWonderlandShopParam>();
    param->pos = 2;
    auto* shop = OpenLoaded<UIWonderlandShop>(param);
    ASSERT_NE(shop, nullptr);
    std::vector<int32_t> ids;
    for (const auto& item : shop->shopItems) ids.push_back(item.shopItemId);
    // Offers still open come first, 2 before 3, and the bought one goes last. The cells below
    // follow this order, so cell 0 is offer 2 and cell 2 is the one sold out.
    EXPECT_THAT(ids, ElementsAre(2, 3, 1));
    auto cells = shop->Cells();
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0]->beamState->CurrentState(), 1);
    EXPECT_EQ(cells[1]->beamState->CurrentState(), 0);
    // 2700 of 3000 is 90 percent, which is band 4 and reads 9. Offer 3 costs its full 800, so its
    // band is 0 and the discount text is hidden.
    EXPECT_EQ(cells[0]->discountState->CurrentState(), 4);
    EXPECT_EQ(cells[0]->textDiscount->Text(), "9折");
    EXPECT_TRUE(cells[0]->textDiscount->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(cells[1]->discountState->CurrentState(), 0);
    EXPECT_FALSE(cells[1]->textDiscount->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(cells[2]->cover->ActiveSelf());
    EXPECT_EQ(cells[2]->textRemainNum->Text(), "left 0");

    // The sold-out cover takes the tap for its offer.
    ASSERT_TRUE(driver.Press(cells[2]->GetGameObject()));
    // The refusal comes from the client: the error is shown at once and the purchase dialog does
    // not open.
    EXPECT_THAT(Dialogs(), ElementsAre("error:2401"));
    EXPECT_EQ(UIManager::Instance().GetUI<UIBuyWonderlandShopItem>(), nullptr);

    // Offer 2 costs 2700 gold (currency 4); the player holds none.
    ASSERT_TRUE(driver.Press(cells[0]->GetGameObject()));
    ASSERT_TRUE(host.RunUntil([] { return UIManager::Instance().IsLoaded<UIBuyWonderlandShopItem>(); }, 30));
    auto* dialog = UIManager::Instance().GetUI<UIBuyWonderlandShopItem>();
    EXPECT_EQ(dialog->Ctrl()->textLimit->Text(), "limit 1/1");
    EXPECT_EQ(dialog->Ctrl()->textPrice->Text(), "<color=\"red\">2700/0</color>");
    // The count is held at one, also by the maximum button.
    ASSERT_TRUE(Press(dialog->Ctrl()->buttonMax));
    EXPECT_EQ(dialog->Ctrl()->inputCount->Number(), 1);
    ASSERT_TRUE(Press(dialog->Ctrl()->buttonOK));
    // With 0 gold for a price of 2700 the dialog reports the shortage itself, stays open and sends
    // no purchase.
    EXPECT_EQ(Dialogs().back(), "error:804");
    EXPECT_NE(UIManager::Instance().GetUI<UIBuyWonderlandShopItem>(), nullptr);
    EXPECT_EQ(server.Count(CmdCode::BuyWonderlandShopItem), 0);

    // The push after a purchase refreshes the open list.
    Proto::CmdPushWonderlandShopUpdateRspMsg push;
    *push.mutable_shop() = ShopData(2, 0, {{1, 1, 400, 500}, {3, 0, 800, 800}, {2, 1, 2700, 3000}});
    server.Push(CmdCode::PushWonderlandShopUpdate, push);
    ASSERT_TRUE(host.RunUntilIo([&] { return shop->shopItems.front().shopItemId == 3; }));
}

TEST_F(WonderlandWindowsTest, TheLevelUpBadgeIsLitWhileTheNextLevelsPriceIsHeld) {
    ASSERT_TRUE(Load(0, LoadReply({BuildingData(1, 1, 1, 0), BuildingData(2, 1, 3, 0), BuildingData(3, 3, 1, 0)})));
    ASSERT_NO_FATAL_FAILURE(LoadItems({{16, 2}}));
    BuildingRootRedDotNode root;
    EXPECT_THAT(root.GetChildValues(), ElementsAre(1, 2, 3));
    // The nodes are made from slots: slot 1 at level 1, slot 2 at level 3, slot 3 with building 3,
    // and slot 9, which has no building. The last must answer false rather than fail.
    BuildingLevelUpRedDotNode levelOne(1), top(2), simple(3), missing(9);
    // Two of item 16 are held for a price of two, so exactly enough lights the badge.
    EXPECT_TRUE(levelOne.IsRedDot());  // level 1 row: item 16 × 2
    EXPECT_FALSE(top.IsRedDot());      // no level 4
    EXPECT_FALSE(simple.IsRedDot());
    EXPECT_FALSE(missing.IsRedDot());
    ASSERT_NO_FATAL_FAILURE(LoadItems({{16, 1}}));
    // The same node is asked again after one item is gone and now answers false, so it works from
    // the current items and keeps no earlier answer.
    EXPECT_FALSE(levelOne.IsRedDot());
}

}  // namespace

#include "game/homebase/BuildingIcon.h"

namespace {

TEST_F(WonderlandWindowsTest, APressedBuildingsMenuNamesItFollowsItAndOffersItsFunction) {
    ASSERT_TRUE(Load(0, LoadReply({BuildingData(1, 1, 1, Now(), 0, 102), BuildingData(2, 2, 1, Now(), 0, 202),
                                   BuildingData(3, 1, 0, 0, 0, 101)},
                                  {ShopData(2, 0, {{1, 0, 400, 500}})})));
    auto* screen = OpenLoaded<UIWonderland>();
    ASSERT_NE(screen, nullptr);
    Wonderland* scene = OpenScene(MapOf({{1, 1}, {2, 2}, {3, 1}}));
    ASSERT_NE(scene, nullptr);
    auto* view = screen->Ctrl();

    ASSERT_NO_FATAL_FAILURE(PressBuilding(*scene, 2));
    ASSERT_TRUE(view->buildingOp->ActiveSelf());
    EXPECT_EQ(view->textBuildingName->Text(), PropBuilding::Get(2)->name);
    EXPECT_EQ(view->textBuildingLevel->Text(), StringUtils::ToChineseNum(1) + "级");
    // The menu stands where the building's buttons are on the screen, and stays there while
    // the map is zoomed.
    auto* anchor = scene->GetBuildingIcon(2)->buildingControl->buttonLevelUp->GetGameObject().Parent();
    // Both places are read afresh at each call, so the same check serves before and after the
    // zoom. A difference of one point is allowed for rounding.
    auto expectOnAnchor = [&] {
        const engine::Vec2 on = Wonderland::GetScreenPointFromWorldPosition(anchor->GetTransform().Position());
        const engine::Vec2 panel = testsupport::UiDriver::Centre(*view->buildingOp);
        EXPECT_NEAR(panel.x, on.x, 1);
        EXPECT_NEAR(panel.y, on.y, 1);
    };
    expectOnAnchor();
    const engine::Vec2 before = testsupport::UiDriver::Centre(*view->buildingOp);
    host.InputInjector().Wheel(1);
    // Two frames give the zoom and then the menu that follows it time to take effect.
    host.RunFrames(2);
    EXPECT_EQ(scene->Control()->scale, 2);
    // Shows that the zoom really moved the menu by more than 50 points; if nothing had moved, the
    // anchor check after it would prove little.
    EXPECT_GT(std::abs(testsupport::UiDriver::Centre(*view->buildingOp).y - before.y), 50);
    expectOnAnchor();
    ASSERT_TRUE(view->buildingOp->ActiveSelf());
    // Puts the zoom back to 1, so the presses that follow meet the buildings where the map placed
    // them.
    host.InputInjector().Wheel(-1);
    host.RunFrames(2);
    // The shop building's menu offers the shop, not craft.
    EXPECT_TRUE(view->buttonShop->GetGameObject().ActiveSelf());
    EXPECT_FALSE(view->buttonCraft->GetGameObject().ActiveSelf());
    EXPECT_TRUE(view->buttonLevelUp->GetGameObject().ActiveSelf());
    EXPECT_TRUE(view->buttonAppearance->GetGameObject().ActiveSelf());

    // Building 2 is still focused here, so PressBuilding first ends that focus. The menu must then
    // change its name and buttons over to building 1.
    ASSERT_NO_FATAL_FAILURE(PressBuilding(*scene, 1));
    EXPECT_FALSE(view->buttonShop->GetGameObject().ActiveSelf());
    EXPECT_TRUE(view->buttonCraft->GetGameObject().ActiveSelf());
    EXPECT_EQ(view->textBuildingName->Text(), PropBuilding::Get(1)->name);
    ASSERT_NO_FATAL_FAILURE(PressOnPanel(*scene, &UIWonderlandCtrl::buttonShop, *view, 2));
    ASSERT_TRUE(host.RunUntil([] { return UIManager::Instance().IsLoaded<UIWonderlandShop>(); }, 30));
    EXPECT_EQ(UIManager::Instance().GetUI<UIWonderlandShop>()->pos, 2);
    EXPECT_FALSE(view->buildingOp->ActiveSelf());  // the shop button ended the focus
    EXPECT_EQ(scene->MaskState(), 0);
    // Closed before the scene is used again, since an open window would lie over the buildings to
    // be pressed.
    UIManager::Instance().CloseUI<UIWonderlandShop>();
    host.RunFrames(2);

    // The level-up and appearance buttons open their windows on the pressed building.
    ASSERT_NO_FATAL_FAILURE(PressOnPanel(*scene, &UIWonderlandCtrl::buttonAppearance, *view, 1));
    ASSERT_TRUE(host.RunUntil([] { return UIManager::Instance().IsLoaded<UIBuildingAppearance>(); }, 30));
    EXPECT_EQ(logic().buildingPos, 1);
    UIManager::Instance().CloseUI<UIBuildingAppearance>();
    host.RunFrames(2);
    ASSERT_NO_FATAL_FAILURE(PressOnPanel(*scene, &UIWonderlandCtrl::buttonLevelUp, *view, 2));
    ASSERT_TRUE(host.RunUntil([] { return UIManager::Instance().IsLoaded<UIBuildingLevelUp>(); }, 30));
    EXPECT_EQ(logic().buildingPos, 2);
    UIManager::Instance().CloseUI<UIBuildingLevelUp>();
    host.RunFrames(2);

    // An unbuilt building brings no menu: its press opens the level-up window to build it.
    ASSERT_NO_FATAL_FAILURE(PressBuilding(*scene, 3));
    // Slot 3 is at level 0, so the press skips the focus menu, yet it still has to set buildingPos
    // for the window that opens.
    EXPECT_FALSE(view->buildingOp->ActiveSelf());
    EXPECT_EQ(logic().buildingPos, 3);
    ASSERT_TRUE(host.RunUntil([] { return UIManager::Instance().IsLoaded<UIBuildingLevelUp>(); }, 30));
}

}  // namespace
