#pragma once
// Gameplay: the battle scene. It holds the 6 × 5 bead board, the battle field with the two
// sides, the time bar and the combo display, and runs one battle at a time in any of the seven
// modes. The battle flow opens it, calls Initialize(), starts a battle with the mode's start
// reply through one of the StartUp operations and calls CleanUp() before a restart, a next
// battle or closing. From the start reply on the scene sends every turn request itself and, at
// the end, hands the result and rewards back to the battle flow (BattleFlowPort).
//
// The class is split over several files: Gameplay.cpp (scene, start-ups, per-frame work),
// GameplayBoard.cpp (beads and the board model), GameplayInput.cpp (the drag),
// GameplayTurn.cpp (turn end and battle end), GameplayReplay.cpp (the cascade replay and the
// drops), GameplayHint.cpp (the hint route).
//
// Board cells are (x, y): x the column 0 to 5 from the left, y the row 0 to 4 from the bottom,
// as on the wire. The move time and the idle hint run on the engine's monotonic clock in
// milliseconds and ignore the time scale; every other wait and tween runs in game time.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "CmdGameplay.pb.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/Tween.h"
#include "engine/assets/Assets.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "engine/render/Colliders.h"
#include "engine/render/Renderers.h"
#include "engine/scene/Ref.h"
#include "game/battle/GamePhase.h"
#include "game/battle/RouteFinder.h"
#include "game/battle/SimpleBoard.h"
#include "game/core/GameComponent.h"
#include "game/protocol/Proto.h"

namespace game {

class BattleField;
class Bead;
class GameControl;
class ObjectPool;
class SpriteProgressBar;

// A cell of the board in the drag's record.
struct BoardCell {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const BoardCell&) const = default;
};

// One bead of a drop: the object and the cell it moves to.
struct BeadMove {
    engine::Ref<Bead> bead;
    int32_t x = 0;
    int32_t y = 0;
};

class Gameplay : public GameComponent {
public:
    using BeadList = google::protobuf::RepeatedPtrField<Proto::BeadInfo>;
    using FallList = google::protobuf::RepeatedPtrField<Proto::FallBeadInfo>;
    using GroupList = google::protobuf::RepeatedPtrField<Proto::BeadGroup>;
    using BoardActionList = google::protobuf::RepeatedPtrField<Proto::BoardAction>;

    static constexpr int WIDTH = 6;
    static constexpr int HEIGHT = 5;
    // Half the side of a board cell, in board units.
    static constexpr float BASE_UNIT = 1.035f;
    // The hint finger's offset from a cell's point.
    static constexpr float fingerDX = 0.2f;
    static constexpr float fingerDY = -0.2f;
    static constexpr int64_t MOVE_TIME_MS = 10000;
    static constexpr std::array<int32_t, 12> comboAudios = {20101, 20102, 20103, 20104, 20105, 20106,
                                                            20107, 20108, 20109, 20110, 20111, 20112};
    static constexpr int32_t SWAP_SOUND = 20200;
    // Special combo effects by combo count (0 to 10).
    static constexpr std::array<std::string_view, 11> comboAnis = {"", "", "", "", "bai", "lv", "lan", "zi", "cheng", "hong", "RGB"};
    // Pictures of invalid elements 1 to 5 (entry 0 unused).
    static constexpr std::array<std::string_view, 6> elementInvalidImages = {"", "fire.png", "water.png",
                                                                             "wood.png", "light.png", "dark.png"};
    // The hero whose bead picture each element 0 to 6 falls back to.
    static constexpr std::array<int32_t, 7> elementDefaultImages = {0, 1021, 1022, 1023, 1024, 1025, 1000};
    static constexpr const char* SEAL_IMAGE = "seal.png";

    Gameplay() = default;
    // A copy takes the scene data only (the layout); everything else its own set-up makes.
    Gameplay(const Gameplay& other)
        : GameComponent(other), designedTopY(other.designedTopY), designedBottomY(other.designedBottomY) {}

    // ---- scene parts ------------------------------------------------------------------------
    engine::Ref<engine::GameObject> board;
    // The board's beads lie under it: it shows them only inside the board, so that refills
    // come in at the board's top edge and never over the field.
    engine::Ref<engine::GameObject> beadLayer;
    engine::Ref<engine::GameObject> top;
    engine::Ref<engine::GameObject> bottom;
    engine::Ref<BattleField> battleField;
    engine::Ref<engine::GameObject> comboInfo;
    engine::Ref<engine::TextMesh> comboText;
    engine::Ref<SpriteProgressBar> timeBar;
    engine::Ref<engine::SkeletonAnimation> effectComboCommon;
    engine::Ref<engine::SkeletonAnimation> effectComboSp;

