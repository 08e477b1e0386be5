/*
 * Runs the window that builds or raises the building at WonderlandLogic's buildingPos, looking
 * that building up again for each refresh and cost check instead of keeping a pointer. Refresh
 * fills the window from two config rows, the current level's and the one after it. A level-up
 * click passes CheckCost and opens the popup; the popup's confirm passes CheckCost again and
 * starts LevelUpSequence, which sends the request, closes the window and starts the scene's
 * effect.
 */
#include "game/homebase/UIBuildingLevelUp.h"

#include "engine/core/Scheduler.h"
#include "game/config/ConstCost.h"
#include "game/config/ConstError.h"
#include "game/config/ConstGuide.h"
#include "game/config/PropBuildingLevel.h"
#include "game/core/Game.h"
#include "game/core/Paths.h"
#include "game/core/ResourceUtils.h"
#include "game/core/StringUtils.h"
#include "game/homebase/BuildingIcon.h"
#include "game/homebase/Wonderland.h"
#include "game/homebase/WonderlandDataManager.h"
#include "game/homebase/WonderlandLogic.h"
#include "game/player/CostInfo.h"
#include "game/player/ItemDataManager.h"
#include "game/player/RewardInfo.h"
#include "game/player/RewardLogic.h"
#include "game/ui/MessageUtils.h"
#include "game/ui/RedDotRoot.h"
#include "game/ui/GuidePort.h"

namespace game {

namespace {

// Looked up afresh on each call, so the pointer is used only inside the calling function. Null
// means there is no building at the position, and both callers stop on it.
const Building* Selected() {
    return WonderlandDataManager::Instance().GetBuilding(WonderlandLogic::Instance().buildingPos);
}

void Guide(const char* state) {
    GuidePort::Get().CheckNextStep(ConstGuide::NEXT_STEP_UI_STATE, std::string(state));
}

}  // namespace

void UIBuildingLevelUpCtrl::Bind(ViewBinder& b) {
    b(tabState, "tabState");
    b(buttonLevelUp, "buttonLevelUp");
    b(buttonLevelUp2, "buttonLevelUp2");
    b(buttonBuild, "buttonBuild");
    b(buttonBack, "buttonBack");
    b(buttonClose, "buttonClose");
    b(levelUpState, "levelUpState");
    b(textLevel, "textLevel");
    b(textLevel2, "textLevel2");
    b(buildingIcon, "buildingIcon");
    b(buildingIcon2, "buildingIcon2");
    b(buildingIcon3, "buildingIcon3");
    b(nextBuildingIcon, "nextBuildingIcon");
    b(specialReward, "specialReward");
    b(currentRewardIcon, "currentRewardIcon");
    b(currentRewardIcon2, "currentRewardIcon2");
    b(currentRewardNum, "currentRewardNum");
    b(currentRewardNum2, "currentRewardNum2");
    b(nextRewardIcon2, "nextRewardIcon2");
    b(nextRewardNum2, "nextRewardNum2");
    b(costCell, "costCell");
    b(costCell2, "costCell2");
    b(popup, "popup");
    b(buttonPopupClose, "buttonPopupClose");
    b(buttonConfirm, "buttonConfirm");
    b(needItem, "needItem");
    b(redDotLevelUp, "redDotLevelUp");
    b(redDotLevelUp2, "redDotLevelUp2");
    b(textTitle, "textTitle");
    b(textTitle2, "textTitle2");
}

void UIBuildingLevelUp::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    auto* v = ctrl.Get();
    v->buttonBack->onClick.Add([this] { Close(); });
    v->buttonClose->onClick.Add([this] { Close(); });
    // Building from level 0 and raising a level are the same step, paid from the current level's
    // row, so the three buttons share one handler.
    for (auto* button : {v->buttonLevelUp, v->buttonLevelUp2, v->buttonBuild})
        button->onClick.Add([this] { OnLevelUpClick(); });
    v->buttonConfirm->onClick.Add([this] { OnConfirmClick(); });
    v->buttonPopupClose->onClick.Add([v] { v->popup->SetActive(false); });
    v->Subscribe(Events::OnBuildingLevelChanged, [this] { Refresh(); });
    tabStateValue = 0;
    v->tabState->SetCurrentState(0);
    v->popup->SetActive(false);
    // Standalone cells: their own clicks open the reward's and the cost's information.
    for (auto* cell : {v->costCell, v->costCell2}) cell->Initialize();
    v->specialReward->Initialize();
    // The path ends in the building's position, so position 3 binds to "Wonderland/3". It is bound
    // once here and not in Refresh, which relies on the position staying the same while the window
    // is open.
    const std::string badge = "Wonderland/" + std::to_string(WonderlandLogic::Instance().buildingPos);
    v->redDotLevelUp->Bind(RedDotRoot::Instance().Path(badge));
    v->redDotLevelUp2->Bind(RedDotRoot::Instance().Path(badge));
    // The first fill is made by hand, as the subscription above reports only later level changes.
    Refresh();
}

