#pragma once
// The window manager: the one scene object that owns every screen window. Feature code opens
// a window by its class (OpenUI<UIHeroInfo>(param)); the manager keeps at most one window per
// class, loads its view without making the caller wait, places it in a layer by its priority
// and the order windows were opened in, hides windows that a full-screen window covers,
// closes windows singly or all at once, and offers the input blocker, the click effect and
// the screen-size watch.
//
// Layers: a window's canvas order is (priority, open order), priority first. While a layer's
// open windows have open orders below 100 the order is open order + priority × 100; once a
// long session has passed that, the layer's windows are numbered by rank instead, so a window
// never climbs into the layer above it. The top layer (blocker and effects) has order 10000,
// above every window.
//
// Input blocks are held by their holders: each block is a token (InputBlock) that lifts only
// that holder's block, and the blocker shows while any block of either kind is held. Logout
// lifts every block (ReleaseAllBlocks), so a sequence cut short never leaves the login
// screen under the blocker.
//
// Windows of subsystems that this layer cannot name are opened by class name, through the
// window registry (UIWindowRegistry); a name that is not registered is logged and skipped.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "engine/render/Camera.h"
#include "engine/scene/Ref.h"
#include "game/core/Events.h"
#include "game/core/InputBlock.h"
#include "game/core/LoadManager.h"
#include "game/core/MonoSingleton.h"
#include "game/ui/IUIView.h"
#include "game/ui/UIBase.h"
#include "game/ui/UIViewTemplates.h"

namespace game {

class ObjectPool;

class UIManager : public MonoSingleton<UIManager> {
public:
    static constexpr int TOP_LAYER_ORDER = 10000;
    static constexpr int64_t CLICK_EFFECT_MS = 2000;
    static constexpr std::string_view CLICK_EFFECT_ANIMATION = "animation";

    // Every open window by class name, from its creation to its close.
    std::map<std::string, std::shared_ptr<IUIView>, std::less<>> typeScreens;
    // The class names of open windows whose view has loaded.
    std::set<std::string, std::less<>> uiLoaded;
    // Counts every OpenUI; never reset in the process.
    int32_t uiOpenOrder = 0;
    engine::Ref<engine::Camera> uiCamera;
    engine::Ref<engine::GameObject> uiRoot;
    engine::Ref<engine::GameObject> maskBlock;
    engine::Ref<engine::GameObject> effects;
    engine::Ref<engine::GameObject> poolRoot;
    ScreenSize ScreenResolution{1242, 2208};

    // The class name a window type is known by.
    template <class T>
    static std::string NameOf() {
        return detail::ShortTypeName(typeid(T));
    }

    // Loads the root and the top layer under the manager and prepares the click-effect pool.
    engine::Task<void> InitUIRoot();

    // The open window of class T, made and its load started when none is open. Returns at
    // once. A window already open keeps its parameter and its open order.
    template <class T>
    T* OpenUI(std::shared_ptr<UIOpenUIParamBase> param = nullptr) {
        static_assert(std::is_base_of_v<UIViewBase, T>);
        IUIView* window = OpenWindow(NameOf<T>(), [&param] { return std::make_shared<T>(std::move(param)); });
        return AsWindow<T>(window);
    }
    // The same for a registered class name; null when the name is not registered.
    IUIView* OpenUI(std::string_view name, std::shared_ptr<UIOpenUIParamBase> param = nullptr);

    template <class T>
    T* GetUI() const {
        return AsWindow<T>(GetUI(NameOf<T>()));
    }
    IUIView* GetUI(std::string_view name) const;

    template <class T>
    bool IsLoaded() const {
        return IsLoaded(NameOf<T>());
    }
    bool IsLoaded(std::string_view name) const { return uiLoaded.find(name) != uiLoaded.end(); }

    // True on the first frame the window's view is loaded (at once when it is). False once no
    // window of the class is open any more, or its load ended without a view, so that no
    // caller waits for a view that cannot come.
    template <class T>
    engine::Task<bool> WaitUntilLoaded() {
        return WaitUntilLoaded(NameOf<T>());
    }
    engine::Task<bool> WaitUntilLoaded(std::string name);

