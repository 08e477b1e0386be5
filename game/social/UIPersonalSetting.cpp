/*
 * Lets the player preview and save a profile head. The preview lives in PlayerLogic's
 * tryingAvatar, not in the window: a tap on a usable head changes it, UpdateList rebuilds and
 * reorders the grid around it, and each cell reads it back to mark itself. Save sends it to the
 * server and changes the local player only after a good reply, so cancelling a mere preview leaves
 * the avatar as it was.
 */
#include "game/social/UIPersonalSetting.h"

#include <algorithm>

#include "CmdPlayer.pb.h"
#include "engine/core/ScopeExit.h"
#include "game/config/PropHero.h"
#include "game/net/NetManager.h"
#include "game/player/Player.h"
#include "game/protocol/CmdCode.h"
#include "game/social/PlayerLogic.h"
#include "game/player/HeroStorePort.h"

namespace game {

namespace {
// Sort key, lowest first. The preview is tested before the flags, so it leads the list even if
// locked.
int32_t Rank(const AvatarItemData& item, int32_t trying) {
    if (item.avatar == trying) return 0;
    if (item.activated) return 1;
    if (item.trial) return 2;
    return 3;
}
}  // namespace

void AvatarCell::Bind(ViewBinder& b) {
    b(avatarState, "avatarState");
    b(imageAvatar, "imageAvatar");
    BuildStates(b, avatarState, 4);
}

void AvatarCell::RemapReferences(const engine::CloneContext& context) {
    GridViewCell<AvatarItemData>::RemapReferences(context);
    auto binder = ViewBinder::Remapper(context);
    Bind(binder);
}

void AvatarCell::UpdateContent(const AvatarItemData& item) {
    LoadHead(imageAvatar, item.avatar);
    if (!avatarState) return;
    // These are state indexes, not ranks: 0 usable, 1 locked, 2 trial, 3 previewed. Unlike in
    // Rank, trial is tested before activated.
    const int32_t state = item.avatar == PlayerLogic::Instance().tryingAvatar ? 3
                          : item.trial                                        ? 2
                          : item.activated                                    ? 0
                                                                              : 1;
    avatarState->SetCurrentState(state);
}

void UIPersonalSettingCtrl::Bind(ViewBinder& b) {
    b(buttonBack, "buttonBack");
    b(buttonClose, "buttonClose");
    b(avatarList, "avatarList");
    b(imageAvatar, "imageAvatar");
    b(buttonOK, "buttonOK");
    b(buttonCancel, "buttonCancel");
    BuildGrid<AvatarCell>(b, avatarList, {1100, 900}, {200, 200}, 5);
    RelayoutBuilt(b, buttonBack);
}

std::vector<AvatarItemData> UIPersonalSetting::BuildAvatarList(int32_t tryingAvatar) {
    std::vector<AvatarItemData> list;
    for (const auto& [id, row] : PropHero::GetData()) {
        if (!row || !row->deployed) continue;
        list.push_back({id, id == FREE_AVATAR || HeroStorePort::Get().OwnedHeroConstellation(id).has_value(), false});
    }
    // Ids break ties, so the order does not depend on the table's. With 1003 previewed, 1001 and
    // 1005 owned and 1002 locked, the result is 1003, 1001, 1005, 1002.
    std::sort(list.begin(), list.end(), [&](const AvatarItemData& a, const AvatarItemData& b) {
        const int32_t ra = Rank(a, tryingAvatar), rb = Rank(b, tryingAvatar);
        return ra != rb ? ra < rb : a.avatar < b.avatar;
    });
    return list;
}

void UIPersonalSetting::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    UIPersonalSettingCtrl& view = *ctrl;
    for (engine::Button* close : {view.buttonBack, view.buttonClose, view.buttonCancel}) close->onClick.Add([this] { Close(); });
    view.buttonOK->onClick.Add([this] {
        if (HeroStorePort::Get().OwnedHeroConstellation(PlayerLogic::Instance().tryingAvatar)) Save().Forget();
    });
    view.avatarList->OnCellClicked([this](int32_t index) { OnCellClicked(index); });
    const Player* me = Player::Me();
    // The preview outlasts the window, so each opening resets it to the player's present avatar;
    // otherwise the last cancelled choice would come back. This must precede UpdateList, which
    // reads it.
    PlayerLogic::Instance().tryingAvatar = me ? me->avatar : 0;
    UpdateList();
}

void UIPersonalSetting::UpdateList() {
    if (!ctrl) return;
    const int32_t trying = PlayerLogic::Instance().tryingAvatar;
    avatarList = BuildAvatarList(trying);
    ctrl->avatarList->UpdateContents(avatarList);
    LoadHead(ctrl->imageAvatar, trying);
}

void UIPersonalSetting::OnCellClicked(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= avatarList.size()) return;
    const AvatarItemData& item = avatarList[static_cast<size_t>(index)];
    if (!item.activated && !item.trial) return;
    // `item` refers into avatarList, which UpdateList replaces, so it must not be used after that
    // call.
    PlayerLogic::Instance().tryingAvatar = item.avatar;
    UpdateList();
}

engine::Task<void> UIPersonalSetting::Save() {
    if (saving) co_return;  // a second tap while the save is out sends nothing
    saving = true;
    auto self = ctrl;
    // Fixed before the wait: another head may be tapped while the request is out, and the reply
    // concerns the one sent.
    const int32_t avatar = PlayerLogic::Instance().tryingAvatar;
    Proto::CmdChangeAvatarReqMsg req;
    req.set_avatar(avatar);
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdChangeAvatarRspMsg>(CmdCode::ChangeAvatar, req);
    // The window may have closed during the wait, so this is checked before any member is touched.
    // A failed reply leaves the window open with `saving` cleared, ready for another try.
    if (!self) co_return;
    saving = false;
    if (result.resultCode != RESULT_OK) co_return;
    if (Player* me = Player::Me()) me->avatar = avatar;
    Events::OnPlayerChanged.Fire();
    Close();
}

}  // namespace game
