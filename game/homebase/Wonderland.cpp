/*
 * Builds the home-base map as a scene and runs the focus shown over one building. Start launches a
 * task that sets down buildings, then plain objects, spread over several frames, then builds the
 * walk graph, subscribes to level changes and places the walkers, who need that graph. Each
 * object's depth comes from its height on the map. Selecting a building or showing its level-up
 * puts a copy of it in front of the dimmed map, and ClearOp takes it away. A serial number, raised
 * whenever a focus begins or ends, lets a delayed level-up show notice that it has been replaced.
 */
#include "game/homebase/Wonderland.h"

#include <algorithm>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/config/ConstGuide.h"
#include "game/config/ConstWonderland.h"
#include "game/config/PropBuilding.h"
#include "game/config/PropHero.h"
#include "game/config/PropWonderlandObject.h"
#include "game/core/Events.h"
#include "game/core/ObjPoolManager.h"
#include "game/core/Paths.h"
#include "game/homebase/BuildingIcon.h"
#include "game/playerui/PlayerViewElements.h"
#include "game/homebase/Cloud.h"
#include "game/homebase/UIWonderland.h"
#include "game/homebase/WonderlandCharacter.h"
#include "game/homebase/WonderlandControl.h"
#include "game/homebase/WonderlandDataManager.h"
#include "game/homebase/HomeBaseHeroPort.h"
#include "game/homebase/WonderlandLogic.h"
#include "game/session/AccountLogic.h"
#include "game/homebase/UIBuildingAppearance.h"
#include "game/homebase/UIWonderlandShop.h"
#include "game/ui/GuidePort.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIWidgets.h"

