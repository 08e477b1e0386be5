// Wire form of the economy, task, social and home-base messages: the bytes each message writes,
// what it reads back (unpacked lists, unknown fields, repeated records, merged records), which
// bodies are refused, and the schema facts the readers rely on (file contents, message
// positions, field presence).

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include "game/protocol/MessageCodec.h"
#include "tests/support/Hex.h"

#include "CmdAchievement.pb.h"
#include "CmdActivity.pb.h"
#include "CmdBattlePass.pb.h"
#include "CmdChat.pb.h"
#include "CmdCommission.pb.h"
#include "CmdDraw.pb.h"
#include "CmdFriend.pb.h"
#include "CmdMail.pb.h"
#include "CmdMission.pb.h"
#include "CmdPay.pb.h"
#include "CmdQuest.pb.h"
#include "CmdRanking.pb.h"
#include "CmdStore.pb.h"
#include "CmdWonderland.pb.h"

namespace Proto = com::belvatt::orlisk::protocol;
namespace pb = google::protobuf;
using pb::util::MessageDifferencer;

using testsupport::FromHex;
using testsupport::ToHex;

namespace {


// How the client reads a body: parse, then drop what the schema does not declare.
using game::ParseBody;

using MessageFactory = std::function<std::unique_ptr<pb::Message>()>;

// Wraps a typed fill function in a factory that hides the message type, so rows for different
// messages can share one table. M is named explicitly at the call, which lets a generic lambda
// such as [](auto& m) convert to std::function<void(M&)>.
template <typename M>
MessageFactory Make(std::function<void(M&)> fill) {
    // The fill function is captured by copy because the factory outlives this call: it is stored
    // in a table row and runs later, inside the test. Each call builds a fresh message, so nothing
    // carries over from one use to the next.
    return [fill] {
        auto message = std::make_unique<M>();
        fill(*message);
        // Handing the message over as a base pointer gives every factory the same result type. The
        // caller owns the message.
        return std::unique_ptr<pb::Message>(std::move(message));
    };
}

// A factory for a message left at its defaults. The refused-body table uses it where only the
// message type matters.
template <typename M>
MessageFactory Empty() {
    return Make<M>([](M&) {});
}

// Each table row names its own test.
template <typename Case>
std::string CaseId(const testing::TestParamInfo<Case>& info) {
    // Works for a row type that has an id member. The result becomes the last part of the test
    // name, for example Cases/WireWriteTest.WritesTheseBytesAndReadsThemBack/BuyPack, and can be
    // used in a test filter.
    return info.param.id;
}

// ---------------------------------------------------------------------------------------------
// Writing: the message writes exactly these bytes, and reading them gives the message back.

struct WriteCase {
    // Must be unique within its table and hold only letters, digits and underscores, since
    // GoogleTest rejects other parameter names when it registers the tests.
    const char* id;
    // A factory rather than a finished message, because GoogleTest copies the rows and a
    // unique_ptr cannot be copied.
    MessageFactory make;
    // Raw bytes, not hex text. A std::string carries its own length, so zero bytes inside a body
    // are kept.
    std::string bytes;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WriteCase. Without it a failing row would be printed as a dump of the struct's memory.
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.id; }

// Builds one row from a typed fill function and the expected body as spaced hex. The template
// argument picks the message under test.
template <typename M>
WriteCase Write(const char* id, std::function<void(M&)> fill, std::string_view hex) {
    // The hex is decoded when the table is built, while the message is only built when the test
    // runs.
    return {id, Make<M>(std::move(fill)), FromHex(hex)};
}

// Holds no state of its own. Being parameterized, it turns each row into a separate test, so one
// wrong row does not hide the others.
class WireWriteTest : public testing::TestWithParam<WriteCase> {};

// Checks both directions from one row: the filled message must give the listed bytes, and the
// listed bytes must give an equal message. The parse starts from the row's bytes, not from what
// was just written, so a writing mistake cannot cancel out a reading mistake.
TEST_P(WireWriteTest, WritesTheseBytesAndReadsThemBack) {
    const auto& c = GetParam();
    auto message = c.make();
    // Compared as hex so that a failure shows readable bytes. The whole body is compared, which
    // pins field order and the absence of default values as well as the values themselves.
    EXPECT_EQ(ToHex(message->SerializeAsString()), ToHex(c.bytes));
    // The size is worked out in a pass of its own, and the length prefixes of nested records
    // depend on such sizes, so it is checked apart from the bytes.
    EXPECT_EQ(message->ByteSizeLong(), c.bytes.size());

    // New() gives an empty message of the same concrete type, which the base pointer alone could
    // not name. The caller has to own the result.
    std::unique_ptr<pb::Message> back(message->New());
    // Fatal on failure, because comparing a message that was not fully parsed would only add
    // noise.
    ASSERT_TRUE(ParseBody(*back, c.bytes));
    // Compares field by field, including whether a record field is present. On a mismatch both
    // messages are printed in their short text form.
    EXPECT_TRUE(MessageDifferencer::Equals(*back, *message))
        << "read back: " << back->ShortDebugString() << "\nwritten: " << message->ShortDebugString();
}

// To read the hex: a tag is the field number times 8 plus the wire type, 0 for a varint and 2 for
// a length-prefixed value. So 08 opens field 1 as a number, 0A opens field 1 as a string, record
// or packed list, and 12 does the same for field 2. Varints put the low seven bits first, and the
// high bit means more follow: 300 is 2 * 128 + 44, written AC 02.
std::vector<WriteCase> WriteCases() {
    // A single number, flag or text at its default is not written, so setting a slot to 0 looks
    // the same as never setting it. List elements and record fields are different: even with
    // nothing inside they leave a tag and length 0, such as 0A 00. A negative number is
    // sign-extended to 64 bits, and at seven bits a byte that takes ten bytes, so -1 is nine FF
    // and a final 01.
    return {
        // Home base.
        Write<Proto::CmdLevelUpBuildingReqMsg>(
            "LevelUpSlot0IsEmpty", [](auto& m) { m.set_pos(0); }, ""),
        Write<Proto::CmdReceiveBuildingRewardReqMsg>(
            "ReceiveRewardSlot0IsEmpty", [](auto& m) { m.set_pos(0); }, ""),
        Write<Proto::CmdSelectBuildingAppearanceReqMsg>(
            "AppearanceOfSlot0",
            [](auto& m) { m.set_pos(0); m.set_appearance(7); }, "10 07"),
        Write<Proto::CmdBuyWonderlandShopItemReqMsg>(
            "BuyShopItem",
            [](auto& m) { m.set_pos(3); m.set_shopitemid(12); m.set_num(1); }, "08 03 10 0C 18 01"),
        Write<Proto::CmdCheckSpecialRewardRspMsg>(
            "SpecialCheckNothingGrantedIsEmpty",
            [](auto& m) { m.set_rewardreceived(false); m.set_lastcheckdiftime(0); }, ""),
        Write<Proto::CmdCheckSpecialRewardRspMsg>(
            "SpecialCheckNegativeOffsetTakesTenBytes",
            [](auto& m) { m.set_rewardreceived(true); m.set_lastcheckdiftime(-1); },
            "08 01 10 FF FF FF FF FF FF FF FF FF 01"),
        Write<Proto::BuildingData>(
            "BuildingAllSixFields",
            [](auto& m) {
                // Each field has its own value, so two swapped field numbers would show up in the
                // bytes.
                m.set_pos(1);
                m.set_buildingid(2);
                m.set_level(3);
                // Needs more than 32 bits, so this row also shows that the field is 64 bits wide.
                // It takes the six bytes 80 D0 EA B6 B7 33 after tag 20.
                m.set_lastreceivetime(1767225600000);
                m.set_lastspecialchecktime(4);
                m.set_appearance(6);
            },
            "08 01 10 02 18 03 20 80 D0 EA B6 B7 33 28 04 30 06"),
        Write<Proto::CmdPushWonderlandShopUpdateRspMsg>(
            "ShopPushWithEmptyShopRecord",
            [](auto& m) { m.mutable_shop(); }, "0A 00"),
        Write<Proto::CmdLoadWonderlandDataRspMsg>(
            "HomeBaseLoadBuildingsThenShops",
            [](auto& m) {
                // The building becomes 0A 02 08 02: field 1, two bytes, slot 2.
                m.add_buildings()->set_pos(2);
                // The shop record is 12 bytes long, hence 12 0C: two for its slot, two for the tag
                // and length of the item, and eight for the item's four fields. A change inside
                // the item would therefore alter two length bytes as well.
                auto* shop = m.add_shops();
                shop->set_pos(2);
                auto* item = shop->add_shopitems();
                item->set_shopitemid(5);
                item->set_buynum(1);
                item->set_price(80);
                item->set_originalprice(100);
            },
            "0A 02 08 02 12 0C 08 02 1A 08 08 05 10 01 18 50 20 64"),

        // Commissions.
        Write<Proto::CmdGiveUpCommissionReqMsg>(
            "GiveUpCommission0IsEmpty", [](auto& m) { m.set_commissionid(0); }, ""),
        Write<Proto::CmdAcceptCommissionReqMsg>(
            "AcceptCommission", [](auto& m) { m.set_commissionid(9); }, "08 09"),
        Write<Proto::CmdCompleteCommissionRspMsg>(
            "CompleteWithoutNextIsEmpty", [](auto& m) { m.set_hasnext(false); }, ""),
        Write<Proto::CmdLoadCommissionDataRspMsg>(
            "CommissionLoadActivenessOnly",
            [](auto& m) { m.set_activeness(60); m.set_receivelevel(2); }, "20 3C 28 02"),
        Write<Proto::CommissionStateData>(
            "CommissionProgressBeyondInt32",
            [](auto& m) { m.set_commissionid(1); m.set_value(int64_t(1) << 31); }, "08 01 30 80 80 80 80 08"),
        Write<Proto::CmdPushUpdateCommissionStateRspMsg>(
            "CommissionPushThreeStatesInOrder",
            [](auto& m) { for (int id : {1, 2, 3}) m.add_commissionstates()->set_commissionid(id); },
            "0A 02 08 01 0A 02 08 02 0A 02 08 03"),
        Write<Proto::CmdLoadCommissionDataRspMsg>(
            "CommissionLoadWithIgnoredRecords",
            [](auto& m) {
                // Both lists sit in the same reply under different numbers: the commission goes
                // out as field 1 and the state record as field 2, each with its own length.
                auto* c = m.add_commissions();
                c->set_commissionid(4);
                c->set_level(2);
                auto* s = m.add_commissionstates();
                s->set_commissionid(4);
                // The state value is field 3 of its record, tag 18. The progress value of the same
                // record is field 6, tag 30, and is 64 bits wide: the row with 1 << 31 writes it
                // as 80 80 80 80 08, which is 8 shifted left by 28.
                s->set_state(2);
                m.set_refreshtime(5);
            },
            "0A 04 08 04 10 02 12 04 08 04 18 02 18 05"),

        // Store and quests.
        Write<Proto::StoreData>(
            "StoreWithoutBoughtItems", [](auto& m) { m.set_storeid(1); }, "08 01"),
        Write<Proto::StoreData>(
            "StoreWithTwoBoughtItemsInOrder",
            [](auto& m) {
                // The field numbers decide the order on the wire, not the order of these calls.
                // Here the bought items are field 3 and the refresh time is field 4.
                m.set_storeid(1);
                auto* a = m.add_buyitems();
                a->set_storeitemid(7);
                a->set_num(2);
                // This item has no count, so its record is only two bytes, 08 03, against four for
                // the item before it. The second 1A tag keeps it a separate element, and the
                // elements stay in the order they were added.
                m.add_buyitems()->set_storeitemid(3);
                m.set_lastrefreshtime(9);
            },
            "08 01 1A 04 08 07 10 02 1A 02 08 03 20 09"),
        Write<Proto::CmdBuyStoreItemReqMsg>(
            "BuyItemWithoutCount", [](auto& m) { m.set_storeitemid(5); }, "08 05"),
        Write<Proto::CmdBuyStoreItemReqMsg>(
            "BuyItemAllZeroIsEmpty", [](auto&) {}, ""),
        Write<Proto::CmdBuyStorePackReqMsg>(
            "BuyPack", [](auto& m) { m.set_packid(300); }, "08 AC 02"),
        Write<Proto::CmdLoadStoreDataRspMsg>(
            "StoreLoadDefaultRecordsStillWritten",
            [](auto& m) { m.add_stores(); m.add_storepacks(); }, "0A 00 12 00"),
        Write<Proto::CmdPushStorePackRspMsg>(
            "PackPushWithDefaultRecord", [](auto& m) { m.mutable_storepack(); }, "0A 00"),
        Write<Proto::StorePackData>(
            "PackRecord",
            [](auto& m) { m.set_packid(2); m.set_buynum(1); m.set_lastrefreshtime(3); }, "08 02 10 01 18 03"),
        Write<Proto::QuestData>(
            "QuestInStateZero", [](auto& m) { m.set_questid(5); m.set_state(0); }, "08 05"),
        Write<Proto::QuestData>(
            "QuestAllFields",
            [](auto& m) { m.set_questid(5); m.set_data1(1); m.set_data2(2); m.set_state(1); }, "08 05 10 01 18 02 20 01"),
        Write<Proto::CmdCompleteQuestReqMsg>(
            "CompleteQuest0IsEmpty", [](auto& m) { m.set_questid(0); }, ""),
        Write<Proto::CmdLoadQuestDataRspMsg>(
            "QuestLoadCompletedIdsOnly",
            [](auto& m) { for (int id : {1, 2, 300}) m.add_completedquests(id); }, "12 04 01 02 AC 02"),
        Write<Proto::CmdPushUpdateQuestRspMsg>(
            "QuestPushCompletesOnlyQuest5",
            [](auto& m) { m.add_completedquests(5); }, "22 01 05"),
        Write<Proto::CmdPushUpdateQuestRspMsg>(
            "QuestPushAllFourLists",
            [](auto& m) {
                // Fields 1 and 2 are lists of records, so each element gets its own tag and
                // length.
                m.add_addquests()->set_questid(1);
                m.add_updatequests()->set_questid(2);
                // Fields 3 and 4 are lists of plain ids and are packed: one tag, the byte length
                // of the run, then the values. A single id 3 becomes 1A 01 03. The length counts
                // bytes, not ids, so 1, 2 and 300 together have length 4.
                m.add_removedquests(3);
                m.add_completedquests(4);
            },
            "0A 02 08 01 12 02 08 02 1A 01 03 22 01 04"),

        // Battle pass: the load reply and the push carry fields 1 and 2 the other way round.
        Write<Proto::CmdLoadBattlePassDataRspMsg>(
            "PassLoadWritesTasksBeforePassId",
            [](auto& m) { m.add_tasks()->set_taskid(7); m.set_battlepassid(5); }, "0A 02 08 07 10 05"),
        Write<Proto::CmdPushUpdateBattlePassDataRspMsg>(
            "PassPushWritesPassIdBeforeTasks",
            [](auto& m) { m.add_tasks()->set_taskid(7); m.set_battlepassid(5); }, "08 05 12 02 08 07"),
        Write<Proto::CmdLoadBattlePassDataRspMsg>(
            "PassLoadAllNineFields",
            [](auto& m) {
                // In the load reply the task list is field 1, so it opens the body with 0A 06. The
                // six bytes are the task's three fields of two bytes each.
                auto* t = m.add_tasks();
                t->set_taskid(1);
                t->set_value(2);
                t->set_state(1);
                // The pass id is field 2 here, tag 10. From the level onwards, field 3, the load
                // reply and the push use the same numbers.
                m.set_battlepassid(3);
                m.set_level(4);
                m.set_exp(5);
                m.set_receivelevel(6);
                m.set_receivelevelpay(7);
                m.set_paystate(2);
                m.set_lastdayupdatetime(8);
                m.set_lastweekupdatetime(9);
            },
            "0A 06 08 01 10 02 18 01 10 03 18 04 20 05 28 06 30 07 38 02 40 08 48 09"),
        Write<Proto::CmdPushUpdateBattlePassDataRspMsg>(
            "PassPushAllNineFields",
            [](auto& m) {
                // The same values as in the load row above, so the two expected bodies can be
                // compared directly: the push starts 08 03 12 06, the load reply 0A 06, with its
                // 10 03 after the task. All bytes from 18 04 on are equal.
                m.set_battlepassid(3);
                auto* t = m.add_tasks();
                t->set_taskid(1);
                t->set_value(2);
                t->set_state(1);
                m.set_level(4);
                m.set_exp(5);
                m.set_receivelevel(6);
                m.set_receivelevelpay(7);
                m.set_paystate(2);
                m.set_lastdayupdatetime(8);
                m.set_lastweekupdatetime(9);
            },
            "08 03 12 06 08 01 10 02 18 01 18 04 20 05 28 06 30 07 38 02 40 08 48 09"),
        Write<Proto::CmdLoadBattlePassDataRspMsg>(
            "PassTaskAllZeroIsEmptyElement",
            [](auto& m) { m.add_tasks(); }, "0A 00"),
        Write<Proto::CmdCompleteBattlePassTaskRspMsg>(
            "CompletePassTaskNoLevelUpIsEmpty",
            [](auto& m) { m.set_levelup(false); }, ""),
        Write<Proto::CmdCompleteAllBattlePassTaskRspMsg>(
            "CompleteAllPassTasksLevelUp",
            [](auto& m) { m.set_levelup(true); }, "08 01"),
        Write<Proto::CmdCompleteBattlePassTaskReqMsg>(
            "CompletePassTask", [](auto& m) { m.set_taskid(12); }, "08 0C"),
        Write<Proto::CmdBuyBattlePassLevelReqMsg>(
            "BuyThreePassLevels", [](auto& m) { m.set_level(3); }, "08 03"),

        // Achievements.
        Write<Proto::CmdLoadAchievementDataRspMsg>(
            "CounterWithValueZero",
            [](auto& m) { m.add_values()->set_type(5); }, "0A 02 08 05"),
        Write<Proto::CmdLoadAchievementDataRspMsg>(
            "CounterAllZeroIsEmptyElement",
            [](auto& m) { m.add_values(); }, "0A 00"),
        Write<Proto::CmdLoadAchievementDataRspMsg>(
            "AchievementLoadCountersBeforeTasks",
            [](auto& m) {
                // The counter has both fields set and takes four bytes, with 25 written as 19. A
                // counter whose value is 0 would keep only its type, as in the row with 0A 02 08
                // 05.
                auto* v = m.add_values();
                v->set_type(1);
                v->set_value(25);
                // Counters are field 1 and tasks field 2, so the task follows the counter in the
                // body. The read table checks that the other order is accepted too.
                m.add_tasks()->set_taskid(3);
            },
            "0A 04 08 01 10 19 12 02 08 03"),
        Write<Proto::CmdPushAchievementValueRspMsg>(
            "ValuePushOfZeroIsTypeAlone",
            [](auto& m) { m.set_type(4); m.set_value(0); }, "08 04"),
        Write<Proto::CmdPushAchievementTaskUpdateRspMsg>(
            "TaskPushTaskAtLevel2",
            [](auto& m) { auto* t = m.add_tasks(); t->set_taskid(3); t->set_level(2); }, "0A 04 08 03 10 02"),
        Write<Proto::CmdCompleteAchievementTaskReqMsg>(
            "CompleteAchievementTask12",
            [](auto& m) { m.set_taskid(12); }, "08 0C"),

        // Activity.
        Write<Proto::CmdLoadActivityDataRspMsg>(
            "SevenDayThreeDaysTaken",
            [](auto& m) { for (int d : {1, 2, 3}) m.add_firstloginreceive(d); m.set_firstlogindays(3); },
            "0A 03 01 02 03 10 03"),
        Write<Proto::CmdLoadActivityDataRspMsg>(
            "SevenDayNoDayTakenHasNoField1",
            [](auto& m) { m.set_firstlogindays(1); m.set_lastfirstlogintime(2); }, "10 01 18 02"),
        Write<Proto::CmdReceiveFirstLoginRewardReqMsg>(
            "ReceiveDay7", [](auto& m) { m.set_day(7); }, "08 07"),
        Write<Proto::CmdReceiveFirstLoginRewardReqMsg>(
            "ReceiveDay0IsEmpty", [](auto& m) { m.set_day(0); }, ""),

        // Chat.
        Write<Proto::CmdSendChatReqMsg>(
            "ChatLineAb",
            [](auto& m) { m.set_channel(1); m.set_message("ab"); }, "08 01 12 02 61 62"),
        Write<Proto::CmdSendChatReqMsg>(
            "ChatEmptyText", [](auto& m) { m.set_channel(1); m.set_message(""); }, "08 01"),
        Write<Proto::CmdSendChatReqMsg>(
            "ChatTwoChineseCharactersCountSixBytes",
            [](auto& m) { m.set_channel(2); m.set_message("你好"); }, "08 02 12 06 E4 BD A0 E5 A5 BD"),
        Write<Proto::CmdPushChatRspMsg>(
            "ChatPushAllSixFields",
            [](auto& m) {
                // All six fields are set to non-default values, since one left at 0 or empty would
                // be missing from the bytes and prove nothing about its number.
                m.set_channel(1);
                m.set_type(1);
                m.set_id(300);
                m.set_avatar(2);
                // Text is written with its length in bytes, not characters. One ASCII letter gives
                // length 1, while the two Chinese characters in the row above take three UTF-8
                // bytes each and give length 6.
                m.set_name("n");
                m.set_message("m");
            },
            "08 01 10 01 18 AC 02 20 02 2A 01 6E 32 01 6D"),

        // Pay.
        Write<Proto::OrderCompleteData>(
            "OrderWithEmptyNumber",
            [](auto& m) { m.set_goodsid(1); m.set_orderno(""); m.set_coin(5); }, "08 01 18 05"),
        Write<Proto::OrderCompleteData>(
            "OrderAllFields",
            [](auto& m) {
                // Takes three varint bytes, A1 9C 01: 33 + 28 * 128 + 1 * 16384 = 20001.
                m.set_goodsid(20001);
                // An empty order number would leave field 2 out altogether, as the row before this
                // one shows, so a reader cannot tell an empty number from one that was never set.
                m.set_orderno("A1");
                m.set_coin(3);
                m.set_paycoin(4);
                m.set_monthcardexpiretime(5);
            },
            "08 A1 9C 01 12 02 41 31 18 03 20 04 28 05"),
        Write<Proto::CmdLoadPayDataRspMsg>(
            "PaidGoodsPacked",
            [](auto& m) { m.add_payedgoods(5); m.add_payedgoods(6); m.set_payopen(true); m.set_firstpaystate(1); },
            "12 02 05 06 20 01 28 01"),
        Write<Proto::CmdQueryOrderRspMsg>(
            "QueryOrderComplete",
            [](auto& m) { m.set_complete(true); m.mutable_ordercompletedata()->set_goodsid(2); }, "08 01 12 02 08 02"),
        Write<Proto::CmdOrderPayReqMsg>(
            "OrderPay", [](auto& m) { m.set_goodsid(2); }, "08 02"),

        // Missions.
        Write<Proto::MissionData>(
            "EmptySlot0IsEmpty", [](auto& m) { m.set_index(0); }, ""),
        Write<Proto::MissionData>(
            "Slot2Mission5", [](auto& m) { m.set_index(2); m.set_missionid(5); }, "08 02 10 05"),
        Write<Proto::MissionData>(
            "Slot2Mission5WithHeroes",
            [](auto& m) { m.set_index(2); m.set_missionid(5); m.add_heroes(7); m.add_heroes(9); },
            "08 02 10 05 22 02 07 09"),
        Write<Proto::CmdStartMissionReqMsg>(
            "StartMissionSlot2",
            [](auto& m) { m.set_index(2); m.add_heroes(5); m.add_heroes(300); }, "08 02 12 03 05 AC 02"),
        Write<Proto::CmdCompleteMissionReqMsg>(
            "CompleteMissionSlot0IsEmpty", [](auto& m) { m.set_index(0); }, ""),
        Write<Proto::CmdSpeedUpMissionReqMsg>(
            "SpeedUpSlot0IsEmpty", [](auto& m) { m.set_index(0); }, ""),
        Write<Proto::CmdLoadMissionDataRspMsg>(
            "MissionLoadRecordsOnly",
            [](auto& m) { m.add_missions()->set_index(1); }, "0A 02 08 01"),
        Write<Proto::CmdPushUpdateMissionRspMsg>(
            "MissionPushSameSlotTwiceKeptInOrder",
            [](auto& m) {
                // Two records for the same slot 3. The message treats them as plain list elements:
                // nothing is merged or dropped, and their order is kept.
                auto* a = m.add_missions();
                a->set_index(3);
                a->set_missionid(1);
                auto* b = m.add_missions();
                b->set_index(3);
                b->set_missionid(2);
            },
            "0A 04 08 03 10 01 0A 04 08 03 10 02"),

        // Friends.
        Write<Proto::FriendData>(
            "FriendWithIdOnly", [](auto& m) { m.set_playerid(5); }, "08 05"),
        Write<Proto::CmdSearchFriendReqMsg>(
            "SearchWithEmptyKeywordIsEmpty", [](auto& m) { m.set_keyword(""); }, ""),
        Write<Proto::CmdAcceptFriendReqMsg>(
            "AcceptFriend300", [](auto& m) { m.set_playerid(300); }, "08 AC 02"),
        Write<Proto::CmdAcceptFriendReqMsg>(
            "AcceptFriend0IsEmpty", [](auto& m) { m.set_playerid(0); }, ""),
        Write<Proto::CmdAcceptFriendRspMsg>(
            "OtherFull", [](auto& m) { m.set_otherfull(true); }, "08 01"),
        Write<Proto::CmdAcceptFriendRspMsg>(
            "NotOtherFullIsEmpty", [](auto& m) { m.set_otherfull(false); }, ""),
        Write<Proto::CmdAcceptAllFriendRspMsg>(
            "AcceptAllBothListsPacked",
            [](auto& m) { m.add_acceptedfriends(5); m.add_removedrequests(5); m.add_removedrequests(7); },
            "0A 01 05 12 02 05 07"),
        Write<Proto::CmdAcceptAllFriendRspMsg>(
            "AcceptAllBothListsEmptyIsEmpty", [](auto&) {}, ""),
        Write<Proto::MessageData>(
            "BoardMessageWithReplyTo",
            [](auto& m) { m.set_playerid(12); m.set_replytoid(7); }, "08 0C 38 07"),
        Write<Proto::CmdTakeAllGiftRspMsg>(
            "TakeAllGiftIdsPacked",
            [](auto& m) { for (int id : {1, 2, 3, 4}) m.add_takefriendids(id); }, "0A 04 01 02 03 04"),
        Write<Proto::CmdDeleteMessageReqMsg>(
            "DeleteBoardMessage",
            [](auto& m) { m.set_senderid(12); m.set_sendtime(1000); }, "08 0C 10 E8 07"),
        Write<Proto::CmdLeaveMessageReqMsg>(
            "LeaveMessage",
            [](auto& m) { m.set_playerid(1); m.set_message("hi"); m.set_replytoid(2); }, "08 01 12 02 68 69 18 02"),
        Write<Proto::CmdPushTakeGiftTimesRspMsg>(
            "TakeGiftTimes", [](auto& m) { m.set_takegifttimes(30); }, "08 1E"),
        Write<Proto::FriendData>(
            "FriendAllTenFields",
            [](auto& m) {
                // Ten fields, the last with number 10 and tag 50, so the tags still fit in one
                // byte each.
                m.set_playerid(1);
                m.set_avatar(2);
                m.set_name("a");
                m.set_level(3);
                m.set_signature("s");
                m.set_lastlogouttime(4);
                // The four flags are all true because a false flag is not written. They take
                // fields 7 to 10, as the tags 38, 40, 48 and 50 show.
                m.set_online(true);
                m.set_giftreceived(true);
                m.set_giftsend(true);
                m.set_gifttaken(true);
            },
            "08 01 10 02 1A 01 61 20 03 2A 01 73 30 04 38 01 40 01 48 01 50 01"),

        // Mail.
        Write<Proto::MailData>(
            "MailWithOneAttachment",
            [](auto& m) {
                m.set_mailid(9);
                // An attachment is a reward record inside field 5, tag 2A. Its three fields take
                // two bytes each, which gives the length 06. One with all fields at 0 would still
                // count as an attachment, written 2A 00.
                auto* r = m.add_attachment();
                r->set_rewardtype(3);
                r->set_rewardparam(1);
                r->set_rewardnum(100);
            },
            "08 09 2A 06 08 03 10 01 18 64"),
        Write<Proto::MailData>(
            "MailWithAllZeroAttachment", [](auto& m) { m.add_attachment(); }, "2A 00"),
        Write<Proto::MailData>(
            "MailWithoutAttachmentHasNoField5",
            [](auto& m) { m.set_mailid(9); m.set_state(3); m.set_attachmenttaken(true); }, "08 09 40 03 48 01"),
        Write<Proto::CmdReadMailReqMsg>(
            "ReadMail0IsEmpty", [](auto& m) { m.set_mailid(0); }, ""),
        Write<Proto::CmdTakeMailAttachmentReqMsg>(
            "TakeAttachment", [](auto& m) { m.set_mailid(9); }, "08 09"),
        Write<Proto::CmdPushNewMailRspMsg>(
            "NewMailPush", [](auto& m) { m.mutable_mail()->set_mailid(9); }, "0A 02 08 09"),

        // Draw.
        Write<Proto::DrawLogData>(
            "DrawLogEntry",
            [](auto& m) { m.set_time(1); m.set_ishero(true); m.set_id(300); }, "08 01 10 01 18 AC 02"),
        Write<Proto::DrawData>(
            "DrawCardAllDefaultIsEmpty", [](auto&) {}, ""),
        Write<Proto::DrawData>(
            "DrawCardGrantedAsItem", [](auto& m) { m.set_isitem(true); }, "50 01"),
        Write<Proto::DrawStateData>(
            "DrawState", [](auto& m) { m.set_pool(3); m.set_srcount(89); m.set_upcount(2); },
            "08 03 10 59 18 02"),
        Write<Proto::CmdDrawHeroReqMsg>(
            "DrawTenFromPool1", [](auto& m) { m.set_poolid(1); m.set_num(10); }, "08 01 10 0A"),
        Write<Proto::CmdDrawHeroRspMsg>(
            "DrawReplyEveryFieldOneByteTags",
            [](auto& m) {
                // Five fields with numbers 1 to 5, each opened by a one-byte tag: 0A, 12, 1A, 20
                // and 28.
                m.add_drawresult()->set_heroid(1);
                m.add_rewards()->set_rewardtype(1);
                // Calling the mutable accessor is enough to make the record present, even though
                // nothing is set in it, so it is written as 1A 00.
                m.mutable_drawstate();
                m.set_drawcount(2);
                m.set_drawrefreshtime(3);
            },
            "0A 02 08 01 12 02 08 01 1A 00 20 02 28 03"),
        Write<Proto::CmdLoadDrawDataRspMsg>(
            "DrawLoad",
            [](auto& m) { m.add_drawstates()->set_pool(1); m.set_activitypoolid(0); m.set_drawcount(4); },
            "0A 02 08 01 18 04"),
        Write<Proto::CmdLoadDrawLogReqMsg>(
            "DrawLogPage1", [](auto& m) { m.set_drawtype(1); m.set_page(1); }, "08 01 10 01"),
        Write<Proto::CmdLoadDrawLogRspMsg>(
            "DrawLogEmptyPage",
            [](auto& m) { m.set_totalpage(3); m.set_page(2); }, "10 03 18 02"),

        // Rankings.
        Write<Proto::RankingItemData>(
            "RankingRowNotOnTheBoard",
            [](auto& m) { m.set_rank(0); m.set_score(7); m.set_type(2); }, "28 07 40 02"),
        Write<Proto::RankingData>(
            "RespectFlagsPackedOneBytePerFlag",
            [](auto& m) { m.set_ranktype(1); m.add_respected(true); m.add_respected(false); m.add_respected(true); },
            "08 01 12 03 01 00 01"),
        Write<Proto::CmdLoadRankingRspMsg>(
            "RankingLoadRespectCountsPacked",
            [](auto& m) {
                // The place in the ranking is field 4 of the row record, so the row is 20 01
                // inside 0A 02.
                m.add_ranking()->set_rank(1);
                // The player's own row is present but empty and gives 12 00. Leaving this call out
                // would remove those two bytes.
                m.mutable_selfrank();
                m.set_ranksize(20);
                // Packed into one run, 22 03 01 02 03. Inside a packed run zeros and false flags
                // are written too, because a position in the list has meaning: the flags true,
                // false, true in the row above become 01 00 01.
                for (int n : {1, 2, 3}) m.add_respectnum(n);
            },
            "0A 02 20 01 12 00 18 14 22 03 01 02 03"),
        Write<Proto::CmdLoadRankingAppendReqMsg>(
            "AppendAfter20Entries",
            [](auto& m) { m.set_ranktype(1); m.set_startindex(21); }, "08 01 10 15"),
        Write<Proto::CmdRespectTopRankReqMsg>(
            "RespectSecondPlace",
            [](auto& m) { m.set_ranktype(2); m.set_rankindex(1); }, "08 02 10 01"),
        Write<Proto::CmdRespectTopRankRspMsg>(
            "RespectCount", [](auto& m) { m.set_respectnum(8); }, "08 08"),
        Write<Proto::CmdLoadRankingDataRspMsg>(
            "RespectFlagsLoad",
            [](auto& m) { m.add_rankingdatas()->set_ranktype(2); }, "0A 02 08 02"),
    };
}

// ValuesIn copies the rows, so the vector returned here need not outlive this line. CaseId names
// the tests after their rows instead of numbering them.
INSTANTIATE_TEST_SUITE_P(Cases, WireWriteTest, testing::ValuesIn(WriteCases()), CaseId<WriteCase>);

// ---------------------------------------------------------------------------------------------
// Reading: other encodings of the same content (unpacked lists, fields out of order, repeated
// records), what is skipped, and what the message writes after it has been read.

struct ReadCase {
    // Same rule as in the write table: unique within the table, and only letters, digits and
    // underscores.
    const char* id;
    // The body as it arrives. It may use any encoding the reader has to accept, not just the one
    // the message itself would write.
    std::string input;
    // Builds the message the body must read as, and also decides which message type is used for
    // parsing.
    MessageFactory expected;
    // What the message writes after it has been read. It differs from the input where the input
    // was unpacked, out of order, repeated or held unknown fields.
    std::string rewritten;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.id; }

// The arguments follow the path of the data: bytes in, the message they mean, bytes out. The input
// and the rewritten body are both hex text and easy to swap by mistake.
template <typename M>
ReadCase Read(const char* id, std::string_view input, std::function<void(M&)> fill, std::string_view rewritten) {
    return {id, FromHex(input), Make<M>(std::move(fill)), FromHex(rewritten)};
}

class WireReadTest : public testing::TestWithParam<ReadCase> {};

// Takes a body through the reader and back out. The first comparison checks what was understood,
// the second that writing it again gives the one canonical form and keeps no trace of how the
// input was encoded.
TEST_P(WireReadTest, ReadsThisBodyAndWritesItCanonically) {
    const auto& c = GetParam();
    auto expected = c.expected();
    // The parse target gets its type from the expected message, so the two can be compared field
    // by field.
    std::unique_ptr<pb::Message> read(expected->New());
    ASSERT_TRUE(ParseBody(*read, c.input));
    EXPECT_TRUE(MessageDifferencer::Equals(*read, *expected))
        << "read: " << read->ShortDebugString() << "\nexpected: " << expected->ShortDebugString();
    // Written from the message that was read, not from the expected one. Protobuf normally keeps
    // unknown fields and writes them out again, so this line would show it if the reader had not
    // dropped them.
    EXPECT_EQ(ToHex(read->SerializeAsString()), ToHex(c.rewritten));
}

// A list of numbers can arrive with one tag per value or as a packed run, even within one body,
// and the values append in the order they arrive. For example 08 03 0A 02 01 02 is a lone 3
// followed by the run 1, 2, so the list is 3, 1, 2 and is written back as 0A 03 03 01 02.
std::vector<ReadCase> ReadCases() {
    // A known number with an unexpected wire type counts as unknown. Push bytes read as a load
    // reply begin 08 05 12 02 08 07: field 1 comes as a number where records are expected, and
    // field 2 as a record where a number is expected. Both are skipped and the parse still
    // succeeds, with only the level in field 3 left.
    return {
        // Repeated integers: the unpacked form, and mixes with the packed one, append in wire order.
        Read<Proto::CmdLoadActivityDataRspMsg>(
            "SevenDayDaysUnpacked", "08 01 08 02 08 03",
            [](auto& m) { for (int d : {1, 2, 3}) m.add_firstloginreceive(d); }, "0A 03 01 02 03"),
        Read<Proto::CmdLoadActivityDataRspMsg>(
            "SevenDayDaysMixed", "08 03 0A 02 01 02",
            [](auto& m) { for (int d : {3, 1, 2}) m.add_firstloginreceive(d); }, "0A 03 03 01 02"),
        Read<Proto::MissionData>(
            "MissionHeroesUnpacked", "08 02 10 05 20 07 20 09",
            [](auto& m) { m.set_index(2); m.set_missionid(5); m.add_heroes(7); m.add_heroes(9); },
            "08 02 10 05 22 02 07 09"),
        Read<Proto::CmdStartMissionReqMsg>(
            "StartMissionHeroesMixed", "08 02 10 05 12 02 AC 02",
            [](auto& m) { m.set_index(2); m.add_heroes(5); m.add_heroes(300); }, "08 02 12 03 05 AC 02"),
        Read<Proto::CmdAcceptAllFriendRspMsg>(
            "AcceptAllListsUnpacked", "08 05 10 05 10 07",
            [](auto& m) { m.add_acceptedfriends(5); m.add_removedrequests(5); m.add_removedrequests(7); },
            "0A 01 05 12 02 05 07"),
        Read<Proto::CmdTakeAllGiftRspMsg>(
            "TakeAllGiftTwoUnpackedThenTwoPacked", "08 01 08 02 0A 02 03 04",
            [](auto& m) { for (int id : {1, 2, 3, 4}) m.add_takefriendids(id); }, "0A 04 01 02 03 04"),
        Read<Proto::RankingData>(
            "RespectFlagsUnpackedFalseStaysAnEntry", "08 01 10 01 10 00 10 01",
            [](auto& m) { m.set_ranktype(1); m.add_respected(true); m.add_respected(false); m.add_respected(true); },
            "08 01 12 03 01 00 01"),
        Read<Proto::CmdLoadRankingRspMsg>(
            "RespectCountsMixed", "20 05 22 02 06 07",
            [](auto& m) { for (int n : {5, 6, 7}) m.add_respectnum(n); }, "22 03 05 06 07"),
        Read<Proto::CmdLoadPayDataRspMsg>(
            "PaidGoodsUnpacked", "10 05 10 06",
            [](auto& m) { m.add_payedgoods(5); m.add_payedgoods(6); }, "12 02 05 06"),
        Read<Proto::CmdLoadQuestDataRspMsg>(
            "CompletedQuestsUnpacked", "10 01 10 02 10 AC 02",
            [](auto& m) { for (int id : {1, 2, 300}) m.add_completedquests(id); }, "12 04 01 02 AC 02"),
        Read<Proto::CmdPushUpdateQuestRspMsg>(
            "QuestPushRemovedAndCompletedUnpacked", "18 09 20 05",
            [](auto& m) { m.add_removedquests(9); m.add_completedquests(5); }, "1A 01 09 22 01 05"),

        // Fields out of number order and records spread over the body.
        Read<Proto::CmdLoadFriendDataRspMsg>(
            "FriendsAndRequestsInterleaved", "0A 02 08 01 22 02 08 09 0A 02 08 02",
            [](auto& m) {
                // The body holds friend 1, request 9, friend 2. Order is kept within each list but
                // not between lists, so writing it back puts both friends ahead of the request.
                m.add_friends()->set_playerid(1);
                m.add_friends()->set_playerid(2);
                m.add_requests()->set_playerid(9);
            },
            "0A 02 08 01 0A 02 08 02 22 02 08 09"),
        Read<Proto::CmdLoadAchievementDataRspMsg>(
            "TasksBeforeCounters", "12 02 08 03 0A 02 08 05",
            [](auto& m) { m.add_values()->set_type(5); m.add_tasks()->set_taskid(3); }, "0A 02 08 05 12 02 08 03"),
        Read<Proto::CmdAcceptFriendReqMsg>(
            "ScalarTwiceLaterWins", "08 01 08 AC 02",
            [](auto& m) { m.set_playerid(300); }, "08 AC 02"),

        // A single record that occurs twice is one merged record.
        Read<Proto::CmdPushWonderlandShopUpdateRspMsg>(
            "ShopPushTwiceMerges",
            "0A 08 08 03 10 64 1A 02 08 01 0A 07 10 C8 01 1A 02 08 02",
            [](auto& m) {
                // Two occurrences of a single record are merged field by field, not replaced. The
                // slot 3 appears only in the first and stays.
                auto* shop = m.mutable_shop();
                shop->set_pos(3);
                // The first record says 100 (64) and the second 200 (C8 01), and for single values
                // the later one wins.
                shop->set_lastrefreshtime(200);
                // Lists are joined in a merge, so both items remain, the first record's item ahead
                // of the second's. The merged record is 2 + 3 + 4 + 4 = 13 bytes long, hence 0A
                // 0D.
                shop->add_shopitems()->set_shopitemid(1);
                shop->add_shopitems()->set_shopitemid(2);
            },
            "0A 0D 08 03 10 C8 01 1A 02 08 01 1A 02 08 02"),
        Read<Proto::CmdPushAddFriendRspMsg>(
            "FriendPushTwiceMerges", "0A 04 08 05 20 0A 0A 04 20 0B 38 01",
            [](auto& m) {
                // The accessor ends in an underscore because friend is a C++ keyword. The name on
                // the C++ side has no effect on the bytes.
                auto* f = m.mutable_friend_();
                f->set_playerid(5);
                // The level goes from 10 (0A) in the first record to 11 (0B) in the second. The
                // player id comes only from the first record and the online flag only from the
                // second.
                f->set_level(11);
                f->set_online(true);
            },
            "0A 06 08 05 20 0B 38 01"),

        // Unknown fields, and known numbers with another wire type, are skipped and not kept.
        Read<Proto::MessageData>(
            "BoardMessageUnknownField9Dropped", "08 0C 48 05",
            [](auto& m) { m.set_playerid(12); }, "08 0C"),
        Read<Proto::BuildingData>(
            "BuildingUnknownField7Dropped", "08 01 10 02 18 03 20 04 28 05 30 06 38 07",
            [](auto& m) {
                // The body carries fields 1 to 7 with the values 1 to 7. Six are declared, so the
                // trailing 38 07 is skipped and is missing from the rewritten bytes.
                m.set_pos(1);
                m.set_buildingid(2);
                m.set_level(3);
                m.set_lastreceivetime(4);
                m.set_lastspecialchecktime(5);
                m.set_appearance(6);
            },
            "08 01 10 02 18 03 20 04 28 05 30 06"),
        Read<Proto::CmdPushChatRspMsg>(
            "ChatPushUnknownTextFieldDropped", "08 01 7A 02 41 42",
            [](auto& m) { m.set_channel(1); }, "08 01"),
        Read<Proto::CmdLoadBattlePassDataRspMsg>(
            "PassPushBytesReadAsLoadReplyLoseTasksAndPassId",
            "08 05 12 02 08 07 18 04", [](auto& m) { m.set_level(4); }, "18 04"),
        Read<Proto::CmdPushUpdateBattlePassDataRspMsg>(
            "PassLoadBytesReadAsPushLoseTasksAndPassId",
            "0A 02 08 07 10 05 18 04", [](auto& m) { m.set_level(4); }, "18 04"),
        Read<Proto::CmdTakeMailAttachmentRspMsg>(
            "FieldlessTakeAttachmentReplySkipsItsBody", "08 01 12 02 61 62",
            [](auto&) {}, ""),
        Read<Proto::CmdCheckMessageRspMsg>(
            "FieldlessCheckMessageReplySkipsItsBody", "08 01", [](auto&) {}, ""),
        Read<Proto::CmdAcceptAllFriendReqMsg>(
            "FieldlessAcceptAllRequestSkipsItsBody", "0A 01 05", [](auto&) {}, ""),
        Read<Proto::CmdCheckMessageReqMsg>(
            "FieldlessCheckMessageRequestSkipsItsBody", "10 07", [](auto&) {}, ""),
        Read<Proto::CmdReceiveBattlePassRewardRspMsg>(
            "FieldlessPassRewardReplySkipsItsBody", "08 01 10 02",
            [](auto&) {}, ""),
        Read<Proto::CmdPushNewGlobalMailRspMsg>(
            "FieldlessGlobalMailPushSkipsItsBody", "0A 00", [](auto&) {}, ""),
    };
}

// The prefix Cases is used by the other suites as well. That works because a prefix only has to be
// unique within one test suite.
INSTANTIATE_TEST_SUITE_P(Cases, WireReadTest, testing::ValuesIn(ReadCases()), CaseId<ReadCase>);

// ---------------------------------------------------------------------------------------------
// Refused bodies: the parse fails as a whole, so the reader sees no half-read message.

struct RefusedCase {
    // Becomes the test name and so says which kind of damage the body has.
    const char* id;
    // Only supplies the message type. The message it makes is the empty target of the parse.
    MessageFactory prototype;
    // Raw bytes that have to fail. They are cut or malformed on purpose, so their length fields
    // need not match what follows.
    std::string input;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.id; }

class WireRefusedTest : public testing::TestWithParam<RefusedCase> {};

// Only the returned result is checked. What the target message holds after a failed parse is left
// open, so callers must not read it.
TEST_P(WireRefusedTest, RefusesTheBody) {
    const auto& c = GetParam();
    auto message = c.prototype();
    EXPECT_FALSE(ParseBody(*message, c.input));
}

std::vector<RefusedCase> RefusedCases() {
    // How some rows fail: in 08 AC the last byte promises another one; 0A 05 08 01 claims five
    // bytes with two left; 00 01 opens with field number 0, which is not allowed; 0C ends a group
    // that was never opened. In the nested row the shop record has four bytes, 08 03 1A 05, so its
    // item claims five bytes with none left. In C3 28 the first byte needs a continuation byte,
    // and 28 is not one.
    return {
        {"CutVarint", Empty<Proto::CmdAcceptFriendReqMsg>(), FromHex("08 AC")},
        {"LengthPastTheEnd", Empty<Proto::CmdLoadMailDataRspMsg>(), FromHex("0A 05 08 01")},
        {"AttachmentEntryThatDoesNotParse", Empty<Proto::MailData>(), FromHex("08 09 2A 02 08 80")},
        {"CutPackedRun", Empty<Proto::CmdLoadActivityDataRspMsg>(), FromHex("0A 03 01 02")},
        {"FieldNumberZero", Empty<Proto::CmdPushChatRspMsg>(), FromHex("00 01")},
        {"StrayEndGroup", Empty<Proto::CmdPushUpdateBattlePassDataRspMsg>(), FromHex("0C")},
        {"NestedRecordCutShort", Empty<Proto::CmdPushWonderlandShopUpdateRspMsg>(), FromHex("0A 04 08 03 1A 05 08")},
        // Text fields are UTF-8: a chat line that is not is refused, not shown half-decoded.
        {"ChatNameNotUtf8", Empty<Proto::CmdPushChatRspMsg>(), FromHex("08 01 2A 02 C3 28")},
    };
}

// The factories in these rows run only inside the tests. Registration copies the type-erased
// functions and the input bytes.
INSTANTIATE_TEST_SUITE_P(Cases, WireRefusedTest, testing::ValuesIn(RefusedCases()), CaseId<RefusedCase>);

// ---------------------------------------------------------------------------------------------
// Schema facts, over every message of the fourteen files.

struct SchemaFile {
    // The file name as known to the descriptor pool, without a directory. It must match the name
    // the schema was compiled under.
    const char* name;
    // Number of top-level messages. Adding or removing one means changing this count and the total
    // of 183 checked further down.
    int messages;
    // True where the file imports the shared reward record. The test then expects exactly that one
    // import, and otherwise none.
    bool importsReward;
};

// The single list of schema files behind the tests that walk all messages. Built on first use and
// kept for the whole run, so the returned reference stays valid.
const std::vector<SchemaFile>& SchemaFiles() {
    static const std::vector<SchemaFile> files = {
        {"CmdDraw.proto", 11, true},
        {"CmdStore.proto", 10, false},
        {"CmdPay.proto", 11, false},
        {"CmdBattlePass.proto", 12, false},
        {"CmdActivity.proto", 6, false},
        {"CmdAchievement.proto", 10, false},
        {"CmdQuest.proto", 6, false},
        {"CmdMission.proto", 14, false},
        {"CmdCommission.proto", 13, false},
        {"CmdMail.proto", 19, true},
        {"CmdFriend.proto", 40, false},
        {"CmdChat.proto", 3, false},
        {"CmdRanking.proto", 10, false},
        {"CmdWonderland.proto", 18, false},
    };
    return files;
}

// Looks in the pool of schemas compiled into this program. The result belongs to the pool and must
// not be deleted. It is null when no such file is registered.
const pb::FileDescriptor* FindFile(const char* name) {
    return pb::DescriptorPool::generated_pool()->FindFileByName(name);
}

// Every message of the fourteen files, generated type and all.
std::vector<const pb::Descriptor*> AllMessages() {
    // Collects the messages file by file, in the order of SchemaFiles and then by position within
    // the file. Only top-level messages are visited, which covers everything as long as the nested
    // type count checked below stays 0.
    std::vector<const pb::Descriptor*> all;
    for (const auto& f : SchemaFiles()) {
        const auto* file = FindFile(f.name);
        // A file that is not found is passed over so that this helper cannot crash. The first
        // schema test names such a file, and the check for 183 messages notices the shorter list.
        if (!file) continue;
        for (int i = 0; i < file->message_type_count(); ++i) all.push_back(file->message_type(i));
    }
    return all;
}

// Makes an empty message of a type known only by its descriptor, so that a test can loop over
// types without naming them.
std::unique_ptr<pb::Message> NewMessage(const pb::Descriptor* type) {
    // The prototype is a shared instance owned by the factory, so it is never changed or handed
    // out. New() makes a separate message for the caller. The descriptor has to come from the
    // generated pool, as those from AllMessages do.
    return std::unique_ptr<pb::Message>(pb::MessageFactory::generated_factory()->GetPrototype(type)->New());
}

TEST(WireSchemaTest, FilesHoldTheirMessagesAndOnlyDrawAndMailImportTheRewardRecord) {
    for (const auto& f : SchemaFiles()) {
        SCOPED_TRACE(f.name);
        const auto* file = FindFile(f.name);
        // Fatal, since the following lines use the pointer. It also ends the loop, so files later
        // in the list are not checked in that run.
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->package(), "com.belvatt.orlisk.protocol");
        // The wire tables rely on proto3 rules: a single scalar at its default is not written, and
        // lists of numbers are packed unless the schema says otherwise.
        EXPECT_EQ(file->syntax(), pb::FileDescriptor::SYNTAX_PROTO3);
        // An exact count, so that a message added to a file is noticed here even if it has no row
        // in the tables.
        EXPECT_EQ(file->message_type_count(), f.messages);
        // States and types are therefore carried as plain integers in these files, and a value the
        // reader does not know still arrives as a number.
        EXPECT_EQ(file->enum_type_count(), 0);
        EXPECT_EQ(file->service_count(), 0);
        EXPECT_EQ(file->extension_count(), 0);
        // Fatal, because the next line reads the first import and there has to be one.
        ASSERT_EQ(file->dependency_count(), f.importsReward ? 1 : 0);
        if (f.importsReward) EXPECT_EQ(file->dependency(0)->name(), "CmdReward.proto");
    }
}

