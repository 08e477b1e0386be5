/*
 * Lets the player arrange the team by dragging a figure on the battlefield or a hero from the
 * setup window's list. Each pointer event becomes a field position and a window position, on which
 * StartDragAt, DragAt and EndDrag work in that order. A field drag has its figure from the start;
 * a list drag gets one in DragAt, once the pointer has risen far enough. Until the drop,
 * targetCharX, targetCharY and swapCharacter describe a preview that moves or hides figures and
 * leaves the team alone. EndDrag writes the result through GameplayLogic and clears the drag.
 */
#include "game/battleflow/TeamDragManager.h"

#include <cmath>
#include <utility>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/battle/BattleField.h"
#include "game/battleflow/GameplayLogic.h"
#include "game/battleflow/UIBattleSetting.h"
#include "game/config/PropHero.h"
#include "game/core/ObjectPool.h"
#include "game/hero/HeroDataManager.h"
#include "game/ui/MessageUtils.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
constexpr int32_t FRIEND = BattleSide::SIDE_FRIEND;

UIBattleSetting* Window() { return UIManager::Instance().GetUI<UIBattleSetting>(); }
// Turns a stand's column 0 to 4 and row 0 to 1 into the position that keys the team's heroes:
// column 3 in row 1 is 3 + 5 * 1 = 8.
int32_t IndexOf(int32_t x, int32_t y) { return x + 5 * y; }

// Moves the figure without telling the field who stands where, which is why a preview can be
// undone by placing the figure again.
void PlaceAtStand(Character& character, int32_t x, int32_t y) {
    character.GetTransform().SetLocalPosition(BattleField::GetCharacterPosition(FRIEND, x, y));
}

engine::Vec2 PointerScreen() {
    const auto& input = engine::Input::Current();
    if (input.TouchCount() > 0) return input.GetTouch(0)->position;
    return input.MousePosition();
}
}  // namespace

bool TeamDragManager::DraggingAssist() const {
    const Character* c = draggingCharacter.Get();
    return c && c->assist;
}

void TeamDragManager::Recycle(Character& character) {
    if (auto* pooled = character.GetGameObject().GetComponent<PooledObject>())
        pooled->Recycle();
    else
        engine::Destroy(&character.GetGameObject());
}

// ---- input ---------------------------------------------------------------------------------------

namespace {
// The pointer in the battlefield's local space and in the setup window's content space.
std::pair<engine::Vec3, engine::Vec3> PointerPositions() {
    BattleField* field = GameplayLogic::Field();
    const engine::Vec2 screen = PointerScreen();
    // The interface canvases' world space is the screen's pixel space: the pointer goes into
    // the content straight from the screen, not through the interface camera.
    engine::Vec3 ui{screen.x, screen.y, 0};
    if (UIBattleSetting* window = Window(); window && window->Ctrl() && window->Ctrl()->content)
        ui = window->Ctrl()->content->GetTransform().InverseTransformPoint(ui);
    return {field ? field->GetLocalPositionByMousePosition(screen) : engine::Vec3{}, ui};
}
}  // namespace

void TeamDragManager::OnStartDrag() {
    auto [field, ui] = PointerPositions();
    StartDragAt(field, ui);
}

void TeamDragManager::OnDrag() {
    auto [field, ui] = PointerPositions();
    DragAt(field, ui);
}

void TeamDragManager::OnEndDrag() { EndDrag(); }

void TeamDragManager::Convert(engine::Vec3 field, engine::Vec3 ui) {
    battleFieldPosition = field;
    uiPosition = ui;
}

void TeamDragManager::MoveCharacterToPointer() {
    if (Character* c = draggingCharacter.Get())
        c->GetTransform().SetLocalPosition(
            {battleFieldPosition.x, battleFieldPosition.y, BattleField::ToCharacterZ(battleFieldPosition.y)});
}

// Uses the last converted pointer position, so Convert must have run. DragAt calls this on each
// move off the field, which makes the card follow the pointer.
void TeamDragManager::ShowCard(bool shown) {
    cardShown = shown;
    UIBattleSetting* window = Window();
    if (!window || !window->Ctrl()) return;
    auto* ctrl = window->Ctrl();
    ctrl->dragHero->SetActive(shown);
    if (shown) ctrl->dragHero->GetTransform().SetLocalPosition({uiPosition.x, uiPosition.y, 0});
}

void TeamDragManager::FindTarget() {
    // Column -1 stands for no target. It is set first, so leaving all stands clears the old
    // target.
    targetCharX = targetCharY = -1;
    BattleField* field = GameplayLogic::Field();
    if (!field) return;
    for (int32_t x = 0; x < 5; ++x)
        for (int32_t y = 0; y < 2; ++y)
            if (field->InRange(x, y, battleFieldPosition)) {
                targetCharX = x;
                targetCharY = y;
                return;
            }
}

