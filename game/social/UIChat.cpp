/*
 * Drives the main screen's chat panel and lays out its message cells. Init wires the field,
 * buttons and tabs and draws the selected channel; after that a tab change or OnNewChat redraws
 * both the line list and the brief from ChatLogic. Sending masks the typed text, empties the field
 * and passes the line on if ChatLogic allows the channel. Update, reached through the view's
 * updateAction, moves the input bar with the keyboard. ChatCell uses the same text width, padding
 * and name row to report its height and to draw itself, and the two must stay equal.
 */
#include "game/social/UIChat.h"

#include "engine/text/Utf.h"

#include <algorithm>
#include <string>

#include "game/player/Player.h"
#include "game/social/SocialViewUtils.h"
#include "game/ui/SensitiveWordsChecker.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
// Nothing but white space (the ideographic space included).
bool Blank(const std::string& text) {
    // Decoded first, because the wider blanks take several bytes in UTF-8. An empty text never
    // enters the loop and counts as blank.
    for (char32_t c : engine::DecodeUtf8(text))
        if (c != U' ' && c != U'\t' && c != U'\n' && c != U'\r' && c != U'\v' && c != U'\f' && c != U'\u00A0' &&
            c != U'\u3000')
            return false;
    return true;
}
}  // namespace

namespace {
constexpr float kCellWidth = 1242;
constexpr float kInputTextWidth = 611;
constexpr float kInputMaxGrowth = 520;

// Only type 1 lines carry a sender to compare, and while there is no player object no line counts
// as own.
bool IsOwn(const ChatItem& item) {
    const Player* me = Player::Me();
    return item.type == 1 && me && item.id == me->id;
}
}  // namespace

void ChatCell::Bind(ViewBinder& b) {
    b(typeState, "typeState");
    b(subTypeState, "subTypeState");
    b(textContent, "textContent");
    b(textName, "textName");
    b(bubbleBg, "bubbleBg");
    b(bubbleLayout, "bubbleLayout");
    b(imageHead, "imageHead");
    BuildStates(b, typeState, 3);
    BuildStates(b, subTypeState, 2);
}

void ChatCell::RemapReferences(const engine::CloneContext& context) {
    VHCell<ChatItem>::RemapReferences(context);
    // Runs the same Bind with a remapping binder, so one list of names serves binding, building
    // and cloning. A widget pointer left out of Bind would not be remapped here.
    auto binder = ViewBinder::Remapper(context);
    Bind(binder);
}

float ChatCell::GetHeightOf(const ChatItem& item) {
    // A text 40 units high gives 40 + 60 + 80 = 180 for a type 1 line and 100 for the others,
    // which have no name row.
    return MeasureTextHeight(textContent, item.message, TEXT_WIDTH) + BUBBLE_PAD_Y + (item.type == 1 ? BUBBLE_NAME_ROW : 0);
}

void ChatCell::UpdateContent(const ChatItem& item) {
    const bool own = IsOwn(item);
    // typeState ends at 0 for another player's line, 1 for one's own and 2 for a line that is not
    // type 1. In that last case subTypeState tells type 2 (state 0) from the rest (state 1).
    if (item.type == 1) {
        if (textName) {
            textName->alignment = own ? engine::TextAnchor::MiddleRight : engine::TextAnchor::MiddleLeft;
            SetPlainText(textName, item.name);
        }
        LoadHead(imageHead, item.avatar);
        if (typeState) typeState->SetCurrentState(own ? 1 : 0);
    } else {
        if (subTypeState) subTypeState->SetCurrentState(item.type == 2 ? 0 : 1);
        if (typeState) typeState->SetCurrentState(2);
    }
    engine::Vec2 size{0, 0};
    float w = 0;
    if (textContent) {
        // Player text: shown as written, never as markup.
        SetPlainText(textContent, item.message);
        size = textContent->GetPreferredSize(TEXT_WIDTH);
        // The width of the text on one line: a text longer than a row is as wide as a row.
        w = textContent->GetPreferredSize(0).x;
    }
    const float x = std::min(w, TEXT_WIDTH);
    // Only an own line shorter than the row is set to the right; one that fills the row reads from
    // the left like other text.
    if (textContent)
        textContent->alignment = own && x < TEXT_WIDTH ? engine::TextAnchor::UpperRight : engine::TextAnchor::UpperLeft;
    if (bubbleBg) bubbleBg->SetSizeDelta({x + BUBBLE_PAD_X, size.y + BUBBLE_PAD_Y});
    if (bubbleLayout) bubbleLayout->childAlignment = own ? engine::TextAnchor::UpperRight : engine::TextAnchor::UpperLeft;
    if (auto* rect = engine::RectOf(*this))
        rect->SetSizeDelta({kCellWidth, size.y + BUBBLE_PAD_Y + (item.type == 1 ? BUBBLE_NAME_ROW : 0)});
}