namespace game {

namespace {

float LayoutT(float y) { return std::clamp((y - Wonderland::minY) / (Wonderland::maxY - Wonderland::minY), 0.0f, 1.0f); }

}  // namespace

// Ties the component names used in the templates to their classes and to the code that fills their
// fields. It has to run before a template holding these components is instantiated.
void RegisterHomebaseComponents() {
    using TR = engine::TemplateReader;
    // The building templates hold the shared widgets (state holders, badges, world buttons),
    // the floating reward text the player's reward widgets.
    RegisterUIWidgetComponents();
    RegisterPlayerWidgetComponents();
    auto& r = engine::ComponentRegistry::Global();
    r.Register<Wonderland>("Wonderland", [](Wonderland& w, const engine::Json& j, TR& reader) {
        w.objects = RefTo<engine::GameObject>(j, "objects", reader);
        w.maskState = RefTo<CompositeStateHolder>(j, "maskState", reader);
        w.levelUpEffect = RefTo<engine::GameObject>(j, "levelUpEffect", reader);
    });
    r.Register<WonderlandControl>("WonderlandControl", [](WonderlandControl& c, const engine::Json& j, TR& reader) {
        // The template refers to a game object while the control keeps its transform, so a missing
        // reference leaves content as it was.
        if (engine::GameObject* content = RefTo<engine::GameObject>(j, "content", reader).Get())
            c.content = &content->GetTransform();
        // Read as a three-part vector; z is dropped.
        const engine::Vec3 size = TR::Vector(j, "contentRectSize", {0, 0, 0});
        c.contentRectSize = {size.x, size.y};
        // This and the next three reads pass the field's present value as the fallback, so a
        // template that leaves out a setting keeps the class's own default.
        c.inertia = TR::Bool(j, "inertia", c.inertia);
        c.decelerationRate = TR::Float(j, "decelerationRate", c.decelerationRate);
        c.MIN_SCALE = TR::Float(j, "minScale", c.MIN_SCALE);
        c.MAX_SCALE = TR::Float(j, "maxScale", c.MAX_SCALE);
    });
    r.Register<BuildingIcon>("BuildingIcon", [](BuildingIcon& icon, const engine::Json& j, TR& reader) {
        icon.textName = RefTo<engine::TextMesh>(j, "textName", reader);
        icon.textLevel = RefTo<engine::TextMesh>(j, "textLevel", reader);
        icon.buildingControl = RefTo<BuildingControl>(j, "buildingControl", reader);
        icon.titleObj = RefTo<engine::GameObject>(j, "titleObj", reader);
        icon.imageRoot = RefTo<engine::GameObject>(j, "imageRoot", reader);
        icon.redDot = RefTo<RedDot>(j, "redDot", reader);
    });
    r.Register<BuildingControl>("BuildingControl", [](BuildingControl& c, const engine::Json& j, TR& reader) {
        c.state = RefTo<CompositeStateHolder>(j, "state", reader);
        c.buttonReceive = RefTo<SpriteStateButton>(j, "buttonReceive", reader);
        c.buttonLevelUp = RefTo<SpriteStateButton>(j, "buttonLevelUp", reader);
        c.buttonBuild = RefTo<SpriteStateButton>(j, "buttonBuild", reader);
        c.buttonAppearance = RefTo<SpriteStateButton>(j, "buttonAppearance", reader);
        c.imageProduct = RefTo<engine::SpriteRenderer>(j, "imageProduct", reader);
        c.floatPoint = RefTo<engine::GameObject>(j, "floatPoint", reader);
        c.redDotLevelUp = RefTo<RedDot>(j, "redDotLevelUp", reader);
        c.redDotBuild = RefTo<RedDot>(j, "redDotBuild", reader);
    });
    r.Register<WonderlandCharacter>("WonderlandCharacter", [](WonderlandCharacter& w, const engine::Json& j, TR& reader) {
        w.bodyRoot = RefTo<engine::GameObject>(j, "bodyRoot", reader);
    });
    r.Register<CharacterAsset>("CharacterAsset", [](CharacterAsset& a, const engine::Json& j, TR& reader) {
        a.body = RefTo<engine::SkeletonAnimation>(j, "body", reader);
    });
    r.Register<Cloud>("Cloud");
    // The lists and cells of the home base's windows.
    UIWonderlandShop::RegisterComponents();
    UIBuildingAppearance::RegisterComponents();
}

// Surface objects lie between -2 and -98 and all other types between -100 and -300, so the two
// bands cannot overlap, whatever the heights. At y = 0 a surface object gets -50 and a building
// -200. Changing the bounds in the header must keep the bands apart, and FOCUS_Z beyond both.
float Wonderland::GetLayoutZ(float y, int32_t type) {
    const float t = LayoutT(y);
    if (type == ConstWonderland::WOBJ_TYPE_SURFACE) return minSurfaceZ + (maxSurfaceZ - minSurfaceZ) * t;
    return minZ + (maxZ - minZ) * t;
}

float Wonderland::GetLayoutZ(float y) { return GetLayoutZ(y, ConstWonderland::WOBJ_TYPE_BUILDING); }

// Recomputes depth from the object's present local y and leaves x and y alone, so it has to be
// called again after the object moves up or down.
void Wonderland::LayoutObject(engine::GameObject& obj, int32_t type) {
    auto& t = obj.GetTransform();
    const engine::Vec3 p = t.LocalPosition();
    t.SetLocalPosition({p.x, p.y, GetLayoutZ(p.y, type)});
}

// Sorts the ids into three lists, best quality first, and draws from each until MAX_WALKERS is
// reached. With 4 heroes of quality 3 and 30 of quality 2, all 4 are taken, then 16 at random from
// the second list, and quality 1 gets no place. Ids without a config row are skipped. Repetition
// is avoided by list position, so an id given twice could be chosen twice.
std::vector<int32_t> Wonderland::ChooseWalkers(const std::vector<int32_t>& heroIds, engine::Random& random) {
    std::vector<int32_t> byQuality[3];
    for (int32_t id : heroIds)
        if (const PropHero* hero = PropHero::Get(id))
            if (hero->quality >= 1 && hero->quality <= 3) byQuality[3 - hero->quality].push_back(id);
    std::vector<int32_t> chosen;
    for (auto& list : byQuality) {
        // A partial shuffle draws without repetition.
        for (size_t i = 0; i < list.size() && chosen.size() < MAX_WALKERS; ++i) {
            // Picks from the part not yet drawn, counting on Range to leave out its upper bound:
            // with 5 ids and i = 2 the offset is 0 to 2, so j is 2 to 4. The swap then moves the
            // pick out of the remaining part.
            const auto j = i + static_cast<size_t>(random.Range(0, static_cast<int32_t>(list.size() - i)));
            std::swap(list[i], list[j]);
            chosen.push_back(list[i]);
        }
    }
    return chosen;
}

void Wonderland::Awake() {
    // The object layer, the mask, the level-up effect and the map control with its extent are
    // the scene template's.
    if (!objects) engine::LogError("home-base scene: the template gives no object layer");
    // Lets the logic, which outlives the scene, ask for one building's appearance to be reloaded.
    // The hook holds a Ref instead of a bare pointer so that it can test whether the scene object
    // still exists; a slot without an icon is ignored.
    auto& logic = WonderlandLogic::Instance();
    const engine::Ref<Wonderland> self(this);
    logic.reloadAppearance = [self](int32_t pos) -> engine::Task<void> {
        if (!self) co_return;
        if (BuildingIcon* icon = self->GetBuildingIcon(pos)) co_await icon->LoadAppearance();
    };
}

// Nobody awaits the build, so it is tied to this component's lifetime token, which stops it when
// the scene goes.
void Wonderland::Start() { LoadAll(LifetimeToken()).Forget(); }

void Wonderland::OnDestroy() {
    WonderlandLogic::Instance().reloadAppearance = nullptr;
    GameComponent::OnDestroy();
}

WonderlandControl* Wonderland::Control() const { return GetGameObject().GetComponent<WonderlandControl>(); }

// The order matters: icons and path nodes must exist before level changes are listened to and
// walkers are placed, and loaded is set before the tutorial is told, so a step that asks Loaded()
// at that moment gets true.
engine::Task<void> Wonderland::LoadAll(engine::CancelToken token) {
    if (levelUpEffect) levelUpEffect->SetActive(false);
    try {
        co_await LoadFrom(WonderlandLogic::Instance().mapData, token);
    } catch (const engine::OperationCanceled&) {
        co_return;  // the scene went while it was being built
    }
    // LoadFrom can also return quietly on cancellation, without throwing, so the token is tested
    // again before the scene is touched.
    if (token.IsCancellationRequested()) co_return;
    Subscribe(Events::OnBuildingLevelChanged, [this] { OnBuildingLevelChanged(); });
    PlaceCharacters();
    loaded = true;
    GuidePort::Get().CheckNextStep(ConstGuide::NEXT_STEP_WONDERLAND_LOADED, std::string());
}

// mapData is held by reference across the frame yields, so it must stay alive and unchanged until
// the task ends. Icons appear one by one meanwhile: GetBuildingIcon returns null for a slot not
// yet reached, and the walk graph comes last.
engine::Task<void> Wonderland::LoadFrom(const MapData& mapData, engine::CancelToken token) {
    buildingIcons.clear();
    int32_t counter = 0;
    // True after every OBJECTS_PER_FRAME-th record, then the count starts again. 25 records give
    // yields after the 11th and the 22nd, so two in all. Records that failed to load count too.
    auto yield = [&]() -> bool {
        const bool due = counter >= OBJECTS_PER_FRAME - 1;
        counter = due ? 0 : counter + 1;
        return due;
    };
    // Buildings, then plain objects, counted together.
    const size_t total = mapData.buildings.size() + mapData.commonObjs.size();
    for (size_t i = 0; i < total; ++i) {
        // One index runs over both lists: with 8 buildings, i = 8 is the first plain object.
        if (i < mapData.buildings.size())
            co_await LoadBuilding(mapData.buildings[i], token);
        else
            co_await LoadCommonObj(mapData.commonObjs[i - mapData.buildings.size()], token);
        if (token.IsCancellationRequested()) co_return;
        if (yield()) {
            ++framesYielded;
            co_await engine::NextFrame(token);
        }
    }
    if (!token.IsCancellationRequested()) LoadPathNodes(mapData);
}

// Loads a template and sets an instance of it under the object layer at the depth for its type.
// Returns null if the load failed, the task was cancelled or the layer is gone, so callers must
// test the result.
engine::Task<engine::GameObject*> Wonderland::Place(const std::string& address, float x, float y, int32_t type,
                                                    engine::CancelToken token) {
    std::shared_ptr<const engine::ObjectTemplate> tpl;
    try {
        tpl = co_await engine::AssetCatalogue::Current().LoadTemplate(address);
    } catch (const std::exception& e) {
        // The rest of the map is still built.
        engine::LogError("home-base template {}: {}", address, e.what());
    }
    // The scene may have gone while the template was loading, so this test has to come before
    // GetScene() or the layer is used.
    if (token.IsCancellationRequested() || !objects) co_return nullptr;
    if (!tpl) co_return nullptr;
    engine::GameObject* obj = &GetScene()->Instantiate(tpl->Root(), objects.Get());
    obj->GetTransform().SetLocalPosition({x, y, GetLayoutZ(y, type)});
    co_return obj;
}

// Adds one building and enters its icon under its slot. A record without a config row or a
// template that fails to load is skipped; if the template has no BuildingIcon, the object stays on
// the map but its slot cannot be looked up. Should two records share a slot, the later icon takes
// the entry.
engine::Task<void> Wonderland::LoadBuilding(const BuildingObjData& data, engine::CancelToken token) {
    if (token.IsCancellationRequested()) co_return;
    const PropBuilding* row = PropBuilding::Get(data.id);
    if (!row) {
        engine::LogError("home-base map: building {} has no row", data.id);
        co_return;
    }
    // The joined path is a temporary that Place takes by reference. It lives until this co_await
    // expression ends, so the task must be awaited here and not stored for later.
    engine::GameObject* obj = co_await Place(std::string(Paths::BUILDING_PREFAB_ROOT) + row->prefab + ".prefab", data.x,
                                             data.y, ConstWonderland::WOBJ_TYPE_BUILDING, token);
    if (!obj) co_return;
    BuildingIcon* icon = obj->GetComponent<BuildingIcon>();
    if (!icon) {
        engine::LogError("home-base template {} carries no building icon", row->prefab);
        co_return;
    }
    icon->pos = data.pos;
    if (data.customTitlePos && icon->titleObj) {
        auto& t = icon->titleObj->GetTransform();
        // The map record gives only x and y for the title; its depth stays as the template set it.
        t.SetLocalPosition({data.titleX, data.titleY, t.LocalPosition().z});
    }
    icon->InitializeBuilding();
    buildingIcons[data.pos] = icon;
}

// Unlike buildings, plain objects are not recorded anywhere here. Their type comes from the map
// record and decides which depth band they get.
engine::Task<void> Wonderland::LoadCommonObj(const CommonObjData& data, engine::CancelToken token) {
    if (token.IsCancellationRequested()) co_return;
    const PropWonderlandObject* row = PropWonderlandObject::Get(data.id);
    if (!row) {
        engine::LogError("home-base map: object {} has no row", data.id);
        co_return;
    }
    (void)co_await Place(std::string(Paths::WOBJ_PREFAB_ROOT) + row->prefab + ".prefab", data.x, data.y, data.type,
                         token);
}

void Wonderland::LoadPathNodes(const MapData& mapData) { pathNodes = PathGraph::FromMap(mapData); }

void Wonderland::PlaceCharacters() {
    if (!pathNodes || pathNodes->nodes.empty()) return;
    for (int32_t heroId : ChooseWalkers(HomeBaseHeroPort::Get().OwnedHeroIds(), engine::Random::Global()))
        CreateNewCharacter(heroId);
}

// Returns null if the layer, the walk graph or the walker pool is not there yet, so it is of use
// only after LoadPathNodes.
WonderlandCharacter* Wonderland::CreateNewCharacter(int32_t heroId) {
    if (!objects || !pathNodes || pathNodes->nodes.empty()) return nullptr;
    // The walker pool the join loaded. Walkers are not returned to the pool: they go with the
    // scene.
    ObjectPool* characterPool = ObjPoolManager::Instance().GetLoadedPool(AccountLogic::WONDERLAND_CHARACTER_TEMPLATE);
    if (!characterPool) {
        engine::LogError("home base: the walker template is not loaded");
        return nullptr;
    }
    auto& obj = characterPool->Spawn(objects.Get());
    auto* walker = obj.GetComponent<WonderlandCharacter>();
    if (!walker) {
        engine::LogError("home base: the walker template carries no walker");
        engine::Destroy(&obj);
        return nullptr;
    }
    // A node no other walker starts on, chosen uniformly among those left (any node once
    // every one is taken): two walkers set down on one node would stand inside each other.
    std::vector<size_t> free;
    for (size_t node = 0; node < pathNodes->nodes.size(); ++node) {
        bool taken = false;
        // The new walker is already under the layer at this point, so it is left out of the
        // search; otherwise its own initial pathNode would count as taken.
        for (const WonderlandCharacter* other : objects->GetComponentsInChildren<WonderlandCharacter>())
            taken = taken || (other != walker && other->pathNode == node);
        if (!taken) free.push_back(node);
    }
    if (free.empty())
        for (size_t node = 0; node < pathNodes->nodes.size(); ++node) free.push_back(node);
    const size_t node = free[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int32_t>(free.size())))];
    walker->AttachPathNode(pathNodes, node);
    // Not awaited: the walker is sent on its way without waiting for its hero to finish loading.
    // The node has to be attached first, as it is where the walk starts.
    walker->LoadHero(heroId).Forget();
    walker->WalkNext();
    return walker;
}

