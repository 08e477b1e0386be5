/*
 * Shows one building's shop as a sorted grid of offers and opens the purchase dialog for the one
 * clicked. RefreshList copies the shop's offers, sorts them with SortOffers and hands them to the
 * grid, whose cells draw themselves in UpdateContent. The sorted copy stays in shopItems, because
 * OnItemClick uses the clicked index to find the offer in it. A shop change event rebuilds the
 * list, and the view's Update keeps the refresh countdown current.
 */
#include "game/homebase/UIWonderlandShop.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/config/ConstError.h"
#include "game/config/ConstReward.h"
#include "game/config/ConstText.h"
#include "game/config/PropWonderlandShopItem.h"
#include "game/core/StringUtils.h"
#include "game/core/TextUtils.h"
#include "game/core/TimeUtils.h"
#include "game/homebase/UIBuyWonderlandShopItem.h"
#include "game/homebase/WonderlandDataManager.h"
#include "game/core/ResourceUtils.h"
#include "game/player/CostLogic.h"
#include "game/player/RewardLogic.h"
#include "game/ui/UIWidgets.h"
#include "game/ui/MessageUtils.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// A hero offer is sold out once the hero is held more than this many times.
constexpr int32_t HERO_HELD_LIMIT = 6;

// This helper and the two after it skip a null reference, so a cell whose template leaves a part
// out still fills the rest.
void SetState(const engine::Ref<CompositeStateHolder>& holder, int32_t state) {
    if (holder) holder->SetCurrentState(state);
}
void SetText(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (label) label->SetText(text);
}
// An empty address is skipped too, leaving the image as it was. The load is not awaited.
void LoadIcon(const engine::Ref<engine::Image>& image, const std::string& address) {
    if (image && !address.empty()) ResourceUtils::LoadImage(address, std::vector<engine::Image*>{image.Get()}).Forget();
}

}  // namespace

// An offer is sold out once bought, or when it is a hero already held often enough: 6 held is
// still on sale, 7 is not. Without a config row only the purchase count decides.
bool UIWonderlandShop::IsSoldOut(const WonderlandShopItem& item) {
    if (item.buyNum > 0) return true;
    const PropWonderlandShopItem* row = PropWonderlandShopItem::Get(item.shopItemId);
    return row && row->rewardType == ConstReward::REWARD_HERO &&
           RewardLogic::Instance().GetRewardHasNum(row->rewardType, row->rewardParam) > HERO_HELD_LIMIT;
}

// Puts the offers on sale first and the sold-out ones last, each group by rising id: ids 5 (sold
// out), 9 and 2 come out as 2, 9, 5. The sold-out test is made once per offer and stored beside
// it, so the comparison does no lookups and its answers cannot change during the sort.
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

// Chooses the discount badge by the price in tenths of the original. For an original of 100, a
// price of 100 gives 0, 10 gives 1, 30 gives 2, 50 gives 3 and 80 gives 4. A price above the
// original also gives 4.
int32_t UIWonderlandShop::DiscountState(int32_t price, int32_t originalPrice) {
    // The test for 0 keeps the division below from having a zero divisor.
    if (price == originalPrice || originalPrice == 0) return 0;
    // Converted to double before multiplying, so a large price cannot overflow and the fraction is
    // kept. An exact half still comes out as exactly 5, which the equality test below needs.
    const double x = static_cast<double>(price) * 10 / originalPrice;
    if (x <= 1) return 1;
    if (x < 5) return 2;
    if (x == 5) return 3;
    return 4;
}

// Writes the price as tenths of the original, to one decimal: 85 of 100 gives "8.5折" and 80 of 100
// gives "8折". DiscountState uses the unrounded value, so 501 of 1000 reads "5折" here but has state
// 4 there.
std::string UIWonderlandShop::DiscountText(int32_t price, int32_t originalPrice) {
    if (originalPrice == 0) return {};
    const double x = static_cast<double>(price) * 10 / originalPrice;
    // nearbyint rounds a half to the even digit.
    const double tenths = std::nearbyint(x * 10);
    const auto whole = static_cast<int64_t>(tenths);
    if (whole % 10 == 0) return fmt::format("{}折", whole / 10);
    return fmt::format("{}.{}折", whole / 10, std::llabs(whole % 10));
}

