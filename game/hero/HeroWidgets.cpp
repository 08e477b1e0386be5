/*
 * Places the cells of the arc-shaped filter strip and registers the hero windows' components for
 * templates. A scroll position becomes an angle, and the strip's state, read from the shared
 * context, decides whether the cell is set there directly, left alone or swung in or out by a
 * tween. PlaceOnWheel is where both the direct path and each tween step end, so position and
 * visibility change together. Registration attaches readers to the components that take values or
 * references from template JSON.
 */
#include "game/hero/HeroWidgets.h"

#include <any>
#include <cmath>

#include "engine/anim/Tweens.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/TemplateReader.h"
#include "engine/ui/CanvasGroup.h"
#include "game/hero/CharacterUI.h"
#include "game/hero/EquipCells.h"
#include "game/hero/EquipInfo.h"
#include "game/hero/EquipStatBrief.h"
#include "game/hero/HeroCard.h"
#include "game/hero/HeroFigureContainer.h"
#include "game/hero/ItemCells.h"
#include "game/hero/RankInfoPanel.h"
#include "game/hero/UIHeroInfo.h"
#include "game/hero/UITemple.h"
#include "game/playerui/PlayerViewElements.h"
#include "game/ui/GOContainer.h"
#include "game/ui/UIWidgets.h"

