// The battle field: its set-up and clean-up, the roster, appearances, new monsters and the boss
// change, deaths, the id map, the attack values of the turn, effects and the pointer. The team
// setup's display is in BattleFieldTeam.cpp, the playback in BattleFieldPlayback.cpp.

#include "game/battle/BattleField.h"

#include <algorithm>
#include <set>

#include "engine/anim/SceneTweens.h"
#include "engine/core/Log.h"
#include "engine/core/Tasks.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/battle/AttackValues.h"
#include "game/battle/BattleFlowPort.h"
#include "game/battle/BattleModes.h"
#include "game/battle/BattleObjects.h"
#include "game/battle/BattlePaths.h"
#include "game/battle/DamageText.h"
#include "game/battle/Gameplay.h"
#include "game/battle/SkillHead.h"
#include "game/config/ConstAttr.h"
#include "game/config/ConstHero.h"
#include "game/config/ConstSkill.h"
#include "game/config/ConstText.h"
#include "game/config/PropHero.h"
#include "game/config/PropSkillLevel.h"
#include "game/core/EffectUtils.h"
#include "game/core/GameCamera.h"
#include "game/core/MessageService.h"
#include "game/core/ObjPoolManager.h"
#include "game/core/ResourceCache.h"
#include "game/core/SkeletonAnimUtils.h"
#include "game/core/TextUtils.h"
#include "game/ui/SpriteProgressBar.h"

