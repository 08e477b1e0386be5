#pragma once
// The main screen: the hub after login. Its tab bar switches between five main states, each
// opening its own window or scene above the screen:
//
//   state  tab        entering                                   leaving
//   0      home base  hide background, open the home-base scene  close the scene and
//                     (not waited for) and UIWonderland          UIWonderland, show background
//   1      heroes     open UIHeroList                             close it, show background
//   2      home       hide background                             show background
//   3      bag        open UIBag                                  close it, show background
//   4      explore    open UIExplore                              close it, show background
//
// Entering any other state does nothing; leaving one shows the background. Around the tabs sit
// the player's head, name, level and experience, the main quest, the current challenge stage,
// the side buttons, the badges, the chat panel and a hidden entry to the developer console
// (five presses within ten seconds of the first, while the server allows the console).
//
// The states' windows and most entries belong to other subsystems; they are opened by class
// name, and what the screen shows of those subsystems comes through their ports (the hero
// figure and the chat panel too, which stay inert until their subsystems register). The
// badges follow the badge tree.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/SkeletonGraphic.h"
#include "game/core/Singleton.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/RedDot.h"
#include "game/ui/StateButtonGroup.h"
#include "game/ui/ViewElements.h"
#include "game/ui/UIBase.h"
#include "game/ui/ChatPanelPort.h"

namespace game {

class MainLogic : public BaseLogic<MainLogic> {
public:
    static constexpr int32_t STATE_WONDERLAND = 0;
    static constexpr int32_t STATE_HERO = 1;
    static constexpr int32_t STATE_HOME = 2;
    static constexpr int32_t STATE_BAG = 3;
    static constexpr int32_t STATE_EXPLORE = 4;

    int32_t mainState = STATE_HOME;
    // Set by the main procedure; the screen consumes it once to look for a guide to start.
    bool wouldCheckGuide = false;
};

class UIMainCtrl : public UICtrlBase {
public:
    engine::Button* buttonQuest = nullptr;
    // The main quest panel's go-to (while in progress) and claim (once completable), shown by
    // `mainQuestState`.
    engine::Button* buttonQuestGo = nullptr;
    engine::Button* buttonQuestComplete = nullptr;
    engine::Button* buttonMap = nullptr;
    engine::GameObject* buttons = nullptr;
    engine::GameObject* buttons2 = nullptr;
    engine::Button* buttonFriend = nullptr;
    engine::Button* buttonDraw = nullptr;
    engine::Button* buttonMail = nullptr;
    engine::Button* buttonQuestList = nullptr;
    CompositeStateHolder* tabState = nullptr;
    engine::Label* textQuestName = nullptr;
    CompositeStateHolder* mainQuestState = nullptr;
    engine::GameObject* questObject = nullptr;
    engine::Label* textLevel = nullptr;
    engine::Label* textExp = nullptr;
    engine::Image* imageExpBar = nullptr;
    engine::GameObject* mainLayer = nullptr;
    engine::Button* buttonDebug = nullptr;
    engine::GameObject* background = nullptr;
    engine::RectTransform* coinPos = nullptr;
    engine::RectTransform* goldPos = nullptr;
    engine::RectTransform* headPos = nullptr;
    StateButtonGroup* tabGroup = nullptr;
    // The chat panel's view.
    engine::GameObject* uiChat = nullptr;
    engine::GameObject* chatObj = nullptr;
    engine::Image* imageHead = nullptr;
    engine::Label* textName = nullptr;
    RedDot* redDotWonderland = nullptr;
    RedDot* redDotHero = nullptr;
    RedDot* redDotExplore = nullptr;
    RedDot* redDotFriend = nullptr;
    RedDot* redDotPlot = nullptr;
    RedDot* redDotPlayerSetting = nullptr;
    RedDot* redDotChallenge = nullptr;
    RedDot* redDotMail = nullptr;
    RedDot* redDotStore = nullptr;
    RedDot* redDotQuestList = nullptr;
    RedDot* redDotHome = nullptr;
    RedDot* redDotBattlePass = nullptr;
    RedDot* redDotDraw = nullptr;
    CompositeStateHolder* battlePassState = nullptr;
    // The home hero's figure widget.
    engine::GameObject* heroFigure = nullptr;
    engine::Button* buttonHead = nullptr;
    engine::Button* buttonSideFold = nullptr;
    engine::Button* buttonSideExpand = nullptr;
    // 0 expanded, 1 folded.
    CompositeStateHolder* sideState = nullptr;
    engine::Label* textChallengeStageName = nullptr;
    engine::Button* buttonChallenge = nullptr;
    CompositeStateHolder* challengeDifficultyState = nullptr;
    engine::Button* buttonStore = nullptr;
    engine::Button* buttonBattlePass = nullptr;
    engine::Button* buttonActivity = nullptr;
    engine::Button* buttonFirstPay = nullptr;
    engine::Button* buttonSevenDays = nullptr;
    RedDot* redDotFirstPay = nullptr;
    RedDot* redDotSevenDays = nullptr;
    engine::GameObject* buttonWonderland = nullptr;
    engine::GameObject* buttonHero = nullptr;
    engine::GameObject* buttonExplore = nullptr;
    engine::GameObject* buttonHome = nullptr;
    engine::SkeletonGraphic* loopQuestAni = nullptr;

    // The main screen holds the tab bar that the tab windows (heroes, bag, explore, home base)
    // leave on screen, so no window's hiding pass may hide it: closing a full-screen window
    // over one of them (the hero window over the roster, after the equipment window) would
    // leave the tab window without its way back. Full-screen windows cover it with their
    // opaque background, which also takes every touch.
    UIMainCtrl() {
        sceenPriority = ESceenPriority::PriorityLobby;
        alwaysShow = true;
    }
    void Bind(ViewBinder& b) override;
};

class UIMain : public UIBase<UIMainCtrl> {
public:
    static constexpr const char* SIDE_STATE_KEY = "MainSideState";
    static constexpr int64_t DEBUG_SERIES_MS = 10000;
    static constexpr int32_t DEBUG_PRESSES = 4;  // presses after the first that open the console
    static constexpr int64_t QUEST_HINT_PAUSE_MS = 5000;

    explicit UIMain(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIMain", std::move(param)) {}

    int64_t debugButtonTime = 0;
    int32_t debugClickCount = 0;
    std::unique_ptr<IMainChatPanel> uiChat;

    // Leaves the shown state and enters `state`, when it differs from the shown one.
    void SetMainState(int32_t state);
    // Selects the tab; the tab bar then reports the selection as a press would.
    void SetTabState(int32_t state);

    UIRect GetMaskRect(const std::string& partName) override;
    UIRect GetCircleRect(const std::string& partName) override;

    void OnQuestGoClick();
    void OnQuestCompleteClick();

protected:
    void OnLoadSuccess() override;

private:
    void EnterState(int32_t state);
    void LeaveState(int32_t state);
    void OnTabSelected(int32_t index);
    void OnDebugClick();
    void SetSide(int32_t state);
    void PlayQuestHint();

    void RefreshQuest();
    void RefreshDraw();
    void RefreshBattlePass();
    void RefreshFirstPay();
    void RefreshSevenDays();
    void RefreshQuestList();
    void RefreshPlayer();
    void RefreshChallengeStage();
    void RefreshFeatures();
};

}  // namespace game
