/*
 * Opens and closes the queue's windows through the window manager and runs the flight that follows
 * the last popup. PlayRewardsFlyAnimate passes each reward to PlayRewardFlyAnimate, which picks a
 * target and a Landing by type; Fly then clones the icon and tweens it, and Land fades and
 * destroys the clone. The overlay owns the clones and can close while tweens are pending, so the
 * callbacks hold engine::Ref handles and look the object up again before using it.
 */
#include "game/playerui/RewardUiPortImpl.h"

#include <optional>

#include "engine/anim/SceneTweens.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Tasks.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UITweens.h"
#include "game/config/ConstCurrency.h"
#include "game/config/ConstReward.h"
#include "game/player/RewardLogic.h"
#include "game/playerui/UILevelUp.h"
#include "game/playerui/UIReward.h"
#include "game/ui/UIAnimate.h"
#include "game/ui/GuidePort.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// How a copy ends once it has arrived, chosen together with its target: Currency fades the whole
// copy and lingers, Item also hides the bag, Default only fades and goes.
enum class Landing {
    Currency,
    Item,
    Default
};

// A slot of the main screen's view; none while the main screen has no view.
std::optional<engine::Vec3> MainSlot(engine::RectTransform* UIMainCtrl::*slot) {
    // The window can be absent, its view not there yet, or the slot unset; each gives no target
    // instead of a null dereference. The position is read once, so a flight does not follow a slot
    // that moves later.
    UIMain* main = UIManager::Instance().GetUI<UIMain>();
    UIMainCtrl* view = main ? main->Ctrl() : nullptr;
    engine::RectTransform* target = view ? view->*slot : nullptr;
    if (!target) return std::nullopt;
    return target->Position();
}

// Runs `done` `seconds` from now, unless `copy` has gone by then.
void After(engine::GameObject& copy, float seconds, std::function<void()> done) {
    // The tween changes nothing: its getter returns 0 and its setter drops the value, so only its
    // duration counts and it serves as a timer. The link to the copy's lifetime is what cancels
    // it.
    engine::Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, seconds)
        ->LinkTo(copy.LifetimeToken())
        ->OnComplete(std::move(done));
}

void Land(engine::GameObject& copy, Landing landing, engine::Ref<engine::GameObject> bag) {
    engine::Ref<engine::GameObject> self(&copy);
    auto destroy = [self, bag, landing] {
        if (engine::GameObject* live = self.Get()) engine::Destroy(live);
        if (engine::GameObject* shownBag = bag.Get(); shownBag && landing == Landing::Item) shownBag->SetActive(false);
    };
    if (landing == Landing::Currency) {
        for (engine::Image* image : copy.GetComponentsInChildren<engine::Image>()) engine::TweenFade(*image, 0, RewardUiPortImpl::FADE_SECONDS);
        for (engine::Label* label : copy.GetComponentsInChildren<engine::Label>()) engine::TweenFade(*label, 0, RewardUiPortImpl::FADE_SECONDS);
        // The fades take 0.3 s and the copy stays 0.5 s, so it is already invisible for the last
        // 0.2 s.
        After(copy, RewardUiPortImpl::CURRENCY_LINGER_SECONDS, destroy);
        return;
    }
    if (auto* image = copy.GetComponentInChildren<engine::Image>()) engine::TweenFade(*image, 0, RewardUiPortImpl::FADE_SECONDS);
    if (auto* label = copy.GetComponentInChildren<engine::Label>()) engine::TweenFade(*label, 0, RewardUiPortImpl::FADE_SECONDS);
    // The copy goes as its fades end, also when it holds no text or no image.
    After(copy, RewardUiPortImpl::FADE_SECONDS, destroy);
}

void Fly(UIAnimateCtrl& overlay, const RewardObject& rewardObject, std::optional<engine::Vec3> target, Landing landing) {
    // The cell may have been destroyed since the list was built; then there is nothing to copy.
    engine::GameObject* source = rewardObject.obj.Get();
    if (!source) return;
    engine::GameObject* holder = overlay.content ? &overlay.content->GetGameObject() : &overlay.GetGameObject();
    engine::GameObject& copy = engine::Scene::Current().Instantiate(*source, holder);
    engine::Transform& placed = copy.GetTransform();
    // The copy hangs under a different parent than its source, so the world position is set
    // explicitly; otherwise it would start wherever the new parent's placement puts it.
    placed.SetPosition(source->GetTransform().Position());
    engine::Ref<engine::GameObject> bag(landing == Landing::Item ? overlay.bag : nullptr);
    if (engine::GameObject* shownBag = bag.Get()) shownBag->SetActive(true);

    engine::TweenScale(placed, {RewardUiPortImpl::FLY_SCALE, RewardUiPortImpl::FLY_SCALE, 1},
                       RewardUiPortImpl::FLY_SECONDS);
    // Without a target the copy moves to its own position: the tween still runs its full second,
    // and its completion is what starts the landing.
    engine::TweenMove(placed, target.value_or(placed.Position()), RewardUiPortImpl::FLY_SECONDS)
        ->OnComplete([self = engine::Ref<engine::GameObject>(&copy), landing, bag] {
            if (engine::GameObject* live = self.Get()) Land(*live, landing, bag);
        });
}