namespace game {

namespace {

// The role of a character whose hero the table lacks: the roles of the hero table are positive.
constexpr int32_t NO_USAGE = -1;
constexpr int LEFT_BUTTON = 0;
// A stand marker's drawn size: the stand a character's template puts under its figure.
constexpr engine::Vec2 STAND_SIZE{1.5f, 0.5f};

// The order here becomes the order of sfxHitPool, so index 0 there is "HitFire" and index 4 is
// "HitDark".
const char* const kHitEffects[5] = {"HitFire", "HitWater", "HitWood", "HitLight", "HitDark"};

// Without a message service the text is dropped silently, so battle logic may call this in any
// setting.
void ShowFloatingText(int32_t textId) {
    if (auto* messages = MessageService::Instance()) messages->ShowMessage(TextUtils::GetText(textId));
}


// Prefers the game's own camera while it is alive. The result can still be null, which the callers
// check.
engine::Camera* MainCamera() {
    if (engine::Camera* camera = GameCamera::mainCamera.Get()) return camera;
    return engine::Camera::Main();
}

}  // namespace

// ---- set-up and end -----------------------------------------------------------------------------

void BattleField::Awake() {
    // A template set in the scene file wins over the child found by name. With neither, Initialize
    // creates no skill head pool.
    if (!skillHeadTemplate)
        if (auto* head = GetGameObject().FindChild("skillHead")) skillHeadTemplate = engine::Ref<engine::GameObject>(head);
}

void BattleField::Start() {
    // Caches all 20 stands (2 sides, 5 rows, 2 columns), indexed by side, standX and standY.
    for (int32_t s = 0; s < 2; ++s)
        for (int32_t x = 0; x < 5; ++x)
            for (int32_t y = 0; y < 2; ++y)
                characterPositions[static_cast<size_t>(s)][static_cast<size_t>(x)][static_cast<size_t>(y)] =
                    GetCharacterPosition(s, x, y);
}

void BattleField::RemapReferences(const engine::CloneContext& context) {
    // Both references go through the clone context, so that a copied field refers to its own
    // children and not to the original's.
    standPoints = context.Remap(standPoints);
    skillHeadTemplate = context.Remap(skillHeadTemplate);
}

Gameplay* BattleField::GetGameplay() const { return GetGameObject().GetComponentInParent<Gameplay>(); }

// Fills only the empty slots, so characters already listed on a side stay. Methods that use Side()
// without a null check call this first.
void BattleField::EnsureSides() {
    for (int32_t s = 0; s < 2; ++s)
        if (!sides[static_cast<size_t>(s)]) {
            sides[static_cast<size_t>(s)] = std::make_unique<BattleSide>();
            sides[static_cast<size_t>(s)]->side = s;
        }
}

// Null for a number other than 0 or 1, and also for a valid side that EnsureSides has not made
// yet.
BattleSide* BattleField::Side(int32_t side) const {
    if (side < 0 || side > 1) return nullptr;
    return sides[static_cast<size_t>(side)].get();
}

bool BattleField::InitializeBase() {
    characterPool = ObjPoolManager::Instance().GetLoadedPool(BattlePaths::Prefab(BattlePaths::BATTLE_ROOT, "Character"));
    // The markers are made once and kept; a second call finds the reference set and adds no
    // further ten.
    if (!standPoints) MakeStandPoints();
    if (!characterPool) engine::LogError("battle field: the character template was not loaded");
    // Only the character pool decides success, since no fighter can be made without it.
    return characterPool != nullptr;
}

bool BattleField::Initialize() {
    auto& pools = ObjPoolManager::Instance();
    const bool base = InitializeBase();
    damagePool = pools.GetLoadedPool(BattlePaths::Prefab(BattlePaths::BATTLE_ROOT, "Damage"));
    curePool = pools.GetLoadedPool(BattlePaths::Prefab(BattlePaths::BATTLE_ROOT, "Cure"));
    // Emptied first, so that initialising again replaces the pools instead of appending five more
    // and shifting nothing but the size.
    sfxHitPool.clear();
    for (const char* hit : kHitEffects) sfxHitPool.push_back(pools.GetLoadedPool(BattlePaths::Prefab(BattlePaths::HIT_EFFECT_ROOT, hit)));
    sfxCastPool = pools.GetLoadedPool(BattlePaths::Prefab(BattlePaths::EFFECT_ROOT, "Cast"));
    sfxRecoverPool = pools.GetLoadedPool(BattlePaths::Prefab(BattlePaths::EFFECT_ROOT, "Recover"));
    // Skill heads are pooled under the field's own transform, and only when a template was found.
    if (engine::GameObject* head = skillHeadTemplate.Get())
        skillHeadPool = std::make_shared<ObjectPool>(*head, &GetTransform());
    // Number and effect pools do not influence the result; only the character pool from
    // InitializeBase does.
    return base;
}

void BattleField::CleanUp() {
    // The characters go back to their pool, each reset as it goes, so that what it was doing
    // ends with the battle, as it would with the character.
    // A playback under way ends first: it would go on with the characters it waits on.
    battleRun.Cancel();
    // A cancelled source stays cancelled, so the next battle's playback needs a new one.
    battleRun = engine::CancelSource();
    const engine::GameObject* fresh = characterPool ? characterPool->Prefab() : nullptr;
    for (auto& side : sides) {
        if (!side) continue;
        // Without a pool there is no template to reset against and nowhere to return to, so the
        // lists are just emptied.
        if (!fresh) {
            side->ClearAllNoRecyle();
            continue;
        }
        // The reset has to come before ClearAll, while the side's list still names the characters.
        for (Character* c : side->List()) {
            c->EndTurnNumbers();
            c->ResetForReuse(*fresh);
        }
        side->ClearAll();
    }
    // Pooled characters outlive the battle, so their references would stay valid and old ids would
    // still find them.
    objMap.clear();
    for (auto& head : skillHeadList)
        if (SkillHead* live = head.Get()) RecycleOrDestroy(live->GetGameObject());
    skillHeadList.clear();
}

void BattleField::MakeStandPoints() {
    auto& holder = GetScene()->CreateObject("standPoints", &GetGameObject());
    // The markers share this one depth, unlike characters, whose z follows their y.
    holder.GetTransform().SetLocalPosition({0, 0, -0.01f});
    auto sprite = ResourceCache::Instance().GetLoadedSprite(BattlePaths::STAND_SPRITE);
    for (int32_t pos = 0; pos < 10; ++pos) {
        // A position packs row and column: pos 7 is row 2 (7 % 5) in column 1 (7 / 5). Markers are
        // laid out for the friend side only.
        const engine::Vec3 p = GetCharacterPosition(0, pos % 5, pos / 5);
        auto& marker = GetScene()->CreateObject("stand" + std::to_string(pos), &holder);
        marker.GetTransform().SetLocalPosition({p.x, p.y, 0});
        auto& look = marker.AddComponent<engine::SpriteRenderer>();
        look.sprite = sprite;
        look.size = STAND_SIZE;
    }
    standPoints = engine::Ref<engine::GameObject>(holder);
}

// ---- making characters --------------------------------------------------------------------------

Character* BattleField::SpawnCharacter(int32_t side, int32_t pos) {
    // Takes a character from the pool and sets its side, stand and aim. It loads no data and lists
    // it nowhere: the Create methods do both afterwards, and they must handle the null returned
    // for a missing pool or a position outside 0 to 9.
    if (!characterPool) {
        engine::LogError("battle field: no character pool");
        return nullptr;
    }
    if (pos < 0 || pos >= 10) {
        engine::LogError("battle field: no stand {}", pos);
        return nullptr;
    }
    engine::GameObject& object = characterPool->Spawn(&GetGameObject());
    auto* character = object.GetComponent<Character>();
    if (!character) {
        engine::LogError("battle field: the character template has no character");
        // The object has already left the pool, so it is given back before the failure is
        // reported.
        RecycleOrDestroy(object);
        return nullptr;
    }
    // One that was out before (a team setup's, or one put back without a clean-up) starts anew.
    if (const engine::GameObject* fresh = characterPool->Prefab(); fresh && character->InUse()) character->ResetForReuse(*fresh);
    // Set after the check above, so that the next spawn of this same object sees it was used and
    // resets it.
    character->SetInUse();
    // A reused object may still be transparent from an earlier fade, so full opacity is restored
    // on each spawn.
    EffectUtils::SetAlpha(object, 1);
    character->battleField = engine::Ref<BattleField>(this);
    character->side = side;
    // For example, pos 8 gives standX 3 and standY 1.
    character->standX = pos % 5;
    character->standY = pos / 5;
    object.GetTransform().SetLocalPosition(GetCharacterPosition(side, character->standX, character->standY));
    character->ShowAim(false);
    character->SetAimState(side);
    return character;
}

// Builds a fighter from battle data. Loading precedes PlaceLoaded, which shows the loaded hp and
// puts the character on its side's list. Only characters made here enter the id map; those of the
// team setup do not.
Character* BattleField::CreateCharacter(int32_t side, const Proto::BattleObjData& objData) {
    EnsureSides();
    Character* c = SpawnCharacter(side, objData.pos());
    if (!c) return nullptr;
    c->assist = false;
    c->Load(objData);
    PlaceLoaded(side, *c, true);
    // Assignment lets a newer character with the same id take over the entry, which ChangeMonster
    // can bring about.
    objMap[c->id] = engine::Ref<Character>(c);
    return c;
}

void BattleField::PlaceLoaded(int32_t side, Character& c, bool inBattle) {
    c.UpdateHp();
    c.InitializeCharacter();
    // One panel excludes the other: the battle shows topInfo, the team setup shows teamInfo with
    // the level.
    if (engine::GameObject* info = c.topInfo.Get()) info->SetActive(inBattle);
    if (engine::GameObject* info = c.teamInfo.Get()) info->SetActive(!inBattle);
    if (!inBattle)
        if (engine::TextMesh* text = c.levelText.Get()) text->text = TextUtils::GetText(ConstText::TEXT_PLAYER_LEVEL, c.level);
    // The side is used unchecked, so callers must run EnsureSides first and pass side 0 or 1.
    Side(side)->Add(c);
}

Character* BattleField::CreateCharacterFromHero(int32_t side, int32_t pos, const TeamHero& hero) {
    EnsureSides();
    Character* c = SpawnCharacter(side, pos);
    if (!c) return nullptr;
    c->assist = false;
    // A setup character is not put in objMap, so GetCharacterById does not find it; look it up by
    // stand or by side.
    c->LoadFromHero(hero);
    PlaceLoaded(side, *c, false);
    return c;
}

Character* BattleField::CreateCharacterFromAssistHero(int32_t side, int32_t pos, const AssistHeroData& assistHero) {
    EnsureSides();
    Character* c = SpawnCharacter(side, pos);
    if (!c) return nullptr;
    // The flag is set before loading, as in the other Create methods, so a reused object does not
    // keep its former value.
    c->assist = true;
    c->LoadFromAssistHero(assistHero);
    PlaceLoaded(side, *c, false);
    return c;
}

// ---- battle -------------------------------------------------------------------------------------

void BattleField::StartUp(const Proto::BattlefieldData& data) {
    if (engine::GameObject* markers = standPoints.Get()) markers->SetActive(false);
    // An aim of 0 means that nobody is aimed at, as RecheckEnemyAim reads it.
    aimSelf = aimEnemy = 0;
    aimSelfAgreed = aimEnemyAgreed = 0;
    // Replaces the side objects with new, empty ones, so lists from the team setup do not carry
    // over into the battle.
    sides = {};
    EnsureSides();
    std::vector<engine::Ref<Character>> created;
    const bool operable = BattleModes::IsOperable(BattleFlowPort::Get().BattleType());
    for (const auto& entry : data.friends()) {
        Character* c = CreateCharacter(BattleSide::SIDE_FRIEND, entry);
        if (!c) continue;
        created.emplace_back(c);
        // A skill may already be charged when the battle data arrives: with triggerNum 5, an
        // energy of 5 shows it at once and 4 does not. Battle types the player cannot operate show
        // none.
        if (c->frontSkill && operable && c->frontSkill->energy >= c->frontSkill->triggerNum) ShowFrontSkill(*c);
    }
    for (const auto& entry : data.enemies())
        if (Character* c = CreateCharacter(BattleSide::SIDE_ENEMY, entry)) created.emplace_back(c);
    leaderSkills.clear();
    for (const auto& skill : data.leaderskills()) leaderSkills.push_back(LeaderSkill::From(skill));
    // Must follow the creation of the friends: it looks up skill owners by id and counts the
    // elements on the side.
    TriggerLeaderSkill();
    result = -1;
    BattleFlowPort::Get().SetTotalDamage(0);
    // Not awaited: StartUp returns while figures are still loading. The 2 is the wait in seconds
    // before they may walk in.
    LoadAndAppearCharactersAndRoundStart(std::move(created), 2).Forget();
}

// Requires each listed character to be both loaded and done walking. A side that is empty or not
// yet made counts as arrived.
bool BattleField::AllArrived() const {
    for (const auto& side : sides)
        if (side)
            for (const Character* c : side->List())
                if (!c->loadComplete || c->walkingIn) return false;
    return true;
}

void BattleField::RoundStart() {
    EnsureSides();
    for (Character* c : Side(BattleSide::SIDE_FRIEND)->List()) {
        // Friends begin at 0 because ApplyBeadPower adds to the rate, so a hero without beads has
        // none. Enemies below start at 1 instead.
        c->atkRate = 0;
        c->recoveryRate = 0;
        // 1 is the neutral factor: EndUpdateCombo counts only a rate above 1 as raised.
        c->comboRate = 1;
        c->multiTarget = false;
    }
    for (Character* c : Side(BattleSide::SIDE_ENEMY)->List()) {
        c->atkRate = 1;
        c->recoveryRate = 0;
        c->comboRate = 1;
        c->multiTarget = false;
    }
    combo = 0;
    DamageText::count = 0;
}

// The data is taken by value because the coroutine outlives the call and cannot lean on the
// caller's vector.
engine::Task<void> BattleField::AddNewMonsters(std::vector<Proto::BattleObjData> objDatas) {
    EnsureSides();
    if (!objDatas.empty()) ShowFloatingText(ConstText::TEXT_GAMEPLAY_NEW_MONSTER);
    std::vector<engine::Ref<Character>> created;
    for (const auto& entry : objDatas)
        if (Character* c = CreateCharacter(BattleSide::SIDE_ENEMY, entry)) created.emplace_back(c);
    // Done once the newcomers are listed, since one of them may now stand in front of the aimed
    // enemy, and before the wait, so the aim does not lag behind their walk.
    RecheckEnemyAim();
    co_await LoadAndAppearCharacters(std::move(created), 0);
}

// Drops the enemy aim when its target is no longer in the front list. A friend side with HasSnipe
// may keep aiming past the front.
void BattleField::RecheckEnemyAim() {
    if (aimEnemy == 0) return;
    Character* aimed = GetCharacterById(aimEnemy);
    if (!aimed) return;
    const auto front = Side(BattleSide::SIDE_ENEMY)->GetFront();
    const bool inFront = std::find(front.begin(), front.end(), aimed) != front.end();
    if (inFront || Side(BattleSide::SIDE_FRIEND)->HasSnipe()) return;
    aimed->ShowAim(false);
    aimEnemy = 0;
}

// Swaps the enemy on one stand for another. The old one leaves the list, the new one takes over
// its hp and aim mark, and then one walks out while the other loads and walks in. Nothing happens
// if the stand is empty.
void BattleField::ChangeMonster(const Proto::BattleObjData& objData) {
    EnsureSides();
    if (objData.pos() < 0 || objData.pos() >= 10) return;
    Character* old = GetCharacter(BattleSide::SIDE_ENEMY, objData.pos() % 5, objData.pos() / 5);
    if (!old) return;
    ShowFloatingText(ConstText::TEXT_GAMEPLAY_CHANGE_BOSS);
    BattleSide* enemies = Side(BattleSide::SIDE_ENEMY);
    // The old character leaves the list before its replacement joins, so a lookup by stand finds
    // just one. The object itself stays alive for the steps below.
    std::erase_if(enemies->characterList, [&](const engine::Ref<Character>& c) { return c.Target() == old; });
    engine::Ref<Character> oldRef(old);
    Character* replacement = CreateCharacter(BattleSide::SIDE_ENEMY, objData);
    if (replacement) {
        // Damage carries over but is capped: 500 hp left against a new maximum of 300 gives 300,
        // while 200 left stays 200.
        replacement->hp = std::min(old->hp, replacement->maxHp);
        // CreateCharacter has already shown the hp from the data, so the carried value has to be
        // shown again.
        replacement->UpdateHp();
        const bool aimed = old->AimShown();
        replacement->ShowAim(aimed);
        if (aimed)
            if (engine::SkeletonAnimation* mark = replacement->aimEnemy.Get(); mark && mark->State())
                mark->State()->SetAnimation(0, "animation2", true);
    }
    // Comes last among the uses of the old character, since it is recycled when its walk ends.
    GoOutCharacter(BattleSide::SIDE_ENEMY, *old);
    if (replacement) LoadAndAppearCharacters({engine::Ref<Character>(replacement)}, 0).Forget();
}

engine::Task<void> BattleField::AddNewCharacterGuide(std::vector<Proto::BattleObjData> friends,
                                                     std::vector<Proto::BattleObjData> enemies) {
    EnsureSides();
    std::vector<engine::Ref<Character>> created;
    for (const auto& entry : friends)
        if (Character* c = CreateCharacter(BattleSide::SIDE_FRIEND, entry)) created.emplace_back(c);
    if (!enemies.empty()) ShowFloatingText(ConstText::TEXT_GAMEPLAY_NEW_MONSTER);
    for (const auto& entry : enemies)
        if (Character* c = CreateCharacter(BattleSide::SIDE_ENEMY, entry)) created.emplace_back(c);
    // Both sides go in as one group, so nobody starts walking until friends and enemies have all
    // loaded.
    co_await LoadAndAppearCharacters(std::move(created), 0);
}

// Takes the character out of the skills, the aims, its side's list and the id map. The object is
// neither destroyed nor recycled here.
void BattleField::RemoveCharacterOnDie(Character& character) {
    EnsureSides();
    const bool friendSide = character.side == BattleSide::SIDE_FRIEND;
    if (friendSide) RemoveFrontSkill(character.id);
    // A fallen hero's used skill goes with it: nothing else would take its head down.
    character.DropSkillHead();
    if (aimSelf == character.id) aimSelf = 0;
    // The death of someone else can still change the front row or remove a sniper, so a remaining
    // aim is checked again.
    if (aimEnemy == character.id)
        aimEnemy = 0;
    else
        RecheckEnemyAim();
    if (BattleSide* side = Side(character.side)) side->Remove(character);
    // Erases the entry only if it still points to this very character, because a newer one may
    // hold the same id.
    if (auto it = objMap.find(character.id); it != objMap.end() && it->second.Target() == &character) objMap.erase(it);
    if (friendSide)
        if (Gameplay* scene = GetGameplay()) scene->OnRemoveHero(character.heroId);
}

// ---- appearances --------------------------------------------------------------------------------

void BattleField::AppearCharacterInit(Character& character) {
    // Shifts the character outward from its stand, enemies to the right and friends to the left.
    // AppearCharacter walks the same distance back, so the two must be called in pairs: two calls
    // here would leave it off its stand.
    engine::Transform& t = character.GetTransform();
    const engine::Vec3 p = t.LocalPosition();
    const float dx = character.side == BattleSide::SIDE_ENEMY ? WALK_DISTANCE : -WALK_DISTANCE;
    t.SetLocalPosition({p.x + dx, p.y, p.z});
    // Raised before loading is awaited, so AllArrived stays false through the whole wait and the
    // walk.
    character.walkingIn = true;
    // Its bars and icon come with it onto its stand: walking in from past the screen's edge they
    // would be cut there.
    if (engine::GameObject* info = character.infoObj.Get()) info->SetActive(false);
}

namespace {
// Seconds of a walk of `distance` at `speed`; a speed the tables should never hold arrives at once.
float WalkSeconds(float distance, float speed) {
    // Written as a negation so that a NaN speed is caught along with zero and negative ones.
    // Normally a distance of 6 at speed 3 takes 2 seconds.
    if (!(speed > 0)) {
        engine::LogWarning("battle field: a walking speed of {}; the character arrives at once", speed);
        return 0;
    }
    return distance / speed;
}
}  // namespace

void BattleField::AppearCharacter(Character& character) {
    character.PlayAnimation(CharacterAnimation::WALK, true);
    engine::Transform& t = character.GetTransform();
    const engine::Vec3 p = t.LocalPosition();
    // The sign is the opposite of the one in AppearCharacterInit, which brings the character back
    // to its exact stand.
    const float dx = character.side == BattleSide::SIDE_ENEMY ? -WALK_DISTANCE : WALK_DISTANCE;
    // The callback holds a reference instead of a pointer, because the character may be destroyed
    // during the walk.
    engine::Ref<Character> ref(character);
    engine::TweenLocalMove(t, {p.x + dx, p.y, p.z}, WalkSeconds(WALK_DISTANCE, character.moveSpeed))
        ->OnComplete([ref] {
            Character* live = ref.Get();
            if (!live) return;
            // The only place here that lowers the flag, so AllArrived depends on this callback
            // running.
            live->walkingIn = false;
            if (engine::GameObject* info = live->infoObj.Get()) info->SetActive(true);
            live->PlayAnimation(CharacterAnimation::IDLE, true);
            live->ShowDialog(ConstGameplay::BATTLE_DIALOG_APPEAR).Forget();
        });
}

// Turns the character toward its own edge, walks it out and recycles it there. The side's list is
// not touched, so the caller must have removed the character already, as ChangeMonster does.
void BattleField::GoOutCharacter(int32_t side, Character& character) {
    const bool enemy = side == BattleSide::SIDE_ENEMY;
    character.SetFaceSide(enemy ? 1 : -1);
    character.PlayAnimation(CharacterAnimation::WALK, true);
    engine::Transform& t = character.GetTransform();
    const engine::Vec3 p = t.LocalPosition();
    engine::Ref<Character> ref(character);
    engine::Ref<BattleField> self(this);
    engine::TweenLocalMove(t, {p.x + (enemy ? WALK_DISTANCE : -WALK_DISTANCE), p.y, p.z},
                           WalkSeconds(WALK_DISTANCE, character.moveSpeed))
        ->OnComplete([ref, self] {
            Character* live = ref.Get();
            if (!live) return;
            // A pooled copy is handed out again under another id: the id map must not keep it.
            if (BattleField* field = self.Get())
                if (auto it = field->objMap.find(live->id); it != field->objMap.end() && it->second.Target() == live)
                    field->objMap.erase(it);
            RecycleOrDestroy(live->GetGameObject());
        });
}

// Moves the group off its stands, waits for `startWait` and for all figures, then starts the walks
// together. It completes when the walks begin, not when they end; AllArrived tells the latter.
engine::Task<void> BattleField::LoadAndAppearCharacters(std::vector<engine::Ref<Character>> characters, float startWait) {
    for (auto& c : characters)
        if (Character* live = c.Get()) AppearCharacterInit(*live);
    // Ties both waits to the field's lifetime, so they do not go on after the field is destroyed.
    const engine::CancelToken life = GetGameObject().LifetimeToken();
    // The wait is given in seconds and the delay in milliseconds: 2 becomes 2000.
    if (startWait > 0) co_await engine::Delay(static_cast<int64_t>(startWait * 1000), life);
    co_await engine::WaitUntil(
        [characters] {
            // A character destroyed during the wait counts as loaded, so it cannot hold back the
            // others.
            for (const auto& c : characters)
                if (const Character* live = c.Get(); live && !live->loadComplete) return false;
            return true;
        },
        life);
    // References are resolved again because characters may have gone while the coroutine was
    // suspended.
    for (auto& c : characters)
        if (Character* live = c.Get()) AppearCharacter(*live);
}

engine::Task<void> BattleField::LoadAndAppearCharactersAndRoundStart(std::vector<engine::Ref<Character>> characters,
                                                                     float startWait) {
    // The field itself may be destroyed during the wait, so the reference is tested before a
    // member is called.
    engine::Ref<BattleField> self(this);
    co_await LoadAndAppearCharacters(std::move(characters), startWait);
    // Runs as soon as the walks have started, while the characters may still be on their way.
    if (self) RoundStart();
}

// ---- attack values ------------------------------------------------------------------------------

void BattleField::ApplyBeadPower(int32_t beadCount, int32_t strengthenCount, Character& character) {
    // Rates add up over calls: a result of 1.5 on top of 1 gives 2.5. The multi-target flag is
    // only ever raised here and is lowered by RoundStart. The display update comes last, so that
    // it sees both.
    const auto power = AttackValues::BeadPower(character.mulStrengthen, beadCount, strengthenCount);
    character.atkRate = power.rate + character.atkRate;
    if (power.multiTarget) character.multiTarget = true;
    character.UpdateAttack();
}

// The counterpart of ApplyBeadPower for healing, with the same formula but a separate rate and
// target flag.
void BattleField::ApplyBeadRecoveryPower(int32_t beadCount, int32_t strengthenCount, Character& character) {
    const auto power = AttackValues::BeadPower(character.mulStrengthen, beadCount, strengthenCount);
    character.recoveryRate = power.rate + character.recoveryRate;
    if (power.multiTarget) character.multiRecoveryTarget = true;
    character.UpdateRecovery();
}

// Applies the combo count to each friend. A hero for whom ComboRate yields nothing keeps the rate
// it had. True means some rate is above 1, even if that hero has neither attack nor recovery to
// update.
bool BattleField::EndUpdateCombo() {
    EnsureSides();
    bool raised = false;
    for (Character* c : Side(BattleSide::SIDE_FRIEND)->List()) {
        if (auto rate = AttackValues::ComboRate(c->comboStrengthen, c->comboBonus, combo)) c->comboRate = *rate;
        if (c->comboRate > 1) {
            if (c->atkRate > 0) c->UpdateAttack();
            if (c->recoveryRate > 0) c->UpdateRecovery();
            raised = true;
        }
    }
    return raised;
}

void BattleField::TriggerLeaderSkill() {
    EnsureSides();
    const auto friends = Side(BattleSide::SIDE_FRIEND)->List();
    // Counts distinct elements: friends of elements 1, 1 and 3 give 2.
    std::set<int32_t> elements;
    for (Character* c : friends) elements.insert(c->element);
    const auto distinctElements = static_cast<int32_t>(elements.size());
    for (LeaderSkill& skill : leaderSkills) {
        // Cleared before the owner check, so a skill whose leader is no longer on the field ends
        // up affecting nobody.
        skill.triggeredCharacters.clear();
        if (!GetCharacterById(skill.ownerId)) continue;
        for (Character* c : friends) {
            const PropHero* hero = PropHero::Get(c->heroId);
            // A hero missing from the table gets a role that matches no real one, but can still
            // match by element.
            const int32_t usage = hero ? hero->usage : NO_USAGE;
            if (PropSkillLevel::LeaderTriggerMatches(skill.triggerType, skill.triggerParam, c->element, usage, distinctElements))
                skill.triggeredCharacters.insert(c->id);
        }
    }
}

int32_t BattleField::GetLeaderBuffedAttr(int32_t id, int32_t attr, int32_t baseValue) const {
    // Flat and multiplying bonuses are summed separately in 64 bits and applied together at the
    // end, so the order of the skills does not matter.
    int64_t add = 0, mul = 0;
    for (const LeaderSkill& skill : leaderSkills) {
        if (!skill.triggeredCharacters.contains(id)) continue;
        // An effectAttr of 0 applies to whichever attribute is asked for.
        if (skill.effectAttr != 0 && skill.effectAttr != attr) continue;
        if (skill.effectType == ConstSkill::SKILL_LEAD_EFFECT_MUL_ATTR) {
            mul += skill.effectValue;
        } else if (skill.effectType == ConstSkill::SKILL_LEAD_EFFECT_ADD_SELF_ATTR) {
            // The leader's own base exists for recovery and attack only; for other attributes the
            // flat bonus is computed from 0.
            const int32_t base = attr == ConstAttr::ATTR_RECOVERY ? skill.leaderBaseRecovery
                                 : attr == ConstAttr::ATTR_ATTACK ? skill.leaderBaseAttack
                                                                  : 0;
            add += AttackValues::LeaderAdd(base, skill.effectValue);
        }
    }
    return AttackValues::Buffed(baseValue, add, mul);
}

// ---- lookups ------------------------------------------------------------------------------------

Character* BattleField::GetCharacterById(int32_t id) const {
    auto it = objMap.find(id);
    // Null both for an unknown id and for an entry whose character has been destroyed.
    return it == objMap.end() ? nullptr : it->second.Get();
}

Character* BattleField::GetCharacter(int32_t side, int32_t x, int32_t y) const {
    const BattleSide* s = Side(side);
    return s ? s->At(x, y) : nullptr;
}

std::vector<Character*> BattleField::GetSideCharacter(int32_t side) const {
    const BattleSide* s = Side(side);
    return s ? s->List() : std::vector<Character*>{};
}

// Searches the friend side only; enemies of the element are not returned.
std::vector<Character*> BattleField::GetCharacterByElement(int32_t element) const {
    std::vector<Character*> list;
    for (Character* c : GetSideCharacter(BattleSide::SIDE_FRIEND))
        if (c->element == element) list.push_back(c);
    return list;
}

bool BattleField::FriendContains(int32_t heroId) const {
    for (Character* c : GetSideCharacter(BattleSide::SIDE_FRIEND))
        if (c->heroId == heroId) return true;
    return false;
}

engine::Vec3 BattleField::GetCharacterPosition(int32_t side, int32_t standX, int32_t standY) {
    // standY 0 is the column nearest the centre line, at one COLUMN_SPACING, and standY 1 is at
    // two.
    const float column = static_cast<float>(standY + 1) * COLUMN_SPACING;
    const float x = side == BattleSide::SIDE_FRIEND ? -column : column;
    // The rows are mirrored: standX 0 is the highest row for friends and the lowest for enemies,
    // while standX 2 lies at -1.8975 for both.
    const float y = side == BattleSide::SIDE_FRIEND ? static_cast<float>(2 - standX) * ROW_SPACING - 1.8975f
                                                    : static_cast<float>(standX - 2) * ROW_SPACING - 1.8975f;
    return {x, y, ToCharacterZ(y)};
}

// ---- effects ------------------------------------------------------------------------------------

engine::Task<void> BattleField::PlaySfx(engine::GameObject& sfx, int64_t durationMs) {
    // The effect is held by reference over the delay, as it may be destroyed before its time is
    // up.
    engine::Ref<engine::GameObject> effect(sfx);
    sfx.SetActive(true);
    co_await engine::Delay(durationMs, GetGameObject().LifetimeToken());
    if (engine::GameObject* live = effect.Get()) RecycleOrDestroy(*live);
}

void BattleField::PlaySkeletonSfx(engine::GameObject& sfx) {
    sfx.SetActive(true);
    auto* figure = sfx.GetComponentInChildren<engine::SkeletonAnimation>();
    // Without that animation there would be no end to recycle on, so the object goes back at once.
    if (!figure || !figure->State() || !figure->State()->FindAnimation("animation")) {
        RecycleOrDestroy(sfx);
        return;
    }
    SkeletonAnimUtils::PlayAnimationAndRecyle(*figure, "animation");
}

// ---- pointer ------------------------------------------------------------------------------------

void BattleField::Update() {
    const auto& input = engine::Input::Current();
    // Any touch takes precedence over the mouse, and only the first touch is followed.
    const bool touch = input.TouchCount() > 0;
    const bool began = touch ? input.GetTouch(0)->phase == engine::TouchPhase::Began : input.GetMouseButtonDown(LEFT_BUTTON);
    // A cancelled touch counts as a release, so an interrupted team drag still ends.
    const bool ended = touch ? (input.GetTouch(0)->phase == engine::TouchPhase::Ended ||
                                input.GetTouch(0)->phase == engine::TouchPhase::Canceled)
                             : input.GetMouseButtonUp(LEFT_BUTTON);
    auto& flow = BattleFlowPort::Get();
    if (began && !pressed) {
        const engine::Vec2 screen = touch ? input.GetTouch(0)->position : input.MousePosition();
        engine::Camera* camera = MainCamera();
        auto* area = GetComponent<engine::BoxCollider2D>();
        if (camera && area && area->OverlapPoint(camera->ScreenToWorldPoint({screen.x, screen.y, 0}).XY())) {
            // Before the battle starts a press opens a team drag, followed through `pressed`.
            // During the battle it is a single event and `pressed` stays false.
            if (!flow.GameStart()) {
                pressed = true;
                flow.OnTeamStartDrag();
            } else {
                OnBattlePress(GetLocalPositionByMousePosition(screen));
            }
        }
        // The frame of the press does nothing more; dragging is reported from the next frame on.
        return;
    }
    if (!pressed) return;
    // If the battle starts in the middle of a drag, the drag is dropped without an OnTeamEndDrag
    // call.
    if (flow.GameStart()) {
        pressed = false;
        return;
    }
    if (ended) {
        pressed = false;
        flow.OnTeamEndDrag();
    } else {
        flow.OnTeamDrag();
    }
}

// Converts screen to world to the field's local space, the one GetCharacterPosition uses, so the
// two can be compared. Without a camera the result is the zero vector.
engine::Vec3 BattleField::GetLocalPositionByMousePosition(engine::Vec2 mousePosition) const {
    engine::Camera* camera = MainCamera();
    if (!camera) return {};
    const engine::Vec3 world = camera->ScreenToWorldPoint({mousePosition.x, mousePosition.y, 0});
    return GetTransform().InverseTransformPoint(world);
}

}  // namespace game
