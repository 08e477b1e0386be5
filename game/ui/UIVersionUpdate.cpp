#include "game/ui/UIVersionUpdate.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "game/core/GameConfig.h"
#include "game/session/VersionData.h"

namespace game {

void UIVersionUpdate::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    const auto& file = VersionData::Instance().data;
    const std::string tip = file ? file->downloadTip : std::string();
    std::string link = file ? file->downloadLink : std::string();
    if (!link.empty() && !GameConfig::IsAllowedWebAddress(link)) {
        // The player would download the new client from it: an https address only.
        engine::LogWarning("update link {} is not an https address: not offered", link);
        link.clear();
    }
    if (!tip.empty()) ctrl->textTip->SetText(tip);
    ctrl->buttonOK->GetGameObject().SetActive(!link.empty());
    ctrl->buttonOK->onClick.Add([link] { engine::Application::Of(engine::Engine::Get()).OpenURL(link); });
}

}  // namespace game
