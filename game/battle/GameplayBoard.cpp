// The battle scene's board model: creating, laying out, drawing, replacing and fading beads,
// and the per-battle tables of bead pictures and element validity.

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleWorldPort.h"
#include "game/battle/Bead.h"
#include "game/battle/Gameplay.h"
#include "game/config/PropHero.h"
#include "game/core/EffectUtils.h"
#include "game/core/ObjectPool.h"
#include "game/core/Paths.h"
#include "game/core/ResourceCache.h"

namespace game {

namespace {

constexpr int32_t LIFE_ELEMENT = 6;
constexpr int32_t LIFE_HERO = 1000;

// Clear() comes first, while the object is still in use. A bead without a PooledObject has no pool
// to return to and is destroyed.
void RecycleBead(Bead& bead) {
    bead.Clear();
    if (auto* pooled = bead.GetComponent<PooledObject>())
        pooled->Recycle();
    else
        engine::Destroy(&bead.GetGameObject());
}

}  // namespace

// Cells are 2 * 1.035 = 2.07 units apart and the board's origin is its centre: columns 0 and 5
// land at x -5.175 and 5.175, rows 0 and 4 at y -4.14 and 4.14.
engine::Vec3 Gameplay::BeadPosToBoardPos(float beadX, float beadY, float z) {
    const float u = BASE_UNIT;
    return {2 * u * beadX - 5 * u, 2 * u * beadY - 4 * u, z};
}

// Null means either a cell off the board or an empty one.
Bead* Gameplay::BeadAt(int32_t x, int32_t y) const {
    if (x < 0 || x >= WIDTH || y < 0 || y >= HEIGHT) return nullptr;
    return beads[static_cast<size_t>(y)][static_cast<size_t>(x)].Get();
}

Bead* Gameplay::CreateBead() {
    if (!beadPool) {
        engine::LogError("battle scene: no bead pool");
        return nullptr;
    }
    engine::GameObject& object = beadPool->Spawn(BeadParent());
    auto* bead = object.GetComponent<Bead>();
    if (!bead) {
        engine::LogError("battle scene: the bead template has no bead");
        if (auto* pooled = object.GetComponent<PooledObject>()) pooled->Recycle();
        return nullptr;
    }
    // A pooled bead may last have been faded to alpha 0 by FadeOutBead, so its look is reset
    // before it is shown.
    EffectUtils::SetAlpha(object, 1);
    if (engine::SpriteRenderer* image = bead->image.Get()) image->color = engine::Color::White();
    object.SetActive(true);
    return bead;
}

engine::GameObject* Gameplay::BeadParent() const {
    if (engine::GameObject* layer = beadLayer.Get()) return layer;
    return board.Get();
}

void Gameplay::LiftOffBoard(Bead& bead) const {
    if (engine::GameObject* b = board.Get(); b && bead.GetGameObject().Parent() != b) bead.GetGameObject().SetParent(b, true);
}

Bead* Gameplay::CopyBead(int32_t id, bool strengthen, engine::Vec3 localPosition) {
    Bead* bead = CreateBead();
    if (!bead) return nullptr;
    // The value is set before UpdateBead(), which picks the picture by the bead's id. The new bead
    // is not entered in `beads`; that is left to the caller.
    bead->SetValue(id, strengthen);
    UpdateBead(*bead);
    if (strengthen) {
        auto it = buffPools.find(id);
        bead->AddStrengthen(it == buffPools.end() ? nullptr : it->second);
    }
    bead->GetTransform().SetLocalPosition(localPosition);
    return bead;
}

// Takes the row before the column. The cell's earlier reference is overwritten without recycling
// its bead; ChangeBoard() is the way to replace beads in play.
void Gameplay::InitializeBead(int32_t y, int32_t x, int32_t id) {
    if (x < 0 || x >= WIDTH || y < 0 || y >= HEIGHT) return;
    Bead* bead = CopyBead(id, false, BeadPosToBoardPos(static_cast<float>(x), static_cast<float>(y), -1));
    beads[static_cast<size_t>(y)][static_cast<size_t>(x)] = engine::Ref<Bead>(bead);
}

void Gameplay::InitializeBeads(const BeadList& list) {
    for (int32_t y = 0; y < HEIGHT; ++y)
        for (int32_t x = 0; x < WIDTH; ++x) {
            // The list runs row by row from the bottom: index 8 = 6 * 1 + 2 is column 2 of row 1.
            // Cells past the end of a short list keep what they hold.
            const int index = WIDTH * y + x;
            if (index < list.size()) InitializeBead(y, x, list[index].id());
        }
}

void Gameplay::ChangeBoard(const BeadList& list) {
    for (int32_t y = 0; y < HEIGHT; ++y)
        for (int32_t x = 0; x < WIDTH; ++x) {
            const int index = WIDTH * y + x;
            if (index >= list.size()) continue;
            const auto& entry = list[index];
            Bead* old = BeadAt(x, y);
            // A bead that already matches in id and strengthened mark stays, so only the cells
            // that differ fade.
            if (old && old->id == entry.id() && old->strengthen == entry.strengthen()) continue;
            Bead* replacement = CopyBead(entry.id(), entry.strengthen(),
                                         BeadPosToBoardPos(static_cast<float>(x), static_cast<float>(y), -1));
            // The cell takes the new bead at once, so the model is current while both pictures
            // cross-fade. If creation failed, the cell is left empty and the old bead still fades
            // out.
            beads[static_cast<size_t>(y)][static_cast<size_t>(x)] = engine::Ref<Bead>(replacement);
            if (old) FadeOutBead(*old, 0.5f);
            if (replacement) FadeInBead(*replacement, 0.5f);
        }
}

// Only the references are dropped; the bead objects are not recycled here.
void Gameplay::EmptyBeads() {
    for (auto& row : beads)
        for (auto& cell : row) cell.Reset();
}

void Gameplay::FadeOutBead(Bead& bead, float duration) {
    // The tween outlives this call, so it holds a Ref: a bead destroyed meanwhile reads as null
    // and is not recycled.
    engine::Ref<Bead> ref(bead);
    EffectUtils::DoFade(bead.GetGameObject(), 1, 0, duration)->OnComplete([ref] {
        if (Bead* live = ref.Get()) RecycleBead(*live);
    });
}

void Gameplay::FadeInBead(Bead& bead, float duration) {
    EffectUtils::SetAlpha(bead.GetGameObject(), 0);
    EffectUtils::DoFade(bead.GetGameObject(), 0, 1, duration);
}

// Id 0 shows the seal, other ids their hero's picture from beadImageId. An invalid element 1 to 5
// is overridden when ShowValid() is on: id 3 then shows wood.png. An id missing from beadValid
// counts as invalid, and with no path found the sprite is cleared.
void Gameplay::UpdateBead(Bead& bead) {
    std::string path;
    if (bead.id == 0) {
        path = std::string(Paths::BEAD_ROOT) + SEAL_IMAGE;
    } else if (auto it = beadImageId.find(bead.id); it != beadImageId.end()) {
        if (const PropHero* hero = PropHero::Get(it->second)) path = std::string(Paths::BEAD_ROOT) + hero->token;
    }
    auto valid = beadValid.find(bead.id);
    const bool invalid = valid == beadValid.end() || !valid->second;
    if (invalid && bead.id >= 1 && bead.id < static_cast<int32_t>(elementInvalidImages.size()) &&
        BattleWorldPort::Get().ShowValid())
        path = std::string(Paths::BEAD_ROOT) + std::string(elementInvalidImages[static_cast<size_t>(bead.id)]);
    if (engine::SpriteRenderer* image = bead.image.Get())
        image->sprite = path.empty() ? nullptr : ResourceCache::Instance().GetLoadedSprite(path);
}

// Redraws from the tables as they stand, so call UpdateBeadElement() first when the heroes have
// changed.
void Gameplay::UpdateBeadValid() {
    for (auto& row : beads)
        for (auto& cell : row)
            if (Bead* bead = cell.Get()) UpdateBead(*bead);
}

void Gameplay::ClearBeadElement() {
    beadImageId.clear();
    beadValid.clear();
}

void Gameplay::UpdateBeadElement(int32_t element) {
    if (element == LIFE_ELEMENT) {
        beadImageId[element] = LIFE_HERO;
        beadValid[element] = true;
        return;
    }
    BattleField* field = battleField.Get();
    // The hero already pictured is kept while it is among the friends, even if a higher-ranked one
    // is present.
    if (auto it = beadImageId.find(element); it != beadImageId.end() && field && field->FriendContains(it->second)) {
        beadValid[element] = true;
        return;
    }
    const auto candidates = field ? field->GetCharacterByElement(element) : std::vector<Character*>{};
    // With no hero of the element, the default picture is used and the element is marked invalid:
    // element 2 gets hero 1022.
    if (candidates.empty()) {
        const bool known = element >= 0 && element < static_cast<int32_t>(elementDefaultImages.size());
        beadImageId[element] = known ? elementDefaultImages[static_cast<size_t>(element)] : 0;
        beadValid[element] = false;
        return;
    }
    // The hero list's default order among heroes of one element in battle: higher quality,
    // then higher level, then the lower hero id; the first of equals.
    const auto quality = [](const Character* c) {
        const PropHero* row = PropHero::Get(c->heroId);
        return row ? row->quality : 0;
    };
    const auto before = [&](const Character* a, const Character* b) {
        if (quality(a) != quality(b)) return quality(a) > quality(b);
        if (a->level != b->level) return a->level > b->level;
        return a->heroId < b->heroId;
    };
    // The comparison puts the better hero first, so the minimum is the best. The list is not empty
    // here, which makes the dereference valid.
    const Character* best = *std::min_element(candidates.begin(), candidates.end(), before);
    beadImageId[element] = best->heroId;
    beadValid[element] = true;
}

// Clearing first keeps a hero from the earlier tables from being retained by UpdateBeadElement().
// The field needs its heroes by now, or elements 1 to 5 fall back to invalid defaults.
void Gameplay::InitializeBeadElements() {
    ClearBeadElement();
    for (int32_t element = 1; element <= 6; ++element) UpdateBeadElement(element);
}

}  // namespace game
