// The reveal of a draw: the intro, the swipe or skip, the single and ten-card reveals, the
// new-hero windows and the result.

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
#include "game/shop/UIBuyDrawItem.h"
#include "game/shop/UIDrawLog.h"
#include "game/ui/JumpUILogic.h"
#include "game/ui/MessageUtils.h"
#include "game/ui/RedDotDailyCheck.h"
#include "game/ui/GuidePort.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIViewTemplates.h"

namespace game {

using shopview::SetState;
using shopview::SetText;
using shopview::Show;

namespace {
// Shows the figure and loops the animation on track 0. A null figure is ignored, so view parts can
// be passed unchecked; a name the skeleton lacks leaves the figure shown with whatever it was
// playing.
void Loop(engine::SkeletonGraphic* figure, const char* name) {
    if (!figure) return;
    figure->GetGameObject().SetActive(true);
    if (auto* s = figure->State(); s && s->FindAnimation(name)) s->SetAnimation(0, name, true);
}

// A missing figure gives a finished task, so the reveal moves on instead of waiting for something
// that cannot play.
engine::Task<void> PlayOnce(engine::SkeletonGraphic* figure, const char* name) {
    if (!figure) return engine::CompletedTask();
    return SkeletonAnimUtils::PlayAnimationAndWait(*figure, name);
}

// Position and scale are set after the parent, so they count in the new parent's space. A null
// parent leaves the object where it hangs.
void Place(engine::GameObject& object, engine::GameObject* parent, engine::Vec3 position, engine::Vec3 scale) {
    if (parent) object.SetParent(parent, false);
    object.GetTransform().SetLocalPosition(position);
    object.GetTransform().SetLocalScale(scale);
}
}  // namespace

// The deadline is in microseconds of scaled time: 500 ms puts it 500000 ahead, and a faster time
// scale reaches it sooner. A skip ends the wait through the flag, whatever time is left.
engine::Task<void> UIDraw::WaitOrSkip(int64_t ms) {
    const int64_t until = engine::Engine::Get().ScaledTimeUs() + ms * 1000;
    co_await engine::WaitUntil([this, until] { return skipAnimation || engine::Engine::Get().ScaledTimeUs() >= until; }, Token());
}

// Plays the intro up to ClockWait, where the reveal rests until StartAfterClock is called. A skip
// clicked during the intro finds another state, so OnSkipClick only raises the flag and speeds up
// time; the last line here then starts the next stage in its place.
engine::Task<void> UIDraw::PlayDrawAniClockBefore() {
    // Keeps the view object alive across the waits. Its ctrl can still be gone after one, which is
    // why it is tested again after the co_await.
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

// Can be called from a click or from the end of a skipped intro. Outside ClockWait it does
// nothing, so the second stage starts once.
void UIDraw::StartAfterClock() {
    if (state != DrawCardState::ClockWait) return;
    state = DrawCardState::AniAfterClock;  // at once: a second trigger finds the phase moved on
    GuidePort::Get().CheckNextStep(ConstGuide::NEXT_STEP_UI_STATE, std::string("UIDraw,Swipe"));
    PlayDrawAniClockAfter().Forget();
}

// The faster time scale makes the animation being awaited run out quickly, and the flag makes the
// stages skip those that have not started. The button is hidden until the next stage shows it
// again.
void UIDraw::OnSkipClick() {
    if (!ctrl) return;
    Show(ctrl->drawAni_ButtonSkip, false);
    skipAnimation = true;
    SetTimeScale(SKIP_TIME_SCALE);
    if (state == DrawCardState::ClockWait) StartAfterClock();
}

// Plays the clock's end and the burst into the cards, then hands over to the single or the
// ten-card reveal. The flag is read again after each wait because a skip can come in the middle of
// an animation; time then goes back to normal before the next step.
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
    // A skip of the clock is used up here. The flag is lowered before the cards begin, so they
    // play in full unless the button, shown again below, is clicked once more.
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

// Takes the card's quality counted from 0, as CreateCard stores it: 0 for N, 1 for R, anything
// higher for SR.
std::shared_ptr<ObjectPool> UIDraw::EffectPool(int32_t quality) const {
    if (quality <= 0) return aniNPool;
    if (quality == 1) return aniRPool;
    return aniSRPool;
}

// Emptying the reference makes a second call harmless: SettleEffects parks an N card's effect, and
// ClearCards later parks the same field again.
void UIDraw::ParkEffect(engine::Ref<engine::SkeletonGraphic>& effect) {
    if (effect)
        if (auto* pooled = effect->GetGameObject().GetComponent<PooledObject>()) pooled->Recycle();
    effect = {};
}

// The effect runs through four animations: the first two here, "danchou3" in TurnCard and, unless
// the card is N, the looping "danchou4" in SettleEffects. A skip leaves out those not yet started,
// except the loop.
engine::Task<void> UIDraw::PlayDrawOneAni() {
    // With nothing to reveal the stage still has to end, or the buttons shown by StageDone would
    // not appear.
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
    // From here the card holds the effect: TurnCard plays it through this reference, and
    // ClearCards gives it back to its pool.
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
    // Equipment has no hero to present. ShowCardNewAndClose lowers the hero's flag, so a later
    // card of the same hero opens no second window.
    if (!card.drawData.isequip() && newFlag[card.drawData.heroid()]) co_await ShowCardNewAndClose(card);
    if (!ctrl) co_return;
    StageDone();
}

// Equipment and heroes use different quality scales. Equipment of 5 and a hero of 3 are the same
// top grade: CreateCard turns both into 2.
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

// Reveals in two passes: the drops overlap, each starting DROP_INTERVAL_MS after the one before,
// and then the cards are turned strictly one after another. One SR among the results is enough to
// change the opening burst.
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
        // The last drop is awaited on the spot and not stored. With ten results, drops holds nine
        // tasks, and drops[i] belongs to card i for 0 to 8.
        if (i + 1 < count) {
            drops.push_back(PlayDraw10Drop(i));
            co_await WaitOrSkip(DROP_INTERVAL_MS);
        } else {
            co_await PlayDraw10Drop(i);
        }
        if (!ctrl) co_return;
    }
    for (int32_t i = 0; i < count; ++i) {
        // A skip cuts the intervals short, so a drop may still be running when its card's turn
        // comes. It has to finish first, because its last step sets the card face down and would
        // undo the flip.
        if (skipAnimation && static_cast<size_t>(i) < drops.size()) co_await std::move(drops[static_cast<size_t>(i)]);
        if (!ctrl) co_return;
        co_await PlayDraw10Flip(i);
        if (!ctrl) co_return;
    }
    // Drops not awaited above have ended long before their cards turned.
    for (auto& drop : drops)
        if (!drop.IsCompleted()) co_await std::move(drop);
    drops.clear();
    // Unlike in the clock stage, one skip lasts through all drops and flips, and is taken back
    // only here.
    if (skipAnimation) SetTimeScale(1);
    skipAnimation = false;
    Show(view.drawAni_ButtonSkip, false);
    StageDone();
}

