/*
 * Runs the player's own profile window. OnLoadSuccess wires buttons and event handlers, draws the
 * profile, play style and assist hero from shared managers, then starts loading the message board;
 * later change events call the same Update and Show methods again. The board itself lives in
 * FriendDataManager, while the window holds the reply target and the redeem flag. Name and
 * signature edits wait for the word list, pass a check and then go out as requests. Work that
 * waits for an answer keeps a reference to ctrl and tests it before touching the window again.
 */
#include "game/social/UIPlayerSetting.h"

#include "CmdRedeem.pb.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/core/ScopeExit.h"
#include "engine/core/TaskCompletionSource.h"
#include "engine/core/WhenAll.h"
#include "engine/input/Clipboard.h"
#include "game/config/ConstText.h"
#include "game/config/PropHero.h"
#include "game/core/AccountSession.h"
#include "game/core/TextUtils.h"
#include "game/net/NetManager.h"
#include "game/player/Player.h"
#include "game/protocol/CmdCode.h"
#include "game/social/FriendDataManager.h"
#include "game/social/FriendLogic.h"
#include "game/social/PlayStyleDataManager.h"
#include "game/social/PlayerLogic.h"
#include "game/social/SocialHeroPort.h"
#include "game/ui/MessageUtils.h"
#include "game/ui/RedDotRoot.h"
#include "game/ui/SensitiveWordsChecker.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

FriendDataManager& Friends() { return FriendDataManager::Instance(); }

}  // namespace

// The names must match the objects in the layout. The state counts bound further down must cover
// the indices used later: tabs 0 to 2, and 0 or 1 for nameCostState.
void UIPlayerSettingCtrl::Bind(ViewBinder& b) {
    b(buttonClose, "buttonClose");
    b(buttonBack, "buttonBack");
    b(imageHead, "imageHead");
    b(textLevel, "textLevel");
    b(textId, "textId");
    b(textName, "textName");
    b(textSignature, "textSignature");
    b(buttonMessage, "buttonMessage");
    b(signatureScroll, "signatureScroll");
    b(buttonCopy, "buttonCopy");
    b(tabState, "tabState");
    b(tabGroup, "tabGroup");
    b(buttonHead, "buttonHead");
    b(buttonLogout, "buttonLogout");
    b(gameSetting, "gameSetting");
    b(textPlayStyleValue, "textPlayStyleValue");
    b(radarChartPlayStyle, "radarChartPlayStyle");
    b(buttonPlayStyleDetail, "buttonPlayStyleDetail");
    b(chatList, "chatList");
    b(inputChatNew, "inputChatNew");
    b(buttonSendNew, "buttonSendNew");
    b(chatState, "chatState");
    b(textInputPlaceHolder, "textInputPlaceHolder");
    b(buttonChangePlayerName, "buttonChangePlayerName");
    b(popupInputName, "popupInputName");
    b(buttonPopupInputNameClose, "buttonPopupInputNameClose");
    b(buttonOKInputName, "buttonOKInputName");
    b(buttonCancelInputName, "buttonCancelInputName");
    b(nameCostState, "nameCostState");
    b(inputName, "inputName");
    b(buttonChangeSignature, "buttonChangeSignature");
    b(popupInputSignature, "popupInputSignature");
    b(buttonPopupInputSignatureClose, "buttonPopupInputSignatureClose");
    b(buttonOKInputSignature, "buttonOKInputSignature");
    b(buttonCancelInputSignature, "buttonCancelInputSignature");
    b(inputSignature, "inputSignature");
    b(inputCode, "inputCode");
    b(buttonRedeemCode, "buttonRedeemCode");
    b(buttonAssistHead, "buttonAssistHead");
    assist.Bind(b);
    b(redDotNewMessage, "redDotNewMessage");
    BuildStates(b, tabState, 3);
    BuildTabs(b, tabGroup, 3);
    BuildStates(b, chatState, 2);
    BuildStates(b, nameCostState, 2);
    for (engine::InputField* field : {inputChatNew, inputName, inputSignature, inputCode}) BuildInputField(b, field);
    BuildVHList<FriendMessageCell>(b, chatList, {1000, 600}, {990, 200});
    // Only a built layout needs this content object. It is anchored to the top edge with its pivot
    // at the top, so a longer signature grows downwards and vertical position 1 means its first
    // line.
    if (b.GetMode() == ViewBinder::Mode::Build && signatureScroll) {
        auto& content = signatureScroll->GetGameObject().CreateChild("content");
        auto& rect = content.UseTransform<engine::RectTransform>();
        rect.SetAnchors({0, 1}, {1, 1});
        rect.SetPivot({0.5f, 1});
        signatureScroll->content = engine::Ref<engine::RectTransform>(&rect);
        signatureScroll->horizontal = false;
    }
    RelayoutBuilt(b, buttonClose);
}

