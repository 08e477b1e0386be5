#pragma once
// The gacha window: a carousel of the draw types on offer, the featured hero of the selected
// pool, its counters and prices, the single and ten draw buttons (two sets, kept equal), and
// the reveal of a draw (intro, the downward swipe or skip, the single or ten-card reveal with
// the new-hero windows) with its result.
//
// Phases: None (idle) → Load (the request is out) → AniBeforeClock (intro) → ClockWait (the
// swipe) → AniAfterClock (the reveal) → Done (the result). A draw starts only in None and
// Done, so a tap during a draw sends nothing. The skip raises the engine's time scale to 100
// and every stage sets it back to 1 at its checkpoints; closing the window also sets it back.
// Counters and the pool come from the server's replies only.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CmdDraw.pb.h"
#include "engine/core/Task.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/SkeletonGraphic.h"
#include "game/core/ObjectPool.h"
#include "game/protocol/Proto.h"
#include "game/shop/DrawCard.h"
#include "game/shop/DrawCircleControl.h"
#include "game/shop/DrawPoolCell.h"
#include "game/shop/ShopViews.h"
#include "game/ui/CommonScrollView.h"
#include "game/ui/Scroller.h"
#include "game/ui/UIBase.h"

namespace game {

enum class DrawCardState : int32_t {
    None = 0,
    Load = 1,
    AniBeforeClock = 2,
    ClockWait = 3,
    AniAfterClock = 4,
    Prepare = 5,
    Flip = 6,
    FlipAll = 7,
    Done = 8,
};

// The price display of one draw button.
struct DrawButtonView {
    engine::Button* button = nullptr;
    CompositeStateHolder* costState = nullptr;  // 0 friend points, 1 tickets
    engine::Label* textNum = nullptr;
    engine::Label* textNumR = nullptr;
    CompositeStateHolder* numState = nullptr;  // 1 affordable, 0 short
    engine::Image* imageCost = nullptr;
};

class UIDrawCtrl : public UICtrlBase {
public:
    DrawCircleControl* circleControl = nullptr;
    engine::Button* buttonBack = nullptr;
    // [0] single, [1] ten; set 1 and its "_2" copy.
    std::array<DrawButtonView, 2> draw;
    std::array<DrawButtonView, 2> draw_2;
    engine::Button* buttonBackDrawing = nullptr;
    engine::Button* drawAni_ButtonSkip = nullptr;
    DrawPoolScrollView* drawList = nullptr;
    engine::GameObject* heroDraw = nullptr;
    engine::Button* buttonDetail = nullptr;
    engine::Button* buttonStore = nullptr;
    engine::Button* buttonLog = nullptr;
    CompositeStateHolder* resourceState = nullptr;
    engine::GameObject* up = nullptr;
    engine::Label* textDayDrawCount = nullptr;
    engine::GameObject* drawCount = nullptr;
    engine::Label* textDrawCount = nullptr;
    engine::GameObject* drawCountUp = nullptr;
    engine::Label* textDrawCountUp = nullptr;
    engine::GameObject* refreshTimeRoot = nullptr;
    engine::Label* textRefreshTime = nullptr;
    engine::GameObject* cardDrawing = nullptr;
    engine::GameObject* cardOps = nullptr;
    CompositeStateHolder* drawWhatState = nullptr;
    CompositeStateHolder* drawStageState = nullptr;
    engine::GameObject* board = nullptr;
    std::array<engine::RectTransform*, 10> multiPosition{};
    engine::GameObject* drawAni_DrawObj = nullptr;
    engine::SkeletonGraphic* drawAni_Background = nullptr;
    engine::SkeletonGraphic* drawAni_Clock = nullptr;
    engine::GameObject* drawAni_AniBoard = nullptr;
    engine::GameObject* drawAni_AniBoardBack = nullptr;
    engine::SkeletonGraphic* drawAni_DrawTenSR = nullptr;
    engine::SkeletonGraphic* drawAni_DrawTen = nullptr;
    engine::GameObject* newHero = nullptr;
    Card* cardTemplate = nullptr;
    Card* cardTemplate10 = nullptr;
    engine::SkeletonGraphic* drawAni_OneTemplateN = nullptr;
    engine::SkeletonGraphic* drawAni_OneTemplateR = nullptr;
    engine::SkeletonGraphic* drawAni_OneTemplateSR = nullptr;
    engine::SkeletonGraphic* drawAni_SRLightTemplate = nullptr;

