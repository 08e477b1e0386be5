/*
 * Keeps one window per class name in a map and takes each from creation through loading, layering
 * and hiding to its close. Opening registers the window first and then starts its load, which is
 * not waited for; the load reports back through AddUI, where the view is parented and ordered, and
 * OnLoadedUI, where the name is marked loaded. Closing runs through the window's own Close, and
 * RemoveUI takes it out of the map. Relayer gives canvas orders and ProcessUIOnTop decides which
 * canvases are enabled, both from the priority and open order of the windows. Apart from that,
 * held input blocks drive one blocker object, and the frame update watches the screen size and
 * presses.
 */
#include "game/ui/UIManager.h"

#include <algorithm>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Tasks.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SkeletonGraphic.h"
#include "game/core/AddressableLoader.h"
#include "game/core/ObjPoolManager.h"
#include "game/core/ObjectPool.h"
#include "game/ui/UIWindowRegistry.h"

namespace game {

namespace {
// Open order 42 in priority 3 gives canvas order 3 × 100 + 42 = 342.
constexpr int kLayerSpan = 100;  // canvas orders per priority

bool Contains(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Null when the window has no control yet or its canvas reference is empty, so callers test the
// result.
engine::Canvas* CanvasOf(const IUIView& window) {
    UICtrlBase* ctrl = window.CtrlBase();
    return ctrl ? ctrl->ctrlCanvas.Get() : nullptr;
}
}  // namespace

void UIManager::Init() { UIViewTemplates::RegisterComponents(); }

engine::Task<void> UIManager::InitUIRoot() {
    engine::Ref<UIManager> self(this);
    if (uiRoot) co_return;
    auto& catalogue = engine::AssetCatalogue::Current();
    const std::string base(UIViewTemplates::UI_BASE_ROOT);
    auto rootTemplate = co_await catalogue.LoadTemplate(base + "UIRoot.prefab");
    auto topTemplate = co_await catalogue.LoadTemplate(base + "UITop.prefab");
    // Both conditions are tested again after the waits: the manager may be gone, and a second call
    // that passed the first test meanwhile may already have built the root.
    if (!self || uiRoot) co_return;

    auto& scene = engine::Scene::Current();
    engine::GameObject& root = scene.Instantiate(rootTemplate->Root(), &GetGameObject());
    uiRoot = root;
    engine::GameObject& top = scene.Instantiate(topTemplate->Root(), &GetGameObject());
    if (auto* canvas = top.GetComponent<engine::Canvas>()) {
        canvas->overrideSorting = true;
        canvas->sortingOrder = TOP_LAYER_ORDER;
    }
    maskBlock = top.FindChild("Blocker");
    effects = top.FindChild("Effects");
    // Blocks may be taken before the blocker object exists, when ShowBlocker has nothing to
    // switch. This call brings the new object in line with the blocks held by now.
    ShowBlocker();
    if (auto* canvas = root.GetComponent<engine::Canvas>()) uiCamera = canvas->worldCamera;

    ObjectPool* pool = co_await ObjPoolManager::Instance().GetPool(base + "ClickEffect.prefab");
    if (!self) co_return;
    // Shares ownership of the pool. Without a pool, AddClickEffect returns without doing anything.
    clickEffectPool = pool ? pool->shared_from_this() : nullptr;

    auto& parked = scene.CreateObject("UIPoolRoot");
    parked.SetParent(&GetGameObject(), true);
    parked.AddComponent<engine::Canvas>().SetEnabled(false);
    poolRoot = parked;
}

// The counter rises on each call, even when the window is already open, so open orders can have
// gaps. For an open window `make` is not run, and a parameter it carries is not delivered.
IUIView* UIManager::OpenWindow(const std::string& name, const Factory& make) {
    ++uiOpenOrder;
    if (auto it = typeScreens.find(name); it != typeScreens.end()) {
        IUIView& open = *it->second;
        // A window still loading has no root and is returned as it is. One with a view may have
        // been disabled by a hiding pass, so its canvas is enabled again, and a full-screen one
        // also repeats the pass.
        if (open.PanelRoot()) {
            if (engine::Canvas* canvas = CanvasOf(open); canvas && !canvas->IsEnabled()) canvas->SetEnabled(true);
            if (UICtrlBase* ctrl = open.CtrlBase(); ctrl && ctrl->hideOtherScreenWhenThisOnTop) ProcessUIOnTop();
        }
        return &open;
    }
    std::shared_ptr<IUIView> window = make();
    if (!window) return nullptr;
    if (window->UIName() != name)
        engine::LogError("window class {} names itself \"{}\"; its template is looked up by that name", name,
                         window->UIName());
    // Registration and the open order come before the load starts, because AddUI and OnLoadedUI
    // rely on both: Relayer sorts by the order, and Holds finds the window by its UIName, which
    // therefore has to equal the key.
    typeScreens[name] = window;
    window->SetOpenOrder(uiOpenOrder);
    window->LoadUI().Forget();
    return window.get();
}

IUIView* UIManager::OpenUI(std::string_view name, std::shared_ptr<UIOpenUIParamBase> param) {
    const auto* entry = UIWindowRegistry::Instance().Find(name);
    if (!entry) {
        engine::LogWarning("window {} is not part of this build; not opened", name);
        return nullptr;
    }
    return OpenWindow(entry->name, [&] { return entry->make(std::move(param)); });
}

IUIView* UIManager::GetUI(std::string_view name) const {
    auto it = typeScreens.find(name);
    return it == typeScreens.end() ? nullptr : it->second.get();
}

// Compares the instance, not just the name, so a closed window does not pass for a newer one of
// the same class.
bool UIManager::Holds(const IUIView& window) const { return GetUI(window.UIName()) == &window; }

bool UIManager::WindowLoading() const {
    // The frame in which AddUI took in a view still counts as loading, although that window has
    // its root by then.
    if (const engine::Engine* host = engine::Engine::Current(); host && host->FrameCount() == viewBuiltFrame) return true;
    // Failed and closed windows are left out because they may never get a root; counting them
    // would keep PrepareTemplates waiting.
    for (const auto& [name, window] : typeScreens)
        if (!window->PanelRoot() && !window->LoadFailed() && !window->Closed()) return true;
    return false;
}

// The name is taken by value because the coroutine outlives the caller's string. The wait follows
// the name and not one instance, and it also ends when the manager is gone, so the result is
// worked out afresh afterwards.
engine::Task<bool> UIManager::WaitUntilLoaded(std::string name) {
    engine::Ref<UIManager> self(this);
    co_await engine::WaitUntil([self, name] {
        const UIManager* manager = self.Get();
        if (!manager || manager->IsLoaded(name)) return true;
        const IUIView* window = manager->GetUI(name);
        return !window || window->LoadFailed();
    });
    co_return self && self->IsLoaded(name);
}

bool UIManager::CloseUI(std::string_view name) {
    auto it = typeScreens.find(name);
    if (it == typeScreens.end()) return false;
    // Close can lead to RemoveUI, which erases the map's share; this copy keeps the window alive
    // until Close returns.
    std::shared_ptr<IUIView> window = it->second;
    window->Close();
    return true;
}

void UIManager::CloseAllUI(const std::vector<std::string>& keep) {
    // Closing erases from the map and would invalidate an iterator over it, so the names are
    // copied first and each is looked up again. A window of a new name opened during the loop
    // stays open.
    std::vector<std::string> names;
    names.reserve(typeScreens.size());
    for (const auto& [name, window] : typeScreens) names.push_back(name);
    for (const auto& name : names) {
        if (Contains(keep, name)) continue;
        auto it = typeScreens.find(name);
        if (it == typeScreens.end()) continue;
        std::shared_ptr<IUIView> window = it->second;
        window->Close();
    }
}

engine::Task<void> UIManager::PreloadTemplate(std::string address) {
    co_await engine::AssetCatalogue::Current().LoadTemplate(std::move(address));
}

// Not a coroutine itself: the view `name` is used up before the return, and only an owned address
// goes into the waiting task.
engine::Task<void> UIManager::PreloadUI(std::string_view name) {
    const auto* entry = UIWindowRegistry::Instance().Find(name);
    if (!entry) {
        engine::LogWarning("window {} is not part of this build; not preloaded", name);
        return engine::CompletedTask();
    }
    return PreloadTemplate(entry->prepareTemplate());
}

void UIManager::PrepareWindowsAhead() {
    if (preparedWindows) return;
    engine::Engine* host = engine::Engine::Current();
    // Leaves before the flag is set, so a call made without a work budget does not use up the
    // single run.
    if (!host || host->WorkBudgetMs() <= 0) return;
    preparedWindows = true;
    PrepareTemplates().Forget();
}

engine::Task<void> UIManager::PrepareTemplates() {
    engine::Ref<UIManager> self(this);
    preparingWindows = true;
    auto& catalogue = engine::AssetCatalogue::Current();
    // Ties the waits below to the manager's life; the tests of `self` after them keep the loop
    // from going on without it.
    const auto lifetime = LifetimeToken();
    // What is asked for in the frame that begins the preparing goes first.
    co_await engine::NextFrame(lifetime);
    if (!self) co_return;
    for (const std::string& name : UIWindowRegistry::Instance().Names()) {
        // What the player asked for loads first, and a frame that builds a window's view is
        // left to it.
        co_await engine::WaitUntil([this, &catalogue] { return catalogue.LoadsInFlight() == 0 && !WindowLoading(); }, lifetime);
        if (!self) co_return;
        // Looked up after the wait, so no registry pointer is held across it.
        const auto* entry = UIWindowRegistry::Instance().Find(name);
        if (!entry) continue;
        // A template that fails to load costs only its own window; the loop goes on with the next
        // name.
        try {
            co_await catalogue.LoadTemplate(entry->prepareTemplate());
        } catch (const std::exception& e) {
            // Said again when the window opens.
            engine::LogInfo("window {} not prepared ahead: {}", name, e.what());
        }
        if (!self) co_return;
    }
    preparingWindows = false;
}

void UIManager::AddTemplateLoader(LoaderList& loaders, std::string address) {
    loaders.push_back(std::make_shared<AddressableLoader<engine::ObjectTemplate>>(std::move(address)));
}

void UIManager::AddUILoader(LoaderList& loaders, std::string_view name) {
    const auto* entry = UIWindowRegistry::Instance().Find(name);
    if (!entry) {
        engine::LogWarning("window {} is not part of this build; no loading step", name);
        return;
    }
    AddTemplateLoader(loaders, entry->prepareTemplate());
}

// Called once the view's root exists; without a root it does nothing. Relayer comes last and
// reorders the windows that have both a root and a canvas, this one included.
void UIManager::AddUI(IUIView& window) {
    engine::GameObject* root = window.PanelRoot();
    if (!root) return;
    if (const engine::Engine* host = engine::Engine::Current()) viewBuiltFrame = host->FrameCount();
    root->SetParent(&GetGameObject(), false);
    auto& transform = root->GetTransform();
    transform.SetLocalPosition({0, 0, 0});
    transform.SetLocalScale({1, 1, 1});
    transform.SetLocalRotation(0);
    std::string name = root->Name();
    // Erases the seven characters of the suffix, so "UIBag(Clone)" becomes "UIBag".
    if (auto at = name.find("(Clone)"); at != std::string::npos) name.erase(at, 7);
    root->SetName(std::move(name));
    Relayer();
}

void UIManager::OnLoadedUI(IUIView& window) {
    // A window closed or replaced while it was loading is not the held one, and must not mark the
    // name as loaded for its successor.
    if (Holds(window)) uiLoaded.insert(window.UIName());
}

// The erase may drop the map's share of `window`, which is still used below, so the caller has to
// keep it alive, as CloseUI and CloseAllUI do.
void UIManager::RemoveUI(IUIView& window) {
    if (auto it = typeScreens.find(window.UIName()); it != typeScreens.end() && it->second.get() == &window) {
        typeScreens.erase(it);
        uiLoaded.erase(window.UIName());
    }
    // Closed before its view came: there is nothing to dispose of or reorder, so only the flag is
    // set, which WindowLoading reads too.
    if (!window.PanelRoot()) {
        window.SetClosed(true);
        return;
    }
    UICtrlBase* ctrl = window.CtrlBase();
    // Read before Dispose, since the control belongs to the view being disposed of. The hiding
    // pass runs after the removal, so it sees only the windows that remain.
    const bool hidesOthers = ctrl && ctrl->hideOtherScreenWhenThisOnTop;
    window.Dispose();
    Relayer();
    if (hidesOthers) ProcessUIOnTop();
}

std::vector<std::string> UIManager::OpenWindowNamesTopmostFirst() const {
    std::vector<std::string> names;
    for (const auto& window : BoundWindowsTopmostFirst()) names.push_back(window->UIName());
    return names;
}

std::vector<std::shared_ptr<IUIView>> UIManager::BoundWindowsTopmostFirst() const {
    std::vector<std::shared_ptr<IUIView>> list;
    for (const auto& [name, window] : typeScreens)
        if (window->PanelRoot() && window->CtrlBase()) list.push_back(window);
    // Higher priority comes first, and within one priority the window opened last. The shared
    // pointers keep the windows alive while the caller works through the list.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        if (a->SortingLayer() != b->SortingLayer()) return a->SortingLayer() > b->SortingLayer();
        return a->OpenOrder() > b->OpenOrder();
    });
    return list;
}

