#pragma once
// Push 801: the server's seven currency amounts.

#include "CmdCurrency.pb.h"
#include "game/net/NetHandler.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/Proto.h"

namespace game {

class CurrencyHandler {
public:
    // Replaces all seven amounts, then fires OnCurrencyChanged (also when nothing changed).
    static void OnPushUpdateCurrency(const Proto::CmdPushUpdateCurrencyRspMsg& msg);

    static constexpr NetHandler table[] = {
        Push<&CurrencyHandler::OnPushUpdateCurrency>(CmdCode::PushUpdateCurrency),
    };
};

}  // namespace game
