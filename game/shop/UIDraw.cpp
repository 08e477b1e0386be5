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
#include "game/shop/UIBuyDrawItem.h"
#include "game/shop/UIDrawLog.h"
#include "game/ui/JumpUILogic.h"
#include "game/ui/MessageUtils.h"
#include "game/ui/RedDotDailyCheck.h"
#include "game/ui/UIFeatureHooks.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIViewTemplates.h"

namespace game {

using shopview::SetState;
using shopview::SetText;
using shopview::Show;

namespace {
constexpr int32_t TEXT_SYSTEM_STR = 14;
constexpr int32_t TEXT_DRAW_COUNT = 902;
constexpr int32_t TEXT_DRAW_REMAIN_TIME = 907;
constexpr int32_t TEXT_DRAW_NORMAL_UP = 908;
constexpr int32_t TEXT_DRAW_ACTIVITY_UP = 909;
constexpr int32_t TEXT_DRAW_DAY_LIMIT = 910;
constexpr int32_t TEXT_DRAW_EQUIP_MAX = 911;
constexpr const char* REWARD_TIP = "已结识之金兰自动化为";
constexpr int32_t STORE_TAB_EXCHANGE = 1;
constexpr int32_t STORE_NORMAL = 1;

void Loop(engine::SkeletonGraphic* figure, const char* name) {
    if (!figure) return;
    figure->GetGameObject().SetActive(true);
    if (auto* s = figure->State(); s && s->FindAnimation(name)) s->SetAnimation(0, name, true);
}

engine::Task<void> PlayOnce(engine::SkeletonGraphic* figure, const char* name) {
    if (!figure) return engine::CompletedTask();
    return SkeletonAnimUtils::PlayAnimationAndWait(*figure, name);
}

void Place(engine::GameObject& object, engine::GameObject* parent, engine::Vec3 position, engine::Vec3 scale) {
    if (parent) object.SetParent(parent, false);
    object.GetTransform().SetLocalPosition(position);
    object.GetTransform().SetLocalScale(scale);
}

int32_t Count(int32_t id) { return ItemDataManager::Instance().GetItemNum(id); }
}  // namespace

// ---- carousel ----------------------------------------------------------------------------------

void DrawPoolCell::UpdateContent(const int32_t& type) {
    shownType = type;
    const DrawState* state = DrawDataManager::Instance().FindState(type);
    const PropDraw* pool = state ? PropDraw::Get(state->pool) : nullptr;
    if (pool && image)
        ResourceUtils::LoadImage(std::string(Paths::CHARACTER_POOL_ROOT) + pool->image,
                                 std::vector<engine::Image*>{image.Get()})
            .Forget();
}

void DrawPoolCell::UpdatePosition(float position) {
    CommonCell<int32_t>::UpdatePosition(position);
    highlighted = std::fabs(position - 0.5f) < 0.001f;
    if (selectState) selectState->SetCurrentState(highlighted ? 1 : 0);
}

void DrawPoolCell::RemapReferences(const engine::CloneContext& context) {
    CommonCell<int32_t>::RemapReferences(context);
    image = context.Remap(image);
    selectState = context.Remap(selectState);
}

void DecorateViewElement(DrawPoolScrollView& view) {
    engine::GameObject& root = view.GetGameObject();
    if (auto* rect = engine::RectOf(root)) rect->SetSizeDelta({1000, 200});
    auto& scroller = root.AddComponent<Scroller>();
    scroller.scrollSensitivity = 200;
    engine::GameObject& cell = root.CreateChild("cell");
    auto& cellRect = cell.UseTransform<engine::RectTransform>();
    cellRect.SetSizeDelta({150, 150});
    cell.AddComponent<engine::Image>();
    auto& button = cell.AddComponent<engine::Button>();
    auto& poolCell = cell.AddComponent<DrawPoolCell>();
    poolCell.button = engine::Ref<engine::Button>(&button);
    engine::GameObject& image = cell.CreateChild("image");
    image.UseTransform<engine::RectTransform>().SetSizeDelta({140, 140});
    poolCell.image = engine::Ref<engine::Image>(&image.AddComponent<engine::Image>());
    engine::GameObject& select = cell.CreateChild("selectState");
    select.UseTransform<engine::RectTransform>();
    poolCell.selectState = engine::Ref<CompositeStateHolder>(&select.AddComponent<CompositeStateHolder>());
    cell.SetActive(false);
    view.cellTemplate = engine::Ref<engine::GameObject>(&cell);
    view.scroller = engine::Ref<Scroller>(&scroller);
    view.SetCellSize(400);
}

// ---- card, swipe -------------------------------------------------------------------------------

void Card::Bind(ViewBinder& b) {
    b(cardState, "cardState");
    b(qualityState, "qualityState");
    b(elementState, "elementState");
    b(formState, "formState");
    b(imageCard, "imageCard");
    b(imageFormHero, "imageFormHero");
    b(tail, "tail");
    b(newMark, "newMark");
    b(rewardObj, "rewardObj");
    b(rewardDust, "rewardDust");
    b(textDustNum, "textDustNum");
    b(rewardBead, "rewardBead");
    b(imageBead, "imageBead");
    b(textBeadNum, "textBeadNum");
    b(rewardLight, "rewardLight");
    b(textLightNum, "textLightNum");
}

void DrawCircleControl::OnBeginDrag(engine::PointerEventData& data) {
    auto* draw = UIManager::Instance().GetUI<UIDraw>();
    if (!draw || !draw->IsDragClockState()) return;
    startPosition = data.position;
    waitTrigger = true;
}

void DrawCircleControl::OnDrag(engine::PointerEventData& data) {
    auto* draw = UIManager::Instance().GetUI<UIDraw>();
    if (!draw || !draw->IsDragClockState() || !waitTrigger) return;
    if (data.position.y - startPosition.y < -TRIGGER_PIXELS) {
        waitTrigger = false;
        draw->StartAfterClock();
    }
}

void DecorateViewElement(DrawCircleControl& control) {
    engine::GameObject& object = control.GetGameObject();
    if (auto* rect = engine::RectOf(object)) rect->SetSizeDelta({600, 600});
    object.AddComponent<engine::Image>().color = {0, 0, 0, 0};  // takes the pointer
}

// ---- view --------------------------------------------------------------------------------------

void UIDrawCtrl::Bind(ViewBinder& b) {
    b(circleControl, "circleControl");
    b(buttonBack, "buttonBack");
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

engine::CancelToken UIDraw::Token() const { return ctrl ? ctrl->GetGameObject().LifetimeToken() : engine::CancelToken{}; }

void UIDraw::SetTimeScale(float scale) { engine::Engine::Get().SetTimeScale(scale); }

std::shared_ptr<ObjectPool> UIDraw::MakePool(engine::Component* prefab) {
    if (!prefab) return nullptr;
    prefab->GetGameObject().SetActive(false);
    return std::make_shared<ObjectPool>(prefab->GetGameObject(), &ctrl->GetGameObject().GetTransform());
}

void UIDraw::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    UIDrawCtrl& view = *ctrl;
    view.buttonBack->onClick.Add([this] { Close(); });
    for (auto* set : {&view.draw, &view.draw_2}) {
        (*set)[0].button->onClick.Add([this] { CheckDraw(1); });
        (*set)[1].button->onClick.Add([this] { CheckDraw(10); });
    }
    view.buttonDetail->onClick.Add([this] { OnDetailClick(); });
    view.buttonStore->onClick.Add([this] { OnStoreClick(); });
    view.buttonLog->onClick.Add([this] { OnLogClick(); });
    view.buttonBackDrawing->onClick.Add([this] { CloseDraw(); });
    view.drawAni_ButtonSkip->onClick.Add([this] { OnSkipClick(); });
    UpdateDrawList();
    view.drawList->OnSelectionChanged([this](int32_t index) { OnDrawSelectionChanged(index); });

    view.Subscribe(Events::OnCurrencyChanged, [this] { UpdateCurrency(); });
    view.Subscribe(Events::OnItemChanged, [this] { UpdateCurrency(); });
    view.Subscribe(Events::OnDrawChanged, [this] { UpdateDrawList(); });
    cardPool = MakePool(view.cardTemplate);
    card10Pool = MakePool(view.cardTemplate10);
    aniNPool = MakePool(view.drawAni_OneTemplateN);
    aniRPool = MakePool(view.drawAni_OneTemplateR);
    aniSRPool = MakePool(view.drawAni_OneTemplateSR);
    srLightPool = MakePool(view.drawAni_SRLightTemplate);
    view.drawList->OnCellClicked([this](int32_t index) {
        if (ctrl) ctrl->drawList->SelectCell(index);
    });
    view.update = [this] { UpdateTime(); };

    Show(view.cardDrawing, false);
    state = DrawCardState::None;
    UpdateDraw();
    UpdateCurrency();
}

void UIDraw::OnClose() {
    // A skip in progress must not leave the whole game running at the skip's speed.
    if (engine::Engine::Get().TimeScale() == SKIP_TIME_SCALE) SetTimeScale(1);
}

void UIDraw::UpdateDrawList() {
    if (!ctrl) return;
    const int32_t activityPool = DrawDataManager::Instance().ActivityPool();
    drawList.clear();
    for (const auto& [type, row] : PropDrawType::GetData())
        if (type != ConstDraw::DRAW_TYPE_ACTIVITY || activityPool != 0) drawList.push_back(type);
    std::sort(drawList.begin(), drawList.end());
    drawList.erase(std::unique(drawList.begin(), drawList.end()), drawList.end());
    ctrl->drawList->UpdateData(drawList);
    auto has = [&](int32_t type) { return std::find(drawList.begin(), drawList.end(), type) != drawList.end(); };
    if (currentDraw == 0 || !has(currentDraw))
        currentDraw = has(ConstDraw::DRAW_TYPE_ACTIVITY) ? ConstDraw::DRAW_TYPE_ACTIVITY : ConstDraw::DRAW_TYPE_NORMAL;
    auto it = std::find(drawList.begin(), drawList.end(), currentDraw);
    if (it != drawList.end()) ctrl->drawList->SelectCellNow(static_cast<int32_t>(it - drawList.begin()));
}

void UIDraw::OnDrawSelectionChanged(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= drawList.size()) return;
    currentDraw = drawList[static_cast<size_t>(index)];
    UpdateDraw();
    UpdateCurrency();
}

