/*
 * Follows registered data managers through a join, a clear and a reload, and looks at call order,
 * results, exceptions, dialogs and logouts. The managers are fakes and singletons, so they reach
 * the running test through a global Script pointer: they log their calls there and look up how
 * each call should end. The fixture points it at its own Script, so the fakes may be called only
 * while a fixture lives. Each test registers its managers first, and that order is the one
 * expected of every later pass.
 */
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Tasks.h"
#include "game/core/BaseDataManager.h"
#include "game/core/DataMgrLoader.h"
#include "game/core/DataMgrManager.h"
#include "game/core/LoadManager.h"
#include "tests/game/core/CoreTestSupport.h"
#include "tests/support/HeadlessHost.h"

using game::DataMgrManager;
using game::LoaderList;
using game::LoadManager;
using testing::ElementsAre;

namespace {

using coretest::Outcome;

// The log of calls and, per operation, the outcome wanted for a manager name. A name without an
// entry succeeds, so a test lists only its failures.
struct Script {
    std::vector<std::string> calls;
    std::map<std::string, Outcome> load, reload, clear;
};
Script* script = nullptr;

Outcome OutcomeOf(const std::map<std::string, Outcome>& table, const std::string& name) {
    auto it = table.find(name);
    return it == table.end() ? Outcome::Succeed : it->second;
}

// Manager N loads over one frame, as a request to the server would.
template <int N, bool OwnReload = false>
class FakeDataManager : public game::BaseDataManager<FakeDataManager<N, OwnReload>> {
public:
    // The name is both the log text and the key into the Script tables. R marks a manager with its
    // own reload, M one that keeps the default.
    static std::string Name() { return (OwnReload ? "R" : "M") + std::to_string(N); }
    engine::Task<bool> LoadData() override {
        // Logged before the wait, so a load that later fails or throws still shows up as started.
        script->calls.push_back("load " + Name());
        co_await engine::NextFrame();
        auto outcome = OutcomeOf(script->load, Name());
        if (outcome == Outcome::Throw) throw std::runtime_error("load of " + Name() + " broke");
        co_return outcome == Outcome::Succeed;
    }
    engine::Task<bool> ReloadData() override {
        // The default reload ends here without a log entry, so the lines below run only for
        // managers with their own reload. That makes the two kinds distinguishable in the log.
        if constexpr (!OwnReload) co_return co_await game::BaseDataManager<FakeDataManager>::ReloadData();
        script->calls.push_back("reload " + Name());
        co_return OutcomeOf(script->reload, Name()) == Outcome::Succeed;
    }
    void ClearData() override {
        script->calls.push_back("clear " + Name());
        // A clear has no result, so Throw is the single outcome that changes anything here; Fail
        // would act like Succeed.
        if (OutcomeOf(script->clear, Name()) == Outcome::Throw) throw std::runtime_error("clear of " + Name() + " broke");
    }
};

// Each N is a type of its own and therefore a singleton of its own. The comma fold runs left to
// right, which makes the registration order 0, 1, 2 and so on.
template <int... N>
void RegisterMany(std::integer_sequence<int, N...>) {
    (FakeDataManager<N>::Instance().Register(), ...);
}

class DataMgrManagerTest : public testing::Test {
protected:
    DataMgrManagerTest() { script = &s; }
    // This body runs before the members are destroyed, so the pointer never refers to a dead
    // Script.
    ~DataMgrManagerTest() override { script = nullptr; }

    // The join's load: the registry's steps first, run by the pipeline.
    engine::Task<bool> Join() {
        // The steps are built at once, not when the task first runs, so a join covers the managers
        // registered at the time of the call.
        LoaderList loaders;
        DataMgrManager::Instance().AddLoaders(loaders);
        return LoadManager::Instance().Load(std::move(loaders));
    }
    std::vector<std::string> Calls(const std::string& prefix) {
        std::vector<std::string> out;
        for (auto& c : s.calls)
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }

    Script s;
    testsupport::HeadlessHost host;
    std::shared_ptr<coretest::FakeMessageService> messages = coretest::FakeMessageService::Install({{12, "network error"}});
    std::shared_ptr<coretest::FakeAccountSession> session = coretest::FakeAccountSession::Install(2);
};

TEST_F(DataMgrManagerTest, EveryRegisteredManagerIsOneStepOfCostTwoInRegistrationOrder) {
    RegisterMany(std::make_integer_sequence<int, 25>{});
    LoaderList loaders;
    DataMgrManager::Instance().AddLoaders(loaders);
    ASSERT_EQ(loaders.size(), 25u);
    const auto& managers = DataMgrManager::Instance().DataManagers();
    for (size_t i = 0; i < loaders.size(); ++i) {
        auto* step = dynamic_cast<game::DataMgrLoader*>(loaders[i].get());
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->GetCost(), 2);
        EXPECT_EQ(step->dataManager, managers[i]);
    }
    // The loop above only shows that steps and registry agree. Comparing both ends with the
    // singletons themselves ties that order to the registration.
    EXPECT_EQ(managers.front(), static_cast<game::IDataManager*>(&FakeDataManager<0>::Instance()));
    EXPECT_EQ(managers.back(), static_cast<game::IDataManager*>(&FakeDataManager<24>::Instance()));
}

