/*
 * Runs the draw window: the player picks a draw type, the window shows its pool, prices and
 * guarantee counters, and a draw button leads to the request and the drawing animation.
 * currentDraw holds the selection that the update methods read, and data events bring control back
 * to them. CheckDraw tests the price and may detour through the ticket offer; Draw then sends the
 * request and fills drawDatas, rewards and metHeroBeads. CloseDraw turns the last two into one
 * popup and sets state back to None, which, like Done, lets the next draw begin.
 */
#include "game/shop/UIDraw.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Tasks.h"
#include "game/config/ConstDraw.h"
#include "game/config/ConstEquip.h"
#include "game/config/ConstError.h"
#include "game/config/ConstGuide.h"
#include "game/config/ConstHero.h"
#include "game/config/ConstItem.h"
#include "game/config/ConstJumpUI.h"
#include "game/config/ConstText.h"
#include "game/config/PropDraw.h"
#include "game/config/PropDrawPool.h"
#include "game/config/PropDrawType.h"
#include "game/config/PropEquip.h"
#include "game/config/PropHero.h"
#include "game/config/PropItem.h"
#include "game/core/Events.h"
#include "game/core/Paths.h"
#include "game/core/ResourceUtils.h"
#include "game/core/SkeletonAnimUtils.h"
#include "game/core/TextUtils.h"
#include "game/core/TimeUtils.h"
#include "game/net/NetManager.h"
#include "game/player/CurrencyDataManager.h"
#include "game/player/HeroStorePort.h"
#include "game/player/ItemDataManager.h"
#include "game/player/RewardLogic.h"
#include "game/protocol/CmdCode.h"
#include "game/shop/DrawDataManager.h"
#include "game/shop/DrawHeroPort.h"
#include "game/shop/DrawLogic.h"
#include "game/shop/UIBuyDrawItem.h"
#include "game/shop/UIDrawLog.h"
#include "game/ui/JumpUILogic.h"
#include "game/ui/MessageUtils.h"
#include "game/ui/RedDotDailyCheck.h"
#include "game/ui/GuidePort.h"
#include "game/ui/HeroWindowsPort.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIViewTemplates.h"

