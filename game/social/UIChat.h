#pragma once
// The chat panel of the main screen: four channel tabs, the lines of the selected channel, a
// one-line brief of its newest line while folded, and an input bar that rises over the
// on-screen keyboard. Lines are masked for listed words before they are sent, and only the
// channels the player may write in send anything.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "game/social/ChatLogic.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/StateButtonGroup.h"
#include "game/ui/SubUIBase.h"
#include "game/ui/UICtrlBase.h"
#include "game/ui/ChatPanelPort.h"
#include "game/ui/VHScrollView.h"

namespace game {

class ChatCell : public VHCell<ChatItem> {
public:
    // Width the line's text is laid out at.
    static constexpr float TEXT_WIDTH = 723;

    CompositeStateHolder* typeState = nullptr;
    CompositeStateHolder* subTypeState = nullptr;
    engine::Label* textContent = nullptr;
    engine::Label* textName = nullptr;
    engine::RectTransform* bubbleBg = nullptr;
    engine::HorizontalLayoutGroup* bubbleLayout = nullptr;
    engine::Image* imageHead = nullptr;

    void Bind(ViewBinder& b);
    float GetHeightOf(const ChatItem& item) override;
    void UpdateContent(const ChatItem& item) override;
    void RemapReferences(const engine::CloneContext& context) override;
};

class ChatScrollView : public VHScrollView<ChatItem> {};

class UIChatCtrl : public UISubCtrlBase {
public:
    engine::RectTransform* inputBar = nullptr;
    engine::InputField* inputChat = nullptr;
    // Run every frame while the view is active.
    std::function<void()> updateAction;
    CompositeStateHolder* contentState = nullptr;
    engine::GameObject* bgWhite = nullptr;
    engine::Button* buttonSend = nullptr;
    ChatScrollView* chatList = nullptr;
    StateButtonGroup* tabGroup = nullptr;
    CompositeStateHolder* inputState = nullptr;
    CompositeStateHolder* wndState = nullptr;
    engine::Label* textTips = nullptr;
    engine::Button* buttonExpand = nullptr;
    engine::Button* buttonFold = nullptr;
    engine::GameObject* messageNew = nullptr;
    engine::Label* textBrief = nullptr;
    CompositeStateHolder* emptyState = nullptr;

    void Bind(ViewBinder& b) override;

protected:
    void Update() override {
        if (updateAction) updateAction();
    }
};

class UIChat : public SubUIBase<UIChatCtrl>, public IMainChatPanel {
public:
    // The channel of each tab.
    static constexpr int32_t channels[] = {1, 2, 3, 4};
    // The longest message, in UTF-16 units as the input field counts them.
    static constexpr int MAX_MESSAGE_LENGTH = 100;
    // The on-screen keyboard's height in device pixels; 0 when none is shown. This build has no
    // on-screen keyboard, so the default answers 0; a platform port replaces it.
    static inline std::function<int32_t()> keyboardHeightProvider;

    float keyboardHeightLocal = 0;
    float keyboardHeightLast = 0;

    // The panel over a view: the view's own UIChatCtrl, built from its declaration when the
    // main screen's template has none.
    static std::unique_ptr<UIChat> Create(engine::GameObject& chatView);

    void Init() override;
    void OnNewChat() override;
    void UpdateChat();
    void UpdateChatBrief();
    void OnTabGroupSelectedChanged(int32_t index);
    void OnSendClick();
    void OnInputChatValueChanged(const std::string& text);
    void Update();
    int32_t GetKeyboardHeightAndroid() const;
    // The input bar's height over a keyboard of `keyboardHeight` device pixels on a screen
    // `screenWidth` pixels wide, in the panel's 1242-wide units.
    static float KeyboardLiftY(float keyboardHeight, float screenWidth);

private:
    int32_t SelectedChannel() const;
};

}  // namespace game
