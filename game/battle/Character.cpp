/*
 * Turns a battle record or a hero's data into a standing fighter: one of the Load methods fills
 * the stats, then InitializeCharacter dresses the parts that Awake found by name and starts the
 * figure's loading, which ends by raising loadComplete. During a turn the Update methods compute
 * values and show them in rooms worked out from the fighter's stand, so that numbers of neighbours
 * do not overlap. ResetForReuse takes a used fighter back to its template's state. Parts are held
 * as engine::Ref and tested before use, since a template may lack one.
 */
#include "game/battle/Character.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/anim/SceneTweens.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Tasks.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/battle/AttackValues.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleFlowPort.h"
#include "game/battle/BattleObjects.h"
#include "game/battle/DamageText.h"
#include "game/battle/ElementText.h"
#include "game/battle/SkillHead.h"
#include "game/config/ConstAttr.h"
#include "game/config/ConstGameplay.h"
#include "game/config/ConstHero.h"
#include "game/config/PropCharacter.h"
#include "game/config/PropElement.h"
#include "game/config/PropHero.h"
#include "game/config/PropMonster.h"
#include "game/core/EffectUtils.h"
#include "game/core/ObjPoolManager.h"
#include "game/core/Paths.h"
#include "game/core/ResourceCache.h"
#include "game/core/SkeletonAnimUtils.h"
#include "game/ui/SpriteProgressBar.h"

