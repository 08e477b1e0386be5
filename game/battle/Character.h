#pragma once
// Character: one hero or monster on a stand of the battle field, a pooled copy of the
// character template. It loads its figure, shows its info group (hp bar, element icon, the
// front skill's energy bar, the attack and recovery labels, the aim mark) and acts out what
// the server decided: walking to a target, striking, being hit and knocked back, dying and
// flying off, healing, speaking. The server decides every number; the character computes only
// what it shows (its hp after each hit, taking the server's on a mismatch, its hp after a cure,
// the turn's values and the fill of its bars).
//
// Parts of the template, found by name when the copy wakes: "bodyRoot", "characterSprite",
// "info" with "topInfo" ("hpBar", "energyBar", "elementImg"), "teamInfo" ("elementImgTeam",
// "levelText"), "attack" (the labels "attack1" to "attack5"), "recovery" (the label "text"
// holder "recoveryText"), and "aim" with "aimSelf" and "aimEnemy".

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "CmdGameplay.pb.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "engine/render/Renderers.h"
#include "engine/scene/Ref.h"
#include "game/battle/BaseCharacter.h"
#include "game/battle/NumberRoom.h"
#include "game/protocol/Proto.h"

namespace game {

class BattleField;
class Character;
class DamageText;
class ElementText;
class ObjectPool;
class SkillHead;
class SpriteProgressBar;

// A character's front skill: charged by the server's energy values, ready at `triggerNum`.
struct FrontSkill {
    int32_t skillId = 0;
    int32_t skillLevel = 0;
    int32_t triggerElement = 0;
    int32_t triggerNum = 0;
    int32_t energy = 0;
};

// One attack step's entries for one character hit.
struct TargetInfo {
    engine::Ref<Character> attacker;
    engine::Ref<Character> target;
    std::vector<Proto::BattleActionTarget> actionTargets;
    // What the hit effect needs of the attacker, kept should it be gone by the impact.
    int32_t attackerElement = 0;
    ObjectPool* attackerHitPool = nullptr;
    // No later step of the attack hits this character: its number ends with this impact.
    bool lastHit = false;
};

// An owned hero as the team setup shows it.
struct TeamHero {
    int32_t heroId = 0;
    int32_t level = 1;
    int32_t rankLv = 1;
};

// A hero lent by another player.
struct AssistHeroData {
    int64_t heroUid = 0;
    int32_t heroId = 0;
    int32_t level = 0;
    int32_t maxHp = 0;
    int32_t attack = 0;
    int32_t defense = 0;
    int32_t recovery = 0;
    int32_t speed = 0;
};

class Character : public BaseCharacter {
public:
    Character() = default;
    // A copy takes the values; its parts are found again when it wakes.
    Character(const Character& other);

    int32_t id = 0;
    int32_t side = 0;
    int32_t standX = 0;  // row 0 to 4
    int32_t standY = 0;  // column 0 (front) or 1 (back)
    int32_t type = 0;
    int32_t level = 0;
    int32_t element = 0;
    int32_t hp = 0;
    int32_t maxHp = 0;
    int32_t atk = 0;
    int32_t def = 0;
    int32_t recovery = 0;
    int32_t speed = 0;
    int32_t comboBonus = 0;
    int32_t comboStrengthen = 0;
    int32_t accuStrengthen = 0;
    int32_t mulStrengthen = 0;
    double atkRate = 0;
    double recoveryRate = 0;
    double comboRate = 1;
    bool multiTarget = false;
    bool multiRecoveryTarget = false;
    int32_t heroId = 0;
    int32_t monsterId = 0;
    std::optional<FrontSkill> frontSkill;
    float moveSpeed = 0;
    bool assist = false;

    engine::Ref<SpriteProgressBar> hpBar;
    engine::Ref<SpriteProgressBar> energyBar;
    engine::Ref<engine::GameObject> infoObj;
    std::array<engine::Ref<ElementText>, 5> attackTexts;
    engine::Ref<engine::GameObject> attackObj;
    engine::Ref<engine::GameObject> recoveryObj;
    engine::Ref<ElementText> recoveryText;
    engine::Ref<engine::GameObject> topInfo;
    engine::Ref<engine::GameObject> teamInfo;
    engine::Ref<engine::SpriteRenderer> elementImgTeam;
    engine::Ref<engine::TextMesh> levelText;
    engine::Ref<ElementText> attackText;
    engine::Ref<engine::SpriteRenderer> elementImg;
    engine::Ref<engine::SpriteRenderer> characterSprite;
    engine::Ref<BattleField> battleField;
    engine::Ref<SkillHead> skillHead;
    engine::Ref<engine::GameObject> aim;
    engine::Ref<engine::SkeletonAnimation> aimSelf;
    engine::Ref<engine::SkeletonAnimation> aimEnemy;
    int32_t characterId = 0;
    ObjectPool* hitPool = nullptr;
    ObjectPool* flyPool = nullptr;
    bool loadComplete = false;
    // Set off its stand to walk in and not arrived yet (BattleField::AppearCharacter).
    bool walkingIn = false;
    engine::Ref<DamageText> damageText;
    // The cure number it shows, until that goes back to its pool.
    engine::Ref<engine::GameObject> cureNumber;

    // Fill the character from a roster record, an owned hero or a lent hero.
    void Load(const Proto::BattleObjData& objData);
    void LoadFromHero(const TeamHero& hero);
    void LoadFromAssistHero(const AssistHeroData& hero);