void UIChatCtrl::Bind(ViewBinder& b) {
    b(inputBar, "inputBar");
    b(inputChat, "inputChat");
    b(contentState, "contentState");
    b(bgWhite, "bgWhite");
    b(buttonSend, "buttonSend");
    b(chatList, "chatList");
    b(tabGroup, "tabGroup");
    b(inputState, "inputState");
    b(wndState, "wndState");
    b(textTips, "textTips");
    b(buttonExpand, "buttonExpand");
    b(buttonFold, "buttonFold");
    b(messageNew, "messageNew");
    b(textBrief, "textBrief");
    b(emptyState, "emptyState");
    BuildStates(b, contentState, 2);
    BuildStates(b, inputState, 2);
    BuildStates(b, wndState, 2);
    BuildStates(b, emptyState, 2);
    BuildTabs(b, tabGroup, 4);
    BuildInputField(b, inputChat);
    BuildVHList<ChatCell>(b, chatList, {1200, 900}, {1200, 200});
}

std::unique_ptr<UIChat> UIChat::Create(engine::GameObject& chatView) {
    UIChatCtrl* view = chatView.GetComponent<UIChatCtrl>();
    if (!view) {
        view = &chatView.AddComponent<UIChatCtrl>();
        auto builder = ViewBinder::Builder(chatView);
        view->Bind(builder);
    }
    auto panel = std::make_unique<UIChat>();
    // The base is named because UIChat's own Init without arguments hides the overload that takes
    // a view.
    panel->SubUIBase::Init(view);
    return panel;
}

void UIChat::Init() {
    UIChatCtrl* view = Ctrl();
    if (!view) return;
    // This handler and those below hold the panel by raw pointer and are not removed here, so the
    // panel must live as long as the view can still call them.
    view->updateAction = [this] { Update(); };
    if (view->inputChat) {
        view->inputChat->characterLimit = MAX_MESSAGE_LENGTH;
        view->inputChat->onValueChanged.Add([this](const std::string& text) { OnInputChatValueChanged(text); });
    }
    if (view->buttonSend) view->buttonSend->onClick.Add([this] { OnSendClick(); });
    if (view->tabGroup) {
        // Added before the first selection, so that the change raised by it also reaches the
        // handler and sets the input state.
        view->tabGroup->onSelectedChanged.Add([this](int32_t index) { OnTabGroupSelectedChanged(index); });
        // The panel opens on its first channel, shown selected, unless the template chose another.
        if (view->tabGroup->SelectedIndex() < 0) view->tabGroup->SetSelectedIndex(0);
    }
    if (view->buttonExpand)
        view->buttonExpand->onClick.Add([this] {
            if (Ctrl() && Ctrl()->wndState) Ctrl()->wndState->SetCurrentState(1);
        });
    if (view->buttonFold)
        view->buttonFold->onClick.Add([this] {
            if (Ctrl() && Ctrl()->wndState) Ctrl()->wndState->SetCurrentState(0);
        });
    // Drawn explicitly, since a tab already chosen by the template raises no change above.
    UpdateChat();
    UpdateChatBrief();
}

void UIChat::OnNewChat() {
    UpdateChat();
    UpdateChatBrief();
}

int32_t UIChat::SelectedChannel() const {
    const UIChatCtrl* view = Ctrl();
    // Without a view or tab group the index counts as 0, which selects channels[0], channel 1.
    const int32_t index = view && view->tabGroup ? view->tabGroup->SelectedIndex() : 0;
    // The group's index is clamped to its buttons; a template with more tabs than channels
    // falls back to the first channel.
    return index >= 0 && index < 4 ? channels[index] : channels[0];
}

void UIChat::UpdateChat() {
    UIChatCtrl* view = Ctrl();
    if (!view) return;
    const auto& lines = ChatLogic::Instance().GetChannel(SelectedChannel());
    if (view->chatList) {
        view->chatList->UpdateContents(lines);
        // A normalized y of 0 is the bottom of the scroll rect, so each refresh jumps to the end
        // of the list, even if the player had scrolled up. The contents go in first because the
        // position depends on their height.
        if (auto* scroll = view->chatList->scroller.Get()) scroll->SetNormalizedPosition({0, 0});
        view->chatList->UpdatePosition(1);
    }
    if (view->emptyState) view->emptyState->SetCurrentState(lines.empty() ? 1 : 0);
}

void UIChat::UpdateChatBrief() {
    UIChatCtrl* view = Ctrl();
    if (!view) return;
    const ChatItem* item = ChatLogic::Instance().NewChatItem(SelectedChannel());
    // With no newest line the brief is hidden and its old text is left as it was.
    if (!item) {
        SetShown(view->messageNew, false);
        return;
    }
    SetShown(view->messageNew, true);
    std::string prefix;
    if (item->type == 2)
        prefix = "传闻";
    else if (item->type == 1)
        prefix = item->name;
    else if (item->type == 3)
        prefix = "系统";
    // Escaped as a whole, because the sender's name is player text just as the message is.
    SetPlainText(view->textBrief, prefix + "：" + item->message);
}

