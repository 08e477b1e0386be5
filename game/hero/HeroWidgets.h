#pragma once
// What the hero, equipment and bag screens' widgets share: cells that declare their elements,
// the arc-shaped filter strips of the hero list and the bag, and the registration of every
// widget these screens' templates name.

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/ui/BoundCell.h"
#include "game/ui/CommonScrollView.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/ViewBinder.h"

namespace game {

// The state of an arc-shaped filter strip shared by its cells (the strip's custom data; none
// counts as Fold).
enum class EFCellState : int32_t {
    Expand = 0,
    Expanding = 1,
    Fold = 2,
    Folding = 3
};

// A cell of a filter strip: its filter value as a state, and its place on an arc of radius
// 320 whose ends lie 1.7 radians either side of the middle. Expanded, a cell rests on the arc;
// folded, it stays where it is; while the strip expands or folds, each cell swings once from
// past the arc's end to its place, or from its place out past the end.
class ArcFilterCell : public BoundCell<CommonCell<int32_t>> {
public:
    static constexpr float RADIUS = 320;
    static constexpr float ARC = 1.7f;
    static constexpr float expandTime = 0.49f;

    CompositeStateHolder* elementState = nullptr;
    // A swing is running.
    bool moving = false;

    void Bind(ViewBinder& b) override { b(elementState, "elementState"); }
    void UpdateContent(const int32_t& value) override;
    void UpdatePosition(float position) override;
    using CommonCell<int32_t>::UpdatePosition;

    // The place on the arc at `angle` radians.
    static engine::Vec3 PlaceAt(float angle);
    // A quarter turn: past it from the front lies the wheel's far side, which is not shown.
    static constexpr float RIM = 1.5707964f;
    // The resting place of a cell at `position` (0 to 1 along the strip).
    static engine::Vec3 RestingPlace(float position);

private:
    void Swing(float angle, bool folding);
    // Stands at `angle` on the wheel, shown and taking touches only on its front side.
    void PlaceOnWheel(float angle);
};

// Registers every widget the hero, equipment and bag templates name (idempotent).
void RegisterHeroComponents();

}  // namespace game
