// The checks of the server's battle records on arrival: each sound record passes, and each
// record with one unsound field is dropped as a whole.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "CmdGameplay.pb.h"
#include "engine/core/Log.h"
#include "game/battle/BattleRecords.h"
#include "game/protocol/Proto.h"

using game::BattleRecords;
namespace Proto = game::Proto;

namespace {

// Builds a roster entry that passes the checks as it stands; callers choose only its id and stand.
// It carries no front skill, so a case that needs one creates it on the entry.
Proto::BattleObjData Character(int32_t id, int32_t pos) {
    Proto::BattleObjData data;
    data.set_id(id);
    data.set_pos(pos);
    data.set_type(1);
    data.set_heroid(1001);
    data.set_element(1);
    data.set_maxhp(100);
    return data;
}

// The accepted baseline of the start cases. Since it passes unchanged, a refusal can only come
// from the one field a case alters. The ids run 1 to 6 in turn (i = 5 gives 6, i = 6 gives 1
// again, i = 29 gives 6), and the enemy takes stand 9, the neighbour of the refused 10.
Proto::CmdStartGameplayChallengeRspMsg SoundStart() {
    Proto::CmdStartGameplayChallengeRspMsg msg;
    for (int i = 0; i < 30; ++i) msg.add_beads()->set_id(i % 6 + 1);
    *msg.mutable_battlefield()->add_friends() = Character(1, 0);
    *msg.mutable_battlefield()->add_enemies() = Character(100, 9);
    return msg;
}

// The accepted baseline of the turn cases, placed at the upper edges: the group covers columns 3,
// 4 and 5 of row 4, and the fall goes into column 5 with a bead of element 6. One step further,
// column 6 or row 5, is refused below.
Proto::CmdGameTurnChallengeRspMsg SoundTurn() {
    Proto::CmdGameTurnChallengeRspMsg msg;
    auto* action = msg.add_boardactions();
    auto* group = action->add_elibeadgroups();
    for (int x = 0; x < 3; ++x) {
        auto* cell = group->add_beads();
        cell->set_x(x + 3);
        cell->set_y(4);
    }
    auto* fall = action->add_fallbeads();
    fall->set_x(5);
    fall->add_bead()->set_id(6);
    *msg.add_enemies() = Character(101, 5);
    return msg;
}

TEST(BattleRecords, AStartReplyWithOneUnsoundFieldIsDroppedWhole) {
    engine::LogCapture capture;
    // Calling mutable_frontskill() makes the skill present even when its trigger number is set to
    // 0, so that case differs from the baseline, which has no skill and passes.
    struct Case {
        const char* what;
        std::function<void(Proto::CmdStartGameplayChallengeRspMsg&)> change;
        bool accepted;
    } cases[] = {
        {"sound", [](auto&) {}, true},
        {"29 beads", [](auto& m) { m.mutable_beads()->RemoveLast(); }, false},
        {"31 beads", [](auto& m) { m.add_beads()->set_id(1); }, false},
        {"a bead of element 0", [](auto& m) { m.mutable_beads(7)->set_id(0); }, false},
        {"a bead of element 7", [](auto& m) { m.mutable_beads(29)->set_id(7); }, false},
        {"a stand of 10", [](auto& m) { m.mutable_battlefield()->mutable_enemies(0)->set_pos(10); }, false},
        {"a stand of -1", [](auto& m) { m.mutable_battlefield()->mutable_friends(0)->set_pos(-1); }, false},
        {"a character of element 0", [](auto& m) { m.mutable_battlefield()->mutable_friends(0)->set_element(0); }, false},
        {"an hp maximum of 0", [](auto& m) { m.mutable_battlefield()->mutable_enemies(0)->set_maxhp(0); }, false},
        {"a front skill triggered at 0",
         [](auto& m) { m.mutable_battlefield()->mutable_friends(0)->mutable_frontskill()->set_triggernum(0); }, false},
        {"a front skill triggered at 1",
         [](auto& m) { m.mutable_battlefield()->mutable_friends(0)->mutable_frontskill()->set_triggernum(1); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, so that one case's change cannot carry over into the next.
        auto msg = SoundStart();
        c.change(msg);
        EXPECT_EQ(BattleRecords::Check(msg), c.accepted);
    }
    // Only one case has 29 beads, hence a count of exactly one. The text names the kind of record
    // and the reason.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "battle record dropped: challenge start: a board of 29 beads"), 1);
}

TEST(BattleRecords, ATurnReplyWithOneUnsoundFieldIsDroppedWhole) {
    engine::LogCapture capture;
    // An entirely empty turn is accepted, yet a group that is present must hold at least one cell:
    // the case adds an empty group behind the sound one.
    struct Case {
        const char* what;
        std::function<void(Proto::CmdGameTurnChallengeRspMsg&)> change;
        bool accepted;
    } cases[] = {
        {"sound", [](auto&) {}, true},
        {"nothing at all", [](auto& m) { m.Clear(); }, true},
        {"a cell in column 6", [](auto& m) { m.mutable_boardactions(0)->mutable_elibeadgroups(0)->mutable_beads(2)->set_x(6); }, false},
        {"a cell in row 5", [](auto& m) { m.mutable_boardactions(0)->mutable_elibeadgroups(0)->mutable_beads(0)->set_y(5); }, false},
        {"a cell in row -1", [](auto& m) { m.mutable_boardactions(0)->mutable_elibeadgroups(0)->mutable_beads(0)->set_y(-1); }, false},
        {"a group without cells", [](auto& m) { m.mutable_boardactions(0)->add_elibeadgroups(); }, false},
        {"a fall into column 6", [](auto& m) { m.mutable_boardactions(0)->mutable_fallbeads(0)->set_x(6); }, false},
        {"a falling bead of element 9",
         [](auto& m) { m.mutable_boardactions(0)->mutable_fallbeads(0)->mutable_bead(0)->set_id(9); }, false},
        {"a joining enemy at stand 12", [](auto& m) { m.mutable_enemies(0)->set_pos(12); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto msg = SoundTurn();
        c.change(msg);
        EXPECT_EQ(BattleRecords::Check(msg), c.accepted);
    }
}

TEST(BattleRecords, AWonDungeonNeedsItsThreeFlagsAndATutorialColumnAtMostFiveBeads) {
    engine::LogCapture capture;
    Proto::CmdGameTurnDungeonRspMsg dungeon;
    dungeon.set_result(1);
    for (int flags = 0; flags <= 4; ++flags) {
        SCOPED_TRACE(flags);
        // The message is reused across the passes. Without this the flags would pile up as 0, 1,
        // 3, and the pass for two flags would be accepted.
        dungeon.clear_condition();
        for (int i = 0; i < flags; ++i) dungeon.add_condition(true);
        EXPECT_EQ(BattleRecords::Check(dungeon), flags == 3);
    }
    dungeon.set_result(2);  // a loss carries no flags
    // The four flags of the last pass are still in the message, so this also shows that their
    // number does not matter for result 2.
    EXPECT_TRUE(BattleRecords::Check(dungeon));

    Proto::CmdStartGameplayGuideRspMsg guide;
    auto* fall = guide.add_fallbeads();
    fall->set_x(0);
    for (int i = 0; i < 5; ++i) fall->add_bead()->set_id(2);
    EXPECT_TRUE(BattleRecords::Check(guide));
    // The sixth bead in the same column is the only difference from the record just accepted.
    fall->add_bead()->set_id(2);
    EXPECT_FALSE(BattleRecords::Check(guide));
}

}  // namespace