namespace game {

using shopview::SetState;
using shopview::SetText;
using shopview::Show;

namespace {
constexpr int32_t STORE_TAB_EXCHANGE = 1;
constexpr int32_t STORE_NORMAL = 1;

int32_t Count(int32_t id) { return ItemDataManager::Instance().GetItemNum(id); }
}  // namespace

// ---- view --------------------------------------------------------------------------------------

void UIDrawCtrl::Bind(ViewBinder& b) {
    b(circleControl, "circleControl");
    b(buttonBack, "buttonBack");
    // Two parallel button sets share one naming scheme: the first has no suffix, the second ends
    // in "_2". For set 1 and i 1 the names are buttonDraw10_2, draw10State_2 and so on. Index 0 is
    // the single draw and index 1 the ten draw, an order that OnLoadSuccess and UpdateCurrency
    // rely on.
    for (size_t set = 0; set < 2; ++set) {
        auto& views = set == 0 ? draw : draw_2;
        const std::string suffix = set == 0 ? "" : "_2";
        for (size_t i = 0; i < 2; ++i) {
            const std::string n = i == 0 ? "1" : "10";
            b(views[i].button, "buttonDraw" + n + suffix);
            b(views[i].costState, "draw" + n + "State" + suffix);
            b(views[i].textNum, "textDraw" + n + "Num" + suffix);
            b(views[i].textNumR, "textDraw" + n + "NumR" + suffix);
            b(views[i].numState, "draw" + n + "NumState" + suffix);
            b(views[i].imageCost, "imageDrawCost" + n + suffix);
        }
    }
    b(buttonBackDrawing, "buttonBackDrawing");
    b(drawAni_ButtonSkip, "drawAni_ButtonSkip");
    b(drawList, "drawList");
    b(heroDraw, "heroDraw");
    b(buttonDetail, "buttonDetail");
    b(buttonStore, "buttonStore");
    b(buttonLog, "buttonLog");
    b(resourceState, "resourceState");
    b(up, "up");
    b(textDayDrawCount, "textDayDrawCount");
    b(drawCount, "drawCount");
    b(textDrawCount, "textDrawCount");
    b(drawCountUp, "drawCountUp");
    b(textDrawCountUp, "textDrawCountUp");
    b(refreshTimeRoot, "refreshTimeRoot");
    b(textRefreshTime, "textRefreshTime");
    b(cardDrawing, "cardDrawing");
    b(cardOps, "cardOps");
    b(drawWhatState, "drawWhatState");
    b(drawStageState, "drawStageState");
    b(board, "board");
    for (size_t i = 0; i < multiPosition.size(); ++i) b(multiPosition[i], "multiPosition" + std::to_string(i));
    b(drawAni_DrawObj, "drawAni_DrawObj");
    b(drawAni_Background, "drawAni_Background");
    b(drawAni_Clock, "drawAni_Clock");
    b(drawAni_AniBoard, "drawAni_AniBoard");
    b(drawAni_AniBoardBack, "drawAni_AniBoardBack");
    b(drawAni_DrawTenSR, "drawAni_DrawTenSR");
    b(drawAni_DrawTen, "drawAni_DrawTen");
    b(newHero, "newHero");
    b(cardTemplate, "cardTemplate");
    b(cardTemplate10, "cardTemplate10");
    b(drawAni_OneTemplateN, "drawAni_OneTemplateN");
    b(drawAni_OneTemplateR, "drawAni_OneTemplateR");
    b(drawAni_OneTemplateSR, "drawAni_OneTemplateSR");
    b(drawAni_SRLightTemplate, "drawAni_SRLightTemplate");
}

// Tied to the lifetime of the view's game object. Without a view there is nothing to tie it to,
// and a default token is returned.
engine::CancelToken UIDraw::Token() const { return ctrl ? ctrl->GetGameObject().LifetimeToken() : engine::CancelToken{}; }

// This scales the time of the whole engine, not of this window, so whoever changes it has to put
// it back.
void UIDraw::SetTimeScale(float scale) { engine::Engine::Get().SetTimeScale(scale); }

// The template is itself an object of the view, so it is hidden before it serves as the source of
// the pool. A missing template gives a null pool.
std::shared_ptr<ObjectPool> UIDraw::MakePool(engine::Component* prefab) {
    if (!prefab) return nullptr;
    prefab->GetGameObject().SetActive(false);
    return std::make_shared<ObjectPool>(prefab->GetGameObject(), &ctrl->GetGameObject().GetTransform());
}

void UIDraw::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    UIDrawCtrl& view = *ctrl;
    view.buttonBack->onClick.Add([this] { Close(); });
    // Both sets go through CheckDraw rather than Draw, so the price is tested before anything
    // starts.
    for (auto* set : {&view.draw, &view.draw_2}) {
        (*set)[0].button->onClick.Add([this] { CheckDraw(1); });
        (*set)[1].button->onClick.Add([this] { CheckDraw(10); });
    }
    view.buttonDetail->onClick.Add([this] { OnDetailClick(); });
    view.buttonStore->onClick.Add([this] { OnStoreClick(); });
    view.buttonLog->onClick.Add([this] { OnLogClick(); });
    view.buttonBackDrawing->onClick.Add([this] { CloseDraw(); });
    view.drawAni_ButtonSkip->onClick.Add([this] { OnSkipClick(); });
    // The list is filled and its first cell selected before the selection handler is attached.
    // That first selection is therefore drawn by the explicit UpdateDraw and UpdateCurrency at the
    // end of this method.
    UpdateDrawList();
    view.drawList->OnSelectionChanged([this](int32_t index) { OnDrawSelectionChanged(index); });

    // The buttons show whether friend points or tickets suffice, so a change of either refreshes
    // them.
    view.Subscribe(Events::OnCurrencyChanged, [this] { UpdateCurrency(); });
    view.Subscribe(Events::OnItemChanged, [this] { UpdateCurrency(); });
    view.Subscribe(Events::OnDrawChanged, [this] { UpdateDrawList(); });
    cardPool = MakePool(view.cardTemplate);
    card10Pool = MakePool(view.cardTemplate10);
    aniNPool = MakePool(view.drawAni_OneTemplateN);
    aniRPool = MakePool(view.drawAni_OneTemplateR);
    aniSRPool = MakePool(view.drawAni_OneTemplateSR);
    srLightPool = MakePool(view.drawAni_SRLightTemplate);
    // A click just moves the selection; loading the chosen draw's content is the work of
    // OnDrawSelectionChanged.
    view.drawList->OnCellClicked([this](int32_t index) {
        if (ctrl) ctrl->drawList->SelectCell(index);
    });
    view.update = [this] { UpdateTime(); };

