// The battle, stage, training, trial, guide, dungeon and play-style messages: their bytes on
// the wire, what a reader accepts, and the shape of their schema files.

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include "game/protocol/MessageCodec.h"
#include "tests/support/Hex.h"

#include "CmdDungeon.pb.h"
#include "CmdGameplay.pb.h"
#include "CmdGuide.pb.h"
#include "CmdPlayStyle.pb.h"
#include "CmdReward.pb.h"
#include "CmdStage.pb.h"
#include "CmdTrain.pb.h"
#include "CmdTrial.pb.h"

namespace Proto = com::belvatt::orlisk::protocol;
using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;
using google::protobuf::Message;
using google::protobuf::util::MessageDifferencer;

using testsupport::FromHex;
using testsupport::ToHex;

namespace {


// A parse as the client does it: unknown fields are not kept.
std::unique_ptr<Message> ParseAs(const Message& prototype, const std::string& bytes) {
    // New() returns an empty message of the prototype's concrete type and takes none of its
    // content, so a filled message or a default instance serves equally well as the prototype. The
    // caller owns the result.
    std::unique_ptr<Message> m(prototype.New());
    // EXPECT_TRUE records a refusal but does not stop, so a message comes back even after a failed
    // parse and callers can dereference the pointer without a check. The comparisons that follow
    // may then fail as well; the refusal reported here is the one to read first.
    EXPECT_TRUE(game::ParseBody(*m, bytes)) << prototype.GetTypeName() << " refused " << ToHex(bytes);
    return m;
}

// The typed counterpart of ParseAs, for tests that call generated accessors such as has_startpos()
// or counts(0). M cannot be deduced from the argument, so each call names it.
template <class M>
M Parse(const std::string& bytes) {
    M m;
    EXPECT_TRUE(m.ParseFromString(bytes)) << M::descriptor()->name() << " refused " << ToHex(bytes);
    // ParseFromString keeps unknown fields inside the message and would write them out again.
    // Dropping them here gives the result the same footing as ParseAs, which the byte comparison
    // after re-serialising the dungeon reply depends on.
    m.DiscardUnknownFields();
    return m;
}

// A coordinate of 0 is a proto3 default and takes no bytes, so Pos(3, 4) is written as 08 03 10 04
// while Pos(0, 0) is written as nothing at all. Its presence then shows only through the tag and
// length of the field that holds it.
Proto::BoardPos Pos(int x, int y) {
    Proto::BoardPos p;
    p.set_x(x);
    p.set_y(y);
    return p;
}

// One row of the byte table. The builder returns the base Message type, so a single vector can
// hold cases of unrelated message types, and each message is created only when the test loop
// reaches its row. The hex text is spaced for reading and goes through FromHex before use.
struct ByteCase {
    const char* name;
    std::function<std::unique_ptr<Message>()> build;
    const char* hex;
};

// Creates an M, lets the callback fill it and returns it as a Message. M must be given explicitly:
// it fixes the std::function parameter type, which is what lets the table pass lambdas taking
// auto&.
template <class M>
std::unique_ptr<Message> Make(const std::function<void(M&)>& fill) {
    auto m = std::make_unique<M>();
    fill(*m);
    return m;
}

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. To cover another message, add a row whose hex is worked out by hand from the
// schema; copying the serializer's output would make the check circular.
const std::vector<ByteCase>& ByteCases() {
    static const std::vector<ByteCase> cases = {
        // Board records.
        {"a cell", [] { return Make<Proto::BoardPos>([](auto& m) { m = Pos(3, 4); }); }, "08 03 10 04"},
        {"a strengthened recovery bead",
         [] {
             // A tag is the field number times 8 plus the wire type. Field 1 as a varint is 08 and
             // field 2 is 10, so id 6 gives 08 06 and the true flag gives 10 01.
             return Make<Proto::BeadInfo>([](auto& m) {
                 m.set_id(6);
                 m.set_strengthen(true);
             });
         },
         "08 06 10 01"},
        {"a cascade step: one group at the bottom-left cell, a charge of 0, one refill",
         [] {
             // Read from the outside in: 0A 06 opens a group of six bytes, made of 0A 00 for the
             // empty cell and 12 02 08 07 for the energy entry with id 7. Then 12 06 opens the
             // refill, where 0A 02 08 01 is the bead with id 1 and 10 02 is x = 2. The refill's y
             // is not set, so it leaves no bytes.
             return Make<Proto::BoardAction>([](auto& m) {
                 auto* group = m.add_elibeadgroups();
                 *group->add_beads() = Pos(0, 0);
                 group->add_energyinfos()->set_id(7);  // charge 0: the entry still travels
                 auto* fall = m.add_fallbeads();
                 fall->add_bead()->set_id(1);
                 fall->set_x(2);
             });
         },
         "0A 06 0A 00 12 02 08 07 12 06 0A 02 08 01 10 02"},

        // Battle actions: a negative hp change is a ten-byte varint.
        {"an attack with a phoenix strike and a recovering front skill",
         [] {
             // Lengths nest, so one changed value can move several of them. The target holds 2
             // bytes of id, 11 of hp change and 3 of hp, 16 in all (10 hex); the step adds its own
             // tag and length and becomes 18 (12 hex). The hp change of -120 is sign-extended to
             // 64 bits, which makes its first byte 88 and its last 01. The hp of 380 is 2 * 128 +
             // 124, written FC 02.
             return Make<Proto::BattleAction>([](auto& m) {
                 m.set_actor(1);
                 auto* hit = m.add_attacksteps()->add_targets();
                 hit->set_target(11);
                 hit->set_difhp(-120);
                 hit->set_hp(380);
                 m.set_skillphoenixattack(true);
                 m.mutable_frontskillaction()->set_recovery(true);
             });
         },
         "08 01 1A 12 12 10 08 0B 10 88 FF FF FF FF FF FF FF FF 01 18 FC 02 38 01 42 02 10 01"},

        // Roster: fields 16 to 18 of a character carry two-byte tags.
        {"a character with the fields of two-byte tags",
         [] {
             // Field 16 as a varint has the tag 16 * 8 = 128, which no longer fits in seven bits
             // and becomes 80 01. Field 17 gives 88 01, and field 18, a nested message with wire
             // type 2, gives 146 or 92 01. The value 2500 is 19 * 128 + 68, hence C4 13.
             return Make<Proto::BattleObjData>([](auto& m) {
                 m.set_pos(1);
                 m.set_id(7);
                 m.set_accustrengthen(5);
                 m.set_mulstrengthen(2500);
                 m.mutable_frontskill()->set_triggernum(4);
                 m.mutable_frontskill()->set_energy(4);
             });
         },
         "08 01 10 07 80 01 05 88 01 C4 13 92 01 04 20 04 28 04"},
        {"a character whose front skill holds only defaults",
         [] { return Make<Proto::BattleObjData>([](auto& m) { m.mutable_frontskill(); }); }, "92 01 00"},
        {"the main-stage result push",
         [] {
             // The outer 0A 0A covers ten bytes: eight for the reward with its own header 0A 06,
             // then 10 07 for the stage id. The reward's three numbers are 3, 1 and 100, and 100
             // is 64 in hex.
             return Make<Proto::CmdPushGameResultMainStageRspMsg>([](auto& m) {
                 auto* end = m.mutable_enddata();
                 auto* reward = end->add_rewards();
                 reward->set_rewardtype(3);
                 reward->set_rewardparam(1);
                 reward->set_rewardnum(100);
                 end->set_stageid(7);
             });
         },
         "0A 0A 0A 06 08 03 10 01 18 64 10 07"},

        // Turn requests: the start cell (0, 0) is an empty entry, still present.
        {"a turn from the bottom-left cell without a path",
         [] { return Make<Proto::CmdGameTurnReqMsg>([](auto& m) { *m.mutable_startpos() = Pos(0, 0); }); },
         "0A 00"},
        {"a turn with a path of three cells",
         [] {
             // A repeated message field cannot be packed, so each path cell repeats the tag 12 and
             // its own length. The cells travel in the order they were added, and that order is
             // the path.
             return Make<Proto::CmdGameTurnReqMsg>([](auto& m) {
                 *m.mutable_startpos() = Pos(1, 2);
                 *m.add_movepath() = Pos(2, 2);
                 *m.add_movepath() = Pos(2, 3);
                 *m.add_movepath() = Pos(1, 3);
             });
         },
         "0A 04 08 01 10 02 12 04 08 02 10 02 12 04 08 02 10 03 12 04 08 01 10 03"},
        {"a turn reply that goes on: result -1",
         [] { return Make<Proto::CmdGameTurnRspMsg>([](auto& m) { m.set_result(-1); }); },
         "18 FF FF FF FF FF FF FF FF FF 01"},

        // Form lesson and guide.
        {"a passed lesson with nothing else",
         [] { return Make<Proto::CmdGameTurnFormLessonRspMsg>([](auto& m) { m.set_result(1); }); }, "08 01"},
        {"a scripted guide start: team 0 is not written",
         [] { return Make<Proto::CmdStartGameplayGuideReqMsg>([](auto& m) { m.set_guidebattleid(101); }); },
         "08 65"},
        {"a team-setting guide start",
         [] {
             // Compared with the scripted start above, the team is not zero here, so field 2
             // appears as 10 02.
             return Make<Proto::CmdStartGameplayGuideReqMsg>([](auto& m) {
                 m.set_guidebattleid(3);
                 m.set_teamid(2);
             });
         },
         "08 03 10 02"},

        // Explore battles.
        {"a dungeon start paid with an item and without an assist hero",
         [] {
             // The stage id 1001 is 7 * 128 + 105 and takes the two bytes E9 07. The assist hero
             // is never set, keeps its default of 0 and therefore leaves no trace on the wire.
             return Make<Proto::CmdStartGameplayDungeonReqMsg>([](auto& m) {
                 m.set_teamid(1);
                 m.set_dungeonstageid(1001);
                 m.set_useitem(true);
             });
         },
         "08 01 10 E9 07 18 01"},
        {"a challenge start with an assist hero",
         [] {
             // The hero uid needs 41 bits, so its varint takes six bytes of seven bits each. A
             // value this large also shows that the field holds 64 bits; a 32-bit field would cut
             // it short and the bytes would differ.
             return Make<Proto::CmdStartGameplayChallengeReqMsg>([](auto& m) {
                 m.set_teamid(2);
                 m.set_challengestageid(5);
                 m.set_assistherouid(1234567890123);
             });
         },
         "08 02 10 05 18 CB 89 EC 8F F7 23"},
        {"a dungeon win with its three condition flags, packed",
         [] {
             // A false inside a repeated field is written, unlike a false in a single field,
             // because dropping it would shift the flags after it. The list goes out as 2A 03 01
             // 00 01: three bytes for three flags, the middle one 00.
             return Make<Proto::CmdGameTurnDungeonRspMsg>([](auto& m) {
                 m.set_result(1);
                 m.add_condition(true);
                 m.add_condition(false);
                 m.add_condition(true);
             });
         },
         "18 01 2A 03 01 00 01"},
        {"a training-combat turn that replaces the boss at stand 3; result 0 is not written",
         [] {
             // Calling mutable_boss() already marks the boss as present. Only its position is
             // filled, so the nested message is the two bytes 08 03 behind the tag 22 of field 4.
             return Make<Proto::CmdGameTurnTrainCombatRspMsg>([](auto& m) { m.mutable_boss()->set_pos(3); });
         },
         "22 02 08 03"},
        {"a challenge win up to challenge stage 12",
         [] {
             // The stage is field 6 in this reply, hence the tag 30, while in the challenge start
             // request it is field 2 with the tag 10. The number belongs to the message, not to
             // the field's name.
             return Make<Proto::CmdGameTurnChallengeRspMsg>([](auto& m) {
                 m.set_result(1);
                 m.set_challengestageid(12);
             });
         },
         "18 01 30 0C"},
        {"an aim at character 12",
         [] { return Make<Proto::CmdAimTargetReqMsg>([](auto& m) { m.set_targetid(12); }); }, "08 0C"},
        {"a front skill of character 3",
         [] { return Make<Proto::CmdUseFrontSkillReqMsg>([](auto& m) { m.set_id(3); }); }, "08 03"},

        // Guide progress: repeated int32 is packed under tag 10.
        {"completed guides",
         [] {
             // The length in front of a packed list counts bytes and not elements. The values 1
             // and 2 take one byte each and 300 takes two (2 * 128 + 44, AC 02), so three guides
             // have a length of 4.
             return Make<Proto::CmdLoadGuideDataRspMsg>([](auto& m) {
                 m.add_completedguides(1);
                 m.add_completedguides(2);
                 m.add_completedguides(300);
             });
         },
         "0A 04 01 02 AC 02"},
        {"a completed guide",
         [] { return Make<Proto::CmdCompleteGuideReqMsg>([](auto& m) { m.set_guideid(5); }); }, "08 05"},

        // Trial: tags 8, 18, 24, 32, 40, 48, 56 for the row's seven fields.
        {"a trial leaderboard row",
         [] {
             // The name is one character but three bytes in UTF-8, E7 94 B2, and its length prefix
             // says 3. This source must stay UTF-8 for the literal to match. The pass time in this
             // row needs 41 bits and takes six bytes; the player id 10001 is 78 * 128 + 17,
             // written 91 4E.
             return Make<Proto::TrialRankingItemData>([](auto& m) {
                 m.set_playerid(10001);
                 m.set_name("甲");
                 m.set_avatar(1001);
                 m.set_rank(1);
                 m.set_stageid(12);
                 m.set_passtime(1700000000000);
                 m.set_level(30);
             });
         },
         "08 91 4E 12 03 E7 94 B2 18 E9 07 20 01 28 0C 30 80 D0 95 FF BC 31 38 1E"},
        {"a trial reward taken",
         [] { return Make<Proto::CmdReceiveTrialRewardRspMsg>([](auto& m) { m.set_trialreward(3); }); },
         "08 03"},
        {"a trial leaderboard with an unranked own row",
         [] {
             // Touching mutable_selfrank() without setting anything is enough to send the own row:
             // it goes out as 12 00, a tag with length zero. Without that call the field would be
             // absent and the bytes would end after the ranking row.
             return Make<Proto::CmdLoadTrialRankingRspMsg>([](auto& m) {
                 m.add_ranking()->set_rank(1);
                 m.mutable_selfrank();
             });
         },
         "0A 02 20 01 12 00"},

        // Dungeon progress.
        {"a dungeon stage record",
         [] {
             // The conditions are field 2 here and field 5 in the dungeon win reply, so the same
             // three flags follow tag 12 instead of 2A. The stage id 2001 is 15 * 128 + 81,
             // written D1 0F.
             return Make<Proto::DungeonStageData>([](auto& m) {
                 m.set_dungeonstageid(2001);
                 m.add_condition(true);
                 m.add_condition(false);
                 m.add_condition(true);
                 m.set_passed(true);
             });
         },
         "08 D1 0F 12 03 01 00 01 18 01"},

        // Play styles.
        {"a play-style figure",
         [] {
             // The value 1234 is 9 * 128 + 82, which gives D2 09; the low seven bits come first,
             // with the top bit set to say that another byte follows.
             return Make<Proto::PlayStyleData>([](auto& m) {
                 m.set_styleid(1);
                 m.set_value(1234);
                 m.set_rankvalue(10);
             });
         },
         "08 01 10 D2 09 18 0A"},

        // Stage data and energy.
        {"stage data with a stage unlocked twice and energy 10 from 2.5 s ago",
         [] {
             // Adding stage 3 twice leaves two entries, 12 02 03 03, since a repeated field does
             // not remove duplicates. The time of 2500 is in milliseconds, going by the 2.5 s of
             // the case name, and follows tag 38 of field 7.
             return Make<Proto::CmdLoadStageDataRspMsg>([](auto& m) {
                 m.add_unlockedstages(3);
                 m.add_unlockedstages(3);
                 m.set_energy(10);
                 m.set_energydiftime(2500);
             });
         },
         "12 02 03 03 30 0A 38 C4 13"},
        {"an energy push of 90 counted from now",
         [] { return Make<Proto::CmdPushEnergyUpdateRspMsg>([](auto& m) { m.set_energy(90); }); }, "08 5A"},

        // The two leaderboard rows differ: rank is field 5 in training combat, 4 in challenge.
        {"a training-combat row",
         [] {
             // The score 123456 needs three bytes, C0 C4 07, that is 64 + 68 * 128 + 7 * 16384.
             // Field 4 is the score in this row but the rank in the challenge row below, so
             // reading one type as the other would yield a plausible wrong number and no error.
             return Make<Proto::CombatRankingItemData>([](auto& m) {
                 m.set_score(123456);
                 m.set_rank(4);
             });
         },
         "20 C0 C4 07 28 04"},
        {"a challenge row",
         [] { return Make<Proto::ChallengeStageRankingItemData>([](auto& m) { m.set_rank(4); }); }, "20 04"},

        // Training data.
        {"training data with two combo rewards taken and a rank reward waiting",
         [] {
             // Field 4 is written only because the flag is true. With no rank reward waiting it
             // would be false, and the message would end after the packed list 12 02 05 0A.
             return Make<Proto::CmdLoadTrainDataRspMsg>([](auto& m) {
                 m.add_receivedcomboreward(5);
                 m.add_receivedcomboreward(10);
                 m.set_hascombatrankreward(true);
             });
         },
         "12 02 05 0A 20 01"},
    };
    return cases;
}

// Each case is checked in both directions against the same hand-written bytes, so a writer and a
// reader that are wrong in the same way cannot hide each other.
TEST(BattleAndModeMessages, EachMessageWritesTheDocumentedBytesAndReadsThemBack) {
    for (const auto& c : ByteCases()) {
        // The expectations in the loop are non-fatal, so one run reports every differing case. The
        // trace attaches the case name to each failure, without which the messages could not be
        // told apart.
        SCOPED_TRACE(c.name);
        const auto built = c.build();
        const std::string expected = FromHex(c.hex);
        // Both sides go through ToHex, so spacing and letter case in the table do not matter and a
        // mismatch prints as readable hex instead of raw bytes.
        EXPECT_EQ(ToHex(built->SerializeAsString()), ToHex(expected));
        EXPECT_EQ(built->ByteSizeLong(), expected.size());

        // The reader is given the expected bytes, not the ones just written. The reading half
        // therefore still means something when the writing half has failed.
        const auto parsed = ParseAs(*built, expected);
        EXPECT_TRUE(MessageDifferencer::Equals(*built, *parsed)) << parsed->ShortDebugString();
    }
}

// In proto3 a message field has presence but a plain number does not. That is why these checks use
// has_...() on nested messages only; a rank of 0 and an unset rank look alike to the reader.
TEST(BattleAndModeMessages, MessageFieldsStayPresentWhenTheirContentIsDefault) {
    // The start cell (0, 0) and an own row of rank 0 travel as empty entries: the reader must
    // still see them as set.
    EXPECT_TRUE(Parse<Proto::CmdGameTurnReqMsg>(FromHex("0A 00")).has_startpos());
    EXPECT_TRUE(Parse<Proto::CmdLoadTrialRankingRspMsg>(FromHex("12 00")).has_selfrank());
    EXPECT_TRUE(Parse<Proto::BattleObjData>(FromHex("92 01 00")).has_frontskill());

    // The opposite case: these bytes set only pos, so the front skill must read as absent. A
    // reader that created nested messages on its own would pass the three checks above and fail
    // here.
    const auto none = Parse<Proto::BattleObjData>(FromHex("08 01"));
    EXPECT_FALSE(none.has_frontskill());
    EXPECT_FALSE(Parse<Proto::CmdGameTurnTrainCombatRspMsg>(FromHex("18 01")).has_boss());
}

// Two encodings of the same list. The prototype is a reference, which is sound because default
// instances live as long as the program; a temporary message must not be bound here.
struct RepeatedForms {
    const char* name;
    const Message& prototype;
    const char* packed;
    const char* unpacked;
};

// The two forms share the field number and differ in wire type: for field 1, 0A announces a block
// of packed values and 08 a single value. The mixed case reads 1 alone, 2 from a block of one and
// 3 alone, and must end as 1, 2, 3 in that order.
TEST(BattleAndModeMessages, RepeatedNumbersAreReadPackedOrUnpacked) {
    const std::vector<RepeatedForms> cases = {
        {"completed guides", Proto::CmdLoadGuideDataRspMsg::default_instance(), "0A 02 01 02", "08 01 08 02"},
        {"guide push, mixed forms", Proto::CmdPushUpdateGuideRspMsg::default_instance(), "0A 03 01 02 03",
         "08 01 0A 01 02 08 03"},
        {"unlocked stages", Proto::CmdLoadStageDataRspMsg::default_instance(), "12 02 03 03", "10 03 10 03"},
        {"received combo rewards", Proto::CmdLoadTrainDataRspMsg::default_instance(), "12 02 05 0A",
         "10 05 10 0A"},
        {"stage record conditions", Proto::DungeonStageData::default_instance(), "12 03 01 00 01",
         "10 01 10 00 10 01"},
        {"dungeon win conditions", Proto::CmdGameTurnDungeonRspMsg::default_instance(), "2A 03 01 00 01",
         "28 01 28 00 28 01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto packed = ParseAs(c.prototype, FromHex(c.packed));
        const auto unpacked = ParseAs(c.prototype, FromHex(c.unpacked));
        // Comparing the two parsed messages proves they agree, not that either holds the intended
        // values. The re-serialised bytes checked next tie the result to the packed hex.
        EXPECT_TRUE(MessageDifferencer::Equals(*packed, *unpacked)) << unpacked->ShortDebugString();
        // Written again, the list is always packed.
        EXPECT_EQ(ToHex(unpacked->SerializeAsString()), ToHex(FromHex(c.packed)));
    }

    // A repeated set is the server's list as sent: duplicates stay for the data manager to fold.
    const auto stages = Parse<Proto::CmdLoadStageDataRspMsg>(FromHex("12 02 03 03"));
    // The count must be 2 and not 1: whoever consumes this list has to cope with a stage that
    // appears more than once.
    EXPECT_EQ(stages.unlockedstages_size(), 2);
}

TEST(BattleAndModeMessages, UnknownFieldsAndForeignWireTypesAreSkippedAndNotKept) {
    // Field 9 is unknown to the dungeon reply; field 3 (refreshTime) comes with a wrong wire type.
    const auto reply = Parse<Proto::CmdLoadDungeonDataRspMsg>(FromHex("48 05 1A 01 07 12 04 08 02 10 04"));
    // This one is an ASSERT because the next lines read counts(0), which needs at least one entry.
    // The bytes 48 05 (field 9) and 1A 01 07 (field 3 sent as a length-delimited value) are
    // stepped over, and the row after them must still be found.
    ASSERT_EQ(reply.counts_size(), 1);
    EXPECT_EQ(reply.counts(0).dungeonid(), 2);
    EXPECT_EQ(reply.counts(0).count(), 4);
    // The mismatched field 3 is treated like an unknown field, so the refresh time keeps its
    // default of 0 instead of taking the byte 07.
    EXPECT_EQ(reply.refreshtime(), 0);
    EXPECT_EQ(ToHex(reply.SerializeAsString()), ToHex(FromHex("12 04 08 02 10 04")));

    // A later occurrence of a scalar overwrites an earlier one; two of a message field merge.
    const auto rsp = Parse<Proto::CmdGameTurnTrainCombatRspMsg>(FromHex("18 01 18 02 22 02 08 03 22 02 10 09"));
    // The result arrives as 1 and then as 2, and the last one wins. The boss arrives as 08 03 and
    // then as 10 09; the second part adds the id and leaves the position 3 from the first part in
    // place, as the two checks below confirm.
    EXPECT_EQ(rsp.result(), 2);
    EXPECT_EQ(rsp.boss().pos(), 3);
    EXPECT_EQ(rsp.boss().id(), 9);
}

// Each input breaks a different rule of the wire format, so a failure points at one rule. The
// first announces five bytes where two remain; the third exceeds the ten bytes that a 64-bit
// varint can take.
TEST(BattleAndModeMessages, MalformedBodiesAreRefused) {
    const std::vector<std::string> bad = {
        FromHex("0A 05 08 01"),                          // length beyond the input
        FromHex("18"),                                   // a tag without its value
        FromHex("18 FF FF FF FF FF FF FF FF FF FF 01"),  // a varint of eleven bytes
        FromHex("00 01"),                                // field number 0
    };
    for (const auto& bytes : bad) {
        // A fresh message for each input, so that nothing from a partly read body carries over to
        // the next.
        Proto::CmdGameTurnRspMsg m;
        EXPECT_FALSE(m.ParseFromString(bytes)) << ToHex(bytes);
    }
}

// Fills a turn request of any mode through its descriptor, as if built by that mode's own code.
void FillTurn(Message& m) {
    // Reflection lets one function fill seven unrelated generated types. The message must have the
    // fields startPos and movePath, whose cells have int32 fields x and y; the lookups are not
    // checked for null. Names are spelled as in the schema, with capitals, unlike the generated
    // accessors such as mutable_startpos().
    const auto* reflection = m.GetReflection();
    const Descriptor* d = m.GetDescriptor();
    auto setCell = [](Message& cell, int x, int y) {
        cell.GetReflection()->SetInt32(&cell, cell.GetDescriptor()->FindFieldByName("x"), x);
        cell.GetReflection()->SetInt32(&cell, cell.GetDescriptor()->FindFieldByName("y"), y);
    };
    // MutableMessage creates the start cell on first use and AddMessage appends a new one, so the
    // order of these calls is the order of the path: from (5, 4) to (4, 3) to (4, 4).
    setCell(*reflection->MutableMessage(&m, d->FindFieldByName("startPos")), 5, 4);
    setCell(*reflection->AddMessage(&m, d->FindFieldByName("movePath")), 4, 3);
    setCell(*reflection->AddMessage(&m, d->FindFieldByName("movePath")), 4, 4);
}

// Every mode's turn request carries the same two fields, so the bytes of one are the bytes of all.
TEST(BattleAndModeMessages, EveryBoardTurnRequestSharesTheBytesOfThePlainTurn) {
    Proto::CmdGameTurnReqMsg turn;
    // The plain turn is filled by the same helper as the modes. Fixing its bytes against hex first
    // gives the loop below an independent reference; otherwise the modes would only be compared
    // with each other.
    FillTurn(turn);
    const std::string bytes = turn.SerializeAsString();
    EXPECT_EQ(ToHex(bytes), ToHex(FromHex("0A 04 08 05 10 04 12 04 08 04 10 03 12 04 08 04 10 04")));

    const std::vector<const Message*> modes = {
        &Proto::CmdGameTurnFormLessonReqMsg::default_instance(),
        &Proto::CmdGameTurnComboChallengeReqMsg::default_instance(),
        &Proto::CmdGameTurnGuideReqMsg::default_instance(),
        &Proto::CmdGameTurnTrainCombatReqMsg::default_instance(),
        &Proto::CmdGameTurnDungeonReqMsg::default_instance(),
        &Proto::CmdGameTurnChallengeReqMsg::default_instance(),
    };
    const Descriptor* plain = Proto::CmdGameTurnReqMsg::descriptor();
    for (const Message* mode : modes) {
        SCOPED_TRACE(mode->GetTypeName());
        const Descriptor* d = mode->GetDescriptor();
        // The count must match before the loop starts, because the same index is used on both
        // descriptors. ASSERT leaves the whole test at this point, so later modes are not
        // examined.
        ASSERT_EQ(d->field_count(), plain->field_count());
        for (int i = 0; i < d->field_count(); ++i) {
            EXPECT_EQ(d->field(i)->number(), plain->field(i)->number());
            EXPECT_EQ(d->field(i)->name(), plain->field(i)->name());
            EXPECT_EQ(d->field(i)->type(), plain->field(i)->type());
            EXPECT_EQ(d->field(i)->label(), plain->field(i)->label());
            // This compares descriptor pointers. Generated types share one descriptor per message
            // type, so equality means the very same cell type, not merely one that looks alike.
            EXPECT_EQ(d->field(i)->message_type(), plain->field(i)->message_type());
        }
        // The plain turn's bytes read as the mode's request, unchanged.
        EXPECT_EQ(ToHex(ParseAs(*mode, bytes)->SerializeAsString()), ToHex(bytes));

        // The mode's own request reads as the plain turn.
        std::unique_ptr<Message> own(mode->New());
        FillTurn(*own);
        // The filled turn serves here only as the prototype that selects the type; the result
        // starts empty, so equality has to come from the bytes of the mode's request.
        const auto back = ParseAs(turn, own->SerializeAsString());
        EXPECT_TRUE(MessageDifferencer::Equals(turn, *back)) << back->ShortDebugString();
    }
}

// The requests that go without a body: their messages have no field, so there is nothing a
// body could carry and the frame is the six header bytes alone.
TEST(BattleAndModeMessages, BodilessRequestsHaveNoFieldToCarry) {
    // The command number appears only in the trace of a failure. Nothing here checks that it
    // belongs to the message beside it.
    struct Bodiless {
        int command;
        const Message& request;
    };
    const std::vector<Bodiless> requests = {
        {204, Proto::CmdStartGameplayComboChallengeReqMsg::default_instance()},
        {214, Proto::CmdGameTurnTrialReqMsg::default_instance()},
        {215, Proto::CmdQuickPassTrialReqMsg::default_instance()},
        {700, Proto::CmdLoadStageDataReqMsg::default_instance()},
        {704, Proto::CmdReceiveChallengeRewardReqMsg::default_instance()},
        {705, Proto::CmdLoadChallengeStageRankingReqMsg::default_instance()},
        {707, Proto::CmdBuyEnergyReqMsg::default_instance()},
        {1200, Proto::CmdLoadTrainDataReqMsg::default_instance()},
        {1202, Proto::CmdLoadCombatRankingReqMsg::default_instance()},
        {1203, Proto::CmdReceiveDailyCombatRankRewardReqMsg::default_instance()},
        {1600, Proto::CmdLoadGuideDataReqMsg::default_instance()},
        {1700, Proto::CmdLoadDungeonDataReqMsg::default_instance()},
        {2001, Proto::CmdBuyTrialQuickPassReqMsg::default_instance()},
        {2002, Proto::CmdReceiveTrialRewardReqMsg::default_instance()},
        {2003, Proto::CmdLoadTrialRankingReqMsg::default_instance()},
        {3400, Proto::CmdLoadPlayStyleDataReqMsg::default_instance()},
    };
    for (const auto& r : requests) {
        SCOPED_TRACE(r.command);
        // No fields means no bytes, whatever the caller does. Giving one of these requests a field
        // fails here, and also changes the fieldless total counted in the schema test.
        EXPECT_EQ(r.request.GetDescriptor()->field_count(), 0) << r.request.GetTypeName();
        EXPECT_EQ(r.request.ByteSizeLong(), 0u);
    }
}

// The body is well-formed and holds three kinds of field: 08 01 is a varint, 12 03 61 62 63 is a
// three-byte string and 1D 00 00 80 3F is a four-byte fixed value. Each has to be skipped by its
// own length rule before the next tag can be read.
TEST(BattleAndModeMessages, FieldlessRepliesReadAnyBodyAsEmpty) {
    // The reply of 2001 (and every other reply without fields) has nothing to read, whatever
    // the server puts in its body.
    const std::string body = FromHex("08 01 12 03 61 62 63 1D 00 00 80 3F");
    const std::vector<const Message*> replies = {
        &Proto::CmdStartGameplayFormLessonRspMsg::default_instance(),
        &Proto::CmdQuickPassDungeonRspMsg::default_instance(),
        &Proto::CmdQuickPassTrialRspMsg::default_instance(),
        &Proto::CmdAimTargetRspMsg::default_instance(),
        &Proto::CmdUnlockStageRspMsg::default_instance(),
        &Proto::CmdReceivePlotRewardRspMsg::default_instance(),
        &Proto::CmdBuyEnergyRspMsg::default_instance(),
        &Proto::CmdReceiveComboRewardRspMsg::default_instance(),
        &Proto::CmdReceiveDailyCombatRankRewardRspMsg::default_instance(),
        &Proto::CmdCompleteGuideRspMsg::default_instance(),
        &Proto::CmdBuyTrialQuickPassRspMsg::default_instance(),
    };
    for (const Message* reply : replies) {
        SCOPED_TRACE(reply->GetTypeName());
        // ByteSizeLong would count unknown fields if they had been kept, so zero shows both that
        // the body was accepted and that its content was dropped.
        EXPECT_EQ(ParseAs(*reply, body)->ByteSizeLong(), 0u);
        // An empty body is valid too: zero bytes are the encoding of a message with nothing set.
        EXPECT_EQ(ParseAs(*reply, "")->ByteSizeLong(), 0u);
    }
}

// What the descriptors must hold: the message order of each file is the order of its types.
struct SchemaFile {
    // The descriptor belongs to the generated code and is not freed here. The two lists beside it
    // are compared in order, so a moved message or import counts as a change.
    const FileDescriptor* file;
    std::vector<std::string> imports;
    std::vector<std::string> messages;
};

// Each file is reached through one of its own types, so no path has to be spelled out. A message
// added to a schema must be entered here at its place in the file, and the totals in the test
// below must follow.
std::vector<SchemaFile> SchemaFiles() {
    return {
        {Proto::BoardPos::descriptor()->file(),
         {"CmdReward.proto"},
         {"BoardPos",
          "BeadInfo",
          "FallBeadInfo",
          "EnergyInfo",
          "BeadGroup",
          "BoardAction",
          "BattleActionTarget",
          "BattleActionStep",
          "FrontSkillAction",
          "BattleAction",
          "FrontSkillData",
          "BattleObjData",
          "LeaderSkillData",
          "BattlefieldData",
          "GameEndDataMainStage",
          "CmdStartGameplayReqMsg",
          "CmdStartGameplayRspMsg",
          "CmdGameTurnReqMsg",
          "CmdGameTurnRspMsg",
          "CmdStartGameplayFormLessonReqMsg",
          "CmdStartGameplayFormLessonRspMsg",
          "CmdGameTurnFormLessonReqMsg",
          "CmdGameTurnFormLessonRspMsg",
          "CmdStartGameplayComboChallengeReqMsg",
          "CmdStartGameplayComboChallengeRspMsg",
          "CmdGameTurnComboChallengeReqMsg",
          "CmdGameTurnComboChallengeRspMsg",
          "CmdStartGameplayGuideReqMsg",
          "CmdStartGameplayGuideRspMsg",
          "CmdGameTurnGuideReqMsg",
          "CmdGameTurnGuideRspMsg",
          "CmdStartGameplayTrainCombatReqMsg",
          "CmdStartGameplayTrainCombatRspMsg",
          "CmdGameTurnTrainCombatReqMsg",
          "CmdGameTurnTrainCombatRspMsg",
          "CmdStartGameplayDungeonReqMsg",
          "CmdStartGameplayDungeonRspMsg",
          "CmdGameTurnDungeonReqMsg",
          "CmdGameTurnDungeonRspMsg",
          "CmdQuickPassDungeonReqMsg",
          "CmdQuickPassDungeonRspMsg",
          "CmdStartGameplayTrialReqMsg",
          "CmdStartGameplayTrialRspMsg",
          "CmdGameTurnTrialReqMsg",
          "CmdGameTurnTrialRspMsg",
          "CmdQuickPassTrialReqMsg",
          "CmdQuickPassTrialRspMsg",
          "CmdAimTargetReqMsg",
          "CmdAimTargetRspMsg",
          "CmdPushGameResultMainStageRspMsg",
          "CmdUseFrontSkillReqMsg",
          "CmdUseFrontSkillRspMsg",
          "CmdStartGameplayChallengeReqMsg",
          "CmdStartGameplayChallengeRspMsg",
          "CmdGameTurnChallengeReqMsg",
          "CmdGameTurnChallengeRspMsg"}},
        {Proto::ChallengeStageRankingItemData::descriptor()->file(),
         {"CmdReward.proto"},
         {"ChallengeStageRankingItemData", "CmdLoadStageDataReqMsg", "CmdLoadStageDataRspMsg",
          "CmdUnlockStageReqMsg", "CmdUnlockStageRspMsg", "CmdReceivePlotRewardReqMsg",
          "CmdReceivePlotRewardRspMsg", "CmdCompleteStageReqMsg", "CmdCompleteStageRspMsg",
          "CmdReceiveChallengeRewardReqMsg", "CmdReceiveChallengeRewardRspMsg",
          "CmdLoadChallengeStageRankingReqMsg", "CmdLoadChallengeStageRankingRspMsg",
          "CmdPushEnergyUpdateRspMsg", "CmdBuyEnergyReqMsg", "CmdBuyEnergyRspMsg"}},
        {Proto::CombatRankingItemData::descriptor()->file(),
         {},
         {"CombatRankingItemData", "CmdLoadTrainDataReqMsg", "CmdLoadTrainDataRspMsg",
          "CmdReceiveComboRewardReqMsg", "CmdReceiveComboRewardRspMsg", "CmdLoadCombatRankingReqMsg",
          "CmdLoadCombatRankingRspMsg", "CmdReceiveDailyCombatRankRewardReqMsg",
          "CmdReceiveDailyCombatRankRewardRspMsg"}},
        {Proto::TrialRankingItemData::descriptor()->file(),
         {},
         {"TrialRankingItemData", "CmdBuyTrialQuickPassReqMsg", "CmdBuyTrialQuickPassRspMsg",
          "CmdReceiveTrialRewardReqMsg", "CmdReceiveTrialRewardRspMsg", "CmdLoadTrialRankingReqMsg",
          "CmdLoadTrialRankingRspMsg"}},
        {Proto::CmdLoadGuideDataReqMsg::descriptor()->file(),
         {},
         {"CmdLoadGuideDataReqMsg", "CmdLoadGuideDataRspMsg", "CmdPushUpdateGuideRspMsg",
          "CmdCompleteGuideReqMsg", "CmdCompleteGuideRspMsg"}},
        {Proto::DungeonStageData::descriptor()->file(),
         {},
         {"DungeonStageData", "DungeonCountData", "CmdLoadDungeonDataReqMsg", "CmdLoadDungeonDataRspMsg"}},
        {Proto::PlayStyleData::descriptor()->file(),
         {},
         {"PlayStyleData", "CmdLoadPlayStyleDataReqMsg", "CmdLoadPlayStyleDataRspMsg"}},
    };
}

TEST(BattleAndModeMessages, SchemaFilesDeclareTheirMessagesInOrderAndNothingElse) {
    int messages = 0;
    int fieldless = 0;
    for (const auto& s : SchemaFiles()) {
        const FileDescriptor* f = s.file;
        SCOPED_TRACE(f->name());
        // The package is part of each message's full name and sets the C++ namespace that the
        // Proto alias stands for.
        EXPECT_EQ(f->package(), "com.belvatt.orlisk.protocol");
        EXPECT_EQ(f->syntax(), FileDescriptor::SYNTAX_PROTO3);
        EXPECT_EQ(f->enum_type_count(), 0);
        EXPECT_EQ(f->service_count(), 0);
        EXPECT_EQ(f->extension_count(), 0);

        std::vector<std::string> imports;
        for (int i = 0; i < f->dependency_count(); ++i) imports.push_back(f->dependency(i)->name());
        EXPECT_EQ(imports, s.imports);

        std::vector<std::string> names;
        for (int i = 0; i < f->message_type_count(); ++i) {
            const Descriptor* d = f->message_type(i);
            names.push_back(d->name());
            EXPECT_EQ(d->nested_type_count(), 0) << d->name();
            EXPECT_EQ(d->enum_type_count(), 0) << d->name();
            // An `optional` number in proto3 is stored as a one-member oneof and would be counted
            // here. Zero therefore also means that no single number in these files has presence,
            // which the other tests rely on when a zero is left out.
            EXPECT_EQ(d->oneof_decl_count(), 0) << d->name();
            if (d->field_count() == 0) ++fieldless;
            for (int j = 0; j < d->field_count(); ++j) {
                const FieldDescriptor* field = d->field(j);
                // Descriptors list fields in declaration order, so this demands the numbers 1, 2,
                // 3 and on without gaps. A new field goes at the end with the next number;
                // removing one from the middle fails here.
                EXPECT_EQ(field->number(), j + 1) << d->name() << "." << field->name();
                EXPECT_NE(field->type(), FieldDescriptor::TYPE_ENUM) << d->name() << "." << field->name();
                // Only repeated numbers and flags can be packed. Repeated strings and messages are
                // passed over, since asking for packing there would fail for a legal schema.
                if (field->is_repeated() && field->is_packable()) {
                    EXPECT_TRUE(field->is_packed()) << d->name() << "." << field->name();
                }
            }
        }
        // Vector equality covers length, content and order at once, so an extra, missing, renamed
        // or moved message fails here under the trace of its file.
        EXPECT_EQ(names, s.messages);
        messages += f->message_type_count();
    }
    // The seven files contribute 56, 16, 9, 7, 5, 4 and 3 messages, which makes 100.
    EXPECT_EQ(messages, 100);
    // The 27 are the 16 requests and 11 replies listed in the two fieldless tests above. A further
    // message without fields breaks this total and is a prompt to add it to the matching list.
    EXPECT_EQ(fieldless, 27);

    // Rewards are the shared record of the reward file, not a copy of it.
    EXPECT_EQ(Proto::GameEndDataMainStage::descriptor()->FindFieldByName("rewards")->message_type(),
              Proto::RewardData::descriptor());
    // The stage file refers to the same reward descriptor as the battle file. Pointer equality
    // holds only because both import the reward schema; a local message with identical fields
    // would have a descriptor of its own.
    EXPECT_EQ(Proto::CmdCompleteStageRspMsg::descriptor()->FindFieldByName("rewards")->message_type(),
              Proto::RewardData::descriptor());
}

}  // namespace
