#include "game/ui/UIBase.h"

#include <exception>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Log.h"
#include "engine/core/Tasks.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/config/ConstGuide.h"
#include "game/ui/UIContent.h"
#include "game/ui/GuidePort.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
void ReportToGuide(int32_t condition, const std::string& uiName) {
    GuidePort::Get().CheckNextStep(condition, uiName);
}
}  // namespace

UIViewBase::UIViewBase(std::string name, std::shared_ptr<UIOpenUIParamBase> param)
    : uiName(std::move(name)), openParam(std::move(param)) {}

void UIViewBase::Dispose() {
    if (engine::GameObject* root = panelRoot.Get()) engine::Destroy(root);
    panelRoot.Reset();
}

engine::Task<void> UIViewBase::LoadUI() {
    return LoadView(std::static_pointer_cast<UIViewBase>(shared_from_this()));
}

engine::Task<void> UIViewBase::LoadView(std::shared_ptr<UIViewBase> self) {
    self->closed = false;
    std::shared_ptr<const engine::ObjectTemplate> view;
    try {
        view = co_await engine::AssetCatalogue::Current().LoadTemplate(self->PrepareTemplate());
    } catch (...) {
        self->loadFailed = true;
        throw;
    }
    if (self->closed) co_return;
    // The view is built in one piece: in a frame whose work budget is spent it waits for the
    // next frame rather than lengthening this one.
    if (auto* host = engine::Engine::Current(); host && host->WorkBudgetSpent()) {
        co_await engine::ContinueWithinBudget();
        if (self->closed) co_return;
    }

    UIManager& manager = UIManager::Instance();
    engine::GameObject& root = engine::Scene::Current().Instantiate(view->Root(), &manager.GetGameObject());
    UICtrlBase* ctrl = self->TakeCtrl(root);
    if (!ctrl) {
        engine::DestroyImmediate(&root);
        self->loadFailed = true;
        throw ViewBindError(self->uiName + ": the template has no view component of the window's kind");
    }
    self->panelRoot = root;
    ctrl->SetWindow(self);
    self->UpdateLayoutLevel();
    manager.AddUI(*self);

    try {
        self->OnLoadSuccess();
    } catch (...) {
        engine::LogException(std::current_exception(), self->uiName + " after load");
    }
    // The after-load code may have closed the window.
    if (!manager.Holds(*self) || !self->panelRoot) co_return;
    manager.OnLoadedUI(*self);

    UIContent* adapter = ctrl->content ? ctrl->content->GetGameObject().GetComponent<UIContent>() : nullptr;
    if (!adapter) throw ViewBindError(self->uiName + ": the view's content object has no UIContent");
    adapter->Adjust();

    co_await engine::NextFrame();
    // A window closed in its first frame has already reported its close: it is not open.
    if (self->removed || !manager.Holds(*self)) co_return;
    ReportToGuide(ConstGuide::NEXT_STEP_UI_OPEN, self->uiName);
}

void UIViewBase::Close() {
    if (removed) return;
    removed = true;
    // The manager lets go of the window below; it lives to the end of this call.
    auto self = shared_from_this();
    try {
        OnClose();
    } catch (...) {
        engine::LogException(std::current_exception(), uiName + " on close");
    }
    UIManager::Instance().RemoveUI(*this);
    ReportToGuide(ConstGuide::NEXT_STEP_UI_CLOSE, uiName);
}

void UIViewBase::OnLoadSuccess() {
    UICtrlBase* ctrl = CtrlBase();
    if (!ctrl) return;
    // The view keeps the window alive, so the handler may hold the window itself.
    ctrl->Subscribe(Events::OnScreenResolutionChanged, [this](const ScreenSize& size) { UIAdapt(size); });
}

void UIViewBase::UpdateLayoutLevel() {
    UICtrlBase* ctrl = CtrlBase();
    engine::Canvas* canvas = ctrl ? ctrl->ctrlCanvas.Get() : nullptr;
    if (!canvas) return;
    if (engine::Camera* camera = UIManager::Instance().GetUICamera()) {
        canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
        canvas->worldCamera = camera;
    }
    canvas->pixelPerfect = true;
    canvas->overrideSorting = true;
    const int32_t priority = static_cast<int32_t>(ctrl->sceenPriority);
    canvas->sortingLayerID = priority;
    sortingLayer = priority;
    canvas->sortingOrder = openOrder + priority * 100;
}

engine::Vec2 UIViewBase::GetScreenPointFromWorldPosition(engine::Vec3 worldPosition) const {
    // The world space of the interface's canvases is the screen's pixel space, whichever
    // camera a canvas names.
    return {worldPosition.x, worldPosition.y};
}

UIRect UIViewBase::RectOfPart(const engine::GameObject* part, float widen, float heighten) const {
    if (!part) return {};
    const engine::RectTransform* rect = engine::RectOf(*part);
    // The middle of the drawn rectangle, wherever the part's pivot sits (a button anchored at
    // its parent's left has its pivot on its own left edge).
    engine::Vec3 middle = part->GetTransform().Position();
    if (rect) {
        const engine::Rect area = rect->WorldRect();
        middle.x = area.x + area.width / 2;
        middle.y = area.y + area.height / 2;
    }
    const engine::Vec2 at = GetScreenPointFromWorldPosition(middle);
    const engine::Vec2 size = rect ? rect->Size() : engine::Vec2{};
    return {at.x, at.y, size.x + widen, size.y + heighten};
}

}  // namespace game
