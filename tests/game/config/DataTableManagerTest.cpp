// The table loaders as the login's loading list runs them: one step per table, in order.

#include "game/config/DataTableManager.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>

#include "engine/core/Log.h"
#include "game/config/PropBattleForm.h"
#include "game/config/PropHero.h"
#include "game/config/PropQuest.h"
#include "game/config/PropText.h"
#include "game/config/PropTips.h"
#include "game/config/TableCatalog.h"
#include "game/core/LoadManager.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/TableTexts.h"

namespace game {
namespace {

using LoaderList = std::vector<std::shared_ptr<BaseLoader>>;

// Stands in for the text filter's word-list step, which joins the first loading list.
class WordListStep : public BaseLoader {
public:
    // The counter lets a test prove that the pipeline ran this step exactly once, not merely that
    // the list finished.
    engine::Task<bool> Load() override {
        ++runs;
        co_return true;
    }
    // A table step costs 2, so 87 tables and this one step add up to 87 * 2 + 1 = 175.
    int32_t GetCost() override { return 1; }
    int runs = 0;
};

// Runs the steps through the loading pipeline; `done` receives the progress after every
// finished step.
engine::Task<bool> RunInOrder(LoaderList loaders, std::vector<float>& done) {
    // The handler keeps a reference to `done`, so the vector must outlive the load. Each value is
    // a fraction of the total cost, not a count of steps.
    auto token = LoadManager::Instance().OnProgress.Subscribe([&done](float p) { done.push_back(p); });
    // A step that throws leaves through this co_await, so the error surfaces when the caller asks
    // the returned task for its Result.
    const bool ok = co_await LoadManager::Instance().Load(std::move(loaders));
    token->Release();
    co_return ok;
}

// Each test starts with the sample tables in place and the loaders registered. `host` is declared
// before `texts`, so it is built first and destroyed last, and the table texts never outlive it.
class DataTableManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        texts.UseSampleTables();
        // Registration fills the manager with its 87 loaders without requesting a text, so a test
        // can still replace single tables with Put before it runs the load.
        RegisterAllDataTables();
    }
    testsupport::HeadlessHost host;
    testsupport::TableTexts texts;
};

TEST_F(DataTableManagerTest, FirstLoginRunsEightyEightStepsOfTotalCost175InTableOrder) {
    auto words = std::make_shared<WordListStep>();
    LoaderList loaders;
    DataTableManager::Instance().AddLoaders(loaders);
    // Added after the tables, so the first finished step is a table of cost 2 and the progress
    // only reaches 1 once this step has run.
    loaders.push_back(words);
    ASSERT_EQ(loaders.size(), 88u);
    int32_t total = 0;
    for (const auto& l : loaders) total += l->GetCost();
    EXPECT_EQ(total, 175);

    std::vector<float> done;
    auto run = RunInOrder(loaders, done);
    // Result is read only after the task has completed, so a load that never finishes fails here
    // instead.
    ASSERT_TRUE(host.RunUntil([&] { return run.IsCompleted(); }, 10));
    ASSERT_TRUE(run.Result());
    ASSERT_EQ(done.size(), 88u);
    // Progress is weighted by cost: after the first table it is 2 of 175, about 0.011, where
    // counting steps would give 1 of 88.
    EXPECT_FLOAT_EQ(done.front(), 2.0f / 175.0f);
    EXPECT_FLOAT_EQ(done.back(), 1.0f);
    EXPECT_EQ(words->runs, 1);

    // The expected requests come from the table catalog, which ties the loading order to the
    // catalog's order. The word-list step asks for no text, so 87 addresses are expected from 88
    // steps.
    std::vector<std::string> expected;
    for (const TableInfo* t : LoaderTables())
        expected.push_back(std::string(DataTableReader::kFolder) + std::string(t->className) + ".txt");
    EXPECT_EQ(texts.Requested(), expected);
    ASSERT_NE(PropHero::Get(1001), nullptr);
}