void WonderlandShopItemCell::UpdateContent(const WonderlandShopItem& item) {
    wonderlandShopItem = item;
    // Every third cell, at index 0, 3, 6 and so on, gets state 1.
    SetState(beamState, Index % 3 == 0 ? 1 : 0);
    if (dot) dot->SetActive(false);
    const PropWonderlandShopItem* row = PropWonderlandShopItem::Get(item.shopItemId);
    auto& rewards = RewardLogic::Instance();
    // Without a config row the name, quality, count and icons keep what the cell had, while the
    // price, cover and stock below are still set from the offer.
    if (row) {
        SetText(textName, rewards.GetRewardName(row->rewardType, row->rewardParam));
        // Qualities count from 1 and states from 0, so quality 1 shows state 0.
        SetState(qualityState, rewards.GetRewardQuality(row->rewardType, row->rewardParam) - 1);
        SetText(textNum, StringUtils::GetShowedNumber(row->rewardNum));
        // A count of 1 is hidden; 2 and more are shown.
        if (textNum) textNum->GetGameObject().SetActive(row->rewardNum > 1);
        LoadIcon(imageIcon, rewards.GetRewardIcon(row->rewardType, row->rewardParam));
        LoadIcon(imageCostIcon, CostLogic::Instance().GetCostIcon(row->costType, row->costParam));
    }
    SetState(priceState, 0);
    SetText(textCostNum, StringUtils::GetShowedNumber(item.price));
    if (cover) cover->SetActive(UIWonderlandShop::IsSoldOut(item));
    SetState(discountState, UIWonderlandShop::DiscountState(item.price, item.originalPrice));
    // At full price these texts are not rewritten and may hold an earlier offer's values;
    // discountState is 0 then.
    if (item.price != item.originalPrice) {
        SetText(textDiscount, UIWonderlandShop::DiscountText(item.price, item.originalPrice));
        SetText(textOriginPrice, StringUtils::GetShowedNumber(item.originalPrice));
        if (row) LoadIcon(imageIconOriginPrice, CostLogic::Instance().GetCostIcon(row->costType, row->costParam));
    }
    if (remainNumObject) remainNumObject->SetActive(true);
    // Each offer has a stock of one, so 1 is left before the purchase and 0 after it.
    SetText(textRemainNum, TextUtils::GetText(ConstText::TEXT_STORE_REMAIN_NUM, 1 - item.buyNum));
}

// Points the references of a cloned cell at the clone's own parts; one left out would go on
// pointing at the source cell's. A new reference field needs an entry here as well as in
// RegisterComponents.
void WonderlandShopItemCell::RemapReferences(const engine::CloneContext& context) {
    GridViewCell::RemapReferences(context);
    for (auto* holder : {&beamState, &qualityState, &priceState, &discountState}) *holder = context.Remap(*holder);
    for (auto* label : {&textName, &textNum, &textCostNum, &textCostNum2, &textRemainNum, &textDiscount, &textOriginPrice})
        *label = context.Remap(*label);
    for (auto* image : {&imageIcon, &imageCostIcon, &imageIconOriginPrice}) *image = context.Remap(*image);
    for (auto* object : {&remainNumObject, &cover, &dot}) *object = context.Remap(*object);
}

void UIWonderlandShop::RegisterComponents() {
    // The initializer of a function-local static runs once, so later calls register nothing again.
    static const bool registered = [] {
        using TR = engine::TemplateReader;
        engine::ComponentRegistry::Global().Register<WonderlandShopItemCell>(
            "WonderlandShopItemCell", [](WonderlandShopItemCell& c, const engine::Json& j, TR& reader) {
                // Each string is the key looked up in the template's data, so renaming one means
                // changing the template too.
                c.button = RefTo<engine::Button>(j, "button", reader);
                c.beamState = RefTo<CompositeStateHolder>(j, "beamState", reader);
                c.qualityState = RefTo<CompositeStateHolder>(j, "qualityState", reader);
                c.priceState = RefTo<CompositeStateHolder>(j, "priceState", reader);
                c.discountState = RefTo<CompositeStateHolder>(j, "discountState", reader);
                c.textName = RefTo<engine::Label>(j, "textName", reader);
                c.textNum = RefTo<engine::Label>(j, "textNum", reader);
                c.textCostNum = RefTo<engine::Label>(j, "textCostNum", reader);
                c.textCostNum2 = RefTo<engine::Label>(j, "textCostNum2", reader);
                c.textRemainNum = RefTo<engine::Label>(j, "textRemainNum", reader);
                c.textDiscount = RefTo<engine::Label>(j, "textDiscount", reader);
                c.textOriginPrice = RefTo<engine::Label>(j, "textOriginPrice", reader);
                c.imageIcon = RefTo<engine::Image>(j, "imageIcon", reader);
                c.imageCostIcon = RefTo<engine::Image>(j, "imageCostIcon", reader);
                c.imageIconOriginPrice = RefTo<engine::Image>(j, "imageIconOriginPrice", reader);
                c.remainNumObject = RefTo<engine::GameObject>(j, "remainNumObject", reader);
                c.cover = RefTo<engine::GameObject>(j, "cover", reader);
                c.dot = RefTo<engine::GameObject>(j, "dot", reader);
            });
        RegisterCellGridComponent<WonderlandShopItemGridView, WonderlandShopItemCell>();
        return true;
    }();
    (void)registered;
}