    Show(view.cardDrawing, false);
    state = DrawCardState::None;
    UpdateDraw();
    UpdateCurrency();
}

// The scale is compared with the exact value a skip uses, so a different scale set elsewhere is
// left alone.
void UIDraw::OnClose() {
    // A skip in progress must not leave the whole game running at the skip's speed.
    if (engine::Engine::Get().TimeScale() == SKIP_TIME_SCALE) SetTimeScale(1);
}

// Rebuilds the list of draw types, with the activity type listed only while there is an activity
// pool. It runs on load and again on OnDrawChanged, so it must also keep the selection valid when
// a type disappears.
void UIDraw::UpdateDrawList() {
    if (!ctrl) return;
    const int32_t activityPool = DrawDataManager::Instance().ActivityPool();
    drawList.clear();
    for (const auto& [type, row] : PropDrawType::GetData())
        if (type != ConstDraw::DRAW_TYPE_ACTIVITY || activityPool != 0) drawList.push_back(type);
    std::sort(drawList.begin(), drawList.end());
    // unique drops only neighbouring duplicates, so it depends on the sort before it.
    drawList.erase(std::unique(drawList.begin(), drawList.end()), drawList.end());
    ctrl->drawList->UpdateData(drawList);
    auto has = [&](int32_t type) { return std::find(drawList.begin(), drawList.end(), type) != drawList.end(); };
    // A selection that is still listed survives the rebuild. On the first load, or when the
    // selected type has gone, the activity draw is preferred and the normal draw is the fallback.
    if (currentDraw == 0 || !has(currentDraw))
        currentDraw = has(ConstDraw::DRAW_TYPE_ACTIVITY) ? ConstDraw::DRAW_TYPE_ACTIVITY : ConstDraw::DRAW_TYPE_NORMAL;
    auto it = std::find(drawList.begin(), drawList.end(), currentDraw);
    // The list view selects by position, not by type: if drawList held 1, 2 and 4, a currentDraw
    // of 4 would select index 2.
    if (it != drawList.end()) ctrl->drawList->SelectCellNow(static_cast<int32_t>(it - drawList.begin()));
}

void UIDraw::OnDrawSelectionChanged(int32_t index) {
    // drawList maps a cell's index to its draw type, so it must match the data last given to the
    // list view. An index outside it keeps the current draw.
    if (index < 0 || static_cast<size_t>(index) >= drawList.size()) return;
    currentDraw = drawList[static_cast<size_t>(index)];
    UpdateDraw();
    UpdateCurrency();
}

void UIDraw::UpdateDraw() {
    if (!ctrl) return;
    const DrawState* st = DrawDataManager::Instance().FindState(currentDraw);
    const PropDraw* pool = st ? PropDraw::Get(st->pool) : nullptr;
    // Without a state or pool row the figure shown before stays in place.
    if (pool && ctrl->heroDraw) HeroWindowsPort::Get().ShowHeroFigure(*ctrl->heroDraw, pool->heroId);
    if (currentDraw == ConstDraw::DRAW_TYPE_NORMAL) {
        Show(ctrl->up, false);
        SetState(ctrl->resourceState, 1);
        // Looking at the normal draw while holding enough tickets counts as having seen its red
        // dot. The threshold is the red dot node's own; with fewer tickets nothing is marked.
        if (Count(ConstItem::ITEM_ID_SCROLL) >= DrawNormalRedDotNode::TICKETS)
            RedDotDailyChecks::Instance().drawNormalDailyCheck.MarkChecked();
    } else if (currentDraw == ConstDraw::DRAW_TYPE_FRIENDSHIP) {
        Show(ctrl->up, false);
        SetState(ctrl->resourceState, 0);
    } else {
        Show(ctrl->up, true);
        SetState(ctrl->resourceState, 2);
    }
    UpdateDrawCount();
    Show(ctrl->refreshTimeRoot, currentDraw == ConstDraw::DRAW_TYPE_ACTIVITY);
    UpdateTime();
}

