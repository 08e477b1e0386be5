// The energy dialog: the methods on offer, the day's price and purchases left, and the hand-off
// to the campaign with its callback.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdCurrency.pb.h"
#include "game/shop/EnergyPort.h"
#include "game/shop/UIAddEnergy.h"
#include "tests/game/shop/ShopWindowTestSupport.h"

using namespace game;
using testing::ElementsAre;

namespace {

// Stands in for the campaign side of the energy purchase. It records what the dialog hands over
// and runs nothing itself, so a test decides when the callback is called.
class FakeEnergy : public EnergyPort {
public:
    int32_t bought = 0;
    int32_t max = 120;
    std::vector<std::pair<int32_t, int32_t>> purchases;
    // Kept for the test to call later, after the dialog has closed.
    std::function<void()> lastCallback;
    int32_t EnergyBuyTimes() override { return bought; }
    int32_t MaxEnergy() override { return max; }
    void AddEnergy(int32_t costType, int32_t costParam, std::function<void()> callback) override {
        purchases.emplace_back(costType, costParam);
        lastCallback = std::move(callback);
    }
};

class UIAddEnergyTest : public shoptest::ShopWindowTest {
protected:
    // The energy member is declared further down, yet it already exists here: member initialisers
    // run before the constructor's body. The message texts are given in full so that the
    // placeholders in the tips can be checked.
    UIAddEnergyTest() {
        EnergyPort::Register(energy);
        messages->texts[708] = "恢复{0}";
        messages->texts[709] = "{0}金币买{1}体力，剩{2}次";
    }
    void SetCoin(int32_t coin) {
        Proto::CmdLoadCurrencyDataRspMsg reply;
        reply.set_coin(coin);
        ASSERT_TRUE(Load(CurrencyDataManager::Instance(), CmdCode::LoadCurrencyData, 0, reply));
    }
    std::shared_ptr<FakeEnergy> energy = std::make_shared<FakeEnergy>();
};

TEST_F(UIAddEnergyTest, TheItemComesFirstWhenHeldAndCoinFollowsTheDaysPurchases) {
    ASSERT_NO_FATAL_FAILURE(SetCoin(120));
    ASSERT_NO_FATAL_FAILURE(SetItems({shoptest::ItemData(1, 86, 2)}));
    auto* window = OpenLoaded<UIAddEnergy>();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->addEnergyMethods.size(), 2u);
    // Cost type 2 is the item. It is listed before coin when held and is selected without a press.
    EXPECT_EQ(window->selectedMethod.costType, 2);
    EXPECT_EQ(window->Ctrl()->textTip->Text(), "恢复60");
    EXPECT_TRUE(window->okEnabled);
    auto* list = window->Ctrl()->methodList;
    auto cell = [&](int32_t i) { return CellAt<AddEnergyMethodCell>(list, i); };
    ASSERT_NE(cell(1), nullptr);
    EXPECT_TRUE(cell(0)->select->ActiveSelf());

    struct Case {
        int32_t bought;
        std::string tip;
        bool ok;
    };
    // The price rises with the day's purchases, from 50 to 200, and stays there. The number left
    // is 6 minus the purchases and never below 0, so 9 purchases also give 0.
    const Case cases[] = {
        {0, "50金币买60体力，剩6次", true},
        {5, "200金币买60体力，剩1次", false},  // 200 > 120 coin
        {6, "200金币买60体力，剩0次", false},
        {9, "200金币买60体力，剩0次", false},
    };
    for (const auto& c : cases) {
        energy->bought = c.bought;
        // Changing the count in the fake tells the dialog nothing. Selecting the item and then
        // coin again makes it work out the tip anew.
        ASSERT_TRUE(Press(cell(0)));
        ASSERT_TRUE(Press(cell(1)));
        EXPECT_EQ(window->Ctrl()->textTip->Text(), c.tip) << c.bought;
        EXPECT_EQ(window->okEnabled, c.ok) << c.bought;
        EXPECT_TRUE(cell(1)->select->ActiveSelf());
        EXPECT_FALSE(cell(0)->select->ActiveSelf());
    }
    EXPECT_FALSE(window->Ctrl()->buttonOK->IsInteractable());
    // The last case leaves OK disabled, so a plain touch is used and must not reach the campaign.
    driver.Touch(window->Ctrl()->buttonOK->GetGameObject());  // disabled: a tap on it does nothing
    host.RunFrames(2);
    EXPECT_TRUE(energy->purchases.empty());
}

TEST_F(UIAddEnergyTest, OkHandsTheMethodAndTheCallbackToTheCampaign) {
    ASSERT_NO_FATAL_FAILURE(SetCoin(1000));
    int retries = 0;
    auto* window = OpenLoaded<UIAddEnergy>(std::make_shared<UIAddEnergyParam>([&] { ++retries; }));
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->addEnergyMethods.size(), 1u) << "no energy item: coin only";
    ASSERT_TRUE(Press(window->Ctrl()->buttonOK));
    EXPECT_FALSE(IsOpen<UIAddEnergy>());
    // The pair is cost type 1 and cost parameter 1, the coin method.
    EXPECT_THAT(energy->purchases, ElementsAre(std::pair{1, 1}));
    ASSERT_TRUE(energy->lastCallback);
    energy->lastCallback();
    // Exactly 1 after the single call above, so the dialog has not run the callback itself on OK.
    EXPECT_EQ(retries, 1);
}

}  // namespace
