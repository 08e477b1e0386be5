/*
 * Runs the map editor: it caches templates, builds objects from map records or from the user's
 * pick, and handles selecting, dragging, linking and deleting them. Placed objects live in objs
 * under their objId; the object following the mouse is preparedObject and stays out of objs, and
 * so out of the saved map, until a click registers a copy. Title mode, link mode and the prepared
 * object decide together what a click, a drag or Escape means. Edits that change the saved map are
 * reported to SaveManager, which reads the map back through a callback set in Awake.
 */
#include "game/homebase/mapeditor/MapEditor.h"

#include <algorithm>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Colliders.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/config/ConstWonderland.h"
#include "game/config/PropBuilding.h"
#include "game/config/PropBuildingAppearance.h"
#include "game/config/PropWonderlandObject.h"
#include "engine/core/Engine.h"
#include "game/homebase/BuildingIcon.h"
#include "game/core/Paths.h"
#include "game/core/TimeUtils.h"
#include "game/homebase/Wonderland.h"
#include "game/homebase/mapeditor/EditorPaths.h"
#include "game/homebase/mapeditor/MapEditorInput.h"
#include "game/homebase/mapeditor/MapEditorLogic.h"
#include "game/homebase/mapeditor/SaveManager.h"
#include "game/homebase/mapeditor/UIMapEditor.h"

