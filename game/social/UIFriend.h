#pragma once
// The friend windows: the friend window with its three tabs (requests, gifts, friends), the
// search window with suggested players, and the add-friend prompt after a battle with another
// player's assist hero.

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "game/social/FriendViews.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/RedDot.h"
#include "game/ui/StateButtonGroup.h"
#include "game/ui/UIBase.h"

namespace game {

class UIFriendCtrl : public UICtrlBase {
public:
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonBack = nullptr;
    FriendGridView* friendList = nullptr;
    FriendGridView* giftList = nullptr;
    FriendGridView* requestList = nullptr;
    engine::Button* buttonAddFriend = nullptr;
    engine::Button* buttonAddFriend_TabFriend = nullptr;
    engine::Button* buttonAddFriend_TabGift = nullptr;
    engine::Button* buttonAddFriend_TabRequest = nullptr;
    engine::GameObject* noFriend = nullptr;
    engine::GameObject* noGift = nullptr;
    engine::GameObject* noRequest = nullptr;
    engine::Button* buttonAcceptAll = nullptr;
    engine::Button* buttonSendAllGift = nullptr;
    engine::Button* buttonTakeAllGift = nullptr;
    engine::Label* textFriendNum = nullptr;
    engine::Label* textFriendNum2 = nullptr;
    engine::Label* textFriendPoint = nullptr;
    engine::Label* textTitle = nullptr;
    CompositeStateHolder* tabState = nullptr;
    StateButtonGroup* tabGroup = nullptr;
    RedDot* redDotFriendRequest = nullptr;
    RedDot* redDotFriendRequest2 = nullptr;
    RedDot* redDotFriendSendGift = nullptr;
    RedDot* redDotFriendSendGift2 = nullptr;
    RedDot* redDotFriendTakeGift = nullptr;
    RedDot* redDotFriendTakeGift2 = nullptr;

    void Bind(ViewBinder& b) override;
};

class UIFriend : public UIBase<UIFriendCtrl> {
public:
    static constexpr const char* titles[] = {"结义帖", "领取礼物", "好友"};

    explicit UIFriend(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIFriend", std::move(param)) {}

    void RefreshFriends();
    void RefreshRequests();
    void RefreshFriendPoint();
    void OnTabSelected(int32_t index);
    // Reached only through a control a template binds to it.
    void OnDeclineAllClick();

protected:
    void OnLoadSuccess() override;
};

class UISearchFriendCtrl : public UICtrlBase {
public:
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonBack = nullptr;
    FriendGridView* searchList = nullptr;
    engine::Button* buttonSearch = nullptr;
    engine::InputField* inputKeyword = nullptr;
    engine::Label* textFriendNum = nullptr;
    engine::Button* buttonRefresh = nullptr;
    engine::Button* buttonRequestAll = nullptr;

    void Bind(ViewBinder& b) override;
};

class UISearchFriend : public UIBase<UISearchFriendCtrl> {
public:
    explicit UISearchFriend(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UISearchFriend", std::move(param)) {}

    // The players shown, in reply order, and the keyword of the last search sent.
    std::vector<Friend> searchList;
    std::string keyword;

    // 1901; on success the results replace the list.
    engine::Task<void> SearchFriend(std::string keyword);
    // A request to one player, unless the friend list is full; the player leaves the list.
    engine::Task<void> RequestFriendOne(Friend f);
    // A request to every listed player, one after the other, then a fresh search.
    engine::Task<void> RequestAllFriend();

protected:
    void OnLoadSuccess() override;

private:
    void ShowList();
    void ShowFriendNum();
};

class UIAddFriendConfirmCtrl : public UICtrlBase {
public:
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonCancel = nullptr;
    engine::Button* buttonOK = nullptr;
    engine::Label* textContent = nullptr;
    CompositeStateHolder* elementState = nullptr;
    CompositeStateHolder* qualityState = nullptr;
    CompositeStateHolder* posState = nullptr;
    CompositeStateHolder* usageState = nullptr;
    engine::Image* imageHead = nullptr;
    engine::Label* textLevel = nullptr;
    engine::Label* textName = nullptr;

    void Bind(ViewBinder& b) override;
};

class UIAddFriendConfirm : public UIBase<UIAddFriendConfirmCtrl> {
public:
    explicit UIAddFriendConfirm(std::shared_ptr<UIOpenUIParamBase> param)
        : UIBase("UIAddFriendConfirm", std::move(param)) {}

protected:
    void OnLoadSuccess() override;

private:
    void Answer(bool request);
};

}  // namespace game