void UIDraw::UpdateDraw() {
    if (!ctrl) return;
    const DrawState* st = DrawDataManager::Instance().FindState(currentDraw);
    const PropDraw* pool = st ? PropDraw::Get(st->pool) : nullptr;
    if (pool && ctrl->heroDraw) UIFeatureHooks::Run(UIFeatureHooks::Instance().hero.showHeroFigure, *ctrl->heroDraw, pool->heroId);
    if (currentDraw == ConstDraw::DRAW_TYPE_NORMAL) {
        Show(ctrl->up, false);
        SetState(ctrl->resourceState, 1);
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
            TextUtils::GetText(TEXT_DRAW_DAY_LIMIT, {std::to_string(data.drawCount),
                                                     std::to_string(DrawDataManager::DAY_DRAW_LIMIT)}));
    if (currentDraw == ConstDraw::DRAW_TYPE_FRIENDSHIP) {
        Show(ctrl->drawCount, false);
        Show(ctrl->drawCountUp, false);
        return;
    }
    const DrawState* st = data.FindState(currentDraw);
    Show(ctrl->drawCount, true);
    SetText(ctrl->textDrawCount, TextUtils::GetText(TEXT_DRAW_COUNT, {std::to_string(SR_GUARANTEE - (st ? st->srCount : 0))}));
    bool showUp = false;
    if (currentDraw == ConstDraw::DRAW_TYPE_NORMAL && st) {
        auto* heroes = HeroStorePort::Instance();
        for (const PropDrawPool* row : PropDrawPool::GetById(st->pool))
            if (!heroes || !heroes->OwnedHeroConstellation(row->heroId)) showUp = true;
        if (showUp)
            SetText(ctrl->textDrawCountUp, TextUtils::GetText(TEXT_DRAW_NORMAL_UP, {std::to_string(UP_GUARANTEE - st->upCount)}));
    } else if (currentDraw == ConstDraw::DRAW_TYPE_ACTIVITY && st && st->upCount >= 1) {
        const PropDraw* pool = PropDraw::Get(st->pool);
        const PropHero* hero = pool ? PropHero::Get(pool->heroId) : nullptr;
        showUp = true;
        SetText(ctrl->textDrawCountUp, TextUtils::GetText(TEXT_DRAW_ACTIVITY_UP, {hero ? hero->name : std::string()}));
    }
    Show(ctrl->drawCountUp, showUp);
}