// Handlers and subscriptions come before the first draw and the loads, so a change raised while a
// load is running already finds its listener.
void UIPlayerSetting::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    UIPlayerSettingCtrl& view = *ctrl;
    view.buttonClose->onClick.Add([this] { Close_(); });
    view.buttonBack->onClick.Add([this] { Close_(); });
    view.buttonMessage->onClick.Add([this] { OnMessageClick(); });
    // Copies the bare id as digits; without a player the clipboard keeps what it had.
    view.buttonCopy->onClick.Add([] {
        if (const Player* me = Player::Me()) engine::Clipboard::SetText(std::to_string(me->id));
    });
    // Set before the listener, so no tab handler runs for it.
    view.tabGroup->SetSelectedIndex(0);
    // The tab content is set by hand here, because the selection above does not pass through
    // OnTabSelected. Tab 0 also needs no board rebuild or message check.
    view.tabState->SetCurrentState(0);
    view.buttonHead->onClick.Add([] { UIManager::Instance().OpenUI("UIPersonalSetting"); });
    view.buttonAssistHead->onClick.Add([] { UIManager::Instance().OpenUI("UIAssistSetting"); });
    view.buttonRedeemCode->onClick.Add([this] { RedeemCode().Forget(); });
    view.buttonPlayStyleDetail->onClick.Add([] {
        MessageUtils::ShowLongText(ConstText::TEXT_PLAY_STYLE_DETAIL, PlayStyleDataManager::Instance().DetailArgs());
    });
    view.tabGroup->onSelectedChanged.Add([this](int32_t index) { OnTabSelected(index); });
    view.buttonSendNew->onClick.Add([this] { OnSendClick(); });
    // The popup is filled at each opening, so text left from a cancelled edit is replaced by the
    // current name. nameCostState shows 0 while nameChanged is false and 1 once it is true.
    view.buttonChangePlayerName->onClick.Add([this] {
        const Player* me = Player::Me();
        if (!ctrl || !me) return;
        ctrl->inputName->SetText(me->name);
        ctrl->nameCostState->SetCurrentState(me->nameChanged ? 1 : 0);
        SetShown(ctrl->popupInputName, true);
    });
    view.buttonOKInputName->onClick.Add([this] { OnNameOK(); });
    // Cancel and close do the same thing: they hide the popup and send nothing.
    for (engine::Button* hide : {view.buttonCancelInputName, view.buttonPopupInputNameClose})
        hide->onClick.Add([this] { SetShown(ctrl ? ctrl->popupInputName : nullptr, false); });
    // Refilled from the player's signature at each opening, as the name popup is. An empty
    // signature gives an empty field, not the default text shown on the card.
    view.buttonChangeSignature->onClick.Add([this] {
        const Player* me = Player::Me();
        if (!ctrl || !me) return;
        ctrl->inputSignature->SetText(me->signature);
        SetShown(ctrl->popupInputSignature, true);
    });
    view.buttonOKInputSignature->onClick.Add([this] { OnSignatureOK(); });
    for (engine::Button* hide : {view.buttonCancelInputSignature, view.buttonPopupInputSignatureClose})
        hide->onClick.Add([this] { SetShown(ctrl ? ctrl->popupInputSignature : nullptr, false); });
    view.buttonLogout->onClick.Add([this] { OnLogoutClick(); });

    view.gameSetting->InitSetting();
    view.chatList->OnCellClicked([this](int32_t index) { OnMessageCellClicked(index); });
    // The assist block is redrawn too, because the chosen assistHeroUid is part of the player
    // record.
    view.Subscribe(Events::OnPlayerChanged, [this] {
        UpdatePlayerInfo();
        UpdateAssist();
    });
    // The assist block shows the owned hero's level and rank, which can change while the player
    // record stays the same.
    view.Subscribe(Events::OnHeroChanged, [this] { UpdateAssist(); });
    view.Subscribe(Events::OnFriendMessageChange, [this] { ShowMessages(); });
    view.Subscribe(Events::OnPlayStyleChanged, [this] { UpdatePlayStyle(); });
    view.redDotNewMessage->Bind(RedDotRoot::Instance().Path("PlayerSetting/NewMessage"));
    UpdatePlayerInfo();
    UpdatePlayStyle();
    UpdateAssist();
    // Both loads run on their own and hold up nothing: the window is usable at once and shows what
    // is already in the managers until they finish.
    LoadMessages().Forget();
    PlayStyleDataManager::Instance().LoadDataAgain().Forget();
}

