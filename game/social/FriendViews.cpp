/*
 * Fills the friend feature's views: the friend and message cells, the profile lines, the assist
 * hero block and the composer for board messages. Cells copy or reference the entry they show in
 * UpdateContent, and their buttons, wired once in Initialize, act on whatever entry is held when
 * clicked. Sending runs from Send through the loading of the word list to SendChecked, which
 * starts FriendLogic::LeaveMessage and then calls the view's redraw. As views can vanish during a
 * wait, later steps go through engine::Ref and test it first.
 */
#include "game/social/FriendViews.h"

#include <fmt/format.h>

#include "engine/core/Scheduler.h"
#include "game/config/PropHero.h"
#include "game/config/ConstText.h"
#include "game/core/TextUtils.h"
#include "game/social/SocialHeroPort.h"
#include "game/ui/MessageUtils.h"
#include "game/ui/SensitiveWordsChecker.h"
#include "game/core/TimeUtils.h"
#include "game/social/FriendDataManager.h"
#include "game/social/FriendLogic.h"
#include "game/social/PlayerLogic.h"
#include "game/social/UIFriend.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
constexpr int32_t ERROR_SENSITIVE = 9;
constexpr float kCellWidth = 990;

// Wires a button that may be missing. The handler holds a Ref and not the cell itself, so a click
// after the cell is gone does nothing.
template <class CellT, class F>
void OnClickOf(CellT& cell, engine::Button* button, F action) {
    if (!button) return;
    button->onClick.Add([ref = engine::Ref<CellT>(&cell), action] {
        if (CellT* c = ref.Get()) action(*c);
    });
}
}  // namespace

void FriendCell::Bind(ViewBinder& b) {
    b(imageHead, "imageHead");
    b(textLevel, "textLevel");
    b(textState, "textState");
    b(textName, "textName");
    b(textSignature, "textSignature");
    b(buttonHead, "buttonHead");
    // The optional elements let one class serve cells that carry different buttons; code that uses
    // them has to test for null.
    b.Optional(buttonRequestFriend, "buttonRequestFriend");
    b.Optional(buttonAcceptFriend, "buttonAcceptFriend");
    b.Optional(buttonDeclineFriend, "buttonDeclineFriend");
    b.Optional(buttonMessage, "buttonMessage");
    b.Optional(buttonSendGift, "buttonSendGift");
    b.Optional(buttonTakeGift, "buttonTakeGift");
    b.Optional(sendGiftState, "sendGiftState");
    b.Optional(takeGiftState, "takeGiftState");
    BuildStates(b, sendGiftState, 2);
    BuildStates(b, takeGiftState, 2);
}

void FriendCell::RemapReferences(const engine::CloneContext& context) {
    GridViewCell<Friend>::RemapReferences(context);
    // Runs Bind once more with a remapping binder, so a cloned cell refers to its own elements. An
    // element bound anywhere but in Bind would be missed here.
    auto binder = ViewBinder::Remapper(context);
    Bind(binder);
}

void FriendCell::Initialize() {
    GridViewCell<Friend>::Initialize();
    // The handlers read friend_ at the click, not now, so a reused cell acts on the friend it
    // shows at that moment. Head and message button open the same player info and differ in the
    // flag alone.
    OnClickOf(*this, buttonHead, [](FriendCell& c) { PlayerLogic::Instance().OpenPlayerInfo(c.friend_.playerId, false).Forget(); });
    OnClickOf(*this, buttonMessage, [](FriendCell& c) { PlayerLogic::Instance().OpenPlayerInfo(c.friend_.playerId, true).Forget(); });
    OnClickOf(*this, buttonRequestFriend, [](FriendCell& c) {
        // The request goes through the open search window; without one the click does nothing.
        if (auto* search = UIManager::Instance().GetUI<UISearchFriend>()) search->RequestFriendOne(c.friend_).Forget();
    });
    OnClickOf(*this, buttonAcceptFriend, [](FriendCell& c) { FriendLogic::Instance().AcceptFriend(c.friend_.playerId).Forget(); });
    OnClickOf(*this, buttonDeclineFriend, [](FriendCell& c) { FriendLogic::Instance().DeclineFriend(c.friend_.playerId).Forget(); });
    OnClickOf(*this, buttonSendGift, [](FriendCell& c) { FriendLogic::Instance().SendGift(c.friend_.playerId).Forget(); });
    OnClickOf(*this, buttonTakeGift, [](FriendCell& c) { FriendLogic::Instance().TakeGift(c.friend_.playerId).Forget(); });
}

void FriendCell::UpdateContent(const Friend& f) {
    // Kept as a copy, so the click handlers do not depend on the list's storage.
    friend_ = f;
    LoadHead(imageHead, f.avatar);
    SetText(textLevel, std::to_string(f.level));
    SetText(textState, FriendDataManager::LastSeenText(f, TimeUtils::GetTimeStamp()));
    // Online reads apart from any time since the last logout: green against grey.
    if (textState) textState->color = f.online ? ONLINE_COLOUR : OFFLINE_COLOUR;
    SetPlainText(textName, f.name);
    SetPlainText(textSignature, f.signature);
    // The two state objects count in opposite senses: sending shows 1 once the gift is sent,
    // taking shows 0 while a gift waits and 1 otherwise.
    if (sendGiftState) sendGiftState->SetCurrentState(f.giftSend ? 1 : 0);
    if (takeGiftState) takeGiftState->SetCurrentState(f.GiftWaiting() ? 0 : 1);
}

