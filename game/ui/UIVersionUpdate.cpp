#include "game/ui/UIVersionUpdate.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "game/core/GameConfig.h"
#include "game/core/TextUtils.h"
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
    // Without a tip of the file the template's own tip stays.
    if (!tip.empty()) ctrl->textTip->SetText(tip);
    // The player is always shown the way on: the file's link, or, without one, leaving the game
    // to update it where it was installed from (no login is offered to this client anyway); the
    // button's caption says which.
    ctrl->buttonOK->GetGameObject().SetActive(true);
    if (link.empty())
        if (auto* caption = ctrl->buttonOK->GetGameObject().GetComponentInChildren<engine::Label>())
            caption->SetText(TextUtils::GetText(TEXT_QUIT_GAME));
    ctrl->buttonOK->onClick.Add([link] {
        auto& application = engine::Application::Of(engine::Engine::Get());
        if (link.empty())
            application.Quit();
        else
            application.OpenURL(link);
    });
}

}  // namespace game
