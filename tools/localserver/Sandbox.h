#pragma once
// The sandbox game server: one account's state in memory, loaded from its account file, and
// an answer to every command the client sends. The session commands are answered from the
// account's token; a command the file scripts is answered by its script first, one written
// answer after the other (the new player's first session, the tutorial battles, a fixed draw),
// and the state takes in what the script's pushes say; every other command, and a script's
// command once its answers are used up, is answered by the stand-in rules (SandboxRules.h)
// from the same tables the client reads (the assets', or the account file's overlay of them).
// The pushes a file writes after a load's answer are sent after that load's first answer of
// each session (a login starts one) and change no state. A command no rule answers is
// refused with SandboxError::kNotSupported: nothing is ever answered with an empty success.
//
// Answers run on the game server's thread, one request at a time; randomness comes from one
// seeded generator, so a run repeats. The stand-in rules are the sandbox's own, not a real
// server's: a development tool on the loopback interface only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tools/localserver/GameServer.h"
#include "tools/localserver/SampleAccount.h"
#include "tools/localserver/SandboxRules.h"
#include "tools/localserver/SandboxState.h"
#include "tools/localserver/SandboxTables.h"

namespace localserver {

struct SandboxOptions {
    std::filesystem::path assetsRoot;  // empty: the repository's assets folder
    uint64_t seed = 1;
    std::function<int64_t()> clock;    // UTC milliseconds; empty: the system clock
    SampleAccount::LogSink log;        // one line per answered request; empty: stderr
    // Where the account's state is kept between runs: written (Save) after every answered
    // request that changed it, so that a run stopped in any way loses nothing. Empty: the
    // state lives in memory only and nothing is written.
    std::filesystem::path stateFile;
    // Told of each request the rules refuse, with its command, the error code and the log line
    // (on the server's thread).
    std::function<void(int32_t cmd, int16_t code, const std::string& line)> onRefused;
};

class Sandbox {
public:
    // Throws std::runtime_error when the tables cannot be read or the file's state does not fit.
    Sandbox(const SampleAccount& account, SandboxOptions options = {});

    // The sandbox of a run that keeps its state in `options.stateFile`: over the state an
    // earlier run kept there, unless `reset` or there is none; else over `shipped`, whose state
    // is then written there at once (so a reset holds even when nothing is played). A kept file
    // that cannot be read or started from (a file of an older build) is set aside beside it,
    // named in `said`, and the run starts from `shipped`. `said` tells where the state came
    // from. Throws as the constructor does for `shipped`.
    static std::shared_ptr<Sandbox> StartKept(const SampleAccount& shipped, SandboxOptions options, bool reset,
                                              std::string* said = nullptr);

    // Answers one request (on the server's thread) and logs one line for it (not for the
    // heartbeat).
    void Answer(GameServer& server, const Request& request);

    // The account file as it stands now: the state in place of the loads, the scripts' unused
    // answers, the free-form part and the place of the random sequence, so that a sandbox
    // started from it answers as this one would. False, with `error`, when it cannot be
    // written; the file is replaced only once the new one is whole (written beside it, then
    // renamed over it), so a failed write keeps the old file.
    bool Save(const std::filesystem::path& file, std::string* error = nullptr) const;
    // Writes the state to `options.stateFile` when it changed since it was last written there;
    // a failed write is logged and tried again after the next request. False when it failed.
    bool KeepState();

    SandboxState& State() { return state; }
    const SandboxTables& Tables() const { return *tables; }
    const RuleBook& Rules() const { return rules; }
    int64_t Now() const;

    // The answer of a request but the session's, without a connection: the result code, the
    // reply and the pushes as they are sent, and what the log line says of them (for tests
    // and tools that drive the sandbox directly). A script's answer first, else the rule's; the
    // pushes the file writes after a load follow that load's first answer of each session.
    struct Sent {
        int16_t code = 0;
        std::string reply;
        std::vector<std::pair<int32_t, std::string>> pushes;
        std::string note;
        bool pushesFirst = false;  // the pushes go out before the reply
    };
    Sent Run(int32_t cmd, const std::string& body);

    // The rules, for tests and tools that add their own.
    RuleBook& Book() { return rules; }

private:
    struct Script {
        std::vector<SampleAccount::Answer> answers;
        size_t next = 0;
    };

    void Note(const std::string& line) const;
    // The saved file's text (Save).
    std::string SavedText() const;
    static bool WriteWhole(const std::filesystem::path& file, const std::string& text, std::string* error);
    // The key of the saved file under which the random sequence's place is kept.
    static constexpr const char* kRandomKey = "randomState";
    // Run's answer before the pushes written after a load.
    Sent Answered(int32_t cmd, const std::string& body);
    Sent RunRule(int32_t cmd, const std::string& body);
    // Takes in a push the script sent, so the state says what the client now holds.
    void ApplyScriptedPush(int32_t cmd, const std::string& body);

    const SampleAccount account;
    SandboxOptions options;
    std::shared_ptr<const SandboxTables> tables;
    SandboxState state;
    std::mt19937_64 random;
    RuleBook rules;
    std::map<int32_t, Script> scripts;
    // The pushes the file writes after a load's answer, by load; and the loads whose pushes
    // this session has had.
    std::map<int32_t, std::vector<std::pair<int32_t, std::string>>> loadPushes;
    std::set<int32_t> pushedThisSession;
    // A request may have changed the state since it was last kept; and what was kept last.
    bool changed = false;
    std::string keptText;
};

// The pushes that tell the client what changed between two states of the common stores (the
// order of SandboxRules.h).
std::vector<std::pair<int32_t, std::string>> StorePushes(const SandboxState& before, SandboxState& after);

}  // namespace localserver
