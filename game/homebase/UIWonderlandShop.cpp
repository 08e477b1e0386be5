#include "game/homebase/UIWonderlandShop.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/config/ConstError.h"
#include "game/config/ConstReward.h"
#include "game/config/ConstText.h"
#include "game/config/PropWonderlandShopItem.h"
#include "game/core/StringUtils.h"
#include "game/core/TextUtils.h"
#include "game/core/TimeUtils.h"
#include "game/homebase/UIBuyWonderlandShopItem.h"
#include "game/homebase/WonderlandDataManager.h"
#include "game/player/RewardLogic.h"
#include "game/ui/MessageUtils.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// A hero offer is sold out once the hero is held more than this many times.
constexpr int32_t HERO_HELD_LIMIT = 6;

engine::Label& LabelChild(engine::GameObject& parent, const char* name) {
    return parent.GetScene()->CreateObject(name, &parent).AddComponent<engine::Label>();
}

}  // namespace

bool UIWonderlandShop::IsSoldOut(const WonderlandShopItem& item) {
    if (item.buyNum > 0) return true;
    const PropWonderlandShopItem* row = PropWonderlandShopItem::Get(item.shopItemId);
    return row && row->rewardType == ConstReward::REWARD_HERO &&
           RewardLogic::Instance().GetRewardHasNum(row->rewardType, row->rewardParam) > HERO_HELD_LIMIT;
}

std::vector<WonderlandShopItem> UIWonderlandShop::SortOffers(std::vector<WonderlandShopItem> offers) {
    std::vector<std::pair<bool, WonderlandShopItem>> keyed;
    for (auto& o : offers) keyed.emplace_back(IsSoldOut(o), o);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return !a.first;
        return a.second.shopItemId < b.second.shopItemId;
    });
    std::vector<WonderlandShopItem> out;
    for (auto& [soldOut, o] : keyed) out.push_back(o);
    return out;
}

int32_t UIWonderlandShop::DiscountState(int32_t price, int32_t originalPrice) {
    if (price == originalPrice || originalPrice == 0) return 0;
    const double x = static_cast<double>(price) * 10 / originalPrice;
    if (x <= 1) return 1;
    if (x < 5) return 2;
    if (x == 5) return 3;
    return 4;
}

std::string UIWonderlandShop::DiscountText(int32_t price, int32_t originalPrice) {
    if (originalPrice == 0) return {};
    const double x = static_cast<double>(price) * 10 / originalPrice;
    // nearbyint rounds a half to the even digit.
    const double tenths = std::nearbyint(x * 10);
    const auto whole = static_cast<int64_t>(tenths);
    if (whole % 10 == 0) return fmt::format("{}折", whole / 10);
    return fmt::format("{}.{}折", whole / 10, std::llabs(whole % 10));
}

void WonderlandShopItemCell::Show(const WonderlandShopItem& item, int32_t cellIndex) {
    wonderlandShopItem = item;
    index = cellIndex;
    beamState = cellIndex % 3 == 0 ? 1 : 0;
    const PropWonderlandShopItem* row = PropWonderlandShopItem::Get(item.shopItemId);
    auto& rewards = RewardLogic::Instance();
    if (row) {
        textName->SetText(rewards.GetRewardName(row->rewardType, row->rewardParam));
        qualityState = rewards.GetRewardQuality(row->rewardType, row->rewardParam) - 1;
        textNum->SetText(StringUtils::GetShowedNumber(row->rewardNum));
        textNum->GetGameObject().SetActive(row->rewardNum > 1);
    }
    priceState = 0;
    textCostNum->SetText(StringUtils::GetShowedNumber(item.price));
    cover->SetActive(UIWonderlandShop::IsSoldOut(item));
    discountState = UIWonderlandShop::DiscountState(item.price, item.originalPrice);
    if (item.price != item.originalPrice) {
        textDiscount->SetText(UIWonderlandShop::DiscountText(item.price, item.originalPrice));
        textOriginPrice->SetText(StringUtils::GetShowedNumber(item.originalPrice));
    }
    textRemainNum->SetText(TextUtils::GetText(ConstText::TEXT_STORE_REMAIN_NUM, 1 - item.buyNum));
}