// The previewed occupant back on its own stand (the old target), shown; the preview ends.
void TeamDragManager::EndPreview(int32_t backX, int32_t backY) {
    if (Character* swap = swapCharacter.Get()) {
        // A negative column means there was no stand to go back to, so the figure is just shown
        // again.
        if (backX >= 0) PlaceAtStand(*swap, backX, backY);
        swap->GetGameObject().SetActive(true);
    }
    swapCharacter.Reset();
}

void TeamDragManager::StartDragAt(engine::Vec3 field, engine::Vec3 ui) {
    Convert(field, ui);
    dragging = true;
    // Outside the field nothing is dragged yet: the gesture may still be a scroll of the list. The
    // start position is kept for DragAt to measure from.
    if (!InBattleField()) {
        dragging = false;
        fromBattlefield = false;
        dragStartUiPosition = uiPosition;
        return;
    }
    fromBattlefield = true;
    BattleField* battleField = GameplayLogic::Field();
    Character* character = battleField ? battleField->SelectCharacterByPos(battleFieldPosition) : nullptr;
    auto& logic = GameplayLogic::Instance();
    if (!character || !logic.editingTeam) {
        // fromBattlefield stays true, so DragAt ignores the rest of this gesture and does not take
        // it for a drag from the list.
        dragging = false;
        return;
    }
    UIBattleSetting* window = Window();
    if (character->assist) {
        // The assist is not one of the player's own heroes. With no selected hero, the drag goes
        // on with the figure alone.
        selectedHero.reset();
        if (window) window->ShowAssistSkill(logic.editingTeam->assistHero);
    } else {
        const auto& heroes = logic.editingTeam->heroes;
        auto standing = heroes.find(IndexOf(character->standX, character->standY));
        selectedHero = standing == heroes.end() ? nullptr : HeroDataManager::Instance().FindHeroShared(standing->second);
        if (!selectedHero) {
            dragging = false;
            return;
        }
        if (window) {
            window->ShowLeaderSkill(selectedHero);
            window->FillDragHero(*selectedHero);
        }
    }
    startDragCharX = character->standX;
    startDragCharY = character->standY;
    draggingCharacter = engine::Ref<Character>(*character);
    MoveCharacterToPointer();
}

void TeamDragManager::DragAt(engine::Vec3 field, engine::Vec3 ui) {
    Convert(field, ui);
    BattleField* battleField = GameplayLogic::Field();
    if (!dragging) {
        if (fromBattlefield || !selectedHero) return;
        // Moving too far sideways first counts as scrolling. Clearing the hero ends the drag for
        // the whole gesture, even if the pointer rises later.
        if (std::abs(dragStartUiPosition.x - uiPosition.x) > LIST_DRAG_SIDEWAYS) {
            selectedHero.reset();
            return;
        }
        if (uiPosition.y <= dragStartUiPosition.y + LIST_DRAG_RISE || !battleField) return;
        Character* created = battleField->CreateDragCharacterFromHero(
            FRIEND, TeamHero{selectedHero->heroId, selectedHero->level, selectedHero->rankLv});
        if (!created) {
            selectedHero.reset();
            return;
        }
        dragging = true;
        draggingCharacter = engine::Ref<Character>(*created);
        // Starts hidden behind the card. The code below runs in the same call and shows the figure
        // if the pointer is already over the field.
        created->GetGameObject().SetActive(false);
        if (UIBattleSetting* window = Window()) {
            window->FillDragHero(*selectedHero);
            window->ShowLeaderSkill(selectedHero);
            if (window->Ctrl() && window->Ctrl()->heroGridView && window->Ctrl()->heroGridView->scrollRect)
                window->Ctrl()->heroGridView->scrollRect->StopMovement();
        }
        ShowCard(true);
        // A hero from the list has no stand of its own, so no target can be mistaken for the
        // starting one.
        startDragCharX = startDragCharY = -1;
    }
    Character* dragged = draggingCharacter.Get();
    if (!dragged) return;
    // The assist stays a figure even off the field, since it cannot be dragged out of the team.
    if (InBattleField() || DraggingAssist()) {
        dragged->GetGameObject().SetActive(true);
        ShowCard(false);
        MoveCharacterToPointer();
        const int32_t oldX = targetCharX, oldY = targetCharY;
        FindTarget();
        // One preview at a time. Going straight from stand (1,0) to (2,0), the first move puts the
        // occupant of (1,0) back, and the next move starts the preview at (2,0).
        if (!swapCharacter) {
            if (targetCharX < 0 || (targetCharX == startDragCharX && targetCharY == startDragCharY)) return;
            Character* occupant = battleField ? battleField->GetCharacter(FRIEND, targetCharX, targetCharY) : nullptr;
            if (!occupant || occupant == dragged) return;
            swapCharacter = engine::Ref<Character>(*occupant);
            // From the field the two figures trade stands, so the occupant shows on the starting
            // one. From the list a member would be replaced and is hidden; the assist cannot be
            // replaced and stays visible.
            if (fromBattlefield)
                PlaceAtStand(*occupant, startDragCharX, startDragCharY);
            else if (!occupant->assist)
                occupant->GetGameObject().SetActive(false);
        } else if (targetCharX != oldX || targetCharY != oldY) {
            EndPreview(oldX, oldY);
        }
        return;
    }
    ShowCard(true);
    dragged->GetGameObject().SetActive(false);
    // The old target is the occupant's own stand, which EndPreview needs after the target is
    // cleared.
    const int32_t oldX = targetCharX, oldY = targetCharY;
    targetCharX = targetCharY = -1;
    if (swapCharacter) EndPreview(oldX, oldY);
}