void UIManager::ProcessUIOnTop() {
    const auto list = BoundWindowsTopmostFirst();
    if (list.empty()) return;
    auto isEnabled = [](const IUIView& w) {
        const engine::Canvas* canvas = CanvasOf(w);
        return canvas && canvas->IsEnabled();
    };
    auto enable = [](const IUIView& w, bool value) {
        if (engine::Canvas* canvas = CanvasOf(w)) canvas->SetEnabled(value);
    };
    // The list's size stands for "no full-screen window". Otherwise this is the index of the one
    // nearest the front.
    size_t firstHider = list.size();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i]->CtrlBase()->hideOtherScreenWhenThisOnTop) {
            firstHider = i;
            break;
        }
    }
    size_t index = 0;
    // With popup A over full-screen B over C, firstHider is 1: B is enabled, A is left as it is,
    // and the last loop disables C unless it always shows.
    if (firstHider < list.size() && firstHider > 0) {
        enable(*list[firstHider], true);
        index = firstHider;
    } else {
        // The topmost window hides the rest, or none does: the first hidden window from the
        // top (as the windows stood before this pass) is shown again and hides what lies below.
        // A window always shown (the floating messages over every layer) hides nothing: with
        // every canvas enabled the first other window from the top is the one kept, not the
        // floating message that happens to be over it.
        const auto hidden = std::find_if(list.begin(), list.end(), [&](const auto& w) { return !isEnabled(*w); });
        // When full-screen F has closed over A and B, both hidden, A is found at index 0 and shown
        // while B stays hidden. When F has just opened over visible A and B, nothing is hidden,
        // index stays 0 at F, and both are disabled.
        if (hidden != list.end())
            index = static_cast<size_t>(hidden - list.begin());
        else
            while (index + 1 < list.size() && list[index]->CtrlBase()->alwaysShow) ++index;
        // No window left: nothing to show (the pass runs when the last full-screen one closes).
        if (firstHider == 0 && !list.empty()) enable(*list[0], true);
        if (!list.empty()) enable(*list[index], true);
    }
    for (size_t i = index + 1; i < list.size(); ++i)
        if (!list[i]->CtrlBase()->alwaysShow) enable(*list[i], false);
}

