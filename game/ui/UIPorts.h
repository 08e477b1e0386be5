#pragma once
// The window layer's answers to the layers below it: the network layer's input blocks and
// reconnect window (NetUiPort), the account session's windows, badges and main procedure
// (SessionUiPort), and the touch rules' interface hit tests and click effect
// (UIPointerService). Registered once the window root exists.

#include <vector>

#include "game/core/UIPointerService.h"
#include "game/net/NetUiPort.h"
#include "game/session/SessionUiPort.h"

namespace game {

class UINetUiPort : public NetUiPort {
public:
    InputBlock BlockInteractionNet() override;
    InputBlock BlockInteraction() override;
    void OpenReconnectWindow() override;
    void CloseReconnectWindow() override;
};

class UISessionUiPort : public SessionUiPort {
public:
    void OpenLoginWindow() override;
    void CloseLoginWindow() override;
    bool IsLoginWindowOpen() override;
    engine::Task<bool> WaitUntilLoginWindowLoaded() override;
    void UpdateServerList() override;
    void ShowQualification(const std::string& text) override;
    void OpenLoginPopup(std::optional<std::string> accountName) override;
    engine::Task<void> PreloadLoadingWindow() override;
    void OpenLoadingWindow() override;
    void CloseLoadingWindow() override;
    void OpenVersionUpdateWindow() override;
    void ShowProtocol(const std::string& title, const std::string& text, std::function<void()> okFunc,
                      bool mustDragAll) override;
    void OpenProtocolConfirmWindow() override;
    void CloseAllWindows() override;
    void AddWindowLoader(LoaderList& loaders, std::string_view windowName) override;
    void AddSensitiveWordsLoaders(LoaderList& loaders) override;
    void InitBadges() override;
    void ClearBadges() override;
    void StartMainProcedure() override;
};

class UIPointerServiceImpl : public UIPointerService {
public:
    bool IsPointerOverUI() override;
    std::vector<engine::GameObject*> RaycastUI(engine::Vec2 screenPosition) override;
    void ClickEffect() override;
};

// Registers the three ports.
void RegisterUIPorts();

}  // namespace game
