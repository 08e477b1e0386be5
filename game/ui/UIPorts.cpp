#include "game/ui/UIPorts.h"

#include <memory>

#include "engine/ui/EventSystem.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIReconnect.h"

namespace game {

void UINetUiPort::BlockInteractionNet() { UIManager::Instance().BlockInteractionNet(); }
void UINetUiPort::UnblockInteractionNet() { UIManager::Instance().UnblockInteractionNet(); }
void UINetUiPort::BlockInteraction() { UIManager::Instance().BlockInteraction(); }
void UINetUiPort::UnblockInteraction() { UIManager::Instance().UnblockInteraction(); }
void UINetUiPort::OpenReconnectWindow() { UIManager::Instance().OpenUI<UIReconnect>(); }
void UINetUiPort::CloseReconnectWindow() { UIManager::Instance().CloseUI<UIReconnect>(); }

bool UIPointerServiceImpl::IsPointerOverUI() {
    const auto* events = engine::EventSystem::Current();
    return events && events->IsPointerOverUI();
}

std::vector<engine::GameObject*> UIPointerServiceImpl::RaycastUI(engine::Vec2 screenPosition) {
    std::vector<engine::GameObject*> hits;
    const auto* events = engine::EventSystem::Current();
    if (!events) return hits;
    for (const auto& hit : events->RaycastAll(screenPosition))
        if (hit.isUI)
            if (engine::GameObject* object = hit.gameObject.Get()) hits.push_back(object);
    return hits;
}

void UIPointerServiceImpl::ClickEffect() { UIManager::Instance().ClickEffect(); }

void RegisterUIPorts() {
    NetUiPort::Register(std::make_shared<UINetUiPort>());
    UIPointerService::Register(std::make_shared<UIPointerServiceImpl>());
}

}  // namespace game
