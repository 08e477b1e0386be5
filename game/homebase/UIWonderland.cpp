/*
 * Fills the home-base screen from the building data and the config rows, and runs the panel that
 * acts on one building. ShowBuildingOp activates the panel and sets buildingIcon;
 * UpdateBuildingOpPos and UpdateBuildingCollect then work from that icon until HideBuildingOp
 * clears it. The level-up, appearance and shop buttons open other windows for the building at
 * WonderlandLogic's buildingPos. Craft stays here and passes a ticket limit, a confirm dialog and
 * an energy check before its request is sent.
 */
#include "game/homebase/UIWonderland.h"

#include "CmdCraft.pb.h"
#include "engine/core/ScopeExit.h"
#include "engine/render/Camera.h"
#include "game/config/ConstCurrency.h"
#include "game/config/ConstItem.h"
#include "game/config/ConstReward.h"
#include "game/config/ConstText.h"
#include "game/config/ConstWonderland.h"
#include "game/config/PropBuilding.h"
#include "game/config/PropBuildingLevel.h"
#include "game/config/PropCurrency.h"
#include "game/config/PropItem.h"
#include "game/core/Game.h"
#include "game/core/StringUtils.h"
#include "game/core/TextUtils.h"
#include "game/core/TimeUtils.h"
#include "game/homebase/BuildingIcon.h"
#include "game/homebase/UIWonderlandShop.h"
#include "game/homebase/Wonderland.h"
#include "game/homebase/WonderlandDataManager.h"
#include "game/homebase/WonderlandLogic.h"
#include "game/net/NetManager.h"
#include "game/player/ItemDataManager.h"
#include "game/protocol/CmdCode.h"
#include "game/ui/MessageUtils.h"
#include "game/ui/RedDotRoot.h"
#include "game/ui/CampaignProgressPort.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
Wonderland* Scene() { return Game::Instance().Get<Wonderland>(); }
}  // namespace

void UIWonderlandCtrl::Bind(ViewBinder& b) {
    b(textAddPlayerExp, "textAddPlayerExp");
    b(textAddHeroExp, "textAddHeroExp");
    b(textAddGold, "textAddGold");
    b(buttonReceiveAll, "buttonReceiveAll");
    b(buildingOp, "buildingOp");
    b(buttonLevelUp, "buttonLevelUp");
    b(buttonAppearance, "buttonAppearance");
    b(buttonCraft, "buttonCraft");
    b(buttonShop, "buttonShop");
    b(redDotLevelUp, "redDotLevelUp");
    b(textBuildingName, "textBuildingName");
    b(textBuildingLevel, "textBuildingLevel");
    b(textBuildingCollect, "textBuildingCollect");
}

void UIWonderland::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    auto* view = ctrl.Get();
    view->buttonReceiveAll->onClick.Add([this] { OnReceiveAllClick(); });
    view->buttonLevelUp->onClick.Add([this] { OnLevelUpClick(); });
    view->buttonAppearance->onClick.Add([this] { OnAppearanceClick(); });
    view->buttonCraft->onClick.Add([this] { OnCraftClick(); });
    view->buttonShop->onClick.Add([this] { OnShopClick(); });
    view->Subscribe(Events::OnBuildingLevelChanged, [this] { OnBuildingLevelChanged(); });
    view->Subscribe(Events::OnBuildingRewardReceived, [this] { OnBuildingRewardReceived(); });
    // No building is focused yet, so the panel stays hidden until ShowBuildingOp.
    view->buildingOp->SetActive(false);
    // Both fills are made by hand at load, as the events above report only later changes.
    UpdateBuildingReward();
    OnBuildingRewardReceived();
}

// Adds up the hourly output of each built building by its main reward: two gold buildings of 100
// and 150 give 250 gold. Without building data all three sums stay 0.
UIWonderland::Production UIWonderland::ProductionPerHour() {
    Production sum;
    const auto* buildings = WonderlandDataManager::Instance().Buildings();
    if (!buildings) return sum;
    for (const auto& [pos, building] : *buildings) {
        if (building->level == 0) continue;
        const PropBuildingLevel* row = PropBuildingLevel::Get(building->buildingId, building->level);
        if (!row) continue;
        const int32_t perHour = row->HourlyOutput();
        // Rewards of another type, and currencies other than gold, count towards none of the sums.
        if (row->mainRewardType == ConstReward::REWARD_PLAYER_EXP)
            sum.playerExp += perHour;
        else if (row->mainRewardType == ConstReward::REWARD_HERO_EXP)
            sum.heroExp += perHour;
        else if (row->mainRewardType == ConstReward::REWARD_CURRENCY && row->mainRewardParam == ConstCurrency::CURRENCY_GOLD)
            sum.gold += perHour;
    }
    return sum;
}