// The readers index messages by position in their file, and every tag of these files is one byte.
TEST(WireSchemaTest, FieldsAreFlatScalarsOrRecordsWithOneByteTags) {
    for (const auto* type : AllMessages()) {
        SCOPED_TRACE(type->full_name());
        // AllMessages does not descend into messages, so a nested type would escape these checks
        // if it were allowed.
        EXPECT_EQ(type->nested_type_count(), 0);
        EXPECT_EQ(type->enum_type_count(), 0);
        // In proto3 a scalar marked optional is held in a hidden oneof that is counted here too.
        // Zero therefore also means that no scalar field can tell unset from 0.
        EXPECT_EQ(type->oneof_decl_count(), 0);
        for (int i = 0; i < type->field_count(); ++i) {
            const auto* field = type->field(i);
            SCOPED_TRACE(field->name());
            EXPECT_GE(field->number(), 1);
            // The tag is the number times 8 plus a wire type of at most 5. For 15 that is at most
            // 125, which fits in one varint byte; 16 would start at 128 and need two. The test for
            // record fields builds its tags as single bytes and depends on this.
            EXPECT_LE(field->number(), 15);
            // A map would travel as a list of generated entry records, a form the wire tables do
            // not cover.
            EXPECT_FALSE(field->is_map());
            // Allows only the kinds of field the tables exercise. Any other type ends up in the
            // default branch.
            switch (field->type()) {
                case pb::FieldDescriptor::TYPE_INT32:
                case pb::FieldDescriptor::TYPE_INT64:
                case pb::FieldDescriptor::TYPE_BOOL:
                    // Packing is only defined for lists of numbers and flags, so single fields are
                    // left out. Readers accept both forms; this fixes which one is written.
                    if (field->is_repeated()) EXPECT_TRUE(field->is_packed());
                    break;
                // Strings and records each carry their own length and cannot be packed, so nothing
                // more is checked.
                case pb::FieldDescriptor::TYPE_STRING:
                case pb::FieldDescriptor::TYPE_MESSAGE:
                    break;
                default:
                    // Catches types such as sint32, whose zigzag encoding gives other bytes for
                    // the same number. The failure is not fatal, so one run lists all the
                    // offending fields.
                    ADD_FAILURE() << "type " << field->type_name() << " is not part of the wire form";
            }
        }
    }
}

