#pragma once
// What the core and the network layer ask of the account session: its state, the logout that
// failure dialogs offer, and the re-authentication that the network service runs after a lost
// connection. The account logic of the network layer registers itself here; until it does, the
// account counts as not joined and a logout request is only logged.

#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "game/core/MessageService.h"
#include "game/core/Service.h"
#include "game/core/TextUtils.h"

namespace game {

class NullAccountSession;

class AccountSession : public Service<AccountSession> {
public:
    using Null = NullAccountSession;
    // Account states: 0 no session (start-up, after logout), 1 logged in and joining, 2 joined
    // (after a successful join or reconnection login), 3 re-authenticating after a lost
    // connection.
    static constexpr int32_t STATE_CLOSE = 0;
    static constexpr int32_t STATE_LOAD = 1;
    static constexpr int32_t STATE_JOIN = 2;
    static constexpr int32_t STATE_WAIT = 3;

    // Results of Relogin.
    static constexpr int32_t RELOGIN_OK = 0;
    static constexpr int32_t RELOGIN_REFUSED = -1;  // the server refused (any non-zero code, a time-out included)
    static constexpr int32_t RELOGIN_NO_CONNECTION = -2;

    virtual ~AccountSession() = default;
    virtual int32_t State() const = 0;
    virtual void SetState(int32_t state) = 0;
    virtual void Logout() = 0;
    // A new connection, the relogin command and the data reload; RELOGIN_OK leaves the state
    // at STATE_JOIN.
    virtual engine::Task<int32_t> Relogin() = 0;

    // The registered session's state, or STATE_CLOSE when none is registered.
    static int32_t CurrentState() {
        auto* session = Instance();
        return session ? session->State() : STATE_CLOSE;
    }

    // Logs out through the registered session (looked up when called, not when the action
    // was made).
    static void RequestLogout() {
        if (auto* session = Instance())
            session->Logout();
        else
            engine::LogWarning("logout requested without an account session");
    }

    // The information dialog with text `textId` (no arguments, default title) whose OK logs
    // out: how a failed loading step tells the player before it fails. `what` is logged when
    // no message service can show it.
    static void ShowInfoThenLogout(int32_t textId, std::string_view what) {
        if (auto* messages = MessageService::Instance())
            messages->ShowInfoMessage(TextUtils::GetText(textId), "", [] { RequestLogout(); });
        else
            engine::LogError("{} and no message service is registered", what);
    }
};

// No account session: never joined, and there is nothing to log out of or back into.
class NullAccountSession final : public AccountSession {
public:
    int32_t State() const override { return STATE_CLOSE; }
    void SetState(int32_t) override {}
    void Logout() override { engine::LogWarning("logout requested without an account session"); }
    engine::Task<int32_t> Relogin() override { return engine::FromResult(RELOGIN_NO_CONNECTION); }
};

}  // namespace game
