/*
 * Shows a player's profile and message board on two tabs, with buttons to write on the board and
 * to delete a friend. OnLoadSuccess copies the player from PlayerLogic, picks the starting tab,
 * fills the profile and starts loading the board, which appears once its task returns. Writing
 * goes through a BoardComposer made afresh for each action over the window's input and reply
 * fields.
 */
#include "game/social/UIPlayerInfo.h"

#include "engine/core/Scheduler.h"
#include "engine/input/Clipboard.h"
#include "game/config/ConstText.h"
#include "game/social/FriendDataManager.h"
#include "game/social/FriendLogic.h"
#include "game/social/PlayerLogic.h"
#include "game/ui/MessageUtils.h"

namespace game {

namespace {
// Page 0 is the board, page 1 the profile.
constexpr int32_t PAGE_BOARD = 0;
constexpr int32_t PAGE_PROFILE = 1;
}  // namespace

void UIPlayerInfoCtrl::Bind(ViewBinder& b) {
    b(buttonClose, "buttonClose");
    b(buttonBack, "buttonBack");
    b(imageHead, "imageHead");
    b(textLevel, "textLevel");
    b(textId, "textId");
    b(textName, "textName");
    b(textSignature, "textSignature");
    b(signatureScroll, "signatureScroll");
    b(buttonMessage, "buttonMessage");
    b(buttonMessage2, "buttonMessage2");
    b(buttonDeleteFriend, "buttonDeleteFriend");
    b(buttonCopy, "buttonCopy");
    b(tabState, "tabState");
    b(tabGroup, "tabGroup");
    b(chatList, "chatList");
    assist.Bind(b);
    b(inputChatNew, "inputChatNew");
    b(buttonSendNew, "buttonSendNew");
    b(chatState, "chatState");
    b(textInputPlaceHolder, "textInputPlaceHolder");
    // tabState takes the tab's index as its state, so both counts must stay equal and follow the
    // same page order.
    BuildStates(b, tabState, 2);
    BuildTabs(b, tabGroup, 2);
    BuildStates(b, chatState, 2);
    BuildInputField(b, inputChatNew);
    BuildVHList<FriendMessageCell>(b, chatList, {1000, 600}, {990, 200});
    RelayoutBuilt(b, buttonClose);
}

void UIPlayerInfo::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    auto& logic = PlayerLogic::Instance();
    info = logic.playerInfo;
    UIPlayerInfoCtrl& view = *ctrl;
    view.buttonClose->onClick.Add([this] { Close(); });
    view.buttonBack->onClick.Add([this] { Close(); });
    view.buttonMessage->onClick.Add([this] { OnMessageClick(); });
    view.buttonMessage2->onClick.Add([this] { OnMessageClick(); });
    view.buttonDeleteFriend->onClick.Add([this] { OnDeleteFriendClick(); });
    view.buttonCopy->onClick.Add([this] { engine::Clipboard::SetText(std::to_string(info.playerid())); });
    view.buttonSendNew->onClick.Add([this] { OnSendClick(); });
    view.chatList->OnCellClicked([this](int32_t index) { OnMessageCellClicked(index); });
    // Set before the listener, so no tab handler runs for it.
    if (logic.sendMessageFlag) {
        // The flag serves one opening; left set, the next profile would also start on the board.
        // tabState is set by hand because OnTabSelected is not attached yet.
        logic.sendMessageFlag = false;
        view.tabGroup->SetSelectedIndex(PAGE_BOARD);
        view.tabState->SetCurrentState(PAGE_BOARD);
    } else {
        view.tabGroup->SetSelectedIndex(PAGE_PROFILE);
    }
    view.tabGroup->onSelectedChanged.Add([this](int32_t index) { OnTabSelected(index); });
    view.Subscribe(Events::OnFriendChanged, [this] { UpdateFriendButtons(); });