    // ---- the turn ---------------------------------------------------------------------------
    GamePhase phase = GamePhase::Prepare;
    int64_t opEndTime = 0;      // end of the move time, monotonic ms
    int64_t turnStartTime = 0;  // start of the current idle wait, monotonic ms
    int32_t round = 0;
    bool inStage = false;       // the board is live
    bool inAnimate = false;     // a battle animation is running

    // ---- the board --------------------------------------------------------------------------
    std::array<std::array<engine::Ref<Bead>, WIDTH>, HEIGHT> beads;  // [y][x]
    std::map<int32_t, int32_t> beadImageId;
    std::map<int32_t, bool> beadValid;
    std::vector<engine::Ref<engine::GameObject>> blocks;
    ObjectPool* beadPool = nullptr;
    ObjectPool* blockPool = nullptr;
    std::map<int32_t, std::array<ObjectPool*, 2>> boomPoolMap;
    std::map<int32_t, ObjectPool*> buffPools;

    // ---- the drag ---------------------------------------------------------------------------
    engine::Ref<Bead> dragBead;
    engine::Ref<Bead> startBead;
    int32_t startGridX = 0;
    int32_t startGridY = 0;
    BoardCell moveStartPos;
    std::vector<BoardCell> movePath;
    engine::Ref<engine::PolygonCollider2D> colli;
    ObjectPool* turnPool = nullptr;
    // The tutorial's forced route, while one is set.
    std::optional<std::vector<RoutePos>> guideRoute;
    int32_t guideRouteIndex = 0;

    // ---- the hint ---------------------------------------------------------------------------
    // The main-thread time the hint search may take in one frame, in microseconds (by the
    // engine's monotonic clock); a longer search goes on in the next frames.
    static inline int64_t hintSliceUs = 500;
    bool showingHint = false;
    // The search under way, of the board as it was when it began.
    std::unique_ptr<RouteSearch> hintSearch;
    int64_t hintStartTime = 0;
    std::vector<RoutePos> route;
    std::vector<engine::Ref<engine::GameObject>> routeList;
    std::shared_ptr<ObjectPool> routePool;
    engine::Ref<engine::GameObject> finger;
    std::shared_ptr<const engine::Sprite> spRouteStart, spRouteEnd, spRouteTurn, spRouteStraight;

    // ---- the combo --------------------------------------------------------------------------
    int32_t comboValue = 0;
    int32_t comboAIndex = 0;
    engine::Vec3 comboPos;
    engine::Vec3 comboFromPos;
    std::shared_ptr<ObjectPool> effectComboCommonPool;
    std::shared_ptr<ObjectPool> effectComboSpPool;

    // ---- layout -----------------------------------------------------------------------------
    float designedTopY = 10.75f;
    float designedBottomY = -5.84f;
    float oldScreenWidth = 0;
    float oldScreenHeight = 0;

    // The engine's monotonic clock, milliseconds (the move time, the idle hint).
    static int64_t GetTimeStamp();

    // ---- called by the battle flow ------------------------------------------------------------
    // Looks up the pools and sprites that the battle's loaders loaded; false (logged) when one
    // is missing, and then no start-up runs.
    bool Initialize();
    // Each starts a battle from the mode's start reply; false (logged) when the reply's records
    // are unsound or the scene is not initialised, and then nothing starts.
    bool StartUpChallenge(const Proto::CmdStartGameplayChallengeRspMsg& rsp);
    bool StartUpTrainCombat(const Proto::CmdStartGameplayTrainCombatRspMsg& rsp);
    bool StartUpDungeon(const Proto::CmdStartGameplayDungeonRspMsg& rsp);
    bool StartUpGuide(const Proto::CmdStartGameplayGuideRspMsg& rsp);
    bool StartUpGuide(const Proto::CmdStartGameplayGuideRspMsg& rsp, const std::vector<int32_t>& beadHero);
    bool StartUpFormLesson(int32_t lessonId);
    bool StartUpComboChallenge(const Proto::CmdStartGameplayComboChallengeRspMsg& rsp);
    bool StartUpTrial(const Proto::CmdStartGameplayTrialRspMsg& rsp);
    void CleanUp();
    // CleanUp() and the turn, drag, hint and combo state cleared: the scene as Initialize()
    // left it, ready for a battle of any mode. Waits and tweens still running are not ended.
    void Reset();
    void UpdatePlaySpeed();