TEST_F(DataTableManagerTest, LaterLoginsQueueNoTableAgain) {
    LoaderList first;
    DataTableManager::Instance().AddLoaders(first);
    EXPECT_EQ(first.size(), 87u);
    EXPECT_FALSE(DataTableManager::Instance().DataTableLoaded());  // handed out is not loaded
    std::vector<float> done;
    auto run = RunInOrder(first, done);
    ASSERT_TRUE(run.IsCompleted());
    // Finished steps alone do not end a hand-out: the manager has to be told, and only then does
    // it answer that the tables are loaded.
    DataTableManager::Instance().TableLoadEnded();
    EXPECT_TRUE(DataTableManager::Instance().DataTableLoaded());
    const size_t requests = texts.Requested().size();

    LoaderList second;
    DataTableManager::Instance().AddLoaders(second);
    EXPECT_TRUE(second.empty());
    // An empty list is a valid load: it completes at once and successfully, so a later login needs
    // no special case.
    auto again = RunInOrder(second, done);
    ASSERT_TRUE(again.IsCompleted());
    EXPECT_TRUE(again.Result());
    EXPECT_EQ(texts.Requested().size(), requests);  // nothing loaded twice
}

TEST_F(DataTableManagerTest, EarlyTablesLoadTipsThenTextsAndTheSecondTextLoadChangesNothing) {
    auto early = LoadEarlyTables();
    ASSERT_TRUE(early.IsCompleted());
    // Result rethrows whatever the early load threw, so a failure shows here and not as a
    // confusing mismatch in the requests below.
    early.Result();
    ASSERT_GE(texts.Requested().size(), 2u);
    EXPECT_EQ(texts.Requested()[0], "Assets/Data/DataTable/PropTips.txt");
    EXPECT_EQ(texts.Requested()[1], "Assets/Data/DataTable/PropText.txt");
    EXPECT_GT(PropTips::GetSize(), 0);

    // The texts are copied out as strings, because the second load may replace the row objects;
    // the comparison then does not depend on the old rows still existing.
    std::map<int32_t, std::string> before;
    for (const auto& [id, row] : PropText::GetData()) before[id] = row->text;
    ASSERT_FALSE(before.empty());

    LoaderList loaders;
    DataTableManager::Instance().AddLoaders(loaders);
    std::vector<float> done;
    auto run = RunInOrder(loaders, done);
    ASSERT_TRUE(run.IsCompleted());
    ASSERT_TRUE(run.Result());
    std::map<int32_t, std::string> after;
    for (const auto& [id, row] : PropText::GetData()) after[id] = row->text;
    EXPECT_EQ(after, before);
}

TEST_F(DataTableManagerTest, AFailingTableFailsItsStepWithTheTableError) {
    // "one" is no number, so reading worldId raises a Format error. The table is the seventh
    // loader, index 6, which the counts below rely on.
    texts.Put("PropPlace.txt", "id|name|worldId\r\n1|a|one\r\n");  // loader 7
    LoaderList loaders;
    DataTableManager::Instance().AddLoaders(loaders);
    std::vector<float> done;
    auto run = RunInOrder(loaders, done);
    ASSERT_TRUE(run.IsCompleted());
    try {
        run.Result();
        FAIL() << "the bad table loaded";
    } catch (const DataTableError& e) {
        EXPECT_EQ(e.GetKind(), DataTableError::Kind::Format);
        EXPECT_NE(std::string(e.what()).find("PropPlace.txt"), std::string::npos);
    }
    // Six steps finished before the failure, and the failing one reports no progress. Its text was
    // still requested, hence seven requests against six progress values.
    EXPECT_EQ(done.size(), 6u);  // the tables after it stay unloaded
    EXPECT_EQ(texts.Requested().size(), 7u);

    // The next hand-out (after the load ended) takes the failed table and those after it.
    auto& manager = DataTableManager::Instance();
    LoaderList none;
    manager.AddLoaders(none);
    EXPECT_TRUE(none.empty());  // the first hand-out has not ended yet
    manager.TableLoadEnded();
    EXPECT_FALSE(manager.DataTableLoaded());
    LoaderList retry;
    manager.AddLoaders(retry);
    // The six loaded tables are left out, so 87 - 6 = 81 loaders come back, beginning with the one
    // that failed at index 6.
    EXPECT_EQ(retry.size(), 87u - 6u);
    EXPECT_EQ(retry.front(), manager.DataLoaders()[6]);
}

