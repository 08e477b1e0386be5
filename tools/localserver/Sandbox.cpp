/*
 * Keeps one account as a live state and answers the client's requests from it. Answer tries the
 * session commands first; then Run plays the command's next written answer or, once those are used
 * up, its rule. The pushes sent after a rule come from comparing the state before and after it,
 * while the pushes of a written answer are taken into the state, so that client and state agree. A
 * rule that refuses or throws puts the old state back. A changed state is saved in the account
 * file's own form before the reply goes out, so StartKept can load it like any account file.
 */
#include "tools/localserver/Sandbox.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

#include "CmdCurrency.pb.h"
#include "CmdEquip.pb.h"
#include "CmdGuide.pb.h"
#include "CmdHero.pb.h"
#include "CmdItem.pb.h"
#include "CmdPlayer.pb.h"
#include "CmdQuest.pb.h"
#include "CmdStage.pb.h"
#include "CmdSystem.pb.h"
#include "game/protocol/CmdCode.h"
#include "tools/localserver/SandboxGrants.h"

#ifndef GAME_ASSETS_DIR
// Used when the build defines no folder. Being relative, it is looked up from the directory the
// process runs in.
#define GAME_ASSETS_DIR "assets"
#endif

namespace localserver {

namespace CmdCode = game::CmdCode;
namespace Proto = game::Proto;

namespace {

// A view of the string's own memory, without a copy: the string must outlive the use of the span.
std::span<const uint8_t> BytesOf(const std::string& body) {
    return {reinterpret_cast<const uint8_t*>(body.data()), body.size()};
}

template <class M>
M Parsed(const std::string& body) {
    M message;
    message.ParseFromString(body);
    // Fields the schema does not know would otherwise stay in the message and be written out again
    // with it, into the state and later pushes.
    message.DiscardUnknownFields();
    return message;
}

// Every uid the state holds, so that new ones are above them.
void SeeUids(SandboxState& state) {
    // A uid missed here could be given out a second time, and the lists below are matched by uid,
    // so two entries would be taken for one.
    for (const auto& item : state.Get<Proto::CmdLoadItemDataRspMsg>().items()) state.SeeUid(item.itemuid());
    for (const auto& equip : state.Get<Proto::CmdLoadEquipDataRspMsg>().equips()) state.SeeUid(equip.equipuid());
    for (const auto& hero : state.Get<Proto::CmdLoadHeroDataRspMsg>().heroes()) state.SeeUid(hero.herouid());
}

// The map points into the list itself, so the list must not be changed while the map is in use.
// Where a key stands twice, the later entry wins. Keys come out ascending, which gives the pushes
// built from the map a fixed order.
template <class Data, class Key>
std::map<int64_t, const Data*> ByKey(const google::protobuf::RepeatedPtrField<Data>& list, Key key) {
    std::map<int64_t, const Data*> out;
    for (const auto& entry : list) out[key(entry)] = &entry;
    return out;
}

// Compares the serialised bytes, which works for any message type without naming its fields. The
// order of a repeated field counts: the same entries in another order are a change.
bool Same(const google::protobuf::Message& a, const google::protobuf::Message& b) {
    return a.SerializeAsString() == b.SerializeAsString();
}

// What changed between two lists kept by a key: the entries added, those changed, the keys gone.
template <class Data, class Key, class Added, class Changed, class Gone>
void DiffList(const google::protobuf::RepeatedPtrField<Data>& before, const google::protobuf::RepeatedPtrField<Data>& after,
              Key key, Added added, Changed changed, Gone gone) {
    // With keys 1, 2, 3 before and 2 (altered), 3, 4 after: 2 goes to changed, 3 is passed over as
    // equal, 4 goes to added, and the second loop reports 1 as gone.
    auto was = ByKey(before, key);
    auto now = ByKey(after, key);
    for (const auto& [k, entry] : now) {
        auto it = was.find(k);
        if (it == was.end())
            added(*entry);
        else if (!Same(*it->second, *entry))
            changed(*entry);
    }
    for (const auto& [k, entry] : was)
        if (!now.count(k)) gone(k);
}

// Takes in a push of added, changed and removed entries of a list kept by a key.
template <class Data, class Key>
void ApplyList(google::protobuf::RepeatedPtrField<Data>& list, const google::protobuf::RepeatedPtrField<Data>& added,
               const google::protobuf::RepeatedPtrField<Data>& changed, const google::protobuf::RepeatedField<int64_t>& removed,
               Key key, SandboxState& state) {
    // Added entries are appended without looking for one of the same key, so the push must list
    // only new ones under added.
    for (const auto& entry : added) {
        *list.Add() = entry;
        // A written push brings its own uids; counting them keeps the uids made later above them.
        state.SeeUid(key(entry));
    }
    // A changed entry whose key is not in the list is passed over, not added.
    for (const auto& entry : changed)
        for (auto& held : list)
            if (key(held) == key(entry)) held = entry;
    // Deleting moves the next entry into the place just freed, so the index steps back to look at
    // that place again; without it, the second of two neighbouring matches would be skipped.
    for (int64_t gone : removed)
        for (int i = 0; i < list.size(); ++i)
            if (key(list[i]) == gone) list.DeleteSubrange(i--, 1);
}

}  // namespace

// Works out, part by part, what a client holding the state before must be told to reach the state
// after. The rules therefore need only change the state and need not build these pushes
// themselves. The order is fixed: player, currency, items, heroes, equipment, energy, quests. A
// part that did not change gives no push.
std::vector<std::pair<int32_t, std::string>> StorePushes(const SandboxState& beforeState, SandboxState& after) {
    SandboxState& before = const_cast<SandboxState&>(beforeState);  // Get makes empty slots; nothing else changes
    std::vector<std::pair<int32_t, std::string>> out;
    auto push = [&out](int32_t cmd, const google::protobuf::Message& message) {
        out.emplace_back(cmd, message.SerializeAsString());
    };

    const auto& p0 = before.Get<Proto::CmdLoadPlayerDataRspMsg>().player();
    const auto& p1 = after.Get<Proto::CmdLoadPlayerDataRspMsg>().player();
    // Level and exp travel in one message, so a change of either sends both; sending only the
    // changed one would leave the other at its default.
    if (p0.level() != p1.level() || p0.exp() != p1.exp()) {
        Proto::CmdPushPlayerLevelRspMsg m;
        m.set_level(p1.level());
        m.set_exp(p1.exp());
        push(CmdCode::PushPlayerLevel, m);
    }
    if (p0.name() != p1.name() || p0.avatar() != p1.avatar()) {
        Proto::CmdPushPlayerInfoRspMsg m;
        m.set_name(p1.name());
        m.set_avatar(p1.avatar());
        push(CmdCode::PushPlayerInfo, m);
    }

    const auto& c1 = after.Get<Proto::CmdLoadCurrencyDataRspMsg>();
    // The push carries all the currencies as they now stand, not the differences, so one changed
    // amount sends the whole message.
    if (!Same(before.Get<Proto::CmdLoadCurrencyDataRspMsg>(), c1)) {
        Proto::CmdPushUpdateCurrencyRspMsg m;
        m.ParseFromString(c1.SerializeAsString());  // the same fields with the same numbers
        push(CmdCode::PushUpdateCurrency, m);
    }

    {
        Proto::CmdPushUpdateItemRspMsg m;
        // Gathers the added, changed and removed items in one message, which is sent only when at
        // least one of the three lists has an entry.
        DiffList(
            before.Get<Proto::CmdLoadItemDataRspMsg>().items(), after.Get<Proto::CmdLoadItemDataRspMsg>().items(),
            [](const Proto::ItemData& d) { return d.itemuid(); }, [&m](const auto& d) { *m.add_additems() = d; },
            [&m](const auto& d) { *m.add_updateitems() = d; }, [&m](int64_t k) { m.add_removeitems(k); });
        if (m.additems_size() || m.updateitems_size() || m.removeitems_size()) push(CmdCode::PushUpdateItem, m);
    }

    {
        const auto& h0 = before.Get<Proto::CmdLoadHeroDataRspMsg>();
        const auto& h1 = after.Get<Proto::CmdLoadHeroDataRspMsg>();
        auto uid = [](const Proto::HeroData& d) { return d.herouid(); };
        auto was = ByKey(h0.heroes(), uid);
        for (const auto& hero : h1.heroes()) {
            // Only a hero whose uid is new makes a push, one message per hero. A held hero that
            // changed or went makes none here, so only the rule's reply or the pushes it adds to
            // its turn can tell the client of it.
            if (was.count(hero.herouid())) continue;
            Proto::CmdPushAddHeroRspMsg m;
            *m.mutable_hero() = hero;
            push(CmdCode::PushAddHero, m);
        }
        // Hero exp is one pool beside the hero list, so it has its own push, sent after the new
        // heroes.
        if (h0.heroexp() != h1.heroexp()) {
            Proto::CmdPushHeroExpRspMsg m;
            m.set_heroexp(h1.heroexp());
            push(CmdCode::PushHeroExp, m);
        }
    }

    {
        Proto::CmdPushUpdateEquipRspMsg m;
        DiffList(
            before.Get<Proto::CmdLoadEquipDataRspMsg>().equips(), after.Get<Proto::CmdLoadEquipDataRspMsg>().equips(),
            [](const Proto::EquipData& d) { return d.equipuid(); }, [&m](const auto& d) { *m.add_addequips() = d; },
            [&m](const auto& d) { *m.add_updateequips() = d; }, [&m](int64_t k) { m.add_removeequips(k); });
        if (m.addequips_size() || m.updateequips_size() || m.removeequips_size()) push(CmdCode::PushUpdateEquip, m);
    }

    {
        const auto& s0 = before.Get<Proto::CmdLoadStageDataRspMsg>();
        const auto& s1 = after.Get<Proto::CmdLoadStageDataRspMsg>();
        // The time is compared as well as the amount: a change of energydiftime alone still has to
        // reach the client.
        if (s0.energy() != s1.energy() || s0.energydiftime() != s1.energydiftime()) {
            Proto::CmdPushEnergyUpdateRspMsg m;
            m.set_energy(s1.energy());
            m.set_energydiftime(s1.energydiftime());
            push(CmdCode::PushEnergyUpdate, m);
        }
    }

    {
        const auto& q0 = before.Get<Proto::CmdLoadQuestDataRspMsg>();
        const auto& q1 = after.Get<Proto::CmdLoadQuestDataRspMsg>();
        Proto::CmdPushUpdateQuestRspMsg m;
        DiffList(
            q0.quests(), q1.quests(), [](const Proto::QuestData& d) { return static_cast<int64_t>(d.questid()); },
            [&m](const auto& d) { *m.add_addquests() = d; }, [&m](const auto& d) { *m.add_updatequests() = d; },
            [&m](int64_t k) { m.add_removedquests(static_cast<int32_t>(k)); });
        // Only ids not completed before are sent. A quest 7 that moves from the active list to the
        // completed one appears twice in the message: under removed, from the comparison above,
        // and under completed.
        const std::set<int32_t> done(q0.completedquests().begin(), q0.completedquests().end());
        for (int32_t quest : q1.completedquests())
            if (!done.count(quest)) m.add_completedquests(quest);
        if (m.addquests_size() || m.updatequests_size() || m.removedquests_size() || m.completedquests_size())
            push(CmdCode::PushUpdateQuest, m);
    }
    return out;
}

// Builds the state from the account's written answers and throws when one of them cannot be used.
// The random sequence is seeded from the options member, so that member has to be initialised
// before it, which the order of declaration in the class decides.
Sandbox::Sandbox(const SampleAccount& file, SandboxOptions given)
    : account(file), options(std::move(given)), random(options.seed) {
    if (options.assetsRoot.empty()) options.assetsRoot = GAME_ASSETS_DIR;
    tables = SandboxTables::Load(options.assetsRoot, account.AssetsOverlay());
    for (const auto& [cmd, answers] : account.Answers()) {
        if (SandboxState::IsStateCommand(cmd)) {
            // A load is the state: its first written answer seeds it.
            google::protobuf::Message* slot = state.Slot(cmd);
            // Only the first written answer of a load is read, since a state has one starting
            // value. An unknown slot, an empty list or a body that does not parse stops the start,
            // rather than leaving that part of the account empty.
            if (!slot || answers.empty() || !slot->ParseFromString(answers.front().body))
                throw std::runtime_error("the answer of " + CommandLabel(cmd) + " cannot be kept as state");
            slot->DiscardUnknownFields();
            // Set apart from the state: Run sends these pushes after the load's answer, and
            // SavedText writes them back beside it.
            if (!answers.front().pushes.empty()) loadPushes[cmd] = answers.front().pushes;
            continue;
        }
        scripts[cmd].answers = answers;
    }
    state.extra = account.Extra();
    // Has to come after the loop, when the items, equipment and heroes are all in their slots.
    SeeUids(state);
    // A kept state goes on with the random sequence where it stood; a malformed one starts the
    // sequence from the seed.
    if (const nlohmann::json& root = account.Root(); root.is_object() && root.contains(kRandomKey)) {
        std::istringstream in(root[kRandomKey].is_string() ? root[kRandomKey].get<std::string>() : std::string());
        // Read into a second generator so that a failed read leaves the seeded one untouched.
        std::mt19937_64 kept;
        in >> kept;
        if (in) random = kept;
    }
    AddSandboxRules(rules);
}

// Starts from the kept state file when there is one that works, otherwise from the shipped
// account. A reset does not read the kept file, and the new state is written over it. A kept file
// that fails is reported through `said`; a shipped account that fails throws from the constructor,
// as there is nothing left to fall back on.
std::shared_ptr<Sandbox> Sandbox::StartKept(const SampleAccount& shipped, SandboxOptions options, bool reset,
                                            std::string* said) {
    // A copy, because the options are moved into the sandbox further down and the path is still
    // needed after that.
    const std::filesystem::path file = options.stateFile;
    std::string why;
    std::shared_ptr<Sandbox> sandbox;
    std::error_code ec;
    if (!file.empty() && !reset && std::filesystem::exists(file, ec)) {
        if (std::optional<SampleAccount> kept = SampleAccount::Load(file, &why)) {
            try {
                // Passes the options by copy: if this start throws, they are needed again for the
                // start from the shipped account.
                sandbox = std::make_shared<Sandbox>(*kept, options);
            } catch (const std::exception& e) {
                // A file can load as an account and still fail as a state, so both failures end in
                // the same message and the same fallback.
                why = e.what();
            }
        }
        if (sandbox) {
            if (said) *said = "the account goes on from the state kept in " + file.string();
            return sandbox;
        }
        // Kept aside, not lost: a file of an older build may still be read by hand.
        const std::filesystem::path aside = file.string() + ".unreadable";
        std::filesystem::rename(file, aside, ec);
        if (said)
            *said = "the state kept in " + file.string() + " cannot be read (" + why + "); " +
                    (ec ? "it stays there" : "it is set aside as " + aside.string()) + " and the account starts from its file";
    } else if (said) {
        *said = file.empty() ? "the account starts from its file"
                             : std::string(reset ? "reset: " : "") + "the account starts from its file; its state is kept in " +
                                   file.string();
    }
    sandbox = std::make_shared<Sandbox>(shipped, std::move(options));
    if (!file.empty()) {
        // KeepState writes nothing unless a change is marked. Marking one here puts the state file
        // in place from the start, before any request.
        sandbox->changed = true;
        sandbox->KeepState();
    }
    return sandbox;
}

// The rules and the session answers both take their time from here, so a clock given in the
// options moves them together.
int64_t Sandbox::Now() const {
    if (options.clock) return options.clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void Sandbox::Note(const std::string& line) const {
    if (options.log) {
        options.log(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

// Adds a load's written pushes to its answer, once per session. The session mark is set last in
// the condition, so a refused load does not use up its turn and the next good answer still carries
// the pushes.
Sandbox::Sent Sandbox::Run(int32_t cmd, const std::string& body) {
    Sent sent = Answered(cmd, body);
    // The pushes the file writes after a load follow its first answer in a session (the chat
    // lines a server sends once the player is in); the state does not take them in.
    if (auto it = loadPushes.find(cmd); it != loadPushes.end() && sent.code == 0 && pushedThisSession.insert(cmd).second) {
        sent.pushes.insert(sent.pushes.end(), it->second.begin(), it->second.end());
        sent.note += ", with the " + std::to_string(it->second.size()) + " pushes written after it";
    }
    return sent;
}

// With three written answers, the first three requests play them in order and the fourth goes to
// the rule. The loads never have a script, since the constructor puts them into the state, so they
// go straight to their rule.
Sandbox::Sent Sandbox::Answered(int32_t cmd, const std::string& body) {
    auto it = scripts.find(cmd);
    if (it == scripts.end()) return RunRule(cmd, body);
    Script& script = it->second;
    // Each written answer is played once; after the last, the command's rule answers.
    if (script.next >= script.answers.size()) return RunRule(cmd, body);
    // The place in the script is saved too: a restart must not play the same answer again.
    changed = true;
    const size_t at = script.next++;
    const SampleAccount::Answer& answer = script.answers[at];
    Sent sent;
    sent.reply = answer.body;
    sent.pushes = answer.pushes;
    sent.note = script.answers.size() > 1
                    ? "written answer " + std::to_string(at + 1) + " of " + std::to_string(script.answers.size())
                    : "written answer";
    // The client acts on these pushes, so the state takes them in as well; otherwise a later rule
    // would compute from amounts and entries the client no longer has. The written reply itself is
    // not taken in.
    for (const auto& [push, pushBody] : answer.pushes) ApplyScriptedPush(push, pushBody);
    return sent;
}

// Runs the command's rule on the live state and turns the outcome into a reply, pushes and a log
// note. The rule writes straight into the state, so a failure halfway is undone from a copy taken
// beforehand, and the same copy serves to find what changed.
Sandbox::Sent Sandbox::RunRule(int32_t cmd, const std::string& body) {
    Sent sent;
    const RuleBook::Rule* rule = rules.Find(cmd);
    if (!rule) {
        sent.code = SandboxError::kNotSupported;
        sent.note = "refused: the sandbox has no rule for it";
        return sent;
    }
    // A refusal, or a rule's own fault (which must not stop the server), answers nothing.
    const auto refused = [](int16_t code, const std::string& note) {
        // A fresh result, so that a reply the rule had half filled before it failed is dropped.
        Sent out;
        out.code = code;
        out.note = note;
        return out;
    };
    const bool reading = rules.ReadsOnly(cmd);
    // What a refusal restores: a rule that only reads changes nothing to restore.
    std::optional<SandboxState> before;
    // Copies the whole state, which is why rules marked as reading only are spared it. A rule
    // marked so must really leave the state alone: its changes would be neither pushed, nor saved,
    // nor undone.
    if (!reading) before.emplace(state);
    Turn turn(state, *tables, random, Now(), rules.Listeners());
    try {
        (*rule)(turn, body, sent.reply);
    } catch (const Refusal& refusal) {
        if (before) state = std::move(*before);
        return refused(refusal.code, "refused (error " + std::to_string(refusal.code) +
                                         (refusal.why.empty() ? "" : ": " + refusal.why) + ")");
    } catch (const std::exception& e) {
        // Any other exception gets one general error code, its text going only into the note,
        // whereas a Refusal keeps the code the rule chose.
        if (before) state = std::move(*before);
        return refused(SandboxError::kWrongParam, std::string("refused (a rule failed: ") + e.what() + ")");
    }
    if (before) {
        // The pushes found by comparison come first, then those the rule added itself, then the
        // rewards, so the client holds the new items and amounts before it is shown what it won.
        sent.pushes = StorePushes(*before, state);
        changed = true;
    }
    sent.pushes.insert(sent.pushes.end(), turn.pushes.begin(), turn.pushes.end());
    if (turn.showRewards) {
        Proto::CmdPushRewardRspMsg shown;
        for (const auto& reward : turn.shown) *shown.add_rewards() = reward;
        sent.pushes.emplace_back(CmdCode::PushReward, shown.SerializeAsString());
    }
    sent.note = turn.note.empty() ? "answered" : turn.note;
    sent.pushesFirst = turn.pushesBeforeReply;
    return sent;
}

// Answers one request from start to end: session command or Run, then saving, then sending, then
// the log line. Session commands return early, as they neither read nor change the sandbox's
// state.
void Sandbox::Answer(GameServer& server, const Request& request) {
    if (auto session = account.AnswerSession(server, request, Now())) {
        // The heartbeat comes every few seconds and says nothing of the session.
        if (request.cmd != CmdCode::HeartBeat) {
            // The heartbeat must stay out of this: clearing on each beat would send a load's
            // written pushes again with the next load in the same session.
            pushedThisSession.clear();  // a login starts a session
            Note("localserver: " + CommandLabel(request.cmd) + ": " + *session);
        }
        return;
    }
    const std::string body(request.body.begin(), request.body.end());
    const Sent sent = Run(request.cmd, body);
    // Kept before it is answered: a server killed once the client has its answer loses nothing.
    KeepState();
    std::string line = "localserver: " + CommandLabel(request.cmd) + ": " + sent.note;
    // Pushes follow their reply on the request's connection (or, where the rule says so, come
    // just before it), so the client meets them in the order a server sends them.
    auto sendPushes = [&] {
        // Sends the pushes one by one and adds their names to the log line. Five equal commands in
        // a row are logged as one entry with "5 x", and the index moves on by four, the loop
        // adding the fifth.
        for (size_t i = 0; i < sent.pushes.size(); ++i) {
            const int32_t cmd = sent.pushes[i].first;
            // A run of one push is named once, with its count.
            size_t run = 1;
            while (i + run < sent.pushes.size() && sent.pushes[i + run].first == cmd) ++run;
            // A run of two is still named push by push; only from three on is it shortened.
            if (run <= 2) run = 1;
            for (size_t k = 0; k < run; ++k)
                server.SendReply(request.connection, cmd, 0, 0, true, BytesOf(sent.pushes[i + k].second));
            line += (i == 0 ? (sent.pushesFirst ? ", after " : ", then ") : ", ") +
                    (run > 1 ? std::to_string(run) + " x " : std::string()) + CommandLabel(cmd);
            i += run - 1;
        }
    };
    if (sent.pushesFirst) sendPushes();
    // A refusal carries its code and no body.
    SendBody(server, request, sent.code, sent.code == 0 ? sent.reply : std::string());
    if (!sent.pushesFirst) sendPushes();
    Note(line);
    // Called after the reply has gone out and the line is logged, with that same line.
    if (sent.code != 0 && options.onRefused) options.onRefused(request.cmd, sent.code, line);
}

// Writes the state file if there is something new to write. True means that nothing is left to
// save, which includes having no state file at all; false means the write failed and will be tried
// again.
bool Sandbox::KeepState() {
    if (options.stateFile.empty() || !changed) return true;
    changed = false;
    const std::string text = SavedText();
    // A request that changed nothing the file holds (a load answered as it stands) writes nothing.
    if (text == keptText) return true;
    std::string why;
    if (!WriteWhole(options.stateFile, text, &why)) {
        // Marked again so that the next request retries, even if it changes nothing itself. The
        // remembered text stays that of the last good write.
        changed = true;
        Note("localserver: the state was not kept (" + why + "); " + options.stateFile.string() +
             " holds the state before this request");
        return false;
    }
    keptText = text;
    return true;
}

// The counterpart of StorePushes for written answers: there a changed state makes pushes, here a
// push changes the state. A push kind the state should follow needs a case here.
void Sandbox::ApplyScriptedPush(int32_t cmd, const std::string& body) {
    switch (cmd) {
        case CmdCode::PushUpdateCurrency: {
            auto& currency = state.Get<Proto::CmdLoadCurrencyDataRspMsg>();
            // Goes through the bytes because the two messages share their field numbers. Parsing
            // clears the target first, so a currency the push leaves out becomes zero: a written
            // push must hold all amounts.
            currency.ParseFromString(Parsed<Proto::CmdPushUpdateCurrencyRspMsg>(body).SerializeAsString());
            break;
        }
        case CmdCode::PushUpdateItem: {
            auto push = Parsed<Proto::CmdPushUpdateItemRspMsg>(body);
            ApplyList(
                *state.Get<Proto::CmdLoadItemDataRspMsg>().mutable_items(), push.additems(), push.updateitems(),
                push.removeitems(), [](const Proto::ItemData& d) { return d.itemuid(); }, state);
            break;
        }
        case CmdCode::PushAddHero: {
            auto push = Parsed<Proto::CmdPushAddHeroRspMsg>(body);
            *state.Get<Proto::CmdLoadHeroDataRspMsg>().add_heroes() = push.hero();
            state.SeeUid(push.hero().herouid());
            break;
        }
        case CmdCode::PushHeroExp:
            state.Get<Proto::CmdLoadHeroDataRspMsg>().set_heroexp(Parsed<Proto::CmdPushHeroExpRspMsg>(body).heroexp());
            break;
        case CmdCode::PushUpdateEquip: {
            auto push = Parsed<Proto::CmdPushUpdateEquipRspMsg>(body);
            ApplyList(
                *state.Get<Proto::CmdLoadEquipDataRspMsg>().mutable_equips(), push.addequips(), push.updateequips(),
                push.removeequips(), [](const Proto::EquipData& d) { return d.equipuid(); }, state);
            break;
        }
        case CmdCode::PushPlayerLevel: {
            auto push = Parsed<Proto::CmdPushPlayerLevelRspMsg>(body);
            auto* player = state.Get<Proto::CmdLoadPlayerDataRspMsg>().mutable_player();
            // Both values are taken as they stand, so a push that leaves one out sets it to its
            // default. The same holds for the name and avatar and for the energy below.
            player->set_level(push.level());
            player->set_exp(push.exp());
            break;
        }
        case CmdCode::PushPlayerInfo: {
            auto push = Parsed<Proto::CmdPushPlayerInfoRspMsg>(body);
            auto* player = state.Get<Proto::CmdLoadPlayerDataRspMsg>().mutable_player();
            player->set_name(push.name());
            player->set_avatar(push.avatar());
            break;
        }
        case CmdCode::PushEnergyUpdate: {
            auto push = Parsed<Proto::CmdPushEnergyUpdateRspMsg>(body);
            auto& stage = state.Get<Proto::CmdLoadStageDataRspMsg>();
            stage.set_energy(push.energy());
            stage.set_energydiftime(push.energydiftime());
            break;
        }
        case CmdCode::PushUpdateQuest: {
            auto push = Parsed<Proto::CmdPushUpdateQuestRspMsg>(body);
            auto& quests = state.Get<Proto::CmdLoadQuestDataRspMsg>();
            for (const auto& quest : push.addquests()) *quests.add_quests() = quest;
            for (const auto& quest : push.updatequests())
                for (auto& held : *quests.mutable_quests())
                    if (held.questid() == quest.questid()) held = quest;
            // A quest leaves the active list when it is removed and also when it is completed, so
            // a push that names quest 7 only under completed still takes it off the list.
            auto gone = [&push](int32_t id) {
                for (int32_t removed : push.removedquests())
                    if (removed == id) return true;
                for (int32_t done : push.completedquests())
                    if (done == id) return true;
                return false;
            };
            auto& list = *quests.mutable_quests();
            // The index steps back after a deletion, as in ApplyList, to look at the entry that
            // moved into the freed place.
            for (int i = 0; i < list.size(); ++i)
                if (gone(list[i].questid())) list.DeleteSubrange(i--, 1);
            for (int32_t done : push.completedquests()) quests.add_completedquests(done);
            break;
        }
        case CmdCode::PushUpdateGuide: {
            auto push = Parsed<Proto::CmdPushUpdateGuideRspMsg>(body);
            auto& guides = state.Get<Proto::CmdLoadGuideDataRspMsg>();
            for (int32_t guide : push.completedguides()) guides.add_completedguides(guide);
            break;
        }
        default: break;  // the others carry nothing the state keeps
    }
}

// Builds the account file that would bring the sandbox back to where it stands. It starts from the
// file as read, so keys the sandbox does not know are kept, then replaces the replies, the extra
// data and the random sequence. A script that is used up is left out, so after a restart its
// command goes to the rule at once.
std::string Sandbox::SavedText() const {
    nlohmann::json root = account.Root().is_object() ? account.Root() : nlohmann::json::object();
    nlohmann::json replies = state.RepliesJson();
    // The scripts' unused answers stay for the next run; an answer used is the state's now.
    const nlohmann::json& written = root.contains("replies") ? root["replies"] : nlohmann::json::object();
    for (const auto& [cmd, script] : scripts) {
        const game::CommandPolicy* command = game::FindCommand(cmd);
        if (!command || script.next >= script.answers.size()) continue;
        const std::string name(command->name);
        if (!written.contains(name)) continue;
        const nlohmann::json& given = written[name];
        if (!given.is_array()) {
            // A single answer written without a list, and not played yet, is kept as it stands.
            replies[name] = given;
            continue;
        }
        nlohmann::json rest = nlohmann::json::array();
        // With three answers of which two are played, next is 2 and only the third is written; the
        // next run starts at place 0 of the shorter list and plays that one.
        for (size_t i = script.next; i < given.size(); ++i) rest.push_back(given[i]);
        replies[name] = rest;
    }
    // The pushes written after a load stay with it.
    for (const auto& [cmd, pushes] : loadPushes) {
        const game::CommandPolicy* command = game::FindCommand(cmd);
        if (!command) continue;
        const std::string name(command->name);
        // Puts the current state back into the form with reply and pushes; written bare, the load
        // would lose its pushes after a restart.
        if (written.contains(name) && written[name].is_object() && written[name].contains("pushes"))
            replies[name] = {{"reply", replies[name]}, {"pushes", written[name]["pushes"]}};
    }
    root["replies"] = replies;
    root["sandbox"] = state.extra;
    std::ostringstream sequence;
    // The generator writes its whole inner state as text, which the constructor reads back, so
    // draws after a restart go on instead of starting again from the seed.
    sequence << random;
    root[kRandomKey] = sequence.str();
    // A relative overlay is the account file's; the saved file may be elsewhere.
    if (!account.AssetsOverlay().empty()) root["assetsOverlay"] = std::filesystem::absolute(account.AssetsOverlay()).string();
    // The JSON objects keep their keys sorted, so an unchanged state gives the same text again,
    // which the comparison in KeepState relies on.
    return root.dump(2) + "\n";
}

// Writes a copy to any file and leaves KeepState's record alone, so the regular state file is
// still written when due.
bool Sandbox::Save(const std::filesystem::path& file, std::string* error) const {
    return WriteWhole(file, SavedText(), error);
}

// Writes to a temporary file first and then renames it, so a reader finds either the old file or
// the complete new one, and a failed write leaves the old one as it was. The process id in the
// name keeps two servers from writing to the same temporary.
bool Sandbox::WriteWhole(const std::filesystem::path& file, const std::string& text, std::string* error) {
    // Beside the file, so that the rename replaces it in one step.
    const std::filesystem::path temporary = file.string() + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();  // flushes: a full disk shows here
        if (!out) {
            if (error) *error = "cannot write " + temporary.string();
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        if (error) *error = "cannot replace " + file.string() + ": " + ec.message();
        // Reuses the error code, so it has to come after the message above has read the rename's
        // error from it.
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace localserver