// Both close buttons come here instead of going straight to Close, so that the settings block gets
// its CheckSave while ctrl is still there.
void UIPlayerSetting::Close_() {
    if (ctrl) ctrl->gameSetting->CheckSave();
    Close();
}

// Redraws the profile lines from the current player and leaves them as they are when there is
// none. A signature written by the player goes through SetPlainText, the default one through
// SetText.
void UIPlayerSetting::UpdatePlayerInfo() {
    UIPlayerSettingCtrl* view = ctrl.Get();
    const Player* me = Player::Me();
    if (!view || !me) return;
    ShowProfileLines(view->imageHead, view->textLevel, view->textId, view->textName, me->avatar, me->level, me->id, me->name);
    if (me->signature.empty())
        SetText(view->textSignature, TextUtils::GetText(ConstText::TEXT_PLAYER_DEFAULT_SIGNATURE));
    else
        SetPlainText(view->textSignature, me->signature);
}

// Uid 0 means no assist is chosen and skips the lookup. Otherwise the hero id, level and rank come
// from the owned hero, not from the player record.
void UIPlayerSetting::UpdateAssist() {
    UIPlayerSettingCtrl* view = ctrl.Get();
    const Player* me = Player::Me();
    if (!view || !me) return;
    const AssistBlock& block = view->assist;
    // An assist hero that is not among the owned heroes shows as no assist.
    const std::optional<OwnedHeroInfo> hero =
        me->assistHeroUid == 0 ? std::nullopt : SocialHeroPort::Get().FindHero(me->assistHeroUid);
    if (!hero) return block.ShowNone();
    block.Show(hero->heroId, hero->level, hero->rankLv);
}

void UIPlayerSetting::UpdatePlayStyle() {
    UIPlayerSettingCtrl* view = ctrl.Get();
    if (!view) return;
    const auto& styles = PlayStyleDataManager::Instance();
    SetText(view->textPlayStyleValue, styles.RankValueText());
    view->radarChartPlayStyle->UpdateDatas(styles.RadarValues());
}

// A board already in the manager is shown without a request. Otherwise the answer is stored even
// if this window has closed meanwhile, so the next opening can use it; only the drawing needs the
// window.
engine::Task<void> UIPlayerSetting::LoadMessages() {
    if (!Friends().messages) {
        const Player* me = Player::Me();
        if (!me) co_return;
        auto self = ctrl;
        // Taken before the wait and compared after it. If the generation has moved from, say, 4 to
        // 5 by then, the answer belongs to the earlier state and is dropped.
        const uint64_t gen = Friends().Generation();
        auto board = co_await Friends().LoadMessages(me->id);
        // Stored only for the account that asked, and only while nothing stored one meanwhile.
        if (gen == Friends().Generation() && !Friends().messages) Friends().messages = std::move(board);
        if (!self) co_return;
    }
    // Draws whatever the manager holds now, which may be a board stored by someone else during the
    // wait rather than the one requested here.
    ShowMessages();
}

