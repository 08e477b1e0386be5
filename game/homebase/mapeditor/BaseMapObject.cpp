/*
 * Implements the objects on the editor's map: how they take pointer events, glow when selected,
 * turn into map-file records and back, and how path nodes keep their links. A press goes to
 * MapEditor, while a drag is handed to the map's input area. Two linked nodes each hold an entry
 * naming the other by objId and share the same two lines, so moving or resizing a node updates
 * only its own end, while removing a link must clear both entries. Loading restores numbers only;
 * MapEditor draws the lines afterwards.
 */
#include "game/homebase/mapeditor/BaseMapObject.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/homebase/mapeditor/MapEditor.h"
#include "game/homebase/mapeditor/MapEditorInput.h"

namespace game::mapeditor {

void BaseMapObject::OnPointerDown(engine::PointerEventData& data) {
    MapEditor* editor = MapEditor::instance;
    if (!editor) return;
    // Selecting comes first: while an object is prepared, Select refuses and the press then places
    // a copy. In the other order, placing a building would clear the prepared object and the same
    // click would also select this one.
    if (onMap && data.button == engine::PointerButton::Left) editor->Select(this);
    editor->OnPointerDown(data);
}

namespace {
// Searches the current scene's roots on each drag event and takes the first input area found.
// Without one the drag is dropped.
MapEditorInput* Area() {
    for (auto* root : engine::Scene::Current().Roots())
        if (auto* input = root->GetComponentInChildren<MapEditorInput>()) return input;
    return nullptr;
}
}  // namespace

void BaseMapObject::OnBeginDrag(engine::PointerEventData& data) {
    if (auto* area = Area()) area->OnBeginDrag(data);
}

void BaseMapObject::OnDrag(engine::PointerEventData& data) {
    if (auto* area = Area()) area->OnDrag(data);
}

void BaseMapObject::OnEndDrag(engine::PointerEventData& data) {
    if (auto* area = Area()) area->OnEndDrag(data);
}

void BaseMapObject::Select() {
    selected = true;
    for (auto& r : images)
        if (r) r->outlineGlow = true;
}

void BaseMapObject::Deselect() {
    selected = false;
    for (auto& r : images)
        if (r) r->outlineGlow = false;
    // Runs after the glow is off; path nodes use it to put their lines' colours back.
    OnDeselect();
}

// The depth is not saved, because MapEditor works it out again from y.
void BaseMapObject::Save(BaseMapObjectData& data) const {
    data.type = type;
    data.id = id;
    data.objId = objId;
    const engine::Vec3 p = GetTransform().LocalPosition();
    data.x = p.x;
    data.y = p.y;
}

void BaseMapObject::Load(const BaseMapObjectData& data) {
    type = data.type;
    id = data.id;
    objId = data.objId;
    // Leaves the depth at 0, so the caller has to set the layout depth after loading, not before.
    GetTransform().SetLocalPosition({data.x, data.y, 0});
}

void BaseMapObject::RemapReferences(const engine::CloneContext& context) {
    // Points the copy at its own renderers; otherwise selecting the copy would light up the
    // original.
    for (auto& r : images) r = context.Remap(r);
}

void BuildingObj::Save(BuildingObjData& data) const {
    BaseMapObject::Save(data);
    data.pos = pos;
    data.customTitlePos = customTitlePos;
    data.titleX = titleX;
    data.titleY = titleY;
}

void BuildingObj::Load(const BuildingObjData& data) {
    BaseMapObject::Load(data);
    pos = data.pos;
    customTitlePos = data.customTitlePos;
    titleX = data.titleX;
    titleY = data.titleY;
}

// Save is not virtual, so a full record needs the call on the concrete type, as
// MapEditor::GetMapData makes it after its casts.
BuildingObjData BuildingObj::GetData() const {
    BuildingObjData data;
    Save(data);
    return data;
}

void BuildingObj::RemapReferences(const engine::CloneContext& context) {
    BaseMapObject::RemapReferences(context);
    imageRoot = context.Remap(imageRoot);
    apprearanceImage = context.Remap(apprearanceImage);
    titleTransform = context.Remap(titleTransform);
}

CommonObjData CommonObj::GetData() const {
    CommonObjData data;
    Save(data);
    return data;
}

void PathNodeObj::OnDeselect() {
    for (const auto& link : links) DeselectLink(link);
}

// Finds the two range markers or creates them. It can run twice on a node's line of copies: a
// prepared node gets its markers here, and the placed copy finds them again instead of adding
// more.
void PathNodeObj::InitAfterCreate() {
    auto& root = GetGameObject();
    engine::GameObject* b = root.FindChild("B");
    if (!b) b = &root.GetScene()->CreateObject("B", &root);
    b->SetActive(true);
    auto range = [&](const char* name) -> engine::SpriteRenderer* {
        engine::GameObject* child = b->FindChild(name);
        if (!child) child = &root.GetScene()->CreateObject(name, b);
        if (auto* r = child->GetComponent<engine::SpriteRenderer>()) return r;
        return &child->AddComponent<engine::SpriteRenderer>();
    };
    rangeDown = range("RangeDown");
    rangeUp = range("RangeUp");
    OnDiameterChanged();
}

void PathNodeObj::AfterMove() {
    auto* view = GetGameObject().Parent();
    if (!view || !rangeDown || !rangeUp) return;
    const engine::Vec3 down = view->GetTransform().InverseTransformPoint(rangeDown->GetTransform().Position());
    const engine::Vec3 up = view->GetTransform().InverseTransformPoint(rangeUp->GetTransform().Position());
    for (auto& link : links) {
        // Only this node's end moves: linePoint 0 writes points[0], 1 writes points[1]. The far
        // end belongs to the other node.
        const size_t i = link.linePoint == 0 ? 0 : 1;
        if (link.lineDown && link.lineDown->points.size() == 2) link.lineDown->points[i] = down;
        if (link.lineUp && link.lineUp->points.size() == 2) link.lineUp->points[i] = up;
    }
}

void PathNodeObj::BeforeRemove() {
    // DeleteLink erases from links, which would invalidate a loop running over the list itself.
    const std::vector<PathNodeLink> copy = links;
    for (const auto& link : copy) DeleteLink(link);
}

// Sets the width at this node's end only. A diameter of 2 at zoom 0.5 gives a width of 1.
void PathNodeObj::ApplyLineWidths() {
    for (auto& link : links)
        for (auto* line : {link.lineDown.Get(), link.lineUp.Get()}) {
            if (!line) continue;
            (link.linePoint == 0 ? line->startWidth : line->endWidth) = diameter * lineWidthMultiplier;
        }
}

void PathNodeObj::OnDiameterChanged() {
    if (rangeDown) rangeDown->GetTransform().SetLocalScale({diameter, diameter, 1});
    if (rangeUp) rangeUp->GetTransform().SetLocalScale({diameter, diameter, 1});
    ApplyLineWidths();
}

// The pointer refers into the links vector, so adding or removing a link can make it invalid.
PathNodeLink* PathNodeObj::FindLink(int32_t otherObjId) {
    for (auto& link : links)
        if (link.otherObjId == otherObjId) return &link;
    return nullptr;
}

void PathNodeObj::RemoveLink(int32_t otherObjId) {
    for (auto it = links.begin(); it != links.end(); ++it)
        if (it->otherObjId == otherObjId) {
            links.erase(it);
            return;
        }
}

void PathNodeObj::DeleteLink(const PathNodeLink& link) {
    const PathNodeLink removed = link;  // `link` may live in the list it is removed from
    if (MapEditor* editor = MapEditor::instance)
        if (auto* other = dynamic_cast<PathNodeObj*>(editor->GetMapObject(removed.otherObjId)))
            if (other != this) other->RemoveLink(objId);
    RemoveLink(removed.otherObjId);
    if (removed.lineDown) engine::Destroy(&removed.lineDown->GetGameObject());
    if (removed.lineUp) engine::Destroy(&removed.lineUp->GetGameObject());
}

void PathNodeObj::SetLineColor(engine::LineRenderer& line, engine::Color color, float alpha) {
    color.a = alpha;
    line.SetColors(color, color);
}

// Turns the lines green but keeps the markers' opacity, or full opacity without a marker.
// DeselectLink restores the colour.
void PathNodeObj::SelectLink(const PathNodeLink& link) {
    const engine::Color green{0, 1, 0, 1};
    if (link.lineDown) SetLineColor(*link.lineDown, green, rangeDown ? rangeDown->color.a : 1);
    if (link.lineUp) SetLineColor(*link.lineUp, green, rangeUp ? rangeUp->color.a : 1);
}

void PathNodeObj::DeselectLink(const PathNodeLink& link) {
    if (link.lineDown && rangeDown) SetLineColor(*link.lineDown, rangeDown->color, rangeDown->color.a);
    if (link.lineUp && rangeUp) SetLineColor(*link.lineUp, rangeUp->color, rangeUp->color.a);
}

void PathNodeObj::Save(PathNodeObjData& data) const {
    BaseMapObject::Save(data);
    data.diameter = diameter;
    data.links.clear();
    // Only the other node's id is written; lines and their direction are rebuilt on loading.
    for (const auto& link : links) data.links.push_back(link.otherObjId);
}

void PathNodeObj::Load(const PathNodeObjData& data) {
    BaseMapObject::Load(data);
    diameter = data.diameter;
    links.clear();
    // Links start without lines, since the other node may not exist yet; MapEditor::LoadMapData
    // draws them once all nodes are created.
    for (int32_t other : data.links) links.push_back(PathNodeLink{other, nullptr, nullptr, 0});
}

PathNodeObjData PathNodeObj::GetData() const {
    PathNodeObjData data;
    Save(data);
    return data;
}

void PathNodeObj::RemapReferences(const engine::CloneContext& context) {
    BaseMapObject::RemapReferences(context);
    rangeDown = context.Remap(rangeDown);
    rangeUp = context.Remap(rangeUp);
    // A copy starts without links: the lines belong to the original's links.
    links.clear();
}

}  // namespace game::mapeditor
