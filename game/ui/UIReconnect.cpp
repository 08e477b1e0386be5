/*
 * Sets the reconnect caption from the text table after the base class's load step.
 */
#include "game/ui/UIReconnect.h"

#include "game/config/ConstText.h"
#include "game/core/TextUtils.h"

namespace game {

void UIReconnect::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    ctrl->textReconnect->SetText(TextUtils::GetText(ConstText::TEXT_SYSTEM_RECONNECTING));
}

}  // namespace game