    // Closes the open window of class T; false when none is open.
    template <class T>
    bool CloseUI() {
        return CloseUI(NameOf<T>());
    }
    bool CloseUI(std::string_view name);

    // Closes every open window whose class is not kept. A window that closes others as it
    // closes is fine: names already gone are skipped.
    void CloseAllUI(const std::vector<std::string>& keep = {});

    // Loads the template of every registered window into the catalogue, one at a time and
    // only in frames in which nothing else is loading, within the frames' work budget: a
    // window the player opens later finds its template read and built. Once per manager; no
    // work without a work budget (a host that steps its own frames).
    void PrepareWindowsAhead();
    bool PreparingWindows() const { return preparingWindows; }

    // Loads T's template into the catalogue without opening anything.
    template <class T>
    engine::Task<void> PreloadUI() {
        return PreloadTemplate(PrepareTemplate<T>());
    }
    // The same for a registered class name; a name not registered is logged and skipped.
    engine::Task<void> PreloadUI(std::string_view name);

    // Appends a template loading step (cost 50) for T's template.
    template <class T>
    void AddUILoader(LoaderList& loaders) {
        AddTemplateLoader(loaders, PrepareTemplate<T>());
    }
    void AddUILoader(LoaderList& loaders, std::string_view name);

    // The general block (sequences, reconnection) and the request layer's block.
    InputBlock BlockInteraction();
    InputBlock BlockInteractionNet();
    // Logout: every block of either kind lifts; the tokens still held then lift nothing.
    void ReleaseAllBlocks();
    bool IsBlocked() const { return !heldBlocks.empty(); }

    // A click effect at the mouse position, without waiting.
    void ClickEffect();
    // One click effect at `position` (screen pixels), recycled after 2000 ms.
    engine::Task<void> AddClickEffect(engine::Vec3 position);

    engine::Camera* GetUICamera() const { return uiCamera.Get(); }
    engine::Camera* UiCamera() const { return uiCamera.Get(); }
    engine::GameObject* GetEffectsRoot() const { return effects.Get(); }
    engine::Transform& GetUIRootTransform() const { return GetTransform(); }

    // Called by the window base while it loads and closes.
    void AddUI(IUIView& window);
    void OnLoadedUI(IUIView& window);
    void RemoveUI(IUIView& window);
    // Whether `window` is the open window of its class.
    bool Holds(const IUIView& window) const;
    // The class names of the open windows with a view, the one in front first.
    std::vector<std::string> OpenWindowNamesTopmostFirst() const;

    // The hiding pass: the topmost full-screen window and what is above it stay shown, the
    // windows below it (but those that always show) are hidden.
    void ProcessUIOnTop();

protected:
    void Init() override;
    void Update() override;

private:
    using Factory = std::function<std::shared_ptr<IUIView>()>;
    IUIView* OpenWindow(const std::string& name, const Factory& make);
    template <class T>
    static T* AsWindow(IUIView* window) {
        return window ? dynamic_cast<T*>(window) : nullptr;
    }
    template <class T>
    static std::string PrepareTemplate() {
        return UIViewTemplates::Prepare<typename T::CtrlType>(NameOf<T>());
    }
    engine::Task<void> PreloadTemplate(std::string address);
    static void AddTemplateLoader(LoaderList& loaders, std::string address);
    // Every open window with a view, topmost first.
    std::vector<std::shared_ptr<IUIView>> BoundWindowsTopmostFirst() const;
    // Canvas orders of every window with a view, from (priority, open order).
    void Relayer();
    InputBlock Block(bool net);
    void Unblock(uint64_t id);
    void ShowBlocker();
    void WatchScreen();
    void SpawnClickEffectOnPress();

    engine::Task<void> PrepareTemplates();
    // Some open window has no view yet and is still to get one, or one got its view in this
    // frame.
    bool WindowLoading() const;
    uint64_t viewBuiltFrame = 0;
    bool preparedWindows = false;
    bool preparingWindows = false;

    // The held blocks by id, each true when it is the request layer's.
    std::map<uint64_t, bool> heldBlocks;
    std::shared_ptr<ObjectPool> clickEffectPool;
};

}  // namespace game