TEST_F(DataMgrManagerTest, AJoinLoadsEachManagerOnceInOrderAndAgainAfterClear) {
    RegisterMany(std::make_integer_sequence<int, 3>{});
    auto join = Join();
    ASSERT_TRUE(host.RunUntil([&] { return join.IsCompleted(); }, 10));
    EXPECT_TRUE(join.Result());
    EXPECT_THAT(s.calls, ElementsAre("load M0", "load M1", "load M2"));

    s.calls.clear();
    // Clear empties the managers' data but keeps them registered: the second join finds the same
    // three without another Register.
    DataMgrManager::Instance().Clear();
    auto again = Join();
    ASSERT_TRUE(host.RunUntil([&] { return again.IsCompleted(); }, 10));
    EXPECT_TRUE(again.Result());
    EXPECT_THAT(s.calls, ElementsAre("clear M0", "clear M1", "clear M2", "load M0", "load M1", "load M2"));
    EXPECT_TRUE(messages->dialogs.empty());
}

TEST_F(DataMgrManagerTest, AFailedLoadShowsTextTwelveWhoseOkLogsOutAndStopsTheJoin) {
    RegisterMany(std::make_integer_sequence<int, 3>{});
    s.load["M1"] = Outcome::Fail;
    auto join = Join();
    ASSERT_TRUE(host.RunUntil([&] { return join.IsCompleted(); }, 10));
    // A load that returns false makes the join complete normally with false. M2 is never started,
    // as the call log shows.
    EXPECT_FALSE(join.Result());
    EXPECT_THAT(s.calls, ElementsAre("load M0", "load M1"));
    ASSERT_EQ(messages->dialogs.size(), 1u);
    EXPECT_EQ(messages->dialogs[0].kind, "info");
    EXPECT_EQ(messages->dialogs[0].text, "network error");
    EXPECT_EQ(messages->dialogs[0].title, "");
    EXPECT_EQ(session->logouts, 0);  // the step did not wait for the OK
    // Calling the stored callback stands for the player's press on OK, and only then does the
    // logout happen.
    messages->dialogs[0].ok();
    EXPECT_EQ(session->logouts, 1);
}

TEST_F(DataMgrManagerTest, AThrowingLoadEndsTheJoinWithItsExceptionAndNoDialog) {
    RegisterMany(std::make_integer_sequence<int, 2>{});
    s.load["M0"] = Outcome::Throw;
    auto join = Join();
    ASSERT_TRUE(host.RunUntil([&] { return join.IsCompleted(); }, 10));
    EXPECT_THROW(join.Result(), std::runtime_error);
    EXPECT_THAT(s.calls, ElementsAre("load M0"));
    EXPECT_TRUE(messages->dialogs.empty());
    // The flag has to be down again even when the join ends by an exception.
    EXPECT_FALSE(LoadManager::Instance().Loading);
}

TEST_F(DataMgrManagerTest, ClearGoesOnPastAManagerWhoseClearThrows) {
    RegisterMany(std::make_integer_sequence<int, 3>{});
    s.clear["M1"] = Outcome::Throw;
    // The capture has to exist before Clear runs. The exception is expected in the log, once, and
    // not in the caller.
    engine::LogCapture capture;
    DataMgrManager::Instance().Clear();
    EXPECT_THAT(s.calls, ElementsAre("clear M0", "clear M1", "clear M2"));
    EXPECT_EQ(capture.Count(engine::LogLevel::Exception, "clear of M1 broke"), 1);
}

TEST_F(DataMgrManagerTest, ReloadRunsOwnReloadsInOrderAndStopsAtTheFirstFalse) {
    FakeDataManager<0>::Instance().Register();
    FakeDataManager<1, true>::Instance().Register();
    FakeDataManager<2>::Instance().Register();
    FakeDataManager<3, true>::Instance().Register();
    FakeDataManager<4, true>::Instance().Register();

    auto ok = DataMgrManager::Instance().Reload();
    // None of these reloads waits for a frame, so the task is already complete when Reload returns
    // and the host need not run.
    ASSERT_TRUE(ok.IsCompleted());
    EXPECT_TRUE(ok.Result());
    EXPECT_THAT(s.calls, ElementsAre("reload R1", "reload R3", "reload R4"));  // the default sends nothing

    s.calls.clear();
    s.reload["R3"] = Outcome::Fail;
    auto failed = DataMgrManager::Instance().Reload();
    // R3 answers false, so the whole reload is false and R4 is not asked.
    EXPECT_FALSE(failed.Result());
    EXPECT_THAT(s.calls, ElementsAre("reload R1", "reload R3"));
}

}  // namespace
