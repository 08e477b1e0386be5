/*
 * Gives the reward and cost widgets their grids and cells in two ways: building them in code, or
 * reading their references from a template. On the building path, DecorateViewElement hands a cell
 * builder down to BuildCellGrid, which runs it on the object that becomes the cell template. Each
 * cell builder starts with AddCellParts and then adds its labels and a state holder. On the
 * template path, RegisterPlayerWidgetComponents registers readers that fill the same fields from
 * JSON. A part added to a cell therefore has to be handled on both paths.
 */
#include "game/playerui/PlayerViewElements.h"

#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/playerui/CostCell.h"
#include "game/playerui/RewardCell.h"
#include "game/playerui/RewardPreview.h"
#include "game/playerui/RewardPreviewCell.h"
#include "game/playerui/RewardResult.h"
#include "game/playerui/RewardText.h"
#include "game/playerui/RewardView.h"
#include "game/ui/UIWidgets.h"

namespace game {

namespace {

using TR = engine::TemplateReader;
using engine::Json;

// AddLabel takes its width from here too, so a wider cell gets wider labels; the icon holder has
// its own fixed size.
constexpr engine::Vec2 kCellSize{200, 250};
constexpr engine::Vec2 kListSize{1000, 260};
// Also the number of states a built reward cell gets, one for each colour below.
constexpr int kQualityLooks = 5;
// The frames of qualities 1 to 5: grey, green, blue, purple, gold.
constexpr engine::Color kQualityColours[kQualityLooks] = {
    {0.6f, 0.6f, 0.6f, 1}, {0.3f, 0.7f, 0.3f, 1}, {0.3f, 0.5f, 0.9f, 1}, {0.6f, 0.3f, 0.8f, 1}, {0.9f, 0.7f, 0.2f, 1}};

engine::RectTransform& Place(engine::GameObject& object, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
    auto& rect = object.UseTransform<engine::RectTransform>();
    // Both anchors sit on one point, so the size delta is the full size of the rect and does not
    // depend on the parent's size.
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

engine::Label& AddLabel(engine::GameObject& parent, const std::string& name, engine::Vec2 position) {
    auto& object = parent.CreateChild(name);
    // The anchor is the middle of the parent's bottom edge, so y counts upwards from there to the
    // label's centre. At y 60 a label covers 40 to 80, and at y 20 it covers 0 to 40, so the name
    // and amount of a reward cell touch without overlapping.
    Place(object, {0.5f, 0}, position, {kCellSize.x, 40});
    auto& label = object.AddComponent<engine::Label>();
    label.fontSize = 28;
    label.color = engine::Color::White();
    label.alignment = engine::TextAnchor::MiddleCenter;
    // Lets clicks on the text go through to the frame, whose button handles them.
    label.raycastTarget = false;
    return label;
}

// The parts every cell has: a frame with its button, and the icon holder with its icon.
template <class CellT>
CellT& AddCellParts(engine::GameObject& cellObject) {
    CellT& cell = AddCellFrame<CellT>(cellObject, kCellSize);
    auto& holder = cellObject.CreateChild("resObj");
    // Hangs from the top edge: centred 90 down and 160 high, it spans 10 to 170. In a cell 250
    // high that leaves the bottom 80 free, which is just what the two labels of a reward cell
    // fill.
    Place(holder, {0.5f, 1}, {0, -90}, {160, 160});
    auto& icon = holder.CreateChild("icon");
    auto& iconRect = icon.UseTransform<engine::RectTransform>();
    // Stretched over the holder with no extra size, the icon follows any change of the holder's
    // size.
    iconRect.SetAnchors({0, 0}, {1, 1});
    iconRect.SetSizeDelta({0, 0});
    auto& image = icon.AddComponent<engine::Image>();
    image.raycastTarget = false;
    cell.resObj = &holder;
    cell.icon = &image;
    return cell;
}

// Wraps a single setter as a state of its own, so that entering the state changes just that one
// property.
CompositeState Setter(PropertySetter setter) {
    CompositeState state;
    state.properties.push_back(std::move(setter));
    return state;
}

// A reward or preview cell: the frame colour is the quality look.
template <class CellT>
void BuildRewardCell(engine::GameObject& cellObject) {
    CellT& cell = AddCellParts<CellT>(cellObject);
    cell.textName = &AddLabel(cellObject, "textName", {0, 60});
    cell.textNum = &AddLabel(cellObject, "textNum", {0, 20});
    auto& looks = cellObject.AddComponent<CompositeStateHolder>();
    // AddCellFrame put this image on the cell through AddCellParts, so the lookup has to come
    // after that call.
    auto* frame = cellObject.GetComponent<engine::Image>();
    for (const engine::Color& colour : kQualityColours) {
        PropertySetter setter;
        setter.targetType = PropertyTargetType::ImageColor;
        setter.imageColorSetter.target = frame;
        setter.imageColorSetter.color = colour;
        // The order of adding is the state number: quality 3 asks for state 2 and gets the third
        // colour, blue.
        looks.states->push_back(Setter(setter));
    }
    cell.qualityState = &looks;
}

// A cost cell: the amount turns red when the cost is short.
void BuildCostCell(engine::GameObject& cellObject) {
    CostCell& cell = AddCellParts<CostCell>(cellObject);
    engine::Label& amount = AddLabel(cellObject, "textNum", {0, 30});
    cell.textNum = &amount;
    auto& looks = cellObject.AddComponent<CompositeStateHolder>();
    // The order has to match the constants of CostCell: white is state 0, STATE_ENOUGH, and red is
    // state 1, STATE_SHORT.
    for (const engine::Color& colour : {engine::Color::White(), engine::Color{0.9f, 0.2f, 0.2f, 1}}) {
        PropertySetter setter;
        setter.targetType = PropertyTargetType::TextLabelColor;
        setter.textLabelColorSetter.target = &amount;
        setter.textLabelColorSetter.color = colour;
        looks.states->push_back(Setter(setter));
    }
    cell.costState = &looks;
}

// The grid on `object`, of the list size.
template <class Grid, class CellT>
void BuildGrid(engine::GameObject& object, Grid& grid, void (*buildCell)(engine::GameObject&)) {
    BuildCellGrid<Grid, CellT>(object, grid, buildCell, kListSize);
}

// A list widget's grid on a child named "rewardList".
template <class Grid, class CellT>
Grid& BuildListGrid(engine::Component& widget, void (*buildCell)(engine::GameObject&)) {
    // The grid goes on a child rather than on the widget's own object, which keeps the widget
    // component apart from the image, mask and scroll rect that a grid adds.
    engine::GameObject& object = widget.GetGameObject();
    if (auto* rect = engine::RectOf(object)) rect->SetSizeDelta(kListSize);
    auto& gridObject = object.CreateChild("rewardList");
    auto& rect = gridObject.UseTransform<engine::RectTransform>();
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    Grid& grid = gridObject.AddComponent<Grid>();
    BuildGrid<Grid, CellT>(gridObject, grid, buildCell);
    return grid;
}

// Reads the fields that reward, preview and cost cells have in common. It relies on their member
// names alone, so a cell type without one of these members does not compile.
template <class CellT>
void ReadCell(CellT& cell, const Json& j, TR& reader) {
    cell.button = RefTo<engine::Button>(j, "button", reader);
    cell.textNum = RefTo<engine::Label>(j, "textNum", reader);
    cell.icon = RefTo<engine::Image>(j, "icon", reader);
    cell.resObj = RefTo<engine::GameObject>(j, "resObj", reader);
}

template <class CellT>
void ReadRewardCell(CellT& cell, const Json& j, TR& reader) {
    ReadCell(cell, j, reader);
    cell.textName = RefTo<engine::Label>(j, "textName", reader);
    cell.qualityState = RefTo<CompositeStateHolder>(j, "qualityState", reader);
}

}  // namespace

void DecorateViewElement(RewardResult& result) {
    // The cell type is named twice and both have to agree: BuildCellGrid looks for the grid's cell
    // type on the object that the builder has filled.
    result.rewardList = &BuildListGrid<RewardGridView, RewardCell>(result, &BuildRewardCell<RewardCell>);
}

void DecorateViewElement(RewardView& view) {
    view.rewardList = &BuildListGrid<RewardGridView, RewardCell>(view, &BuildRewardCell<RewardCell>);
}

void DecorateViewElement(RewardPreview& preview) {
    // The same builder serves the preview cell, since both cell types inherit the members it fills
    // from RewardCellBase.
    preview.rewardList =
        &BuildListGrid<RewardPreviewGridView, RewardPreviewCell>(preview, &BuildRewardCell<RewardPreviewCell>);
}

// The widget is itself the grid here, so it is built on its own object, without a child.
void DecorateViewElement(CostGridView& grid) { BuildGrid<CostGridView, CostCell>(grid.GetGameObject(), grid, &BuildCostCell); }

void RegisterPlayerWidgetComponents() {
    auto& r = engine::ComponentRegistry::Global();
    r.Register<RewardCell>("RewardCell", [](RewardCell& c, const Json& j, TR& reader) { ReadRewardCell(c, j, reader); });
    r.Register<RewardPreviewCell>("RewardPreviewCell",
                                  [](RewardPreviewCell& c, const Json& j, TR& reader) { ReadRewardCell(c, j, reader); });
    // Has its own reader because a cost cell has no name or quality state, but a cost state
    // instead.
    r.Register<CostCell>("CostCell", [](CostCell& c, const Json& j, TR& reader) {
        ReadCell(c, j, reader);
        c.costState = RefTo<CompositeStateHolder>(j, "costState", reader);
    });
    // These three register under the grid's class name, so renaming a grid class changes the name
    // that templates must use.
    RegisterCellGridComponent<RewardGridView, RewardCell>();
    RegisterCellGridComponent<RewardPreviewGridView, RewardPreviewCell>();
    RegisterCellGridComponent<CostGridView, CostCell>();
    r.Register<RewardResult>("RewardResult", [](RewardResult& w, const Json& j, TR& reader) {
        w.rewardList = RefTo<RewardGridView>(j, "rewardList", reader);
        w.heading = RefTo<engine::GameObject>(j, "heading", reader);
    });
    r.Register<RewardView>("RewardView", [](RewardView& w, const Json& j, TR& reader) {
        w.rewardList = RefTo<RewardGridView>(j, "rewardList", reader);
        // The widget's current value is passed as the fallback, so a template that leaves the
        // setting out keeps the class default.
        w.maxSize = TR::Int(j, "maxSize", w.maxSize);
    });
    r.Register<RewardPreview>("RewardPreview", [](RewardPreview& w, const Json& j, TR& reader) {
        w.rewardList = RefTo<RewardPreviewGridView>(j, "rewardList", reader);
        w.maxCount = TR::Int(j, "maxCount", w.maxCount);
        w.defaultCount = TR::Int(j, "defaultCount", w.defaultCount);
        w.changeCount = TR::Bool(j, "changeCount", w.changeCount);
    });
    r.Register<RewardText>("RewardText", [](RewardText& t, const Json& j, TR& reader) {
        // Unlike the cells, this one refers to a sprite renderer and a text mesh, not to an Image
        // and a Label.
        t.icon = RefTo<engine::SpriteRenderer>(j, "icon", reader);
        t.textNum = RefTo<engine::TextMesh>(j, "textNum", reader);
    });
}

}  // namespace game
