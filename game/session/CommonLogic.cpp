/*
 * Runs the version check as one coroutine that a newer call can overtake, and keeps helpers for
 * the loading background and the cost dialog. The check moves the version file's data into
 * AccountLogic's server list, the preferences and the login window, and a check that gets through
 * ends in Sdk::ShowLogin. PreloadLoadingImage leaves an index in the shared instance, from which
 * LoadingImagePath later builds the same address.
 */
#include "game/session/CommonLogic.h"

#include <exception>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Tasks.h"
#include "engine/platform/Preferences.h"
#include "game/config/ConstText.h"
#include "game/core/GameConfig.h"
#include "game/core/MessageService.h"
#include "game/core/Paths.h"
#include "game/core/RandomUtils.h"
#include "game/core/TextUtils.h"
#include "engine/text/Format.h"
#include "game/session/AccountLogic.h"
#include "game/session/Sdk.h"
#include "game/session/CostConfirmPort.h"
#include "game/session/SessionUiPort.h"
#include "game/session/Version.h"
#include "game/session/VersionData.h"

namespace game {

namespace {
engine::Task<void> PreloadSprite(std::string path) {
    // The caller forgets this task, so nobody awaits it to receive an exception. A failed load
    // therefore ends here, in the log.
    try {
        co_await engine::AssetCatalogue::Current().LoadSprite(path);
    } catch (...) {
        engine::LogException(std::current_exception(), "preloading " + path);
    }
}
}  // namespace

std::string CommonLogic::UnescapeLineBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The bound test keeps a backslash at the very end as it is. Backslashes are not escaped
        // themselves: backslash, backslash, n gives one backslash and a line break, because the
        // first one is copied and the second pairs with the n.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

engine::Task<void> CommonLogic::CheckVersion() {
    Version::Init();
    // Overtaking needs no cancel handle. If check 1 is waiting when another call raises the member
    // to 2, check 1 compares 1 with 2 after its wait and returns.
    const uint64_t check = ++checkGeneration;
    auto superseded = [this, check] { return check != checkGeneration; };

    VersionData& versions = VersionData::Instance();
    if (!GameConfig::checkVersion) {
        versions.data = VersionData::BuiltIn();
    } else {
        const bool loaded = co_await versions.LoadData(GameConfig::verlink);
        // Tested before the result of the download, so that an overtaken check shows no error
        // dialog of its own.
        if (superseded()) co_return;
        if (!loaded) {
            if (auto* messages = MessageService::Instance())
                messages->ShowInfoMessage(TextUtils::GetText(ConstText::TEXT_SYSTEM_NETWORK_ERROR), "",
                                          [] { CommonLogic::Instance().CheckVersion().Forget(); });
            else
                engine::LogError("the version file could not be loaded and no message service can say so");
            // This check ends here; the dialog's OK starts a new one with its own generation.
            co_return;
        }
    }
    // Copied: a later check may replace the file while this one waits.
    const VersionFile file = *versions.data;
    AccountLogic::Instance().serverList = file.servers;
    // An equal number passes: with a minimum of 5, client 4 is stopped and client 5 goes on. The
    // server list is already set by then, for either of them.
    if (Version::NUM_VER < file.numVer) {
        engine::LogInfo("client version {} is below the minimum {}: update required", Version::NUM_VER, file.numVer);
        if (auto* ui = SessionUiPort::Instance()) ui->OpenVersionUpdateWindow();
        co_return;
    }

    // The waits of the join go on within the frame while its work budget lasts.
    co_await engine::ContinueWithinBudget();
    if (superseded()) co_return;
    if (auto* ui = SessionUiPort::Instance(); ui && ui->IsLoginWindowOpen()) ui->UpdateServerList();
    // An empty notice leaves the stored one untouched.
    if (GameConfig::qualificationSource == QualificationSource::Remote && !file.qualificationInfo.empty()) {
        const std::string notice = UnescapeLineBreaks(file.qualificationInfo);
        // Stored after unescaping, so whoever reads the key gets real line breaks. This happens
        // even when the login window is closed.
        engine::Preferences::Of(engine::Engine::Get()).SetString(QUALIFICATION_KEY, notice);
        if (auto* ui = SessionUiPort::Instance(); ui && ui->IsLoginWindowOpen()) ui->ShowQualification(notice);
    }

    // Stays false when there is no UI port, which then ends the check like a window that failed to
    // load.
    bool loginShown = false;
    if (auto* ui = SessionUiPort::Instance()) loginShown = co_await ui->WaitUntilLoginWindowLoaded();
    if (superseded()) co_return;
    if (!loginShown) {
        engine::LogError("the login window did not load: no login is offered");
        co_return;
    }
    // Being overtaken also ends this wait, otherwise an old check would linger until the splash
    // ends. The test below tells the two cases apart.
    co_await engine::WaitUntilWithinBudget([this, superseded] { return doneSplashScreen || superseded(); });
    if (superseded()) co_return;
    co_await engine::ContinueWithinBudget();
    if (superseded()) co_return;
    // False asks for the login view without an immediate game login.
    Sdk::Instance().ShowLogin(false);
}

void CommonLogic::ShowCostConfirm(const std::string& text, const std::string& title, std::vector<CostInfo> costList,
                                  std::function<void()> okFunc, std::function<void()> cancelFunc,
                                  const std::vector<std::string>& args) {
    CostConfirmPort::Get().ShowCostConfirm(
        {title, engine::CompositeFormat(text, args), std::move(costList), std::move(okFunc), std::move(cancelFunc)});
}

void CommonLogic::ShowCostConfirm(int32_t textId, std::vector<CostInfo> costList, std::function<void()> okFunc,
                                  const std::vector<std::string>& args) {
    // The null becomes an empty std::function, which throws when called, so the dialog has to test
    // the cancel action first.
    ShowCostConfirm(TextUtils::GetText(textId), "", std::move(costList), std::move(okFunc), nullptr, args);
}

void CommonLogic::PreloadLoadingImage() {
    loadingIndex = RandomUtils::NextInt(static_cast<int32_t>(loadingImageList.size()));
    if (loadingImageList.empty()) return;
    PreloadSprite(LoadingImagePath()).Forget();
}

std::string CommonLogic::LoadingImagePath() const {
    // An empty list, or one shortened since the index was chosen, gives an empty address. With the
    // default list, index 1 gives the root followed by "002.jpg".
    if (loadingIndex < 0 || static_cast<size_t>(loadingIndex) >= loadingImageList.size()) return {};
    return std::string(Paths::LOAD_BACKGROUND_ROOT) + loadingImageList[static_cast<size_t>(loadingIndex)];
}

}  // namespace game