void FriendMessageCell::Bind(ViewBinder& b) {
    b(textContent, "textContent");
    b(textName, "textName");
    b(textLevel, "textLevel");
    b(textSendTime, "textSendTime");
    b(bubbleBg, "bubbleBg");
    b(imageHead, "imageHead");
    b.Optional(buttonDelete, "buttonDelete");
}

void FriendMessageCell::RemapReferences(const engine::CloneContext& context) {
    VHCell<FriendMessage>::RemapReferences(context);
    auto binder = ViewBinder::Remapper(context);
    Bind(binder);
}

void FriendMessageCell::Initialize() {
    VHCell<FriendMessage>::Initialize();
    OnClickOf(*this, buttonDelete, [](FriendMessageCell& c) {
        if (c.friendMessage) FriendLogic::Instance().DeleteMessage(c.friendMessage).Forget();
    });
}

std::string FriendMessageCell::ContentText(const FriendMessage& message) {
    // An id of 0 marks a message that is no reply, the value StartNew sets; it is shown without
    // the reply line.
    if (message.replyToId == 0) return message.message;
    return TextUtils::GetText(ConstText::TEXT_FRIEND_MESSAGE_REPLY, {message.replyToName, message.message});
}

// Must give the same sum as the row size set at the end of UpdateContent: text height at baseWidth
// plus BUBBLE_PAD_Y plus BUBBLE_NAME_ROW. If one changes alone, rows overlap or leave gaps.
float FriendMessageCell::GetHeightOf(const FriendMessage& message) {
    return MeasureTextHeight(textContent, ContentText(message), baseWidth) + BUBBLE_PAD_Y + BUBBLE_NAME_ROW;
}

void FriendMessageCell::UpdateContent(const FriendMessage& message) {
    // The delete button acts on the list's own entry: the one at this cell's index.
    friendMessage.reset();
    // The shared pointer itself is needed, since DeleteMessage erases by pointer. The address test
    // guards against an index that does not belong to this message; then friendMessage stays null
    // and the delete button does nothing.
    if (auto* list = GetGameObject().GetComponentInParent<FriendMessageScrollView>())
        if (Index >= 0 && static_cast<size_t>(Index) < list->ItemsSource.size() &&
            list->ItemsSource[static_cast<size_t>(Index)].get() == &message)
            friendMessage = list->ItemsSource[static_cast<size_t>(Index)];
    SetPlainText(textName, message.name);
    SetText(textLevel, std::to_string(message.level));
    const DateTime t = TimeUtils::ToDateTime(message.sendTime);
    SetText(textSendTime, fmt::format("{:04}-{:02}-{:02}", t.year, t.month, t.day));
    LoadHead(imageHead, message.avatar);
    engine::Vec2 size{0, 0};
    if (textContent) {
        // The names inside the reply line come from players: escaped with the rest.
        SetPlainText(textContent, ContentText(message));
        size = textContent->GetPreferredSize(baseWidth);
    }
    // Short text shrinks the bubble to its own width; long text stops at baseWidth and grows in
    // height instead.
    if (bubbleBg) bubbleBg->SetSizeDelta({std::min(size.x, baseWidth) + BUBBLE_PAD_X, size.y + BUBBLE_PAD_Y});
    if (auto* rect = engine::RectOf(*this)) rect->SetSizeDelta({kCellWidth, size.y + BUBBLE_PAD_Y + BUBBLE_NAME_ROW});
}

void ShowBoard(FriendMessageScrollView* list, const std::shared_ptr<FriendMessageList>& messages) {
    if (!list) return;
    // A null board shows as an empty list. The copy holds the same shared entries as the board, so
    // the cells' delete buttons refer to the board's own objects.
    list->UpdateContents(messages ? *messages : FriendMessageList{});
    if (auto* scroll = list->scroller.Get()) scroll->SetNormalizedPosition({0, 0});
    list->UpdatePosition(1);
}

engine::Task<void> RebuildBoard(FriendMessageScrollView* list, engine::Ref<engine::Component> alive, std::function<void()> show) {
    if (!list) co_return;
    list->UpdateContents({});
    if (auto* scroll = list->scroller.Get()) scroll->SetNormalizedPosition({0, 1});
    co_await engine::NextFrame();
    // After the frame the view may be gone, so the raw list pointer is not used again and show
    // runs only while alive holds.
    if (alive && show) show();
}

void ShowProfileLines(engine::Image* imageHead, engine::Label* textLevel, engine::Label* textId, engine::Label* textName,
                      int32_t avatar, int32_t level, int64_t playerId, const std::string& name) {
    // The numbers go through SetText, but the name comes from a player and goes through
    // SetPlainText, so markup in it is not interpreted.
    LoadHead(imageHead, avatar);
    SetText(textLevel, "等级：" + std::to_string(level));
    SetText(textId, "编号：" + std::to_string(playerId));
    SetPlainText(textName, name);
}

