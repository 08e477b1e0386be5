#pragma once
// BattleField: the two sides of a battle, ten stands each (5 rows × 2 columns), the friend side
// on the left, the enemy side on the right, a character on every occupied stand. It builds both
// sides from a start reply's roster, walks characters in, adds monsters that join, replaces a
// changed boss, takes the dead off, keeps the id map by which battle and board actions name
// characters, holds the turn's combo and the leader skills, plays the battle actions of a turn
// (BattleFieldPlayback.cpp), and shows a team on the friend stands for the team setup
// (BattleFieldTeam.cpp).
//
// Stand places, in the field's local space, side s, row x (0 to 4), column y (0 front):
//   X = -(y + 1) × 2.07 (friend), (y + 1) × 2.07 (enemy)
//   Y = (2 - x) × 1.5525 - 1.8975 (friend), (x - 2) × 1.5525 - 1.8975 (enemy)
//   Z = Y × 0.01 - 2.5
// in single precision: friend row 0 is the top row, enemy row 0 the bottom row.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "CmdGameplay.pb.h"
#include "engine/core/Cancel.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/battle/BattleSide.h"
#include "game/battle/Character.h"
#include "game/battle/LeaderSkill.h"
#include "game/battle/TeamDisplay.h"
#include "game/protocol/Proto.h"

namespace game {

class Gameplay;
class ObjectPool;
class SkillHead;

class BattleField : public engine::Component {
public:
    static constexpr float COLUMN_SPACING = 2.07f;
    static constexpr float ROW_SPACING = 1.5525f;
    static constexpr float WALK_DISTANCE = 5.5f;

    BattleField() = default;
    // A copy takes the scene data only; sides, pools and maps are made by its own set-up.
    BattleField(const BattleField& other)
        : engine::Component(other), multiAtk(other.multiAtk), skillHeadTemplate(other.skillHeadTemplate) {}

    std::array<std::unique_ptr<BattleSide>, 2> sides;
    int32_t combo = 0;
    std::vector<LeaderSkill> leaderSkills;
    int32_t result = -1;
    ObjectPool* characterPool = nullptr;
    ObjectPool* damagePool = nullptr;
    ObjectPool* curePool = nullptr;
    std::vector<ObjectPool*> sfxHitPool;
    ObjectPool* sfxCastPool = nullptr;
    ObjectPool* sfxRecoverPool = nullptr;
    // Every target of an attack step stays the same even after a death (scene data).
    bool multiAtk = false;
    engine::Ref<engine::GameObject> standPoints;
    std::array<std::array<std::array<engine::Vec3, 2>, 5>, 2> characterPositions{};
    std::map<int32_t, engine::Ref<Character>> objMap;
    int32_t aimSelf = 0;
    int32_t aimEnemy = 0;
    // The aims the server last took (216 answered with success); a refused aim goes back to
    // these.
    int32_t aimSelfAgreed = 0;
    int32_t aimEnemyAgreed = 0;
    // Aim taps on each side so far: only the reply to the latest tap may take a mark back.
    uint32_t aimSelfTaps = 0;
    uint32_t aimEnemyTaps = 0;
    // The front-skill head template (scene data) and the heads on show, bottom first.
    engine::Ref<engine::GameObject> skillHeadTemplate;
    std::vector<engine::Ref<SkillHead>> skillHeadList;
    std::shared_ptr<ObjectPool> skillHeadPool;
    // Cancelled by the clean-up: a playback waiting on a character ends with the battle,
    // whose characters go back to their pool alive.
    engine::CancelSource battleRun;

    // ---- set-up and end --------------------------------------------------------------------
    // The battle's pools and the stand markers; false (logged) when a template was not loaded.
    bool Initialize();
    // The team setup's character pool and stand markers.
    bool InitializeBase();
    void CleanUp();

    // ---- battle ----------------------------------------------------------------------------
    void StartUp(const Proto::BattlefieldData& data);
    // Every fighter on the field is loaded and has walked in to its stand.
    bool AllArrived() const;
    // Resets the turn: rates, combo, the damage numbers' count.
    void RoundStart();
    engine::Task<void> AddNewMonsters(std::vector<Proto::BattleObjData> objDatas);
    void ChangeMonster(const Proto::BattleObjData& objData);
    engine::Task<void> AddNewCharacterGuide(std::vector<Proto::BattleObjData> friends,
                                            std::vector<Proto::BattleObjData> enemies);
    void RemoveCharacterOnDie(Character& character);

    // ---- attack values (AttackValues) -----------------------------------------------------
    void ApplyBeadPower(int32_t beadCount, int32_t strengthenCount, Character& character);
    void ApplyBeadRecoveryPower(int32_t beadCount, int32_t strengthenCount, Character& character);
    void UpdateCombo(int32_t value) { combo = value; }
    bool EndUpdateCombo();
    void TriggerLeaderSkill();
    int32_t GetLeaderBuffedAttr(int32_t id, int32_t attr, int32_t baseValue) const;