namespace game {

namespace {

// Gives an empty reference both when no descendant has the name and when it lacks the component,
// so callers need a single null test.
template <class T>
engine::Ref<T> Part(engine::GameObject& root, std::string_view name) {
    engine::GameObject* object = root.FindDescendant(name);
    return engine::Ref<T>(object ? object->GetComponent<T>() : nullptr);
}

engine::Ref<engine::GameObject> Node(engine::GameObject& root, std::string_view name) {
    return engine::Ref<engine::GameObject>(root.FindDescendant(name));
}

// A part and what lies under it as the template has them: activity (the root's is its pool's
// to set), placement, and the look of its pictures, texts and figures.
void RestorePart(engine::GameObject& part, const engine::GameObject& fresh, bool root) {
    if (!root) part.SetActive(fresh.ActiveSelf());
    engine::Transform& t = part.GetTransform();
    const engine::Transform& f = fresh.GetTransform();
    // The root also keeps its position, though its rotation and scale go back to the template's.
    if (!root) t.SetLocalPosition(f.LocalPosition());
    t.SetLocalRotation(f.LocalRotation());
    t.SetLocalScale(f.LocalScale());
    if (auto* sprite = part.GetComponent<engine::SpriteRenderer>())
        if (const auto* was = fresh.GetComponent<engine::SpriteRenderer>()) {
            sprite->sprite = was->sprite;
            sprite->color = was->color;
            sprite->size = was->size;
            sprite->outlineGlow = was->outlineGlow;
        }
    if (auto* text = part.GetComponent<engine::TextMesh>())
        if (const auto* was = fresh.GetComponent<engine::TextMesh>()) {
            text->text = was->text;
            text->color = was->color;
            text->fontSize = was->fontSize;
            text->alignment = was->alignment;
        }
    if (auto* figure = part.GetComponent<engine::SkeletonAnimation>())
        if (const auto* was = fresh.GetComponent<engine::SkeletonAnimation>()) {
            figure->SetSkeletonData(was->SkeletonDataPtr());
            figure->loop = was->loop;
            figure->timeScale = was->timeScale;
            figure->SetAnimationName(was->AnimationName());
            figure->SetColor(was->Color());
        }
    // The parts are the template's, in its order; anything else under them is left alone.
    const size_t shared = std::min(part.ChildCount(), fresh.ChildCount());
    // Children are paired by index and then confirmed by name. A pair whose names differ is
    // skipped with everything below it, so an extra child placed ahead of the others would leave
    // them unrestored.
    for (size_t i = 0; i < shared; ++i)
        if (part.Child(i)->Name() == fresh.Child(i)->Name()) RestorePart(*part.Child(i), *fresh.Child(i), false);
}

}  // namespace

void Character::SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

// A zero or negative divisor gives 0. The result is not clamped: 12 of 10 gives 1.2, and HpFill
// does its own clamping.
float Character::Fraction(int32_t value, int32_t of) {
    return of > 0 ? static_cast<float>(value) / static_cast<float>(of) : 0.0f;
}

// Copies the plain stats and nothing tied to one live object: front skill, battle field, effect
// pools and part references take their default initialisers. A new stat that clones should carry
// has to be added both here and in ResetForReuse, which repeats the same list.
Character::Character(const Character& other)
    : BaseCharacter(other),
      id(other.id), side(other.side), standX(other.standX), standY(other.standY), type(other.type), level(other.level),
      element(other.element), hp(other.hp), maxHp(other.maxHp), atk(other.atk), def(other.def), recovery(other.recovery),
      speed(other.speed), comboBonus(other.comboBonus), comboStrengthen(other.comboStrengthen),
      accuStrengthen(other.accuStrengthen), mulStrengthen(other.mulStrengthen), atkRate(other.atkRate),
      recoveryRate(other.recoveryRate), comboRate(other.comboRate), heroId(other.heroId), monsterId(other.monsterId),
      moveSpeed(other.moveSpeed), assist(other.assist), characterId(other.characterId) {}

void Character::Awake() {
    BaseCharacter::Awake();
    engine::GameObject& root = GetGameObject();
    hpBar = Part<SpriteProgressBar>(root, "hpBar");
    energyBar = Part<SpriteProgressBar>(root, "energyBar");
    infoObj = Node(root, "info");
    attackObj = Node(root, "attack");
    recoveryObj = Node(root, "recovery");
    recoveryText = Part<ElementText>(root, "recoveryText");
    // Index 0 holds "attack1", so the label for element n sits at n - 1. InitializeCharacter
    // counts on this order when it picks the label.
    for (size_t i = 0; i < attackTexts.size(); ++i) attackTexts[i] = Part<ElementText>(root, "attack" + std::to_string(i + 1));
    topInfo = Node(root, "topInfo");
    teamInfo = Node(root, "teamInfo");
    elementImg = Part<engine::SpriteRenderer>(root, "elementImg");
    elementImgTeam = Part<engine::SpriteRenderer>(root, "elementImgTeam");
    levelText = Part<engine::TextMesh>(root, "levelText");
    characterSprite = Part<engine::SpriteRenderer>(root, "characterSprite");
    aim = Node(root, "aim");
    aimSelf = Part<engine::SkeletonAnimation>(root, "aimSelf");
    aimEnemy = Part<engine::SkeletonAnimation>(root, "aimEnemy");
}

void Character::Start() {
    // Every return to the pool forgets the front skill and the head it carried.
    if (auto* pooled = GetComponent<PooledObject>()) {
        // The callback is stored in another component, so it holds a Ref and looks the character
        // up again when it runs; a captured this could dangle.
        engine::Ref<Character> self(this);
        pooled->OnRecycle = [self] {
            Character* live = self.Get();
            if (!live) return;
            live->frontSkill.reset();
            live->DropSkillHead();
        };
    }
}

void Character::RemapReferences(const engine::CloneContext& context) {
    BaseCharacter::RemapReferences(context);
    battleField = context.Remap(battleField);
}

// Works in a fixed order: running waits and tweens end first, then the figure goes, then the parts
// are restored, and last the data. A tween still alive during the restore could write over the
// placement just put back.
void Character::ResetForReuse(const engine::GameObject& fresh) {
    inUse = false;
    // The last battle's waits end and its tweens die, as they would with the character.
    GetGameObject().RenewLifetime();
    DropSkillHead();
    // The figure goes at once, so that the parts match the template's again.
    if (CharacterAsset* asset = chAsset.Get()) engine::DestroyImmediate(&asset->GetGameObject());
    chAsset.Reset();
    animationPath.clear();
    // The callbacks belong to the last battle's figure and could otherwise be called for the next
    // one.
    animationCompleteCallback = nullptr;
    animationEventHitCallback = nullptr;
    RestorePart(GetGameObject(), fresh, true);

    const Character* was = fresh.GetComponent<Character>();
    const Character blank;
    // A template without a Character component falls back to a default-constructed one, so the
    // copies below have a source in both cases.
    const Character& from = was ? *was : blank;
    faceSide = from.faceSide;
    animationStr = from.animationStr;
    id = from.id, side = from.side, standX = from.standX, standY = from.standY, type = from.type, level = from.level;
    element = from.element, hp = from.hp, maxHp = from.maxHp, atk = from.atk, def = from.def, recovery = from.recovery;
    speed = from.speed, comboBonus = from.comboBonus, comboStrengthen = from.comboStrengthen;
    accuStrengthen = from.accuStrengthen, mulStrengthen = from.mulStrengthen, atkRate = from.atkRate;
    recoveryRate = from.recoveryRate, comboRate = from.comboRate, heroId = from.heroId, monsterId = from.monsterId;
    moveSpeed = from.moveSpeed, assist = from.assist, characterId = from.characterId;
    // What a copy does not take starts empty.
    multiTarget = false;
    multiRecoveryTarget = false;
    frontSkill.reset();
    // The field, the head and the pools belong to the battle just left. Until a new field is set,
    // RealAttack and RealRecovery work without leader buffs and SpeakingPoint gives the
    // character's own position.
    battleField.Reset();
    skillHead.Reset();
    hitPool = nullptr;
    flyPool = nullptr;
    loadComplete = false;
    walkingIn = false;
    attackText.Reset();
    damageText.Reset();
    // RestorePart brings back the text mesh's content and look, but not the rate kept by
    // ElementText, so the rate is cleared separately.
    for (auto& label : attackTexts)
        if (ElementText* live = label.Get()) live->rate = 0;
    if (ElementText* live = recoveryText.Get()) live->rate = 0;
}

// ---- loading ------------------------------------------------------------------------------------

void Character::Load(const Proto::BattleObjData& objData) {
    type = objData.type();
    id = objData.id();
    level = objData.level();
    element = objData.element();
    atk = objData.attack();
    recovery = objData.recovery();
    def = objData.defense();
    maxHp = objData.maxhp();
    speed = objData.speed();
    comboBonus = objData.combobonus();
    comboStrengthen = objData.combostrengthen();
    accuStrengthen = objData.accustrengthen();
    mulStrengthen = objData.mulstrengthen();
    // The fighter enters at full health: the record's maximum is the one hp figure read here.
    hp = maxHp;
    // Cleared before the type is looked at, so a pooled character that was a hero does not keep
    // its heroId as a monster. IsSnipe takes heroId 0 to mean that there is no hero.
    heroId = 0;
    monsterId = 0;
    moveSpeed = 0;
    characterId = 0;
    if (type == ConstGameplay::OT_MONSTER) {
        monsterId = objData.monsterid();
        if (const PropMonster* row = PropMonster::Get(monsterId)) {
            moveSpeed = static_cast<float>(row->moveSpeed);
            characterId = row->character;
        } else {
            engine::LogError("character {}: monster {} is not in the monster table", id, monsterId);
        }
    } else if (type == ConstGameplay::OT_HERO) {
        heroId = objData.heroid();
        if (const PropHero* row = PropHero::Get(heroId)) {
            moveSpeed = static_cast<float>(row->moveSpeed);
            characterId = row->character;
        } else {
            engine::LogError("character {}: hero {} is not in the hero table", id, heroId);
        }
    }
    // A record without a front skill must leave none behind, because the energy bar's visibility
    // and UpdateEnergy both go by whether this optional is filled.
    frontSkill.reset();
    if (objData.has_frontskill()) {
        const auto& skill = objData.frontskill();
        frontSkill = FrontSkill{skill.skillid(), skill.skilllevel(), skill.triggerelement(), skill.triggernum(), skill.energy()};
    }
}

// Computes the stats from the hero table at the given level and rank, unlike LoadFromAssistHero,
// which receives finished stats and asks the table just for element, figure and move speed.
void Character::LoadFromHero(const TeamHero& hero) {
    type = ConstGameplay::OT_HERO;
    heroId = id = hero.heroId;
    level = hero.level;
    monsterId = 0;
    if (const PropHero* row = PropHero::Get(hero.heroId)) {
        atk = row->Attribute(ConstAttr::ATTR_ATTACK, hero.level, hero.rankLv);
        recovery = row->Attribute(ConstAttr::ATTR_RECOVERY, hero.level, hero.rankLv);
        def = row->Attribute(ConstAttr::ATTR_DEFENSE, hero.level, hero.rankLv);
        maxHp = row->Attribute(ConstAttr::ATTR_MAX_HP, hero.level, hero.rankLv);
        speed = row->Attribute(ConstAttr::ATTR_SPEED, hero.level, hero.rankLv);
        element = row->element;
        characterId = row->character;
        moveSpeed = static_cast<float>(row->moveSpeed);
    } else {
        engine::LogError("team character: hero {} is not in the hero table", hero.heroId);
    }
    // Has to follow the table lookup, which is where maxHp gets its value.
    hp = maxHp;
}

void Character::LoadFromAssistHero(const AssistHeroData& hero) {
    type = ConstGameplay::OT_HERO;
    heroId = id = hero.heroId;
    level = hero.level;
    monsterId = 0;
    atk = hero.attack;
    recovery = hero.recovery;
    def = hero.defense;
    maxHp = hero.maxHp;
    speed = hero.speed;
    hp = maxHp;
    if (const PropHero* row = PropHero::Get(hero.heroId)) {
        element = row->element;
        characterId = row->character;
        moveSpeed = static_cast<float>(row->moveSpeed);
    } else {
        engine::LogError("assist character: hero {} is not in the hero table", hero.heroId);
    }
}

// A living fighter keeps a visible sliver: any positive hp fills at least MIN_HP_FILL, and zero or
// less fills nothing. 500 of 1000 gives 0.5, and hp above the maximum is held at 1.
float Character::HpFill(int32_t hp, int32_t maxHp) {
    if (hp <= 0 || maxHp <= 0) return 0;
    return std::clamp(Fraction(hp, maxHp), MIN_HP_FILL, 1.0f);
}

void Character::UpdateHp() {
    if (SpriteProgressBar* bar = hpBar.Get()) bar->SetProgress(HpFill(hp, maxHp));
}

// Gives the x direction, as a sign, in which no fighter of the same side stands in the row. A
// friend in column 0 gets 1 and in column 1 gets -1; for an enemy it is the reverse, -1 and 1.
float Character::AwayFromNeighbours() const {
    const float towardsMiddle = IsEnemy() ? -1.0f : 1.0f;
    return standY == 0 ? towardsMiddle : -towardsMiddle;
}

engine::Vec3 Character::BesideHead(float beside, float aboveBar) const {
    // Used as the bar's height when the template has no hp bar. Otherwise the bar's world position
    // is converted to the character's own space, so the offset follows wherever the bar sits. With
    // the default, aboveBar 0.2 gives y 1.98.
    float barY = 1.78f;
    if (const SpriteProgressBar* bar = hpBar.Get()) barY = GetTransform().InverseTransformPoint(bar->GetTransform().Position()).y;
    return GetTransform().TransformPoint({AwayFromNeighbours() * beside, barY + aboveBar, 0});
}

// Where a fighter's numbers stand, in its own space (its stand at the origin, y up). The rows of
// a side stand ROW_SPACING apart and the figures fill that height, so every number keeps to the
// fighter's own band, from its stand up to the next row's feet, and to places no other fighter's
// parts reach:
// - the side strip, beside the figure on the side where no fighter of its side stands in its
//   row, from just past the figure's body at chest height to the field's middle (the front
//   column) or a phone screen's edge (the back column); above the hp bar and element icon of the
//   fighter below, which reach 0.41 into the band;
// - the head, over the figure above its name's glyph and below its own bars.
// The strip holds a hero's values of the turn: one alone takes all of it, its rate under it;
// both take a half each, the attack above, the rates beside them. A damage or cure number takes
// the whole strip when no value of the turn shows there, else the head.
namespace {
// Measured from the fighter's middle, the strip runs from 0.42 out to 2.00.
constexpr float STRIP_NEAR = 0.42f, STRIP_WIDTH = 1.58f;
constexpr float STRIP_BOTTOM = 0.45f, STRIP_TOP = 1.52f;
constexpr float LINE_SPLIT = (STRIP_BOTTOM + STRIP_TOP) / 2;
constexpr float HEAD_HALF_WIDTH = 0.4f, HEAD_BOTTOM = 1.1f, HEAD_TOP = 1.52f;
// Before the bars and icons (1.02 before the character) of every fighter.
constexpr float BEFORE_PARTS = 1.1f;
// A value at rest is this much smaller than at its pulse's peak.
constexpr float PULSE = 1.12f;
// The pulse's peak at most, where the room allows it.
constexpr float PULSE_PEAK = 2.0f;
}  // namespace

NumberRoom Character::ValueRoom(ValueLine line) const {
    const float away = AwayFromNeighbours();
    const float nearX = away * STRIP_NEAR, farX = away * (STRIP_NEAR + STRIP_WIDTH);
    const float low = line == ValueLine::Attack ? LINE_SPLIT : STRIP_BOTTOM;
    const float high = line == ValueLine::Attack ? STRIP_TOP : LINE_SPLIT;
    // The near and far edges swap order when the strip lies to the left: away = -1 gives near
    // -0.42 and far -2.00. Taking min and max keeps the first corner at the lower x, as the
    // rectangle expects.
    const engine::Vec3 a = GetTransform().TransformPoint({std::min(nearX, farX), low, 0});
    const engine::Vec3 b = GetTransform().TransformPoint({std::max(nearX, farX), high, 0});
    // The last value tells on which edge the figure stands: -1 for a strip to its right, 1 for one
    // to its left. HeadRoom passes 0, being centred over the figure.
    return {a.x, a.y, b.x, b.y, away > 0 ? -1 : 1};
}

NumberRoom Character::StripRoom() const {
    // The attack line is the upper half and the recovery line the lower, so taking the lower one's
    // bottom edge joins them into the full height, 0.45 to 1.52.
    NumberRoom strip = ValueRoom(ValueLine::Attack);
    strip.y0 = ValueRoom(ValueLine::Recovery).y0;
    return strip;
}

NumberRoom Character::HeadRoom() const {
    const engine::Vec3 a = GetTransform().TransformPoint({-HEAD_HALF_WIDTH, HEAD_BOTTOM, 0});
    const engine::Vec3 b = GetTransform().TransformPoint({HEAD_HALF_WIDTH, HEAD_TOP, 0});
    return {a.x, a.y, b.x, b.y, 0};
}

NumberRoom Character::HitRoom() const {
    const auto shown = [](const engine::Ref<engine::GameObject>& holder) {
        const engine::GameObject* h = holder.Get();
        return h && h->ActiveSelf();
    };
    return shown(attackObj) || shown(recoveryObj) ? HeadRoom() : StripRoom();
}

// Gives world rectangles of what the fighter covers when it is at its stand, even if asked while
// it is elsewhere, such as walking in. Without a battle field there is no stand to look up, and
// the current position is used.
std::vector<engine::Rect> Character::Footprint() const {
    // From where it is now to its stand.
    engine::Vec3 shift{};
    if (const BattleField* field = battleField.Get()) {
        const engine::Vec3 stand = field->GetTransform().TransformPoint(BattleField::GetCharacterPosition(side, standX, standY));
        shift = stand - GetTransform().Position();
    }
    std::vector<engine::Rect> taken;
    auto add = [&](const engine::SpriteRenderer* r) {
        if (!r) return;
        const engine::Vec2 size = r->DrawSize();
        const engine::Vec3 scale = r->GetTransform().LossyScale();
        const engine::Vec3 c = r->GetTransform().Position() + shift;
        // A mirrored picture has a negative x scale, as InitializeCharacter gives an enemy's
        // sprite. Without abs a width of 2 at scale -1 would give a half width of -1 and swap the
        // rectangle's edges.
        const float hx = std::abs(size.x * scale.x) / 2, hy = std::abs(size.y * scale.y) / 2;
        taken.push_back(engine::Rect::MinMax(c.x - hx, c.y - hy, c.x + hx, c.y + hy));
    };
    const engine::SkeletonAnimation* figure = Figure();
    add(figure ? figure->GetGameObject().GetComponent<engine::SpriteRenderer>() : characterSprite.Get());
    for (const SpriteProgressBar* bar : {hpBar.Get(), energyBar.Get()}) {
        // A hidden bar takes no room, for example the energy bar of an enemy or of a hero without
        // a front skill.
        if (!bar || !bar->GetGameObject().ActiveSelf()) continue;
        const engine::GameObject* back = bar->GetGameObject().FindChild("back");
        add(back ? back->GetComponent<engine::SpriteRenderer>() : bar->bar.Get());
    }
    add(elementImg.Get());
    // Both number rooms count as taken whether or not a number shows now, so that one appearing
    // later finds its place free.
    for (const NumberRoom& room : {StripRoom(), HeadRoom()})
        taken.push_back(engine::Rect::MinMax(room.x0 + shift.x, room.y0 + shift.y, room.x1 + shift.x, room.y1 + shift.y));
    return taken;
}

// Needs just the field and a stand, so it also answers for a stand whose character is not at hand.
// An enemy stand at (2.0, 1.0) gives (1.66, 2.45), and a friend's there gives (2.34, 2.45).
engine::Vec3 Character::SpeakingPointOf(const BattleField& field, int32_t side, int32_t standX, int32_t standY) {
    // A hero's bars stand left of its head and an enemy's right of it.
    constexpr float BESIDE_BARS = 0.34f, HEAD_TOP_Y = 1.45f;
    const engine::Vec3 stand = field.GetTransform().TransformPoint(BattleField::GetCharacterPosition(side, standX, standY));
    return {stand.x + (side == 1 ? -BESIDE_BARS : BESIDE_BARS), stand.y + HEAD_TOP_Y, stand.z};
}

engine::Vec3 Character::SpeakingPoint() const {
    if (const BattleField* field = battleField.Get()) return SpeakingPointOf(*field, side, standX, standY);
    return GetTransform().Position();
}

// This is a local depth, while PlaceValue subtracts the same distance from the world z because it
// sets a world position.
float Character::NumberDepth() const { return GetTransform().LocalPosition().z - BEFORE_PARTS; }

void Character::PlaceValue(engine::GameObject& holder, ElementText& label, ValueLine line, float* peak) {
    // Alone in the strip a value takes all of it, its rate under it; with the other value
    // there, its half, the rate beside it.
    const engine::GameObject* other = (line == ValueLine::Attack ? recoveryObj : attackObj).Get();
    const bool alone = !other || !other->ActiveSelf();
    // The layout is chosen before the line is measured, since stacking the rate under the value or
    // setting it beside changes the size to be fitted.
    label.SetStacked(alone);
    const NumberRoom room = alone ? StripRoom() : ValueRoom(line);
    const float width = label.LineWidth(), height = label.LineHeight();
    // The largest scale the line fits its room at is the pulse's peak; at rest it is smaller.
    const float top = PULSE_PEAK * room.Fit(width, height, PULSE_PEAK);
    // If Fit returns 0.8, the peak is 1.6 and the rest is held at 1, as 1.6 / 1.12 is above it. If
    // Fit returns 0.5, the peak is 1.0 and the rest about 0.89, so the pulse still has room to
    // grow.
    const float rest = std::min(1.0f, top / PULSE);
    // Placed so that the line at its peak, about its middle, stays in the room.
    const engine::Vec2 at = room.Centre(width * top);
    engine::Transform& t = holder.GetTransform();
    t.SetPosition({at.x, at.y, GetTransform().Position().z - BEFORE_PARTS});
    t.SetLocalScale({rest, rest, rest});
    // Callers that move a value without pulsing it leave peak null.
    if (peak) *peak = top;
}

void Character::ShowValue(const engine::Ref<engine::GameObject>& holderRef, ElementText* label, int32_t value, ValueLine line) {
    engine::GameObject* holder = holderRef.Get();
    if (!holder || !label) return;
    // Activated before anything is placed: when the other value is placed again below, PlaceValue
    // looks at this holder's active flag to decide whether the strip is shared.
    holder->SetActive(true);
    // The text has to be set before PlaceValue, which fits the scale to the width of the line.
    label->SetValue(value, comboRate);
    float peak = 1;
    PlaceValue(*holder, *label, line, &peak);
    // Read back before the tween starts to change it, as this is the scale the pulse must return
    // to.
    const float rest = holder->GetTransform().LocalScale().x;
    // The other value, shown already, keeps to its half now.
    const bool attack = line == ValueLine::Attack;
    if (engine::GameObject* other = (attack ? recoveryObj : attackObj).Get(); other && other->ActiveSelf())
        if (ElementText* otherLabel = attack ? recoveryText.Get() : attackText.Get())
            PlaceValue(*other, *otherLabel, attack ? ValueLine::Recovery : ValueLine::Attack);
    auto sequence = engine::Tweens::NewSequence();
    sequence->Append(engine::TweenScale(holder->GetTransform(), engine::Vec3{peak, peak, peak}, 0.2f));
    sequence->Append(engine::TweenScale(holder->GetTransform(), engine::Vec3{rest, rest, rest}, 0.2f));
    // Tied to the holder's lifetime so the tween does not go on writing to a transform that is
    // gone.
    sequence->LinkTo(holder->LifetimeToken());
}

// Recomputes the values already on show, for instance after a rate has changed, and fits them
// again without a pulse. Hidden holders stay hidden; showing one is left to UpdateAttack and
// UpdateRecovery.
void Character::RefreshValues() {
    if (engine::GameObject* holder = attackObj.Get(); holder && holder->ActiveSelf())
        if (ElementText* label = attackText.Get()) {
            label->SetValue(RealAttack());
            PlaceValue(*holder, *label, ValueLine::Attack);
        }
    if (engine::GameObject* holder = recoveryObj.Get(); holder && holder->ActiveSelf())
        if (ElementText* label = recoveryText.Get()) {
            label->SetValue(RealRecovery());
            PlaceValue(*holder, *label, ValueLine::Recovery);
        }
}

void Character::SendOffShownNumbers() {
    if (DamageText* number = damageText.Get()) number->SendOff();
    damageText.Reset();
    // The cure number is made transparent and let go, not destroyed here. The search includes
    // inactive children, so a text that is switched off is reached too.
    if (engine::GameObject* cure = cureNumber.Get())
        if (auto* text = cure->GetComponentInChildren<engine::TextMesh>(true)) text->color.a = 0;
    cureNumber.Reset();
}

// Can be called repeatedly: once the reference is reset, a further call finds no head. Both the
// recycle callback and ResetForReuse rely on this.
void Character::DropSkillHead() {
    if (SkillHead* head = skillHead.Get()) RecycleOrDestroy(head->GetGameObject());
    skillHead.Reset();
}

// Unlike SendOffShownNumbers, this also hides the turn's attack and recovery values, and it lets
// go of the cure number without changing its look.
void Character::EndTurnNumbers() {
    if (DamageText* number = damageText.Get()) number->SendOff();
    damageText.Reset();
    cureNumber.Reset();
    SetShown(attackObj, false);
    SetShown(recoveryObj, false);
}

// Expects the side and the loaded stats to be in place, because element, characterId and
// frontSkill decide what is shown.
void Character::InitializeCharacter() {
    // Lowered before the loading starts, since LoadFigure raises it without waiting for anything
    // when the figure has no table row.
    loadComplete = false;
    SetShown(infoObj, true);
    LoadFigure().Forget();

    std::shared_ptr<const engine::Sprite> icon;
    // An element missing from the table leaves the icon null, which also takes away a picture
    // shown earlier.
    if (const PropElement* row = PropElement::Get(element))
        icon = ResourceCache::Instance().GetLoadedSprite(std::string(Paths::BATTLE_ELEMENT_ROOT) + row->icon);
    if (engine::SpriteRenderer* image = elementImg.Get()) image->sprite = icon;
    SetShown(attackObj, false);
    SetShown(recoveryObj, false);

    if (IsEnemy()) {
        if (engine::SpriteRenderer* sprite = characterSprite.Get()) sprite->GetTransform().SetLocalScale({-1, 1, 1});
        SetFaceSide(-1);
        if (engine::GameObject* info = topInfo.Get()) {
            const engine::Vec3 p = info->GetTransform().LocalPosition();
            // Moves the bars to the other side of the head, where a friend's stand at -0.4; height
            // and depth stay as they were.
            info->GetTransform().SetLocalPosition({0.7f, p.y, p.z});
        }
        if (SpriteProgressBar* bar = energyBar.Get()) bar->GetGameObject().SetActive(false);
        return;
    }
    if (engine::SpriteRenderer* image = elementImgTeam.Get()) image->sprite = icon;
    // An element without a matching label leaves this empty, and ShowValue then returns before
    // showing anything. Element 3 activates index 2, and the other labels are switched off.
    attackText.Reset();
    for (size_t i = 0; i < attackTexts.size(); ++i) {
        ElementText* label = attackTexts[i].Get();
        if (!label) continue;
        const bool own = static_cast<int32_t>(i) == element - 1;
        label->GetGameObject().SetActive(own);
        if (own) attackText = attackTexts[i];
    }
    if (engine::SpriteRenderer* sprite = characterSprite.Get()) sprite->GetTransform().SetLocalScale({1, 1, 1});
    SetFaceSide(1);
    if (engine::GameObject* info = topInfo.Get()) {
        const engine::Vec3 p = info->GetTransform().LocalPosition();
        info->GetTransform().SetLocalPosition({-0.4f, p.y, p.z});
    }
    if (SpriteProgressBar* bar = energyBar.Get()) {
        bar->GetGameObject().SetActive(frontSkill.has_value());
        // Energy 3 of a trigger count of 12 fills a quarter of the bar.
        if (frontSkill) bar->SetProgress(Fraction(frontSkill->energy, frontSkill->triggerNum));
    }
}

// Loads the figure, then the hit effect, then the projectile. The character can be destroyed
// during any of these waits, so self is tested after each one before a member is touched; the
// paths are local strings and outlive it.
engine::Task<void> Character::LoadFigure() {
    engine::Ref<Character> self(this);
    const PropCharacter* prop = PropCharacter::Get(characterId);
    if (!prop) {
        // No figure can come: the character stands without one rather than holding up the
        // appearance of its whole group.
        engine::LogError("character {}: battle figure {} is not in the battle-character table", id, characterId);
        loadComplete = true;
        co_return;
    }
    const std::string figurePath = std::string(Paths::CHARACTER_SD_ROOT) + prop->sd + ".prefab";
    const std::string hitPath = prop->hit.empty() ? std::string() : std::string(Paths::CHARACTER_HIT_ROOT) + prop->hit + ".prefab";
    const std::string flyPath = prop->fly.empty() ? std::string() : std::string(Paths::CHARACTER_FLY_ROOT) + prop->fly + ".prefab";

    ClearAnimation();
    if (engine::SpriteRenderer* sprite = characterSprite.Get()) sprite->GetGameObject().SetActive(false);
    PlayAnimation(CharacterAnimation::IDLE);
    co_await LoadAnimation(figurePath);
    if (!self) co_return;

    // Emptied first, so that a figure with no such effect, or one whose load fails, does not keep
    // the pool of an earlier figure.
    hitPool = nullptr;
    flyPool = nullptr;
    const int32_t ownId = id;  // for the logs: the character may be gone when a load fails
    auto& pools = ObjPoolManager::Instance();
    if (!hitPath.empty()) {
        // A failed effect is logged and the loading goes on: the pool stays null, but loadComplete
        // is still reached, so one missing effect does not hold up the fighter.
        try {
            ObjectPool* pool = co_await pools.GetPool(hitPath);
            if (self) self->hitPool = pool;
        } catch (const std::exception& e) {
            engine::LogError("character {}: hit effect {} did not load: {}", ownId, hitPath, e.what());
        }
    }
    if (!self) co_return;
    if (!flyPath.empty()) {
        try {
            ObjectPool* pool = co_await pools.GetPool(flyPath);
            if (self) self->flyPool = pool;
        } catch (const std::exception& e) {
            engine::LogError("character {}: projectile {} did not load: {}", ownId, flyPath, e.what());
        }
    }
    // Raised last, when the figure and both effects have been dealt with, so whoever waits for it
    // finds the pools settled.
    if (self) self->loadComplete = true;
}

// ---- shown values -------------------------------------------------------------------------------

int32_t Character::RealAttack() const {
    const BattleField* field = battleField.Get();
    // The leader's buff is looked up by this character's id and applied to the base attack before
    // the turn's rates. A character outside a field uses its plain attack.
    const int32_t buffed = field ? field->GetLeaderBuffedAttr(id, ConstAttr::ATTR_ATTACK, atk) : atk;
    return AttackValues::Shown(buffed, atkRate, comboRate);
}

int32_t Character::RealRecovery() const {
    const BattleField* field = battleField.Get();
    const int32_t buffed = field ? field->GetLeaderBuffedAttr(id, ConstAttr::ATTR_RECOVERY, recovery) : recovery;
    return AttackValues::Shown(buffed, recoveryRate, comboRate);
}

void Character::UpdateAttack() {
    const int32_t value = RealAttack();
    // Zero is never popped up as a number; the holder is left as it was.
    if (value == 0) return;
    ShowValue(attackObj, attackText.Get(), value, ValueLine::Attack);
}

void Character::UpdateRecovery() {
    const int32_t value = RealRecovery();
    if (value == 0) return;
    ShowValue(recoveryObj, recoveryText.Get(), value, ValueLine::Recovery);
}

void Character::UpdateEnergy(int32_t energy) {
    // An unchanged value returns early, so a repeated report of a full skill does not trigger it
    // again. With a trigger count of 10, going from 8 to 10 triggers, while 10 to 10 does not.
    if (!frontSkill || energy == frontSkill->energy) return;
    frontSkill->energy = energy;
    // The bar is filled before the field is told, so it already shows the new energy when the
    // skill triggers.
    if (SpriteProgressBar* bar = energyBar.Get()) bar->SetProgress(Fraction(energy, frontSkill->triggerNum));
    if (energy >= frontSkill->triggerNum)
        if (BattleField* field = battleField.Get()) field->TriggerFrontSkill(*this);
}

bool Character::IsSnipe() const {
    if (heroId == 0) return false;
    const PropHero* row = PropHero::Get(heroId);
    return row && row->usage == ConstHero::USAGE_SNIPE;
}

// ---- aim ----------------------------------------------------------------------------------------

void Character::SetAimState(int32_t aimSide) {
    // One of the two marks is active at a time, chosen by the given side and not by this
    // character's own. Whether the aim as a whole can be seen is ShowAim's part.
    if (engine::SkeletonAnimation* mark = aimSelf.Get()) mark->GetGameObject().SetActive(aimSide == 0);
    if (engine::SkeletonAnimation* mark = aimEnemy.Get()) mark->GetGameObject().SetActive(aimSide != 0);
}

void Character::ShowAim(bool shown) { SetShown(aim, shown); }

bool Character::AimShown() const {
    const engine::GameObject* mark = aim.Get();
    return mark && mark->ActiveSelf();
}

void Character::PlayAimAnimation() {
    // Goes by the character's own side, so the mark that SetAimState switched on is the one played
    // when it was given that same side.
    engine::SkeletonAnimation* mark = IsEnemy() ? aimEnemy.Get() : aimSelf.Get();
    if (!mark || !mark->State()) return;
    // The track is emptied so that a repeated aim starts over. The first animation then plays once
    // and the queued one loops after it.
    mark->State()->ClearTrack(0);
    mark->State()->SetAnimation(0, "animation", false);
    mark->State()->AddAnimation(0, "animation2", true, 0);
}

}  // namespace game
