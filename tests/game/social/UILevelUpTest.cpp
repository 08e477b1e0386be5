// The level-up popup: the coin reward of the levels passed and the timed reveal with its sound.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/config/PropPlayerLevel.h"
#include "game/social/UILevelUp.h"
#include "tests/game/social/SocialTestSupport.h"

using namespace game;
using namespace socialtest;

namespace {

// Drives the level-up popup through the simulated host and checks its coin sum, its level texts
// and its timed reveal. The constructor loads the level table before any test body runs, and Open
// hands the window a level range and waits until it is loaded. From then on the tests move time
// themselves with host.Step, so the reveal can be looked at between two moments.
class UILevelUpTest : public SocialWindowTest {
protected:
    UILevelUpTest() {
        auto load = PropPlayerLevel::Load();
        EXPECT_TRUE(load.IsCompleted());
    }
    UILevelUp* Open(int32_t from, int32_t to) {
        auto param = std::make_shared<UILevelUpParam>();
        param->fromLevel = from;
        param->toLevel = to;
        UILevelUp::Open(param);
        EXPECT_TRUE(host.RunUntil([] { return Manager().IsLoaded<UILevelUp>(); }, 30));
        return Manager().GetUI<UILevelUp>();
    }
    // The sound is counted through the warning the log gets for its id, so one warning stands for
    // one attempt to play it.
    int Sounds() { return log.Count(engine::LogLevel::Warning, "Audio id not found: 20302"); }
};

TEST_F(UILevelUpTest, CoinsOfEveryLevelPassed) {
    // Going from 5 to 8 passes three levels, hence three addends; their sum, 210, is what the
    // popup's reward text must contain below.
    EXPECT_EQ(UILevelUp::CoinReward(5, 8), 60 + 70 + 80);
    EXPECT_EQ(UILevelUp::CoinReward(5, 5), 0);
    EXPECT_EQ(UILevelUp::CoinReward(8, 5), 0);
    EXPECT_EQ(UILevelUp::CoinReward(9, 100000), 0 + UILevelUp::CoinReward(9, 9999));  // missing rows add nothing
    auto* view = Open(5, 8)->Ctrl();
    EXPECT_EQ(view->textFromLevel->Text(), "5级");
    EXPECT_EQ(view->textToLevel->Text(), "8级");
    EXPECT_NE(view->rewardResult->Text().find("210"), std::string::npos);
}

TEST_F(UILevelUpTest, TheLevelsAppearOneAfterTheOtherWithTheSound) {
    auto* view = Open(1, 2)->Ctrl();
    EXPECT_FALSE(view->textFromLevel->GetGameObject().ActiveSelf());
    // After 1000 the first level is out and the second is not; another 500 brings the second
    // together with the sound.
    host.Step(1000);
    host.Step();
    EXPECT_TRUE(view->textFromLevel->GetGameObject().ActiveSelf());
    EXPECT_FALSE(view->textToLevel->GetGameObject().ActiveSelf());
    EXPECT_EQ(Sounds(), 0);
    host.Step(500);
    host.Step();
    EXPECT_TRUE(view->textToLevel->GetGameObject().ActiveSelf());
    EXPECT_EQ(Sounds(), 1);
}

TEST_F(UILevelUpTest, ClosingWithinTheFirstSecondStopsTheReveal) {
    Open(1, 2);
    host.Step(300);
    Manager().CloseUI<UILevelUp>();
    // Ten steps of 300 on top of the first 300 make 3300, well past the 1500 at which the sound is
    // heard in an open popup, so a reveal that outlived the window would be counted.
    for (int i = 0; i < 10; ++i) host.Step(300);
    EXPECT_EQ(Sounds(), 0);
}

}  // namespace
