#pragma once
// The objects on the editor's map: buildings, land objects and surfaces, and path nodes with
// their links. Each keeps the numbers of its map-file record; positions are local to the map
// view, in map units.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderers.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "game/homebase/MapData.h"

namespace game::mapeditor {

class BaseMapObject : public engine::Component,
                      public engine::IPointerDownHandler,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler {
public:
    bool onMap = false;  // placed; false for the prepared object that follows the mouse
    std::vector<engine::Ref<engine::SpriteRenderer>> images;  // the renderers that glow when selected
    int32_t type = 0;
    int32_t id = 0;
    int32_t objId = 0;

    // Left button on a placed object selects it; the editor hears of the press either way.
    void OnPointerDown(engine::PointerEventData& data) override;
    // A drag that starts on an object is the map area's drag (moving the selection or the map).
    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;
    virtual void OnDeselect() {}
    virtual void InitAfterCreate() {}
    virtual void AfterMove() {}
    virtual void BeforeRemove() {}

    void Select();
    void Deselect();
    bool Selected() const { return selected; }
    void Save(BaseMapObjectData& data) const;
    void Load(const BaseMapObjectData& data);
    void RemapReferences(const engine::CloneContext& context) override;

private:
    bool selected = false;
};

class BuildingObj : public BaseMapObject {
public:
    int32_t pos = 0;
    bool customTitlePos = false;
    float titleX = 0;
    float titleY = 0;
    engine::Ref<engine::GameObject> imageRoot;
    engine::Ref<engine::GameObject> apprearanceImage;
    int32_t previewAppearance = 0;  // editor only, never saved
    engine::Ref<engine::Transform> titleTransform;

    void Save(BuildingObjData& data) const;
    void Load(const BuildingObjData& data);
    BuildingObjData GetData() const;
    void RemapReferences(const engine::CloneContext& context) override;
};

class CommonObj : public BaseMapObject {
public:
    CommonObjData GetData() const;
};

class PathNodeObj;

// One end of a link; the two ends of a link share the two lines.
struct PathNodeLink {
    int32_t otherObjId = 0;
    engine::Ref<engine::LineRenderer> lineDown;
    engine::Ref<engine::LineRenderer> lineUp;
    int32_t linePoint = 0;  // 0: this node is the lines' start point, 1: their end point
};

class PathNodeObj : public BaseMapObject {
public:
    float diameter = 1;
    engine::Ref<engine::SpriteRenderer> rangeDown;
    engine::Ref<engine::SpriteRenderer> rangeUp;
    std::vector<PathNodeLink> links;
    // The zoom the lines' widths are multiplied by.
    float lineWidthMultiplier = 1;

    void OnDeselect() override;
    void InitAfterCreate() override;
    void AfterMove() override;
    void BeforeRemove() override;

    void OnDiameterChanged();
    PathNodeLink* FindLink(int32_t otherObjId);
    void RemoveLink(int32_t otherObjId);
    // Removes the link on both nodes and destroys its lines.
    void DeleteLink(const PathNodeLink& link);
    void SelectLink(const PathNodeLink& link);
    void DeselectLink(const PathNodeLink& link);
    static void SetLineColor(engine::LineRenderer& line, engine::Color color, float alpha);
    // The widths of this node's line ends for a zoom.
    void ApplyLineWidths();

    void Save(PathNodeObjData& data) const;
    void Load(const PathNodeObjData& data);
    PathNodeObjData GetData() const;
    void RemapReferences(const engine::CloneContext& context) override;
};

}  // namespace game::mapeditor
