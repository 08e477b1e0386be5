/*
 * Forwards each lookup to the message service registered at that moment; nothing is cached, so an
 * id read too early can succeed later.
 */
#include "game/core/TextUtils.h"

#include "game/core/MessageService.h"

namespace game {

std::string TextUtils::GetText(int32_t textId) {
    auto* service = MessageService::Instance();
    return service ? service->GetText(textId) : std::string();
}

std::string TextUtils::GetText(int32_t textId, const std::vector<std::string>& args) {
    auto* service = MessageService::Instance();
    return service ? service->GetText(textId, args) : std::string();
}

}  // namespace game