void UIDraw::UpdateTime() {
    if (!ctrl || currentDraw != ConstDraw::DRAW_TYPE_ACTIVITY) return;
    const DrawState* st = DrawDataManager::Instance().FindState(currentDraw);
    const PropDraw* pool = st ? PropDraw::Get(st->pool) : nullptr;
    if (!pool) return;
    const int64_t left = std::max<int64_t>(0, TimeUtils::GetTime(pool->endTime) - TimeUtils::GetTimeStamp());
    SetText(ctrl->textRefreshTime, TextUtils::GetText(TEXT_DRAW_REMAIN_TIME, {TimeUtils::GetShowDifTime(left)}));
}

void UIDraw::UpdateCurrency() {
    if (!ctrl) return;
    for (auto* set : {&ctrl->draw, &ctrl->draw_2}) {
        UpdateDrawButton((*set)[0], 1);
        UpdateDrawButton((*set)[1], 10);
    }
}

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
    if (view.textNumR && view.textNum) view.textNumR->SetText(view.textNum->Text());
}

void UIDraw::CheckDraw(int32_t num) {
    const PropDrawType* type = PropDrawType::Get(currentDraw);
    if (!type) return;
    if (currentDraw == ConstDraw::DRAW_TYPE_FRIENDSHIP) {
        if (CurrencyDataManager::Instance().friendPoint < (num == 1 ? type->coin1 : type->coin10)) {
            MessageUtils::ShowError(ConstError::ERROR_CURRENCY_FRIEND_POINT_NOT_ENOUGH);
            return;
        }
    } else {
        const int32_t need = num == 1 ? type->itemNum1 : type->itemNum10;
        if (Count(type->itemId) < need) {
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
    auto keep = std::static_pointer_cast<UIDraw>(shared_from_this());
    DrawState* st = DrawDataManager::Instance().FindState(currentDraw);
    const PropDrawType* type = PropDrawType::Get(currentDraw);
    if (!st || !type) {
        engine::LogWarning("draw type {} has no state or row: no draw", currentDraw);
        co_return;
    }
    const int32_t drawType = currentDraw;
    if (drawType == ConstDraw::DRAW_TYPE_ACTIVITY) {
        auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdLoadActivityPoolRspMsg>(CmdCode::LoadActivityPool);
        if (result.resultCode != RESULT_OK || Closed()) co_return;
        const int32_t poolId = result.data ? result.data->activitypoolid() : 0;
        st = DrawDataManager::Instance().FindState(drawType);
        if (!st) co_return;
        if (poolId != st->pool) {
            st->pool = poolId;
            MessageUtils::ShowError(ConstError::ERROR_DRAW_POOL_CHANGED);
            Events::OnDrawChanged.Fire();
            co_return;
        }
    }
    const int32_t price = num == 1 ? type->coin1 : type->coin10;
    if (drawType == ConstDraw::DRAW_TYPE_FRIENDSHIP) {
        if (CurrencyDataManager::Instance().friendPoint < price) {
            MessageUtils::ShowError(ConstError::ERROR_CURRENCY_FRIEND_POINT_NOT_ENOUGH);
            co_return;
        }
    } else if (Count(type->itemId) < (num == 1 ? type->itemNum1 : type->itemNum10) &&
               CurrencyDataManager::Instance().coin < price) {
        MessageUtils::ShowError(ConstError::ERROR_CURRENCY_COIN_NOT_ENOUGH);
        co_return;
    }
    if (state != DrawCardState::None && state != DrawCardState::Done) co_return;
    drawingNum = num;
    state = DrawCardState::Load;
    Proto::CmdDrawHeroReqMsg req;
    req.set_poolid(st->pool);
    req.set_num(num);
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdDrawHeroRspMsg>(CmdCode::DrawHero, req);
    if (result.resultCode != RESULT_OK || !result.data) {
        state = DrawCardState::None;
        co_return;
    }
    const auto& reply = *result.data;
    if (DrawState* now = DrawDataManager::Instance().FindState(drawType)) {
        now->srCount = reply.drawstate().srcount();
        now->upCount = reply.drawstate().upcount();
    }
    DrawDataManager::Instance().drawCount = reply.drawcount();
    DrawDataManager::Instance().drawRefreshTime = reply.drawrefreshtime();
    if (!ctrl) co_return;  // closed while the request was out: the counters are kept, nothing shows
    UpdateDrawCount();
    // A draw from the result screen adds to the rewards of the one before: their popup, shown
    // when the drawing view closes, must not be lost.
    rewards.insert(rewards.end(), reply.rewards().begin(), reply.rewards().end());
    drawDatas.assign(reply.drawresult().begin(), reply.drawresult().end());
    rewardsHoldMetHeroes = rewardsHoldMetHeroes || std::any_of(drawDatas.begin(), drawDatas.end(), [](const auto& d) {
                               return !d.isequip() && !d.isitem() && !d.newhero();
                           });
    SetState(ctrl->drawWhatState, num == 1 ? 0 : 1);
    SetState(ctrl->drawStageState, 0);
    ClearCards();
    hasEquipItem = std::any_of(drawDatas.begin(), drawDatas.end(), [](const auto& d) { return d.isitem(); });
    newFlag.clear();
    // Marked from the reply, not when the art has loaded: a skip may reach a card first, and a
    // new hero always gets its window.
    for (const auto& d : drawDatas)
        if (!d.isequip() && d.newhero()) newFlag[d.heroid()] = true;
    LoadHeros(reply).Forget();
    UIFeatureHooks::Run(UIFeatureHooks::Instance().guide.checkNextStep, ConstGuide::NEXT_STEP_UI_STATE,
                        std::string("UIDraw,DrawStart"));
    co_await PlayDrawAniClockBefore();
}

void UIDraw::CloseDraw() {
    if (!ctrl) return;
    Show(ctrl->cardDrawing, false);
    ClearCards();
    state = DrawCardState::None;
    if (rewards.empty()) {
        UIFeatureHooks::Run(UIFeatureHooks::Instance().guide.checkNextStep, ConstGuide::NEXT_STEP_UI_STATE,
                            std::string("UIDraw,DrawClose"));
        return;
    }
    RewardPopup popup;
    for (const auto& r : rewards)
        popup.rewards.push_back(RewardInfo::ValueOf(r.rewardtype(), r.rewardparam(), r.rewardnum(), r.extradata()));
    rewards.clear();
    // A hero met before turns into its bead; a new one was only revealed: nothing to explain.
    popup.tip = rewardsHoldMetHeroes ? REWARD_TIP : "";
    rewardsHoldMetHeroes = false;
    RewardLogic::Instance().OpenRewardUI(RewardUIType::UI_REWARD, std::move(popup));
}

void UIDraw::OnDetailClick() {
    const DrawState* st = DrawDataManager::Instance().FindState(currentDraw);
    const PropDraw* pool = st ? PropDraw::Get(st->pool) : nullptr;
    MessageUtils::ShowLongText(TEXT_SYSTEM_STR, {pool ? pool->info : std::string()});
}

void UIDraw::OnStoreClick() { JumpUILogic::Instance().JumpUI(ConstJumpUI::UI_STORE, STORE_TAB_EXCHANGE, STORE_NORMAL, 0); }

void UIDraw::OnLogClick() { UIManager::Instance().OpenUI<UIDrawLog>(std::make_shared<UIDrawLogParam>(currentDraw)); }

// ---- the reveal ----------------------------------------------------------------------------------

engine::Task<void> UIDraw::WaitOrSkip(int64_t ms) {
    const int64_t until = engine::Engine::Get().ScaledTimeUs() + ms * 1000;
    co_await engine::WaitUntil([this, until] { return skipAnimation || engine::Engine::Get().ScaledTimeUs() >= until; }, Token());
}

engine::Task<void> UIDraw::PlayDrawAniClockBefore() {
    auto keep = std::static_pointer_cast<UIDraw>(shared_from_this());
    UIDrawCtrl& view = *ctrl;
    Show(view.drawAni_ButtonSkip, true);
    skipAnimation = false;
    state = DrawCardState::AniBeforeClock;
    Show(view.cardDrawing, true);
    Show(view.cardOps, false);
    Show(view.drawAni_DrawObj, true);
    Show(view.drawAni_Background, true);
    Loop(view.drawAni_Background, "animation_1");
    co_await PlayOnce(view.drawAni_Clock, "animation_1");
    if (!ctrl) co_return;
    if (skipAnimation) SetTimeScale(1);
    Loop(view.drawAni_Background, "animation_2");
    Loop(view.drawAni_Clock, "animation_2");
    state = DrawCardState::ClockWait;
    if (skipAnimation) StartAfterClock();
}

void UIDraw::StartAfterClock() {
    if (state != DrawCardState::ClockWait) return;
    state = DrawCardState::AniAfterClock;  // at once: a second trigger finds the phase moved on
    UIFeatureHooks::Run(UIFeatureHooks::Instance().guide.checkNextStep, ConstGuide::NEXT_STEP_UI_STATE,
                        std::string("UIDraw,Swipe"));
    PlayDrawAniClockAfter().Forget();
}

void UIDraw::OnSkipClick() {
    if (!ctrl) return;
    Show(ctrl->drawAni_ButtonSkip, false);
    skipAnimation = true;
    SetTimeScale(SKIP_TIME_SCALE);
    if (state == DrawCardState::ClockWait) StartAfterClock();
}

engine::Task<void> UIDraw::PlayDrawAniClockAfter() {
    auto keep = std::static_pointer_cast<UIDraw>(shared_from_this());
    if (!ctrl) co_return;
    UIDrawCtrl& view = *ctrl;
    state = DrawCardState::AniAfterClock;
    Show(view.drawAni_DrawObj, true);
    Loop(view.drawAni_Background, "animation_3");
    if (!skipAnimation) co_await PlayOnce(view.drawAni_Clock, "animation_3");
    if (!ctrl) co_return;
    if (skipAnimation) SetTimeScale(1);
    Show(view.drawAni_Clock, false);
    if (!skipAnimation) co_await PlayOnce(view.drawAni_Background, "gacha");
    if (!ctrl) co_return;
    if (skipAnimation) SetTimeScale(1);
    Show(view.drawAni_Background, false);
    Show(view.drawAni_Clock, false);
    if (skipAnimation) {
        skipAnimation = false;
        SetTimeScale(1);
        co_await engine::NextFrame(Token());
    }
    Show(view.drawAni_ButtonSkip, true);
    if (drawingNum == 1)
        co_await PlayDrawOneAni();
    else
        co_await PlayDraw10Ani();
}

std::shared_ptr<ObjectPool> UIDraw::EffectPool(int32_t quality) const {
    if (quality <= 0) return aniNPool;
    if (quality == 1) return aniRPool;
    return aniSRPool;
}

void UIDraw::ParkEffect(engine::Ref<engine::SkeletonGraphic>& effect) {
    if (effect)
        if (auto* pooled = effect->GetGameObject().GetComponent<PooledObject>()) pooled->Recycle();
    effect = {};
}

engine::Task<void> UIDraw::PlayDrawOneAni() {
    if (drawDatas.empty() || !ctrl) {
        StageDone();
        co_return;
    }
    UIDrawCtrl& view = *ctrl;
    Card& card = CreateCard(drawDatas[0], {0, 0, 0});
    engine::SkeletonGraphic* effect = nullptr;
    if (auto pool = EffectPool(card.quality)) {
        effect = pool->Spawn<engine::SkeletonGraphic>(view.drawAni_AniBoard);
        if (effect) Place(effect->GetGameObject(), view.drawAni_AniBoard, {0, 0, 0}, {1, 1, 1});
    }
    if (!skipAnimation) co_await PlayOnce(effect, "danchou1");
    if (!ctrl) co_return;
    if (skipAnimation)
        SetTimeScale(1);
    else
        co_await PlayOnce(effect, "danchou2");
    if (!ctrl) co_return;
    if (skipAnimation) SetTimeScale(1);
    card.ani = engine::Ref<engine::SkeletonGraphic>(effect);
    co_await TurnCard(card);
    if (!ctrl) co_return;
    if (skipAnimation) SetTimeScale(1);
    SettleEffects(card, {0, 0, 0}, {1, 1, 1});
    if (skipAnimation) {
        skipAnimation = false;
        SetTimeScale(1);
        co_await engine::NextFrame(Token());
    }
    Show(view.drawAni_ButtonSkip, false);
    if (!card.drawData.isequip() && newFlag[card.drawData.heroid()]) co_await ShowCardNewAndClose(card);
    if (!ctrl) co_return;
    StageDone();
}

bool UIDraw::HasSR() const {
    return std::any_of(drawDatas.begin(), drawDatas.end(), [](const Proto::DrawData& d) {
        if (d.isequip()) {
            const PropEquip* e = PropEquip::Get(d.equipid());
            return e && e->quality == 5;
        }
        const PropHero* h = PropHero::Get(d.heroid());
        return h && h->quality == 3;
    });
}

engine::Task<void> UIDraw::PlayDraw10Ani() {
    if (!ctrl) co_return;
    UIDrawCtrl& view = *ctrl;
    const bool sr = HasSR();
    engine::SkeletonGraphic* burst = sr ? view.drawAni_DrawTenSR : view.drawAni_DrawTen;
    if (!skipAnimation) co_await PlayOnce(burst, sr ? "shilian1" : "shilian2");
    if (!ctrl) co_return;
    if (skipAnimation) SetTimeScale(1);
    Show(burst, false);
    // A reply with another count than ten is shown up to the ten slots.
    const int32_t count = static_cast<int32_t>(std::min(drawDatas.size(), view.multiPosition.size()));
    drops.clear();
    for (int32_t i = 0; i < count; ++i) {
        if (i + 1 < count) {
            drops.push_back(PlayDraw10Drop(i));
            co_await WaitOrSkip(DROP_INTERVAL_MS);
        } else {
            co_await PlayDraw10Drop(i);
        }
        if (!ctrl) co_return;
    }
    for (int32_t i = 0; i < count; ++i) {
        if (skipAnimation && static_cast<size_t>(i) < drops.size()) co_await std::move(drops[static_cast<size_t>(i)]);
        if (!ctrl) co_return;
        co_await PlayDraw10Flip(i);
        if (!ctrl) co_return;
    }
    // Drops not awaited above have ended long before their cards turned.
    for (auto& drop : drops)
        if (!drop.IsCompleted()) co_await std::move(drop);
    drops.clear();
    if (skipAnimation) SetTimeScale(1);
    skipAnimation = false;
    Show(view.drawAni_ButtonSkip, false);
    StageDone();
}

engine::Task<void> UIDraw::PlayDraw10Drop(int32_t index) {
    if (!ctrl) co_return;
    UIDrawCtrl& view = *ctrl;
    auto* slot = view.multiPosition[static_cast<size_t>(index)];
    const engine::Vec3 p = slot ? slot->GetTransform().LocalPosition() : engine::Vec3{};
    Card& card = CreateCard(drawDatas[static_cast<size_t>(index)], p);
    engine::SkeletonGraphic* effect = nullptr;
    if (auto pool = EffectPool(card.quality)) {
        effect = pool->Spawn<engine::SkeletonGraphic>(view.drawAni_AniBoard);
        if (effect) Place(effect->GetGameObject(), view.drawAni_AniBoard, p, {TEN_SCALE, TEN_SCALE, 1});
    }
    card.ani = engine::Ref<engine::SkeletonGraphic>(effect);
    if (!skipAnimation) co_await PlayOnce(effect, "danchou2");
    SetState(card.cardState, 0);
}

engine::Task<void> UIDraw::PlayDraw10Flip(int32_t index) {
    if (!ctrl || static_cast<size_t>(index) >= cards.size()) co_return;
    UIDrawCtrl& view = *ctrl;
    auto* slot = view.multiPosition[static_cast<size_t>(index)];
    const engine::Vec3 p = slot ? slot->GetTransform().LocalPosition() : engine::Vec3{};
    Card& card = *cards[static_cast<size_t>(index)];
    co_await TurnCard(card);
    if (!ctrl) co_return;
    SettleEffects(card, p, {TEN_SCALE, TEN_SCALE, 1});
    if (!card.drawData.isequip() && newFlag[card.drawData.heroid()]) {
        const bool skipping = skipAnimation;
        if (skipping) {
            SetTimeScale(1);
            co_await engine::NextFrame(Token());
        }
        co_await ShowCardNewAndClose(card);
        if (skipping && skipAnimation) SetTimeScale(SKIP_TIME_SCALE);
    }
}

// Turns a card: its effect's "danchou3" starts, then after 500 ms (or the skip) the card shows
// face up, and the effect is waited for.
engine::Task<void> UIDraw::TurnCard(Card& card) {
    std::optional<engine::Task<void>> flip;
    if (!skipAnimation) {
        flip.emplace(card.ani ? SkeletonAnimUtils::PlayAnimationAndGetTask(*card.ani, "danchou3")
                              : engine::CompletedTask());
        co_await WaitOrSkip(FLIP_WAIT_MS);
    }
    if (!ctrl) co_return;
    SetState(card.cardState, 1);
    card.flipped = true;
    card.GetGameObject().SetActive(true);
    if (flip) co_await std::move(*flip);
}

// After the turn: an SR card adds its light, an N card's effect goes back to its pool, an R or
// SR card's effect stays behind it looping.
void UIDraw::SettleEffects(Card& card, engine::Vec3 position, engine::Vec3 scale) {
    UIDrawCtrl& view = *ctrl;
    const int32_t q = card.quality + 1;
    if (q == 3 && srLightPool) {
        if (auto* light = srLightPool->Spawn<engine::SkeletonGraphic>(view.drawAni_AniBoardBack)) {
            Place(light->GetGameObject(), view.drawAni_AniBoardBack, position, scale);
            Loop(light, "sandian");
            card.ani2 = engine::Ref<engine::SkeletonGraphic>(light);
        }
    }
    if (q == 1) {
        ParkEffect(card.ani);
    } else if (card.ani) {
        card.ani->GetGameObject().SetParent(view.drawAni_AniBoardBack, false);
        Loop(card.ani.Get(), "danchou4");
    }
}

engine::Task<void> UIDraw::ShowCardNewAndClose(Card& card) {
    if (cards.size() > 1) Show(card.newMark, true);
    const int32_t heroId = card.drawData.heroid();
    newFlag[heroId] = false;
    if (auto* heroes = DrawHeroPort::Instance()) co_await heroes->ShowNewHero(heroId);
    if (ctrl) Show(ctrl->newHero, false);
}

void UIDraw::StageDone() {
    if (!ctrl) return;
    state = DrawCardState::Done;
    Show(ctrl->cardOps, true);
    SetState(ctrl->drawStageState, 3);
    if (hasEquipItem) MessageUtils::ShowText(TEXT_DRAW_EQUIP_MAX);
    UIFeatureHooks::Run(UIFeatureHooks::Instance().guide.checkNextStep, ConstGuide::NEXT_STEP_UI_STATE,
                        std::string("UIDraw,DrawEnd"));
}

Card& UIDraw::CreateCard(const Proto::DrawData& data, engine::Vec3 position) {
    auto pool = drawingNum == 1 ? cardPool : card10Pool;
    Card* card = pool ? pool->Spawn<Card>(ctrl->board) : nullptr;
    if (!card) throw std::logic_error("the draw view has no card template");
    const bool single = drawingNum == 1;
    card->drawData = data;
    std::string art;
    if (data.isequip()) {
        const PropEquip* e = PropEquip::Get(data.equipid());
        card->quality = e ? e->quality - 3 : 0;
        Show(card->tail, false);
        if (data.formtype() == ConstEquip::EQUIP_FORM_PERSONAL) {
            SetState(card->formState, 1);
            if (const PropHero* h = PropHero::Get(data.formparam()))
                shopview::LoadInto(card->imageFormHero, std::string(Paths::BEAD_ROOT) + h->token);
        } else if (data.formtype() == ConstEquip::EQUIP_FORM_ELEMENT) {
            SetState(card->formState, 0);
            SetState(card->elementState, data.formparam() - 1);
        }
        if (e) art = std::string(Paths::EQUIP_CARD_ROOT) + (single ? e->image : e->image31);
    } else {
        const PropHero* h = PropHero::Get(data.heroid());
        card->quality = h ? h->quality - 1 : 0;
        Show(card->tail, true);
        SetState(card->formState, 0);
        SetState(card->elementState, h ? h->element - 1 : 0);
        if (h) art = std::string(Paths::CHARACTER_CARD_ROOT) + (single ? h->image : h->iconTeam);
    }
    card->quality = std::clamp(card->quality, 0, 2);
    SetState(card->qualityState, card->quality);
    if (!art.empty()) shopview::LoadInto(card->imageCard, art);
    card->flipped = false;
    SetState(card->cardState, 0);
    const bool bead = data.fortunabead() >= 1;
    if (bead) {
        if (const PropItem* item = PropItem::Get(data.heroid()))
            shopview::LoadInto(card->imageBead, std::string(Paths::ITEM_ICON_ROOT) + item->image);
        SetText(card->textBeadNum, std::to_string(data.fortunabead()));
        const PropHero* h = PropHero::Get(data.heroid());
        if (h && h->quality == 1)
            if (auto* heroes = DrawHeroPort::Instance()) heroes->AddConstellation(data.heroid(), data.fortunabead());
    }
    Show(card->rewardBead, bead);
    const bool dust = data.dust() >= 1;
    if (dust) SetText(card->textDustNum, std::to_string(data.dust()));
    Show(card->rewardDust, dust);
    Show(card->rewardLight, false);
    Show(card->rewardObj, bead || dust);
    Place(card->GetGameObject(), ctrl->board, position, {1, 1, 1});
    Show(card->newMark, false);
    cards.push_back(card);
    card->GetGameObject().SetActive(false);
    return *card;
}

engine::Task<void> UIDraw::LoadHeros(Proto::CmdDrawHeroRspMsg reply) {
    auto keep = std::static_pointer_cast<UIDraw>(shared_from_this());
    const uint64_t generation = ++loadGeneration;
    auto& catalogue = engine::AssetCatalogue::Current();
    const bool single = reply.drawresult_size() == 1;
    for (const auto& d : reply.drawresult()) {
        try {
            if (d.isequip()) {
                if (const PropEquip* e = PropEquip::Get(d.equipid()))
                    (void)co_await catalogue.LoadSprite(std::string(Paths::EQUIP_CARD_ROOT) + (single ? e->image : e->image31));
                if (d.formtype() == ConstEquip::EQUIP_FORM_PERSONAL)
                    if (const PropHero* h = PropHero::Get(d.formparam()))
                        (void)co_await catalogue.LoadSprite(std::string(Paths::BEAD_ROOT) + h->token);
            } else if (const PropHero* h = PropHero::Get(d.heroid())) {
                (void)co_await catalogue.LoadSprite(std::string(Paths::CHARACTER_CARD_ROOT) + (single ? h->image : h->iconTeam));
                if (d.newhero()) {
                    if (!h->figure.empty())
                        (void)co_await catalogue.LoadTemplate(std::string(Paths::CHARACTER_FIGURE_ROOT) + h->figure +
                                                              std::string(UIViewTemplates::PREFAB_EXTENSION));
                    else
                        (void)co_await catalogue.LoadSprite(std::string(Paths::CHARACTER_PLOT_ROOT) + h->bigImage);
                }
            }
        } catch (const engine::OperationCanceled&) {
            throw;
        } catch (const std::exception& e) {
            // The card shows without its art; its new-hero mark was set from the reply.
            engine::LogWarning("draw art not loaded: {}", e.what());
        }
        if (generation != loadGeneration || !ctrl) co_return;
        co_await engine::NextFrame(Token());
    }
}

void UIDraw::ClearCards() {
    for (Card* card : cards) {
        ParkEffect(card->ani);
        ParkEffect(card->ani2);
        if (auto* pooled = card->GetGameObject().GetComponent<PooledObject>()) pooled->Recycle();
    }
    cards.clear();
}

UIRect UIDraw::GetMaskRect(const std::string& partName) {
    if (!ctrl) return {};
    if (partName == "Draw1") return RectOfPart(&ctrl->draw[0].button->GetGameObject());
    if (partName == "OK") return RectOfPart(&ctrl->buttonBackDrawing->GetGameObject());
    if (partName == "Back") return RectOfPart(&ctrl->buttonBack->GetGameObject());
    if (partName == "Swipe") return RectOfPart(&ctrl->circleControl->GetGameObject());
    return UIBase::GetMaskRect(partName);
}

UIRect UIDraw::GetCircleRect(const std::string& partName) {
    if (!ctrl) return {};
    if (partName == "Draw1") return RectOfPart(&ctrl->draw[0].button->GetGameObject(), 0, 50);
    if (partName == "OK") return RectOfPart(&ctrl->buttonBackDrawing->GetGameObject(), 0, 50);
    if (partName == "Back") return RectOfPart(&ctrl->buttonBack->GetGameObject(), 0, 50);
    if (partName == "Swipe") return RectOfPart(&ctrl->circleControl->GetGameObject());
    return UIBase::GetCircleRect(partName);
}

}  // namespace game