void UIManager::Relayer() {
    std::map<int32_t, std::vector<IUIView*>> layers;
    for (const auto& [name, window] : typeScreens)
        if (window->PanelRoot() && CanvasOf(*window)) layers[window->SortingLayer()].push_back(window.get());
    for (auto& [layer, windows] : layers) {
        std::stable_sort(windows.begin(), windows.end(),
                         [](const IUIView* a, const IUIView* b) { return a->OpenOrder() < b->OpenOrder(); });
        // The windows are sorted by ascending open order, so the last and first bound the range.
        // In priority 2, orders 98 and 99 give 298 and 299; once a window with order 100 joins
        // them, the three are ranked 200, 201 and 202.
        const bool ordersFit = windows.back()->OpenOrder() < kLayerSpan && windows.front()->OpenOrder() >= 0;
        // Limits the priority to 0 through 99, so with a slot of at most 99 the highest order is
        // 9999, just under the top layer.
        const int32_t priority = std::clamp(layer, 0, TOP_LAYER_ORDER / kLayerSpan - 1);
        for (size_t rank = 0; rank < windows.size(); ++rank) {
            const int32_t slot =
                ordersFit ? windows[rank]->OpenOrder() : std::min<int32_t>(static_cast<int32_t>(rank), kLayerSpan - 1);
            CanvasOf(*windows[rank])->sortingOrder = std::min(priority * kLayerSpan + slot, TOP_LAYER_ORDER - 1);
        }
    }
}

