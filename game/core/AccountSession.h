#pragma once
// What the core asks of the account session: its state, and the logout that failure dialogs
// offer. The account logic of the network layer registers itself here; until it does, the
// account counts as not joined and a logout request is only logged.

#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "game/core/MessageService.h"
#include "game/core/Service.h"
#include "game/core/TextUtils.h"

namespace game {

class AccountSession : public Service<AccountSession> {
public:
    // Account states: 2 is joined (after a successful join or reconnection login), 0 after
    // logout.
    static constexpr int32_t STATE_CLOSE = 0;
    static constexpr int32_t STATE_JOIN = 2;

    virtual ~AccountSession() = default;
    virtual int32_t State() const = 0;
    virtual void Logout() = 0;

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

}  // namespace game
