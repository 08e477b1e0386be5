// The player's own record and its settings: the name (the first naming and the first rename
// are free, every later rename costs 200 子玉), the signature, the avatar, the support hero, the hero of the
// main screen, the card of another player, the battle and sound settings, and the redeem
// codes the account file lists.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include <google/protobuf/descriptor.h>

#include "CmdHero.pb.h"
#include "CmdPlayer.pb.h"
#include "CmdRedeem.pb.h"
#include "CmdSetting.pb.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/CommandPolicy.h"
#include "tools/localserver/SandboxGrants.h"
#include "tools/localserver/rules/TextChecks.h"

namespace localserver {

namespace CmdCode = game::CmdCode;

namespace {

// Both widths are measured in letters as TextChecks counts them, not in bytes.
constexpr int32_t kNameWidth = 14;
constexpr int32_t kSignatureWidth = 100;
constexpr int64_t kRenameCoin = 200;
constexpr int32_t kCoin = 1;
constexpr int32_t kFreeAvatar = 1000;  // the protagonist's head, everyone's from the start
// Redeeming answers with codes of its own: 3001 for a code that is not listed, 3002 for one used
// before.
constexpr int16_t kRedeemInvalid = 3001;
constexpr int16_t kRedeemUsed = 3002;

// The player's record inside the kept load message; the handlers write through this reference,
// which changes the state directly.
Proto::PlayerData& Me(Turn& turn) { return *turn.state.Get<Proto::CmdLoadPlayerDataRspMsg>().mutable_player(); }

// ---- another player's card ------------------------------------------------------------------

namespace pb = google::protobuf;

// Finds a field by name in a message of any type, which lets one routine read friends, requests
// and ranking rows alike. The first name that exists as a single field of the wanted type wins; a
// repeated field or another type is passed over, and null means none fits.
const pb::FieldDescriptor* FieldOf(const pb::Message& m, std::initializer_list<const char*> names,
                                   pb::FieldDescriptor::CppType type) {
    for (const char* name : names) {
        const pb::FieldDescriptor* field = m.GetDescriptor()->FindFieldByName(name);
        if (field && !field->is_repeated() && field->cpp_type() == type) return field;
    }
    return nullptr;
}

// Tries 32 bits, then 64, because protobuf's reflection getters must match the field's type. A
// missing field reads as 0, the same as a field holding 0, so callers who need the difference must
// ask FieldOf.
int64_t IntField(const pb::Message& m, std::initializer_list<const char*> names) {
    if (const auto* f = FieldOf(m, names, pb::FieldDescriptor::CPPTYPE_INT32)) return m.GetReflection()->GetInt32(m, f);
    if (const auto* f = FieldOf(m, names, pb::FieldDescriptor::CPPTYPE_INT64)) return m.GetReflection()->GetInt64(m, f);
    return 0;
}

// A missing field gives an empty string, which FillFrom treats as still lacking.
std::string TextField(const pb::Message& m, std::initializer_list<const char*> names) {
    const auto* f = FieldOf(m, names, pb::FieldDescriptor::CPPTYPE_STRING);
    return f ? m.GetReflection()->GetString(m, f) : std::string();
}

// Fills what the card still lacks from a record that names the player (a friend, a request, a
// leaderboard row, a lender, a card kept before).
void FillFrom(const pb::Message& record, Proto::PlayerInfoData& card) {
    // A field is written just while it is empty or 0, so the record visited first wins: a card at
    // level 30 keeps it when a later record says 28. Names that follow one another in a list are
    // alternative spellings in different records.
    if (card.name().empty()) card.set_name(TextField(record, {"name", "playerName"}));
    if (card.level() == 0) card.set_level(static_cast<int32_t>(IntField(record, {"level", "playerLevel"})));
    if (card.avatar() == 0) card.set_avatar(static_cast<int32_t>(IntField(record, {"avatar"})));
    if (card.signature().empty()) card.set_signature(TextField(record, {"signature"}));
    // The hero's id guards its level and rank too, so the three are taken from one record and
    // never mixed from two heroes.
    if (card.assistheroid() == 0) {
        // Some records hold the hero as a sub-message, others as flat fields. An unset sub-message
        // would read as zeros, so HasField is asked first and the flat fields are tried instead.
        if (const auto* lent = FieldOf(record, {"assistHero"}, pb::FieldDescriptor::CPPTYPE_MESSAGE);
            lent && record.GetReflection()->HasField(record, lent)) {
            const pb::Message& hero = record.GetReflection()->GetMessage(record, lent);
            card.set_assistheroid(static_cast<int32_t>(IntField(hero, {"heroId"})));
            card.set_assistherolevel(static_cast<int32_t>(IntField(hero, {"level"})));
            card.set_assistheroranklv(static_cast<int32_t>(IntField(hero, {"rankLv"})));
        } else if (const int64_t heroId = IntField(record, {"assistHeroId"}); heroId != 0) {
            card.set_assistheroid(static_cast<int32_t>(heroId));
            card.set_assistherolevel(static_cast<int32_t>(IntField(record, {"assistHeroLevel"})));
            card.set_assistheroranklv(static_cast<int32_t>(IntField(record, {"assistHeroRankLv"})));
        }
    }
}

// Walks every record of `m` and its sub-messages that names `playerId`.
bool Collect(const pb::Message& m, int64_t playerId, Proto::PlayerInfoData& card) {
    bool found = false;
    // FieldOf is asked first because IntField gives 0 for a missing field; otherwise a search for
    // id 0 would match every message without a playerId.
    if (FieldOf(m, {"playerId"}, pb::FieldDescriptor::CPPTYPE_INT64) && IntField(m, {"playerId"}) == playerId) {
        // The walk goes on after a match, into this record's own sub-messages and the ones after
        // it, since each may add something the card still lacks.
        FillFrom(m, card);
        found = true;
    }
    const pb::Descriptor* type = m.GetDescriptor();
    const pb::Reflection* reflection = m.GetReflection();
    for (int i = 0; i < type->field_count(); ++i) {
        const pb::FieldDescriptor* field = type->field(i);
        if (field->cpp_type() != pb::FieldDescriptor::CPPTYPE_MESSAGE) continue;
        if (field->is_repeated()) {
            // |= has no short circuit, so Collect runs for each element even when an earlier one
            // matched.
            for (int k = 0; k < reflection->FieldSize(m, field); ++k)
                found |= Collect(reflection->GetRepeatedMessage(m, field, k), playerId, card);
        } else if (reflection->HasField(m, field)) {
            found |= Collect(reflection->GetMessage(m, field), playerId, card);
        }
    }
    return found;
}

// Takes an id written as a number or as text, so 1001 and "1001" are the same player. Text that
// stoll cannot read, or a number out of range, gives 0.
int64_t IdOf(const nlohmann::json& value) {
    if (value.is_number_integer()) return value.get<int64_t>();
    if (value.is_string()) {
        try {
            return std::stoll(value.get<std::string>());
        } catch (const std::exception&) {
        }
    }
    return 0;
}

// The card of one of the account file's other players ("players" of its sandbox part).
bool FromWorld(const nlohmann::json& extra, int64_t playerId, Proto::PlayerInfoData& card) {
    // Overwrites the card instead of filling gaps, so it has to run before any Collect, as CardOf
    // does. The first entry with the id is used.
    const auto players = extra.find("players");
    if (players == extra.end() || !players->is_array()) return false;
    for (const auto& p : *players) {
        if (!p.is_object() || IdOf(p.value("playerId", nlohmann::json())) != playerId) continue;
        // Both readers test for the key first, because [] on a constant JSON object must not be
        // given a missing one. A missing or mistyped value becomes 0 or empty text, which later
        // records can still fill.
        auto number = [&p](const char* key) { return p.contains(key) && p[key].is_number_integer() ? p[key].get<int32_t>() : 0; };
        auto text = [&p](const char* key) { return p.contains(key) && p[key].is_string() ? p[key].get<std::string>() : std::string(); };
        card.set_name(text("name"));
        card.set_level(number("level"));
        card.set_avatar(number("avatar"));
        card.set_signature(text("signature"));
        card.set_assistheroid(number("assistHeroId"));
        card.set_assistherolevel(number("assistHeroLevel"));
        card.set_assistheroranklv(number("assistHeroRankLv"));
        return true;
    }
    return false;
}

// The player's own card comes straight from the own record. For anyone else the card is pieced
// together, earlier sources taking precedence: the account file's players, the kept cards, then
// the other kept messages in the order of AllCommands.
Proto::PlayerInfoData CardOf(Turn& turn, int64_t playerId) {
    Proto::PlayerInfoData card;
    card.set_playerid(playerId);
    const Proto::PlayerData& me = Me(turn);
    if (playerId == me.id()) {
        card.set_name(me.name());
        card.set_level(me.level());
        card.set_avatar(me.avatar());
        card.set_signature(me.signature());
        // The support hero is stored by uid and looked up among the player's heroes; if it is not
        // found, the three hero fields stay 0.
        if (const Proto::HeroData* assist = FindHero(turn.state, me.assistherouid())) {
            card.set_assistheroid(assist->heroid());
            card.set_assistherolevel(assist->level());
            card.set_assistheroranklv(assist->ranklv());
        }
        return card;
    }
    bool found = FromWorld(turn.state.extra, playerId, card);
    // The card kept from the account file first, then every other record that names the player.
    if (const pb::Message* kept = turn.state.Find(CmdCode::LoadPlayerInfo)) found |= Collect(*kept, playerId, card);
    for (const auto& command : game::AllCommands()) {
        // The kept cards were walked just above, and the own record belongs to the player whose
        // card was answered earlier.
        if (command.id == CmdCode::LoadPlayerInfo || command.id == CmdCode::LoadPlayerData) continue;
        if (const pb::Message* slot = turn.state.Find(command.id)) found |= Collect(*slot, playerId, card);
    }
    // A player is known when at least one source named the id, even if the card has gaps.
    if (!found) Refuse(SandboxError::kWrongParam, "no player " + std::to_string(playerId));
    card.set_playerid(playerId);
    return card;
}

// ---- redeem codes ------------------------------------------------------------------------------

// Codes compare without the spaces around them and without regard to the case of Latin letters.
std::string CodeKey(std::string_view code) {
    // " abC1 " becomes "ABC1". A code of nothing but blanks gives an empty key; the test for npos
    // keeps substr from being called with it.
    const size_t from = code.find_first_not_of(" \t\r\n");
    const size_t to = code.find_last_not_of(" \t\r\n");
    std::string key = from == std::string_view::npos ? std::string() : std::string(code.substr(from, to - from + 1));
    // The unsigned char matters: toupper is undefined for negative values, which the bytes of
    // non-Latin text can be where char is signed.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return key;
}

// The rewards of a listed code: [{"rewardType": 3, "rewardParam": 1, "rewardNum": 300}, ...].
std::vector<Proto::RewardData> CodeRewards(const nlohmann::json& listed) {
    // Reads the whole list before anything is granted, so an entry that is not an object refuses
    // the code while it is still unused. A missing key reads as 0.
    if (!listed.is_array()) Refuse(SandboxError::kWrongParam, "the code's goods are not a list");
    std::vector<Proto::RewardData> rewards;
    for (const auto& r : listed) {
        if (!r.is_object()) Refuse(SandboxError::kWrongParam, "a good of the code is not an object");
        rewards.push_back(Reward(r.value("rewardType", 0), r.value("rewardParam", 0), r.value("rewardNum", 0)));
    }
    return rewards;
}

// Both ends are allowed: 0 and 1 pass, while 1.01, infinity and NaN do not.
bool ValidVolume(float volume) { return std::isfinite(volume) && volume >= 0.0f && volume <= 1.0f; }

}  // namespace

// Each handler checks the request before it writes to the state. LoadPlayerInfo is the one that
// fills its reply; the others answer with an empty one.
void AddPlayerRules(RuleBook& book) {
    book.On<Proto::CmdChangePlayerNameReqMsg, Proto::CmdChangePlayerNameRspMsg>(
        CmdCode::ChangePlayerName, [](Turn& turn, const auto& req, auto&) {
            // Stands before the payment and the write, so a name refused here costs nothing.
            CheckName(turn, req.name(), kNameWidth, false);
            Proto::PlayerData& me = Me(turn);
            // An empty name marks a player not yet named. namechanged stays unset on this path,
            // which is what leaves the next rename free.
            if (me.name().empty()) {
                // The first naming, in the opening story.
                me.set_name(req.name());
                turn.note = "named";
                return;
            }
            // The flag is still false at the first rename and set right after it: naming is free,
            // the first rename is free, the second costs kRenameCoin.
            if (me.namechanged()) PayCurrency(turn, kCoin, kRenameCoin);
            me.set_name(req.name());
            me.set_namechanged(true);
            turn.note = "renamed";
        });

    book.On<Proto::CmdChangeSignatureReqMsg, Proto::CmdChangeSignatureRspMsg>(
        CmdCode::ChangeSignature, [](Turn& turn, const auto& req, auto&) {
            const int32_t width = LetterWidth(req.signature());
            // A negative width stands for text that is not UTF-8. It needs its own test, as it
            // would pass the upper limit below.
            if (width < 0) Refuse(SandboxError::kWrongParam, "the signature is not UTF-8");
            // A width of exactly 100 is accepted, 101 is refused.
            if (width > kSignatureWidth) Refuse(TextError::kSignatureLength, std::to_string(width) + " letters wide");
            if (turn.tables.HasSensitiveWord(req.signature())) Refuse(TextError::kSensitive, "a sensitive word");
            Me(turn).set_signature(req.signature());
        });

    book.On<Proto::CmdChangeAvatarReqMsg, Proto::CmdChangeAvatarRspMsg>(
        CmdCode::ChangeAvatar, [](Turn& turn, const auto& req, auto&) {
            const int32_t avatar = req.avatar();
            // Avatars are hero ids. The free one skips the ownership test below but must still
            // have a row in the hero table.
            if (!turn.tables["PropHero"].Find(avatar)) Refuse(SandboxError::kWrongParam, "no hero " + std::to_string(avatar));
            if (avatar != kFreeAvatar && !FindHeroById(turn.state, avatar))
                Refuse(SandboxError::kWrongParam, "hero " + std::to_string(avatar) + " is not owned");
            Me(turn).set_avatar(avatar);
        });

    book.On<Proto::CmdChangeAssistHeroReqMsg, Proto::CmdChangeAssistHeroRspMsg>(
        CmdCode::ChangeAssistHero, [](Turn& turn, const auto& req, auto&) {
            // Chosen by uid, which names one particular hero of the player; the main screen's hero
            // further down is chosen by hero id.
            if (!FindHero(turn.state, req.assistherouid()))
                Refuse(SandboxError::kWrongParam, "no hero of uid " + std::to_string(req.assistherouid()));
            Me(turn).set_assistherouid(req.assistherouid());
        });

    book.On<Proto::CmdLoadPlayerInfoReqMsg, Proto::CmdLoadPlayerInfoRspMsg>(
        CmdCode::LoadPlayerInfo, [](Turn& turn, const auto& req, auto& rsp) {
            *rsp.mutable_data() = CardOf(turn, req.playerid());
            turn.note = "the card of " + std::to_string(req.playerid());
        });

    book.On<Proto::CmdChangeHomeHeroReqMsg, Proto::CmdChangeHomeHeroRspMsg>(
        CmdCode::ChangeHomeHero, [](Turn& turn, const auto& req, auto&) {
            // Takes a hero id rather than a uid, hence FindHeroById.
            if (!FindHeroById(turn.state, req.heroid()))
                Refuse(SandboxError::kWrongParam, "hero " + std::to_string(req.heroid()) + " is not owned");
            Me(turn).set_homeheroid(req.heroid());
        });

    book.On<Proto::CmdSaveBattleSettingReqMsg, Proto::CmdSaveBattleSettingRspMsg>(
        CmdCode::SaveBattleSetting, [](Turn& turn, const auto& req, auto&) {
            // The three volumes are checked before the first setting is written, so one bad value
            // leaves the old settings whole.
            for (float volume : {req.bgmvolume(), req.soundvolume(), req.uisoundvolume()})
                if (!ValidVolume(volume)) Refuse(SandboxError::kWrongParam, "a volume outside 0..1");
            auto& kept = turn.state.Get<Proto::CmdLoadSettingDataRspMsg>();
            kept.set_showhint(req.showhint());
            kept.set_showvalid(req.showvalid());
            kept.set_confirmskill(req.confirmskill());
            kept.set_bgmvolume(req.bgmvolume());
            kept.set_soundvolume(req.soundvolume());
            kept.set_uisoundvolume(req.uisoundvolume());
            turn.note = "settings kept";
        });

    // The account file lists its codes under "redeemCodes" (code: the goods it grants) and the
    // codes already used under "redeemedCodes". The code itself is never written to the log.
    book.On<Proto::CmdRedeemCodeReqMsg, Proto::CmdRedeemCodeRspMsg>(
        CmdCode::RedeemCode, [](Turn& turn, const auto& req, auto&) {
            const std::string key = CodeKey(req.code());
            nlohmann::json& extra = turn.state.extra;
            const nlohmann::json* listed = nullptr;
            // Both sides go through CodeKey, so the file may list a code in any case; that is why
            // the entries are walked instead of looked up directly. An empty key skips the search,
            // so a blank request cannot match a blank entry.
            if (auto codes = extra.find("redeemCodes"); !key.empty() && codes != extra.end() && codes->is_object())
                for (auto it = codes->begin(); it != codes->end(); ++it)
                    if (CodeKey(it.key()) == key) listed = &it.value();
            if (!listed) Refuse(kRedeemInvalid, "no such code");
            // Turned into rewards before the code is marked as used, so a malformed entry does not
            // use it up.
            const auto rewards = CodeRewards(*listed);
            nlohmann::json& used = extra["redeemedCodes"];
            // A missing list starts out as an empty array; so does a value of any other type.
            if (!used.is_array()) used = nlohmann::json::array();
            for (const auto& code : used)
                if (code.is_string() && CodeKey(code.get<std::string>()) == key) Refuse(kRedeemUsed, "the code was used");
            // Stored in CodeKey's form, so the same code typed in another case is found again.
            // Entries written by hand in the file are brought to that form when compared above.
            used.push_back(key);
            turn.ShowRewards(GrantAll(turn, rewards));
            turn.note = "a code redeemed";
        });
}

}  // namespace localserver