// Once every table has loaded, each row whose paired numbered lists differ in length (a
// "null" in one list of a group) is logged once, by table and key; the rows stay as read.
// A table text with every column of `className`: each row names the cells it gives; a numbered
// cell it leaves out is "null", any other "0".
std::string Text(std::string_view className, const std::vector<std::map<std::string, std::string>>& rows) {
    // An unknown class name gives an empty text; otherwise the columns come from the catalog, so
    // the rows below need to name only the cells that matter to them.
    const TableInfo* table = nullptr;
    for (const TableInfo& t : AllTables())
        if (t.className == className) table = &t;
    if (!table) return {};
    std::string text;
    for (size_t i = 0; i < table->columns.size(); ++i) text += (i ? "|" : "") + std::string(table->columns[i]);
    text += "\r\n";
    for (const auto& row : rows) {
        for (size_t i = 0; i < table->columns.size(); ++i) {
            const std::string column(table->columns[i]);
            const auto given = row.find(column);
            // An underscore together with a final digit marks a numbered column: "rewardType_0"
            // gets "null" when left out, "id" gets "0". The cast is needed because isdigit is
            // undefined for negative char values.
            const bool numbered = column.find('_') != std::string::npos && std::isdigit(static_cast<unsigned char>(column.back()));
            text += (i ? "|" : "") + (given != row.end() ? given->second
                                      : numbered         ? "null"
                                                         : "0");
        }
        text += "\r\n";
    }
    return text;
}

TEST_F(DataTableManagerTest, RowsWhosePairedListsDifferInLengthAreLoggedOnceByTableAndKey) {
    // Quest 1 gives a full type, param and num for slot 0. Quest 2 adds a param and a num for slot
    // 1 but no type, so its lists have lengths 1, 2 and 2.
    texts.Put("PropQuest.txt", Text("PropQuest", {{{"id", "1"}, {"rewardType_0", "3"}, {"rewardParam_0", "1"}, {"rewardNum_0", "100"}},
                                                  // clang-format off
                                                  {{"id", "2"}, {"rewardType_0", "3"}, {"rewardParam_0", "1"}, {"rewardNum_0", "100"},
                                                   {"rewardParam_1", "10"}, {"rewardNum_1", "1"}}}));
                                                  // clang-format on
    texts.Put("PropBattleForm.txt",
              Text("PropBattleForm", {{{"id", "5"}, {"monster_0", "2001"}, {"monsterLevel_0", "3"}, {"monster_1", "2002"}}}));
    // clang-format off
    texts.Put("PropSkillLevel.txt", Text("PropSkillLevel", {{{"skillId", "11"}, {"level", "2"}, {"costType_0", "1"},
                                                             {"costParam_0", "4"}, {"costNum_0", "1000"}, {"costType_1", "2"},
                                                             {"costNum_1", "1"}}}));
    // clang-format on
    engine::LogCapture log;
    auto& manager = DataTableManager::Instance();
    manager.ReportUnevenLists();  // nothing has loaded: nothing to check yet
    LoaderList loaders;
    manager.AddLoaders(loaders);
    std::vector<float> done;
    auto run = RunInOrder(std::move(loaders), done);
    ASSERT_TRUE(host.RunUntil([&] { return run.IsCompleted(); }, 400));
    ASSERT_TRUE(run.Result());
    manager.TableLoadEnded();
    manager.ReportUnevenLists();
    // The repeated call must add nothing; the count of 3 below would be 6 if each call reported
    // all rows again.
    manager.ReportUnevenLists();

    // One row each in PropQuest, PropBattleForm and PropSkillLevel is uneven. The count covers the
    // whole load, so an uneven row in a sample table would break it too.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "paired numbered lists of unequal length"), 3);  // row 1 pairs up
    EXPECT_EQ(log.Count(engine::LogLevel::Warning,
                        "table PropQuest, id 2: rewardType 1, rewardParam 2, rewardNum 2 (paired numbered lists"),
              1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "table PropBattleForm, id 5: monster 2, monsterLevel 1"), 1);
    // This table has a key of two columns, and the warning has to name both to identify the row.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "table PropSkillLevel, skillId 11, level 2: costType 2, costParam 1, costNum 2"), 1);
    ASSERT_NE(PropQuest::Get(2), nullptr);
    EXPECT_EQ(PropQuest::Get(2)->rewardParam.size(), 2u);  // logged, not refused
}

TEST_F(DataTableManagerTest, RegistrationAloneLoadsNothing) {
    EXPECT_EQ(DataTableManager::Instance().DataLoaders().size(), 87u);
    EXPECT_TRUE(texts.Requested().empty());
    // A uniform cost of 2 is what the total of 175 in the first test is built on.
    for (const auto& loader : DataTableManager::Instance().DataLoaders()) EXPECT_EQ(loader->GetCost(), 2);
}

}  // namespace
}  // namespace game