InputBlock UIManager::Block(bool net) {
    // Ids are never reused in the process, so a token outliving its manager (or a logout)
    // cannot lift a block taken since.
    static uint64_t lastId = 0;
    const uint64_t id = ++lastId;
    engine::LogInfo("{}", net ? "BlockInteractionNet" : "BlockInteraction");
    heldBlocks.emplace(id, net);
    ShowBlocker();
    // The token carries only the id, not the manager, and asks for the instance when it lifts, so
    // it may outlive the manager.
    return InputBlock([id] {
        if (HasInstance()) Instance().Unblock(id);
    });
}

void UIManager::Unblock(uint64_t id) {
    auto it = heldBlocks.find(id);
    // An unknown id is normal: after ReleaseAllBlocks, tokens still held arrive here with ids that
    // are already gone.
    if (it == heldBlocks.end()) return;
    engine::LogInfo("{}", it->second ? "UnblockInteractionNet" : "UnblockInteraction");
    heldBlocks.erase(it);
    ShowBlocker();
}

InputBlock UIManager::BlockInteraction() { return Block(false); }
InputBlock UIManager::BlockInteractionNet() { return Block(true); }

void UIManager::ReleaseAllBlocks() {
    if (heldBlocks.empty()) return;
    engine::LogInfo("every input block lifted ({} held)", heldBlocks.size());
    heldBlocks.clear();
    ShowBlocker();
}