    void Bind(ViewBinder& b) override;
};

class UIDraw : public UIBase<UIDrawCtrl> {
public:
    static constexpr int32_t SR_GUARANTEE = 90;
    static constexpr int32_t UP_GUARANTEE = 3;
    static constexpr float SKIP_TIME_SCALE = 100;
    static constexpr int64_t FLIP_WAIT_MS = 500;
    static constexpr int64_t DROP_INTERVAL_MS = 200;
    static constexpr float TEN_SCALE = 0.31f;

    explicit UIDraw(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIDraw", std::move(param)) {}

    // ---- the pool panel (idle) ---------------------------------------------------------------
    void UpdateDrawList();
    void UpdateDraw();
    void UpdateDrawCount();
    void UpdateCurrency();
    void UpdateTime();
    void OnDrawSelectionChanged(int32_t index);
    void CheckDraw(int32_t num);
    // Activity re-check, price test, request, reply, reveal.
    engine::Task<void> Draw(int32_t num);
    void CloseDraw();
    // The reward popup's tip for met heroes: the text of the tip with the beads they became.
    static std::string MetHeroesTip(const std::map<int32_t, int32_t>& beads);
    void OnDetailClick();
    void OnStoreClick();
    void OnLogClick();

    // ---- the reveal ----------------------------------------------------------------------------
    engine::Task<void> PlayDrawAniClockBefore();
    engine::Task<void> PlayDrawAniClockAfter();
    engine::Task<void> PlayDrawOneAni();
    engine::Task<void> PlayDraw10Ani();
    engine::Task<void> PlayDraw10Drop(int32_t index);
    engine::Task<void> PlayDraw10Flip(int32_t index);
    engine::Task<void> ShowCardNewAndClose(Card& card);
    engine::Task<void> LoadHeros(Proto::CmdDrawHeroRspMsg reply);
    Card& CreateCard(const Proto::DrawData& data, engine::Vec3 position);
    bool HasSR() const;
    void StageDone();
    void ClearCards();
    void OnSkipClick();
    bool IsDragClockState() const { return state == DrawCardState::ClockWait; }
    // The swipe or the skip during the clock wait: the reveal starts once.
    void StartAfterClock();

    UIRect GetMaskRect(const std::string& partName) override;
    UIRect GetCircleRect(const std::string& partName) override;

    std::vector<int32_t> drawList;
    int32_t currentDraw = 0;
    DrawCardState state = DrawCardState::None;
    int32_t drawingNum = 1;
    std::vector<Proto::RewardData> rewards;
    // What the heroes drawn for those rewards that the player had met turned into: beads by
    // hero id (the bead item shares the hero's id). The popup names them.
    std::map<int32_t, int32_t> metHeroBeads;
    std::vector<Proto::DrawData> drawDatas;
    bool hasEquipItem = false;
    std::map<int32_t, bool> newFlag;
    std::vector<Card*> cards;
    bool skipAnimation = false;

protected:
    void OnLoadSuccess() override;
    void OnClose() override;

private:
    void UpdateDrawButton(DrawButtonView& view, int32_t num);
    std::shared_ptr<ObjectPool> MakePool(engine::Component* prefab);
    std::shared_ptr<ObjectPool> EffectPool(int32_t quality) const;
    void ParkEffect(engine::Ref<engine::SkeletonGraphic>& effect);
    engine::Task<void> WaitOrSkip(int64_t ms);
    engine::Task<void> TurnCard(Card& card);
    void SettleEffects(Card& card, engine::Vec3 position, engine::Vec3 scale);
    void SetTimeScale(float scale);
    engine::CancelToken Token() const;

    std::shared_ptr<ObjectPool> cardPool, card10Pool, aniNPool, aniRPool, aniSRPool, srLightPool;
    std::vector<engine::Task<void>> drops;
    uint64_t loadGeneration = 0;  // a newer draw ends the art preload of the one before
};

}  // namespace game
