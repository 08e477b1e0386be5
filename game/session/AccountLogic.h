#pragma once
// The account session: the game servers of the version file and the chosen one, the session
// state, the session token, the current account name, the policy texts and the stored login
// result of the publisher's SDK. It logs in three ways (account name and password, the
// stored session token, the SDK's user id and token), stores a successful login and runs the
// join, re-authenticates after a lost connection for the network service, and logs out.
//
// A logout resets the session but keeps the server list, the tokens and the stored SDK
// login. The session token lives only in the preference "Token" (a file readable by the user
// alone) and in memory; it is never logged.
//
// A login that arrives while a session is already loading or joined (a second tap, a late
// push) is ignored, so one account never joins twice. A join that a logout overtook never
// enters the game. Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CmdAccount.pb.h"
#include "engine/core/Task.h"
#include "game/core/LoadManager.h"
#include "game/core/Singleton.h"
#include "game/session/VersionFile.h"
#include "game/protocol/Proto.h"

namespace game {

class AccountSession;

enum class SessionState : int32_t {
    CLOSE = 0,  // no session: at start-up and after a logout
    LOAD = 1,   // logged in; the join runs
    JOIN = 2,   // joined: the game runs
    WAIT = 3,   // re-authenticating after a lost connection
};

class AccountLogic : public BaseLogic<AccountLogic> {
public:
    static constexpr int32_t ERROR_CONNECT_FAILED = 5;
    static constexpr int32_t ERROR_PASSWORD_LOGIN = 102;  // the popup opens again
    static constexpr int32_t ERROR_SDK_LOGIN_REFUSED = 104;
    static constexpr int64_t CERTIFY_WAIT_MS = 30000;
    static constexpr int32_t BATTLE_TYPE_GUIDE = 4;
    static constexpr const char* TOKEN_KEY = "Token";
    static constexpr const char* LAST_SERVER_KEY = "LastServerId";
    static constexpr const char* PROTOCOL_CHECKED_KEY = "ProtocolChecked";
    static constexpr const char* POLICY_ROOT = "Assets/Data/DataTable/";
    static constexpr const char* PRIVACY_POLICY_FILE = "PrivacyPolicy.txt";
    static constexpr const char* USER_PROTOCOL_FILE = "UserProtocol.txt";
    static constexpr const char* BATTLE_CHARACTER_TEMPLATE = "Assets/Prefabs/Gameplay/Battle/Character.prefab";
    static constexpr const char* WONDERLAND_CHARACTER_TEMPLATE = "Assets/Prefabs/Wonderland/WonderlandCharacter.prefab";
    static constexpr const char* STAND_SPRITE = "Assets/Art/Gameplay/stand.png";
    // The window templates every join loads, in order.
    static constexpr std::array<std::string_view, 7> JOIN_WINDOWS{"UIAnimate", "UIMain", "UIGuide", "UIHeroList",
                                                                  "UIHeroInfo", "UIExplore", "UIBattleSetting"};
    static constexpr std::string_view NEW_GUIDE_WINDOW = "UIPlot";

    // The game servers of the version file, in file order.
    std::vector<ServerItemData> serverList;
    int32_t selectedServerIndex = 0;
    // The session token of the last successful login.
    std::string loginToken;
    SessionState state = SessionState::CLOSE;
    // Every connection goes to it; none until the login window has chosen one.
    std::optional<ServerItemData> selectedServer;
    // The name typed for a password login, the SDK user id, or the name a token login gave.
    std::string accountName;
    std::string privacyPolicy;
    std::string userProtocol;
    bool protocolAccept = false;
    // Set by Logout; cleared when a login starts (and by the SDK's account switch).
    bool stopLogin = false;
    // The next SDK login result logs in to the game server at once.
    bool connectGameAfterSdkLogin = false;
    // An SDK login result is stored in sdkUserId and sdkToken.
    bool sdkLoginSuccess = false;
    std::string sdkUserId;
    std::string sdkToken;
    // The running SDK login used the stored result; its refusal shows the SDK login again.
    bool sdkLoginRetry = false;
    // While set and less than 30 s ago, the login button is ignored (milliseconds since 1970).
    int64_t certifyTime = 0;

    AccountLogic();
    ~AccountLogic();

    // privacyPolicy, then userProtocol, each the whole text of its file.
    engine::Task<void> LoadPolicies();
    // The text asset "Assets/Data/DataTable/" + `fileName`; empty (and logged) when it
    // cannot be loaded.
    engine::Task<std::string> LoadTextFile(std::string fileName);

    // The login button.
    void Login();
    // The stored session token (unless every login goes through the SDK), else the SDK.
    engine::Task<void> StartLogin();
    // The password login of the login window's popup.
    engine::Task<void> Login(std::string accountName, std::string password);
    // A login with the SDK's user id and token; the outcome arrives as push 105.
    engine::Task<void> LoginSdkBelvatt(std::string userId, std::string token, bool retry);
    // Push 105: the outcome of an SDK login.
    void OnPushLoginSdkResult(const Proto::CmdPushLoginSdkBelvattResultRspMsg& msg);
    // True when connected to the chosen server (an existing connection is reused).
    engine::Task<bool> CheckConnection();
    // Stores a successful login ("Token", "LastServerId", saved) and runs the join.
    engine::Task<void> AfterLogin(std::string token, bool newGuide);
    // For the network service after a lost connection: a new connection, command 101 with
    // the token, every data manager reloaded. 0 success, -1 refused (a reload that failed or
    // threw included), -2 no connection.
    engine::Task<int32_t> Relogin();
    // Ends the session and enters the login procedure again; the connection stays.
    void Logout();
    // Forgets the stored session token.
    void ClearAccount();
    // The first-start consent gate.
    engine::Task<void> CheckProtocol();
    void MarkProtocolChecked();
    void ShowProtocol(const std::string& title, const std::string& text, std::function<void()> okFunc,
                      bool mustDragAll);

    engine::Task<void> Join();
    engine::Task<void> JoinNewGuide();
    // The join's steps, groups 1 to 12.
    void AddJoinLoaders(LoaderList& loaders);

    // Logouts so far in this process.
    uint64_t LogoutCount() const { return logouts; }

private:
    engine::Task<void> RunJoin(bool newGuide);

    std::shared_ptr<AccountSession> session;
    uint64_t logouts = 0;
};

}  // namespace game