void UIWonderlandShopCtrl::Bind(ViewBinder& b) {
    b(shopItemList, "shopItemList");
    b(buttonBack, "buttonBack");
    b(refreshTimeObj, "refreshTimeObj");
    b(textRefreshTime, "textRefreshTime");
}

void UIWonderlandShopCtrl::Update() {
    if (updateAction) updateAction();
}

void UIWonderlandShop::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    if (auto* p = Param<UIWonderlandShopParam>()) pos = p->pos;
    RefreshList();
    ctrl->Subscribe(Events::OnWonderlandShopChanged, [this] { RefreshList(); });
    ctrl->buttonBack->onClick.Add([this] { Close(); });
    ctrl->updateAction = [this] { UpdateRefreshTime(); };
    UpdateRefreshTime();
}

void UIWonderlandShop::RefreshList() {
    shopItems.clear();
    if (const WonderlandShop* shop = WonderlandDataManager::Instance().GetShop(pos))
        for (const auto& [id, item] : shop->shopItems) shopItems.push_back(item);
    shopItems = SortOffers(std::move(shopItems));
    if (!ctrl) return;
    auto& list = *ctrl->shopItemList;
    for (auto* old : Cells()) engine::DestroyImmediate(&old->GetGameObject());
    for (size_t i = 0; i < shopItems.size(); ++i) {
        auto& cellObject = list.GetScene()->CreateObject("WonderlandShopItemCell", &list);
        auto& cell = cellObject.AddComponent<WonderlandShopItemCell>();
        cell.textName = &LabelChild(cellObject, "textName");
        cell.textNum = &LabelChild(cellObject, "textNum");
        cell.textCostNum = &LabelChild(cellObject, "textCostNum");
        cell.textRemainNum = &LabelChild(cellObject, "textRemainNum");
        cell.textDiscount = &LabelChild(cellObject, "textDiscount");
        cell.textOriginPrice = &LabelChild(cellObject, "textOriginPrice");
        cell.cover = &list.GetScene()->CreateObject("cover", &cellObject);
        cell.button = &cellObject.AddComponent<engine::Button>();
        const auto index = static_cast<int32_t>(i);
        cell.button->onClick.Add([this, index] { OnItemClick(index); });
        cell.Show(shopItems[i], index);
    }
}

std::vector<WonderlandShopItemCell*> UIWonderlandShop::Cells() const {
    std::vector<WonderlandShopItemCell*> cells;
    if (ctrl && ctrl->shopItemList)
        for (auto* child : ctrl->shopItemList->Children())
            if (auto* cell = child->GetComponent<WonderlandShopItemCell>()) cells.push_back(cell);
    return cells;
}

void UIWonderlandShop::OnItemClick(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= shopItems.size()) return;
    const WonderlandShopItem& item = shopItems[static_cast<size_t>(index)];
    if (item.buyNum > 0) {
        MessageUtils::ShowError(ConstError::ERROR_STORE_SOLD_OUT);
        return;
    }
    auto param = std::make_shared<UIBuyWonderlandShopItemParam>();
    param->pos = pos;
    param->shopItem = item;
    UIManager::Instance().OpenUI<UIBuyWonderlandShopItem>(param);
}

void UIWonderlandShop::UpdateRefreshTime() {
    if (!ctrl || !ctrl->textRefreshTime) return;
    const int64_t now = TimeUtils::GetTimeStamp();
    const int64_t next = TimeUtils::GetNextDayTimeWithDelta(now);
    ctrl->textRefreshTime->SetText(TextUtils::GetText(ConstText::TEXT_STORE_REFRESH_TIME,
                                                      TimeUtils::GetShowDifTime(std::max<int64_t>(0, next - now))));
}

}  // namespace game