void UIWonderlandShopCtrl::Bind(ViewBinder& b) {
    b(shopItemList, "shopItemList");
    b(buttonBack, "buttonBack");
    b(refreshTimeObj, "refreshTimeObj");
    b(textRefreshTime, "textRefreshTime");
}

void UIWonderlandShopCtrl::Update() {
    // Empty until OnLoadSuccess sets it, so an earlier Update does nothing.
    if (updateAction) updateAction();
}

void UIWonderlandShop::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    ctrl->shopItemList->OnCellClicked([this](int32_t index) { OnItemClick(index); });
    // Must come before RefreshList, which uses the position to choose the shop.
    if (auto* p = Param<UIWonderlandShopParam>()) pos = p->pos;
    RefreshList();
    ctrl->Subscribe(Events::OnWonderlandShopChanged, [this] { RefreshList(); });
    ctrl->buttonBack->onClick.Add([this] { Close(); });
    ctrl->updateAction = [this] { UpdateRefreshTime(); };
    // Fills the countdown at once instead of leaving it until the first Update.
    UpdateRefreshTime();
}

// Rebuilds shopItems and the grid together; changing one without the other would make a clicked
// index name the wrong offer. If the position has no shop, the grid is given an empty list.
void UIWonderlandShop::RefreshList() {
    shopItems.clear();
    if (const WonderlandShop* shop = WonderlandDataManager::Instance().GetShop(pos))
        for (const auto& [id, item] : shop->shopItems) shopItems.push_back(item);
    shopItems = SortOffers(std::move(shopItems));
    if (ctrl) ctrl->shopItemList->UpdateContents(shopItems);
}

std::vector<WonderlandShopItemCell*> UIWonderlandShop::Cells() const {
    std::vector<WonderlandShopItemCell*> cells;
    if (!ctrl || !ctrl->shopItemList) return cells;
    for (auto* cell : ctrl->shopItemList->GetGameObject().GetComponentsInChildren<WonderlandShopItemCell>())
        if (cell->GetGameObject().ActiveInHierarchy()) cells.push_back(cell);
    // The search returns cells in hierarchy order, so they are sorted by Index to match the list.
    std::sort(cells.begin(), cells.end(), [](const auto* a, const auto* b) { return a->Index < b->Index; });
    return cells;
}

void UIWonderlandShop::OnItemClick(int32_t index) {
    // An index outside the current list is ignored.
    if (index < 0 || static_cast<size_t>(index) >= shopItems.size()) return;
    const WonderlandShopItem& item = shopItems[static_cast<size_t>(index)];
    if (item.buyNum > 0) {
        MessageUtils::ShowError(ConstError::ERROR_STORE_SOLD_OUT);
        return;
    }
    auto param = std::make_shared<UIBuyWonderlandShopItemParam>();
    param->pos = pos;
    // The parameter holds its own copy of the offer, so a RefreshList that clears shopItems while
    // the dialog is open does not affect it.
    param->shopItem = item;
    UIManager::Instance().OpenUI<UIBuyWonderlandShopItem>(param);
}

// Shows the time left until the next day's refresh, worked out again from the current time on each
// call, so no countdown is stored that could drift. The difference is held at 0 or above so that a
// negative time is not shown.
void UIWonderlandShop::UpdateRefreshTime() {
    if (!ctrl || !ctrl->textRefreshTime) return;
    const int64_t now = TimeUtils::GetTimeStamp();
    const int64_t next = TimeUtils::GetNextDayTimeWithDelta(now);
    ctrl->textRefreshTime->SetText(TextUtils::GetText(ConstText::TEXT_STORE_REFRESH_TIME,
                                                      TimeUtils::GetShowDifTime(std::max<int64_t>(0, next - now))));
}

}  // namespace game
