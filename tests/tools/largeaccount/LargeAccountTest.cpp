// The sandbox's large data set: one seed makes one set, the account holds what was asked for,
// and everything it holds is in the tables it comes with, as the sandbox reads them from the
// written folder. (That the client's loaders read those tables, and their references hold,
// is SampleTablesTest's.)

#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdChat.pb.h"
#include "CmdEquip.pb.h"
#include "CmdFriend.pb.h"
#include "CmdHero.pb.h"
#include "CmdItem.pb.h"
#include "CmdMail.pb.h"
#include "CmdRanking.pb.h"
#include "game/protocol/CmdCode.h"
#include "tools/largeaccount/LargeAccount.h"
#include "tools/localserver/Sandbox.h"

namespace {

namespace CmdCode = game::CmdCode;
namespace Proto = game::Proto;
using largeaccount::DataSet;
using largeaccount::Generate;

// Generates one data set from seed 1, writes it to a temporary folder and loads it into a Sandbox
// that the tests share. The tests then compare three things: the set in memory, the records the
// sandbox holds (State) and the tables it read back (Table). The sandbox lives for the whole
// suite, so a command run in one test leaves its effect for the next; the chat lines, for one, are
// handed out a single time. The refusal test stands apart and calls Generate directly with sizes
// or a folder that cannot work.
class LargeAccountTest : public testing::Test {
protected:
    // One set for the suite: made, written and served once.
    static void SetUpTestSuite() {
        // The first test generates with seed 1 again and expects an equal set, so a change of this
        // seed has to be made there too.
        set = std::make_unique<DataSet>(Generate(GAME_ASSETS_ROOT, 1));
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        folder = std::filesystem::temp_directory_path() / ("large-account-" + std::to_string(::getpid()));
        std::string error;
        // A failed assertion returns from here with the sandbox still null; SetUp checks for that.
        ASSERT_TRUE(largeaccount::Write(*set, folder, &error)) << error;
        auto account = localserver::SampleAccount::Load(folder / "LocalServer" / "account.json", &error);
        ASSERT_TRUE(account) << error;
        localserver::SandboxOptions options;
        options.log = [](const std::string&) {};
        sandbox = std::make_unique<localserver::Sandbox>(*account, std::move(options));
    }
    // Also works after a set-up that stopped halfway: resetting a null pointer does nothing, and
    // removing a folder that is not there is no error.
    static void TearDownTestSuite() {
        sandbox.reset();
        set.reset();
        std::filesystem::remove_all(folder);
    }
    // A fatal failure here keeps the test body from running, so State and Table can dereference
    // the sandbox without a check of their own.
    void SetUp() override { ASSERT_TRUE(sandbox) << "the set did not load"; }

    template <class M>
    static M& State() {
        // This is a reference into the live state, not a snapshot, so a write through it would be
        // seen by the tests that follow.
        return sandbox->State().Get<M>();
    }
    static const localserver::SandboxTable& Table(const char* name) { return sandbox->Tables()[name]; }