void UIWonderland::UpdateBuildingReward() {
    if (!ctrl) return;
    const Production p = ProductionPerHour();
    ctrl->textAddPlayerExp->SetText("主角经验：" + StringUtils::GetShowedNumber(p.playerExp) + "/小时");
    ctrl->textAddHeroExp->SetText("英雄经验：" + StringUtils::GetShowedNumber(p.heroExp) + "/小时");
    // The gold is called what its bar and the rewards call it.
    const PropCurrency* gold = PropCurrency::Get(ConstCurrency::CURRENCY_GOLD);
    // Without a currency row the name is empty and the label begins with the colon.
    ctrl->textAddGold->SetText((gold ? gold->name : std::string()) + "：" + StringUtils::GetShowedNumber(p.gold) + "/小时");
}

// Also the plain refresh at load: it asks afresh whether anything can be received and shows or
// hides the button to match.
void UIWonderland::OnBuildingRewardReceived() {
    if (ctrl) ctrl->buttonReceiveAll->GetGameObject().SetActive(WonderlandLogic::Instance().CanReceiveReward());
}

void UIWonderland::OnReceiveAllClick() { WonderlandLogic::Instance().ReceiveAllBuildingReward().Forget(); }

UIRect UIWonderland::GetMaskRect(const std::string& partName) {
    if (ctrl && partName == "ReceiveAll") return RectOfPart(&ctrl->buttonReceiveAll->GetGameObject());
    return UIBase::GetMaskRect(partName);
}

// The panel must be active and buildingIcon set before the two update calls, which return at once
// otherwise. WonderlandLogic's buildingPos is not set here although the panel's buttons act on it,
// so the caller has to keep both on the same building.
void UIWonderland::ShowBuildingOp(BuildingIcon& icon) {
    if (!ctrl) return;
    ctrl->buildingOp->SetActive(true);
    buildingIcon = &icon;
    UpdateBuildingOpPos();
    // One red dot serves whichever building is focused, so it is bound again on each show.
    if (ctrl->redDotLevelUp)
        ctrl->redDotLevelUp->Bind(RedDotRoot::Instance().Path("Wonderland/" + std::to_string(icon.pos)));
    const Building* building = icon.GetBuilding();
    const PropBuilding* row = building ? PropBuilding::Get(building->buildingId) : nullptr;
    const int32_t func = row ? row->funcType : 0;
    ctrl->textBuildingName->SetText(row ? row->name : "");
    ctrl->textBuildingLevel->SetText(building ? StringUtils::ToChineseNum(building->level) + "级" : "");
    // Both buttons are set on or off each time, because the panel is reused and would otherwise
    // keep those of the building shown before.
    ctrl->buttonCraft->GetGameObject().SetActive(func == ConstWonderland::B_FUNC_MANUFACTURE);
    ctrl->buttonShop->GetGameObject().SetActive(func == ConstWonderland::B_FUNC_SHOP);
    UpdateBuildingCollect();
}

void UIWonderland::UpdateBuildingCollect() {
    // The label may be absent from the view; the rest of the panel works without it.
    if (!ctrl || !ctrl->textBuildingCollect || !buildingIcon || !ctrl->buildingOp->ActiveSelf()) return;
    const Building* building = buildingIcon->GetBuilding();
    const PropBuilding* row = building ? PropBuilding::Get(building->buildingId) : nullptr;
    const PropBuildingLevel* level = row ? PropBuildingLevel::Get(building->buildingId, building->level) : nullptr;
    // A collect time makes sense only for a built building that has its config rows, is not marked
    // simple and has a main reward. For the others the line is hidden.
    const bool makes = row && level && building->level > 0 && !row->simple && level->mainRewardType != 0;
    ctrl->textBuildingCollect->GetGameObject().SetActive(makes);
    if (!makes) return;
    // Milliseconds until the collect is ready. Collected 45 minutes ago with a wait of one hour,
    // 900000 are left; 0 or less counts as ready.
    const int64_t left = building->lastReceiveTime + WonderlandLogic::REWARD_READY_MS - TimeUtils::GetTimeStamp();
    const std::string text = left > 0 ? TextUtils::GetText(ConstText::TEXT_BUILDING_COLLECT_IN, TimeUtils::GetShowDifTime(left))
                                      : TextUtils::GetText(ConstText::TEXT_BUILDING_COLLECT_READY);
    // This runs every frame, so the label is set only when its text differs.
    if (ctrl->textBuildingCollect->Text() != text) ctrl->textBuildingCollect->SetText(text);
}