void UIPlayerSetting::ShowMessages() {
    if (ctrl) ShowBoard(ctrl->chatList, Friends().messages);
}

// The rebuild gets a reference to ctrl as its owner, next to a callback that uses this window;
// ShowMessages tests ctrl once more itself.
engine::Task<void> UIPlayerSetting::CurrectScroller() {
    if (!ctrl) co_return;
    co_await RebuildBoard(ctrl->chatList, engine::Ref<engine::Component>(ctrl.Get()), [this] { ShowMessages(); });
}

// Index 1 is the message board tab. Its list is rebuilt each time the tab is selected, while the
// other tabs only switch state.
void UIPlayerSetting::OnTabSelected(int32_t index) {
    if (!ctrl) return;
    ctrl->tabState->SetCurrentState(index);
    if (index != 1) return;
    CurrectScroller().Forget();
    // Asks for a check only when the last message is newer than the last check. With a check at
    // 100 and a message at 120 it runs; with both at 120 it does not.
    if (Friends().lastCheckMessageTime < Friends().lastMessageTime) FriendLogic::Instance().CheckMessage().Forget();
}

// Dereferences ctrl, so callers test it first. The composer is made anew for each action and gets
// pointers to replyToId and replyToName, which is how a reply target chosen by one click is still
// there for the later send.
BoardComposer UIPlayerSetting::Composer() {
    return BoardComposer{ctrl->inputChatNew, ctrl->chatState, ctrl->textInputPlaceHolder, &replyToId, &replyToName};
}

void UIPlayerSetting::OnMessageClick() {
    if (ctrl) Composer().StartNew();
}

// The index comes from the list as drawn, while the board is shared and may be missing or shorter
// by now, so both are tested. The negative test must come before the cast, which would turn -1
// into a huge value.
void UIPlayerSetting::OnMessageCellClicked(int32_t index) {
    const auto& board = Friends().messages;
    if (!ctrl || !board || index < 0 || static_cast<size_t>(index) >= board->size()) return;
    Composer().StartReply(*(*board)[static_cast<size_t>(index)]);
}

// The board's owner is the player, so the message is addressed to me->id even when it answers
// somebody else's entry.
void UIPlayerSetting::OnSendClick() {
    const Player* me = Player::Me();
    if (!ctrl || !me) return;
    Composer().Send(me->id, Friends().messages, engine::Ref<engine::Component>(ctrl.Get()), [this] { ShowMessages(); });
}

// The lifetime token of the window's object goes along because the callback holds a bare this and
// may run much later.
void UIPlayerSetting::OnNameOK() {
    if (!ctrl) return;
    // The name is checked against the word list, once it is there.
    SensitiveWordsChecker::Instance().WhenLoaded([this] { SendName(); }, ctrl->GetGameObject().LifetimeToken());
}

// Reads the field when the word list is ready, not when OK was pressed. A failed check shows the
// error and leaves the popup open with its text. After a passed check the popup closes without
// waiting for the answer; the name label is not touched here but follows OnPlayerChanged.
void UIPlayerSetting::SendName() {
    if (!ctrl) return;
    const std::string name = ctrl->inputName->Text();
    if (const int32_t error = PlayerLogic::CheckPlayerName(name)) {
        MessageUtils::ShowError(error);
        return;
    }
    PlayerLogic::Instance().ChangePlayerName(name).Forget();
    SetShown(ctrl->popupInputName, false);
}

void UIPlayerSetting::OnSignatureOK() {
    if (!ctrl) return;
    SensitiveWordsChecker::Instance().WhenLoaded([this] { SendSignature(); }, ctrl->GetGameObject().LifetimeToken());
}

