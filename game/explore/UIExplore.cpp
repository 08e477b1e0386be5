#include "game/explore/UIExplore.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "game/config/ConstFunctionality.h"
#include "game/explore/FunctionalityLogic.h"
#include "game/ui/RedDotRoot.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIWidgets.h"
#include "game/ui/ViewElements.h"

namespace game {

namespace {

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

const Entry* EntryOf(const std::string& key) {
    for (const Entry& e : kEntries)
        if (e.key == key) return &e;
    return nullptr;
}

void Show(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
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
    if (funcId == 0 || !buttonExplore) return;
    auto& features = FunctionalityLogic::Instance();
    engine::GameObject& button = buttonExplore->GetGameObject();
    if (!features.IsDeployed(funcId)) {
        button.SetActive(false);
        return;
    }
    button.SetActive(true);
    const bool open = features.IsUnlock(funcId);
    Show(lockObj.Get(), !open);
    Show(titleObj.Get(), open);
    buttonExplore->enableState = open;
}

void ExploreIcon::OnClick() {
    const int32_t funcId = GetFuncId();
    if (funcId != 0 && !FunctionalityLogic::Instance().IsUnlockWithMessage(funcId)) return;
    if (const Entry* entry = EntryOf(explore)) UIManager::Instance().OpenUI(entry->window);
    if (auto* scroll = hubScroll.Get(); scroll && !scroll->IsEnabled()) scroll->SetEnabled(true);
}

void ExploreIcon::RemapReferences(const engine::CloneContext& context) {
    buttonExplore = context.Remap(buttonExplore);
    redDot = context.Remap(redDot);
    titleObj = context.Remap(titleObj);
    lockObj = context.Remap(lockObj);
    maskRect = context.Remap(maskRect);
    hubScroll = context.Remap(hubScroll);
}

void DecorateViewElement(ExploreIcon& icon) {
    engine::GameObject& root = icon.GetGameObject();
    auto part = [&root](const char* name) -> engine::GameObject& {
        auto& child = root.CreateChild(name);
        auto& rect = child.UseTransform<engine::RectTransform>();
        rect.SetAnchors({0, 0}, {1, 1});
        rect.SetSizeDelta({0, 0});
        return child;
    };
    auto& button = part("buttonExplore");
    button.AddComponent<engine::Image>();
    icon.buttonExplore = engine::Ref<StateButton>(&button.AddComponent<StateButton>());
    icon.titleObj = engine::Ref<engine::GameObject>(&part("titleObj"));
    icon.lockObj = engine::Ref<engine::GameObject>(&part("lockObj"));
    icon.maskRect = engine::Ref<engine::RectTransform>(engine::RectOf(part("maskRect")));
    auto& badge = root.CreateChild("redDot");
    badge.UseTransform<engine::RectTransform>();
    RedDot& dot = badge.AddComponent<RedDot>();
    DecorateViewElement(dot);
    icon.redDot = engine::Ref<RedDot>(&dot);
}

void UIExploreCtrl::Bind(ViewBinder& b) {
    b(scrollRect, "scrollRect");
    // A template built from this declaration carries the keys itself; a layout file sets them.
    const std::pair<ExploreIcon**, const char*> icons[] = {
        {&iconTrain, "Train"}, {&iconDungeon, "Dungeon"}, {&iconTrial, "Trial"}, {&iconMission, "Mission"}, {&iconTemple, "Temple"}};
    for (auto [field, key] : icons) {
        b(*field, std::string("icon") + key);
        if (b.GetMode() == ViewBinder::Mode::Build && *field) (*field)->explore = key;
    }
}

UIExplore::UIExplore(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIExplore", std::move(param)) {}

std::vector<ExploreIcon*> UIExplore::Icons() const {
    if (!ctrl) return {};
    return ctrl->GetGameObject().GetComponentsInChildren<ExploreIcon>(true);
}

ExploreIcon* UIExplore::GetByName(const std::string& name) const {
    for (ExploreIcon* icon : Icons())
        if (icon->explore == name) return icon;
    return nullptr;
}

void UIExplore::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    for (ExploreIcon* icon : Icons()) {
        icon->hubScroll = engine::Ref<engine::ScrollRect>(ctrl->scrollRect);
        if (icon->buttonExplore) {
            engine::Ref<ExploreIcon> self(icon);
            icon->buttonExplore->onClick.Add([self] {
                if (auto* i = self.Get()) i->OnClick();
            });
        }
        icon->InitializeExplore();
    }
    // The main screen shows its background again when its explore tab is left.
    if (auto* main = UIManager::Instance().GetUI<UIMain>(); main && main->Ctrl() && main->Ctrl()->background)
        main->Ctrl()->background->SetActive(false);
}

void UIExplore::FocusOn(const engine::Transform& transform) {
    engine::ScrollRect* scroll = ctrl ? ctrl->scrollRect : nullptr;
    if (!scroll || !scroll->content) return;
    const engine::Vec2 content = scroll->content->Size();
    const engine::Vec2 own = engine::RectOf(scroll->GetGameObject()) ? engine::RectOf(scroll->GetGameObject())->Size()
                                                                      : engine::Vec2{};
    const engine::Vec3 at = transform.LocalPosition();
    auto axis = [](float local, float whole, float view) {
        const float room = whole - view;
        return room > 0 ? std::clamp(local / room + 0.5f, 0.0f, 1.0f) : 0.5f;
    };
    scroll->SetNormalizedPosition(engine::Vec2{axis(at.x, content.x, own.x), axis(at.y, content.y, own.y)});
}

UIRect UIExplore::IconRect(const ExploreIcon& icon) const {
    return RectOfPart(icon.maskRect ? &icon.maskRect->GetGameObject() : nullptr);
}

UIRect UIExplore::GetMaskRect(const std::string& partName) {
    ExploreIcon* icon = GetByName(partName);
    if (!icon) return {};
    FocusOn(icon->GetGameObject().GetTransform());
    if (ctrl && ctrl->scrollRect) ctrl->scrollRect->SetEnabled(false);
    return IconRect(*icon);
}

UIRect UIExplore::GetCircleRect(const std::string& partName) {
    ExploreIcon* icon = GetByName(partName);
    return icon ? IconRect(*icon) : UIRect{};
}

// "buttonExplore", "redDot", "titleObj", "lockObj", "maskRect" (paths) and "explore" (the key).
void RegisterExploreComponents() {
    using TR = engine::TemplateReader;
    engine::ComponentRegistry::Global().Register<ExploreIcon>(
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
