#include "apps/client/HeadlessRun.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/config/PropError.h"
#include "game/core/MessageService.h"
#include "game/campaign/UIPlot.h"
#include "game/session/AccountLogic.h"
#include "game/ui/UILogin.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIVersionUpdate.h"

namespace client {

// Forwards every call to the service it replaced and tells the run what the player is shown
// (what one frame shows together: an error and the dialog that follows it).
// Before the main screen, an error, an information or confirmation dialog or a window message
// is a failure of the run (each ends the way in: a failed check, connection, login or join, a
// maintenance notice); floating and long texts are only logged.
class WatchingMessages final : public game::MessageService {
public:
    explicit WatchingMessages(std::shared_ptr<game::MessageService> inner) : inner(std::move(inner)) {}

    const std::shared_ptr<game::MessageService>& Inner() const { return inner; }
    // The failures shown so far, in order, "; " between them; empty before the first.
    std::string shownFailure;

    void ShowMessage(const std::string& text) override {
        engine::LogInfo("shown: {}", text);
        inner->ShowMessage(text);
    }
    void ShowWndMessage(const std::string& text) override {
        Shown(text);
        inner->ShowWndMessage(text);
    }
    void ShowConfirm(const std::string& text, const std::string& title, Action okFunc, Action cancelFunc) override {
        Shown(text);
        inner->ShowConfirm(text, title, std::move(okFunc), std::move(cancelFunc));
    }
    void ShowError(int32_t errorCode) override {
        const game::PropError* row = game::PropError::Get(errorCode);
        // An error without a text (a request that timed out) shows the player nothing; the log
        // still says which.
        Shown(row && !row->text.empty() ? row->text + " (error " + std::to_string(errorCode) + ")"
                                        : "error " + std::to_string(errorCode) + ", which shows no text");
        inner->ShowError(errorCode);
    }
    std::string GetText(int32_t textId) override { return inner->GetText(textId); }
    std::string GetText(int32_t textId, const std::vector<std::string>& args) override {
        return inner->GetText(textId, args);
    }
    void ShowInfoMessage(const std::string& text, const std::string& title, Action okFunc) override {
        Shown(text);
        inner->ShowInfoMessage(text, title, std::move(okFunc));
    }
    void ShowLongMessage(const std::string& text, const std::string& title, Action okFunc) override {
        engine::LogInfo("shown: {}", title);
        inner->ShowLongMessage(text, title, std::move(okFunc));
    }

private:
    void Shown(const std::string& text) {
        engine::LogInfo("shown: {}", text);
        if (!shownFailure.empty()) shownFailure += "; ";
        shownFailure += text.empty() ? "a dialog without text" : text;
    }

    std::shared_ptr<game::MessageService> inner;
};

HeadlessRun::HeadlessRun() = default;

HeadlessRun::~HeadlessRun() {
    // The wrapper goes with the run; the service it wrapped is registered again.
    if (watcher && game::MessageService::Instance() == watcher.get()) game::MessageService::Register(watcher->Inner());
}

void HeadlessRun::BeforeFrame() {
    if (startUs < 0) startUs = engine::Engine::Get().UnscaledTimeUs();
    auto current = game::MessageService::Shared();
    if (!current || current.get() == watcher.get()) return;
    watcher = std::make_shared<WatchingMessages>(std::move(current));
    game::MessageService::Register(watcher);
}

bool HeadlessRun::MainScreen() {
    if (!game::UIManager::HasInstance() || game::AccountLogic::Instance().state != game::SessionState::JOIN) return false;
    auto& windows = game::UIManager::Instance();
    return windows.IsLoaded<game::UIMain>() || windows.IsLoaded<game::UIPlot>();
}

void HeadlessRun::Fail(std::string text) {
    if (!failure.empty()) return;
    failure = std::move(text);
    engine::LogError("the run failed before the main screen: {}", failure);
}

bool HeadlessRun::AfterFrame(int frameLimit) {
    if (ended) return false;
    ++frames;
    if (sawMainScreen || MainScreen()) {
        // From here on the game runs: its dialogs are no failure of the way in.
        sawMainScreen = true;
        if (++mainScreenFrames > MAIN_SCREEN_FRAMES) ended = true;
    } else if (watcher && !watcher->shownFailure.empty()) {
        Fail(watcher->shownFailure);
        ended = true;
    } else if (game::UIManager::HasInstance() && game::UIManager::Instance().IsLoaded<game::UIVersionUpdate>()) {
        Fail("the version check asks for a newer client");
        ended = true;
    }
    const int64_t elapsedMs = (engine::Engine::Get().UnscaledTimeUs() - (startUs < 0 ? 0 : startUs)) / 1000;
    if (!ended && ((frameLimit >= 0 && frames >= frameLimit) || elapsedMs >= TIME_LIMIT_MS)) End();
    return !ended;
}

void HeadlessRun::End() {
    ended = true;
    if (MainScreen()) sawMainScreen = true;
    if (sawMainScreen || !failure.empty()) return;
    const auto state = game::AccountLogic::Instance().state;
    if (state == game::SessionState::CLOSE && game::UIManager::HasInstance() &&
        game::UIManager::Instance().IsLoaded<game::UILogin>())
        Fail("the login window waited for a press that a headless run cannot make (log in with --auto-login)");
    else
        Fail("no main screen after " + std::to_string(frames) + " frames (session state " +
             std::to_string(static_cast<int32_t>(state)) + ")");
}

}  // namespace client
