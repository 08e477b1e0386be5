// Wire bodies byte for byte: what serialising writes, what parsing accepts, and what the parse
// helper and the text form add on top of protobuf.

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include "tests/support/Hex.h"

#include "CmdAccount.pb.h"
#include "CmdCurrency.pb.h"
#include "CmdDebug.pb.h"
#include "CmdEquip.pb.h"
#include "CmdHero.pb.h"
#include "CmdItem.pb.h"
#include "CmdPlayer.pb.h"
#include "CmdRedeem.pb.h"
#include "CmdReward.pb.h"
#include "CmdSetting.pb.h"
#include "CmdSkill.pb.h"
#include "CmdSystem.pb.h"
#include "engine/core/Log.h"
#include "game/protocol/MessageCodec.h"
#include "game/protocol/Proto.h"

using google::protobuf::Message;
using google::protobuf::util::MessageDifferencer;
namespace Proto = game::Proto;

using testsupport::FromHex;
using testsupport::ToHex;

namespace {


using Builder = std::function<std::unique_ptr<Message>()>;

// Returns a recipe, not a message: each call of the builder creates a fresh T and applies the fill
// to it. The table rows must be copyable, which a std::function is and a unique_ptr is not.
template <class T, class Fill>
Builder Make(Fill fill) {
    // The fill is captured by value because the builder runs long after this call has returned,
    // when the test body asks for its message.
    return [fill] {
        auto message = std::make_unique<T>();
        fill(*message);
        // The move converts the pointer to the base type and hands ownership to the caller;
        // Message has a virtual destructor, so deleting through it is correct.
        return std::unique_ptr<Message>(std::move(message));
    };
}

// A builder for a message with no field set, used where the body has zero length or nothing of the
// input is kept.
template <class T>
Builder Empty() {
    return [] { return std::unique_ptr<Message>(std::make_unique<T>()); };
}

// The name also becomes the last part of the test's name, so it has to be unique within the table
// and made of letters, digits and underscores. The hex is compared as text and must match ToHex's
// layout: upper-case pairs separated by single spaces.
struct ByteCase {
    const char* name;
    Builder build;
    const char* hex;  // the exact encoding of the built message
};

// GoogleTest finds this by argument-dependent lookup when it prints the parameter; without it a
// failing row would be shown as raw bytes of the struct.
void PrintTo(const ByteCase& c, std::ostream* os) { *os << c.name; }

// Encodings the server relies on, byte for byte: the built message serialises to exactly
// these bytes, and the bytes parse back to an equal message.
class KnownEncodings : public testing::TestWithParam<ByteCase> {};

TEST_P(KnownEncodings, SerialiseAndParseBothWays) {
    const ByteCase& c = GetParam();
    auto built = c.build();
    const std::string wire = built->SerializeAsString();
    EXPECT_EQ(ToHex(wire), c.hex);
    // The computed size must agree with what was really written.
    EXPECT_EQ(built->ByteSizeLong(), wire.size());

    // New() makes an empty message of the same concrete type, which this code knows only through
    // the base class; the caller owns the result.
    std::unique_ptr<Message> parsed(built->New());
    // Parsing starts from the table's hex, not from the bytes just written, so a serialiser fault
    // cannot hide a parser fault.
    ASSERT_TRUE(game::ParseBody(*parsed, FromHex(c.hex)));
    EXPECT_TRUE(MessageDifferencer::Equals(*parsed, *built)) << parsed->ShortDebugString();
}

// In each row a tag is the field number times 8 plus the wire type: 08 is field 1 as a varint, 12
// is field 2 with a length. Varints carry seven bits per byte, lowest first, with the high bit set
// on all but the last: 1000 is E8 07. A negative int32 is sign-extended to 64 bits first, which is
// why -1 takes ten bytes. Fields at their default value write nothing, so several rows have an
// empty body.
INSTANTIATE_TEST_SUITE_P(
    Wire, KnownEncodings,
    testing::Values(
        // System
        ByteCase{"HeartBeatServerTime1000",
                 Make<Proto::CmdHeartBeatRspMsg>([](auto& m) { m.set_servertime(1000); }), "08 E8 07"},
        ByteCase{"HeartBeatServerTime0", Empty<Proto::CmdHeartBeatRspMsg>(), ""},
        ByteCase{"HeartBeatRequest", Empty<Proto::CmdHeartBeatReqMsg>(), ""},
        ByteCase{"GetProtocolVersionRequest", Empty<Proto::CmdGetProtocolVersionReqMsg>(), ""},
        ByteCase{"PushTextOneRecordPerParameter",
                 Make<Proto::CmdPushTextRspMsg>([](auto& m) {
                     // Strings cannot be packed, so each parameter repeats the tag 12 with its own
                     // length.
                     m.set_textid(5);
                     m.add_params("a");
                     m.add_params("b");
                     m.set_showtype(1);
                 }),
                 "08 05 12 01 61 12 01 62 18 01"},
        // Conventions
        ByteCase{"RewardData",
                 Make<Proto::RewardData>([](auto& m) {
                     m.set_rewardtype(3);
                     m.set_rewardparam(1);
                     m.set_rewardnum(100);
                 }),
                 "08 03 10 01 18 64"},
        ByteCase{"RewardDataAllDefault", Empty<Proto::RewardData>(), ""},
        ByteCase{"RewardDataEquipPieceWithoutUid",
                 Make<Proto::RewardData>([](auto& m) {
                     m.set_rewardtype(6);
                     m.set_rewardparam(2);
                     m.set_rewardnum(1);
                 }),
                 "08 06 10 02 18 01"},
        ByteCase{"NegativeInt32TakesTenBytes",
                 Make<Proto::CmdGetProtocolVersionRspMsg>([](auto& m) { m.set_version(-1); }),
                 "08 FF FF FF FF FF FF FF FF FF 01"},
        ByteCase{"RepeatedInt64IsPacked",
                 Make<Proto::CmdPushUpdateItemRspMsg>([](auto& m) {
                     // Numbers in a list share one record: tag 1A, a length of 2 bytes, then the
                     // values without tags of their own.
                     m.add_removeitems(1);
                     m.add_removeitems(2);
                 }),
                 "1A 02 01 02"},
        ByteCase{"NonAsciiStringLengthCountsBytes",
                 Make<Proto::CmdChangePlayerNameReqMsg>([](auto& m) { m.set_name("\xE8\x8B\xB1\xE9\x9B\x84"); }),
                 "0A 06 E8 8B B1 E9 9B 84"},
        ByteCase{"AssistHeroTwoByteTag",
                 Make<Proto::AssistHeroData>([](auto& m) { m.set_leaderskilllevel(5); }), "98 01 05"},
        // Account
        ByteCase{"LoginWithoutPasswordCarriesOnlyTheName",
                 Make<Proto::CmdLoginReqMsg>([](auto& m) { m.set_accountname("abc"); }), "0A 03 61 62 63"},
        ByteCase{"LoginSdkReplyNotInMaintenance", Empty<Proto::CmdLoginSdkBelvattRspMsg>(), ""},
        // Items
        ByteCase{"ItemStackOfZeroLeavesCountOut",
                 Make<Proto::ItemData>([](auto& m) {
                     // The count is not set. A zero count would give the same bytes, so a reader
                     // cannot tell the two apart.
                     m.set_itemuid(1);
                     m.set_itemid(2);
                 }),
                 "08 01 10 02"},
        // Heroes
        ByteCase{"AssistHeroUidAndLeaderSkillLevel",
                 Make<Proto::AssistHeroData>([](auto& m) {
                     // The skill level is field 19, and 19 * 8 = 152 no longer fits in seven bits,
                     // so its tag takes two bytes, 98 01. Field 16 is the first to need this, as
                     // the next row shows with 80 01.
                     m.set_herouid(7);
                     m.set_leaderskilllevel(3);
                 }),
                 "10 07 98 01 03"},
        ByteCase{"AssistHeroField16",
                 Make<Proto::AssistHeroData>([](auto& m) { m.set_accustrengthen(1); }), "80 01 01"},
        ByteCase{"HeroSkillLevelsPacked",
                 Make<Proto::HeroData>([](auto& m) {
                     // Field 7 as a packed list has the tag 3A. The same list unpacked uses 38 and
                     // is covered among the accepted inputs.
                     m.set_herouid(1);
                     m.add_skilllevels(1);
                     m.add_skilllevels(2);
                     m.add_skilllevels(3);
                 }),
                 "08 01 3A 03 01 02 03"},
        ByteCase{"HeroGiftTaken",
                 Make<Proto::HeroData>([](auto& m) {
                     m.set_herouid(1);
                     m.set_gift(true);
                 }),
                 "08 01 40 01"},
        ByteCase{"TeamHeroOrderPacked",
                 Make<Proto::HeroTeamData>([](auto& m) {
                     // The length counts bytes, not elements: 5 takes one byte and 300 takes two
                     // (AC 02), so two entries give a length of 3.
                     m.add_heroorder(5);
                     m.add_heroorder(300);
                 }),
                 "1A 03 05 AC 02"},
        ByteCase{"TeamAssistPositionZeroIsAnEmptyElement",
                 Make<Proto::HeroTeamData>([](auto& m) { m.add_heroes(); }), "12 00"},
        ByteCase{"TeamAssistPositionTwo",
                 Make<Proto::HeroTeamData>([](auto& m) { m.add_heroes()->set_pos(2); }), "12 02 08 02"},
        ByteCase{"HeroLoadWithDefaultTeamInfo",
                 Make<Proto::CmdLoadHeroDataRspMsg>([](auto& m) { m.mutable_heroteaminfodata(); }), "1A 00"},
        ByteCase{"AssistInfoNoSkip", Empty<Proto::CmdGetAssistInfoReqMsg>(), ""},
        ByteCase{"AssistInfoAskSkip",
                 Make<Proto::CmdGetAssistInfoReqMsg>([](auto& m) { m.set_askskip(true); }), "08 01"},
        // Equipment
        ByteCase{"UpLevelEquipMaterialPacked",
                 Make<Proto::CmdUpLevelEquipReqMsg>([](auto& m) {
                     // Two kinds of list in one body: the numeric material is packed into a single
                     // record, while each item material is a nested message with its own tag 1A
                     // and length 4.
                     m.set_equipuid(5);
                     m.add_material(7);
                     m.add_material(300);
                     auto* item = m.add_itemmaterial();
                     item->set_itemid(3);
                     item->set_itemnum(2);
                 }),
                 "08 05 12 03 07 AC 02 1A 04 08 03 10 02"},
        ByteCase{"BreakLimitSingleMaterial",
                 Make<Proto::CmdBreakLimitEquipReqMsg>([](auto& m) {
                     // Here the material is a single number, not a list, so it is a plain varint
                     // (10 0A) with no length in front.
                     m.set_equipuid(9);
                     m.set_material(10);
                 }),
                 "08 09 10 0A"},
        ByteCase{"UnequipWritesHeroAndSlotOnly",
                 Make<Proto::CmdEquipEquipReqMsg>([](auto& m) {
                     // Nothing but the hero and the slot is set, and whatever stays at its default
                     // takes no bytes.
                     m.set_herouid(12);
                     m.set_slot(3);
                 }),
                 "08 0C 10 03"},
        ByteCase{"UnlockWritesOnlyThePiece",
                 Make<Proto::CmdLockEquipReqMsg>([](auto& m) { m.set_equipuid(9); }), "08 09"},
        ByteCase{"Lock",
                 Make<Proto::CmdLockEquipReqMsg>([](auto& m) {
                     // Compare the unlock row above: a false flag is left out, so the two requests
                     // differ just by the trailing 10 01.
                     m.set_equipuid(9);
                     m.set_locked(true);
                 }),
                 "08 09 10 01"},
        ByteCase{"IdentifyFirstSubStat",
                 Make<Proto::CmdIdentifyEquipReqMsg>([](auto& m) { m.set_equipuid(9); }), "08 09"},
        ByteCase{"RefineFirstSubStat",
                 Make<Proto::CmdRefineEquipReqMsg>([](auto& m) { m.set_equipuid(9); }), "08 09"},
        ByteCase{"UpStarReplyWithDefaultPiece",
                 Make<Proto::CmdUpStarEquipRspMsg>([](auto& m) { m.mutable_equip(); }), "0A 00"},
        ByteCase{"UpStarReplyWithoutPiece", Empty<Proto::CmdUpStarEquipRspMsg>(), ""},
        ByteCase{"EquipPushWithEmptyLists", Empty<Proto::CmdPushUpdateEquipRspMsg>(), ""},
        // Skills
        ByteCase{"ActivateSkillSlotZero",
                 Make<Proto::CmdActivateSkillReqMsg>([](auto& m) { m.set_herouid(12); }), "08 0C"},
        ByteCase{"LevelUpSkillSlotZero",
                 Make<Proto::CmdLevelUpSkillReqMsg>([](auto& m) { m.set_herouid(12); }), "08 0C"},
        // Player
        ByteCase{"LoadPlayerRequest", Empty<Proto::CmdLoadPlayerDataReqMsg>(), ""},
        ByteCase{"LoadPlayerReply",
                 Make<Proto::CmdLoadPlayerDataRspMsg>([](auto& m) {
                     // Asking for the mutable record is what creates it, even if nothing is set
                     // afterwards, as the next row shows with 0A 00. The length 0F covers the 15
                     // bytes of the nested fields: 3 for the id, 5 for the name, 2 for the level,
                     // 2 for the flag and 3 for the home hero.
                     auto* p = m.mutable_player();
                     p->set_id(10001);
                     p->set_name("Ann");
                     p->set_level(5);
                     p->set_namechanged(true);
                     p->set_homeheroid(1001);
                 }),
                 "0A 0F 08 91 4E 12 03 41 6E 6E 18 05 40 01 48 E9 07"},
        ByteCase{"LoadPlayerReplyWithDefaultRecord",
                 Make<Proto::CmdLoadPlayerDataRspMsg>([](auto& m) { m.mutable_player(); }), "0A 00"},
        ByteCase{"ChangeAvatar", Make<Proto::CmdChangeAvatarReqMsg>([](auto& m) { m.set_avatar(1000); }),
                 "08 E8 07"},
        ByteCase{"PlayerLevelWithZeroExp",
                 Make<Proto::CmdPushPlayerLevelRspMsg>([](auto& m) { m.set_level(12); }), "08 0C"},
        ByteCase{"EmptySignature", Empty<Proto::CmdChangeSignatureReqMsg>(), ""},
        // Settings
        ByteCase{"SaveBattleSetting",
                 Make<Proto::CmdSaveBattleSettingReqMsg>([](auto& m) {
                     // Floats are four bytes, lowest first, under wire type 5: 1.0 is 3F800000 and
                     // so appears as 00 00 80 3F. The volumes are fields 6 and 7, giving the tags
                     // 35 and 3D.
                     m.set_showhint(true);
                     m.set_confirmskill(true);
                     m.set_bgmvolume(1.0f);
                     m.set_soundvolume(0.5f);
                 }),
                 "18 01 28 01 35 00 00 80 3F 3D 00 00 00 3F"},
        // Debug
        ByteCase{"LoadDebugCommandsRequest", Empty<Proto::CmdLoadDebugCmdDataReqMsg>(), ""},
        ByteCase{"DebugEnabledWithoutCommands",
                 Make<Proto::CmdLoadDebugCmdDataRspMsg>([](auto& m) { m.set_enabled(true); }), "10 01"},
        ByteCase{"DebugCommandsBeforeEnabled",
                 Make<Proto::CmdLoadDebugCmdDataRspMsg>([](auto& m) {
                     // Each command is a nested message inside a record of its own, so the outer
                     // length 3 covers the inner tag, length and letter. Both come before the flag
                     // because fields are written in number order.
                     m.add_commands()->set_command("a");
                     m.add_commands()->set_command("b");
                     m.set_enabled(true);
                 }),
                 "0A 03 0A 01 61 0A 03 0A 01 62 10 01"},
        ByteCase{"DebugInfoKeepsEmptyLine",
                 Make<Proto::CmdPushDebugInfoRspMsg>([](auto& m) {
                     // An empty string in a list is still an element and is written as 0A 00,
                     // unlike an empty single string, which is left out.
                     m.add_message("");
                     m.add_message("ok");
                 }),
                 "0A 00 0A 02 6F 6B"},
        ByteCase{"LoadDebugContentOfItems",
                 Make<Proto::CmdLoadDebugContentDataReqMsg>([](auto& m) { m.set_contenttype(1); }), "08 01"}),
    [](const testing::TestParamInfo<ByteCase>& info) { return std::string(info.param.name); });

// One input and the message it must read as. The expected message also supplies the type to parse
// into, so a row needs no separate type field. The naming rules for test names apply here too.
struct ParseCase {
    const char* name;
    const char* input;
    Builder expected;  // what the input reads as
};

// Shows the row's name in failure output, as for the byte cases.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

// Inputs that are not the canonical encoding but must read as a given message: unpacked lists,
// fields the schema skips, fields under another wire type, repeated occurrences.
class AcceptedInput : public testing::TestWithParam<ParseCase> {};

TEST_P(AcceptedInput, ReadsAsTheExpectedMessage) {
    const ParseCase& c = GetParam();
    auto expected = c.expected();
    // An empty message of the expected type, so the result holds nothing but what the input
    // supplied.
    std::unique_ptr<Message> parsed(expected->New());
    ASSERT_TRUE(game::ParseBody(*parsed, FromHex(c.input)));
    // The comparison also covers unknown fields, so a skipped field that was still being carried
    // along would make the two differ.
    EXPECT_TRUE(MessageDifferencer::Equals(*parsed, *expected)) << parsed->ShortDebugString();
    // Written again, nothing of the input's oddities survives.
    EXPECT_EQ(ToHex(parsed->SerializeAsString()), ToHex(expected->SerializeAsString()));
}

// A field whose wire type does not fit its declaration is treated like an unknown one: 0A 01 05 is
// field 1 with a length, where a varint is declared, so the version stays 0. The same happens to
// 30 01, a varint under the number of a float volume. The fields around a skipped one are still
// read.
INSTANTIATE_TEST_SUITE_P(
    Wire, AcceptedInput,
    testing::Values(
        ParseCase{"EmptyBodyIsTheDefaultHeartBeat", "", Empty<Proto::CmdHeartBeatRspMsg>()},
        ParseCase{"EmptyCurrencyPushZeroesEveryBalance", "", Empty<Proto::CmdPushUpdateCurrencyRspMsg>()},
        ParseCase{"EmptyItemLoad", "", Empty<Proto::CmdLoadItemDataRspMsg>()},
        ParseCase{"RewardFromEmptyInput", "", Empty<Proto::RewardData>()},
        ParseCase{"UnpackedInt64List", "18 01 18 02",
                  Make<Proto::CmdPushUpdateItemRspMsg>([](auto& m) {
                      // The tag 18 is field 3 as a varint, repeated once per element, where the
                      // serialiser would write a single 1A record.
                      m.add_removeitems(1);
                      m.add_removeitems(2);
                  })},
        ParseCase{"MixedPackedAndUnpacked", "18 01 1A 01 02",
                  Make<Proto::CmdPushUpdateItemRspMsg>([](auto& m) {
                      // Both forms may be mixed in one body. Elements are appended in the order
                      // they arrive, so the lone 1 comes before the packed 2.
                      m.add_removeitems(1);
                      m.add_removeitems(2);
                  })},
        ParseCase{"UnpackedSkillLevels", "08 01 38 01 38 02 38 03",
                  Make<Proto::HeroData>([](auto& m) {
                      // Three separate 38 records after the hero's uid make one list of three
                      // levels.
                      m.set_herouid(1);
                      m.add_skilllevels(1);
                      m.add_skilllevels(2);
                      m.add_skilllevels(3);
                  })},
        ParseCase{"UnpackedUpLevelRemovals", "18 04 18 05",
                  Make<Proto::CmdUpLevelEquipRspMsg>([](auto& m) {
                      m.add_removeequips(4);
                      m.add_removeequips(5);
                  })},
        ParseCase{"UnpackedEquipPushRemovals", "18 04 1A 01 05",
                  Make<Proto::CmdPushUpdateEquipRspMsg>([](auto& m) {
                      // The first removal comes unpacked and the second as a packed list of one;
                      // neither replaces the other.
                      m.add_removeequips(4);
                      m.add_removeequips(5);
                  })},
        ParseCase{"UnpackedLevelUpMaterial", "08 05 10 07 10 AC 02",
                  Make<Proto::CmdUpLevelEquipReqMsg>([](auto& m) {
                      // The second element takes two bytes (AC 02 is 300), so the parser must read
                      // whole varints between the repeated tags.
                      m.set_equipuid(5);
                      m.add_material(7);
                      m.add_material(300);
                  })},
        ParseCase{"AssistHeroGapsAreSkipped", "08 05 10 07 18 01 28 01 40 01",
                  Make<Proto::AssistHeroData>([](auto& m) { m.set_herouid(7); })},
        ParseCase{"UpLevelReplyFieldTwoIsSkipped", "10 07 20 03",
                  Make<Proto::CmdUpLevelEquipRspMsg>([](auto& m) { m.set_uplevelsucces(3); })},
        ParseCase{"Int32UnderWireTypeTwoIsSkipped", "0A 01 05", Empty<Proto::CmdGetProtocolVersionRspMsg>()},
        ParseCase{"SettingFieldsOneAndTwoAndVarintVolumeAreSkipped", "08 01 10 01 30 01 18 01",
                  Make<Proto::CmdLoadSettingDataRspMsg>([](auto& m) { m.set_showhint(true); })},
        ParseCase{"LaterScalarOccurrenceWins", "08 05 08 06",
                  Make<Proto::CmdPushHeroExpRspMsg>([](auto& m) { m.set_heroexp(6); })},
        ParseCase{"TwoOccurrencesOfAMessageFieldMerge", "0A 02 08 05 0A 04 18 07 08 09",
                  Make<Proto::CmdLoadPlayerDataRspMsg>([](auto& m) {
                      // The first record holds id 5, the second level 7 and id 9. They are merged
                      // field by field: the later id wins and the level is added, whereas a plain
                      // replacement would only look the same because the second record repeats the
                      // id.
                      m.mutable_player()->set_id(9);
                      m.mutable_player()->set_level(7);
                  })},
        ParseCase{"PlayerInfoPushWithoutName", "10 05",
                  Make<Proto::CmdPushPlayerInfoRspMsg>([](auto& m) { m.set_avatar(5); })},
        ParseCase{"FailedSdkLoginHasNoToken", "08 00",
                  Empty<Proto::CmdPushLoginSdkBelvattResultRspMsg>()},
        ParseCase{"EmptyReplyAcceptsAnyWellFormedBody", "08 01 12 02 61 62",
                  Empty<Proto::CmdSaveHeroTeamRspMsg>()}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(WireMessages, PresentDefaultSubMessageIsNotNone) {
    // This form of the helper returns an optional, so each result is asserted before it is
    // dereferenced.
    auto present = game::ParseBody<Proto::CmdLoadPlayerDataRspMsg>(FromHex("0A 00"));
    ASSERT_TRUE(present);
    // A record of length zero still marks the field as present, though every value in it is a
    // default. Code that has to tell the two apart must ask has_player(), because player() gives
    // default values in both cases.
    EXPECT_TRUE(present->has_player());
    EXPECT_EQ(present->player().id(), 0);
    EXPECT_EQ(present->player().name(), "");

    // An empty body is a successful parse of a message without the record, not a failure.
    auto none = game::ParseBody<Proto::CmdLoadPlayerDataRspMsg>("");
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->has_player());

    // The same distinction for field 3 of the hero reply.
    auto teamInfo = game::ParseBody<Proto::CmdLoadHeroDataRspMsg>(FromHex("1A 00"));
    ASSERT_TRUE(teamInfo);
    EXPECT_TRUE(teamInfo->has_heroteaminfodata());
    EXPECT_EQ(teamInfo->heroteaminfodata().battleteamid(), 0);

    auto noEquip = game::ParseBody<Proto::CmdBreakLimitEquipRspMsg>("");
    ASSERT_TRUE(noEquip);
    EXPECT_FALSE(noEquip->has_equip());
}

TEST(WireMessages, UnknownFieldsAreDroppedAtEveryDepth) {
    // Field 5 (varint) and field 7 (bytes) beside the reply's two fields; field 15 inside the
    // player record.
    const std::string reply = FromHex("08 06 10 14 28 09 3A 02 01 02");
    // The inner 78 01 is field 15 with the value 1; the outer length 04 counts it.
    const std::string nested = FromHex("0A 04 08 05 78 01");

    // Protobuf alone keeps them and writes them back out.
    Proto::CmdLevelUpHeroRspMsg raw;
    // This shows that the removal comes from the helper and not from protobuf. The bytes match
    // exactly because unknown fields are written after the known ones, which is where the input
    // has them.
    ASSERT_TRUE(raw.ParseFromString(reply));
    EXPECT_EQ(raw.SerializeAsString(), reply);

    auto levelUp = game::ParseBody<Proto::CmdLevelUpHeroRspMsg>(reply);
    ASSERT_TRUE(levelUp);
    EXPECT_EQ(levelUp->level(), 6);
    EXPECT_EQ(levelUp->heroexp(), 20);
    // Both known values survive while the varint and the bytes field after them are gone.
    EXPECT_EQ(ToHex(levelUp->SerializeAsString()), "08 06 10 14");

    auto player = game::ParseBody<Proto::CmdLoadPlayerDataRspMsg>(nested);
    ASSERT_TRUE(player);
    // The outer length has to shrink from 04 to 02 along with the content, so lengths are computed
    // anew from what is left.
    EXPECT_EQ(ToHex(player->SerializeAsString()), "0A 02 08 05");

    // Inside list elements, two levels down: a hero's equipment entry carries field 9.
    auto heroes = game::ParseBody<Proto::CmdLoadHeroDataRspMsg>(FromHex("0A 08 08 01 2A 04 08 02 48 01"));
    ASSERT_TRUE(heroes);
    // Dropping two bytes in the innermost record changes both lengths above it, 04 to 02 and 08 to
    // 06.
    EXPECT_EQ(ToHex(heroes->SerializeAsString()), "0A 06 08 01 2A 02 08 02");
}

TEST(WireMessages, ParsingReplacesWhatTheMessageHeld) {
    Proto::CmdLoadItemDataRspMsg items;
    // The message starts with one item so that leftovers would show: if parsing merged into it,
    // the list would end up with two entries.
    items.add_items()->set_itemuid(1);
    ASSERT_TRUE(game::ParseBody(items, FromHex("0A 02 08 02")));
    // Asserted before the element is read, since items(0) needs a list that is not empty.
    ASSERT_EQ(items.items_size(), 1);
    EXPECT_EQ(items.items(0).itemuid(), 2);
}

TEST(WireMessages, MalformedInputIsAFailedParse) {
    // The inputs in numbers: 0A 05 announces five bytes and two follow; FF has its continuation
    // bit set but is the last byte; 35 needs four bytes and gets two; 0C closes a group for field
    // 1 that was never opened.
    struct Case {
        const char* name;
        const char* input;
    } cases[] = {
        {"length beyond the input", "0A 05 08 01"},
        {"truncated varint", "08 FF"},
        {"field number 0", "00 01"},
        {"truncated fixed32", "35 00 00"},
        {"unmatched end group", "0C"},
        // Debian's protobuf refuses a string field that is not UTF-8.
        {"string field not UTF-8", "0A 01 FF"},
    };
    // Has to exist before the first parse, since the report is written while parsing. The count at
    // the end spans the whole table, so no row but the last may log such an error.
    engine::LogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(game::ParseBody<Proto::CmdLoginRspMsg>(FromHex(c.input)).has_value());
    }
    // Protobuf's own report of the bad string went to the program's log.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "UTF-8"), 1);
}

TEST(WireMessages, NegativeZeroVolumeIsLeftOutOnceNormalised) {
    Proto::CmdSaveBattleSettingReqMsg save;
    // Three volumes for three outcomes: a negative zero, an ordinary value that must pass through
    // unchanged, and a NaN.
    save.set_bgmvolume(-0.0f);
    save.set_soundvolume(0.25f);
    save.set_uisoundvolume(std::numeric_limits<float>::quiet_NaN());
    // Protobuf writes -0.0 as a value; NaN is written as well.
    EXPECT_EQ(ToHex(save.SerializeAsString()), "35 00 00 00 80 3D 00 00 80 3E 45 00 00 C0 7F");

    // The sign is removed in place. The volume is then a plain zero, which is the default, so the
    // whole field (35 and its four bytes) disappears from the encoding.
    game::NormalizeNegativeZeros(save);
    // The sign bit is checked directly because -0.0 == 0.0 is true and a comparison would pass
    // even without the call.
    EXPECT_FALSE(std::signbit(save.bgmvolume()));
    EXPECT_EQ(ToHex(save.SerializeAsString()), "3D 00 00 80 3E 45 00 00 C0 7F");

    // A NaN volume does not equal its own copy.
    Proto::CmdSaveBattleSettingReqMsg copy = save;
    // A NaN is unequal to itself, so comparing whole messages is no way to detect a change in
    // settings that contain one.
    EXPECT_FALSE(MessageDifferencer::Equals(save, copy));

    // Protobuf counts a -0.0 volume as set, so it differs from 0.0 until normalised.
    Proto::CmdLoadSettingDataRspMsg zero, negativeZero;
    // One message is left untouched and the other gets a negative zero, so this volume is the sole
    // difference between them.
    negativeZero.set_bgmvolume(-0.0f);
    EXPECT_FALSE(MessageDifferencer::Equals(zero, negativeZero));
    game::NormalizeNegativeZeros(negativeZero);
    EXPECT_TRUE(MessageDifferencer::Equals(zero, negativeZero));
}

TEST(WireMessages, ZeroLengthSettingReplyIsSilent) {
    auto settings = game::ParseBody<Proto::CmdLoadSettingDataRspMsg>("");
    // A body of zero length is a valid reply: the parse succeeds and each switch and volume reads
    // as false or 0.
    ASSERT_TRUE(settings);
    EXPECT_FALSE(settings->showhint() || settings->showvalid() || settings->confirmskill());
    EXPECT_EQ(settings->bgmvolume(), 0.0f);
    EXPECT_EQ(settings->soundvolume(), 0.0f);
    EXPECT_EQ(settings->uisoundvolume(), 0.0f);
}

TEST(TextForm, IsOneLineOfJsonWithDeclaredNames) {
    Proto::CmdLoadHeroDataRspMsg load;
    auto* hero = load.add_heroes();
    // This value needs 64 bits. JSON writes int64 as a quoted string, because many readers hold
    // numbers as doubles, which are exact only up to 2^53; the int32 hero id stays a bare number.
    hero->set_herouid(1234567890123LL);
    hero->set_heroid(1001);
    hero->add_skilllevels(1);
    hero->add_skilllevels(2);
    // Present but empty, so it is printed as {} and not left out.
    load.mutable_heroteaminfodata();
    // Setting a field to its default is the same as not setting it, so heroExp does not appear in
    // the text.
    load.set_heroexp(0);
    EXPECT_EQ(game::TextForm(load),
              R"({"heroes":[{"heroUid":"1234567890123","heroId":1001,"skillLevels":[1,2]}],)"
              R"("heroTeamInfoData":{}})");

    Proto::CmdPushTextRspMsg text;
    // A real newline goes in and the two characters \n come out, which keeps a message on one line
    // of the log whatever its text contains.
    text.add_params("line\nbreak");
    EXPECT_EQ(game::TextForm(text), R"({"params":["line\nbreak"]})");
    EXPECT_EQ(game::TextForm(Proto::CmdHeartBeatReqMsg()), "{}");
}

TEST(TextForm, SecretsNeverReachTheLog) {
    Proto::CmdLoginReqMsg login;
    login.set_accountname("player1");
    // The mask has a fixed text, so it does not reveal the length of the value; the account name
    // beside it stays readable.
    login.set_password("c2VjcmV0");
    EXPECT_EQ(game::TextForm(login), R"({"accountName":"player1","password":"***"})");

    Proto::CmdLoginWithTokenRspMsg session;
    session.set_token("abc123");
    // Masking is per field: the token is hidden but the success flag is still printed.
    session.set_success(true);
    EXPECT_EQ(game::TextForm(session), R"({"token":"***","success":true})");

    Proto::CmdRedeemCodeReqMsg redeem;
    // The code is the one field set here, and its name is still printed so that a log shows one
    // was sent.
    redeem.set_code("GIFT-2026");
    EXPECT_EQ(game::TextForm(redeem), R"({"code":"***"})");

    Proto::CmdExecuteDebugCmdReqMsg pay, other;
    // For a command the decision depends on the content, not on the field: /pay keeps its first
    // word and has all its arguments replaced, while other commands, such as the /additem below,
    // are printed in full.
    pay.set_command("/pay 3 ORD20260101");
    other.set_command("/additem 1001 5");
    EXPECT_EQ(game::TextForm(pay), R"({"command":"/pay ***"})");
    EXPECT_EQ(game::TextForm(other), R"({"command":"/additem 1001 5"})");

    // Masking works on a copy: the message itself is untouched, and an empty token stays out.
    EXPECT_EQ(login.password(), "c2VjcmV0");
    // An empty token is left out like any other default. Printing the mask for it would suggest
    // that a token had been received.
    EXPECT_EQ(game::TextForm(Proto::CmdPushLoginSdkBelvattResultRspMsg()), "{}");
}

}  // namespace