// CreateCard appends to cards, so the drops have to start in index order for cards[index] to be
// the card of drawDatas[index], which PlayDraw10Flip relies on.
engine::Task<void> UIDraw::PlayDraw10Drop(int32_t index) {
    if (!ctrl) co_return;
    UIDrawCtrl& view = *ctrl;
    auto* slot = view.multiPosition[static_cast<size_t>(index)];
    // An empty slot in the view puts the card at the origin instead of failing; PlayDraw10Flip
    // falls back in the same way, so card and light stay together.
    const engine::Vec3 p = slot ? slot->GetTransform().LocalPosition() : engine::Vec3{};
    Card& card = CreateCard(drawDatas[static_cast<size_t>(index)], p);
    engine::SkeletonGraphic* effect = nullptr;
    if (auto pool = EffectPool(card.quality)) {
        effect = pool->Spawn<engine::SkeletonGraphic>(view.drawAni_AniBoard);
        if (effect) Place(effect->GetGameObject(), view.drawAni_AniBoard, p, {TEN_SCALE, TEN_SCALE, 1});
    }
    // Handed over before the animation, so that ClearCards can return the effect to its pool even
    // while the drop is playing.
    card.ani = engine::Ref<engine::SkeletonGraphic>(effect);
    if (!skipAnimation) co_await PlayOnce(effect, "danchou2");
    SetState(card.cardState, 0);
}

// Turns one card, settles its effects and presents a new hero before returning, so the next card
// waits for the window to close. An index with no card is ignored.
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
        // The hero window runs at normal speed even during a skip. The fast time scale comes back
        // afterwards only if the skip was on before and is still on.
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
    // Stays empty on a skip, when no effect is started and nothing is left to await. A card
    // without an effect gets a finished task but still waits FLIP_WAIT_MS before it turns.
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
    // A skip during the turn shortens the wait above but does not cut the effect off; it is played
    // out here at the skip's time scale.
    if (flip) co_await std::move(*flip);
}