// The index is the message's place in its .proto file counted from 0, so it depends on declaration
// order alone. A message inserted in the middle moves all later ones up by one, although no field
// number and no written byte of theirs changes.
TEST(WireSchemaTest, MessagesStandAtTheirPositions) {
    struct Position {
        // Taken from the generated class, so a renamed or removed message stops the build instead
        // of failing at run time.
        const pb::Descriptor* type;
        // Counted from 0 within the message's own file, so the same index can appear in several
        // rows.
        int index;
    };
    // A selection, not every message. It includes index 39, the last of the 40 messages in
    // CmdFriend.proto, so an insertion anywhere before it is noticed.
    const Position positions[] = {
        {Proto::MessageData::descriptor(), 1},
        {Proto::CmdAcceptFriendReqMsg::descriptor(), 11},
        {Proto::CmdAcceptFriendRspMsg::descriptor(), 12},
        {Proto::CmdAcceptAllFriendReqMsg::descriptor(), 15},
        {Proto::CmdAcceptAllFriendRspMsg::descriptor(), 16},
        {Proto::CmdCheckMessageReqMsg::descriptor(), 37},
        {Proto::CmdCheckMessageRspMsg::descriptor(), 38},
        {Proto::CmdPushTakeGiftTimesRspMsg::descriptor(), 39},
        {Proto::MailData::descriptor(), 0},
        {Proto::CmdTakeMailAttachmentRspMsg::descriptor(), 9},
        {Proto::CmdPushNewMailRspMsg::descriptor(), 18},
        {Proto::DrawStateData::descriptor(), 0},
        {Proto::DrawLogData::descriptor(), 1},
        {Proto::DrawData::descriptor(), 2},
        {Proto::CmdLoadDrawLogRspMsg::descriptor(), 10},
        {Proto::RankingItemData::descriptor(), 0},
        {Proto::RankingData::descriptor(), 1},
        {Proto::CmdLoadRankingDataRspMsg::descriptor(), 9},
        {Proto::BuyItemData::descriptor(), 0},
        {Proto::StorePackData::descriptor(), 2},
        {Proto::CmdBuyStoreItemReqMsg::descriptor(), 5},
        {Proto::CmdBuyStorePackRspMsg::descriptor(), 8},
        {Proto::CmdPushStorePackRspMsg::descriptor(), 9},
        {Proto::OrderCompleteData::descriptor(), 0},
        {Proto::CmdTakeMonthCardRewardReqMsg::descriptor(), 4},
        {Proto::CmdTakeMonthCardRewardRspMsg::descriptor(), 5},
        {Proto::CmdPushPayOpenRspMsg::descriptor(), 10},
        {Proto::MissionData::descriptor(), 0},
        {Proto::CmdCompleteAllMissionReqMsg::descriptor(), 8},
        {Proto::CmdCompleteAllMissionRspMsg::descriptor(), 9},
        {Proto::CmdRefreshMissionRspMsg::descriptor(), 13},
        {Proto::QuestData::descriptor(), 0},
        {Proto::CmdCompleteQuestRspMsg::descriptor(), 5},
        {Proto::CmdPushUpdateBattlePassDataRspMsg::descriptor(), 5},
        {Proto::CmdCompleteBattlePassTaskReqMsg::descriptor(), 6},
        {Proto::CmdCompleteAllBattlePassTaskRspMsg::descriptor(), 9},
        {Proto::CmdBuyBattlePassLevelRspMsg::descriptor(), 11},
        {Proto::CmdPushAchievementTaskUpdateRspMsg::descriptor(), 5},
        {Proto::CmdCompleteAllAchievementTaskRspMsg::descriptor(), 9},
        {Proto::CmdReceiveFirstLoginRewardRspMsg::descriptor(), 5},
        {Proto::CmdPushChatRspMsg::descriptor(), 2},
        {Proto::CmdPushUpdateCommissionStateRspMsg::descriptor(), 12},
        {Proto::CmdCompleteCommissionRspMsg::descriptor(), 7},
        {Proto::WonderlandShopItemData::descriptor(), 1},
        {Proto::CmdCheckSpecialRewardRspMsg::descriptor(), 6},
        {Proto::CmdPushWonderlandShopUpdateRspMsg::descriptor(), 17},
    };
    for (const auto& p : positions) {
        // Puts the message name into the failure text, which would otherwise show just two
        // numbers.
        SCOPED_TRACE(p.type->full_name());
        EXPECT_EQ(p.type->index(), p.index);
    }
}