namespace game {

namespace {

EFCellState StripState(const CommonContext* context) {
    if (!context) return EFCellState::Fold;
    // The pointer form of any_cast gives null for an empty or differently typed value instead of
    // throwing, so such a context falls through to Fold.
    if (const auto* state = std::any_cast<EFCellState>(&context->CustomData)) return *state;
    return EFCellState::Fold;
}

}  // namespace

void ArcFilterCell::UpdateContent(const int32_t& value) {
    if (elementState) elementState->SetCurrentState(value);
}

engine::Vec3 ArcFilterCell::PlaceAt(float angle) {
    // Angle 0 is the local origin. Turning either way moves the cell towards positive x, while y
    // takes the sign of the angle, so the cells curve around a centre at x = RADIUS.
    return {RADIUS - RADIUS * std::cos(angle), RADIUS * std::sin(angle), 0.0f};
}

void ArcFilterCell::PlaceOnWheel(float angle) {
    GetTransform().SetLocalPosition(PlaceAt(angle));
    // The rim itself still counts as front; beyond it the cell is hidden outright, with no gradual
    // fade.
    const bool front = std::fabs(angle) <= RIM;
    auto* group = GetGameObject().GetComponent<engine::CanvasGroup>();
    if (!group) {
        // A cell that has never been hidden needs no group, so one is added only the first time
        // the cell passes the rim.
        if (front) return;
        group = &GetGameObject().AddComponent<engine::CanvasGroup>();
    }
    group->alpha = front ? 1.0f : 0.0f;
    group->interactable = front;
    // Alpha alone would leave an invisible cell still catching touches, so input is switched off
    // with it.
    group->blocksRaycasts = front;
}

// Maps position 0 to angle +ARC, 0.5 to 0 and 1 to -ARC. UpdatePosition uses the same formula, so
// the two must change together.
engine::Vec3 ArcFilterCell::RestingPlace(float position) { return PlaceAt((2.0f * position - 1.0f) * -ARC); }

void ArcFilterCell::UpdatePosition(float position) {
    const float angle = (2.0f * position - 1.0f) * -ARC;
    switch (StripState(Context.get())) {
        case EFCellState::Expand: PlaceOnWheel(angle); break;
        // A folded strip keeps its cells wherever they were last placed.
        case EFCellState::Fold: break;
        case EFCellState::Expanding: Swing(angle, false); break;
        case EFCellState::Folding: Swing(angle, true); break;
    }
}

void ArcFilterCell::Swing(float angle, bool folding) {
    // Position updates that arrive during a swing are ignored; the running tween keeps the angle
    // it started with.
    if (moving) return;
    moving = true;
    // Cells swing outwards on their own side of the middle, and the middle cell, at angle 0, goes
    // with the positive side.
    const float side = angle >= 0 ? 1.0f : -1.0f;
    engine::Ref<ArcFilterCell> self(this);
    // The tween's getter and setter are separate closures that outlive this call, so the value
    // they share lives on the heap.
    auto progress = std::make_shared<float>(0.0f);
    engine::Tweens::To([progress] { return *progress; },
                       [self, progress, angle, side, folding](float v) {
                           *progress = v;
                           if (!self) return;
                           // `past` is how far the cell is beyond its resting angle, as a share of
                           // ARC. Folding takes it from 0 to 1, ending at angle + side * ARC;
                           // expanding takes it from 1 to 0, ending exactly at `angle`.
                           const float past = folding ? v : 1.0f - v;
                           self->PlaceOnWheel(angle + side * past * ARC);
                       },
                       1.0f, expandTime)
        ->SetEase(engine::Ease::InQuad)
        ->LinkTo(GetGameObject().LifetimeToken())
        ->OnComplete([self] {
            // Allows the next swing; `self` is checked because the cell may be gone by then.
            if (self) self->moving = false;
        });
}

void RegisterHeroComponents() {
    using TR = engine::TemplateReader;
    // The cost and reward cells the hero windows show.
    RegisterPlayerWidgetComponents();
    RegisterBoundComponent<HeroCard>();
    RegisterBoundComponent<HeroCell>();
    // The unary plus turns the captureless lambda into a plain function pointer.
    RegisterBoundComponent<FortunaStar>(+[](FortunaStar& star, const engine::Json& j, TR&) { star.index = TR::Int(j, "index", 0); });
    RegisterBoundComponent<Constellation>();
    RegisterBoundComponent<ElementFilterCell>();
    RegisterBoundComponent<SlotFilterCell>();
    RegisterBoundComponent<HeroPageCell>();
    RegisterBoundComponent<EquipCell>();
    RegisterBoundComponent<EquipSelectCell>();
    RegisterBoundComponent<EquipSlot>(+[](EquipSlot& slot, const engine::Json& j, TR&) { slot.slotId = TR::Int(j, "slotId", 0); });
    RegisterBoundComponent<EquipPlace>();
    RegisterBoundComponent<EquipPageCell>();
    RegisterBoundComponent<EquipInfo>(
        +[](EquipInfo& info, const engine::Json& j, TR&) { info.resizeAttrText = TR::Bool(j, "resizeAttrText", true); });
    RegisterBoundComponent<EquipStatBrief>();
    RegisterBoundComponent<EquipStatCell>();
    RegisterBoundComponent<ItemCell>();
    RegisterBoundComponent<ItemChooseCell>();
    RegisterBoundComponent<ItemAcquire>();
    RegisterBoundComponent<TempleIcon>(+[](TempleIcon& icon, const engine::Json& j, TR&) { icon.func = TR::String(j, "func"); });
    RegisterBoundComponent<RankInfoPanel>();
    RegisterListComponent<HeroGridView>();
    RegisterListComponent<EquipGridView>();
    RegisterListComponent<EquipSelectGridView>();
    RegisterListComponent<ItemGridView>();
    RegisterListComponent<ItemChooseGridView>();
    RegisterCarouselComponent<ElementFilterScrollView>();
    RegisterCarouselComponent<SlotFilterScrollView>();
    RegisterCarouselComponent<HeroPageScrollView>();
    RegisterCarouselComponent<EquipPageScrollView>();
    RegisterCarouselComponent<EquipStatScrollView>();
    // The static initialiser runs once, so repeated calls do not register the components below
    // again; the calls above it run each time.
    static const bool registered = [] {
        auto& r = engine::ComponentRegistry::Global();
        // "heroUIType", "showBackground", "staticFigure" and "offset" (paths).
        r.Register<HeroFigureContainer>("HeroFigureContainer", [](HeroFigureContainer& c, const engine::Json& j, TR& reader) {
            c.heroUIType = TR::Int(j, "heroUIType", 0);
            c.showBackground = TR::Bool(j, "showBackground", false);
            // Object references are resolved through the reader, unlike the plain values, which
            // come straight from the JSON.
            c.staticFigure = RefTo<engine::Image>(j, "staticFigure", reader);
            c.offset = RefTo<engine::GameObject>(j, "offset", reader);
        });
        r.Register<HeroFigure>("HeroFigure", [](HeroFigure& f, const engine::Json& j, TR& reader) {
            f.background = RefTo<engine::GameObject>(j, "background", reader);
            f.figure = RefTo<engine::GameObject>(j, "figure", reader);
        });
        r.Register<CharacterUI>("CharacterUI", [](CharacterUI& c, const engine::Json& j, TR& reader) {
            c.bodyRoot = RefTo<engine::GameObject>(j, "bodyRoot", reader);
        });
        r.Register<CharacterUIAsset>("CharacterUIAsset", [](CharacterUIAsset& a, const engine::Json& j, TR& reader) {
            a.body = RefTo<engine::SkeletonGraphic>(j, "body", reader);
        });
        r.Register<GOContainer>("GOContainer");
        return true;
    }();
    (void)registered;
}

}  // namespace game