BuildingIcon* Wonderland::GetBuildingIcon(int32_t pos) const {
    auto it = buildingIcons.find(pos);
    return it == buildingIcons.end() ? nullptr : it->second.Get();
}

void Wonderland::SetMask(int32_t state) {
    // Kept apart from the holder so that MaskState() answers even when the scene has no mask.
    mask = state;
    if (maskState) maskState->SetCurrentState(state);
}

// Puts a copy of the icon in front of the dimmed map, replacing the copy before it. The icon must
// be the map's own and not the current focus copy, because that one is destroyed before the new
// one is cloned. The copy is not entered in buildingIcons, so lookups by slot still give the
// original.
engine::GameObject& Wonderland::MakeFocusCopy(BuildingIcon& icon) {
    ++focusSerial;
    // Destroyed at once and not at the end of the frame, so the old and new copies do not stand
    // there together.
    if (showBuildingIcon) engine::DestroyImmediate(&showBuildingIcon->GetGameObject());
    SetMask(1);
    auto& copy = GetScene()->Instantiate(icon.GetGameObject(), objects.Get());
    const engine::Vec3 p = icon.GetTransform().LocalPosition();
    copy.GetTransform().SetLocalPosition({p.x, p.y, FOCUS_Z});
    if (auto* temp = copy.GetComponent<BuildingIcon>()) {
        const Building* building = icon.GetBuilding();
        temp->InitializeTempBuilding(icon);
        // A building at level 0 offers its build button on the copy; one already built, or a slot
        // without a building, shows no buttons.
        if (temp->buildingControl)
            temp->buildingControl->SetState(building && building->level == 0 ? BuildingControl::STATE_BUILD
                                                                             : BuildingControl::STATE_NONE);
        showBuildingIcon = temp;
    }
    return copy;
}

