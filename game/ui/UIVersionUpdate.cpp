#include "game/ui/UIVersionUpdate.h"

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "game/session/VersionData.h"

namespace game {

void UIVersionUpdate::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    const auto& file = VersionData::Instance().data;
    const std::string tip = file ? file->downloadTip : std::string();
    const std::string link = file ? file->downloadLink : std::string();
    if (!tip.empty()) ctrl->textTip->SetText(tip);
    ctrl->buttonOK->GetGameObject().SetActive(!link.empty());
    ctrl->buttonOK->onClick.Add([link] { engine::Application::Of(engine::Engine::Get()).OpenURL(link); });
}

}  // namespace game