// After the turn: an SR card adds its light, an N card's effect goes back to its pool, an R or
// SR card's effect stays behind it looping.
void UIDraw::SettleEffects(Card& card, engine::Vec3 position, engine::Vec3 scale) {
    UIDrawCtrl& view = *ctrl;
    // Counts from 1 here: a stored quality of 0, 1 or 2 becomes 1 for N, 2 for R and 3 for SR.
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
        // The new parent is taken without keeping the world position, so the effect holds its
        // local place and scale, the ones it was given for its slot.
        card.ani->GetGameObject().SetParent(view.drawAni_AniBoardBack, false);
        Loop(card.ani.Get(), "danchou4");
    }
}

// The flag is lowered before the window opens, so it is already down for anyone who reads it
// during the wait. The mark on the card itself is used only when several cards are on the board.
engine::Task<void> UIDraw::ShowCardNewAndClose(Card& card) {
    if (cards.size() > 1) Show(card.newMark, true);
    const int32_t heroId = card.drawData.heroid();
    newFlag[heroId] = false;
    // With no hero port registered, no window opens and the reveal goes on.
    if (auto* heroes = DrawHeroPort::Instance()) co_await heroes->ShowNewHero(heroId);
    if (ctrl) Show(ctrl->newHero, false);
}

// Both reveals end here, the empty single draw included. The guide is told last, when the state
// and the buttons are already those of the finished draw.
void UIDraw::StageDone() {
    if (!ctrl) return;
    state = DrawCardState::Done;
    Show(ctrl->cardOps, true);
    SetState(ctrl->drawStageState, 3);
    if (hasEquipItem) MessageUtils::ShowText(ConstText::TEXT_DRAW_EQUIP_MAX);
    GuidePort::Get().CheckNextStep(ConstGuide::NEXT_STEP_UI_STATE, std::string("UIDraw,DrawEnd"));
}

