/*
 * Plays a hero reveal as one coroutine started when the window loads. The still parts are filled
 * from the hero's config row, then the mark and points skeletons are stepped through their
 * animations. The close button sets a flag that the coroutine waits on at its end, so closing
 * always goes through the coroutine's last lines. The window's lifetime token stops the sequence
 * if the window goes away earlier.
 */
#include "game/hero/UINewHero.h"

#include <string>

#include "engine/core/Scheduler.h"
#include "game/config/PropHero.h"
#include "game/core/Paths.h"
#include "game/core/SkeletonAnimUtils.h"
#include "game/hero/HeroViewUtils.h"

namespace game {

void UINewHeroCtrl::Bind(ViewBinder& b) {
    b(buttonCloseNewHero, "buttonCloseNewHero");
    b(imageHeroBig, "imageHeroBig");
    b(imageHeroTag, "imageHeroTag");
    b(elementState, "elementState");
    b(newAni_NewMark, "newAni_NewMark");
    b(newAni_Points, "newAni_Points");
}

void UINewHero::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    heroview::EnsureStates(ctrl->elementState, 6);
    ctrl->buttonCloseNewHero->onClick.Add([this] { newCardClosing = true; });
    auto self = std::static_pointer_cast<UINewHero>(shared_from_this());
    ShowCardNew(self, ctrl->GetGameObject().LifetimeToken()).Forget();
}

// Static with its own shared pointer, so the window object outlives each wait; the token tells
// whether its view still does.
engine::Task<void> UINewHero::ShowCardNew(std::shared_ptr<UINewHero> self, engine::CancelToken token) {
    auto* param = self->Param<UINewHeroParam>();
    const int32_t heroId = param ? param->heroId : 0;
    UINewHeroCtrl* view = self->Ctrl();
    self->newCardClosing = false;
    if (const PropHero* row = PropHero::Get(heroId)) {
        // Elements count from 1 and states from 0: element 1 shows state 0.
        view->elementState->SetCurrentState(row->element - 1);
        heroview::LoadImage(std::string(Paths::CHARACTER_TAG_ROOT) + row->image, view->imageHeroTag);
    }
    view->imageHeroBig->ShowHero(heroId);
    view->newAni_Points->GetGameObject().SetActive(false);
    co_await SkeletonAnimUtils::PlayAnimationAndWait(*view->newAni_NewMark, "1");
    if (token.IsCancellationRequested()) co_return;
    view->newAni_Points->GetGameObject().SetActive(true);
    if (auto* state = view->newAni_Points->State()) state->SetAnimation(0, "1", false);
    co_await SkeletonAnimUtils::PlayAnimationAndWait(*view->newAni_NewMark, "2");
    if (token.IsCancellationRequested()) co_return;
    // The last clips loop, so the picture keeps moving while the waits below run.
    if (auto* state = view->newAni_Points->State()) state->SetAnimation(0, "2", true);
    if (auto* state = view->newAni_NewMark->State()) state->SetAnimation(0, "3", true);
    co_await engine::WaitUntil([view] { return !view->imageHeroBig->IsLoading(); }, token);
    // A tap made during the animations is kept in the flag and ends this wait at once.
    co_await engine::WaitUntil([self] { return self->newCardClosing; }, token);
    self->Close();
    if (param) param->doneShow = true;
}

}  // namespace game
