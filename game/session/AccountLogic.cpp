/*
 * Runs the player's session from login to logout: connect to the chosen server, log in by stored
 * token, password or SDK, keep the new token, load data and assets, and start the main procedure.
 * The login routes meet in AfterLogin, which accepts a login only in state CLOSE and moves to
 * LOAD; RunJoin ends in JOIN, and Logout returns to CLOSE. The stopLogin flag and the logouts
 * counter tell a suspended coroutine that a logout came meanwhile. Relogin stands apart: it
 * reconnects with the token in memory and reloads the player's data.
 */
#include "game/session/AccountLogic.h"

#include <exception>
#include <utility>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Tasks.h"
#include "engine/platform/Preferences.h"
#include "game/config/DataTableManager.h"
#include "game/config/PropAudio.h"
#include "game/config/PropBuilding.h"
#include "game/config/PropElement.h"
#include "game/config/PropPlotMap.h"
#include "game/config/PropWonderlandObject.h"
#include "game/config/ConstText.h"
#include "game/core/AccountSession.h"
#include "game/core/AddressableLoader.h"
#include "game/core/AudioManager.h"
#include "game/core/CryptoConfig.h"
#include "game/core/CryptoUtils.h"
#include "game/core/DataMgrManager.h"
#include "game/core/Game.h"
#include "game/core/MessageService.h"
#include "game/core/ObjPoolManager.h"
#include "game/core/Paths.h"
#include "game/core/ProcedureManager.h"
#include "game/core/ResourceCache.h"
#include "game/core/TextUtils.h"
#include "game/core/TimeUtils.h"
#include "game/session/LoginProcedure.h"
#include "game/net/NetManager.h"
#include "game/session/Sdk.h"
#include "game/session/BattleEntryPort.h"
#include "game/session/HomeBasePort.h"
#include "game/session/SessionUiPort.h"
#include "game/session/VersionData.h"
#include "game/player/Player.h"
#include "game/protocol/CmdCode.h"

namespace game {

namespace {

engine::Preferences& Prefs() { return engine::Preferences::Of(engine::Engine::Get()); }

// The port can be absent, so each use below tests the pointer before calling it.
SessionUiPort* Ui() { return SessionUiPort::Instance(); }

void ShowError(int32_t code) {
    if (auto* messages = MessageService::Instance()) messages->ShowError(code);
}

// The session as the core and the network service see it.
class AccountLogicSession final : public AccountSession {
public:
    int32_t State() const override { return static_cast<int32_t>(AccountLogic::Instance().state); }
    void SetState(int32_t value) override {
        // Keeps a number outside the enumeration from being cast into the session state; the old
        // state stays.
        if (value < STATE_CLOSE || value > STATE_WAIT) {
            engine::LogError("session state {} does not exist", value);
            return;
        }
        AccountLogic::Instance().state = static_cast<SessionState>(value);
    }
    void Logout() override { AccountLogic::Instance().Logout(); }
    engine::Task<int32_t> Relogin() override { return AccountLogic::Instance().Relogin(); }
};

// A join step that does not report its own failure: a failure (or an error) shows text 13,
// whose OK logs out, so the player is never left on the loading window.
class ReportedLoader final : public BaseLoader {
public:
    explicit ReportedLoader(std::shared_ptr<BaseLoader> inner) : inner(std::move(inner)) {}