// A built building gets the operation panel of the home-base screen. At level 0 the panel stays
// out and the build button on the copy serves instead.
void Wonderland::OpFocus(BuildingIcon& icon) {
    MakeFocusCopy(icon);
    WonderlandLogic::Instance().buildingPos = icon.pos;
    const Building* building = icon.GetBuilding();
    if (building && building->level > 0)
        if (auto* screen = UIManager::Instance().GetUI<UIWonderland>()) screen->ShowBuildingOp(icon);
}

void Wonderland::ShowLevelUp(BuildingIcon& icon) {
    FocusOnBuilding(icon);
    // Comes before the copy is made, so that the clone is taken from an icon already showing the
    // new level.
    icon.UpdateLevel();
    MakeFocusCopy(icon);
    if (levelUpEffect) {
        const engine::Vec3 p = icon.GetTransform().LocalPosition();
        levelUpEffect->GetTransform().SetLocalPosition({p.x, p.y, 0});
        levelUpEffect->SetActive(true);
    }
    WonderlandLogic::Instance().buildingPos = icon.pos;
    // Passes the serial that MakeFocusCopy has just raised. If that is 5 and another focus begins
    // during the delay, the serial becomes 6 and the task leaves the new focus alone. Taking the
    // value before the copy is made would stop the show from ever ending itself.
    EndLevelUpShow(focusSerial, LifetimeToken()).Forget();
}

