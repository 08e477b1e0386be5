#pragma once
// The desktop map editor's core: the person editing picks buildings, land objects, surfaces
// and path nodes from the palette, places them with the mouse, moves them by dragging or with
// the arrow keys, links path nodes, places building titles, previews appearances and deletes
// objects. Changes go to the rotating autosaves and, on request, to the map file (SaveManager).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "game/homebase/MapData.h"
#include "game/homebase/mapeditor/BaseMapObject.h"

namespace engine {
struct ObjectTemplate;
}

namespace game {
struct PropBuilding;
struct PropWonderlandObject;
}  // namespace game

namespace game::mapeditor {

class MapEditor : public engine::Component {
public:
    static inline MapEditor* instance = nullptr;
    // The pan of the map view is held within these bounds.
    static constexpr float MAX_PAN_X = 20.48f;
    static constexpr float MAX_PAN_Y = 30.72f;
    static constexpr float ARROW_STEP = 0.01f;

    engine::Ref<engine::GameObject> mapView;
    engine::Ref<engine::GameObject> viewPort;
    engine::Ref<BaseMapObject> preparedObject;
    engine::Ref<BaseMapObject> selectedMapObject;
    std::map<std::string, std::shared_ptr<const engine::ObjectTemplate>> prefabCaches;
    engine::Vec3 dragObjStartObjPos;
    engine::Vec3 dragObjStartMousePos;
    bool draggingObj = false;
    std::map<int32_t, engine::Ref<BaseMapObject>> objs;
    int32_t nextCheckObjId = 1;
    bool modeAddLink = false;
    bool editBuildingTitleMode = false;
    // The last text of the loading panel, and whether start-up has finished.
    std::string loadingText;
    bool started = false;

    // The start-up sequence: tables, templates and sprites, the logic, the save to open.
    engine::Task<void> StartUp();

    BaseMapObject* GetMapObject(int32_t objId) const;
    MapData GetMapData() const;
    void LoadMapData(const MapData& mapData);
    BuildingObj* CreateBuilding(const BuildingObjData& data);
    CommonObj* CreateCommonObj(const CommonObjData& data);
    PathNodeObj* CreatePathNode(const PathNodeObjData& data);
    engine::LineRenderer& CreateLine(const PathNodeObj& node1, const PathNodeObj& node2, engine::Vec3 from,
                                     engine::Vec3 to, engine::Color color);

    void SetScale(float scale);
    void PrepareBuilding(const PropBuilding& row);
    void PrepareObject(const PropWonderlandObject& row);
    void PreparePathNode();
    void MovePreparedObjectWithMouse();

    void Select(BaseMapObject* obj);
    void DeleteSelectedObj();
    void Focus(const BaseMapObject& obj);
    void AddLink();
    // Links two nodes on both ends; a node is not linked to itself nor twice to another
    // (false, with the reason in the tip).
    bool DoAddLink(PathNodeObj& node1, PathNodeObj& node2);
    void EditBuildingTitle();
    void ChangeBuildingAppearance(BuildingObj& building, int32_t dif);
    void OnEscape();
    int32_t GetNextObjId();

    void OnPointerDown(engine::PointerEventData& data);
    void OnBeginDrag(engine::PointerEventData& data);
    void OnDrag(engine::PointerEventData& data);
    void OnEndDrag(engine::PointerEventData& data);

    // A screen point in the map view's space.
    engine::Vec3 ScreenToMapView(engine::Vec2 screen) const;
    // Moves the selected object (or, in title mode, its title) by `delta`.
    void MoveSelected(engine::Vec2 delta);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // A copy of the template at `address` under the map view (a bare object when it is missing).
    engine::GameObject& Copy(const std::string& address);
    BuildingObj& MakeBuilding(const PropBuilding& row);
    CommonObj& MakeCommonObj(const PropWonderlandObject& row);
    PathNodeObj& MakePathNode();
    // Replaces the prepared object by a half-transparent new one that follows the mouse.
    void Prepare(const std::function<BaseMapObject&()>& make);
    void ShowAppearance(BuildingObj& building, int32_t appearanceId);
    void Register(BaseMapObject& obj);
    void RecordTitle(BuildingObj& building);
    void Changed();
    void RefreshObjectList();
    void ShowTip(const char* tip);
};

}  // namespace game::mapeditor