void UIChat::OnTabGroupSelectedChanged(int32_t) {
    UpdateChat();
    UpdateChatBrief();
    UIChatCtrl* view = Ctrl();
    if (!view) return;
    const int32_t channel = SelectedChannel();
    // Tabs 2 and 3 (channels 3 and 4) switch the bar to its other state and show a tip. This
    // concerns the display only; OnSendClick asks CanSend on its own.
    if (channel == 4 || channel == 3) {
        if (view->inputState) view->inputState->SetCurrentState(1);
        SetText(view->textTips, channel == 4 ? "该频道下无法发言哦~" : "你还没有加入同盟哦~");
    } else if (view->inputState) {
        view->inputState->SetCurrentState(0);
    }
}

void UIChat::OnSendClick() {
    UIChatCtrl* view = Ctrl();
    if (!view || !view->inputChat) return;
    const std::string typed = view->inputChat->Text();
    // May run well after the tap, once the word list is there, so it keeps a copy of the text and
    // looks the view up again instead of holding the pointer.
    auto send = [this, typed] {
        UIChatCtrl* shown = Ctrl();
        if (!shown || !shown->inputChat) return;
        const std::string masked =
            SensitiveWordsChecker::Instance().ReplaceSensitiveWords(typed, SensitiveWordsChecker::CHAT_MASK);
        shown->inputChat->SetText("");
        // Turning the field off and on drops its focus, which closes the keyboard.
        shown->inputChat->SetInteractable(false);
        shown->inputChat->SetInteractable(true);
        const int32_t channel = SelectedChannel();
        if (Blank(typed)) return;  // an empty or blank line says nothing to anyone
        if (ChatLogic::CanSend(channel)) ChatLogic::Instance().SendChat(channel, masked);
    };
    // A blank line needs no word list; a line waits for the list rather than go out masked
    // whole, and stays in the field when the list cannot be loaded.
    if (Blank(typed))
        send();
    else
        SensitiveWordsChecker::Instance().WhenLoaded(std::move(send), view->GetGameObject().LifetimeToken());
}

void UIChat::OnInputChatValueChanged(const std::string& text) {
    UIChatCtrl* view = Ctrl();
    if (!view || !view->inputChat) return;
    engine::RectTransform* field = engine::RectOf(*view->inputChat);
    if (!text.empty()) {
        if (view->contentState) view->contentState->SetCurrentState(1);
        float e = 0;
        if (engine::Label* label = view->inputChat->textComponent.Get()) {
            // The text height drives both sizes: 100 gives a field of 100 + 120 - 49.25 = 170.75
            // and a bar of 237.75. At 49.25 the heights equal those of the empty field, 120 and
            // 187. From 520 on they stop growing, at 590.75 and 657.75.
            e = label->GetPreferredSize(kInputTextWidth).y;
            if (e > kInputMaxGrowth) {
                e = kInputMaxGrowth;
            } else if (auto* rect = engine::RectOf(*label)) {
                rect->SetOffsetMin({10, 0});
                rect->SetOffsetMax({-10, 0});
            }
        }
        if (field) field->SetSizeDelta({631, e + 120 - 49.25f});
        if (view->inputBar) view->inputBar->SetSizeDelta({1242, e + 187 - 49.25f});
    } else {
        if (view->contentState) view->contentState->SetCurrentState(0);
        if (field) field->SetSizeDelta({879, 120});
        if (view->inputBar) view->inputBar->SetSizeDelta({1242, 187});
    }
}

int32_t UIChat::GetKeyboardHeightAndroid() const { return keyboardHeightProvider ? keyboardHeightProvider() : 0; }

float UIChat::KeyboardLiftY(float keyboardHeight, float screenWidth) {
    if (screenWidth <= 0) return -5;
    // Scales device pixels to the 1242-wide canvas, then takes off 238: a keyboard of 800 pixels
    // on a screen 1080 wide gives 920 - 238 = 682. The test above keeps a missing width from being
    // divided by.
    return keyboardHeight * 1242.0f / screenWidth - 233.0f - 5.0f;
}

void UIChat::Update() {
    UIChatCtrl* view = Ctrl();
    if (!view || !view->inputChat) return;
    if (view->inputChat->IsFocused()) {
        keyboardHeightLocal = static_cast<float>(GetKeyboardHeightAndroid());
        if (keyboardHeightLocal == keyboardHeightLast) return;
        // A shrinking keyboard while the field has focus means it is being put away, so the focus
        // is dropped the same way as after sending.
        if (keyboardHeightLast > keyboardHeightLocal) {
            view->inputChat->SetInteractable(false);
            view->inputChat->SetInteractable(true);
        }
        keyboardHeightLast = keyboardHeightLocal;
        const float width = static_cast<float>(UIManager::Instance().ScreenResolution.first);
        // Height 0 is handled apart, as the formula would put the bar at -238 instead of its
        // resting -5.
        if (view->inputBar)
            view->inputBar->SetAnchoredPosition(
                {0, keyboardHeightLast == 0 ? -5.0f : KeyboardLiftY(keyboardHeightLast, width)});
    } else {
        // Moves the bar back once, not on each frame: the reset below makes this test fail until a
        // keyboard has been seen again.
        if (keyboardHeightLast != 0 && view->inputBar) view->inputBar->SetAnchoredPosition({0, -5});
        keyboardHeightLast = 0;
    }
}

}  // namespace game