    engine::Task<bool> Load() override {
        bool loaded = false;
        // An exception ends here as a plain false, so both kinds of failure reach the same message
        // below and the load sees an ordinary failed step.
        try {
            loaded = co_await inner->Load();
        } catch (...) {
            engine::LogException(std::current_exception(), "a join step");
        }
        if (!loaded) AccountSession::ShowInfoThenLogout(ConstText::TEXT_SYSTEM_RESOURCE_LOAD_FAIL, "a join step failed");
        co_return loaded;
    }
    int32_t GetCost() override { return inner->GetCost(); }

private:
    std::shared_ptr<BaseLoader> inner;
};

// Wraps every step from `first` on in a ReportedLoader.
void ReportFrom(LoaderList& loaders, size_t first) {
    // Each loader moves into its wrapper and the wrapper takes its slot, so order and length stay
    // the same. A range must be wrapped only once: a step wrapped twice would show its failure
    // message twice.
    for (size_t i = first; i < loaders.size(); ++i) loaders[i] = std::make_shared<ReportedLoader>(std::move(loaders[i]));
}

// The step is wrapped as it is added, so calls to this must stay outside a range that is later
// given to ReportFrom.
template <class A>
void AddAssetStep(LoaderList& loaders, std::string path) {
    loaders.push_back(std::make_shared<ReportedLoader>(std::make_shared<AddressableLoader<A>>(std::move(path))));
}

std::string TemplateFile(const char* root, const std::string& name) {
    return std::string(root) + name + ".prefab";
}

}  // namespace

// The registered session holds no pointer to this object; each of its calls goes through
// AccountLogic::Instance().
AccountLogic::AccountLogic() : session(std::make_shared<AccountLogicSession>()) { AccountSession::Register(session); }

AccountLogic::~AccountLogic() {
    // Only this logic's own registration is withdrawn; a session registered since stays.
    if (AccountSession::Instance() == session.get()) AccountSession::Register(nullptr);
}

// ---- policies ------------------------------------------------------------------------------

engine::Task<void> AccountLogic::LoadPolicies() {
    privacyPolicy = co_await LoadTextFile(PRIVACY_POLICY_FILE);
    userProtocol = co_await LoadTextFile(USER_PROTOCOL_FILE);
}

engine::Task<std::string> AccountLogic::LoadTextFile(std::string fileName) {
    const std::string address = POLICY_ROOT + fileName;
    try {
        auto text = co_await engine::AssetCatalogue::Current().LoadText(address);
        if (text) co_return text->text;
    } catch (...) {
        engine::LogException(std::current_exception(), "loading " + address);
    }
    // A missing text and an error both end as an empty string, so a failure of the first policy
    // does not stop LoadPolicies from loading the second.
    co_return std::string();
}

// ---- login ---------------------------------------------------------------------------------

void AccountLogic::Login() { StartLogin().Forget(); }

engine::Task<void> AccountLogic::StartLogin() {
    // Once certifyTime is set, new attempts are turned away until CERTIFY_WAIT_MS has passed. The
    // pushed SDK result sets it back to 0, which ends the wait early.
    if (certifyTime != 0 && TimeUtils::GetTimeStamp() < certifyTime + CERTIFY_WAIT_MS) co_return;
    // Logout leaves this flag set. Without the reset LoginSdkBelvatt would give up after
    // connecting, and RunJoin would log out at its end.
    stopLogin = false;
    if (!Sdk::Instance().LoginEachTime()) {
        loginToken = Prefs().GetString(TOKEN_KEY);
        if (!loginToken.empty()) {
            // CheckConnection has already dealt with telling the player, so the attempt ends here
            // instead of going on to the SDK login.
            if (!co_await CheckConnection()) co_return;
            Proto::CmdLoginWithTokenReqMsg req;
            req.set_token(loginToken);
            auto reply = co_await NetManager::Instance().SendNetMessage<Proto::CmdLoginWithTokenRspMsg>(
                CmdCode::LoginWithToken, req);
            // A refused token is no error for the player: the code falls through to the SDK login
            // below.
            if (reply.resultCode == RESULT_OK && reply.data && reply.data->success()) {
                accountName = reply.data->accountname();
                co_await AfterLogin(reply.data->token(), reply.data->newguide());
                co_return;
            }
        }
    }
    // A refused push clears sdkLoginSuccess, so an SDK login is continued only while its last
    // known result still stands.
    if (sdkLoginSuccess)
        Sdk::Instance().ContinueLogin();
    else
        Sdk::Instance().ShowLogin(true);
}

engine::Task<void> AccountLogic::Login(std::string name, std::string password) {
    if (!co_await CheckConnection()) co_return;
    accountName = name;
    std::string sent;
    // An empty password skips the key altogether and leaves the field empty.
    if (!password.empty()) {
        try {
            sent = CryptoUtils::RSAEncryptWithTimestamp(password, CryptoConfig::passPubKey);
        } catch (...) {
            // What failed is the key; the password itself is never written anywhere.
            engine::LogException(std::current_exception(), "encrypting the login password");
            co_return;
        }
    }
    Proto::CmdLoginReqMsg req;
    req.set_accountname(name);
    req.set_password(sent);
    auto reply = co_await NetManager::Instance().SendNetMessage<Proto::CmdLoginRspMsg>(CmdCode::Login, req);
    if (reply.resultCode == RESULT_OK) {
        // Without the reply there is no token to store, and AfterLogin must not run: it would
        // overwrite the stored token and start a join.
        if (!reply.data) {
            engine::LogError("password login: a success without its token");
            co_return;
        }
        co_await AfterLogin(reply.data->token(), reply.data->newguide());
    } else if (reply.resultCode == ERROR_PASSWORD_LOGIN) {
        if (auto* ui = Ui()) ui->OpenLoginPopup(name);
    }
}

// Only sends the SDK's result to the server. The reply is read for the maintenance notice alone;
// the join starts later, from OnPushLoginSdkResult. Until then sdkLoginRetry remembers whether a
// refusal should bring the SDK login up again.
engine::Task<void> AccountLogic::LoginSdkBelvatt(std::string userId, std::string token, bool retry) {
    accountName = userId;
    sdkLoginRetry = retry;
    // The connect and the login's reply come from other threads: within the frame's work
    // budget they are waited for and taken at once.
    engine::PostedWorkHold hold;
    co_await engine::ContinueWithinBudget();
    if (!co_await CheckConnection()) co_return;
    // A logout may have come while the connection was being made, and the request is then not
    // sent. The flag is read again after the reply for the same reason.
    if (stopLogin) co_return;
    Proto::CmdLoginSdkBelvattReqMsg req;
    req.set_userid(userId);
    req.set_token(token);
    auto reply =
        co_await NetManager::Instance().SendNetMessage<Proto::CmdLoginSdkBelvattRspMsg>(CmdCode::LoginSdkBelvatt, req);
    if (reply.resultCode == RESULT_OK && !stopLogin && reply.data && reply.data->maintainance()) {
        const auto& versions = VersionData::Instance().data;
        if (auto* messages = MessageService::Instance())
            messages->ShowWndMessage(TextUtils::GetText(ConstText::TEXT_SYSTEM_STR, {versions ? versions->maintainanceInfo : ""}));
    }
}

void AccountLogic::OnPushLoginSdkResult(const Proto::CmdPushLoginSdkBelvattResultRspMsg& msg) {
    // The result is in, whether good or bad, so the wait that StartLogin enforces is over.
    certifyTime = 0;
    if (msg.success()) {
        AfterLogin(msg.token(), msg.newguide()).Forget();
        return;
    }
    ShowError(ERROR_SDK_LOGIN_REFUSED);
    // Makes the next StartLogin open the SDK login instead of continuing the one just refused.
    sdkLoginSuccess = false;
    if (sdkLoginRetry) Sdk::Instance().ShowLogin(true);
}

// True at once on a live connection, otherwise after one attempt at the chosen server. On failure
// it reports to the player itself, so callers simply return.
engine::Task<bool> AccountLogic::CheckConnection() {
    NetManager& net = NetManager::Instance();
    if (net.Connected()) co_return true;
    if (selectedServer && co_await net.ConnectServer(selectedServer->ip, selectedServer->port)) co_return true;
    if (!selectedServer) engine::LogWarning("login: no game server is chosen");
    const auto& versions = VersionData::Instance().data;
    // A maintenance notice explains the failed connection better than the general error, so it
    // takes its place when the version data carries one.
    if (versions && versions->maintainance && !versions->maintainanceInfo.empty()) {
        if (auto* messages = MessageService::Instance())
            messages->ShowWndMessage(TextUtils::GetText(ConstText::TEXT_SYSTEM_STR, {versions->maintainanceInfo}));
    } else {
        ShowError(ERROR_CONNECT_FAILED);
    }
    co_return false;
}

engine::Task<void> AccountLogic::AfterLogin(std::string token, bool newGuide) {
    // Two logins can overlap, such as a password reply and an SDK push. The first sets LOAD below
    // with no suspension in between, so the second is turned away here and cannot replace the
    // token or start a second join.
    if (state != SessionState::CLOSE) {
        engine::LogWarning("a login arrived while the session is in state {}: ignored", static_cast<int32_t>(state));
        co_return;
    }
    // The copy in memory serves Relogin, the one in the preferences the next StartLogin. Both are
    // written before the join, so a join that fails does not lose the login.
    loginToken = token;
    auto& prefs = Prefs();
    // 0 is stored when no server is chosen.
    prefs.SetInt(LAST_SERVER_KEY, selectedServer ? selectedServer->id : 0);
    prefs.SetString(TOKEN_KEY, token);
    prefs.Save();
    state = SessionState::LOAD;
    if (newGuide)
        co_await JoinNewGuide();
    else
        co_await Join();
}

// Failures up to the connect give RELOGIN_NO_CONNECTION, later ones RELOGIN_REFUSED. Success takes
// an accepted token, a reply with its replacement and a complete reload of the player's data; only
// then does the state become JOIN.
engine::Task<int32_t> AccountLogic::Relogin() {
    if (!selectedServer) co_return AccountSession::RELOGIN_NO_CONNECTION;
    NetManager& net = NetManager::Instance();
    if (!co_await net.ConnectServer(selectedServer->ip, selectedServer->port))
        co_return AccountSession::RELOGIN_NO_CONNECTION;
    Proto::CmdReloginReqMsg req;
    req.set_token(loginToken);
    auto reply = co_await net.SendNetMessage<Proto::CmdReloginRspMsg>(CmdCode::Relogin, req);
    if (reply.resultCode != RESULT_OK) co_return AccountSession::RELOGIN_REFUSED;
    if (!reply.data) {
        // Without a token the session could never relog again: a refusal, not a success.
        engine::LogError("relogin: a success without its token");
        co_return AccountSession::RELOGIN_REFUSED;
    }
    loginToken = reply.data->token();
    bool reloaded = false;
    try {
        reloaded = co_await DataMgrManager::Instance().Reload();
    } catch (...) {
        engine::LogException(std::current_exception(), "reloading the player's data after a relogin");
    }
    if (!reloaded) {
        // The game would go on with the data of before the lost connection, partly replaced.
        engine::LogError("relogin: the player's data did not reload");
        co_return AccountSession::RELOGIN_REFUSED;
    }
    state = SessionState::JOIN;
    co_return AccountSession::RELOGIN_OK;
}

// The counter, the flag and the state change first, so a coroutine that resumes later sees the
// logout. Windows close before the game and the player's data are cleared, and the login procedure
// starts last, when the old session is gone.
void AccountLogic::Logout() {
    // The flag alone is not enough for a running join, because the next StartLogin clears it; the
    // counter only grows.
    ++logouts;
    stopLogin = true;
    state = SessionState::CLOSE;
    if (auto* ui = Ui()) ui->CloseAllWindows();
    if (Game::HasInstance()) Game::Instance().Close();
    if (auto* ui = Ui()) ui->ClearBadges();
    if (AudioManager::HasInstance()) AudioManager::Instance().StopMusic();
    Sdk::Instance().OnRoleLogout();
    DataMgrManager::Instance().Clear();
    BattleEntryPort::Get().ClearAtLogout();
    ProcedureManager::Instance().StartProcedure<LoginProcedure>();
}

// Logout leaves the stored token in place. Deleting it makes the next StartLogin skip the token
// login and go on to the SDK.
void AccountLogic::ClearAccount() {
    auto& prefs = Prefs();
    prefs.DeleteKey(TOKEN_KEY);
    prefs.Save();
}

// ---- consent -------------------------------------------------------------------------------

engine::Task<void> AccountLogic::CheckProtocol() {
    if (Prefs().GetInt(PROTOCOL_CHECKED_KEY, 0) == 1) co_return;
    // Reset before the window opens, so an acceptance from earlier cannot end the wait at once.
    // The preference is written only after the wait, so a player who quits at the window is asked
    // again next time.
    protocolAccept = false;
    if (auto* ui = Ui()) ui->OpenProtocolConfirmWindow();
    co_await engine::WaitUntil([this] { return protocolAccept; });
    MarkProtocolChecked();
}

void AccountLogic::MarkProtocolChecked() {
    auto& prefs = Prefs();
    prefs.SetInt(PROTOCOL_CHECKED_KEY, 1);
    prefs.Save();
}

void AccountLogic::ShowProtocol(const std::string& title, const std::string& text, std::function<void()> okFunc,
                                bool mustDragAll) {
    if (auto* ui = Ui()) ui->ShowProtocol(title, text, std::move(okFunc), mustDragAll);
}

// ---- join ----------------------------------------------------------------------------------

engine::Task<void> AccountLogic::Join() { return RunJoin(false); }

engine::Task<void> AccountLogic::JoinNewGuide() { return RunJoin(true); }

void AccountLogic::AddJoinLoaders(LoaderList& loaders) {
    DataMgrManager::Instance().AddLoaders(loaders);

    // Marks where a group begins, so that ReportFrom wraps just the steps added since. The steps
    // of DataMgrManager above and the audio steps below stay unwrapped.
    size_t first = loaders.size();
    for (const auto& [id, element] : PropElement::GetData())
        ResourceCache::AddSpriteLoader(loaders, std::string(Paths::BATTLE_ELEMENT_ROOT) + element->icon);
    ReportFrom(loaders, first);

    for (const auto& [id, audio] : PropAudio::GetData())
        loaders.push_back(std::make_shared<AudioLoader>(audio->id, std::string(Paths::AUDIO_ROOT) + audio->audio));

    // The home base's templates hold its components: they are preloaded where the home base is
    // part of the build (its scene's address is then known).
    HomeBasePort& homeBase = HomeBasePort::Get();
    const std::string homeBaseScene = homeBase.SceneTemplateAddress();
    first = loaders.size();
    ObjPoolManager::AddLoader(loaders, BATTLE_CHARACTER_TEMPLATE);
    if (!homeBaseScene.empty()) ObjPoolManager::AddLoader(loaders, WONDERLAND_CHARACTER_TEMPLATE);
    if (auto* ui = Ui())
        for (std::string_view window : JOIN_WINDOWS) ui->AddWindowLoader(loaders, window);
    ReportFrom(loaders, first);

    if (!homeBaseScene.empty()) AddAssetStep<engine::ObjectTemplate>(loaders, homeBaseScene);

    first = loaders.size();
    ResourceCache::AddSpriteLoader(loaders, STAND_SPRITE);
    ReportFrom(loaders, first);

    if (!homeBaseScene.empty()) {
        for (const auto& [id, building] : PropBuilding::GetData())
            AddAssetStep<engine::ObjectTemplate>(loaders, TemplateFile(Paths::BUILDING_PREFAB_ROOT, building->prefab));
        for (const auto& [id, object] : PropWonderlandObject::GetData())
            AddAssetStep<engine::ObjectTemplate>(loaders, TemplateFile(Paths::WOBJ_PREFAB_ROOT, object->prefab));
    }
    for (const auto& [id, map] : PropPlotMap::GetData())
        if (!map->image.empty()) AddAssetStep<engine::Sprite>(loaders, std::string(Paths::PLOT_MAP_ROOT) + map->image);

    first = loaders.size();
    homeBase.AddMapLoader(loaders);
    ReportFrom(loaders, first);
}

// Waits for the tables, builds the list of steps, loads it and enters the game. A failure on the
// way returns with the state still LOAD; the logout behind the message shown to the player brings
// it back to CLOSE.
engine::Task<void> AccountLogic::RunJoin(bool newGuide) {
    // Read before the first suspension, so a logout during any of the waits below shows up as a
    // difference.
    const uint64_t logoutsAtStart = logouts;
    if (newGuide) BattleEntryPort::Get().SetBattleType(BATTLE_TYPE_GUIDE);
    if (auto* ui = Ui()) {
        ui->OpenLoadingWindow();
        ui->CloseLoginWindow();
    }

    LoadManager& loads = LoadManager::Instance();
    DataTableManager& tables = DataTableManager::Instance();
    if (tables.HandOutRunning()) {
        // The rest of the login's table load fills the first part of the bar. The wait is on
        // that load's own end, not on the pipeline's flag that any other load may clear.
        const float split = newGuide ? 0.1f : 0.2f;
        // For a normal join the tables move the bar from 0 to 0.2 and the join's steps take it
        // from 0.2 to 1; a new-guide join gives the tables only 0.1.
        loads.LerpRange(0, split);
        co_await engine::WaitUntilWithinBudget([&tables] { return !tables.HandOutRunning(); });
        loads.LerpRange(split, 1);
    }
    if (!tables.DataTableLoaded()) {
        // Partial tables would leave lookups empty everywhere; the login screen's next entry
        // loads the missing tables again.
        engine::LogError("the join stops: not every table has loaded");
        AccountSession::ShowInfoThenLogout(ConstText::TEXT_SYSTEM_NETWORK_ERROR, "the tables failed to load");
        co_return;
    }

    // Built only now because AddJoinLoaders walks the loaded tables to decide which assets to add.
    LoaderList loaders;
    AddJoinLoaders(loaders);
    if (newGuide) {
        // Wrapping starts after the steps of AddJoinLoaders, which already had their turn with
        // ReportFrom.
        const size_t first = loaders.size();
        BattleEntryPort::Get().AddGameplayLoaders(loaders, BATTLE_TYPE_GUIDE);
        if (auto* ui = Ui()) ui->AddWindowLoader(loaders, NEW_GUIDE_WINDOW);
        ReportFrom(loaders, first);
        // The story of the first battle (101) loads nothing ahead.
    }

    bool loaded = false;
    try {
        loaded = co_await loads.Load(std::move(loaders));
    } catch (...) {
        // A step that failed with an error: the same as a failed step that says so.
        engine::LogException(std::current_exception(), "the join");
        AccountSession::ShowInfoThenLogout(ConstText::TEXT_SYSTEM_RESOURCE_LOAD_FAIL, "a join step failed");
        co_return;
    }
    if (!loaded) co_return;  // the failing step has told the player; its OK logs out

    // Gives the bar its full range back, so the split chosen above does not carry over to later
    // loads.
    loads.LerpRange(0, 1);
    if (auto* ui = Ui()) ui->InitBadges();
    // Say logouts was 2 at the start and is 3 now. If stopLogin is still set, no StartLogin has
    // followed, and a second Logout clears what this join loaded in the meantime. If it has been
    // cleared, logging out here would end the newer login instead.
    if (logouts != logoutsAtStart) {
        // A logout came during the join: it never enters the game. A newer login that has
        // started since is left to itself.
        if (stopLogin)
            Logout();
        else
            engine::LogInfo("a join overtaken by a later login ends");
        co_return;
    }
    if (stopLogin) {
        Logout();
        co_return;
    }
    AudioManager::Instance().PlayMusic(1);
    if (auto* ui = Ui()) {
        ui->CloseLoadingWindow();
    }
    // Set before the main procedure starts, so what that procedure runs finds the session already
    // joined.
    state = SessionState::JOIN;
    if (auto* ui = Ui()) ui->StartMainProcedure();
    const Player* me = Player::Me();
    // The SDK hears of the role here unless this is a new-guide join whose player has no name yet.
    if (!newGuide || (me && !me->name.empty())) Sdk::Instance().OnRoleLogin();
}

}  // namespace game
