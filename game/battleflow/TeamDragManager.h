#pragma once
// The team drags of the team setup, while no battle runs: a hero from the setup window's grid
// onto a friendly stand, a hero or the assist from one stand to another (previewing the swap),
// or a hero below the field line to take it out of the team. The battlefield's press, move and
// release call OnStartDrag, OnDrag and OnEndDrag; the *At forms take the pointer already in the
// battlefield's local space and in the setup window's content space.
//
// States: idle; armed (a list press set `selectedHero`); dragging from the list; dragging from
// the field. A release always returns to idle. Main thread only.

#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/scene/Ref.h"
#include "game/battle/Character.h"
#include "game/core/Singleton.h"
#include "game/hero/Hero.h"

namespace game {

class BattleField;
class UIBattleSetting;

class TeamDragManager : public Singleton<TeamDragManager> {
public:
    // The pointer is over the field above this battlefield y.
    static constexpr float FIELD_LINE_Y = -5.6f;
    // A list drag starts once the pointer rises this far above the press...
    static constexpr float LIST_DRAG_RISE = 100;
    // ...unless it first moved this far sideways.
    static constexpr float LIST_DRAG_SIDEWAYS = 50;
    static constexpr int32_t ERROR_TEAM_FULL = 202;

    engine::Vec3 battleFieldPosition;
    engine::Vec3 uiPosition;
    bool dragging = false;
    bool fromBattlefield = false;
    engine::Ref<Character> draggingCharacter;
    int32_t startDragCharX = -1;
    int32_t startDragCharY = -1;
    int32_t targetCharX = -1;
    int32_t targetCharY = -1;
    std::shared_ptr<Hero> selectedHero;
    engine::Vec3 dragStartUiPosition;
    // The card shown while a hero is dragged below the field.
    bool cardShown = false;
    engine::Ref<Character> swapCharacter;

    void OnStartDrag();
    void OnDrag();
    void OnEndDrag();
    void StartDragAt(engine::Vec3 field, engine::Vec3 ui);
    void DragAt(engine::Vec3 field, engine::Vec3 ui);
    void EndDrag();

    bool InBattleField() const { return battleFieldPosition.y > FIELD_LINE_Y; }
    // Armed by a press on a grid cell of a hero outside the team.
    void Arm(std::shared_ptr<Hero> hero) { selectedHero = std::move(hero); }

private:
    bool DraggingAssist() const;
    void Convert(engine::Vec3 field, engine::Vec3 ui);
    void MoveCharacterToPointer();
    void ShowCard(bool shown);
    void FindTarget();
    void EndPreview(int32_t backX, int32_t backY);
    void CommonEnd(bool rebuild);
    static void Recycle(Character& character);
};

}  // namespace game