void UIManager::ShowBlocker() {
    // Does nothing until InitUIRoot has found the blocker. The state comes from the whole set of
    // blocks, so lifting one leaves the blocker up while another is held.
    if (engine::GameObject* blocker = maskBlock.Get()) blocker->SetActive(IsBlocked());
}

void UIManager::ClickEffect() {
    const engine::Vec2 at = engine::Input::Current().MousePosition();
    AddClickEffect({at.x, at.y, 0}).Forget();
}

engine::Task<void> UIManager::AddClickEffect(engine::Vec3 position) {
    // The local share keeps the pool alive through the delay, even if the manager goes. Nothing
    // after the delay touches a member.
    std::shared_ptr<ObjectPool> pool = clickEffectPool;
    engine::GameObject* parent = effects.Get();
    if (!pool || !parent) co_return;
    engine::GameObject& effect = pool->Spawn(parent);
    effect.GetTransform().SetPosition({position.x, position.y, 0});
    if (auto* figure = effect.GetComponentInChildren<engine::SkeletonGraphic>())
        if (auto* state = figure->State()) state->SetAnimation(0, CLICK_EFFECT_ANIMATION, false);
    // The effect may be destroyed during the delay, so it is held by a reference that is tested
    // before recycling.
    engine::Ref<engine::GameObject> spawned(effect);
    co_await engine::Delay(CLICK_EFFECT_MS);
    if (engine::GameObject* live = spawned.Get())
        if (auto* pooled = live->GetComponent<PooledObject>()) pooled->Recycle();
}

void UIManager::Update() {
    WatchScreen();
    SpawnClickEffectOnPress();
}

void UIManager::WatchScreen() {
    engine::Engine* host = engine::Engine::Current();
    if (!host) return;
    const auto& screen = engine::Screen::Of(*host);
    const ScreenSize now{screen.PixelWidth(), screen.PixelHeight()};
    if (now == ScreenResolution) return;
    // Stored before the event fires, so handlers that read the field see the new size. The first
    // update fires too, unless the screen happens to match the initial 1242 by 2208.
    ScreenResolution = now;
    Events::OnScreenResolutionChanged.Fire(now);
}

void UIManager::SpawnClickEffectOnPress() {
    const auto& input = engine::Input::Current();
    // The mouse is consulted only while there is no touch, so a press reported as both gives one
    // effect. With several fingers down, only the first touch counts, in the frame it begins.
    if (input.TouchCount() == 0) {
        if (input.GetMouseButtonDown(0)) ClickEffect();
        return;
    }
    auto first = input.GetTouch(0);
    if (first && first->phase == engine::TouchPhase::Began)
        AddClickEffect({first->position.x, first->position.y, 0}).Forget();
}

}  // namespace game