    ShowProfileLines(view.imageHead, view.textLevel, view.textId, view.textName, info.avatar(), info.level(), info.playerid(),
                     info.name());
    SetPlainText(view.textSignature, info.signature());
    // Assist hero id 0 stands for no assist hero.
    if (info.assistheroid() == 0)
        view.assist.ShowNone();
    else
        view.assist.Show(info.assistheroid(), info.assistherolevel(), info.assistheroranklv());
    UpdateFriendButtons();
    LoadMessages().Forget();
}

// Runs on load and again when OnFriendChanged fires, so the buttons follow a friendship that ends
// while the window is open. buttonMessage2 is not touched.
void UIPlayerInfo::UpdateFriendButtons() {
    if (!ctrl) return;
    const bool isFriend = FriendDataManager::Instance().IsFriend(info.playerid());
    SetShown(ctrl->buttonMessage, isFriend);
    SetShown(ctrl->buttonDeleteFriend, isFriend);
}

engine::Task<void> UIPlayerInfo::LoadMessages() {
    // A reference kept across the wait: if the view is gone when the board arrives, the window's
    // members are left alone.
    auto self = ctrl;
    auto board = co_await FriendDataManager::Instance().LoadMessages(info.playerid());
    if (!self) co_return;
    friendMessages = std::move(board);
    ShowMessages();
}

void UIPlayerInfo::ShowMessages() {
    if (ctrl) ShowBoard(ctrl->chatList, friendMessages);
}

engine::Task<void> UIPlayerInfo::CurrectScroller() {
    if (!ctrl) co_return;
    co_await RebuildBoard(ctrl->chatList, engine::Ref<engine::Component>(ctrl.Get()), [this] { ShowMessages(); });
}

engine::Task<void> UIPlayerInfo::UpdateScroll() {
    auto self = ctrl;
    // The view may close within this frame, so it is checked again before scrolling.
    co_await engine::NextFrame();
    if (self && self->signatureScroll) self->signatureScroll->SetVerticalNormalizedPosition(1);
}

void UIPlayerInfo::OnTabSelected(int32_t index) {
    if (!ctrl) return;
    ctrl->tabState->SetCurrentState(index);
    if (index == PAGE_BOARD) CurrectScroller().Forget();
}

// The composer is a throwaway, but it works on pointers to replyToId and replyToName, so a reply
// begun by a cell tap is still known when Send runs on a later one. It uses ctrl unchecked:
// callers test it first.
BoardComposer UIPlayerInfo::Composer() {
    return BoardComposer{ctrl->inputChatNew, ctrl->chatState, ctrl->textInputPlaceHolder, &replyToId, &replyToName};
}

void UIPlayerInfo::OnMessageClick() {
    if (!ctrl) return;
    // Switches the page and rebuilds the board directly, without counting on the tab group to
    // raise its event, before the composer starts a new message.
    ctrl->tabGroup->SetSelectedIndex(PAGE_BOARD);
    ctrl->tabState->SetCurrentState(PAGE_BOARD);
    CurrectScroller().Forget();
    Composer().StartNew();
}

void UIPlayerInfo::OnMessageCellClicked(int32_t index) {
    // `friendMessages` can be null until the board has loaded, and the index must fit the board
    // held now.
    if (!ctrl || !friendMessages || index < 0 || static_cast<size_t>(index) >= friendMessages->size()) return;
    Composer().StartReply(*(*friendMessages)[static_cast<size_t>(index)]);
}

void UIPlayerInfo::OnSendClick() {
    if (!ctrl) return;
    Composer().Send(info.playerid(), friendMessages, engine::Ref<engine::Component>(ctrl.Get()), [this] { ShowMessages(); });
}

void UIPlayerInfo::OnDeleteFriendClick() {
    // Copied out so that the confirm callback does not need the window, which may be closed before
    // the player answers.
    const int64_t playerId = info.playerid();
    MessageUtils::ShowConfirm(ConstText::TEXT_FRIEND_DELETE_CONFIRM, [playerId] { FriendLogic::Instance().DeleteFriend(playerId).Forget(); });
}

}  // namespace game