// Takes a card from the pool, fills it from one result and appends it to cards. A pooled card may
// still look as it did in an earlier draw, so the marks and reward rows are set whether shown or
// hidden. The card is returned inactive; TurnCard makes it visible. Throws if there is no pool or
// it yields no card.
Card& UIDraw::CreateCard(const Proto::DrawData& data, engine::Vec3 position) {
    auto pool = drawingNum == 1 ? cardPool : card10Pool;
    Card* card = pool ? pool->Spawn<Card>(ctrl->board) : nullptr;
    if (!card) throw std::logic_error("the draw view has no card template");
    const bool single = drawingNum == 1;
    card->drawData = data;
    std::string art;
    if (data.isequip()) {
        const PropEquip* e = PropEquip::Get(data.equipid());
        // Equipment of quality 3 to 5 becomes 0 to 2. Heroes below count from 1, so theirs lose 1
        // instead; an unknown row counts as 0 in both cases.
        card->quality = e ? e->quality - 3 : 0;
        Show(card->tail, false);
        if (data.formtype() == ConstEquip::EQUIP_FORM_PERSONAL) {
            SetState(card->formState, 1);
            if (const PropHero* h = PropHero::Get(data.formparam()))
                shopview::LoadInto(card->imageFormHero, std::string(Paths::BEAD_ROOT) + h->token);
        } else if (data.formtype() == ConstEquip::EQUIP_FORM_ELEMENT) {
            SetState(card->formState, 0);
            // Elements are numbered from 1 in the data and from 0 in the state holder: element 3
            // selects state 2.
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
    // A table value outside the expected range ends at the nearest grade; quality 7 equipment
    // would give 4 and is held at 2.
    card->quality = std::clamp(card->quality, 0, 2);
    SetState(card->qualityState, card->quality);
    if (!art.empty()) shopview::LoadInto(card->imageCard, art);
    card->flipped = false;
    SetState(card->cardState, 0);
    const bool bead = data.fortunabead() >= 1;
    if (bead) {
        // The bead is looked up as an item under the hero's own id.
        if (const PropItem* item = PropItem::Get(data.heroid()))
            shopview::LoadInto(card->imageBead, std::string(Paths::ITEM_ICON_ROOT) + item->image);
        SetText(card->textBeadNum, std::to_string(data.fortunabead()));
        const PropHero* h = PropHero::Get(data.heroid());
        // Beads of a quality 1 hero are passed on as constellation right here; for other heroes
        // the card only shows them. This makes CreateCard more than display: it must run once for
        // each result, or the beads are added again.
        if (h && h->quality == 1)
            if (auto* heroes = DrawHeroPort::Instance()) heroes->AddConstellation(data.heroid(), data.fortunabead());
    }
    Show(card->rewardBead, bead);
    const bool dust = data.dust() >= 1;
    if (dust) SetText(card->textDustNum, std::to_string(data.dust()));
    Show(card->rewardDust, dust);
    Show(card->rewardLight, false);
    // The frame around the rewards appears when at least one of the two is there.
    Show(card->rewardObj, bead || dust);
    Place(card->GetGameObject(), ctrl->board, position, {1, 1, 1});
    Show(card->newMark, false);
    cards.push_back(card);
    card->GetGameObject().SetActive(false);
    return *card;
}

// Loads the art of a reply ahead of the cards and keeps none of the results. The message is taken
// by value because the coroutine goes on over many frames, after the caller's copy may be gone.
engine::Task<void> UIDraw::LoadHeros(Proto::CmdDrawHeroRspMsg reply) {
    auto keep = std::static_pointer_cast<UIDraw>(shared_from_this());
    const uint64_t generation = ++loadGeneration;
    auto& catalogue = engine::AssetCatalogue::Current();
    // Must pick the same picture as CreateCard does, the full one for a single draw and the small
    // one otherwise, or the art loaded here is not what the cards ask for.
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
                // A new hero also gets its own window, so the figure is loaded too, or the big
                // picture when the table names no figure.
                if (d.newhero()) {
                    if (!h->figure.empty())
                        (void)co_await catalogue.LoadTemplate(std::string(Paths::CHARACTER_FIGURE_ROOT) + h->figure +
                                                              std::string(UIViewTemplates::PREFAB_EXTENSION));
                    else
                        (void)co_await catalogue.LoadSprite(std::string(Paths::CHARACTER_PLOT_ROOT) + h->bigImage);
                }
            }
        } catch (const engine::OperationCanceled&) {
            // A cancellation has to end the whole load, while other exceptions cost only the art
            // of this one result.
            throw;
        } catch (const std::exception& e) {
            // The card shows without its art; its new-hero mark was set from the reply.
            engine::LogWarning("draw art not loaded: {}", e.what());
        }
        // Tested after the waits of each result: a newer call has raised loadGeneration, or the
        // view has closed, and the rest is no longer wanted. The frame in between spreads the
        // loading out.
        if (generation != loadGeneration || !ctrl) co_return;
        co_await engine::NextFrame(Token());
    }
}

// Effects go back before their card. CreateCard does not reset ani and ani2, so a card must leave
// here with both empty; otherwise its next use could recycle an effect that another card holds by
// then.
void UIDraw::ClearCards() {
    for (Card* card : cards) {
        ParkEffect(card->ani);
        ParkEffect(card->ani2);
        if (auto* pooled = card->GetGameObject().GetComponent<PooledObject>()) pooled->Recycle();
    }
    cards.clear();
}

// Gives the guide the screen area of a named part. A closed view yields an empty rectangle, and a
// name not listed here is left to UIBase.
UIRect UIDraw::GetMaskRect(const std::string& partName) {
    if (!ctrl) return {};
    if (partName == "Draw1") return RectOfPart(&ctrl->draw[0].button->GetGameObject());
    if (partName == "OK") return RectOfPart(&ctrl->buttonBackDrawing->GetGameObject());
    if (partName == "Back") return RectOfPart(&ctrl->buttonBack->GetGameObject());
    if (partName == "Swipe") return RectOfPart(&ctrl->circleControl->GetGameObject());
    return UIBase::GetMaskRect(partName);
}

// Knows the same names as GetMaskRect. A part added to one needs its branch in the other, or its
// circle and mask come from different places.
UIRect UIDraw::GetCircleRect(const std::string& partName) {
    if (!ctrl) return {};
    if (partName == "Draw1") return RectOfPart(&ctrl->draw[0].button->GetGameObject(), 0, 50);
    if (partName == "OK") return RectOfPart(&ctrl->buttonBackDrawing->GetGameObject(), 0, 50);
    if (partName == "Back") return RectOfPart(&ctrl->buttonBack->GetGameObject(), 0, 50);
    if (partName == "Swipe") return RectOfPart(&ctrl->circleControl->GetGameObject());
    return UIBase::GetCircleRect(partName);
}

}  // namespace game