// Works like SendName, and afterwards brings the signature on the card back to its top.
void UIPlayerSetting::SendSignature() {
    if (!ctrl) return;
    const std::string signature = ctrl->inputSignature->Text();
    if (const int32_t error = PlayerLogic::CheckSignature(signature)) {
        MessageUtils::ShowError(error);
        return;
    }
    PlayerLogic::Instance().ChangeSignature(signature).Forget();
    SetShown(ctrl->popupInputSignature, false);
    // The window is passed as an argument, not captured: a coroutine keeps its parameters across
    // the wait, whereas the captures would end with the lambda object. The reference is tested
    // again because the window can go within that frame.
    auto scrollTop = [](engine::Ref<UIPlayerSettingCtrl> self) -> engine::Task<void> {
        co_await engine::NextFrame();
        if (self && self->signatureScroll) self->signatureScroll->SetVerticalNormalizedPosition(1);
    };
    scrollTop(ctrl).Forget();
}

// One request at a time: redeeming is set before the wait and turns further clicks away until the
// answer is in. An empty field sends nothing.
engine::Task<void> UIPlayerSetting::RedeemCode() {
    if (!ctrl || redeeming) co_return;
    const std::string code = ctrl->inputCode->Text();
    if (code.empty()) co_return;
    redeeming = true;
    auto self = ctrl;
    Proto::CmdRedeemCodeReqMsg req;
    req.set_code(code);
    // Input stays blocked for the request; the traffic log masks the code.
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdRedeemCodeRspMsg>(CmdCode::RedeemCode, req, true);
    // Must come before any member is used, since the window may be gone by now.
    if (!self) co_return;
    redeeming = false;
    // The field is emptied only on success, so a refused code stays there to be corrected.
    if (result.resultCode == RESULT_OK) ctrl->inputCode->SetText("");
}

namespace {
using SaveDone = engine::TaskCompletionSource<void>;

// Ends `done` once the save has ended, however it ended.
engine::Task<void> SignalWhenSaved(engine::Task<void> save, std::shared_ptr<SaveDone> done) {
    // Set up before the save is awaited, so that the signal is given on an exception too. Without
    // that, a failed save would cost the logout its full wait.
    engine::ScopeExit signal{[done] { done->TrySetResult(); }};
    co_await std::move(save);
}

engine::Task<void> WaitRealtime(int64_t ms) { co_await engine::DelayRealtime(ms); }

// The logout once the settings save has been answered, or once LOGOUT_SAVE_WAIT_MS have
// passed without an answer: a server that never answers does not keep the player in.
engine::Task<void> LogoutAfterSave(std::shared_ptr<SaveDone> saved) {
    // WhenAny gives the index of the task that ended first: 0 is the save, 1 the timer. A save
    // that ended before the player confirmed counts as finished, so the logout goes on at once.
    if (co_await engine::WhenAny(saved->GetTask(), WaitRealtime(UIPlayerSetting::LOGOUT_SAVE_WAIT_MS)) != 0)
        engine::LogWarning("logout: the settings save was not answered within {} ms", UIPlayerSetting::LOGOUT_SAVE_WAIT_MS);
    AccountSession::RequestLogout();
    NetManager::Instance().Disconnect();
}
}  // namespace

// The signal is shared by the save and the confirm callback, and neither uses the window after
// this method, so a confirmed logout still works when the window has closed. If the player
// declines, the save goes on and nobody waits for it.
void UIPlayerSetting::OnLogoutClick() {
    if (!ctrl) return;
    // The save starts at once, whether or not the logout is confirmed; a confirmed logout
    // waits for it, so that the changed settings reach the server before the connection ends.
    auto saved = std::make_shared<SaveDone>();
    SignalWhenSaved(ctrl->gameSetting->Save(), saved).Forget();
    MessageUtils::ShowConfirm(ConstText::TEXT_ACCOUNT_LOGOUT_CONFIRM, [saved] { LogoutAfterSave(saved).Forget(); });
}

}  // namespace game