void UIDraw::UpdateDrawCount() {
    if (!ctrl) return;
    auto& data = DrawDataManager::Instance();
    Show(ctrl->textDayDrawCount, currentDraw != ConstDraw::DRAW_TYPE_FRIENDSHIP);
    SetText(ctrl->textDayDrawCount,
            TextUtils::GetText(ConstText::TEXT_DRAW_DAY_LIMIT, {std::to_string(data.drawCount),
                                                                std::to_string(DrawDataManager::DAY_DRAW_LIMIT)}));
    // The friendship draw shows no daily count and no guarantee, so both counter blocks are hidden
    // and the rest is skipped.
    if (currentDraw == ConstDraw::DRAW_TYPE_FRIENDSHIP) {
        Show(ctrl->drawCount, false);
        Show(ctrl->drawCountUp, false);
        return;
    }
    const DrawState* st = data.FindState(currentDraw);
    Show(ctrl->drawCount, true);
    // Shows how many draws are left, not how many were made: a guarantee of 80 with srCount at 30
    // would show 50. Without a state the full guarantee is shown.
    SetText(ctrl->textDrawCount, TextUtils::GetText(ConstText::TEXT_DRAW_COUNT, {std::to_string(SR_GUARANTEE - (st ? st->srCount : 0))}));
    bool showUp = false;
    if (currentDraw == ConstDraw::DRAW_TYPE_NORMAL && st) {
        // For the normal draw the line stays as long as the pool holds a hero the player lacks,
        // and goes once all are owned. Without a hero store, each hero in the pool counts as
        // lacking.
        auto* heroes = HeroStorePort::Instance();
        for (const PropDrawPool* row : PropDrawPool::GetById(st->pool))
            if (!heroes || !heroes->OwnedHeroConstellation(row->heroId)) showUp = true;
        if (showUp)
            SetText(ctrl->textDrawCountUp, TextUtils::GetText(ConstText::TEXT_DRAW_NORMAL_UP, {std::to_string(UP_GUARANTEE - st->upCount)}));
    } else if (currentDraw == ConstDraw::DRAW_TYPE_ACTIVITY && st && st->upCount >= 1) {
        // For the activity draw the line names the pool's hero instead of counting down, and it
        // appears once upCount reaches 1.
        const PropDraw* pool = PropDraw::Get(st->pool);
        const PropHero* hero = pool ? PropHero::Get(pool->heroId) : nullptr;
        showUp = true;
        SetText(ctrl->textDrawCountUp, TextUtils::GetText(ConstText::TEXT_DRAW_ACTIVITY_UP, {hero ? hero->name : std::string()}));
    }
    Show(ctrl->drawCountUp, showUp);
}

void UIDraw::UpdateTime() {
    if (!ctrl || currentDraw != ConstDraw::DRAW_TYPE_ACTIVITY) return;
    const DrawState* st = DrawDataManager::Instance().FindState(currentDraw);
    const PropDraw* pool = st ? PropDraw::Get(st->pool) : nullptr;
    if (!pool) return;
    // Clamped at 0, so a pool whose end time has passed does not show a negative countdown.
    const int64_t left = std::max<int64_t>(0, TimeUtils::GetTime(pool->endTime) - TimeUtils::GetTimeStamp());
    SetText(ctrl->textRefreshTime, TextUtils::GetText(ConstText::TEXT_DRAW_REMAIN_TIME, {TimeUtils::GetShowDifTime(left)}));
}

void UIDraw::UpdateCurrency() {
    if (!ctrl) return;
    for (auto* set : {&ctrl->draw, &ctrl->draw_2}) {
        UpdateDrawButton((*set)[0], 1);
        UpdateDrawButton((*set)[1], 10);
    }
}

// Fills one button with its price and whether the player can pay it: numState is 1 when the
// balance covers the price, 0 when not. The friendship draw costs friend points, the other types
// cost tickets, whose icon comes from the item's config row.
void UIDraw::UpdateDrawButton(DrawButtonView& view, int32_t num) {
    const PropDrawType* type = PropDrawType::Get(currentDraw);
    if (!type) return;
    const bool one = num == 1;
    if (currentDraw == ConstDraw::DRAW_TYPE_FRIENDSHIP) {
        const int32_t price = one ? type->coin1 : type->coin10;
        SetState(view.costState, 0);
        SetText(view.textNum, std::to_string(price));
        SetState(view.numState, CurrencyDataManager::Instance().friendPoint >= price ? 1 : 0);
    } else {
        const int32_t need = one ? type->itemNum1 : type->itemNum10;
        SetState(view.costState, 1);
        SetText(view.textNum, std::to_string(need));
        SetState(view.numState, Count(type->itemId) >= need ? 1 : 0);
        if (const PropItem* item = PropItem::Get(type->itemId))
            shopview::LoadInto(view.imageCost, std::string(Paths::ITEM_ICON_ROOT) + item->image);
    }
    // Copied last, so the second label repeats whichever price was set above.
    if (view.textNumR && view.textNum) view.textNumR->SetText(view.textNum->Text());
}