void AssistBlock::Bind(ViewBinder& b) {
    b(imageAssistHead, "imageAssistHead");
    b(textAssistName, "textAssistName");
    b(textAssistLevel, "textAssistLevel");
    b(textAssistRank, "textAssistRank");
    b(assistState, "assistState");
    b(assistElementState, "assistElementState");
    BuildStates(b, assistState, 2);
    BuildStates(b, assistElementState, 6);
}

void AssistBlock::ShowNone() const {
    if (assistState) assistState->SetCurrentState(0);
    // No hero: the slot stays empty, not a blank picture.
    if (imageAssistHead) imageAssistHead->GetGameObject().SetActive(false);
}

void AssistBlock::Show(int32_t heroId, int32_t level, int32_t rankLv) const {
    const PropHero* row = PropHero::Get(heroId);
    // An id without a row in the hero table is shown as no hero.
    if (!row) return ShowNone();
    if (assistState) assistState->SetCurrentState(1);
    // Needed when the block is reused: ShowNone may have switched the picture off before.
    if (imageAssistHead) imageAssistHead->GetGameObject().SetActive(true);
    LoadHead(imageAssistHead, heroId);
    SetText(textAssistName, row->name);
    SetText(textAssistLevel, TextUtils::GetText(ConstText::TEXT_PLAYER_LEVEL, {std::to_string(level)}));
    SetText(textAssistRank, SocialHeroPort::Get().RankString(rankLv));
    // Elements count from 1 and states from 0: element 1 selects state 0 and element 6 the last of
    // the six built in Bind.
    if (assistElementState) assistElementState->SetCurrentState(row->element - 1);
}

void BoardComposer::StartNew() const {
    *replyToId = 0;
    // The reply target sits behind pointers, so this const method can change it and copies of the
    // composer share it. Id and name must change together, as both go into the message.
    replyToName->clear();
    SetText(textInputPlaceHolder, TextUtils::GetText(ConstText::TEXT_FRIEND_MESSAGE_PLACE_HOLDER));
    if (chatState) chatState->SetCurrentState(0);
}

void BoardComposer::StartReply(const FriendMessage& message) const {
    *replyToId = message.playerId;
    *replyToName = message.name;
    SetPlainText(textInputPlaceHolder, TextUtils::GetText(ConstText::TEXT_FRIEND_MESSAGE_REPLY_PLACE_HOLDER, {message.name}));
    if (chatState) chatState->SetCurrentState(0);
}

void BoardComposer::Send(int64_t owner, std::shared_ptr<FriendMessageList> board, engine::Ref<engine::Component> alive,
                         std::function<void()> shown) const {
    // SendChecked uses the field without a test of its own and relies on this one.
    if (!inputChatNew) return;
    // The composer's elements belong to the view that `alive` stands for: they are used only
    // while it is there (the word list may first have to load).
    auto send = [composer = *this, owner, board = std::move(board), alive, shown = std::move(shown)] {
        // Runs once the word list is there, perhaps much later. The text and the reply target are
        // read then, not at the tap on send.
        if (alive) composer.SendChecked(owner, board, alive, shown);
    };
    const engine::CancelToken token = alive ? alive->GetGameObject().LifetimeToken() : engine::CancelToken{};
    SensitiveWordsChecker::Instance().WhenLoaded(std::move(send), token);
}

void BoardComposer::SendChecked(int64_t owner, std::shared_ptr<FriendMessageList> board, engine::Ref<engine::Component> alive,
                                std::function<void()> shown) const {
    const std::string text = inputChatNew->Text();
    // Leaves early with the text and the open input untouched, so the player can correct the
    // message.
    if (SensitiveWordsChecker::Instance().ContainsSensitiveWords(text)) {
        MessageUtils::ShowError(ERROR_SENSITIVE);
        return;
    }
    inputChatNew->SetText("");
    // Turning the field off and on drops its focus, which closes the keyboard.
    inputChatNew->SetInteractable(false);
    inputChatNew->SetInteractable(true);
    if (!text.empty()) {
        // Has no captures on purpose: the lambda object ends with this function while its
        // coroutine still waits, and captures would end with it. Parameters are copied into the
        // coroutine's own frame and stay valid.
        auto send = [](int64_t to, int64_t replyId, std::string replyName, std::string message,
                       std::shared_ptr<FriendMessageList> list, engine::Ref<engine::Component> keep,
                       std::function<void()> after) -> engine::Task<void> {
            co_await FriendLogic::Instance().LeaveMessage(to, replyId, std::move(replyName), std::move(message), std::move(list));
            // Runs after a failed send as well, since LeaveMessage does not report its outcome;
            // the redraw then shows the unchanged board.
            if (keep && after) after();
        };
        send(owner, *replyToId, *replyToName, text, std::move(board), std::move(alive), std::move(shown)).Forget();
    }
    // Also reached with an empty text: nothing is sent, but the composer still leaves the input
    // state 0 that StartNew and StartReply set.
    if (chatState) chatState->SetCurrentState(1);
}

}  // namespace game
