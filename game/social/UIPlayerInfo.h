#pragma once
// Another player's card: profile and assist hero from the record loaded for it, the friend
// buttons (message, delete) for friends, and that player's message board, where the viewer can
// leave a message or answer one. The record taken at load is the one the card shows and acts on.

#include <cstdint>
#include <memory>
#include <string>

#include "CmdPlayer.pb.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"
#include "game/protocol/Proto.h"
#include "game/social/FriendViews.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/StateButtonGroup.h"
#include "game/ui/UIBase.h"

namespace game {

class UIPlayerInfoCtrl : public UICtrlBase {
public:
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonBack = nullptr;
    engine::Image* imageHead = nullptr;
    engine::Label* textLevel = nullptr;
    engine::Label* textId = nullptr;
    engine::Label* textName = nullptr;
    engine::Label* textSignature = nullptr;
    engine::ScrollRect* signatureScroll = nullptr;
    engine::Button* buttonMessage = nullptr;
    engine::Button* buttonMessage2 = nullptr;
    engine::Button* buttonDeleteFriend = nullptr;
    engine::Button* buttonCopy = nullptr;
    CompositeStateHolder* tabState = nullptr;
    StateButtonGroup* tabGroup = nullptr;
    FriendMessageScrollView* chatList = nullptr;
    // imageAssistHead, textAssistName, textAssistLevel, textAssistRank, assistState, assistElementState
    AssistBlock assist;
    engine::InputField* inputChatNew = nullptr;
    engine::Button* buttonSendNew = nullptr;
    CompositeStateHolder* chatState = nullptr;
    engine::Label* textInputPlaceHolder = nullptr;

    void Bind(ViewBinder& b) override;
};

class UIPlayerInfo : public UIBase<UIPlayerInfoCtrl> {
public:
    explicit UIPlayerInfo(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIPlayerInfo", std::move(param)) {}

    int64_t replyToId = 0;
    std::string replyToName;
    // The viewed player's board; null until loaded (and after a failed load).
    std::shared_ptr<FriendMessageList> friendMessages;
    // The record the card took when it loaded.
    Proto::PlayerInfoData info;

    void UpdateFriendButtons();
    engine::Task<void> LoadMessages();
    void ShowMessages();
    engine::Task<void> CurrectScroller();
    // One frame later the signature scrolls to its top.
    engine::Task<void> UpdateScroll();
    void OnTabSelected(int32_t index);
    void OnMessageClick();
    void OnMessageCellClicked(int32_t index);
    void OnSendClick();
    void OnDeleteFriendClick();

protected:
    void OnLoadSuccess() override;

private:
    BoardComposer Composer();
};

}  // namespace game
