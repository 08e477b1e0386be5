/*
 * Checks which hooks a procedure switch calls, in what order, and which state is current when a
 * hook throws or is still suspended. Two recording state types append a tagged entry for each hook
 * to one shared list, and the tests compare whole sequences. The list, the serial counter and the
 * failure and delay switches are file-wide, so the fixture's constructor resets them before each
 * test.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Tasks.h"
#include "game/core/ProcedureManager.h"
#include "tests/support/HeadlessHost.h"

using game::ProcedureManager;
using game::StateType;
using testing::ElementsAre;

namespace {

std::vector<std::string> calls;
int nextSerial = 1;
// Tested after the hook has recorded itself, so a hook that throws still appears in the list.
bool throwOnEnter = false, throwOnLeave = false;
// The wait loop reads this again after each frame: a state suspended with 2 that resumes once it
// is 0 has waited one frame, not two.
int enterFrames = 0;

// Declared ahead because the hooks below call it, while its body needs the aliases built from
// them.
std::string Name(StateType type);

// Records every operation with the object's serial number.
template <const char* TAG>
class Recording : public game::BaseProcedure {
public:
    // One counter serves both types, so the number gives the order of construction: main3 is the
    // third object of its test.
    int serial = nextSerial++;
    std::string Me() const { return std::string(TAG) + std::to_string(serial); }
    void OnInit() override { calls.push_back(Me() + ".init"); }
    engine::Task<void> OnInitAsync() override {
        calls.push_back(Me() + ".initAsync");
        co_return;
    }
    void OnEnter(StateType previous) override {
        calls.push_back(Me() + ".enter(" + Name(previous) + ")");
        if (throwOnEnter) throw std::runtime_error("enter failed");
    }
    engine::Task<void> OnEnterAsync(StateType previous) override {
        for (int i = 0; i < enterFrames; ++i) co_await engine::NextFrame();
        calls.push_back(Me() + ".enterAsync(" + Name(previous) + ")");
    }
    void OnLeave(StateType next) override {
        calls.push_back(Me() + ".leave(" + Name(next) + ")");
        if (throwOnLeave) throw std::runtime_error("leave failed");
    }
    engine::Task<void> OnLeaveAsync(StateType next) override {
        calls.push_back(Me() + ".leaveAsync(" + Name(next) + ")");
        co_return;
    }
};

// A string literal cannot be a template argument, so each tag is a named array with static
// storage.
constexpr char LOGIN[] = "login";
constexpr char MAIN[] = "main";
using TestLogin = Recording<LOGIN>;
using TestMain = Recording<MAIN>;

std::string Name(StateType type) {
    if (!type) return "none";
    if (*type == typeid(TestLogin)) return "login";
    if (*type == typeid(TestMain)) return "main";
    return "other";
}

class ProcedureManagerTest : public testing::Test {
protected:
    ProcedureManagerTest() {
        calls.clear();
        nextSerial = 1;
        throwOnEnter = throwOnLeave = false;
        enterFrames = 0;
    }
    // Members are initialised in this order, so the host is up before the manager is read.
    testsupport::HeadlessHost host;
    ProcedureManager& procedures = ProcedureManager::Instance();
};

TEST_F(ProcedureManagerTest, EveryStartBuildsAFreshProcedureAndLeavesTheCurrentOne) {
    procedures.StartProcedure<TestLogin>();
    EXPECT_THAT(calls, ElementsAre("login1.init", "login1.initAsync", "login1.enter(none)", "login1.enterAsync(none)"));

    calls.clear();
    procedures.StartProcedure<TestLogin>();  // a logout during the login procedure
    // The new object is built and initialised before the old one leaves. Leave receives the next
    // type and enter the previous one, and a restart of the same type is a full switch.
    EXPECT_THAT(calls, ElementsAre("login2.init", "login2.initAsync", "login1.leave(login)", "login1.leaveAsync(login)",
                                   "login2.enter(login)", "login2.enterAsync(login)"));

    calls.clear();
    procedures.StartProcedure<TestMain>();
    EXPECT_THAT(calls, ElementsAre("main3.init", "main3.initAsync", "login2.leave(main)", "login2.leaveAsync(main)",
                                   "main3.enter(login)", "main3.enterAsync(login)"));
    EXPECT_NE(dynamic_cast<TestMain*>(procedures.fsm.CurrentState()), nullptr);
}

TEST_F(ProcedureManagerTest, AFailureInEnterKeepsTheNewStateAndAFailureInLeaveKeepsTheOld) {
    engine::LogCapture capture;
    throwOnEnter = true;
    procedures.StartProcedure<TestLogin>();
    auto* login = dynamic_cast<TestLogin*>(procedures.fsm.CurrentState());
    ASSERT_NE(login, nullptr);
    // The exception ends up in the log; StartProcedure itself returned normally.
    EXPECT_EQ(capture.Count(engine::LogLevel::Exception, "enter failed"), 1);

    throwOnEnter = false;
    throwOnLeave = true;
    calls.clear();
    procedures.StartProcedure<TestMain>();
    EXPECT_EQ(procedures.fsm.CurrentState(), login);
    // The sequence stops at the throwing leave: main2 was initialised but never entered, and
    // login1 got no leaveAsync.
    EXPECT_THAT(calls, ElementsAre("main2.init", "main2.initAsync", "login1.leave(main)"));
    EXPECT_EQ(capture.Count(engine::LogLevel::Exception, "leave failed"), 1);
}

TEST_F(ProcedureManagerTest, AReplacedStateLivesOnUntilItsOwnTransitionHasEnded) {
    enterFrames = 2;
    procedures.StartProcedure<TestLogin>();  // suspended in its OnEnterAsync
    enterFrames = 0;
    procedures.StartProcedure<TestMain>();  // runs alongside and replaces it
    EXPECT_NE(dynamic_cast<TestMain*>(procedures.fsm.CurrentState()), nullptr);
    // login1 resumes here, after main2 has replaced it, and reads its own serial to record the
    // last entry, so the object must still exist.
    host.RunFrames(3);
    EXPECT_THAT(calls, ElementsAre("login1.init", "login1.initAsync", "login1.enter(none)", "main2.init", "main2.initAsync",
                                   "login1.leave(main)", "login1.leaveAsync(main)", "main2.enter(login)",
                                   "main2.enterAsync(login)", "login1.enterAsync(none)"));
}

}  // namespace
