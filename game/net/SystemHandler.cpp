#include "game/net/SystemHandler.h"

#include <string>
#include <vector>

#include "engine/ui/RichText.h"
#include "game/core/MessageService.h"

namespace game {

void SystemHandler::OnPushText(const Proto::CmdPushTextRspMsg& msg) {
    auto* messages = MessageService::Instance();
    if (!messages) return;
    const int32_t showType = msg.showtype();
    if (showType < 1 || showType > 3) return;
    // The arguments are the server's: escaped, so that only the text table's own markup applies.
    std::vector<std::string> args;
    for (const auto& param : msg.params()) args.push_back(engine::EscapeRichText(param));
    const std::string text = messages->GetText(msg.textid(), args);
    switch (showType) {
        case 1: messages->ShowMessage(text); break;
        case 2: messages->ShowWndMessage(text); break;
        case 3: messages->ShowInfoMessage(text, "", nullptr); break;
    }
}

}  // namespace game
