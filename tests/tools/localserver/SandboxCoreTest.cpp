/*
 * Runs commands against a sandbox built from a small account written as JSON and checks what
 * surrounds a rule: how loads are answered from the state, how changes turn into pushes, how a
 * refusal or an exception is undone, and how the state goes to a file and comes back. Many tests
 * bind a short lambda to one command, send it, and compare the answer's code, note and pushes with
 * the state left behind. An account's scripted answers are used up before the lambda gets its
 * turn, so the number of requests sent matters. Tests of saving, keeping and overlays also build
 * sandboxes directly.
 */
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdCurrency.pb.h"
#include "CmdEquip.pb.h"
#include "CmdHero.pb.h"
#include "CmdItem.pb.h"
#include "CmdPlayer.pb.h"
#include "CmdQuest.pb.h"
#include "CmdReward.pb.h"
#include "game/protocol/CmdCode.h"
#include "tests/tools/localserver/SandboxTestSupport.h"
#include "tools/localserver/SandboxGrants.h"

namespace {

namespace CmdCode = game::CmdCode;
namespace Proto = game::Proto;
using localserver::Refuse;
using localserver::Turn;
using sandboxtest::SandboxFixture;
using testing::ElementsAre;

// A command whose rule the test replaces with its own.
constexpr int32_t kTestCommand = CmdCode::UseItem;

// Puts a test's own lambda in the place of one command's rule, so that a test can drive a turn
// without depending on what that command does in the game.
class SandboxCoreTest : public SandboxFixture {
protected:
    // The function is copied into the stored rule, which runs later, inside RunRule; whatever a
    // lambda captures by reference must still be alive then. Request and reply are dropped, so a
    // test's rule works through the turn alone. A second call replaces the rule set by the first.
    template <class F>
    void Rule(F fn) {
        sandbox->Book().Replace<Proto::CmdUseItemReqMsg, Proto::CmdUseItemRspMsg>(
            kTestCommand, [fn](Turn& turn, const Proto::CmdUseItemReqMsg&, Proto::CmdUseItemRspMsg&) { fn(turn); });
    }
    // The request is empty because Rule passes no request on: what comes back depends on the
    // state, the script and the rule in place.
    sandboxtest::Answer<Proto::CmdUseItemRspMsg> RunRule() {
        return Send<Proto::CmdUseItemRspMsg>(kTestCommand, Proto::CmdUseItemReqMsg());
    }
};

TEST_F(SandboxCoreTest, ALoadAnswersWhatTheStateHoldsAfterTheCommandsBeforeIt) {
    ASSERT_NO_FATAL_FAILURE(Start(R"({"LoadCurrencyData": {"gold": 100, "coin": 5}})"));
    EXPECT_EQ(Send<Proto::CmdLoadCurrencyDataRspMsg>(CmdCode::LoadCurrencyData).reply.gold(), 100);

    // Currency 4 is the gold. The load below must answer 250 from the state, not the 100 written
    // in the account's reply, and the coin, which this rule does not touch, must still be 5.
    Rule([](Turn& turn) { localserver::SetCurrency(turn, 4, 250); });
    ASSERT_EQ(RunRule().code, 0);

    const auto load = Send<Proto::CmdLoadCurrencyDataRspMsg>(CmdCode::LoadCurrencyData);
    EXPECT_EQ(load.code, 0);
    EXPECT_EQ(load.reply.gold(), 250);
    EXPECT_EQ(load.reply.coin(), 5);
}

// A load only reads, and is run without the look for changes; a rule that takes a load's
// place (a load that rolls the day over) changes the state as any other: its changes are
// pushed, and a refusal undoes them.
TEST_F(SandboxCoreTest, ALoadReadsOnlyAndARuleInItsPlaceChangesAsAnyOther) {
    ASSERT_NO_FATAL_FAILURE(Start(R"({"LoadCurrencyData": {"gold": 100}})"));
    const auto read = Send<Proto::CmdLoadCurrencyDataRspMsg>(CmdCode::LoadCurrencyData);
    EXPECT_EQ(read.code, 0);
    EXPECT_TRUE(read.pushes.empty());

    // Captured by reference, so the one registered rule can run both ways: it goes through first
    // and is refused once the flag is turned.
    bool refuse = false;
    sandbox->Book().On<Proto::CmdLoadCurrencyDataReqMsg, Proto::CmdLoadCurrencyDataRspMsg>(
        CmdCode::LoadCurrencyData, [&refuse](Turn& turn, const auto&, Proto::CmdLoadCurrencyDataRspMsg& reply) {
            // The change comes before the refusal, so there is something to undo. The first load
            // goes from 100 to 150; the refused one goes from 150 to 200 and must fall back to
            // 150.
            localserver::SetCurrency(turn, 4, turn.state.Get<Proto::CmdLoadCurrencyDataRspMsg>().gold() + 50);
            if (refuse) Refuse(localserver::SandboxError::kNotReached);
            reply = turn.state.Get<Proto::CmdLoadCurrencyDataRspMsg>();
        });
    const auto rolled = Send<Proto::CmdLoadCurrencyDataRspMsg>(CmdCode::LoadCurrencyData);
    EXPECT_EQ(rolled.reply.gold(), 150);
    const auto pushed = rolled.Pushes<Proto::CmdPushUpdateCurrencyRspMsg>(CmdCode::PushUpdateCurrency);
    ASSERT_EQ(pushed.size(), 1u);
    EXPECT_EQ(pushed[0].gold(), 150);

    refuse = true;
    EXPECT_EQ(Send<Proto::CmdLoadCurrencyDataRspMsg>(CmdCode::LoadCurrencyData).code, localserver::SandboxError::kNotReached);
    // Reads the state directly, since another load would run the rule and be refused again.
    EXPECT_EQ(sandbox->State().Get<Proto::CmdLoadCurrencyDataRspMsg>().gold(), 150) << "the refused change is undone";
}

TEST_F(SandboxCoreTest, AScriptAnswersInOrderThenTheRulesTakeOverAndItsPushesBecomeTheState) {
    ASSERT_NO_FATAL_FAILURE(Start(R"({
        "LoadCurrencyData": {"gold": 100},
        "UseItem": [{"reply": {}, "pushes": [{"PushUpdateCurrency": {"gold": 3000}}]}, {}]})"));
    // The rule is in place before the first request, and still both written answers come first;
    // the third request is the one that reaches it.
    Rule([](Turn& turn) { turn.note = "by the rule"; });

    const auto first = RunRule();
    EXPECT_EQ(first.note, "written answer 1 of 2");
    EXPECT_THAT(first.PushOrder(), ElementsAre(CmdCode::PushUpdateCurrency));
    // Only the written push carries 3000. Neither the reply nor a rule sets the gold, so the state
    // must have taken it from the push.
    EXPECT_EQ(State<Proto::CmdLoadCurrencyDataRspMsg>().gold(), 3000);
    EXPECT_EQ(RunRule().note, "written answer 2 of 2");
    // The script's last answer does not repeat.
    EXPECT_EQ(RunRule().note, "by the rule");
}

TEST_F(SandboxCoreTest, ARefusedRequestLeavesTheStateAsItWasAndPushesNothing) {
    ASSERT_NO_FATAL_FAILURE(Start(R"({"LoadCurrencyData": {"gold": 100}})"));
    // The payment that fails has to come last: by then the gold has gone from 100 to 0 and hero
    // 1001 has joined, so the checks below cover the undoing of two different stores.
    Rule([](Turn& turn) {
        localserver::SetCurrency(turn, 4, 0);
        localserver::Grant(turn, localserver::Reward(7, 1001, 1));
        localserver::PayCurrency(turn, 1, 50);  // holds no coin
    });

    const auto answer = RunRule();
    EXPECT_EQ(answer.code, 801);
    EXPECT_TRUE(answer.pushes.empty());
    EXPECT_EQ(State<Proto::CmdLoadCurrencyDataRspMsg>().gold(), 100);
    EXPECT_EQ(State<Proto::CmdLoadHeroDataRspMsg>().heroes_size(), 0);
}

TEST_F(SandboxCoreTest, AFaultInARuleIsRefusedAndUndone) {
    ASSERT_NO_FATAL_FAILURE(Start(R"({"LoadCurrencyData": {"gold": 100}})"));
    // An ordinary exception, not a Refuse. It must not escape to the sender but become the code
    // kWrongParam, with the gold back from 1 to 100.
    Rule([](Turn& turn) {
        localserver::SetCurrency(turn, 4, 1);
        throw std::runtime_error("broken");
    });
    EXPECT_EQ(RunRule().code, localserver::SandboxError::kWrongParam);
    EXPECT_EQ(State<Proto::CmdLoadCurrencyDataRspMsg>().gold(), 100);
}

TEST_F(SandboxCoreTest, GrantsArePushedStoreByStoreThenTheRewardsShown) {
    ASSERT_NO_FATAL_FAILURE(Start(R"({
        "LoadPlayerData": {"player": {"id": "1", "level": 1, "exp": 90}},
        "LoadCurrencyData": {"gold": 100},
        "LoadItemData": {"items": [{"itemUid": "7", "itemId": 10, "itemNum": 2}]},
        "LoadHeroData": {"heroes": [{"heroUid": "20", "heroId": 1001, "level": 3}], "heroExp": 5}})"));
    Rule([](Turn& turn) {
        using localserver::Reward;
        // A reward is a type, an id and a number: 1 is player experience, 3 a currency, 4 an item,
        // 7 a hero, 2 hero experience and 6 equipment. Three of these entries end in the item
        // store (10, 11 and the token of hero 1001, already held), yet they share one item push.
        auto given = localserver::GrantAll(turn, {Reward(1, 0, 30), Reward(3, 4, 50), Reward(4, 10, 1), Reward(4, 11, 2),
                                                  Reward(7, 1001, 1), Reward(7, 1002, 1), Reward(2, 0, 10),
                                                  Reward(6, 5101, 1)});
        // Shows the list GrantAll returned, not the one handed in: the uid of the new equipment,
        // checked at the end, exists only once the grant is made.
        turn.ShowRewards(given);
    });

    const auto answer = RunRule();
    ASSERT_EQ(answer.code, 0) << answer.note;
    // ElementsAre checks both the order and that nothing else was pushed: eight rewards give seven
    // pushes, six for what changed and one for the list shown.
    EXPECT_THAT(answer.PushOrder(),
                ElementsAre(CmdCode::PushPlayerLevel, CmdCode::PushUpdateCurrency, CmdCode::PushUpdateItem,
                            CmdCode::PushAddHero, CmdCode::PushHeroExp, CmdCode::PushUpdateEquip, CmdCode::PushReward));

    // 90 + 30 passes the 100 of level 1: level 2 with 20 left.
    const auto level = answer.Only<Proto::CmdPushPlayerLevelRspMsg>(CmdCode::PushPlayerLevel);
    EXPECT_EQ(level.level(), 2);
    EXPECT_EQ(level.exp(), 20);
    EXPECT_EQ(answer.Only<Proto::CmdPushUpdateCurrencyRspMsg>(CmdCode::PushUpdateCurrency).gold(), 150);

    // Item 10 grows, item 11 is a new stack, and the hero held already comes as its token.
    const auto items = answer.Only<Proto::CmdPushUpdateItemRspMsg>(CmdCode::PushUpdateItem);
    ASSERT_EQ(items.updateitems_size(), 1);
    EXPECT_EQ(items.updateitems(0).itemnum(), 3);
    ASSERT_EQ(items.additems_size(), 2);
    EXPECT_EQ(items.additems(0).itemid(), 11);
    EXPECT_EQ(items.additems(1).itemid(), 1001);
    // The highest item uid is 7, but uid 20 belongs to a hero. A new item must get a uid above
    // both, not merely the next one free among the items.
    EXPECT_GT(items.additems(0).itemuid(), 20);

    const auto hero = answer.Only<Proto::CmdPushAddHeroRspMsg>(CmdCode::PushAddHero);
    EXPECT_EQ(hero.hero().heroid(), 1002);
    EXPECT_EQ(hero.hero().level(), 1);
    EXPECT_EQ(answer.Only<Proto::CmdPushHeroExpRspMsg>(CmdCode::PushHeroExp).heroexp(), 15);

    const auto equips = answer.Only<Proto::CmdPushUpdateEquipRspMsg>(CmdCode::PushUpdateEquip);
    ASSERT_EQ(equips.addequips_size(), 1);
    const auto shown = answer.Only<Proto::CmdPushRewardRspMsg>(CmdCode::PushReward);
    // All eight rewards are shown, including the hero that was turned into a token.
    ASSERT_EQ(shown.rewards_size(), 8);
    // The piece of equipment is shown with the uid of the piece made.
    EXPECT_EQ(shown.rewards(7).extradata(), equips.addequips(0).equipuid());
}

TEST_F(SandboxCoreTest, EachShortageIsRefusedWithItsOwnError) {
    // With empty currency data every balance is zero, so a price of 1 is already too high.
    ASSERT_NO_FATAL_FAILURE(Start(R"({"LoadCurrencyData": {}})"));
    struct Case {
        int32_t costType, costParam;
        int16_t error;
    };
    // Cost type 1 is a currency and type 2 an item. The codes do not follow the order of the
    // currencies (3 gives 805, 5 gives 803), so each pair is spelled out.
    for (const Case& c : {Case{1, 1, 801}, Case{1, 2, 802}, Case{1, 3, 805}, Case{1, 4, 804}, Case{1, 5, 803},
                          Case{1, 6, 806}, Case{1, 7, 807}, Case{2, 10, 601}}) {
        Rule([c](Turn& turn) { localserver::Pay(turn, c.costType, c.costParam, 1); });
        EXPECT_EQ(RunRule().code, c.error) << c.costType << "/" << c.costParam;
    }
}

TEST_F(SandboxCoreTest, ASavedStateStartsTheSameAccountAgain) {
    // The second argument is the account's extra data, which comes back as State().extra after the
    // save and load.
    ASSERT_NO_FATAL_FAILURE(Start(R"({"LoadCurrencyData": {"gold": 100}, "UseItem": [{}, {}]})", R"({"note": 1})"));
    Rule([](Turn& turn) { localserver::SetCurrency(turn, 4, 777); });
    RunRule();  // the first written answer
    RunRule();
    RunRule();  // the rule
    // The process id in the name keeps test processes running side by side from sharing a file.
    const auto file = std::filesystem::temp_directory_path() / ("sandbox-save-" + std::to_string(::getpid()) + ".json");
    std::string error;
    ASSERT_TRUE(sandbox->Save(file, &error)) << error;

    auto account = localserver::SampleAccount::Load(file, &error);
    // Removed before the assertion, because a failed ASSERT_TRUE leaves the test at once and the
    // file would stay behind.
    std::filesystem::remove(file);
    ASSERT_TRUE(account) << error;
    localserver::Sandbox again(*account);
    EXPECT_EQ(again.State().Get<Proto::CmdLoadCurrencyDataRspMsg>().gold(), 777);
    EXPECT_EQ(again.State().extra.value("note", 0), 1);
    // The script's answers were used: none is left to answer first.
    EXPECT_FALSE(account->Answers().count(kTestCommand));
    // The random sequence goes on where it stood: the next roll is the one this sandbox makes.
    int64_t rolled = 0, rolledAgain = -1;
    // Both rolls are made after the save, so the two sandboxes go on from the same point. The
    // starting values 0 and -1 differ, so the comparison fails if neither rule runs, and the wide
    // range makes an equal roll by chance very unlikely.
    Rule([&rolled](Turn& turn) { rolled = turn.Range(1, 1'000'000'000); });
    RunRule();
    again.Book().Replace<Proto::CmdUseItemReqMsg, Proto::CmdUseItemRspMsg>(
        kTestCommand, [&rolledAgain](Turn& turn, const auto&, auto&) { rolledAgain = turn.Range(1, 1'000'000'000); });
    again.Run(kTestCommand, Proto::CmdUseItemReqMsg().SerializeAsString());
    EXPECT_EQ(rolledAgain, rolled);
}

// A kept state is written when a request changed it, not when one only read it; a write that
// fails is logged, keeps the file it would have replaced and is made again after the next request.
TEST_F(SandboxCoreTest, AKeptStateIsWrittenWhenARequestChangedItAndAgainAfterAFailedWrite) {
    const auto folder = std::filesystem::temp_directory_path() / ("sandbox-kept-" + std::to_string(::getpid()));
    // Process ids are used again in time, so a folder left by an earlier run is cleared first.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The folder is removed in a destructor because a failed ASSERT returns from the middle of the
    // test.
    struct Cleanup {
        std::filesystem::path path;
        ~Cleanup() { std::filesystem::remove_all(path); }
    } cleanup{folder};
    std::string error;
    auto account = localserver::SampleAccount::Parse(R"({"token": "t", "replies": {"LoadCurrencyData": {"gold": 100}}})", &error);
    ASSERT_TRUE(account) << error;
    std::vector<std::string> lines;
    localserver::SandboxOptions options;
    options.log = [&lines](const std::string& line) { lines.push_back(line); };
    options.stateFile = folder / "kept.json";
    auto kept = localserver::Sandbox::StartKept(*account, options, false);
    // Reads the gold by way of the file alone, through a fresh sandbox, so it tells what a restart
    // would find; -1 means that no state could be loaded.
    const auto goldKept = [&] {
        auto file = localserver::SampleAccount::Load(options.stateFile);
        return file ? localserver::Sandbox(*file).State().Get<Proto::CmdLoadCurrencyDataRspMsg>().gold() : -1;
    };
    EXPECT_EQ(goldKept(), 100) << "the state it starts from is kept at once";

    // With the file gone, its mere presence tells whether KeepState wrote. Having nothing to write
    // still counts as success.
    std::filesystem::remove(options.stateFile);
    kept->Run(CmdCode::LoadCurrencyData, {});
    EXPECT_TRUE(kept->KeepState());
    EXPECT_FALSE(std::filesystem::exists(options.stateFile)) << "a load changed nothing to write";

    kept->Book().Replace<Proto::CmdUseItemReqMsg, Proto::CmdUseItemRspMsg>(
        kTestCommand, [](Turn& turn, const auto&, auto&) { localserver::SetCurrency(turn, 4, 250); });
    kept->Run(kTestCommand, Proto::CmdUseItemReqMsg().SerializeAsString());
    ASSERT_TRUE(kept->KeepState());
    EXPECT_EQ(goldKept(), 250);

    // The file's folder cannot be written: the write fails and the file stays as it was.
    kept->Book().Replace<Proto::CmdUseItemReqMsg, Proto::CmdUseItemRspMsg>(
        kTestCommand, [](Turn& turn, const auto&, auto&) { localserver::SetCurrency(turn, 4, 300); });
    kept->Run(kTestCommand, Proto::CmdUseItemReqMsg().SerializeAsString());
    // This is the temporary name the write uses: the state file's path, ".tmp" and the process id.
    // A folder standing there blocks the write, and the folder inside it keeps a plain remove from
    // clearing the way. If the sandbox's naming changes, this line must follow, or the write goes
    // through and the test fails.
    const std::filesystem::path blocker = options.stateFile.string() + ".tmp" + std::to_string(::getpid());
    std::filesystem::create_directories(blocker / "taken");
    EXPECT_FALSE(kept->KeepState());
    EXPECT_EQ(goldKept(), 250);
    EXPECT_THAT(lines.back(), testing::HasSubstr("the state was not kept"));
    std::filesystem::remove_all(blocker);
    // No request runs between the two calls, so the change to 300 must still count as unwritten
    // after the failure.
    EXPECT_TRUE(kept->KeepState());
    EXPECT_EQ(goldKept(), 300);
}

TEST_F(SandboxCoreTest, ASaveThatCannotBeWrittenKeepsTheOldFile) {
    ASSERT_NO_FATAL_FAILURE(Start(R"({"LoadCurrencyData": {"gold": 100}})"));
    std::string error;
    // The parent folder does not exist. The failure has to come back as false with a text in
    // error, not as an exception.
    EXPECT_FALSE(sandbox->Save("/nonexistent-folder/account.json", &error));
    EXPECT_THAT(error, testing::HasSubstr("cannot write"));
}

// An account file's overlay: its tables in place of the assets' of the same name, the others
// the assets'; the folder is the file's (relative to it), kept by a save made elsewhere with
// the pushes written after a load.
TEST_F(SandboxCoreTest, AnAccountsOverlayTablesAreReadInPlaceOfTheAssetsOnes) {
    const auto root = std::filesystem::temp_directory_path() / ("sandbox-overlay-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "overlay" / "Data" / "DataTable");
    std::filesystem::create_directories(root / "account");
    // The temporary stream closes at the end of the statement, so the table is complete before
    // anything loads it. Binary mode keeps the \r\n as written on every platform.
    std::ofstream(root / "overlay" / "Data" / "DataTable" / "PropHero.txt", std::ios::binary) << "id|name\r\n9001|试\r\n";
    std::ofstream(root / "account" / "account.json") << R"({"token": "t", "assetsOverlay": "../overlay", "replies": {
        "LoadPlayStyleData": {"reply": {}, "pushes": [{"PushChat": {"channel": 1, "message": "hi"}}]}}})";
    std::ofstream(root / "account" / "missing.json") << R"({"token": "t", "assetsOverlay": "nowhere", "replies": {}})";
    struct Cleanup {
        std::filesystem::path path;
        ~Cleanup() { std::filesystem::remove_all(path); }
    } cleanup{root};

    std::string error;
    auto account = localserver::SampleAccount::Load(root / "account" / "account.json", &error);
    ASSERT_TRUE(account) << error;
    // The relative path counts from the folder of account.json, not from the working directory:
    // account/../overlay under the root becomes overlay under the root.
    EXPECT_EQ(account->AssetsOverlay(), (root / "overlay").lexically_normal());
    localserver::Sandbox first(*account);
    EXPECT_TRUE(first.Tables()["PropHero"].Find(9001));
    EXPECT_FALSE(first.Tables()["PropHero"].Find(1001)) << "the overlay's table replaces the whole table";
    EXPECT_TRUE(first.Tables()["PropStage"].Find(1)) << "a table the overlay lacks is the assets'";

    // One level above account.json. The text "../overlay" copied unchanged would point outside the
    // root, so the save has to name the folder in a way that still holds from here.
    const auto saved = root / "saved.json";
    ASSERT_TRUE(first.Save(saved, &error)) << error;
    auto again = localserver::SampleAccount::Load(saved, &error);
    ASSERT_TRUE(again) << error;
    localserver::Sandbox second(*again);
    EXPECT_TRUE(second.Tables()["PropHero"].Find(9001)) << "the saved file names the same folder";
    EXPECT_EQ(second.Run(CmdCode::LoadPlayStyleData, {}).pushes.size(), 1u);

    auto missing = localserver::SampleAccount::Load(root / "account" / "missing.json", &error);
    ASSERT_TRUE(missing) << error;
    // Loading the account does not fail over the absent folder; building the sandbox does, with a
    // message that names it. An exception not derived from std::runtime_error would pass this
    // catch and fail the test.
    try {
        localserver::Sandbox none(*missing);
        ADD_FAILURE() << "a sandbox over a folder that is not there";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), testing::HasSubstr("nowhere"));
    }
}

}  // namespace