// A popup whose view cannot load closes, so that the queue does not wait for it.
template <class Window>
engine::Task<void> CloseIfLoadFails(std::shared_ptr<IUIView> opened) {
    // A wait that ends without a loaded view is not enough to close: only a view that reports a
    // failed load is closed. The shared pointer keeps it alive across the wait.
    if (co_await UIManager::Instance().WaitUntilLoaded<Window>()) co_return;
    if (opened->LoadFailed()) opened->Close();
}

template <class Window>
void OpenPopup(std::shared_ptr<UIOpenUIParamBase> param) {
    UIManager& manager = UIManager::Instance();
    if (Window* previous = manager.GetUI<Window>()) previous->Close();
    Window* window = manager.OpenUI<Window>(std::move(param));
    if (!window) return;
    window->popup.fromQueue = true;
    CloseIfLoadFails<Window>(window->shared_from_this()).Forget();
}

}  // namespace

bool RewardUiPortImpl::IsMainUIOpen() { return UIManager::Instance().GetUI<UIMain>() != nullptr; }

void RewardUiPortImpl::OpenRewardWindow(const RewardPopup& popup) {
    // The parameter copies the rewards, so the window's in-place sort leaves the popup's own list
    // as it was.
    OpenPopup<UIReward>(std::make_shared<UIRewardParam>(popup));
}

void RewardUiPortImpl::OpenLevelUpWindow(const RewardPopup& popup) {
    OpenPopup<UILevelUp>(std::make_shared<UILevelUpParam>(popup));
}

void RewardUiPortImpl::CloseWindow(IUIView& view) { view.Close(); }

engine::Task<void> RewardUiPortImpl::PlayRewardsFlyAnimate(IUIView& window, std::vector<RewardObject> rewardInfoList) {
    // Kept alive through the flight: the window closes on the way.
    std::shared_ptr<IUIView> view = window.shared_from_this();
    UIManager::Instance().OpenUI<UIAnimate>();
    const bool ready = co_await UIManager::Instance().WaitUntilLoaded<UIAnimate>();
    UIAnimate* overlay = ready ? UIManager::Instance().GetUI<UIAnimate>() : nullptr;
    // Flights start before the window closes because Fly clones the window's cells, which may be
    // gone afterwards.
    if (UIAnimateCtrl* overlayView = overlay ? overlay->Ctrl() : nullptr)
        for (const RewardObject& rewardObject : rewardInfoList) PlayRewardFlyAnimate(*overlayView, rewardObject);
    if (view) view->Close();

    GuidePort& guide = GuidePort::Get();
    if (!guide.InGuide() && UIManager::Instance().IsLoaded<UIMain>() && MainLogic::Instance().mainState == MainLogic::STATE_HOME)
        guide.CheckGuide(true);
    RewardLogic::Instance().levelUp = false;
    // An overlay that could not open leaves nothing to wait for.
    if (!overlay) co_return;

    // A coin or gold flight is the longest, 1 s of movement plus 0.5 s of lingering, so 2 s leave
    // 0.5 s to spare before the overlay takes the copies with it.
    co_await engine::Delay(OVERLAY_MS);
    UIManager::Instance().CloseUI<UIAnimate>();
}

void RewardUiPortImpl::PlayRewardFlyAnimate(UIAnimateCtrl& overlay, const RewardObject& rewardObject) {
    const RewardInfo& reward = rewardObject.rewardInfo;
    switch (reward.rewardType) {
        case ConstReward::REWARD_CURRENCY:
            if (reward.rewardParam == ConstCurrency::CURRENCY_GOLD) return PlayFlyAnimateGold(overlay, rewardObject);
            if (reward.rewardParam == ConstCurrency::CURRENCY_COIN) return PlayFlyAnimateCoin(overlay, rewardObject);
            // Any other currency has no slot of its own here and leaves the switch for the default
            // flight, towards the player head.
            break;
        case ConstReward::REWARD_ITEM:
        case ConstReward::REWARD_EQUIP_ID: return PlayFlyAnimateItem(overlay, rewardObject);
        default: break;
    }
    PlayFlyAnimateDefault(overlay, rewardObject);
}

void RewardUiPortImpl::PlayFlyAnimateCoin(UIAnimateCtrl& overlay, const RewardObject& rewardObject) {
    Fly(overlay, rewardObject, MainSlot(&UIMainCtrl::coinPos), Landing::Currency);
}

void RewardUiPortImpl::PlayFlyAnimateGold(UIAnimateCtrl& overlay, const RewardObject& rewardObject) {
    Fly(overlay, rewardObject, MainSlot(&UIMainCtrl::goldPos), Landing::Currency);
}

void RewardUiPortImpl::PlayFlyAnimateItem(UIAnimateCtrl& overlay, const RewardObject& rewardObject) {
    std::optional<engine::Vec3> bag;
    if (overlay.bag) bag = overlay.bag->GetTransform().Position();
    Fly(overlay, rewardObject, bag, Landing::Item);
}

void RewardUiPortImpl::PlayFlyAnimateDefault(UIAnimateCtrl& overlay, const RewardObject& rewardObject) {
    Fly(overlay, rewardObject, MainSlot(&UIMainCtrl::headPos), Landing::Default);
}

void RewardUiPortImpl::RegisterPort() { RewardUiPort::Register(std::make_shared<RewardUiPortImpl>()); }

}  // namespace game