namespace {
// A draw pressed in a guide that cannot start ends the guide: its mask would otherwise hold the
// player over the offer or the error it covers, waiting for a draw that never comes.
void LeaveGuideOfUnstartedDraw() {
    if (GuidePort::Get().InGuide()) GuidePort::Get().SkipGuide();
}
}  // namespace

// Tests the price before a draw starts. Too few friend points end in an error message, while too
// few tickets open the offer to buy the rest, with the draw itself as its continuation. Both
// shortages first end a running guide.
void UIDraw::CheckDraw(int32_t num) {
    const PropDrawType* type = PropDrawType::Get(currentDraw);
    if (!type) return;
    if (currentDraw == ConstDraw::DRAW_TYPE_FRIENDSHIP) {
        if (CurrencyDataManager::Instance().friendPoint < (num == 1 ? type->coin1 : type->coin10)) {
            LeaveGuideOfUnstartedDraw();
            MessageUtils::ShowError(ConstError::ERROR_CURRENCY_FRIEND_POINT_NOT_ENOUGH);
            return;
        }
    } else {
        const int32_t need = num == 1 ? type->itemNum1 : type->itemNum10;
        if (Count(type->itemId) < need) {
            LeaveGuideOfUnstartedDraw();
            // The offer holds this window weakly, because the purchase may finish after the window
            // has closed. In that case the tickets remain bought and no draw follows.
            auto self = std::static_pointer_cast<UIDraw>(shared_from_this());
            UIManager::Instance().OpenUI<UIBuyDrawItem>(std::make_shared<UIBuyDrawItemParam>(
                type->itemId, need, [weak = std::weak_ptr<UIDraw>(self), num] {
                    if (auto draw = weak.lock(); draw && !draw->Closed()) draw->Draw(num).Forget();
                }));
            return;
        }
    }
    Draw(num).Forget();
}

engine::Task<void> UIDraw::Draw(int32_t num) {
    // The task runs detached and waits several times, so it keeps its own window object alive. The
    // window may still be closed meanwhile, which is why Closed() and ctrl are checked after the
    // waits.
    auto keep = std::static_pointer_cast<UIDraw>(shared_from_this());
    // Every way out before the drawing starts (no pool, no pay, no reply) leaves a guide waiting
    // for it.
    struct LeaveGuideUnlessStarted {
        bool started = false;
        ~LeaveGuideUnlessStarted() {
            if (!started) LeaveGuideOfUnstartedDraw();
        }
    } guided;
    // Copied, because the player may select another draw type while this one waits.
    const int32_t drawType = currentDraw;
    const PropDrawType* type = PropDrawType::Get(drawType);
    if (!DrawDataManager::Instance().FindState(drawType) || !type) {
        engine::LogWarning("draw type {} has no state or row: no draw", drawType);
        co_return;
    }
    auto& logic = DrawLogic::Instance();
    if (!co_await logic.CheckPool(drawType, [this] { return !Closed(); })) co_return;
    // Checked here again, since the balance may have changed between the button press and the end
    // of the pool check.
    if (!DrawLogic::CanPay(*type, num)) co_return;
    // This test comes after the wait for the pool, and nothing suspends between it and setting
    // Load. If two presses both waited there, the second finds the state taken and stops.
    if (state != DrawCardState::None && state != DrawCardState::Done) {
        guided.started = true;  // a draw already under way: the guide has moved on with it
        co_return;
    }
    drawingNum = num;
    state = DrawCardState::Load;
    const std::optional<Proto::CmdDrawHeroRspMsg> drawn = co_await logic.Draw(drawType, num);
    if (!drawn) {
        // Back to None, or the busy test above would turn away the next draw.
        state = DrawCardState::None;
        co_return;
    }
    const auto& reply = *drawn;
    if (!ctrl) co_return;  // closed while the request was out: the counters are kept, nothing shows
    UpdateDrawCount();
    // A draw from the result screen adds to the rewards of the one before: their popup, shown
    // when the drawing view closes, must not be lost.
    rewards.insert(rewards.end(), reply.rewards().begin(), reply.rewards().end());
    drawDatas.assign(reply.drawresult().begin(), reply.drawresult().end());
    // Counts beads per hero for the heroes already met. A bead number of 0 still counts as 1, so
    // two repeats with 0 and 3 add up to 4.
    for (const auto& d : drawDatas)
        if (!d.isequip() && !d.isitem() && !d.newhero()) metHeroBeads[d.heroid()] += std::max(d.fortunabead(), 1);
    SetState(ctrl->drawWhatState, num == 1 ? 0 : 1);
    SetState(ctrl->drawStageState, 0);
    ClearCards();
    hasEquipItem = std::any_of(drawDatas.begin(), drawDatas.end(), [](const auto& d) { return d.isitem(); });
    newFlag.clear();
    // Marked from the reply, not when the art has loaded: a skip may reach a card first, and a
    // new hero always gets its window.
    for (const auto& d : drawDatas)
        if (!d.isequip() && d.newhero()) newFlag[d.heroid()] = true;
    // The art loads alongside the opening animation, which does not wait for it here.
    LoadHeros(reply).Forget();
    // Set before the guide is told and before the animation is awaited, so that however this
    // method ends from here on, the destructor leaves the guide alone.
    guided.started = true;
    GuidePort::Get().CheckNextStep(ConstGuide::NEXT_STEP_UI_STATE, std::string("UIDraw,DrawStart"));
    co_await PlayDrawAniClockBefore();
}

