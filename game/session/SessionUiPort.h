#pragma once
// What the account session needs of the window layer: the windows of the way into the game
// (login, loading, version update, policy texts, consent), closing every window, the window
// templates and the word list that the join and the login procedure load, the badge tree
// built at a join and dropped at a logout, and the main procedure the join enters. The window
// layer registers its implementation when it builds the window root; until then every call
// does nothing and the waits end at once. Main thread only.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Task.h"
#include "game/core/LoadManager.h"
#include "game/core/Service.h"

namespace game {

class NullSessionUiPort;

class SessionUiPort : public Service<SessionUiPort> {
public:
    using Null = NullSessionUiPort;
    virtual ~SessionUiPort() = default;

    // ---- the login window ----
    virtual void OpenLoginWindow() = 0;
    virtual void CloseLoginWindow() = 0;
    virtual bool IsLoginWindowOpen() = 0;
    // True once the open login window's view has loaded; false when it closes or fails first.
    virtual engine::Task<bool> WaitUntilLoginWindowLoaded() = 0;
    // The login window fills its server list from the session and selects a server.
    virtual void UpdateServerList() = 0;
    // The login window's health notice shows `text`.
    virtual void ShowQualification(const std::string& text) = 0;
    // The account-and-password popup opens, with the account field set when given.
    virtual void OpenLoginPopup(std::optional<std::string> accountName) = 0;

    // ---- loading, version, policies ----
    virtual engine::Task<void> PreloadLoadingWindow() = 0;
    virtual void OpenLoadingWindow() = 0;
    virtual void CloseLoadingWindow() = 0;
    virtual void OpenVersionUpdateWindow() = 0;
    // The policy text window; OK closes it, then calls `okFunc` when set.
    virtual void ShowProtocol(const std::string& title, const std::string& text, std::function<void()> okFunc,
                              bool mustDragAll) = 0;
    virtual void OpenProtocolConfirmWindow() = 0;

    // ---- the session's changes ----
    virtual void CloseAllWindows() = 0;
    // A template step for the window of that class name (none for a window the build lacks).
    virtual void AddWindowLoader(LoaderList& loaders, std::string_view windowName) = 0;
    // The sensitive-word list's step, the first time only.
    virtual void AddSensitiveWordsLoaders(LoaderList& loaders) = 0;
    virtual void InitBadges() = 0;
    virtual void ClearBadges() = 0;
    virtual void StartMainProcedure() = 0;
};

// No window layer: no window opens, no step is added, the waits end at once.
class NullSessionUiPort final : public SessionUiPort {
public:
    void OpenLoginWindow() override {}
    void CloseLoginWindow() override {}
    bool IsLoginWindowOpen() override { return false; }
    engine::Task<bool> WaitUntilLoginWindowLoaded() override { return engine::FromResult(false); }
    void UpdateServerList() override {}
    void ShowQualification(const std::string&) override {}
    void OpenLoginPopup(std::optional<std::string>) override {}
    engine::Task<void> PreloadLoadingWindow() override { return engine::CompletedTask(); }
    void OpenLoadingWindow() override {}
    void CloseLoadingWindow() override {}
    void OpenVersionUpdateWindow() override {}
    void ShowProtocol(const std::string&, const std::string&, std::function<void()>, bool) override {}
    void OpenProtocolConfirmWindow() override {}
    void CloseAllWindows() override {}
    void AddWindowLoader(LoaderList&, std::string_view) override {}
    void AddSensitiveWordsLoaders(LoaderList&) override {}
    void InitBadges() override {}
    void ClearBadges() override {}
    void StartMainProcedure() override {}
};

}  // namespace game
