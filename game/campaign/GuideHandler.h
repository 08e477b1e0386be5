#pragma once
// Push 1601: guides the server has recorded as completed.

#include "CmdGuide.pb.h"
#include "game/net/NetHandler.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/Proto.h"

namespace game {

class GuideHandler {
public:
    static void OnPushUpdateGuide(const Proto::CmdPushUpdateGuideRspMsg& msg);

    static constexpr NetHandler table[] = {
        Push<&GuideHandler::OnPushUpdateGuide>(CmdCode::PushUpdateGuide),
    };
};

}  // namespace game