void UIDraw::CloseDraw() {
    if (!ctrl) return;
    Show(ctrl->cardDrawing, false);
    ClearCards();
    state = DrawCardState::None;
    // No popup follows in this case, so the guide hears of the closed drawing view right here.
    if (rewards.empty()) {
        GuidePort::Get().CheckNextStep(ConstGuide::NEXT_STEP_UI_STATE, std::string("UIDraw,DrawClose"));
        return;
    }
    RewardPopup popup;
    for (const auto& r : rewards)
        popup.rewards.push_back(RewardInfo::ValueOf(r.rewardtype(), r.rewardparam(), r.rewardnum(), r.extradata()));
    // The window stays open for further draws, and Draw appends to rewards and adds to
    // metHeroBeads. Anything left in them would be shown again in the next popup.
    rewards.clear();
    // A hero met before turns into its bead; a new one was only revealed: nothing to explain.
    popup.tip = MetHeroesTip(metHeroBeads);
    metHeroBeads.clear();
    RewardLogic::Instance().OpenRewardUI(RewardUIType::UI_REWARD, std::move(popup));
}

std::string UIDraw::MetHeroesTip(const std::map<int32_t, int32_t>& beads) {
    // The sentence ends with what the heroes became ("…自动化为曦光之珠×3、夜影之珠×1"); with
    // nothing to name it is not begun.
    std::string named;
    // The hero id doubles as the item id of the hero's bead, and a hero without such an item is
    // left out. The map is sorted, so the beads are named in order of hero id.
    for (const auto& [heroId, count] : beads) {
        const PropItem* bead = PropItem::Get(heroId);
        if (!bead) continue;
        named += (named.empty() ? "" : "、") + bead->name + "×" + std::to_string(count);
    }
    // The named beads are appended to the configured sentence, so its text has to end where the
    // list begins.
    return named.empty() ? std::string() : TextUtils::GetText(ConstText::TEXT_DRAW_MET_HEROES_TIP) + named;
}

void UIDraw::OnDetailClick() {
    const DrawState* st = DrawDataManager::Instance().FindState(currentDraw);
    const PropDraw* pool = st ? PropDraw::Get(st->pool) : nullptr;
    // Without a pool the window still opens, with an empty text.
    MessageUtils::ShowLongText(ConstText::TEXT_SYSTEM_STR, {pool ? pool->info : std::string()});
}

void UIDraw::OnStoreClick() { JumpUILogic::Instance().JumpUI(ConstJumpUI::UI_STORE, STORE_TAB_EXCHANGE, STORE_NORMAL, 0); }

// The log opens for the draw type selected at the moment of the click.
void UIDraw::OnLogClick() { UIManager::Instance().OpenUI<UIDrawLog>(std::make_shared<UIDrawLogParam>(currentDraw)); }

}  // namespace game