    // ---- for the battle field and front skills -----------------------------------------------
    bool CanOperate() const { return phase == GamePhase::Prepare; }
    void BlockOperate() { phase = GamePhase::Block; }
    void ResumeOperate() { phase = GamePhase::Prepare; }
    void OnRemoveHero(int32_t heroId);
    void FitScreen();

    // ---- board input (GameplayInput.cpp) -----------------------------------------------------
    // Points in the board's local space.
    void OnMouseDown(engine::Vec3 pos);
    void OnMouseDrag(engine::Vec3 pos);
    void OnMouseUp();
    void DragBeadTo(engine::Vec3 pos);
    void EndOp();
    // The tutorial's forced route: "x y" digit pairs separated by commas ("00,10,11"). It binds
    // the next drag; from a turn end at rest it also opens the board.
    void GuidePath(std::string_view path);
    Proto::BoardPos GetStartPos() const;
    void SaveMovePath(google::protobuf::RepeatedPtrField<Proto::BoardPos>* list) const;
    // The cell under a board point (not clamped).
    static BoardCell CellOf(engine::Vec3 pos);

    // ---- turn end and battle end (GameplayTurn.cpp) ------------------------------------------
    engine::Task<void> EndTurn();
    engine::Task<void> EndTurnChallenge();
    engine::Task<void> EndTurnFormLesson();
    engine::Task<void> EndTurnComboChallenge();
    engine::Task<void> EndTurnGuide();
    engine::Task<void> EndTurnTrainCombat();
    engine::Task<void> EndTurnDungeon();
    engine::Task<void> EndTurnTrial();
    // The trial floor's first turn, once the start effect has played and every fighter stands
    // at its stand: a turn's replay moves the fighters it plays.
    engine::Task<void> PlayTrialFirstTurn();
    // `ms` of game time, ended by the scene's destruction.
    engine::Task<void> WaitTime(int64_t ms);
    engine::Task<void> PlayBattleActions(const google::protobuf::RepeatedPtrField<Proto::BattleAction>& battleActions);
    // A turn's reply as the battle modes replay it: the cascade and its combo bonus (a mode
    // without a board has no board actions), the battle actions under the battle mask (or
    // none), then those who arrive (none: `arrive` empty).
    struct TurnReplay {
        const BoardActionList* boardActions = nullptr;
        const google::protobuf::RepeatedPtrField<Proto::BattleAction>& battleActions;
        bool mask = true;
        std::function<engine::Task<void>(BattleField&)> arrive;
    };
    engine::Task<void> ReplayTurn(const TurnReplay& replay);
    void StartBattleAnimation(bool mask);
    void EndBattleAnimation(bool mask);
    void ClearTurn();
    void PrepareNextTurn();
    void BattleEnd();
    void AddBattleRewards(const google::protobuf::RepeatedPtrField<Proto::RewardData>& rewards);
    void ShowResult(int32_t result);
    void EndGameplayGuide(int32_t result);

    // ---- beads and the board model (GameplayBoard.cpp) ----------------------------------------
    // A bead from the pool at alpha 1, tinted white, active, in the bead layer; null (logged)
    // without a pool.
    Bead* CreateBead();
    // Where the board's beads lie: the bead layer, or the board itself when it has none.
    engine::GameObject* BeadParent() const;
    // Takes `bead` out of the bead layer, keeping it where it is drawn: one that leaves the board
    // (a carried bead, a flight to a hero) is not cut at the board's edges.
    void LiftOffBoard(Bead& bead) const;
    void InitializeBead(int32_t y, int32_t x, int32_t id);
    void InitializeBeads(const BeadList& list);
    void ChangeBoard(const BeadList& list);
    void EmptyBeads();
    void FadeOutBead(Bead& bead, float duration);
    void FadeInBead(Bead& bead, float duration);
    void UpdateBead(Bead& bead);
    void UpdateBeadValid();
    void ClearBeadElement();
    void UpdateBeadElement(int32_t element);
    void InitializeBeadElements();
    static engine::Vec3 BeadPosToBoardPos(float beadX, float beadY, float z);
    Bead* BeadAt(int32_t x, int32_t y) const;
    // A new bead like `like` (element, strengthened mark and overlay), drawn, on the board.
    Bead* CopyBead(int32_t id, bool strengthen, engine::Vec3 localPosition);

