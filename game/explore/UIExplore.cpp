/*
 * Runs the explore hub, whose icons lead to the mode windows, and registers the icon components
 * that layout files use. One table ties an icon's key to its gate, badge path and window name. On
 * load, SetUpIcons wires the icons and InitializeExplore sets up each badge and gate; a click
 * tests the gate and then opens the window found by key. RegisterExploreComponents supplies the
 * readers that fill icon fields from JSON, so it has to run before a layout with such icons is
 * read.
 */
#include "game/explore/UIExplore.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/explore/ExploreComponents.h"
#include "game/config/ConstFunctionality.h"
#include "game/explore/FeatureGateView.h"
#include "game/explore/UIDungeonMap.h"
#include "game/explore/UITrainMap.h"
#include "game/ui/RedDotRoot.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIWidgets.h"

namespace game {

namespace {

// The views point at string literals in the constant table, so they stay valid for the whole run.
struct Entry {
    std::string_view key;
    int32_t funcId;
    std::string_view badgePath;  // empty: no badge
    std::string_view window;
};

// The keys in the order they are compared; "Temple" has no gate and no badge.
constexpr Entry kEntries[] = {
    {"Train", ConstFunctionality::FUNC_EXPLORE_TRAIN, "Explore/Train", "UITrainMap"},
    {"Dungeon", ConstFunctionality::FUNC_EXPLORE_DUNGEON, "Explore/Dungeon", "UIDungeonMap"},
    {"Trial", ConstFunctionality::FUNC_EXPLORE_TRIAL, "Explore/Trial", "UITrial"},
    {"Mission", ConstFunctionality::FUNC_EXPLORE_MISSION, "Explore/Mission", "UIMission"},
    {"Temple", 0, "", "UITemple"},
};

// Null for an unknown key, which the callers treat as no gate, no badge and no window.
const Entry* EntryOf(const std::string& key) {
    for (const Entry& e : kEntries)
        if (e.key == key) return &e;
    return nullptr;
}

}  // namespace

int32_t ExploreIcon::GetFuncId() const {
    const Entry* entry = EntryOf(explore);
    return entry ? entry->funcId : 0;
}

void ExploreIcon::InitializeExplore() {
    const Entry* entry = EntryOf(explore);
    if (redDot && entry && !entry->badgePath.empty()) redDot->Bind(RedDotRoot::Instance().Path(entry->badgePath));
    const int32_t funcId = GetFuncId();
    // GetFuncId gives 0 both for "Temple" and for an unknown key; such an icon keeps the look its
    // layout gave it.
    if (funcId == 0 || !buttonExplore) return;
    ShowFeatureGate(funcId, buttonExplore->GetGameObject(), buttonExplore.Get(), lockObj.Get(), titleObj.Get());
}

// A refused gate ends the click before a window opens. With an unknown key nothing opens, but the
// hub's scrolling is still turned back on.
void ExploreIcon::OnClick() {
    if (!PassFeatureGate(GetFuncId())) return;
    if (const Entry* entry = EntryOf(explore)) UIManager::Instance().OpenUI(entry->window);
    ReenableScroll(hubScroll.Get());
}

// A cloned icon starts with references to the parts of its source, and Remap exchanges them for
// the clone's own. A new Ref field needs a line here, or the clone would act on the source's part.
// The key is a plain string and needs none.
void ExploreIcon::RemapReferences(const engine::CloneContext& context) {
    buttonExplore = context.Remap(buttonExplore);
    redDot = context.Remap(redDot);
    titleObj = context.Remap(titleObj);
    lockObj = context.Remap(lockObj);
    maskRect = context.Remap(maskRect);
    hubScroll = context.Remap(hubScroll);
}

// Sets the parts inside the icon only; hubScroll lies outside it and is passed to SetUpIcons on
// load.
void DecorateViewElement(ExploreIcon& icon) {
    const GatedIconParts parts = BuildGatedIconParts(icon.GetGameObject(), "buttonExplore");
    icon.buttonExplore = engine::Ref<StateButton>(parts.button);
    icon.titleObj = engine::Ref<engine::GameObject>(parts.titleObj);
    icon.lockObj = engine::Ref<engine::GameObject>(parts.lockObj);
    icon.maskRect = engine::Ref<engine::RectTransform>(parts.maskRect);
    icon.redDot = engine::Ref<RedDot>(parts.redDot);
}

void UIExploreCtrl::Bind(ViewBinder& b) {
    b(scrollRect, "scrollRect");
    // A template built from this declaration carries the keys itself; a layout file sets them.
    const std::pair<ExploreIcon**, const char*> icons[] = {
        {&iconTrain, "Train"}, {&iconDungeon, "Dungeon"}, {&iconTrial, "Trial"}, {&iconMission, "Mission"}, {&iconTemple, "Temple"}};
    for (auto [field, key] : icons) {
        // The part name is "icon" plus the key, so "Train" binds "iconTrain".
        b(*field, std::string("icon") + key);
        if (b.GetMode() == ViewBinder::Mode::Build && *field) (*field)->explore = key;
    }
}

UIExplore::UIExplore(std::shared_ptr<UIOpenUIParamBase> param) : UIIconMap("UIExplore", std::move(param)) {}

void UIExplore::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    // The member pointers let the shared helper work with this icon's own field names; the dungeon
    // map passes button and mapScroll in the same places.
    SetUpIcons<ExploreIcon>(ctrl.Get(), ctrl->scrollRect, &ExploreIcon::buttonExplore, &ExploreIcon::hubScroll,
                            &ExploreIcon::InitializeExplore);
    // The main screen shows its background again when its explore tab is left.
    if (auto* main = UIManager::Instance().GetUI<UIMain>(); main && main->Ctrl() && main->Ctrl()->background)
        main->Ctrl()->background->SetActive(false);
}