    // Static because the framework builds a new fixture object for each test, while the set is to
    // be made once.
    static inline std::unique_ptr<DataSet> set;
    static inline std::filesystem::path folder;
    static inline std::unique_ptr<localserver::Sandbox> sandbox;
};

TEST_F(LargeAccountTest, OneSeedMakesOneSetAndAnotherSeedAnother) {
    const DataSet again = Generate(GAME_ASSETS_ROOT, 1);
    // Compares the full text of the tables by name, so even a different row order would count as
    // another set.
    EXPECT_EQ(again.tables, set->tables);
    EXPECT_TRUE(again.account == set->account);
    const DataSet other = Generate(GAME_ASSETS_ROOT, 2);
    EXPECT_FALSE(other.account == set->account);
    EXPECT_NE(other.tables.at("PropHero.txt"), set->tables.at("PropHero.txt"));
    EXPECT_THAT(set->tables, testing::SizeIs(5));
    for (const auto& [name, text] : set->tables) {
        EXPECT_TRUE(text.ends_with("\r\n")) << name;
        // A line end followed at once by another reads as this sequence, which is how an empty
        // line inside the text shows up.
        EXPECT_EQ(text.find("\n\r\n"), std::string::npos) << name << " has no empty line";
    }
}

TEST_F(LargeAccountTest, TheAccountHoldsWhatALongPlayedAccountHolds) {
    const largeaccount::Sizes sizes;
    const auto shipped = localserver::SandboxTables::Load(GAME_ASSETS_ROOT);
    // Counts the generated rows as the served table's rows less the shipped ones: 60 served over
    // 10 shipped are 50 made. This holds because the shipped rows stay in the table, which the
    // next test checks.
    auto made = [&shipped](const char* table) {
        return static_cast<int>(Table(table).Rows().size() - (*shipped)[table].Rows().size());
    };
    const struct {
        const char* what;
        int held, wanted;
    } counts[] = {
        {"heroes", State<Proto::CmdLoadHeroDataRspMsg>().heroes_size(), sizes.heroes},
        {"pieces", State<Proto::CmdLoadEquipDataRspMsg>().equips_size(), sizes.equips},
        {"item stacks", State<Proto::CmdLoadItemDataRspMsg>().items_size(), sizes.itemStacks},
        {"mails", State<Proto::CmdLoadMailDataRspMsg>().mails_size(), sizes.mails},
        {"friends", State<Proto::CmdLoadFriendDataRspMsg>().friends_size(), sizes.friends},
        {"board lines", State<Proto::CmdLoadMessagesRspMsg>().messages_size(), sizes.boardMessages},
        {"ranking rows", State<Proto::CmdLoadRankingRspMsg>().ranking_size(), sizes.rankingRows},
        {"heroes made in PropHero", made("PropHero"), sizes.tableHeroes},
        {"their beads in PropItem", made("PropItem"), sizes.tableHeroes},
        {"pieces made in PropEquip", made("PropEquip"), sizes.tableEquips},
    };
    for (const auto& c : counts) EXPECT_EQ(c.held, c.wanted) << c.what;
    const auto& ranking = State<Proto::CmdLoadRankingRspMsg>();
    EXPECT_EQ(ranking.ranksize(), sizes.rankingRows) << "every row comes with the first page";
    ASSERT_TRUE(ranking.has_selfrank());
    // Ranks count from 1 and rows from 0, so rank 1 is row 0. The row found there must be the
    // player's own.
    EXPECT_EQ(ranking.ranking(ranking.selfrank().rank() - 1).playerid(), ranking.selfrank().playerid());

    // The chat lines follow the join's last load, once.
    const auto first = sandbox->Run(CmdCode::LoadPlayStyleData, {});
    EXPECT_EQ(first.code, 0);
    // Fatal, so the lines are looked at one by one when their number is right.
    ASSERT_EQ(first.pushes.size(), static_cast<size_t>(sizes.chatLines));
    std::map<int32_t, int> byChannel;
    for (const auto& [cmd, body] : first.pushes) {
        ASSERT_EQ(cmd, CmdCode::PushChat);
        Proto::CmdPushChatRspMsg line;
        ASSERT_TRUE(line.ParseFromString(body));
        EXPECT_FALSE(line.message().empty());
        ++byChannel[line.channel()];
        // An avatar is looked up for lines of type 1; the other types count towards their channel
        // without it.
        if (line.type() == 1) EXPECT_TRUE(Table("PropHero").Find(line.avatar())) << line.name();
    }
    // The map is ordered by channel, so the keys come as 1, 2, 4, and a line on a further channel
    // fails the match.
    EXPECT_THAT(byChannel, testing::ElementsAre(testing::Key(1), testing::Key(2), testing::Key(4)));
    // The sandbox remembers that the lines went out. The run above therefore has to be the suite's
    // first of this command.
    EXPECT_TRUE(sandbox->Run(CmdCode::LoadPlayStyleData, {}).pushes.empty());
}

TEST_F(LargeAccountTest, EverythingTheAccountHoldsIsInItsTables) {
    const auto& heroes = State<Proto::CmdLoadHeroDataRspMsg>().heroes();
    const auto& equips = State<Proto::CmdLoadEquipDataRspMsg>().equips();
    // Pointers into the state's own list, good as long as nothing changes that list during the
    // test.
    std::map<int64_t, const Proto::EquipData*> pieces;
    for (const auto& piece : equips) {
        EXPECT_TRUE(pieces.emplace(piece.equipuid(), &piece).second) << "piece uid " << piece.equipuid() << " twice";
        const auto* row = Table("PropEquip").Find(piece.equipid());
        ASSERT_TRUE(row) << "piece " << piece.equipuid();
        // A piece starts at as many stars as its quality; its star-ups are in the table from there.
        if (!row->Bool("material")) EXPECT_GE(piece.star(), row->Int("quality")) << "piece " << piece.equipuid();
    }
    // Gathers the uids found in hero slots, to be held against the pieces' own record of their
    // wearer afterwards.
    std::set<int64_t> heroUids, heroIds, worn;
    for (const auto& hero : heroes) {
        EXPECT_TRUE(heroUids.insert(hero.herouid()).second) << "hero uid " << hero.herouid() << " twice";
        EXPECT_TRUE(heroIds.insert(hero.heroid()).second) << "hero " << hero.heroid() << " held twice";
        const auto* row = Table("PropHero").Find(hero.heroid());
        ASSERT_TRUE(row) << "hero " << hero.heroid();
        if (hero.heroid() != 1000)  // the player's own figure has no constellation
            EXPECT_EQ(Table("PropHeroConstellation").All(hero.heroid()).size(), 7u) << "hero " << hero.heroid();
        EXPECT_TRUE(Table("PropHeroLevel").Find(hero.level())) << "hero " << hero.herouid();
        EXPECT_TRUE(Table("PropHeroRank").Find(hero.ranklv())) << "hero " << hero.herouid();
        for (const auto& slot : hero.equips()) {
            auto it = pieces.find(slot.equipuid());
            ASSERT_NE(it, pieces.end()) << "hero " << hero.herouid() << " wears a piece not held";
            // The link is stored on both sides: the slot names the piece and the piece names the
            // hero.
            EXPECT_EQ(it->second->equippedherouid(), hero.herouid());
            // The row can be dereferenced because the loop over the pieces has already asserted
            // one for each of them.
            EXPECT_EQ(Table("PropEquip").Find(it->second->equipid())->Int("slot"), slot.slot());
            worn.insert(slot.equipuid());
        }
    }
    // The other direction: a piece that names hero 7 while no slot lists it gives true against
    // false and fails, as does a listed piece that names nobody.
    for (const auto& piece : equips)
        EXPECT_EQ(piece.equippedherouid() != 0, worn.count(piece.equipuid()) == 1) << "piece " << piece.equipuid();
    for (const auto& row : Table("PropHeroConstellation").Rows())
        EXPECT_TRUE(Table("PropSkill").Find(row.Int("skillId"))) << "skill of hero " << row.Id();
    for (const auto& row : Table("PropHero").Rows())
        EXPECT_TRUE(Table("PropCharacter").Find(row.Int("character"))) << "character of hero " << row.Id();

    std::set<int32_t> itemIds;
    for (const auto& item : State<Proto::CmdLoadItemDataRspMsg>().items()) {
        EXPECT_TRUE(itemIds.insert(item.itemid()).second) << "item " << item.itemid() << " in two stacks";
        EXPECT_TRUE(Table("PropItem").Find(item.itemid())) << "item " << item.itemid();
        EXPECT_GT(item.itemnum(), 0);
    }
    for (const auto& mail : State<Proto::CmdLoadMailDataRspMsg>().mails())
        for (const auto& reward : mail.attachment()) {
            // The type decides which table the parameter points into: 4 is an item, 5 a piece of
            // equipment. Other types are not looked up.
            if (reward.rewardtype() == 4) EXPECT_TRUE(Table("PropItem").Find(reward.rewardparam())) << "mail " << mail.mailid();
            if (reward.rewardtype() == 5) EXPECT_TRUE(Table("PropEquip").Find(reward.rewardparam())) << "mail " << mail.mailid();
        }
    for (const auto& f : State<Proto::CmdLoadFriendDataRspMsg>().friends())
        EXPECT_TRUE(Table("PropHero").Find(f.avatar())) << "friend " << f.playerid();

    // The shipped rows stay, so the sample account's ids hold as well.
    const auto shipped = localserver::SandboxTables::Load(GAME_ASSETS_ROOT);
    for (const char* name : {"PropHero", "PropEquip", "PropItem"}) {
        for (const auto& row : (*shipped)[name].Rows()) EXPECT_TRUE(Table(name).Find(row.Id())) << name << " " << row.Id();
    }
}

TEST_F(LargeAccountTest, SizesTheTablesCannotMeetAreRefused) {
    const struct {
        largeaccount::Sizes sizes;
        // Serves twice: as the text of the failure and as the words the exception must contain.
        const char* why;
    } cases[] = {
        {{.tableHeroes = 20, .heroes = 200}, "more heroes owned"},
        {{.tableHeroes = 10, .heroes = 5, .itemStacks = 5000}, "fewer items"},
    };
    // The first case owns 200 heroes with 20 made. The second owns 5 with 10 made, so it gets past
    // that check and fails on its 5000 stacks.
    for (const auto& c : cases) {
        try {
            Generate(GAME_ASSETS_ROOT, 1, c.sizes);
            // Reached when Generate returned instead of throwing. An exception of another type is
            // not caught here and fails the test as well.
            ADD_FAILURE() << "made a set with " << c.why;
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), testing::HasSubstr(c.why));
        }
    }
    try {
        Generate("/nonexistent-assets", 1);
        ADD_FAILURE() << "made a set without tables";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), testing::HasSubstr("/nonexistent-assets"));
    }
}

}  // namespace