    // ---- lookups ---------------------------------------------------------------------------
    Character* GetCharacterById(int32_t id) const;
    Character* GetCharacter(int32_t side, int32_t x, int32_t y) const;
    std::vector<Character*> GetSideCharacter(int32_t side) const;
    std::vector<Character*> GetCharacterByElement(int32_t element) const;
    bool FriendContains(int32_t heroId) const;
    static engine::Vec3 GetCharacterPosition(int32_t side, int32_t standX, int32_t standY);
    static engine::Vec3 ComputeCharacterPosition(int32_t side, int32_t standX, int32_t standY) {
        return GetCharacterPosition(side, standX, standY);
    }
    static float DefaultCharacterXDistance() { return COLUMN_SPACING; }
    static float ToCharacterZ(float y) { return y * 0.01f - 2.5f; }

    // ---- team setup ------------------------------------------------------------------------
    // `ownedHero` finds an owned hero by uid.
    void ShowTeam(const TeamDisplay& team, int32_t battleType,
                  const std::function<std::optional<TeamHero>(int64_t heroUid)>& ownedHero);
    Character* AddTeamCharacter(int32_t pos, const TeamHero& hero);
    Character* AddTeamAssistCharacter(int32_t pos, const AssistHeroData& assistHero);
    void RemoveTeamCharacter(int32_t pos);
    void ClearTeam();
    Character* CreateDragCharacterFromHero(int32_t side, const TeamHero& hero);
    Character* SelectCharacterByPos(engine::Vec3 loc) const;
    bool InRange(int32_t sx, int32_t sy, engine::Vec3 pos) const;
    static bool InRange(engine::Vec3 standPos, engine::Vec3 pos);
    static bool InStartRange(engine::Vec3 standPos, engine::Vec3 pos);
    static bool InAimRange(engine::Vec3 standPos, engine::Vec3 pos);
    void SetCharacter(int32_t side, int32_t x, int32_t y, Character* character);
    void RemoveCharacter(Character& character);
    engine::Vec3 GetLocalPositionByMousePosition(engine::Vec2 mousePosition) const;

    // ---- effects ---------------------------------------------------------------------------
    engine::Task<void> PlaySfx(engine::GameObject& sfx, int64_t durationMs);
    void PlaySkeletonSfx(engine::GameObject& sfx);

    // ---- battle actions, front skills, aiming (BattleFieldPlayback.cpp) ----------------------
    engine::Task<void> PlayBattle(std::vector<Proto::BattleAction> battleActions);
    engine::Task<void> PlayBattleAction(const Proto::BattleAction& battleAction);
    engine::Task<void> PlayRecoverySteps(Character& character,
                                         const google::protobuf::RepeatedPtrField<Proto::BattleActionStep>& steps);
    engine::Task<bool> PlayAttackSteps(Character& character, bool multiAttack, bool showAttackDialog,
                                       const google::protobuf::RepeatedPtrField<Proto::BattleActionStep>& steps);
    // The flight time of one projectile from `attacker` to `target`, in seconds.
    static float FlightDuration(const Character& attacker, const Character& target);
    void FlyObjTo(TargetInfo targetInfo, int32_t step, int32_t maxStep);
    void ApplyDamage(TargetInfo targetInfo, int32_t step, int32_t maxStep);
    void ClearTurn();
    void ShowFrontSkill(Character& character);
    void TriggerFrontSkill(Character& character);
    void RemoveFrontSkill(int32_t id);
    SkillHead* ClickSkillHead(engine::Vec3 loc);
    engine::Task<void> ActivateFrontSkill(engine::Ref<SkillHead> skillHead);
    void AimCharacter(Character& character);
    // Tells the server of the aim of tap number `tap` on its side; a failure of the latest
    // tap takes the mark back (TakeBackAim).
    engine::Task<void> SendAim(int32_t id, bool enemy, uint32_t tap);
    // The aim at `refusedId` failed: while the mark is still there, it goes back to the aim
    // the server last took, or to none.
    void TakeBackAim(int32_t refusedId, bool enemy);
    // A press in the battle: skill heads first, then the stands.
    void OnBattlePress(engine::Vec3 loc);

    Gameplay* GetGameplay() const;
    void RemapReferences(const engine::CloneContext& context) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Character* SpawnCharacter(int32_t side, int32_t pos);
    Character* CreateCharacter(int32_t side, const Proto::BattleObjData& objData);
    Character* CreateCharacterFromHero(int32_t side, int32_t pos, const TeamHero& hero);
    Character* CreateCharacterFromAssistHero(int32_t side, int32_t pos, const AssistHeroData& assistHero);
    // A character just filled by its loader: its hp bar and figure, the battle info or the team
    // setup's info with its level, and its place on `side`.
    void PlaceLoaded(int32_t side, Character& c, bool inBattle);
    engine::Task<void> LoadAndAppearCharacters(std::vector<engine::Ref<Character>> characters, float startWait);
    engine::Task<void> LoadAndAppearCharactersAndRoundStart(std::vector<engine::Ref<Character>> characters, float startWait);
    void AppearCharacterInit(Character& character);
    void AppearCharacter(Character& character);
    void GoOutCharacter(int32_t side, Character& character);
    // Clears the enemy aim when the aimed enemy is no longer a target (behind the front, no sniper).
    void RecheckEnemyAim();
    void MakeStandPoints();
    void EnsureSides();
    BattleSide* Side(int32_t side) const;
    // Where a melee attacker strikes a character standing at `stand` from: `melee` before it,
    // but never behind `baseX`.
    static engine::Vec3 PlaceBefore(const Character& attacker, engine::Vec3 stand, float melee, float baseX);

    bool pressed = false;
};

}  // namespace game
