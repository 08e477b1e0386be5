/*
 * Answers the lower layers' port calls by passing them on to the singletons that do the work,
 * mostly UIManager. The port classes keep no state, so each call looks its window up by type again
 * and sees the windows as they are at that moment. Calls that change the login window do nothing
 * when it is not there. RegisterUIPorts puts one shared instance behind each interface, and the
 * lower layers reach the windows through those interfaces alone.
 */
#include "game/ui/UIPorts.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "game/core/ProcedureManager.h"
#include "game/ui/MainProcedure.h"
#include "game/ui/RedDotRoot.h"
#include "game/ui/SensitiveWordsChecker.h"
#include "game/ui/UILoading.h"
#include "game/ui/UILogin.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIProtocol.h"
#include "game/ui/UIProtocolConfirm.h"
#include "game/ui/UIReconnect.h"
#include "game/ui/UIVersionUpdate.h"
#include "game/ui/UIWindowRegistry.h"

namespace game {

InputBlock UINetUiPort::BlockInteractionNet() { return UIManager::Instance().BlockInteractionNet(); }
InputBlock UINetUiPort::BlockInteraction() { return UIManager::Instance().BlockInteraction(); }
void UINetUiPort::OpenReconnectWindow() { UIManager::Instance().OpenUI<UIReconnect>(); }
void UINetUiPort::CloseReconnectWindow() { UIManager::Instance().CloseUI<UIReconnect>(); }

void UISessionUiPort::OpenLoginWindow() { UIManager::Instance().OpenUI<UILogin>(); }
void UISessionUiPort::CloseLoginWindow() { UIManager::Instance().CloseUI<UILogin>(); }
// A window that UIManager returns counts as open. Its view is not tested here, which is why the
// methods below that write to a control check Ctrl() as well.
bool UISessionUiPort::IsLoginWindowOpen() { return UIManager::Instance().GetUI<UILogin>() != nullptr; }
engine::Task<bool> UISessionUiPort::WaitUntilLoginWindowLoaded() { return UIManager::Instance().WaitUntilLoaded<UILogin>(); }

void UISessionUiPort::UpdateServerList() {
    if (auto* login = UIManager::Instance().GetUI<UILogin>()) login->UpdateServerList();
}

// Needs both the window and its view. Without either the text is dropped, not kept for later.
void UISessionUiPort::ShowQualification(const std::string& text) {
    if (auto* login = UIManager::Instance().GetUI<UILogin>())
        if (auto* view = login->Ctrl()) view->textQualification->SetText(text);
}

// The account field is filled before the popup opens. No name leaves the field as it is, while an
// empty name that is present overwrites it with empty text. A missing view only skips the filling:
// OpenLogin still runs.
void UISessionUiPort::OpenLoginPopup(std::optional<std::string> accountName) {
    auto* login = UIManager::Instance().GetUI<UILogin>();
    if (!login) return;
    if (accountName)
        if (auto* view = login->Ctrl()) view->inputAccount->SetText(*accountName);
    login->OpenLogin();
}

engine::Task<void> UISessionUiPort::PreloadLoadingWindow() { return UIManager::Instance().PreloadUI<UILoading>(); }
void UISessionUiPort::OpenLoadingWindow() { UIManager::Instance().OpenUI<UILoading>(); }
void UISessionUiPort::CloseLoadingWindow() { UIManager::Instance().CloseUI<UILoading>(); }
void UISessionUiPort::OpenVersionUpdateWindow() { UIManager::Instance().OpenUI<UIVersionUpdate>(); }

void UISessionUiPort::ShowProtocol(const std::string& title, const std::string& text, std::function<void()> okFunc,
                                   bool mustDragAll) {
    // The action moves into the parameter object, and UIProtocol takes it from there when OK is
    // clicked.
    UIManager::Instance().OpenUI<UIProtocol>(std::make_shared<UIProtocolParam>(title, text, std::move(okFunc), mustDragAll));
}

void UISessionUiPort::OpenProtocolConfirmWindow() { UIManager::Instance().OpenUI<UIProtocolConfirm>(); }
void UISessionUiPort::CloseAllWindows() {
    UIManager::Instance().CloseAllUI();
    // Logout: a sequence it cut short (a tutorial step, a story, a reconnection) never gives
    // its block back, and the login screen must take input.
    UIManager::Instance().ReleaseAllBlocks();
}

void UISessionUiPort::AddWindowLoader(LoaderList& loaders, std::string_view windowName) {
    // An unregistered name is logged and adds nothing to the list, so the remaining loaders are
    // unaffected.
    if (!UIWindowRegistry::Instance().Find(windowName)) {
        engine::LogInfo("window {} is not part of this build: its template is not loaded", windowName);
        return;
    }
    UIManager::Instance().AddUILoader(loaders, windowName);
}

void UISessionUiPort::AddSensitiveWordsLoaders(LoaderList& loaders) { SensitiveWordsChecker::Instance().AddLoaders(loaders); }
void UISessionUiPort::InitBadges() { RedDotRoot::Instance().Init(); }
void UISessionUiPort::ClearBadges() { RedDotRoot::Instance().Clear(); }
void UISessionUiPort::StartMainProcedure() { ProcedureManager::Instance().StartProcedure<MainProcedure>(); }

bool UIPointerServiceImpl::IsPointerOverUI() {
    const auto* events = engine::EventSystem::Current();
    return events && events->IsPointerOverUI();
}

std::vector<engine::GameObject*> UIPointerServiceImpl::RaycastUI(engine::Vec2 screenPosition) {
    std::vector<engine::GameObject*> hits;
    const auto* events = engine::EventSystem::Current();
    if (!events) return hits;
    // Keeps the order of RaycastAll. Hits outside the interface and hits whose object is gone are
    // left out, so the result holds no null pointer; without an event system it is empty.
    for (const auto& hit : events->RaycastAll(screenPosition))
        if (hit.isUI)
            if (engine::GameObject* object = hit.gameObject.Get()) hits.push_back(object);
    return hits;
}

void UIPointerServiceImpl::ClickEffect() { UIManager::Instance().ClickEffect(); }

void RegisterUIPorts() {
    NetUiPort::Register(std::make_shared<UINetUiPort>());
    SessionUiPort::Register(std::make_shared<UISessionUiPort>());
    UIPointerService::Register(std::make_shared<UIPointerServiceImpl>());
}

}  // namespace game
