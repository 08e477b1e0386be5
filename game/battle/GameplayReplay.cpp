// The battle scene's replay of a turn's cascade: each cleared group with its effects, combo
// sound and counter, the flights to the characters it powers and their new values and
// charges; then the drop and refill. Also the opening drops and the tutorial's scripted drops.

#include <algorithm>
#include <memory>

#include "engine/anim/SceneTweens.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"
#include "engine/core/Tasks.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleFlowPort.h"
#include "game/battle/BattleModes.h"
#include "game/battle/BattleObjects.h"
#include "game/battle/BattleWorldPort.h"
#include "game/battle/Bead.h"
#include "game/battle/Gameplay.h"
#include "game/config/ConstGameplay.h"
#include "game/config/ConstGuide.h"
#include "game/core/AudioManager.h"
#include "game/core/EffectUtils.h"
#include "game/core/ObjectPool.h"
#include "game/core/SkeletonAnimUtils.h"
#include "game/core/TimeUtils.h"

namespace game {

namespace {

constexpr int32_t LIFE_ELEMENT = 6;
constexpr int32_t LARGE_GROUP = 5;
// A flight lasts 500 ms but a group only 300, so flights of one group are still under way when the
// next begins.
constexpr int64_t GROUP_MS = 300;
constexpr int64_t AFTER_GROUPS_MS = 100;
// The waits run 2 ms longer than the tweens they cover: 402 for a fall of 0.4 s, 502 for a drop of
// 0.5 s. DROP_WITH_FIELD_MS adds three seconds to the latter.
constexpr int64_t FALL_MS = 402;
constexpr int64_t DROP_MS = 502;
constexpr int64_t DROP_WITH_FIELD_MS = 3502;
constexpr int64_t BOOM_MS = 600;
constexpr int64_t COMBO_EFFECT_DELAY_MS = 200;
constexpr float FLIGHT_S = 0.5f;
constexpr float ARC_HEIGHT = 0.5175f;


// A refill's fall: it starts at 0.3 of its final speed and accelerates.
float FallEase(float elapsed, float duration) {
    // A duration of zero counts as finished and avoids the division. Halfway through the time a
    // bead has covered 0.15 + 0.175 = 0.325 of its way.
    if (!(duration > 0)) return 1;
    const float t = elapsed / duration;
    return 0.3f * t + 0.7f * t * t;
}

engine::Vec3 Cell(int32_t x, int32_t y, float z) {
    return Gameplay::BeadPosToBoardPos(static_cast<float>(x), static_cast<float>(y), z);
}

}  // namespace

// Walks up the table and back down, repeating every 22 steps: n from 0 to 10 gives entries 0 to
// 10, 11 gives entry 11, 12 gives 10, 21 gives 1 and 22 gives 0 again. The table therefore needs
// 12 entries, and n must not be negative.
int32_t Gameplay::ComboAudio(int32_t n) {
    const int32_t a = n % 11;
    const int32_t q = n / 11;
    return q % 2 == 0 ? comboAudios[static_cast<size_t>(a)] : comboAudios[static_cast<size_t>(11 - a)];
}

// Actions run strictly one after another, because the cells named by one action refer to the board
// as the previous drop left it. The list is held by reference, so the caller must keep it alive
// until the task ends.
engine::Task<void> Gameplay::PlayBoardActions(const BoardActionList& boardActions) {
    for (const auto& action : boardActions) {
        co_await PlayEliminateBeads(action.elibeadgroups());
        co_await PlayFallBeads(action.fallbeads());
    }
}

// Does nothing without a pool, which is the case for an element that boomPoolMap lacks. The
// delayed recycling is tied to the effect's own lifetime and holds a weak reference to it.
void Gameplay::PlayBoom(ObjectPool* boomPool, engine::Vec3 beadLocation) {
    engine::GameObject* b = board.Get();
    if (!boomPool || !b) return;
    engine::GameObject& effect = boomPool->Spawn(b);
    effect.GetTransform().SetLocalPosition({beadLocation.x, beadLocation.y, beadLocation.z - 0.1f});
    engine::Ref<engine::GameObject> ref(effect);
    TimeUtils::CallAfter(
        BOOM_MS,
        [ref] {
            if (engine::GameObject* live = ref.Get()) RecycleOrDestroy(*live);
        },
        effect.LifetimeToken());
}

// Sends the bead along an arc to a point 0.4 above the target. The target's position is taken
// once, so the flight does not follow a character that moves. On arrival the bead, shrunk to 0.75,
// fades out over 0.1 s.
void Gameplay::FlyBeadTo(Bead& flyer, engine::Vec3 targetWorld) {
    LiftOffBoard(flyer);
    engine::Transform& t = flyer.GetTransform();
    engine::Vec3 start = t.Position();
    start.z -= 1;
    const engine::Vec3 end{targetWorld.x, targetWorld.y + 0.4f, start.z};
    engine::Ref<Bead> ref(flyer);
    // Shared between the tween's getter and setter, which go on running after this function has
    // returned.
    auto progress = std::make_shared<float>(0.0f);
    engine::Tweens::To([progress] { return *progress; },
                       [progress, ref, start, end](float p) {
                           *progress = p;
                           if (Bead* live = ref.Get()) live->GetTransform().SetPosition(EffectUtils::Parabola(start, end, ARC_HEIGHT, p));
                       },
                       1.0f, FLIGHT_S)
        ->SetEase(engine::Ease::InQuart)
        ->LinkTo(flyer.GetGameObject().LifetimeToken());
    engine::Ref<Gameplay> self(this);
    engine::TweenScale(t, 0.75f, FLIGHT_S)->SetEase(engine::Ease::InQuart)->OnComplete([ref, self] {
        Bead* live = ref.Get();
        Gameplay* scene = self.Get();
        if (live && scene) scene->FadeOutBead(*live, 0.1f);
    });
}

// Plays the groups in order; each one raises the combo by one, however many beads it has. The
// scene may be destroyed during a wait, so self is checked before members are used again in the
// loop. The groups are held by reference across the waits.
engine::Task<void> Gameplay::PlayEliminateBeads(const GroupList& groups) {
    engine::Ref<Gameplay> self(this);
    const int32_t type = BattleFlowPort::Get().BattleType();
    const bool shown = BattleModes::IsBattleFieldShowed(type);
    for (const auto& group : groups) {
        if (!self) co_return;
        // The first bead's id stands for the whole group. It has to be read here, before the loop
        // below empties the cells.
        int32_t element = 0;
        if (!group.beads().empty()) {
            if (Bead* first = BeadAt(group.beads(0).x(), group.beads(0).y()))
                element = first->id;
            else
                engine::LogError("battle scene: a cleared group starts at ({}, {}), which holds no bead", group.beads(0).x(),
                                 group.beads(0).y());
        }
        BattleField* field = battleField.Get();
        std::vector<engine::Ref<Character>> targets;
        if (shown && field) {
            // Life beads power all characters that GetSideCharacter(0) returns, other beads those
            // of the matching element.
            const auto list = element == LIFE_ELEMENT ? field->GetSideCharacter(0) : field->GetCharacterByElement(element);
            for (Character* c : list) targets.emplace_back(c);
        }
        ObjectPool* boomPool = nullptr;
        if (auto it = boomPoolMap.find(element); it != boomPoolMap.end())
            boomPool = it->second[group.beads_size() < LARGE_GROUP ? 0 : 1];

        int32_t strengthened = 0;
        std::vector<std::vector<engine::Ref<Bead>>> flyerLists;
        for (const auto& cell : group.beads()) {
            Bead* bead = BeadAt(cell.x(), cell.y());
            if (!bead) {
                engine::LogError("battle scene: a cleared cell ({}, {}) holds no bead", cell.x(), cell.y());
                continue;
            }
            // The cell is emptied right away, though the bead is still shown: PlayFallBeads finds
            // the holes to fill by looking for empty cells.
            beads[static_cast<size_t>(cell.y())][static_cast<size_t>(cell.x())].Reset();
            if (bead->strengthen) ++strengthened;
            PlayBoom(boomPool, bead->GetTransform().LocalPosition());
            // Life beads fade where they are even though they have targets, and so do beads that
            // no character can use.
            if (shown && element != LIFE_ELEMENT && !targets.empty()) {
                EffectUtils::SetAlpha(bead->GetGameObject(), 0.5f);
                // The bead itself flies to the first target and copies fly to the others, so with
                // three targets one cleared bead becomes three flyers.
                std::vector<engine::Ref<Bead>> flyers{engine::Ref<Bead>(bead)};
                for (size_t i = 1; i < targets.size(); ++i) {
                    Bead* copy = CopyBead(bead->id, bead->strengthen, bead->GetTransform().LocalPosition());
                    if (!copy) continue;
                    EffectUtils::SetAlpha(copy->GetGameObject(), 0.75f);
                    flyers.emplace_back(copy);
                }
                flyerLists.push_back(std::move(flyers));
            } else {
                FadeOutBead(*bead, 0.3f);
            }
        }

        AudioManager::Instance().PlaySound(ComboAudio(comboAIndex));
        ++comboAIndex;
        ++comboValue;
        UpdateCombo();

        // Without a battle field there is nothing to power, but the group still takes its 300 ms,
        // so the combo keeps its pace.
        if (!shown || !field) {
            if (type == ConstGameplay::BATTLE_TYPE_COMBO_CHALLENGE) BattleFlowPort::Get().UpdateComboChallenge(comboValue);
            co_await WaitTime(GROUP_MS);
            continue;
        }
        // Set before the powers are applied below, so the field already has this group's combo
        // value by then.
        field->combo = comboValue;
        for (auto& flyers : flyerLists)
            for (size_t i = 0; i < flyers.size() && i < targets.size(); ++i) {
                Bead* flyer = flyers[i].Get();
                Character* target = targets[i].Get();
                if (flyer && target) FlyBeadTo(*flyer, target->GetTransform().Position());
            }
        co_await WaitTime(GROUP_MS);
        if (!self) co_return;
        // Fetched again because the field may have gone during the wait; the targets are held by
        // weak references for the same reason.
        field = battleField.Get();
        if (!field) continue;
        // The count comes from the message, whereas strengthened counts the beads actually found
        // on the board.
        const int32_t count = group.beads_size();
        for (auto& ref : targets) {
            Character* target = ref.Get();
            if (!target) continue;
            if (element == LIFE_ELEMENT)
                field->ApplyBeadRecoveryPower(count, strengthened, *target);
            else
                field->ApplyBeadPower(count, strengthened, *target);
        }
        // Energies are set to the values in the message and are not worked out from the beads.
        for (const auto& energy : group.energyinfos())
            if (Character* c = field->GetCharacterById(energy.id())) c->UpdateEnergy(energy.energy());
    }
    if (!groups.empty()) co_await WaitTime(AFTER_GROUPS_MS);
}

// Lets the beads above each hole drop, then fills what is left from the message. With no entries
// at all it returns at once and leaves any holes open.
engine::Task<void> Gameplay::PlayFallBeads(const FallList& fbeads) {
    if (fbeads.empty()) co_return;
    // Sorts the entries by column. If a column appears twice the later entry wins, and one outside
    // the board is ignored.
    std::array<const Proto::FallBeadInfo*, WIDTH> byColumn{};
    for (const auto& fall : fbeads)
        if (fall.x() >= 0 && fall.x() < WIDTH) byColumn[static_cast<size_t>(fall.x())] = &fall;

    std::vector<BeadMove> moves;
    for (int32_t x = 0; x < WIDTH; ++x) {
        const Proto::FallBeadInfo* fall = byColumn[static_cast<size_t>(x)];
        int32_t k = 0, index = 0;
        // Goes from the bottom up, so a bead lands in the lowest hole and its old cell becomes a
        // hole for those above. With rows 1 and 2 empty and a bead in row 3, the bead moves to row
        // 1; row 2 then takes the next bead above, or a new one if there is none.
        for (int32_t y = 0; y < HEIGHT; ++y) {
            if (BeadAt(x, y)) continue;
            int32_t above = y + 1;
            while (above < HEIGHT && !BeadAt(x, above)) ++above;
            if (above < HEIGHT) {
                Bead* bead = BeadAt(x, above);
                beads[static_cast<size_t>(y)][static_cast<size_t>(x)] = engine::Ref<Bead>(bead);
                beads[static_cast<size_t>(above)][static_cast<size_t>(x)].Reset();
                moves.push_back({engine::Ref<Bead>(bead), x, y});
            } else if (fall && index < fall->bead_size()) {
                const auto& info = fall->bead(index);
                // New beads are stacked above the board, the first at row HEIGHT and the second at
                // HEIGHT + 1, so they come down in the order of the list and do not overlap.
                Bead* bead = CopyBead(info.id(), info.strengthen(), Cell(x, HEIGHT + k, -2));
                beads[static_cast<size_t>(y)][static_cast<size_t>(x)] = engine::Ref<Bead>(bead);
                if (bead) moves.push_back({engine::Ref<Bead>(bead), x, y});
                ++k;
                ++index;
            } else {
                // No bead above and no refill left: the higher cells of this column are empty too
                // and stay so.
                break;
            }
        }
    }
    // Tweens start together once all columns are worked out, and each takes 0.4 s whatever its
    // distance, so a single wait covers them.
    for (const BeadMove& move : moves)
        if (Bead* bead = move.bead.Get())
            engine::TweenLocalMove(bead->GetTransform(), Cell(move.x, move.y, -1), 0.4f)->SetEase(FallEase);
    co_await WaitTime(FALL_MS);
}

// Waits only when EndUpdateCombo returns true; otherwise the turn goes on without a pause.
engine::Task<void> Gameplay::PlayComboAdd() {
    BattleField* field = battleField.Get();
    if (field && field->EndUpdateCombo()) co_await WaitTime(400);
}

// Shows the counter with the first group and updates its number with each one. The animation is
// started and not awaited, so it does not hold up the cascade.
void Gameplay::UpdateCombo() {
    if (BattleFlowPort::Get().BattleType() == ConstGameplay::BATTLE_TYPE_FORM_LESSON) return;
    if (comboValue == 1)
        if (engine::GameObject* info = comboInfo.Get()) info->SetActive(true);
    if (engine::TextMesh* text = comboText.Get()) text->text = std::to_string(comboValue);
    PlayComboAni().Forget();
}

namespace {
// A copy of a placed combo effect that plays `clip` once, then goes back to its pool; it is
// moved, keeping its place on screen, under the battle scene's parent.
void PlayComboEffect(ObjectPool* pool, engine::SkeletonAnimation* placed, std::string_view clip, engine::GameObject* sceneParent) {
    if (!pool || !placed) return;
    engine::GameObject* parent = placed->GetGameObject().Parent();
    // Spawned beside the placed effect first, so that its local position means the same thing, and
    // moved to the scene's parent afterwards.
    engine::GameObject& copy = pool->Spawn(parent, placed->GetTransform().LocalPosition());
    auto* figure = copy.GetComponent<engine::SkeletonAnimation>();
    // A figure without the clip would have nothing to end its stay, so the copy goes back at once.
    if (!figure || !figure->State() || !figure->State()->FindAnimation(clip)) {
        RecycleOrDestroy(copy);
        return;
    }
    SkeletonAnimUtils::PlayAnimationAndRecyle(*figure, clip);
    copy.SetParent(sceneParent, true);
}
}  // namespace

engine::Task<void> Gameplay::PlayComboAni() {
    engine::Ref<Gameplay> self(this);
    if (engine::TextMesh* text = comboText.Get()) {
        // Put back to its starting point each time, so every group's number slides in anew.
        text->GetTransform().SetLocalPosition(comboFromPos);
        engine::TweenLocalMove(text->GetTransform(), comboPos, 0.2f);
    }
    co_await WaitTime(COMBO_EFFECT_DELAY_MS);
    if (!self) co_return;
    engine::GameObject* sceneParent = GetGameObject().Parent();
    PlayComboEffect(effectComboCommonPool.get(), effectComboCommon.Get(), "animation", sceneParent);
    // Read after the 200 ms delay, before the next group raises the combo at 300 ms. Values above
    // 10 share entry 10, so comboAnis needs entries 0 to 10; an empty name means that value has no
    // special effect.
    const size_t index = static_cast<size_t>(std::min(comboValue, 10));
    if (!comboAnis[index].empty()) PlayComboEffect(effectComboSpPool.get(), effectComboSp.Get(), comboAnis[index], sceneParent);
}

// Opens the board for a drag. Writing turnStartTime also ends a DisableHintThisTurn, and inStage
// is one of the conditions under which GuidePath may open the board itself.
void Gameplay::BoardReady(bool tellGuide) {
    phase = GamePhase::Prepare;
    turnStartTime = GetTimeStamp();
    inStage = true;
    if (tellGuide) BattleWorldPort::Get().CheckNextStep(ConstGuide::NEXT_STEP_BATTLE_READY);
}

// The beads are already in the grid, so only their display moves: the whole board is lifted by
// HEIGHT rows and lowered again. TurnEnd refuses presses until BoardReady.
engine::Task<void> Gameplay::PlayStartFallBeads(bool waitBattlefield) {
    phase = GamePhase::TurnEnd;
    for (int32_t y = 0; y < HEIGHT; ++y)
        for (int32_t x = 0; x < WIDTH; ++x)
            if (Bead* bead = BeadAt(x, y)) {
                bead->GetTransform().SetLocalPosition(Cell(x, y + HEIGHT, -2));
                engine::TweenLocalMove(bead->GetTransform(), Cell(x, y, -1), 0.5f);
            }
    co_await WaitTime(waitBattlefield ? DROP_WITH_FIELD_MS : DROP_MS);
    BoardReady(true);
}

// Takes its list by value, so the task owns the data through its wait. Bead i of an entry goes to
// row i counted from the bottom, replacing what was there; rows the entry does not reach keep
// their beads.
engine::Task<void> Gameplay::PlayAllGuideBeads(FallList fallBeads) {
    for (const auto& fall : fallBeads) {
        if (fall.x() < 0 || fall.x() >= WIDTH) continue;
        for (int32_t i = 0; i < fall.bead_size() && i < HEIGHT; ++i) {
            if (Bead* old = BeadAt(fall.x(), i)) FadeOutBead(*old, 0);
            Bead* bead = CopyBead(fall.bead(i).id(), false, Cell(fall.x(), i + HEIGHT, -2));
            beads[static_cast<size_t>(i)][static_cast<size_t>(fall.x())] = engine::Ref<Bead>(bead);
            if (bead) engine::TweenLocalMove(bead->GetTransform(), Cell(fall.x(), i, -1), 0.5f);
        }
    }
    co_await WaitTime(DROP_WITH_FIELD_MS);
    BoardReady(true);
}

// First part of a drop told in three steps, continued by PlayFallToBottom and PlayFallRemainBeads.
// Each part ends by calling RunGuideStep and leaves the phase as it is, unlike the drops that end
// in BoardReady.
engine::Task<void> Gameplay::PlayFallFirstRowBeads(FallList fallBeads) {
    for (const auto& fall : fallBeads) {
        if (fall.bead_size() < 1 || fall.x() < 0 || fall.x() >= WIDTH) continue;
        if (Bead* old = BeadAt(fall.x(), 0)) FadeOutBead(*old, 0);
        Bead* bead = CopyBead(fall.bead(0).id(), false, Cell(fall.x(), HEIGHT, -2));
        // Stored in the bottom row although it rests at the top until the next drop.
        beads[0][static_cast<size_t>(fall.x())] = engine::Ref<Bead>(bead);
        if (bead) engine::TweenLocalMove(bead->GetTransform(), Cell(fall.x(), HEIGHT - 1, -1), 0.5f);
    }
    co_await WaitTime(DROP_MS);
    BattleWorldPort::Get().RunGuideStep();
}

// The grid needs no change here, since PlayFallFirstRowBeads has already stored these beads in row
// 0; only their display comes down.
engine::Task<void> Gameplay::PlayFallToBottom() {
    for (int32_t x = 0; x < WIDTH; ++x)
        if (Bead* bead = BeadAt(x, 0)) engine::TweenLocalMove(bead->GetTransform(), Cell(x, 0, -1), 0.5f);
    co_await WaitTime(DROP_MS);
    BattleWorldPort::Get().RunGuideStep();
}

engine::Task<void> Gameplay::PlayFallRemainBeads(FallList fallBeads) {
    for (const auto& fall : fallBeads) {
        if (fall.x() < 0 || fall.x() >= WIDTH) continue;
        // Starts at 1 because bead 0 of each entry was placed by PlayFallFirstRowBeads. An entry
        // with a single bead therefore adds nothing.
        for (int32_t i = 1; i < fall.bead_size() && i < HEIGHT; ++i) {
            if (Bead* old = BeadAt(fall.x(), i)) FadeOutBead(*old, 0);
            Bead* bead = CopyBead(fall.bead(i).id(), false, Cell(fall.x(), i + HEIGHT, -2));
            beads[static_cast<size_t>(i)][static_cast<size_t>(fall.x())] = engine::Ref<Bead>(bead);
            if (bead) engine::TweenLocalMove(bead->GetTransform(), Cell(fall.x(), i, -1), 0.5f);
        }
    }
    co_await WaitTime(DROP_MS);
    BattleWorldPort::Get().RunGuideStep();
}

}  // namespace game
