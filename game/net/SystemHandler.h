#pragma once
// Pushes of the system module: texts the server asks the client to show.

#include "CmdSystem.pb.h"
#include "game/net/NetHandler.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/Proto.h"

namespace game {

class SystemHandler {
public:
    // The text `textId` of the text table with `params` as its "{0}"-style arguments, shown
    // by `showType`: 1 a floating message, 2 the message window, 3 the info dialog with an
    // empty title and no action; any other value shows nothing.
    static void OnPushText(const Proto::CmdPushTextRspMsg& msg);

    static constexpr NetHandler table[] = {
        Push<&SystemHandler::OnPushText>(CmdCode::PushText),
    };
};

}  // namespace game