// A message at its defaults writes nothing, and an empty body reads as the defaults: lists
// empty and every record field absent.
TEST(WireSchemaTest, DefaultMessagesWriteNothingAndEmptyBodiesReadAsDefaults) {
    const auto all = AllMessages();
    // The sum of the counts in SchemaFiles. It is checked first because the loop below would pass
    // without testing anything if the list were empty.
    ASSERT_EQ(all.size(), 183u);
    for (const auto* type : all) {
        SCOPED_TRACE(type->full_name());
        auto message = NewMessage(type);
        EXPECT_EQ(message->SerializeAsString(), "");
        // An empty body is a valid message, not an error. This matters because a request for slot
        // 0 or id 0 is written as no bytes at all.
        ASSERT_TRUE(ParseBody(*message, ""));
        std::vector<const pb::FieldDescriptor*> set;
        // Lists only the fields that hold something: scalars that are not at their default, lists
        // with elements and records that are present. An empty result therefore covers every kind
        // of field at once.
        message->GetReflection()->ListFields(*message, &set);
        EXPECT_TRUE(set.empty());
    }
}

// A record field is present once its tag arrives, even with nothing in it, and absent
// otherwise; the two messages differ, and the present one writes its tag and length 0 again.
TEST(WireSchemaTest, RecordFieldsTellAbsentFromEmpty) {
    // Counts the record fields that were tested, so that the loop cannot pass by finding none.
    int recordFields = 0;
    for (const auto* type : AllMessages()) {
        for (int i = 0; i < type->field_count(); ++i) {
            const auto* field = type->field(i);
            // Lists are skipped because they have no presence of their own, only a length.
            // Numbers, flags and text are skipped because proto3 does not keep their default apart
            // from unset.
            if (field->is_repeated() || field->type() != pb::FieldDescriptor::TYPE_MESSAGE) continue;
            SCOPED_TRACE(field->full_name());
            ++recordFields;
            // The tag for wire type 2 followed by length 0. For field 3 that is 3 * 8 + 2 = 26, so
            // the two bytes are 1A 00. Built from a list of characters, because a string literal
            // would end at the zero byte. The one-byte tag only holds for field numbers up to 15.
            const std::string emptyRecord{char(field->number() * 8 + 2), '\0'};

            // Both messages go through the same reader and differ only in the two bytes of the
            // empty record, so any difference below comes from those bytes.
            auto absent = NewMessage(type);
            auto present = NewMessage(type);
            ASSERT_TRUE(ParseBody(*absent, ""));
            ASSERT_TRUE(ParseBody(*present, emptyRecord));
            EXPECT_FALSE(absent->GetReflection()->HasField(*absent, field));
            EXPECT_TRUE(present->GetReflection()->HasField(*present, field));
            // Presence counts as part of a message's content: two messages are unequal even when
            // every value that could be read from them is the same.
            EXPECT_FALSE(MessageDifferencer::Equals(*absent, *present));
            // The empty record survives being read and written again, so passing a message on does
            // not turn present into absent.
            EXPECT_EQ(ToHex(present->SerializeAsString()), ToHex(emptyRecord));
        }
    }
    // drawState, storePack, orderCompleteData twice, mail, friend twice, message, selfRank, shop.
    EXPECT_EQ(recordFields, 10);
}

TEST(WireSchemaTest, ChatPushWithoutSenderReadsZeroAndEmptyText) {
    Proto::CmdPushChatRspMsg push;
    // The body sets channel 4 (08 04), type 3 (10 03) and the text in field 6 (32 02 68 69).
    // Fields 3 to 5, the id, avatar and name, are left out.
    ASSERT_TRUE(ParseBody(push, FromHex("08 04 10 03 32 02 68 69")));
    EXPECT_EQ(push.channel(), 4);
    EXPECT_EQ(push.type(), 3);
    // Missing fields read as 0 or empty text and the parse still succeeds, so code that shows a
    // chat line has to expect an id of 0 and an empty name.
    EXPECT_EQ(push.id(), 0);
    EXPECT_EQ(push.avatar(), 0);
    EXPECT_EQ(push.name(), "");
    EXPECT_EQ(push.message(), "hi");
}

}  // namespace
