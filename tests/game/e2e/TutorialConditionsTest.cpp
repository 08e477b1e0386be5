// The tutorial's trigger and completion conditions read the account's data through the ports
// the production composition fills: every condition holds and fails on one joined account.

#include <gtest/gtest.h>

#include "CmdQuest.pb.h"
#include "game/campaign/GuideLogic.h"
#include "game/ui/UIMain.h"
#include "tests/support/GameClient.h"

namespace {

using namespace game;

// Stage 4 passed and stage 5's price paid, challenge stage 2 passed; quest 11 reached its
// target (state 1) and quest 12 is completed; lesson 3 is the current one; trial floor 4 is
// passed; the dispatch missions have been started. Level 30 opens training, the trial tower
// and the missions.
testsupport::ScriptedAccount Account() {
    auto account = testsupport::ScriptedAccount::Veteran();
    account.stage.add_unlockedstages(5);
    Proto::QuestData* quest = account.quests.add_quests();
    quest->set_questid(11);
    quest->set_state(1);
    account.quests.add_completedquests(12);
    account.train.set_formlessonid(3);
    account.train.set_trialstageid(4);
    account.missions.set_started(true);
    return account;
}

TEST(TutorialConditionsTest, EachConditionHoldsAndFailsOnTheJoinedAccountsData) {
    testsupport::GameClient client(Account());
    ASSERT_TRUE(client.Boot());
    ASSERT_NE(client.WaitLoaded<UIMain>(), nullptr);

    struct Case {
        int32_t cond, p1, p2;
        bool holds;
    };
    for (const Case& c : {
             Case{1, 11, 1, true},
             Case{1, 12, 2, true},
             Case{1, 13, -1, true},
             Case{1, 11, 0, false},
             Case{2, 11, 0, true},
             Case{2, 12, 0, true},
             Case{2, 13, 0, false},
             Case{3, 5, 0, true},
             Case{3, 6, 0, false},
             Case{4, 4, 2, true},
             Case{4, 5, 1, true},
             Case{4, 4, 0, false},
             Case{5, 2, 1, true},
             Case{5, 3, 1, false},
             Case{5, 3, 0, true},
             Case{5, 2, 0, false},
             Case{6, 201, 0, true},
             Case{6, 202, 0, false},  // play speeds 2 and 3 need challenge stages 1 and 3
             Case{7, 4, 1, true},
             Case{7, 5, 1, false},
             Case{7, 5, 0, true},
             Case{7, 4, 0, false},
             Case{8, 1, 0, true},
             Case{8, 0, 0, false},
         }) {
        SCOPED_TRACE(testing::Message() << "condition " << c.cond << " (" << c.p1 << ", " << c.p2 << ")");
        EXPECT_EQ(GuideLogic::Instance().IsCondition(c.cond, c.p1, c.p2), c.holds);
    }
}

}  // namespace
