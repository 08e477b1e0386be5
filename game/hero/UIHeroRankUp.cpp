/*
 * Runs a rank-up through two windows: the confirmation sends the request, and on acceptance turns
 * to its completion view and opens the animation window. Neither window stores the hero; both
 * fetch it from HeroLogic::selectedHero at each update and so show its rank at that moment.
 * tabState decides which view UIHeroRankUp::UpdateHero fills, so it has to be set before that
 * call.
 */
#include "game/hero/UIHeroRankUp.h"

#include <string>
#include <vector>

#include "engine/core/Scheduler.h"
#include "game/config/ConstCost.h"
#include "game/config/PropHero.h"
#include "game/core/EffectUtils.h"
#include "game/config/PropHeroRank.h"
#include "game/core/SkeletonAnimUtils.h"
#include "game/hero/HeroLogic.h"
#include "game/hero/HeroViewUtils.h"
#include "game/hero/RankInfoPanel.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// Gives null when no roster entry is selected. The entry's UpdateSort runs at each call, before
// its hero is read.
std::shared_ptr<Hero> Selected() {
    const auto& selected = HeroLogic::Instance().selectedHero;
    if (!selected) return nullptr;
    selected->UpdateSort();
    return selected->hero;
}

}  // namespace

void UIHeroRankUpCtrl::Bind(ViewBinder& b) {
    b(buttonClose, "buttonClose");
    b(tabState, "tabState");
    b(completeState, "completeState");
    b(rankInfoCurrent, "rankInfoCurrent");
    b(rankInfoNext, "rankInfoNext");
    b(rankInfoComplete, "rankInfoComplete");
    b(buttonRankUp, "buttonRankUp");
    b(buttonContinue, "buttonContinue");
    b(buttonCancel, "buttonCancel");
    b(buttonClose2, "buttonClose2");
    b(costCellRankUp, "costCellRankUp");
}

void UIHeroRankUp::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    heroview::EnsureStates({ctrl->tabState, ctrl->completeState}, 2);
    for (auto* button : {ctrl->buttonClose, ctrl->buttonClose2, ctrl->buttonCancel})
        button->onClick.Add([this] { Close(); });
    // Back to the confirm view for a further step: the rank just reached is now the current one,
    // and the cost is worked out anew from it.
    ctrl->buttonContinue->onClick.Add([this] {
        ctrl->tabState->SetCurrentState(0);
        UpdateHero();
    });
    ctrl->buttonRankUp->onClick.Add([this] { OnRankUpClick(); });
    ctrl->tabState->SetCurrentState(0);
    UpdateHero();
}

void UIHeroRankUp::UpdateHero() {
    auto hero = Selected();
    if (!hero) return;
    if (ctrl->tabState->CurrentState() != 0) {
        ctrl->rankInfoComplete->ShowHeroRank(*hero, hero->rankLv);
        // The top rank is known by the lack of a following row: at rank 3 with a row for 4 the
        // state is 0, and without that row it is 1.
        ctrl->completeState->SetCurrentState(PropHeroRank::Get(hero->rankLv + 1) ? 0 : 1);
        return;
    }
    const PropHero* row = PropHero::Get(hero->heroId);
    const PropHeroRank* rank = PropHeroRank::Get(hero->rankLv);
    // The material depends on the hero's element, its amount on the current rank's row and the
    // hero's quality. If either row is missing, the cost cell keeps its former content, while both
    // rank panels are still filled.
    if (row && rank)
        ctrl->costCellRankUp->UpdateContent(CostInfo::ValueOf(ConstCost::COST_ITEM, HeroLogic::GetRankUpItemId(row->element),
                                                              HeroLogic::GetRankUpItemNum(*rank, row->quality)));
    ctrl->rankInfoCurrent->ShowHeroRank(*hero, hero->rankLv);
    ctrl->rankInfoNext->ShowHeroRank(*hero, hero->rankLv + 1);
}

void UIHeroRankUp::OnRankUpClick() {
    auto hero = Selected();
    if (!hero || !HeroLogic::CanRankUpWithMessage(*hero)) return;
    RankUp(std::static_pointer_cast<UIHeroRankUp>(shared_from_this())).Forget();
}