void UIBuildingLevelUp::Refresh() {
    const Building* building = Selected();
    // With no building or no view nothing is touched, and the window keeps what it last showed.
    if (!building || !ctrl) return;
    auto* v = ctrl.Get();
    // Level 0 is a place not yet built. It takes the build titles and state 0, while a building of
    // level 3 takes the upgrade titles and state 1.
    const bool build = building->level == 0;
    v->textTitle->SetText(build ? "建筑修建" : "建筑升级");
    v->textTitle2->SetText(build ? "建筑修建确认" : "建筑升级确认");
    levelUpStateValue = build ? 0 : 1;
    v->levelUpState->SetCurrentState(levelUpStateValue);
    const PropBuildingLevel* current = PropBuildingLevel::Get(building->buildingId, building->level);
    // Null at the highest level: if the rows end at level 10, a level 10 building finds none for
    // 11. The cost part and the buttons are then hidden.
    const PropBuildingLevel* next = PropBuildingLevel::Get(building->buildingId, building->level + 1);
    v->needItem->SetActive(next != nullptr);
    v->buttonLevelUp2->GetGameObject().SetActive(next != nullptr);
    // This button is only switched off here. While a next level exists its visibility is left
    // alone, unlike buttonLevelUp2, which is set both ways.
    if (!next) v->buttonLevelUp->GetGameObject().SetActive(false);
    const std::string level = "当前：" + std::to_string(building->level) + "级";
    v->textLevel->SetText(level);
    v->textLevel2->SetText(level);
    // The titles, buttons and level texts above need just the building; from here on the current
    // level's row is read.
    if (!current) return;
    ResourceUtils::LoadImage(std::string(Paths::BUILDING_ICON_ROOT) + current->icon, true,
                             std::vector<engine::Image*>{v->buildingIcon, v->buildingIcon2, v->buildingIcon3})
        .Forget();
    v->specialReward->UpdateContent(
        RewardInfo::ValueOf(current->specialRewardType, current->specialRewardParam, current->specialRewardNum));
    // An unbuilt level produces nothing: the icon is that of what the next level produces.
    const PropBuildingLevel* producing = current->mainRewardType == 0 && next ? next : current;
    const std::string rewardIcon = RewardLogic::Instance().GetRewardIcon(producing->mainRewardType, producing->mainRewardParam);
    // An empty address leaves the three images with the picture they had.
    if (!rewardIcon.empty())
        ResourceUtils::LoadImage(rewardIcon,
                                 std::vector<engine::Image*>{v->currentRewardIcon, v->currentRewardIcon2, v->nextRewardIcon2})
            .Forget();
    // The number comes from the current row even when the icon above was taken from the next one,
    // so an unbuilt level shows its own output beside the icon of what it will make.
    const std::string perHour = StringUtils::GetShowedNumber(current->HourlyOutput()) + "/小时";
    v->currentRewardNum->SetText(perHour);
    v->currentRewardNum2->SetText(perHour);
    // The price of the step from this level to the next.
    const CostInfo cost = CostInfo::ValueOf(ConstCost::COST_ITEM, current->costItem, current->costNum);
    v->costCell->UpdateContent(cost);
    v->costCell2->UpdateContent(cost);
    // At the highest level the next icon and number keep their old contents.
    if (next) {
        ResourceUtils::LoadImage(std::string(Paths::BUILDING_ICON_ROOT) + next->icon, true,
                                 std::vector<engine::Image*>{v->nextBuildingIcon})
            .Forget();
        v->nextRewardNum2->SetText(StringUtils::GetShowedNumber(next->HourlyOutput()) + "/小时");
    }
}