namespace game::mapeditor {

namespace {

std::string BuildingPrefab(const PropBuilding& row) {
    return std::string(Paths::BUILDING_PREFAB_ROOT) + row.prefab + ".prefab";
}
std::string ObjectPrefab(const PropWonderlandObject& row) {
    return std::string(Paths::WOBJ_PREFAB_ROOT) + row.prefab + ".prefab";
}
std::string AppearancePrefab(const PropBuildingAppearance& row) {
    return std::string(Paths::BUILDING_APPEARANCE_PREFAB_ROOT) + row.image + ".prefab";
}

// The appearance rows of a building, in table order.
std::vector<const PropBuildingAppearance*> Looks(int32_t buildingId) {
    std::vector<const PropBuildingAppearance*> out;
    for (const PropBuildingAppearance* row : PropBuildingAppearance::GetByBuildingId(buildingId)) out.push_back(row);
    return out;
}

// The sprite renderers of a copy: what shows it and glows when it is selected. Its pictures,
// their sizes and the colliders that pick it come with its template.
std::vector<engine::Ref<engine::SpriteRenderer>> Renderers(engine::GameObject& root, const std::string& address) {
    std::vector<engine::Ref<engine::SpriteRenderer>> out;
    for (auto* r : root.GetComponentsInChildren<engine::SpriteRenderer>(true)) out.emplace_back(r);
    // A template without pictures or collider only brings a warning. The object is still made, so
    // its record stays in the map when it is saved again.
    if (out.empty()) engine::LogWarning("map editor: template {} shows nothing", address);
    if (!root.GetComponentInChildren<engine::Collider2D>(true))
        engine::LogWarning("map editor: template {} cannot be picked (it has no collider)", address);
    return out;
}

void SetAlpha(BaseMapObject& obj, float alpha) {
    // Walks the object's renderers instead of using images, because a building with an appearance
    // lists only that appearance's renderers there.
    for (auto* r : obj.GetGameObject().GetComponentsInChildren<engine::SpriteRenderer>(true)) r->SetAlpha(alpha);
}

}  // namespace

// Makes this the current editor and finds or creates its two nested views: viewPort carries the
// zoom, and mapView inside it carries the panning and is the parent of the placed objects.
void MapEditor::Awake() {
    instance = this;
    auto& root = GetGameObject();
    engine::GameObject* port = root.FindChild("viewPort");
    if (!port) port = &GetScene()->CreateObject("viewPort", &root);
    viewPort = port;
    engine::GameObject* view = port->FindChild("mapView");
    if (!view) view = &GetScene()->CreateObject("mapView", port);
    mapView = view;
    auto& saves = SaveManager::Instance();
    // These callbacks hold this editor's pointer, so OnDestroy has to clear them.
    saves.getMapData = [this] { return GetMapData(); };
    saves.loadMapData = [this](const MapData& map) { LoadMapData(map); };
    saves.notice = [](const std::string& text) {
        if (auto* ui = MapEditorLogic::Instance().uiMapEditor) ui->ChangeTip(text);
    };
}

void MapEditor::OnDestroy() {
    // Clears the pointer only if it still names this editor, so a newer one that has taken over
    // stays reachable.
    if (instance == this) instance = nullptr;
    auto& saves = SaveManager::Instance();
    saves.getMapData = nullptr;
    saves.loadMapData = nullptr;
    saves.notice = nullptr;
}

// Loads the tables first, since the template and icon addresses are built from their rows, then
// the assets one after another, and last the saved map. Each step's name is shown as the loading
// text.
engine::Task<void> MapEditor::StartUp() {
    const auto token = LifetimeToken();
    auto& assets = engine::AssetCatalogue::Current();
    auto say = [this](const std::string& text) {
        loadingText = text;
        if (auto* ui = MapEditorLogic::Instance().uiMapEditor) ui->loadingText = text;
    };
    say("PropBuilding");
    co_await PropBuilding::Load();
    say("PropWonderlandObject");
    co_await PropWonderlandObject::Load();
    say("PropBuildingAppearance");
    co_await PropBuildingAppearance::Load();
    // A template that fails to load is logged and skipped, so one bad asset does not stop the
    // start. Copy later makes an empty object in its place.
    auto cacheTemplate = [&](std::string address) -> engine::Task<void> {
        say(address);
        try {
            prefabCaches[address] = co_await assets.LoadTemplate(address);
        } catch (const std::exception& e) {
            engine::LogWarning("map editor template {}: {}", address, e.what());
        }
    };
    auto cacheSprite = [&](std::string address) -> engine::Task<void> {
        say(address);
        try {
            (void)co_await assets.LoadSprite(address);
        } catch (const std::exception& e) {
            engine::LogWarning("map editor sprite {}: {}", address, e.what());
        }
    };
    for (const auto& [id, row] : PropBuilding::GetData()) {
        co_await cacheTemplate(BuildingPrefab(*row));
        co_await cacheSprite(std::string(Paths::BUILDING_ICON_ROOT) + row->image);
    }
    for (const auto& [id, row] : PropWonderlandObject::GetData()) {
        co_await cacheTemplate(ObjectPrefab(*row));
        co_await cacheSprite(std::string(Paths::WONDERLAND_ICON_ROOT) + row->image);
    }
    for (const auto& [id, row] : PropBuildingAppearance::GetData()) {
        co_await cacheTemplate(AppearancePrefab(*row));
    }
    co_await cacheTemplate(EditorPaths::PATH_NODE_PREFAB);
    co_await cacheSprite(EditorPaths::PATH_NODE_IMAGE);
    // The ground the home base lies on, under everything placed.
    co_await cacheTemplate(Wonderland::GROUND_PREFAB);
    // Stops if the editor went away while the assets were loading, before anything is put into the
    // scene.
    if (token.IsCancellationRequested()) co_return;
    // The test matters because Copy would make an empty object for a missing ground. The ground is
    // not registered in objs, so it is not written to the map.
    if (prefabCaches[Wonderland::GROUND_PREFAB]) Copy(Wonderland::GROUND_PREFAB);
    MapEditorLogic::Instance().Init();
    say("Auto Save Check");
    // Comes after the template cache is filled, since a map loaded through the callback builds its
    // objects from that cache.
    co_await SaveManager::Instance().InitLoad();
    if (token.IsCancellationRequested()) co_return;
    if (auto* ui = MapEditorLogic::Instance().uiMapEditor) ui->loadingShown = false;
    started = true;
}

// Gives null for an unknown id, and callers rely on that: a link may name a node that is not on
// the map.
BaseMapObject* MapEditor::GetMapObject(int32_t objId) const {
    auto it = objs.find(objId);
    return it == objs.end() ? nullptr : it->second.Get();
}

MapData MapEditor::GetMapData() const {
    MapData map;
    map.saveTime = TimeUtils::GetTimeStamp();
    for (const auto& [objId, ref] : objs) {
        BaseMapObject* obj = ref.Get();
        if (!obj) continue;
        // The cast picks the kind of record, since GetData is a separate method of each class. A
        // common object is written only if its type is land object or surface.
        if (auto* b = dynamic_cast<BuildingObj*>(obj))
            map.buildings.push_back(b->GetData());
        else if (auto* p = dynamic_cast<PathNodeObj*>(obj))
            map.pathNodes.push_back(p->GetData());
        else if (auto* c = dynamic_cast<CommonObj*>(obj))
            if (c->type == ConstWonderland::WOBJ_TYPE_LAND_OBJ || c->type == ConstWonderland::WOBJ_TYPE_SURFACE)
                map.commonObjs.push_back(c->GetData());
    }
    return map;
}

// Always gives an object under the map view: a copy of the cached template, or an empty object
// named after the address when there is none. Callers can add their component without a null
// check.
engine::GameObject& MapEditor::Copy(const std::string& address) {
    auto it = prefabCaches.find(address);
    if (it != prefabCaches.end() && it->second) return GetScene()->Instantiate(it->second->Root(), mapView.Get());
    return GetScene()->CreateObject(address, mapView.Get());
}

// Replaces the building's current look with the given appearance. The new renderers do not glow
// yet, so a caller changing the look of a selected building has to call Select on it again.
void MapEditor::ShowAppearance(BuildingObj& building, int32_t appearanceId) {
    if (building.apprearanceImage) engine::DestroyImmediate(building.apprearanceImage.Get());
    const PropBuildingAppearance* row = PropBuildingAppearance::Get(appearanceId);
    building.previewAppearance = appearanceId;
    // With no row or no picture root the building is left without a look, although the id is
    // already stored.
    if (!row || !building.imageRoot) return;
    const std::string address = AppearancePrefab(*row);
    auto it = prefabCaches.find(address);
    engine::GameObject& look = it != prefabCaches.end() && it->second
                                   ? GetScene()->Instantiate(it->second->Root(), building.imageRoot.Get())
                                   : GetScene()->CreateObject(row->image, building.imageRoot.Get());
    building.apprearanceImage = &look;
    // The glow list now holds the look's renderers only, not those of the rest of the building.
    building.images = Renderers(look, address);
}

// Builds an unregistered building from its row, used both for loading and for the prepared object.
// Slot, objId and position are left to the caller.
BuildingObj& MapEditor::MakeBuilding(const PropBuilding& row) {
    engine::GameObject& obj = Copy(BuildingPrefab(row));
    auto& building = obj.AddComponent<BuildingObj>();
    // The game's icon component of the template gives the picture root and the title; the
    // editor keeps those, hides the badge and drops the component.
    if (auto* icon = obj.GetComponent<BuildingIcon>()) {
        building.imageRoot = icon->imageRoot;
        if (icon->titleObj) building.titleTransform = &icon->titleObj->GetTransform();
        if (icon->redDot) icon->redDot->GetGameObject().SetActive(false);
        // The title shows the building's name, so that its place can be seen and moved; a
        // simple building has no title in the game.
        if (icon->textName) icon->textName->text = row.name;
        if (icon->textLevel) icon->textLevel->GetGameObject().SetActive(false);
        if (icon->titleObj) icon->titleObj->SetActive(!row.simple);
        engine::DestroyImmediate(icon);
    } else {
        engine::LogWarning("map editor: template {} carries no building icon", BuildingPrefab(row));
    }
    // Without an icon the building's own object serves as picture root, because ShowAppearance
    // shows nothing when there is no root.
    if (!building.imageRoot) building.imageRoot = &obj;
    building.type = ConstWonderland::WOBJ_TYPE_BUILDING;
    building.id = row.id;
    // A building shows its second appearance row.
    const auto looks = Looks(row.id);
    // With fewer than two rows the template's own pictures stay and previewAppearance remains 0.
    if (looks.size() >= 2)
        ShowAppearance(building, looks[1]->id);
    else
        building.images = Renderers(obj, BuildingPrefab(row));
    return building;
}

CommonObj& MapEditor::MakeCommonObj(const PropWonderlandObject& row) {
    engine::GameObject& obj = Copy(ObjectPrefab(row));
    auto& common = obj.AddComponent<CommonObj>();
    common.images = Renderers(obj, ObjectPrefab(row));
    common.type = row.type;
    common.id = row.id;
    return common;
}

PathNodeObj& MapEditor::MakePathNode() {
    // A node is a small handle often drawn over a building's corner: its template's pick
    // collider lies nearer than the node, so that it is picked ahead of the objects around it.
    engine::GameObject& obj = Copy(EditorPaths::PATH_NODE_PREFAB);
    auto& node = obj.AddComponent<PathNodeObj>();
    node.images = Renderers(obj, EditorPaths::PATH_NODE_PREFAB);
    node.type = ConstWonderland::WOBJ_TYPE_PATH_NODE;
    // A node has no table row, so its id carries nothing.
    node.id = 0;
    return node;
}

// The objId must be final before this call, as it is the key in objs. A number already in use
// would push the earlier object out of the lookup.
void MapEditor::Register(BaseMapObject& obj) {
    obj.onMap = true;
    objs[obj.objId] = &obj;
}

// Recreates a building from its record. A record whose id has no row is logged and gives null, and
// nothing is placed for it.
BuildingObj* MapEditor::CreateBuilding(const BuildingObjData& data) {
    const PropBuilding* row = PropBuilding::Get(data.id);
    if (!row) {
        engine::LogError("map editor: building {} has no row", data.id);
        return nullptr;
    }
    BuildingObj& building = MakeBuilding(*row);
    // Load overwrites the type and id set from the row and resets the depth to 0, so the layout
    // position has to be set after it.
    building.Load(data);
    // Only a title that was moved by hand overrides the template's place; its depth is kept.
    if (data.customTitlePos && building.titleTransform) {
        const engine::Vec3 t = building.titleTransform->LocalPosition();
        building.titleTransform->SetLocalPosition({data.titleX, data.titleY, t.z});
    }
    building.GetTransform().SetLocalPosition({data.x, data.y, Wonderland::GetLayoutZ(data.y, 1)});
    Register(building);
    building.InitAfterCreate();
    building.AfterMove();
    return &building;
}

CommonObj* MapEditor::CreateCommonObj(const CommonObjData& data) {
    const PropWonderlandObject* row = PropWonderlandObject::Get(data.id);
    if (!row) {
        engine::LogError("map editor: object {} has no row", data.id);
        return nullptr;
    }
    CommonObj& obj = MakeCommonObj(*row);
    obj.Load(data);
    obj.GetTransform().SetLocalPosition({data.x, data.y, Wonderland::GetLayoutZ(data.y, data.type)});
    Register(obj);
    obj.InitAfterCreate();
    obj.AfterMove();
    return &obj;
}

PathNodeObj* MapEditor::CreatePathNode(const PathNodeObjData& data) {
    PathNodeObj& node = MakePathNode();
    node.Load(data);
    node.GetTransform().SetLocalPosition({data.x, data.y, Wonderland::GetLayoutZ(data.y, data.type)});
    Register(node);
    // Needs the loaded diameter to size the range markers, so it follows Load. AfterMove is not
    // called, because the links have no lines yet.
    node.InitAfterCreate();
    return &node;
}

// Draws one line of a link. `from` and `to` are in map view coordinates, with node1 at the start
// and node2 at the end, which must match the linePoint values 0 and 1 the callers store.
engine::LineRenderer& MapEditor::CreateLine(const PathNodeObj& node1, const PathNodeObj& node2, engine::Vec3 from,
                                            engine::Vec3 to, engine::Color color) {
    auto& lineObject = GetScene()->CreateObject("Line", mapView.Get());
    // Links lie above every surface and below every other object (see Wonderland::GetLayoutZ).
    lineObject.GetTransform().SetLocalPosition({0, 0, Wonderland::minZ + 1});
    auto& line = lineObject.AddComponent<engine::LineRenderer>();
    line.useWorldSpace = false;
    // The zoom is multiplied into the widths by hand, as SetScale does later. At zoom 0.5, a node
    // of diameter 2 gives its end a width of 1.
    const float zoom = viewPort ? viewPort->GetTransform().LocalScale().x : 1;
    line.startWidth = node1.diameter * zoom;
    line.endWidth = node2.diameter * zoom;
    line.points = {from, to};
    line.SetColors(color, color);
    return line;
}

// Adds the records to what is already on the map, then draws the links. Drawing waits until the
// last node is created, because a link needs both of its ends.
void MapEditor::LoadMapData(const MapData& mapData) {
    for (const auto& b : mapData.buildings) CreateBuilding(b);
    for (const auto& c : mapData.commonObjs) CreateCommonObj(c);
    for (const auto& p : mapData.pathNodes) CreatePathNode(p);
    auto& view = mapView->GetTransform();
    // Converts a range marker's world position to map view coordinates; a missing marker gives the
    // origin.
    auto local = [&](const engine::SpriteRenderer* r) {
        return r ? view.InverseTransformPoint(r->GetTransform().Position()) : engine::Vec3{};
    };
    for (auto& [objId, ref] : objs) {
        auto* node = dynamic_cast<PathNodeObj*>(ref.Get());
        if (!node) continue;
        for (auto& link : node->links) {
            // A pair is drawn once. If nodes 3 and 7 link to each other and 3 is reached first, it
            // becomes the start and fills the lines into both entries, so 7's entry is skipped
            // here.
            if (link.lineDown) continue;
            auto* other = dynamic_cast<PathNodeObj*>(GetMapObject(link.otherObjId));
            PathNodeLink* back = other ? other->FindLink(node->objId) : nullptr;
            // A link whose other end is missing or does not link back cannot be drawn; it is
            // kept as it was read, so nothing of the file is lost.
            if (!back || back->lineDown) continue;
            auto& down = CreateLine(*node, *other, local(node->rangeDown.Get()), local(other->rangeDown.Get()),
                                    node->rangeDown ? node->rangeDown->color : engine::Color::White());
            auto& up = CreateLine(*node, *other, local(node->rangeUp.Get()), local(other->rangeUp.Get()),
                                  node->rangeUp ? node->rangeUp->color : engine::Color::White());
            link.lineDown = &down;
            link.lineUp = &up;
            link.linePoint = 0;
            back->lineDown = &down;
            back->lineUp = &up;
            back->linePoint = 1;
        }
    }
    RefreshObjectList();
}

// Zooms the view port and passes the zoom to the placed nodes, whose line widths have to be
// recalculated from it.
void MapEditor::SetScale(float scale) {
    if (viewPort) viewPort->GetTransform().SetLocalScale({scale, scale, 1});
    for (auto& [objId, ref] : objs)
        if (auto* node = dynamic_cast<PathNodeObj*>(ref.Get())) {
            node->lineWidthMultiplier = scale;
            node->ApplyLineWidths();
        }
}

// Keeps at most one prepared object: the earlier one is destroyed before the new one is made. Half
// opacity marks it as not yet placed.
void MapEditor::Prepare(const std::function<BaseMapObject&()>& make) {
    if (preparedObject) engine::DestroyImmediate(&preparedObject->GetGameObject());
    preparedObject = &make();
    SetAlpha(*preparedObject, 0.5f);
    // Puts it under the mouse at once, so that it does not wait at its starting place for the next
    // Update.
    MovePreparedObjectWithMouse();
    ShowTip(Tips::TIP_CREATE_OBJ);
}

void MapEditor::PrepareBuilding(const PropBuilding& row) {
    Prepare([&]() -> BaseMapObject& { return MakeBuilding(row); });
}

void MapEditor::PrepareObject(const PropWonderlandObject& row) {
    Prepare([&]() -> BaseMapObject& { return MakeCommonObj(row); });
}

void MapEditor::PreparePathNode() {
    Prepare([&]() -> BaseMapObject& {
        auto& node = MakePathNode();
        // A node gets its range markers now, so that they are visible while it follows the mouse.
        node.InitAfterCreate();
        return node;
    });
}

// Turns a screen position into map view coordinates, taking out zoom and panning. Without a main
// camera it counts 100 pixels as one unit, so (250, 100) becomes (2.5, 1) before the view's own
// transform is applied.
engine::Vec3 MapEditor::ScreenToMapView(engine::Vec2 screen) const {
    engine::Vec3 world{screen.x / 100.0f, screen.y / 100.0f, 0};
    if (engine::Camera* camera = engine::Camera::Main()) world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    return mapView ? mapView->GetTransform().InverseTransformPoint(world) : world;
}

void MapEditor::MovePreparedObjectWithMouse() {
    if (!preparedObject) return;
    const engine::Vec3 p = ScreenToMapView(engine::Input::Current().MousePosition());
    // The depth follows y while moving, so the object already overlaps its neighbours as it will
    // once placed.
    preparedObject->GetTransform().SetLocalPosition({p.x, p.y, Wonderland::GetLayoutZ(p.y, preparedObject->type)});
}

// Searches upward from the last number given, never below 1. With a counter of 0 and objects 1 and
// 2 on the map it returns 3 and stores 4. Testing objs is needed because loaded objects bring
// their own numbers.
int32_t MapEditor::GetNextObjId() {
    int32_t id = std::max(nextCheckObjId, 1);
    while (objs.count(id)) ++id;
    nextCheckObjId = id + 1;
    return id;
}

// Places a copy of the prepared object where it stands. Only a left press counts, and not while a
// title is being edited.
void MapEditor::OnPointerDown(engine::PointerEventData& data) {
    if (data.button != engine::PointerButton::Left || editBuildingTitleMode || !preparedObject) return;
    BaseMapObject& prepared = *preparedObject;
    auto& copyObject = GetScene()->Instantiate(prepared.GetGameObject(), mapView.Get());
    auto* copy = copyObject.GetComponent<BaseMapObject>();
    if (!copy) return;
    copy->type = prepared.type;
    copy->id = prepared.id;
    // A fresh number has to be set before Register, which files the copy under it.
    copy->objId = GetNextObjId();
    Register(*copy);
    SetAlpha(*copy, 1);
    // Read before the building branch below, which destroys the prepared object.
    const engine::Vec3 p = prepared.GetTransform().LocalPosition();
    copy->GetTransform().SetLocalPosition({p.x, p.y, Wonderland::GetLayoutZ(p.y, copy->type)});
    if (dynamic_cast<BuildingObj*>(copy)) {
        // A building is placed once per pick; other objects stay prepared for more clicks.
        engine::DestroyImmediate(&prepared.GetGameObject());
        preparedObject = nullptr;
        ShowTip(Tips::TIP_COMMON);
    }
    copy->InitAfterCreate();
    copy->AfterMove();
    Changed();
    RefreshObjectList();
}

// Changes the selection, or in link mode takes the clicked object as the link's other end. A null
// `obj` clears the selection.
void MapEditor::Select(BaseMapObject* obj) {
    if (editBuildingTitleMode) return;
    if (modeAddLink) {
        auto* node = dynamic_cast<PathNodeObj*>(obj);
        auto* from = dynamic_cast<PathNodeObj*>(selectedMapObject.Get());
        // A refused link or a click on something other than a node leaves link mode on, so the
        // user can try again.
        if (node && from && DoAddLink(*from, *node)) {
            modeAddLink = false;
            ShowTip(Tips::TIP_SELECT);
        }
        return;
    }
    // While an object is prepared, a click places it and leaves the selection alone.
    if (preparedObject) return;
    // The old object is deselected before the new one is selected. If the same object is clicked
    // twice, the other order would switch its glow off.
    if (selectedMapObject) selectedMapObject->Deselect();
    selectedMapObject = obj;
    auto* ui = MapEditorLogic::Instance().uiMapEditor;
    if (obj) {
        obj->Select();
        if (ui) ui->ShowObjInfo(*obj);
        ShowTip(Tips::TIP_SELECT);
    } else {
        if (ui) ui->HideObjInfo();
        ShowTip(Tips::TIP_COMMON);
    }
}

void MapEditor::DeleteSelectedObj() {
    // Both modes work on the selected object, so they end with it.
    modeAddLink = false;
    editBuildingTitleMode = false;
    if (BaseMapObject* obj = selectedMapObject.Get()) {
        // Runs while the node still exists, so that it can remove its entries from the nodes it
        // links to and destroy the shared lines. Otherwise those nodes would keep links to a
        // number no longer on the map.
        obj->BeforeRemove();
        objs.erase(obj->objId);
        engine::DestroyImmediate(&obj->GetGameObject());
        selectedMapObject = nullptr;
        if (auto* ui = MapEditorLogic::Instance().uiMapEditor) ui->HideObjInfo();
        Changed();
    }
    ShowTip(Tips::TIP_COMMON);
    RefreshObjectList();
}

// Pans the map so that the object lies at the view port's origin: an object at (3, -2) puts the
// view at (-3, 2). Ignored while a title is edited or a link is being made.
void MapEditor::Focus(const BaseMapObject& obj) {
    if (editBuildingTitleMode || modeAddLink || !mapView) return;
    const engine::Vec3 p = obj.GetTransform().LocalPosition();
    auto& view = mapView->GetTransform();
    view.SetLocalPosition({-p.x, -p.y, view.LocalPosition().z});
}

// Only switches the mode on. The selected node is the link's start, and the next Select call
// supplies the end.
void MapEditor::AddLink() {
    modeAddLink = true;
    ShowTip(Tips::TIP_CREATE_PATH);
}

// Links two nodes and tells whether it did. Linking a node to itself or repeating a link shows a
// tip and changes nothing.
bool MapEditor::DoAddLink(PathNodeObj& node1, PathNodeObj& node2) {
    if (&node1 == &node2) {
        ShowTip(Tips::TIP_LINK_SELF);
        return false;
    }
    if (node1.FindLink(node2.objId)) {
        ShowTip(Tips::TIP_LINK_REPEATED);
        return false;
    }
    auto& view = mapView->GetTransform();
    auto local = [&](const engine::SpriteRenderer* r) {
        return r ? view.InverseTransformPoint(r->GetTransform().Position()) : engine::Vec3{};
    };
    // Both lines take node1's marker colours, with white standing in for a missing marker.
    const engine::Color down = node1.rangeDown ? node1.rangeDown->color : engine::Color::White();
    const engine::Color up = node1.rangeUp ? node1.rangeUp->color : engine::Color::White();
    auto& lineDown = CreateLine(node1, node2, local(node1.rangeDown.Get()), local(node2.rangeDown.Get()), down);
    auto& lineUp = CreateLine(node1, node2, local(node1.rangeUp.Get()), local(node2.rangeUp.Get()), up);
    // Both nodes need an entry: LoadMapData draws a link only if each end names the other. The
    // last value marks node1 as the lines' start and node2 as their end.
    node1.links.push_back(PathNodeLink{node2.objId, &lineDown, &lineUp, 0});
    node2.links.push_back(PathNodeLink{node1.objId, &lineDown, &lineUp, 1});
    if (auto* ui = MapEditorLogic::Instance().uiMapEditor) ui->UpdateLinkList();
    Changed();
    RefreshObjectList();
    return true;
}

void MapEditor::EditBuildingTitle() {
    editBuildingTitleMode = true;
    ShowTip(Tips::TIP_EDIT_TITLE);
}

// Copies the title's place into the fields that Save writes, since the transform itself is not
// read when saving. The flag makes loading apply it.
void MapEditor::RecordTitle(BuildingObj& building) {
    if (!building.titleTransform) return;
    const engine::Vec3 t = building.titleTransform->LocalPosition();
    building.customTitlePos = true;
    building.titleX = t.x;
    building.titleY = t.y;
    Changed();
}

// Steps through the building's appearance rows. This is a preview that is not saved, so the map is
// not marked as changed.
void MapEditor::ChangeBuildingAppearance(BuildingObj& building, int32_t dif) {
    const auto looks = Looks(building.id);
    if (looks.empty()) return;
    auto it = std::find_if(looks.begin(), looks.end(), [&](auto* r) { return r->id == building.previewAppearance; });
    const auto count = static_cast<int32_t>(looks.size());
    // If the current look is not among the rows, the first is shown whatever `dif` is. Otherwise
    // stepping wraps: with three rows, index 2 plus 1 goes to 0, and index 0 minus 1 goes to 2.
    int32_t index = it == looks.end() ? 0 : static_cast<int32_t>(it - looks.begin()) + dif;
    if (index < 0) index = count - 1;
    if (index >= count) index = 0;
    ShowAppearance(building, looks[static_cast<size_t>(index)]->id);
    // The new look's renderers start without glow, so the highlight is applied again.
    building.Select();
}

// Leaves one mode per press: title editing first, then link mode, both keeping the selection. Only
// with neither active does it drop the prepared object and the selection.
void MapEditor::OnEscape() {
    if (editBuildingTitleMode) {
        editBuildingTitleMode = false;
        // Ends a title drag too. Otherwise its next move would shift the whole building using
        // start positions measured for the title.
        draggingObj = false;
        ShowTip(Tips::TIP_SELECT);
    } else if (modeAddLink) {
        modeAddLink = false;
        ShowTip(Tips::TIP_SELECT);
    } else {
        if (preparedObject) {
            engine::DestroyImmediate(&preparedObject->GetGameObject());
            preparedObject = nullptr;
            ShowTip(Tips::TIP_COMMON);
        }
        // Has to follow the removal of the prepared object, because Select returns early while
        // there is one.
        if (selectedMapObject) Select(nullptr);
    }
}

// Remembers where the mouse and the dragged thing started, both in the same coordinates: the
// title's parent for a title, the map view for an object. With nothing selected no object drag
// begins.
void MapEditor::OnBeginDrag(engine::PointerEventData& data) {
    BaseMapObject* obj = selectedMapObject.Get();
    if (!obj) return;
    auto* building = dynamic_cast<BuildingObj*>(obj);
    if (editBuildingTitleMode && building && building->titleTransform) {
        auto* parent = building->titleTransform->GetGameObject().Parent();
        engine::Vec3 world = ScreenToMapView(data.position);
        // Goes back to world coordinates first, since the title's parent can only convert from
        // those.
        world = mapView->GetTransform().TransformPoint(world);
        dragObjStartMousePos = parent ? parent->GetTransform().InverseTransformPoint(world) : world;
        dragObjStartObjPos = building->titleTransform->LocalPosition();
    } else {
        dragObjStartMousePos = ScreenToMapView(data.position);
        dragObjStartObjPos = obj->GetTransform().LocalPosition();
    }
    draggingObj = true;
}

void MapEditor::OnDrag(engine::PointerEventData& data) {
    if (!draggingObj) return;
    BaseMapObject* obj = selectedMapObject.Get();
    // The selection can be deleted in the middle of a drag, which then simply ends.
    if (!obj) {
        draggingObj = false;
        return;
    }
    auto* building = dynamic_cast<BuildingObj*>(obj);
    if (editBuildingTitleMode && building && building->titleTransform) {
        auto* parent = building->titleTransform->GetGameObject().Parent();
        const engine::Vec3 world = mapView->GetTransform().TransformPoint(ScreenToMapView(data.position));
        const engine::Vec3 p = parent ? parent->GetTransform().InverseTransformPoint(world) : world;
        const engine::Vec3 t = building->titleTransform->LocalPosition();
        building->titleTransform->SetLocalPosition(
            {p.x + dragObjStartObjPos.x - dragObjStartMousePos.x, p.y + dragObjStartObjPos.y - dragObjStartMousePos.y, t.z});
        RecordTitle(*building);
        return;
    }
    const engine::Vec3 p = ScreenToMapView(data.position);
    // Adds the mouse's total movement to the starting place, so the object keeps its distance from
    // the pointer. Grabbed at x 5 while standing at 3, it goes to 5 when the mouse reaches 7.
    const float x = p.x - dragObjStartMousePos.x + dragObjStartObjPos.x;
    const float y = p.y - dragObjStartMousePos.y + dragObjStartObjPos.y;
    obj->GetTransform().SetLocalPosition({x, y, Wonderland::GetLayoutZ(y, obj->type)});
    // Lets a path node pull its ends of the link lines along.
    obj->AfterMove();
    Changed();
}

void MapEditor::OnEndDrag(engine::PointerEventData&) { draggingObj = false; }

// Moves the selection by a fixed step. In title mode the step applies to the title in its parent's
// coordinates, otherwise to the object, with depth and link lines updated as in a drag.
void MapEditor::MoveSelected(engine::Vec2 delta) {
    BaseMapObject* obj = selectedMapObject.Get();
    if (!obj) return;
    auto* building = dynamic_cast<BuildingObj*>(obj);
    if (editBuildingTitleMode && building && building->titleTransform) {
        const engine::Vec3 t = building->titleTransform->LocalPosition();
        building->titleTransform->SetLocalPosition({t.x + delta.x, t.y + delta.y, t.z});
        RecordTitle(*building);
        return;
    }
    const engine::Vec3 p = obj->GetTransform().LocalPosition();
    const float y = p.y + delta.y;
    obj->GetTransform().SetLocalPosition({p.x + delta.x, y, Wonderland::GetLayoutZ(y, obj->type)});
    obj->AfterMove();
    Changed();
}

void MapEditor::Update() {
    MovePreparedObjectWithMouse();
    auto& input = engine::Input::Current();
    // While a text field has the focus, Escape and the arrows are left to it, so typing does not
    // move objects.
    const bool keys = !TextFieldFocused();
    if (keys && input.GetKeyDown(engine::KeyCode::Escape)) OnEscape();
    // Tested after Escape, which may just have cleared the selection. An arrow moves one step per
    // press, not continuously while held.
    if (keys && selectedMapObject) {
        if (input.GetKeyDown(engine::KeyCode::RightArrow)) MoveSelected({ARROW_STEP, 0});
        if (input.GetKeyDown(engine::KeyCode::LeftArrow)) MoveSelected({-ARROW_STEP, 0});
        if (input.GetKeyDown(engine::KeyCode::UpArrow)) MoveSelected({0, ARROW_STEP});
        if (input.GetKeyDown(engine::KeyCode::DownArrow)) MoveSelected({0, -ARROW_STEP});
    }
    // Called each frame, even while a text field has the focus.
    SaveManager::Instance().CheckAutoSave();
}

void MapEditor::Changed() { SaveManager::Instance().MarkChanged(); }

void MapEditor::RefreshObjectList() {
    if (auto* ui = MapEditorLogic::Instance().uiMapEditor) ui->UpdateMapList();
}

void MapEditor::ShowTip(const char* tip) { MapEditorLogic::Instance().ShowTip(tip); }

}  // namespace game::mapeditor