// "buttonExplore", "redDot", "titleObj", "lockObj", "maskRect" (paths) and "explore" (the key).
void RegisterExploreComponents() {
    // Stands above the guard, so it runs on each call, while the icon types below are registered
    // once.
    RegisterExploreWindowParts();
    static bool registered = false;
    if (registered) return;
    registered = true;
    using TR = engine::TemplateReader;
    auto& registry = engine::ComponentRegistry::Global();
    // "rootObj", "button", "redDot", "titleObj", "lockObj", "maskRect" (paths) and "func".
    auto readModeIcon = [](auto& icon, const engine::Json& j, TR& reader) {
        icon.rootObj = RefTo<engine::GameObject>(j, "rootObj", reader);
        icon.button = RefTo<StateButton>(j, "button", reader);
        icon.func = TR::String(j, "func");
        icon.redDot = RefTo<RedDot>(j, "redDot", reader);
        icon.titleObj = RefTo<engine::GameObject>(j, "titleObj", reader);
        icon.lockObj = RefTo<engine::GameObject>(j, "lockObj", reader);
        icon.maskRect = RefTo<engine::RectTransform>(j, "maskRect", reader);
    };
    // The shared reader is captured by copy, because the registered function is used after this
    // one has returned and a reference would dangle.
    registry.Register<TrainIcon>("TrainIcon", [readModeIcon](TrainIcon& icon, const engine::Json& j, TR& reader) {
        readModeIcon(icon, j, reader);
    });
    registry.Register<DungeonIcon>("DungeonIcon", [readModeIcon](DungeonIcon& icon, const engine::Json& j, TR& reader) {
        readModeIcon(icon, j, reader);
    });
    // Cannot share readModeIcon: its button and key go by other names, in the fields as in the
    // JSON, and it has no rootObj.
    registry.Register<ExploreIcon>(
        "ExploreIcon", [](ExploreIcon& icon, const engine::Json& j, TR& reader) {
            icon.buttonExplore = RefTo<StateButton>(j, "buttonExplore", reader);
            icon.explore = TR::String(j, "explore");
            icon.redDot = RefTo<RedDot>(j, "redDot", reader);
            icon.titleObj = RefTo<engine::GameObject>(j, "titleObj", reader);
            icon.lockObj = RefTo<engine::GameObject>(j, "lockObj", reader);
            icon.maskRect = RefTo<engine::RectTransform>(j, "maskRect", reader);
        });
}

}  // namespace game
