/*
 * Runs three windows: the friend list with its gift and request pages, the player search, and the
 * question whether to befriend the last assisting player. The friend window draws from the data
 * managers and sends its actions to FriendLogic; its lists are redrawn when the events it
 * subscribes to arrive, not by the click handlers. The search window keeps its own keyword and
 * results, and its coroutines check a copy of the control reference after a wait before they touch
 * the window. The confirm window reads its data from SocialBattleFlowPort and reports there when
 * it has been answered.
 */
#include "game/social/UIFriend.h"

#include <algorithm>

#include "game/config/PropHero.h"
#include "game/config/ConstText.h"
#include "game/core/TextUtils.h"
#include "game/net/NetManager.h"
#include "game/protocol/CmdCode.h"
#include "game/player/CurrencyDataManager.h"
#include "game/social/FriendDataManager.h"
#include "game/social/FriendLogic.h"
#include "game/social/SocialBattleFlowPort.h"
#include "game/ui/MessageUtils.h"
#include "game/ui/RedDotRoot.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
constexpr engine::Vec2 kListSize{1100, 700};
constexpr engine::Vec2 kCellSize{1080, 330};

FriendDataManager& Data() { return FriendDataManager::Instance(); }

// The 100 is plain text and does not follow MAX_FRIEND_NUM, so a change of the limit needs a
// change here too.
std::string FriendNumText() { return "好友数：" + std::to_string(Data().FriendCount()) + "/100"; }

// The friend list is full: nobody more can be asked.
bool FriendListFull() { return Data().FriendCount() > FriendDataManager::MAX_FRIEND_NUM - 1; }
}  // namespace

void UIFriendCtrl::Bind(ViewBinder& b) {
    b(buttonClose, "buttonClose");
    b(buttonBack, "buttonBack");
    b(friendList, "friendList");
    b(giftList, "giftList");
    b(requestList, "requestList");
    b(buttonAddFriend, "buttonAddFriend");
    b(buttonAddFriend_TabFriend, "buttonAddFriend_TabFriend");
    b(buttonAddFriend_TabGift, "buttonAddFriend_TabGift");
    b(buttonAddFriend_TabRequest, "buttonAddFriend_TabRequest");
    b(noFriend, "noFriend");
    b(noGift, "noGift");
    b(noRequest, "noRequest");
    b(buttonAcceptAll, "buttonAcceptAll");
    b(buttonSendAllGift, "buttonSendAllGift");
    b(buttonTakeAllGift, "buttonTakeAllGift");
    b(textFriendNum, "textFriendNum");
    b(textFriendNum2, "textFriendNum2");
    b(textFriendPoint, "textFriendPoint");
    b(textTitle, "textTitle");
    b(tabState, "tabState");
    b(tabGroup, "tabGroup");
    b(redDotFriendRequest, "redDotFriendRequest");
    b(redDotFriendRequest2, "redDotFriendRequest2");
    b(redDotFriendSendGift, "redDotFriendSendGift");
    b(redDotFriendSendGift2, "redDotFriendSendGift2");
    b(redDotFriendTakeGift, "redDotFriendTakeGift");
    b(redDotFriendTakeGift2, "redDotFriendTakeGift2");
    // OnTabSelected uses the tab's index directly as the state's index, so states and tabs must
    // stay equal in number and order.
    BuildStates(b, tabState, 3);
    BuildTabs(b, tabGroup, 3);
    for (FriendGridView* grid : {friendList, giftList, requestList}) BuildGrid<FriendCell>(b, grid, kListSize, kCellSize);
}