// The burst and the dimmed map go once the show has been seen, as a tap on the map would end
// them; a focus begun or ended meanwhile is left alone.
engine::Task<void> Wonderland::EndLevelUpShow(int32_t show, engine::CancelToken token) {
    co_await engine::DelayRealtime(LEVEL_UP_SHOW_MS, token);
    if (token.IsCancellationRequested() || show != focusSerial) co_return;
    ClearOp();
}

void Wonderland::FocusOnBuilding(BuildingIcon& icon) {
    if (WonderlandControl* control = Control()) {
        const engine::Vec3 p = icon.GetTransform().LocalPosition();
        // The position is negated because the map is moved under the view: for a building at (12,
        // -5) the control is given (-12, 5).
        control->MoveViewTo({-p.x, -p.y});
    }
}

// Ends whatever focus there is and may be called when there is none. Raising the serial also
// disarms a level-up show still waiting. The logic's buildingPos keeps the last slot.
void Wonderland::ClearOp() {
    ++focusSerial;
    if (showBuildingIcon) engine::Destroy(&showBuildingIcon->GetGameObject());
    showBuildingIcon = nullptr;
    if (levelUpEffect) levelUpEffect->SetActive(false);
    SetMask(0);
    if (auto* screen = UIManager::Instance().GetUI<UIWonderland>()) screen->HideBuildingOp();
}

void Wonderland::OnBuildingLevelChanged() {
    // Searches the scene tree instead of buildingIcons, which does not contain the focus copy.
    for (auto* icon : GetGameObject().GetComponentsInChildren<BuildingIcon>(false)) icon->UpdateLevel();
}

engine::Vec2 Wonderland::GetScreenPointFromWorldPosition(engine::Vec3 worldPosition) {
    engine::Camera* camera = engine::Camera::Main();
    // Without a main camera the world x and y are returned unchanged, so the result is not in
    // screen units then.
    if (!camera) return worldPosition.XY();
    return camera->WorldToScreenPoint(worldPosition).XY();
}

UIRect Wonderland::GetMaskRect(int32_t pos) const {
    const BuildingIcon* icon = GetBuildingIcon(pos);
    // An icon without a control or a build button gives the same empty rectangle as an unknown
    // slot, as does a building not yet loaded.
    if (!icon || !icon->buildingControl || !icon->buildingControl->buttonBuild) return {};
    const engine::Vec2 p =
        GetScreenPointFromWorldPosition(icon->buildingControl->buttonBuild->GetTransform().Position());
    return {p.x, p.y, 185, 200};
}

}  // namespace game