    void UpdateHp();
    // The hp bar's fill: hp of maxHp, but never less than a sliver while the character lives,
    // so that a bar drawn empty means a fallen fighter.
    static float HpFill(int32_t hp, int32_t maxHp);
    static constexpr float MIN_HP_FILL = 0.06f;
    // Shows the info, starts the figure load (loadComplete until it ends), sets the icons,
    // labels, facing and energy bar.
    void InitializeCharacter();

    // The values of the turn (Part of the shown arithmetic: AttackValues).
    int32_t RealAttack() const;
    int32_t RealRecovery() const;
    void UpdateAttack();
    void UpdateRecovery();
    // The values shown of the turn drawn again from the character's values (a leader skill
    // changed them), in their places, without a pulse.
    void RefreshValues();
    // A new front-skill charge; a full one offers the skill.
    void UpdateEnergy(int32_t energy);
    bool IsSnipe() const;
    int32_t StandIndex() const { return standX + 5 * standY; }

    engine::Task<void> ShowDialog(int32_t dialogType);
    engine::Task<void> StartAttack(bool showDialog);
    engine::Task<void> MoveTargetAni(engine::Vec3 target);
    // The attack animation; `hitAction` runs exactly once, at the "hit" event or at the end.
    engine::Task<void> AttackAni(std::function<void()> hitAction);
    void FinishAttack();
    // One impact of an attack step on this character; started without waiting.
    engine::Task<void> Damaged(TargetInfo targetInfo, int32_t step, int32_t maxStep);
    engine::Task<void> CureAni();
    void Cured(Character* attacker, int32_t addHp, bool first);
    // The turn's actions are over: its damage number still up is sent off, and its attack and
    // recovery values of the turn are no longer shown.
    void EndTurnNumbers();
    // The used front skill's head it carries goes back to its pool.
    void DropSkillHead();

    // Where this character's numbers stand, each a room of its own (see Character.cpp): its
    // attack value and under it its recovery value beside its figure (one alone takes both
    // rooms); a damage or cure number there too when no value of the turn shows, else over its
    // head.
    enum class ValueLine {
        Attack,
        Recovery
    };
    NumberRoom ValueRoom(ValueLine line) const;
    NumberRoom HitRoom() const;
    // The two places HitRoom chooses from: the whole side strip and the head.
    NumberRoom StripRoom() const;
    NumberRoom HeadRoom() const;
    // What the character takes of the field when it stands on its stand (also while it walks
    // in or strikes), as world rectangles: its figure's picture, its bars and element icon, and
    // the rooms its numbers may take.
    std::vector<engine::Rect> Footprint() const;
    // The world point a line it says points at: the top of its figure's head, on the side
    // where its bars leave room; of whoever stands on stand (`standX`, `standY`) of `side` of
    // `field` for SpeakingPointOf.
    engine::Vec3 SpeakingPoint() const;
    static engine::Vec3 SpeakingPointOf(const BattleField& field, int32_t side, int32_t standX, int32_t standY);
    // The local depth of its numbers in the field: before every fighter's parts.
    float NumberDepth() const;
    // 1 when the side its numbers read to is the right, -1 the left: away from the other
    // fighter of its side in its row (the middle of the field for the front column, the screen's
    // edge for the back).
    float AwayFromNeighbours() const;
    // The world point `beside` from its figure's middle on that side, `aboveBar` over the
    // middle of its hp bar.
    engine::Vec3 BesideHead(float beside, float aboveBar) const;

    // The aim mark: the look of `side` (friend or enemy), shown or hidden, and its animation
    // restarted ("animation" once, then "animation2" looping).
    void SetAimState(int32_t aimSide);
    void ShowAim(bool shown);
    bool AimShown() const;
    void PlayAimAnimation();

    void RemapReferences(const engine::CloneContext& context) override;

    // A character taken from its pool starts a battle as a new copy of `fresh` (its template)
    // does: what it did in its last battle ends (its waits, its tweens, its figure, its skill
    // head), its values are the template's, and so are the activity and placement of its parts
    // and the look of their pictures, texts and figures.
    void ResetForReuse(const engine::GameObject& fresh);
    // Spawned since the last reset: used in a battle or a team setup.
    bool InUse() const { return inUse; }
    void SetInUse() { inUse = true; }

protected:
    void Awake() override;
    void Start() override;

private:
    bool inUse = false;  // never copied: a copy is new
    engine::Task<void> LoadFigure();
    void ShowCureNumber(int32_t addHp);
    // Shows `label` in its holder with `value` at the turn's rate, fitted to its line, and
    // pulses it.
    void ShowValue(const engine::Ref<engine::GameObject>& holder, ElementText* label, int32_t value, ValueLine line);
    // Places a shown value's holder again after its text changed (no pulse).
    void PlaceValue(engine::GameObject& holder, ElementText& label, ValueLine line, float* peak = nullptr);
    // A number shown now (damage or cure) that a newer one takes the place of: it leaves at once.
    void SendOffShownNumbers();
    void PlayDeath();
    bool IsEnemy() const { return side == 1; }
    static void SetShown(const engine::Ref<engine::GameObject>& object, bool shown);
    // `value` of `of` (0 when `of` is not positive).
    static float Fraction(int32_t value, int32_t of);
};

}  // namespace game