    // ---- replay of board actions (GameplayReplay.cpp) -----------------------------------------
    engine::Task<void> PlayBoardActions(const BoardActionList& boardActions);
    engine::Task<void> PlayEliminateBeads(const GroupList& groups);
    engine::Task<void> PlayFallBeads(const FallList& fbeads);
    engine::Task<void> PlayComboAdd();
    void UpdateCombo();
    engine::Task<void> PlayComboAni();
    void PlayBoom(ObjectPool* boomPool, engine::Vec3 beadLocation);
    // The sound of the `n`-th group of a turn (0 first).
    static int32_t ComboAudio(int32_t n);
    engine::Task<void> PlayStartFallBeads(bool waitBattlefield);
    engine::Task<void> PlayAllGuideBeads(FallList fallBeads);
    engine::Task<void> PlayFallFirstRowBeads(FallList fallBeads);
    engine::Task<void> PlayFallToBottom();
    engine::Task<void> PlayFallRemainBeads(FallList fallBeads);

    // ---- hints (GameplayHint.cpp) -------------------------------------------------------------
    // One slice of the hint search on the board as it is (a search of a board that has changed
    // since it began starts again); once it ends, its route is drawn.
    void ShowHint();
    void ShowRoute(const std::vector<RoutePos>& cells);
    static int32_t GetAngleRoute(RoutePos startNode, RoutePos endNode);
    void AnimationHint(int64_t timestamp);
    void ClearHint();
    void DisableHintThisTurn();
    // The board as element ids ([y][x]; 0 for an empty cell).
    SimpleBoard ToSimpleBoard() const;

    // Whether the scene was initialised for a battle.
    bool Initialized() const { return initialized; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void InitializeGameplay();
    void StartUp(const Proto::BattlefieldData& battlefield, const BeadList& list);
    // The opening drop's end: the board is live.
    void BoardReady(bool tellGuide);
    void FlyBeadTo(Bead& flyer, engine::Vec3 targetWorld);
    void StartSwap(Bead& moved, Bead& other, int32_t x, int32_t y);
    void FinishSwapAnimations();
    // Puts the dragged bead and every bead it displaced back along `path` (the press cell
    // first), without animation.
    void RestoreDrag(const std::vector<BoardCell>& path);
    // A turn the server refused: the drag is undone and the board takes input again (in the
    // tutorial with its forced route back).
    void RecoverFailedTurn();
    // A turn whose outcome is unknown (no reply in time, an unreadable reply or one that fails
    // its checks): the server may have played it, so the board stays as it is, takes no input,
    // and the player is told and offered to leave the battle.
    void TurnOutcomeUnknown();
    // The battle cannot go on: the board takes no input again, and the player is told
    // (`textId`) and offered to leave the battle.
    void OfferToLeave(int32_t textId);
    // True while a tutorial drag is released before the forced route's last cell.
    bool GuideRouteUnfinished() const {
        return guideRoute && guideRouteIndex < static_cast<int32_t>(guideRoute->size());
    }
    template <class Rsp>
    engine::Task<std::optional<Rsp>> SendTurn(int32_t cmd, const google::protobuf::Message* request);
    // Clears the turn and sends the drag with the mode's request; nothing when the request
    // failed or its reply was dropped: a refusal undoes the drag, any other failure is an
    // unknown outcome (TurnOutcomeUnknown).
    template <class Req, class Rsp>
    engine::Task<std::optional<Rsp>> SendDragTurn(int32_t cmd);
    void SetTimeBar(float progress);
    void SetPhaseTurnEnd() { phase = GamePhase::TurnEnd; }
    engine::CancelToken Lifetime() const;

    std::vector<engine::TweenPtr> swapTweens;
    bool initialized = false;
    // The drag of the turn in flight, kept for the recovery of a failed request.
    std::vector<BoardCell> sentPath;
    // The tutorial's forced route of the turn in flight, given back when the server refuses it.
    std::optional<std::vector<RoutePos>> sentGuideRoute;
    // The tutorial overlay's mask was shown when the turn in flight hid it.
    bool sentGuideMask = false;
    // The last turn request was answered with a refusal (a server error code): it was not played.
    bool lastTurnRefused = false;
    // Turns sent and not yet replayed to their end.
    int32_t turnsRunning = 0;
    // A turn's outcome is unknown: the board takes no input again in this battle.
    bool turnOutcomeUnknown = false;
};

}  // namespace game