// Tests the row whose cost Refresh shows, that of the current level. Holding exactly the cost is
// enough: for a cost of 50, 50 items pass and 49 show the error. A missing building or row fails
// without a message.
bool UIBuildingLevelUp::CheckCost() const {
    const Building* building = Selected();
    const PropBuildingLevel* row = building ? PropBuildingLevel::Get(building->buildingId, building->level) : nullptr;
    if (!row) return false;
    if (ItemDataManager::Instance().GetItemNum(row->costItem) < row->costNum) {
        MessageUtils::ShowError(ConstError::ERROR_ITEM_NOT_ENOUGH);
        return false;
    }
    return true;
}

// The guide hears of the step only after the cost has passed and the popup is active, so a refused
// click does not report it.
void UIBuildingLevelUp::OnLevelUpClick() {
    if (!CheckCost()) return;
    ctrl->popup->SetActive(true);
    Guide("UIBuildingLevelUp,Detail");
}

// The popup is closed first, so it is gone whether or not the check passes. The cost is tested
// again because the held items or the building's level may have changed while the popup was open.
void UIBuildingLevelUp::OnConfirmClick() {
    ctrl->popup->SetActive(false);
    if (!CheckCost()) return;
    // Not awaited: the guide step below is reported without waiting for the server's answer.
    LevelUpSequence().Forget();
    Guide("UIBuildingLevelUp,LevelUp");
}

engine::Task<void> UIBuildingLevelUp::LevelUpSequence() {
    // The window may close while the request runs; only the view's ref is trusted after it.
    const engine::Ref<UIBuildingLevelUpCtrl> view = ctrl;
    // A refused level-up leaves the window as it was (the request layer has told why).
    if (!co_await WonderlandLogic::Instance().LevelUpBuilding()) co_return;
    co_await engine::NextFrame();
    // The window can close during the request or during the frame waited above, so the test comes
    // after both. It must stay ahead of the lines below, which use this window's own members and
    // not just the view.
    if (!view) co_return;
    tabStateValue = 1;
    view->tabState->SetCurrentState(1);
    Close();
    // The effect needs the scene and the icon but not this window, so it can follow Close. If
    // either is absent only the effect is skipped. The icon is found by lastBuildingIconPos, not
    // by the buildingPos used elsewhere in this window.
    if (Wonderland* scene = Game::Instance().Get<Wonderland>())
        if (BuildingIcon* icon = scene->GetBuildingIcon(WonderlandLogic::Instance().lastBuildingIconPos))
            scene->ShowLevelUp(*icon);
}

// An unknown part name, or a view that is not there, gives an empty rect; the base class is not
// asked.
UIRect UIBuildingLevelUp::GetMaskRect(const std::string& partName) {
    if (!ctrl) return {};
    if (partName == "Build") return RectOfPart(&ctrl->buttonBuild->GetGameObject());
    if (partName == "OK") return RectOfPart(&ctrl->buttonConfirm->GetGameObject());
    if (partName == "Back") return RectOfPart(&ctrl->buttonBack->GetGameObject());
    return {};
}

UIRect UIBuildingLevelUp::GetCircleRect(const std::string& partName) {
    UIRect rect = GetMaskRect(partName);
    // A found part gets 50 more in height, so 120 by 80 becomes 120 by 130. An empty rect stays
    // empty, or a missing part would come back as 0 by 50 and look like a real one.
    if (rect.width != 0 || rect.height != 0) rect.height += 50;
    return rect;
}

}  // namespace game