void UIFriend::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    // The widgets used in this method are not tested for null, so a template has to supply them
    // under the names given in Bind.
    UIFriendCtrl& view = *ctrl;
    view.buttonClose->onClick.Add([this] { Close(); });
    view.buttonBack->onClick.Add([this] { Close(); });
    for (engine::Button* add : {view.buttonAddFriend, view.buttonAddFriend_TabFriend, view.buttonAddFriend_TabGift,
                                view.buttonAddFriend_TabRequest})
        add->onClick.Add([] { UIManager::Instance().OpenUI<UISearchFriend>(); });
    // These three requests capture nothing of the window and are not awaited, so they do not
    // depend on it staying open.
    view.buttonAcceptAll->onClick.Add([] { FriendLogic::Instance().AcceptAllFriend().Forget(); });
    view.buttonSendAllGift->onClick.Add([] { FriendLogic::Instance().SendAllGift().Forget(); });
    view.buttonTakeAllGift->onClick.Add([] { FriendLogic::Instance().TakeAllGift().Forget(); });
    // Set before the listener: the page and title at open are the template's.
    view.tabGroup->SetSelectedIndex(2);
    view.tabGroup->onSelectedChanged.Add([this](int32_t index) { OnTabSelected(index); });
    view.Subscribe(Events::OnFriendChanged, [this] { RefreshFriends(); });
    view.Subscribe(Events::OnFriendRequestChanged, [this] { RefreshRequests(); });
    view.Subscribe(Events::OnCurrencyChanged, [this] { RefreshFriendPoint(); });
    auto& tree = RedDotRoot::Instance();
    // Two badges share each node and so show the same state. The paths must match those given in
    // SocialRegister::RegisterBadgeNodes.
    for (RedDot* badge : {view.redDotFriendRequest, view.redDotFriendRequest2}) badge->Bind(tree.Path("Friend/FriendRequest"));
    for (RedDot* badge : {view.redDotFriendSendGift, view.redDotFriendSendGift2}) badge->Bind(tree.Path("Friend/FriendSendGift"));
    for (RedDot* badge : {view.redDotFriendTakeGift, view.redDotFriendTakeGift2}) badge->Bind(tree.Path("Friend/FriendTakeGift"));
    // The events above report later changes only, so the first contents are drawn by hand.
    RefreshFriends();
    RefreshRequests();
    RefreshFriendPoint();
}

void UIFriend::RefreshFriends() {
    UIFriendCtrl* view = ctrl.Get();
    if (!view) return;
    SetText(view->textFriendNum, FriendNumText());
    SetText(view->textFriendNum2, FriendNumText());
    const auto friends = Data().GetFriendList();
    view->friendList->UpdateContents(friends);
    SetShown(view->noFriend, friends.empty());
    // Shown while at least one friend has not been sent a gift. With no friends any_of is false,
    // which hides the button as well.
    SetShown(view->buttonSendAllGift, std::any_of(friends.begin(), friends.end(), [](const Friend& f) { return !f.giftSend; }));
    const auto gifts = Data().GetGiftFriendList();
    view->giftList->UpdateContents(gifts);
    SetShown(view->buttonTakeAllGift, !gifts.empty());
    SetShown(view->noGift, gifts.empty());
}

void UIFriend::RefreshRequests() {
    UIFriendCtrl* view = ctrl.Get();
    if (!view) return;
    const auto* requests = Data().Requests();
    // A null list and an empty one look the same to the player: an empty grid, no accept button,
    // and the noRequest notice.
    const bool any = requests && !requests->empty();
    view->requestList->UpdateContents(requests ? *requests : std::vector<Friend>{});
    SetShown(view->buttonAcceptAll, any);
    SetShown(view->noRequest, !any);
}

void UIFriend::RefreshFriendPoint() {
    if (UIFriendCtrl* view = ctrl.Get())
        SetText(view->textFriendPoint, "友情点：" + std::to_string(CurrencyDataManager::Instance().friendPoint));
}

void UIFriend::OnTabSelected(int32_t index) {
    UIFriendCtrl* view = ctrl.Get();
    if (!view) return;
    view->tabState->SetCurrentState(index);
    // The range test guards the array access; an index such as -1 leaves the former title
    // standing.
    if (index >= 0 && index < 3) SetText(view->textTitle, titles[index]);
}

