/*
 * Shows notices as pooled items, each driven by its own coroutine from spawn to recycling.
 * ShowText starts Float, which asks NextTarget for a height, adds the item to `messages`, waits,
 * and takes it out again before the exit animation. The coroutines share that list, and NextTarget
 * may retarget items whose coroutines are still waiting, so an item's targetY and moveAni can
 * change between its awaits.
 */
#include "game/ui/UIFloatMessage.h"

#include <algorithm>

#include "engine/anim/SceneTweens.h"
#include "engine/core/Tasks.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/EffectUtils.h"

namespace game {

namespace {
constexpr float kExitScale = 1.25f;
constexpr int64_t kParkDelayMs = 1000;  // after the exit, before the item goes back to the pool

int64_t Ms(float seconds) { return static_cast<int64_t>(seconds * 1000); }

// Clearing the handle as well as killing the tween leaves the item free to take a new move.
void StopMove(FloatMessage& item) {
    if (item.moveAni && item.moveAni->IsActive()) item.moveAni->Kill();
    item.moveAni = nullptr;
}
}  // namespace

void DecorateViewElement(FloatMessage& item) {
    engine::GameObject& object = item.GetGameObject();
    if (auto* rect = engine::RectOf(object)) {
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetSizeDelta({900, 90});
        rect->SetAnchoredPosition({0, 0});
    }
    auto& back = object.AddComponent<engine::Image>();
    back.color = {0, 0, 0, 0.6f};
    back.raycastTarget = false;
    auto& labelObject = object.CreateChild("textContent");
    auto& labelRect = labelObject.UseTransform<engine::RectTransform>();
    labelRect.SetAnchors({0, 0}, {1, 1});
    labelRect.SetSizeDelta({0, 0});
    auto& label = labelObject.AddComponent<engine::Label>();
    label.fontSize = 40;
    label.color = engine::Color::White();
    label.alignment = engine::TextAnchor::MiddleCenter;
    label.raycastTarget = false;
    item.textContent = &label;
    // The template stays inactive; Float activates each spawned item.
    object.SetActive(false);
}

void UIFloatMessage::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    messagePool = std::make_shared<ObjectPool>(ctrl->messageTemplate->GetGameObject(), &ctrl->GetTransform());
}

void UIFloatMessage::ShowText(const std::string& text) {
    // A notice that comes before the view has loaded is dropped, not queued.
    if (!ctrl || !messagePool) return;
    Float(std::static_pointer_cast<UIFloatMessage>(shared_from_this()), text).Forget();
}

// Call this before adding the new item, since the result is one `space` below the last entry.
float UIFloatMessage::NextTarget() {
    std::erase_if(messages, [](const engine::Ref<FloatMessage>& item) { return !item; });
    if (messages.empty()) return baseY;
    if (messages.front()->targetY < baseY) {
        // With baseY 489 and space 110, items left at 379 and 269 move to 489 and 379, and the new
        // one gets 269. A single item left at 269 rises only to 379, and the new one again gets
        // 269.
        const float top = std::min(baseY, messages.front()->targetY + space);
        for (size_t i = 0; i < messages.size(); ++i) {
            FloatMessage& item = *messages[i];
            item.targetY = top - space * static_cast<float>(i);
            StopMove(item);
            item.moveAni = engine::TweenLocalMoveY(item.GetTransform(), item.targetY, firstFloatTime);
        }
    }
    return messages.back()->targetY - space;
}

// `self` is held by the coroutine, so the window's fields stay valid across the waits even after
// it closes.
engine::Task<void> UIFloatMessage::Float(std::shared_ptr<UIFloatMessage> self, std::string text) {
    UIFloatMessageCtrl* view = self->ctrl.Get();
    if (!view) co_return;
    const engine::CancelToken lifetime = view->LifetimeToken();
    FloatMessage* spawned = self->messagePool->Spawn<FloatMessage>(&view->content->GetGameObject());
    if (!spawned) co_return;
    engine::Ref<FloatMessage> item(spawned);
    const float target = self->NextTarget();

    if (auto* label = item->textContent.Get()) label->SetText(text);
    engine::GameObject& object = item->GetGameObject();
    object.SetActive(true);
    item->moveAni = nullptr;
    item->targetY = target;
    auto& transform = item->GetTransform();
    // A reused item comes back from its exit enlarged and transparent, so scale, position and
    // alpha are all reset.
    transform.SetLocalScale({1, 1, 1});
    transform.SetLocalPosition({0, target - self->firstFloatDis, 0});
    EffectUtils::SetAlpha(object, 0);

    self->messages.push_back(item);
    EffectUtils::DoFade(object, 0, 1, self->firstFloatTime);
    item->moveAni = engine::TweenLocalMoveY(transform, target, self->firstFloatTime);

    co_await engine::Delay(Ms(self->firstFloatTime + self->stopTime), lifetime);
    if (!item) co_return;
    // Leaving the list first keeps a later NextTarget from pulling the departing item back into
    // the stack.
    std::erase(self->messages, item);
    // A stack move may still be running; it must stop before y is read, or it would compete with
    // the exit tween.
    StopMove(*item);
    const float y = item->GetTransform().LocalPosition().y;
    engine::TweenLocalMoveY(item->GetTransform(), y + self->endFloatDis, self->endFloatTime);
    engine::TweenScale(item->GetTransform(), kExitScale, self->endFloatTime);
    EffectUtils::DoFade(item->GetGameObject(), 1, 0, self->endFloatTime);

    co_await engine::Delay(Ms(self->endFloatTime) + kParkDelayMs, lifetime);
    if (!item) co_return;
    self->messagePool->Recycle(item->GetGameObject());
}

}  // namespace game
