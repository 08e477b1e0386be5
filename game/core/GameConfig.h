#pragma once
// The build switches: values fixed per build and read by the login screen, the version
// check, the tutorial, the feature-unlock test, the payment flow and the logging of several
// subsystems. The program never changes them; the settings of the way into the game
// (version check, login screen) are plain values so that a host or a test can choose them
// before start-up.
//
// The traffic log (`enableLogInfo`) and simulated payment (`enableVirtualRecharge`) exist
// only in development builds (GAME_DEVELOPMENT_BUILD): code that reads them is compiled only
// there, so a release build can neither log traffic nor fake a payment.

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

enum class GameEdition : int32_t {
    Development = 0,
    Evaluation = 1,
    Ahead = 2,
    Review = 3,
    Caskren = 4,
    Pernoll = 5,
    Tollevan = 6,
};

// Where the login screen takes its health notice from.
enum class QualificationSource : int32_t {
    Local = 0,       // qualificationText
    Remote = 1,      // the notice the version check stored under "Qualification"
    DataFolder = 2,  // "qualification.txt" of the read-only data folder
};

struct GameConfig {
    // true: the version check fetches the version file from `verlink`; false: it uses the
    // built-in server list (development builds only; other builds then have no server).
    static inline bool checkVersion = true;
    // The version file on the version server; its host and port are a build setting.
    static std::string verlink;
    // Plain http is spoken to the version server and opened as the update link only in
    // development builds (the local server); other builds require https there.
#if GAME_DEVELOPMENT_BUILD
    static inline bool allowPlainHttp = true;
#else
    static inline bool allowPlainHttp = false;
#endif
    // An https address, or in a build that allows plain http an http one (case-insensitive
    // scheme).
    static bool IsAllowedWebAddress(std::string_view url);
    // Empty when the version file's address suits this build (or no version check is made);
    // otherwise why not, naming the build setting. A build without plain http that kept the
    // default http version server would fail every version check: the start-up refuses it.
    static std::string VersionAddressProblem();
#if GAME_DEVELOPMENT_BUILD
    // The hosts of the built-in servers: the remote test server and the development server
    // on the developer's own machine (both on port 7766). Build settings.
    static std::string testServerHost;
    static std::string devServerHost;
#endif
    // The version label: verName, "：", the version, and "-" with the edit version when
    // showEditVersion is true.
    static inline std::string verName = "版本号";
    static inline bool showEditVersion = false;
    static inline QualificationSource qualificationSource = QualificationSource::Local;
    // The health notice of the login screen, lines separated by line feeds.
    static inline std::string qualificationText =
        "抵制不良游戏，拒绝盗版游戏。注意自我保护，谨防受骗上当。\n"
        "适度游戏益脑，沉迷游戏伤身。合理安排时间，享受健康生活。\n"
        "本游戏适合18岁以上并已完成实名注册的用户。\n"
        "著作权人：贝尔瓦特网络科技有限公司 软件著作权登记号：2021SR0000000\n"
        "出版单位：奥利斯克数字出版有限公司 出版物号：ISBN 978-7-0000-0000-0 审批文号：国新出审〔2021〕0000号";
    // The tutorial window shows its skip button.
    static inline bool enableSkipGuide = false;
#if GAME_DEVELOPMENT_BUILD
    // The network traffic log and other informational logging.
    static constexpr bool enableLogInfo = false;
    // When the server has not opened payment: a simulated payment instead of the notice.
    // Off unless a development run turns it on (the client's --virtual-pay, a test).
    static inline bool enableVirtualRecharge = false;
#endif
    // A feature marked test-only counts as deployed.
    static constexpr bool enableTestFunctionality = false;
    static inline bool showLogoutButton = false;
    // The login screen's policy block: display state 0 when true, 1 when false.
    static inline bool showPolicy = true;
    // The login screen's background display state.
    static inline int32_t loginBgType = 2;

    static constexpr GameEdition Edition() { return GameEdition::Tollevan; }

    // Writes "GameConfig init" to the log, once per process; the start-up calls it first.
    static void Init();
};

}  // namespace game