void UIFriend::OnDeclineAllClick() { FriendLogic::Instance().DeclineAllFriend().Forget(); }

void UISearchFriendCtrl::Bind(ViewBinder& b) {
    b(buttonClose, "buttonClose");
    b(buttonBack, "buttonBack");
    b(searchList, "searchList");
    b(buttonSearch, "buttonSearch");
    b(inputKeyword, "inputKeyword");
    b(textFriendNum, "textFriendNum");
    b(buttonRefresh, "buttonRefresh");
    b(buttonRequestAll, "buttonRequestAll");
    BuildInputField(b, inputKeyword);
    BuildGrid<FriendCell>(b, searchList, kListSize, kCellSize);
}

void UISearchFriend::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    UISearchFriendCtrl& view = *ctrl;
    view.buttonClose->onClick.Add([this] { Close(); });
    view.buttonBack->onClick.Add([this] { Close(); });
    // Refresh repeats the last keyword searched for, not what now stands in the field. The search
    // button reads the field, and SearchFriend then makes that the new keyword.
    view.buttonRefresh->onClick.Add([this] { SearchFriend(keyword).Forget(); });
    view.buttonSearch->onClick.Add([this] {
        if (ctrl) SearchFriend(ctrl->inputKeyword->Text()).Forget();
    });
    view.buttonRequestAll->onClick.Add([this] { RequestAllFriend().Forget(); });
    view.Subscribe(Events::OnFriendChanged, [this] { ShowFriendNum(); });
    // The empty keyword asks for suggested players.
    SearchFriend("").Forget();
    ShowFriendNum();
}

void UISearchFriend::ShowList() {
    if (ctrl) ctrl->searchList->UpdateContents(searchList);
}

void UISearchFriend::ShowFriendNum() {
    if (ctrl) SetText(ctrl->textFriendNum, FriendNumText());
}

engine::Task<void> UISearchFriend::SearchFriend(std::string word) {
    // Copied before the move below empties the word. The parameter is taken by value because a
    // coroutine may outlive the caller's string.
    keyword = word;
    Proto::CmdSearchFriendReqMsg req;
    req.set_keyword(std::move(word));
    auto self = ctrl;  // the window may close while the search is out
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdSearchFriendRspMsg>(CmdCode::SearchFriend, req);
    // A failed search leaves the former results on show, while a good reply without data clears
    // them. The control is tested before searchList is written, since that member belongs to a
    // window that may have closed.
    if (result.resultCode != RESULT_OK || !self) co_return;
    searchList = result.data ? FriendDataManager::ToFriendList(result.data->friends()) : std::vector<Friend>{};
    ShowList();
}

engine::Task<void> UISearchFriend::RequestFriendOne(Friend f) {
    if (FriendListFull()) {
        MessageUtils::ShowError(FriendLogic::ERROR_FRIEND_FULL);
        co_return;
    }
    // The copy lives in the coroutine's own frame, so it can still be tested after the wait
    // without reading a member of the window.
    auto self = ctrl;
    // A refused request keeps the player in the list (the request layer has told why).
    if (!co_await FriendLogic::Instance().RequestFriend(f.playerId) || !self) co_return;
    // A search may have replaced the list during the wait, so the player is found again by id and
    // not by a remembered position. If the id is no longer there, nothing is removed.
    auto it = std::find_if(searchList.begin(), searchList.end(), [&](const Friend& e) { return e.playerId == f.playerId; });
    if (it != searchList.end()) searchList.erase(it);
    ShowList();
}

