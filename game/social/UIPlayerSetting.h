#pragma once
// The player's own profile window: head, level, id, name and signature with their edit popups,
// the play-style panel, the assist hero, the own message board, the settings block, a redeem
// code field and logout.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"
#include "game/social/FriendViews.h"
#include "game/social/GameSetting.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/RadarChart.h"
#include "game/ui/RedDot.h"
#include "game/ui/StateButtonGroup.h"
#include "game/ui/UIBase.h"

namespace game {

class UIPlayerSettingCtrl : public UICtrlBase {
public:
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonBack = nullptr;
    engine::Image* imageHead = nullptr;
    engine::Label* textLevel = nullptr;
    engine::Label* textId = nullptr;
    engine::Label* textName = nullptr;
    engine::Label* textSignature = nullptr;
    engine::Button* buttonMessage = nullptr;
    engine::ScrollRect* signatureScroll = nullptr;
    engine::Button* buttonCopy = nullptr;
    CompositeStateHolder* tabState = nullptr;
    StateButtonGroup* tabGroup = nullptr;
    engine::Button* buttonHead = nullptr;
    engine::Button* buttonLogout = nullptr;
    GameSetting* gameSetting = nullptr;
    engine::Label* textPlayStyleValue = nullptr;
    RadarChart* radarChartPlayStyle = nullptr;
    engine::Button* buttonPlayStyleDetail = nullptr;
    FriendMessageScrollView* chatList = nullptr;
    engine::InputField* inputChatNew = nullptr;
    engine::Button* buttonSendNew = nullptr;
    CompositeStateHolder* chatState = nullptr;
    engine::Label* textInputPlaceHolder = nullptr;
    engine::Button* buttonChangePlayerName = nullptr;
    engine::GameObject* popupInputName = nullptr;
    engine::Button* buttonPopupInputNameClose = nullptr;
    engine::Button* buttonOKInputName = nullptr;
    engine::Button* buttonCancelInputName = nullptr;
    CompositeStateHolder* nameCostState = nullptr;
    engine::InputField* inputName = nullptr;
    engine::Button* buttonChangeSignature = nullptr;
    engine::GameObject* popupInputSignature = nullptr;
    engine::Button* buttonPopupInputSignatureClose = nullptr;
    engine::Button* buttonOKInputSignature = nullptr;
    engine::Button* buttonCancelInputSignature = nullptr;
    engine::InputField* inputSignature = nullptr;
    engine::InputField* inputCode = nullptr;
    engine::Button* buttonRedeemCode = nullptr;
    engine::Button* buttonAssistHead = nullptr;
    // imageAssistHead, textAssistName, textAssistLevel, textAssistRank, assistState, assistElementState
    AssistBlock assist;
    RedDot* redDotNewMessage = nullptr;

    void Bind(ViewBinder& b) override;
};

class UIPlayerSetting : public UIBase<UIPlayerSettingCtrl> {
public:
    explicit UIPlayerSetting(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIPlayerSetting", std::move(param)) {}

    // How long a confirmed logout waits for the settings save's answer (real time, ms).
    static constexpr int64_t LOGOUT_SAVE_WAIT_MS = 3000;

    // The reply target of the next board message (0: a new message).
    int64_t replyToId = 0;
    std::string replyToName;

    void UpdatePlayerInfo();
    void UpdateAssist();
    void UpdatePlayStyle();
    // Shows the own board, loading it first when it is not loaded.
    engine::Task<void> LoadMessages();
    void ShowMessages();
    // Empties the list, then shows the board a frame later.
    engine::Task<void> CurrectScroller();
    void OnTabSelected(int32_t index);
    void OnMessageClick();
    void OnMessageCellClicked(int32_t index);
    void OnSendClick();
    void OnNameOK();
    void OnSignatureOK();
    engine::Task<void> RedeemCode();
    void OnLogoutClick();

protected:
    void OnLoadSuccess() override;

private:
    void Close_();
    BoardComposer Composer();
    // The checks and the requests of the name and signature popups, with the word list loaded.
    void SendName();
    void SendSignature();
    bool redeeming = false;
};

}  // namespace game