// Static, with the window passed as a shared pointer, so that the object outlives the wait for the
// answer. The player may close the window meanwhile, hence the test of Closed and Ctrl before the
// controls are touched.
engine::Task<void> UIHeroRankUp::RankUp(std::shared_ptr<UIHeroRankUp> self) {
    auto hero = Selected();
    const bool accepted = co_await HeroLogic::Instance().RankUpHero(hero);
    if (!accepted || self->Closed() || !self->Ctrl()) co_return;
    self->Ctrl()->tabState->SetCurrentState(1);
    UIManager::Instance().OpenUI("UIHeroRankUpAni");
    self->UpdateHero();
}

void UIHeroRankUpAniCtrl::Bind(ViewBinder& b) {
    b(buttonClose, "buttonClose");
    b(textFromRank, "textFromRank");
    b(textToRank, "textToRank");
    b(attrs, "attrs");
    b(rankInfoPrev, "rankInfoPrev");
    b(rankInfoNext, "rankInfoNext");
    b(ske, "ske");
    b(fxSke, "fxSke");
    b(tip, "tip");
}

void UIHeroRankUpAni::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    ctrl->buttonClose->onClick.Add([this] { Close(); });
    // The close button and the tip stay hidden until PlayAni's last step, so the player can't
    // leave through the button midway.
    ctrl->buttonClose->GetGameObject().SetActive(false);
    ctrl->tip->SetActive(false);
    UpdateHero();
    PlayAni(std::static_pointer_cast<UIHeroRankUpAni>(shared_from_this()), ctrl->GetGameObject().LifetimeToken())
        .Forget();
}

// Relies on the rank having been raised already when this window opens: a hero now at rank 4 shows
// 3 as the previous rank and 4 as the next.
void UIHeroRankUpAni::UpdateHero() {
    auto hero = Selected();
    if (!hero) return;
    ctrl->rankInfoPrev->ShowHeroRank(*hero, hero->rankLv - 1);
    ctrl->rankInfoNext->ShowHeroRank(*hero, hero->rankLv);
}

// Counted from the start, the old rank's text appears at about 1060 ms, the new one's at 1630, and
// the attribute lines begin at 2160, 2493, 2826, 3159 and 3492. The delays take the lifetime token
// of the window's object, because `view` points to a control on it.
engine::Task<void> UIHeroRankUpAni::PlayAni(std::shared_ptr<UIHeroRankUpAni> self, engine::CancelToken token) {
    UIHeroRankUpAniCtrl* view = self->Ctrl();
    view->ske->GetGameObject().SetActive(true);
    view->fxSke->GetGameObject().SetActive(true);
    // Started here but awaited only after the attribute lines, so it plays alongside them and the
    // ending waits for whichever takes longer.
    auto atk = SkeletonAnimUtils::PlayAnimationAndGetTask(*view->ske, "atk");
    co_await engine::Delay(STEP_MS[0], token);
    view->rankInfoPrev->textRank->GetGameObject().SetActive(true);
    co_await engine::Delay(STEP_MS[1], token);
    view->rankInfoNext->textRank->GetGameObject().SetActive(true);
    co_await engine::Delay(STEP_MS[2], token);
    std::vector<engine::GameObject*> lines = view->attrs->Children();
    for (int32_t i = 0; i < ATTR_COUNT; ++i) {
        // With fewer than five children the wait below still runs, so the timing stays the same.
        // Alpha goes to 0 first so that the line doesn't flash at full strength, and each fade
        // lasts as long as the wait before the next line.
        if (static_cast<size_t>(i) < lines.size()) {
            engine::GameObject& line = *lines[static_cast<size_t>(i)];
            line.SetActive(true);
            EffectUtils::SetAlpha(line, 0);
            EffectUtils::DoFade(line, 0, 1, static_cast<float>(ATTR_MS) / 1000.0f);
        }
        co_await engine::Delay(ATTR_MS, token);
    }
    co_await atk;
    // The effect skeleton loops its animation on track 0 from here on, behind the close button and
    // tip that now appear.
    if (auto* state = view->fxSke->State()) state->SetAnimation(0, "atk", true);
    view->buttonClose->GetGameObject().SetActive(true);
    view->tip->SetActive(true);
}

}  // namespace game