// Drops the references without removing any figure, so callers recycle or place figures first. The
// list is rebuilt only when the team's members may have changed.
void TeamDragManager::CommonEnd(bool rebuild) {
    draggingCharacter.Reset();
    swapCharacter.Reset();
    ShowCard(false);
    selectedHero.reset();
    if (rebuild)
        if (UIBattleSetting* window = Window()) window->UpdateHeroList();
}

void TeamDragManager::EndDrag() {
    if (!dragging) {
        selectedHero.reset();
        return;
    }
    dragging = false;
    auto& logic = GameplayLogic::Instance();
    BattleField* field = GameplayLogic::Field();
    Character* dragged = draggingCharacter.Get();
    if (!dragged || !field || !logic.editingTeam) {
        CommonEnd(false);
        return;
    }
    const bool noTarget = targetCharX < 0;
    if (fromBattlefield) {
        if (InBattleField() || dragged->assist) {
            if (noTarget || (targetCharX == startDragCharX && targetCharY == startDragCharY)) {
                PlaceAtStand(*dragged, startDragCharX, startDragCharY);
            } else {
                Character* preview = swapCharacter.Get();
                // Both figures leave the field's record before either is set again, so that
                // removing one cannot touch the stand just given to the other. Without a preview
                // the starting stand is set to null.
                field->RemoveCharacter(*dragged);
                if (preview) field->RemoveCharacter(*preview);
                field->SetCharacter(FRIEND, targetCharX, targetCharY, dragged);
                field->SetCharacter(FRIEND, startDragCharX, startDragCharY, preview);
                PlaceAtStand(*dragged, targetCharX, targetCharY);
                if (preview) PlaceAtStand(*preview, startDragCharX, startDragCharY);
                logic.editingTeam->ChangeHeroPos(IndexOf(startDragCharX, startDragCharY),
                                                 IndexOf(targetCharX, targetCharY));
                logic.TeamChanged(true);
            }
            CommonEnd(false);
            return;
        }
        // Dropped off the field, the hero leaves the team, and RemoveTeamHero takes the figure
        // away too. An assist does not get here, as the branch above handles it anywhere.
        if (selectedHero) logic.RemoveTeamHero(*selectedHero);
        CommonEnd(true);
        return;
    }
    Character* preview = swapCharacter.Get();
    // heroOrder leaves out the assist, so full means that no more of the player's own heroes fit.
    const bool full = logic.editingTeam->heroOrder.size() >= static_cast<size_t>(GameplayLogic::MAX_TEAM_HEROES);
    const bool ontoAssist = preview && preview->assist;
    // Below the field, over no stand, or onto the assist's stand (which has no place in the
    // order to hand over): the drop changes nothing; with a full team it says why.
    if (!InBattleField() || noTarget || ontoAssist || !selectedHero) {
        if (preview) EndPreview(targetCharX, targetCharY);
        Recycle(*dragged);
        CommonEnd(false);
        if (ontoAssist && full && InBattleField()) MessageUtils::ShowError(ERROR_TEAM_FULL);
        return;
    }
    // A full team blocks only a drop on a free stand; on a member's stand the hero is swapped in
    // and the count stays the same.
    if (full && !preview) {
        MessageUtils::ShowError(ERROR_TEAM_FULL);
        Recycle(*dragged);
        CommonEnd(false);
        return;
    }
    const int32_t targetIndex = IndexOf(targetCharX, targetCharY);
    // The figure made for the drag becomes the one on the stand, so the team methods below only
    // have to change the data.
    field->SetCharacter(FRIEND, targetCharX, targetCharY, dragged);
    PlaceAtStand(*dragged, targetCharX, targetCharY);
    if (preview) {
        // Needs selectedHero, which CommonEnd clears, so the team is changed before that call.
        logic.SwapTeamHero(targetIndex, *selectedHero);
        Recycle(*preview);
    } else {
        logic.AddTeamHero(targetIndex, *selectedHero);
    }
    CommonEnd(true);
}

}  // namespace game