engine::Task<void> UISearchFriend::RequestAllFriend() {
    const std::vector<Friend> list = searchList;  // a search reply meanwhile replaces the field, not this run
    auto self = ctrl;
    // Requests go out one after another, each awaited before the next. The result is ignored, so
    // one refusal does not end the run.
    for (const Friend& f : list) {
        // Tested on each pass, because the window may close during any of the waits; the remaining
        // players are then not asked.
        if (!self) co_return;
        // Checked anew for each player, as the friend count can change while a request is out.
        // When the list is full the player is told once, the search is repeated and the run stops.
        if (FriendListFull()) {
            MessageUtils::ShowError(FriendLogic::ERROR_FRIEND_FULL);
            co_await SearchFriend(keyword);
            co_return;
        }
        (void)co_await FriendLogic::Instance().RequestFriend(f.playerId);
    }
    // A new search replaces the shown results in one go, where RequestFriendOne takes out a single
    // entry.
    if (self) co_await SearchFriend(keyword);
}

void UIAddFriendConfirmCtrl::Bind(ViewBinder& b) {
    b(buttonClose, "buttonClose");
    b(buttonCancel, "buttonCancel");
    b(buttonOK, "buttonOK");
    b(textContent, "textContent");
    b(elementState, "elementState");
    b(qualityState, "qualityState");
    b(posState, "posState");
    b(usageState, "usageState");
    b(imageHead, "imageHead");
    b(textLevel, "textLevel");
    b(textName, "textName");
    BuildStates(b, elementState, 6);
    BuildStates(b, qualityState, 3);
    BuildStates(b, posState, 4);
    BuildStates(b, usageState, 4);
}

void UIAddFriendConfirm::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    UIAddFriendConfirmCtrl& view = *ctrl;
    view.buttonClose->onClick.Add([this] { Answer(false); });
    view.buttonCancel->onClick.Add([this] { Answer(false); });
    view.buttonOK->onClick.Add([this] { Answer(true); });
    const std::optional<AssistPlayerInfo> assist = SocialBattleFlowPort::Get().LastAssistPlayer();
    // Without an assisting player only the points text is hidden and the other widgets stay as
    // they were. The buttons are wired before this, so the window can still be answered.
    if (!assist) {
        SetShown(view.textContent, false);
        return;
    }
    if (const PropHero* hero = PropHero::Get(assist->heroId)) {
        // The hero's values count from 1 and the states from 0, so element 3 selects state 2. Bind
        // builds 6, 3, 4 and 4 states, which fits values of 1 to 6, 1 to 3, 1 to 4 and 1 to 4.
        view.elementState->SetCurrentState(hero->element - 1);
        view.qualityState->SetCurrentState(hero->quality - 1);
        view.posState->SetCurrentState(hero->position - 1);
        view.usageState->SetCurrentState(hero->usage - 1);
    }
    // Called without a hero row too, in which case it clears the picture.
    LoadHead(view.imageHead, assist->heroId);
    SetText(view.textLevel, TextUtils::GetText(ConstText::TEXT_PLAYER_LEVEL, {std::to_string(assist->heroLevel)}));
    // This text contains another player's name and is therefore escaped; the level text above
    // holds only a number and is not.
    SetPlainText(view.textName, TextUtils::GetText(ConstText::TEXT_FRIEND_DESC_STRANGER, {assist->playerName, std::to_string(assist->playerLevel)}));
    const int32_t points = SocialBattleFlowPort::Get().LastFriendPoint();
    SetShown(view.textContent, points != 0);
    if (points != 0) SetText(view.textContent, TextUtils::GetText(ConstText::TEXT_FRIEND_BATTLE_FRIEND_POINT, {std::to_string(points)}));
}

void UIAddFriendConfirm::Answer(bool request) {
    // Fetched before Close as a copy, so the steps after it need no member of the window. The
    // friend request goes out only on a yes with a known player, and is not awaited. The port is
    // told that the question is over on either answer, which is why that call stands outside the
    // condition.
    const std::optional<AssistPlayerInfo> assist = SocialBattleFlowPort::Get().LastAssistPlayer();
    Close();
    if (request && assist) FriendLogic::Instance().RequestFriend(assist->playerId).Forget();
    SocialBattleFlowPort::Get().SetAddFriendAskEnd(true);
}

}  // namespace game