// Moves the panel to where the focused building now is on screen. Each missing link on the way to
// the anchor ends the call and leaves the panel where it was.
void UIWonderland::UpdateBuildingOpPos() {
    if (!buildingIcon || !ctrl || !ctrl->buildingOp || !ctrl->buildingOp->ActiveSelf()) return;
    auto* control = buildingIcon->buildingControl.Get();
    if (!control || !control->buttonLevelUp) return;
    // The anchor is the parent of the icon's own level-up button, not the button itself or the
    // building's origin.
    auto* anchor = control->buttonLevelUp->GetGameObject().Parent();
    if (!anchor) return;
    const engine::Vec2 screen = Wonderland::GetScreenPointFromWorldPosition(anchor->GetTransform().Position());
    auto& panel = ctrl->buildingOp->GetTransform();
    // The interface canvases' world space is the screen's pixel space.
    const engine::Vec3 world{screen.x, screen.y, 0};
    auto* parent = ctrl->buildingOp->Parent();
    // The panel is placed in its parent's space, so the screen point is converted first. With an
    // unscaled, unrotated parent at (100, 50), the point (300, 200) becomes (200, 150). Without a
    // parent the point is used as it is.
    const engine::Vec3 local = parent ? parent->GetTransform().InverseTransformPoint(world) : world;
    panel.SetLocalPosition({local.x, local.y, 0});
}

// Clearing the icon as well makes both update functions return early until the next
// ShowBuildingOp.
void UIWonderland::HideBuildingOp() {
    if (ctrl && ctrl->buildingOp) ctrl->buildingOp->SetActive(false);
    buildingIcon = nullptr;
}

void UIWonderland::OnLevelUpClick() {
    // No parameter is passed: the window finds its building through WonderlandLogic's buildingPos.
    UIManager::Instance().OpenUI("UIBuildingLevelUp");
    if (Wonderland* scene = Scene()) scene->ClearOp();
}

void UIWonderland::OnAppearanceClick() {
    UIManager::Instance().OpenUI("UIBuildingAppearance");
    if (Wonderland* scene = Scene()) scene->ClearOp();
}

void UIWonderland::OnShopClick() {
    if (Wonderland* scene = Scene()) scene->ClearOp();
    auto param = std::make_shared<UIWonderlandShopParam>();
    // Read after ClearOp, which therefore has to leave buildingPos in place.
    param->pos = WonderlandLogic::Instance().buildingPos;
    UIManager::Instance().OpenUI<UIWonderlandShop>(param);
}

void UIWonderland::OnCraftClick() {
    if (Wonderland* scene = Scene()) scene->ClearOp();
    // Holding 4 tickets still allows a craft; 5 are refused before the dialog opens.
    if (ItemDataManager::Instance().GetItemNum(ConstItem::ITEM_ID_STONE_TICKET) > CRAFT_MAX_TICKETS) {
        MessageUtils::ShowText(ConstText::TEXT_CRAFT_ITEM_TOO_MANY);
        return;
    }
    // The dialog names the price and the product before the energy is taken.
    const std::string price = std::to_string(CRAFT_ENERGY);
    MessageUtils::ShowConfirm(
        ConstText::TEXT_CRAFT_CONFIRM,
        [this, price] {
            // The energy is read on confirm, not when the dialog opens, because it may change in
            // between. Exactly 40 is enough; 39 shows the message with the price.
            const int32_t energy = CampaignProgressPort::Get().Energy();
            if (energy >= CRAFT_ENERGY)
                StartCraft().Forget();
            else
                MessageUtils::ShowText(ConstText::TEXT_CRAFT_ENERGY_NOT_ENOUGH, {price});
        },
        {price, CraftProductName()});
}

std::string UIWonderland::CraftProductName() {
    const PropItem* ticket = PropItem::Get(ConstItem::ITEM_ID_STONE_TICKET);
    // Without an item row the name is empty, and the dialog and the done message still appear.
    return ticket ? ticket->name : std::string();
}

engine::Task<void> UIWonderland::StartCraft() {
    // A second confirm while the first request is running ends here, so one request is out at a
    // time.
    if (craftInFlight) co_return;
    craftInFlight = true;
    // Clears the flag on every way out of the coroutine, so a failed request does not block later
    // crafts.
    engine::ScopeExit done{[this] { craftInFlight = false; }};
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdCraftStartRspMsg>(CmdCode::CraftStart);
    if (result.resultCode == RESULT_OK) MessageUtils::ShowText(ConstText::TEXT_CRAFT_DONE, {CraftProductName()});
}

}  // namespace game
