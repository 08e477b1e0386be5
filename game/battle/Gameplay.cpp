// The battle scene: its parts, initialisation, the start-up of each mode, the per-frame work
// (screen fitting, move timer, idle hint), clean-up and the removal of a hero.

#include "game/battle/Gameplay.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleFlowPort.h"
#include "game/battle/BattleModes.h"
#include "game/battle/BattlePaths.h"
#include "game/battle/BattleRecords.h"
#include "game/battle/BattleWorldPort.h"
#include "game/battle/Bead.h"
#include "game/battle/GameControl.h"
#include "game/config/ConstGuide.h"
#include "game/config/PropElement.h"
#include "game/config/PropHero.h"
#include "game/config/PropLessonBoard.h"
#include "game/core/ObjPoolManager.h"
#include "game/core/Paths.h"
#include "game/core/ResourceCache.h"
#include "game/core/TimeUtils.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/SpriteProgressBar.h"

namespace game {

namespace {

// Searches the whole tree under `root`. The Ref is empty when the object or its component is
// absent, so users of the parts test them first.
template <class T>
engine::Ref<T> ComponentNamed(engine::GameObject& root, std::string_view name) {
    engine::GameObject* object = root.FindDescendant(name);
    return engine::Ref<T>(object ? object->GetComponent<T>() : nullptr);
}

constexpr int32_t GUIDE_LIFE_HERO = 1000;
constexpr int64_t SCRIPTED_GUIDE_WAIT_MS = 1502;
// The trial's first turn waits at least this long, and this long again after the fighters have
// walked in.
constexpr int64_t TRIAL_FIRST_TURN_MS = 4000;
constexpr int64_t TRIAL_AFTER_ARRIVAL_MS = 500;
// The hint finger's side, in board units: a little over half a cell.
constexpr float FINGER_SIZE = 1.4f;

}  // namespace

// Milliseconds, cut down from microseconds: 1,500,999 gives 1500. Compare its results only with
// each other, as they say nothing of the time of day.
int64_t Gameplay::GetTimeStamp() {
    // Durations only: a device clock set by the player must neither end a move at once nor
    // stretch it.
    if (auto* engine = engine::Engine::Current()) return engine->MonotonicUs() / 1000;
    return engine::SystemClock::Instance().MonotonicUs() / 1000;
}

// Passed to delayed calls and waits, so that they are cancelled together with the scene's object.
engine::CancelToken Gameplay::Lifetime() const { return GetGameObject().LifetimeToken(); }

// Parts are found by name, and one that is missing stays an empty Ref. FitScreen comes last
// because it moves `top` and `bottom`, which must be found by then.
void Gameplay::Awake() {
    engine::GameObject& root = GetGameObject();
    board = engine::Ref<engine::GameObject>(root.FindDescendant("board"));
    if (engine::GameObject* b = board.Get()) beadLayer = engine::Ref<engine::GameObject>(b->FindChild("beads"));
    top = engine::Ref<engine::GameObject>(root.FindDescendant("top"));
    bottom = engine::Ref<engine::GameObject>(root.FindDescendant("bottom"));
    battleField = ComponentNamed<BattleField>(root, "battleField");
    comboInfo = engine::Ref<engine::GameObject>(root.FindDescendant("comboInfo"));
    comboText = ComponentNamed<engine::TextMesh>(root, "comboText");
    timeBar = ComponentNamed<SpriteProgressBar>(root, "timeBar");
    effectComboCommon = ComponentNamed<engine::SkeletonAnimation>(root, "effectComboCommon");
    effectComboSp = ComponentNamed<engine::SkeletonAnimation>(root, "effectComboSp");
    FitScreen();
}

void Gameplay::Start() {
    if (engine::TextMesh* text = comboText.Get()) {
        // The text's place in the scene is taken as its resting place, and the second point is
        // derived from it, so moving the text in the scene moves both.
        comboPos = text->GetTransform().LocalPosition();
        comboFromPos = comboPos + engine::Vec3{0.7f, 1.5f, 0};
    }
    if (engine::GameObject* info = comboInfo.Get()) info->SetActive(false);
}

void Gameplay::OnDestroy() {
    // The scene is the time scale's only writer during a battle: a scene closed in the middle
    // of a battle animation must not leave the play speed behind.
    if (inAnimate)
        if (auto* engine = engine::Engine::Current()) engine->SetTimeScale(1);
    inAnimate = false;
}

void Gameplay::FitScreen() {
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    // Remembered so that Update fits the screen again only when its size changes.
    oldScreenWidth = w;
    oldScreenHeight = h;
    float topY = designedTopY, bottomY = designedBottomY;
    // Only screens narrower than 9:16 are adjusted. With the width taken as 12.42 units, `extra`
    // is the height beyond 22.08, half of it given to each end. At 1242 × 2688 it is 26.88 - 22.08
    // = 4.8, so the top rises by 2.4 and the bottom drops by 2.4. Beyond 2688 the top gives back
    // the excess: at 2788 it rises by 2.9 - 1 = 1.9, while the bottom drops by the full 2.9.
    if (w / h < 0.5625f) {
        const float extra = h * 12.42f / w - 22.08f;
        const float a = 1242 * h / w;
        topY = designedTopY + extra * 0.5f - (a > 2688 ? (a - 2688) * 0.01f : 0.0f);
        bottomY = designedBottomY - extra * 0.5f;
    }
    if (engine::GameObject* t = top.Get()) t->GetTransform().SetLocalPosition({0, topY, 0});
    if (engine::GameObject* b = bottom.Get()) b->GetTransform().SetLocalPosition({0, bottomY, 0});
}

// Prepares the field, pools, sprites and input link. The start-up methods return false until this
// has set `initialized`. It may run again: maps and cells are filled or emptied anew, while the
// route pool and the finger are kept once made.
bool Gameplay::Initialize() {
    auto& flow = BattleFlowPort::Get();
    auto& pools = ObjPoolManager::Instance();
    if (BattleModes::IsBattleFieldShowed(flow.BattleType())) {
        BattleField* field = battleField.Get();
        if (!field || !field->Initialize()) {
            engine::LogError("battle scene: the battle field could not be prepared");
            return false;
        }
    }
    SetTimeBar(1);
    // Only the references are dropped here; beads still on the board are given back by CleanUp,
    // not by this loop.
    for (auto& row : beads)
        for (auto& cell : row) cell.Reset();

    // Rebuilt from the element table: each element id gets one buff pool and a pair of boom pools.
    buffPools.clear();
    boomPoolMap.clear();
    for (const auto& [id, row] : PropElement::GetData()) {
        buffPools[id] = pools.GetLoadedPool(BattlePaths::Prefab(Paths::BEAD_BUFF_ROOT, row->buff));
        boomPoolMap[id] = {pools.GetLoadedPool(BattlePaths::Prefab(Paths::BOOM_ROOT, row->boom1)),
                           pools.GetLoadedPool(BattlePaths::Prefab(Paths::BOOM_ROOT, row->boom2))};
    }

    beadPool = pools.GetLoadedPool(BattlePaths::BEAD_PREFAB);
    blockPool = pools.GetLoadedPool(BattlePaths::BLOCK_PREFAB);
    turnPool = &pools.GetEmptyPool(BattlePaths::TURN_POOL_ID);
    if (engine::SkeletonAnimation* common = effectComboCommon.Get())
        effectComboCommonPool = pools.CreatePool(common->GetGameObject());
    if (engine::SkeletonAnimation* sp = effectComboSp.Get()) effectComboSpPool = pools.CreatePool(sp->GetGameObject());

    auto& cache = ResourceCache::Instance();
    const auto hint = [&](const char* name) { return cache.GetLoadedSprite(BattlePaths::Asset(BattlePaths::HINT_ROOT, name)); };
    spRouteStart = hint("start.png");
    spRouteEnd = hint("end.png");
    spRouteTurn = hint("turn.png");
    spRouteStraight = hint("straight.png");
    // Made once, since each further pass would add another template object under the scene. The
    // template is switched off so that it does not show itself.
    if (!routePool) {
        auto& routeTemplate = GetScene()->CreateObject("RouteTemplate", &GetGameObject());
        // A route piece spans its cell, so that the pieces join into one line.
        routeTemplate.AddComponent<engine::SpriteRenderer>().size = {2 * BASE_UNIT, 2 * BASE_UNIT};
        routeTemplate.SetActive(false);
        routePool = pools.CreatePool(routeTemplate);
    }
    if (!finger && board) {
        auto& fingerObject = GetScene()->CreateObject("finger", board.Get());
        auto& fingerLook = fingerObject.AddComponent<engine::SpriteRenderer>();
        fingerLook.sprite = hint("finger.png");
        fingerLook.size = {FINGER_SIZE, FINGER_SIZE};
        fingerObject.SetActive(false);
        finger = engine::Ref<engine::GameObject>(fingerObject);
    }

    if (engine::GameObject* b = board.Get()) {
        // GameControl ignores presses until it has this reference, so the board takes no input
        // before this point.
        if (auto* control = b->GetComponentInChildren<GameControl>(true)) control->gameplay = engine::Ref<Gameplay>(this);
        colli = engine::Ref<engine::PolygonCollider2D>(b->GetComponentInChildren<engine::PolygonCollider2D>(true));
    }

    // No mode can do without beads and a board, so their absence fails the whole preparation.
    // Blocks are used only by lessons, so a missing block pool merely logs a warning, and
    // StartUpFormLesson skips those cells.
    if (!beadPool || !board) {
        engine::LogError("battle scene: the bead template was not loaded before the scene opened");
        return false;
    }
    if (!blockPool) engine::LogWarning("battle scene: no block template; lesson blocks will not show");
    initialized = true;
    return true;
}

// The opening shared by the start-up methods. They call it after their checks, so a refused reply
// or lesson leaves the round, window and board as they were.
void Gameplay::InitializeGameplay() {
    auto& flow = BattleFlowPort::Get();
    flow.LoadPlaySpeed();
    round = 1;
    turnOutcomeUnknown = false;
    flow.OpenBattleWindow();
    if (engine::GameObject* b = board.Get()) b->SetActive(true);
    if (engine::GameObject* info = comboInfo.Get()) info->SetActive(false);
    BattleWorldPort::Get().CheckNextStep(ConstGuide::NEXT_STEP_BATTLE_START);
}

// The common path of the challenge, training and dungeon modes. The field is started first, then
// the elements are set up, then the beads are made from the list. The fall runs as a task of its
// own, so this returns without waiting for it.
void Gameplay::StartUp(const Proto::BattlefieldData& battlefield, const BeadList& list) {
    InitializeGameplay();
    if (BattleField* field = battleField.Get()) field->StartUp(battlefield);
    InitializeBeadElements();
    InitializeBeads(list);
    PlayStartFallBeads(true).Forget();
    if (BattleModes::IsBattleFieldShowed(BattleFlowPort::Get().BattleType())) BattleFlowPort::Get().ShowStartBattleEffect();
}

// Returns false without touching the scene when Initialize has not succeeded or the reply fails
// its check; the other reply-based modes keep the same rule.
bool Gameplay::StartUpChallenge(const Proto::CmdStartGameplayChallengeRspMsg& rsp) {
    if (!initialized || !BattleRecords::Check(rsp)) return false;
    StartUp(rsp.battlefield(), rsp.beads());
    return true;
}

bool Gameplay::StartUpTrainCombat(const Proto::CmdStartGameplayTrainCombatRspMsg& rsp) {
    if (!initialized || !BattleRecords::Check(rsp)) return false;
    StartUp(rsp.battlefield(), rsp.beads());
    return true;
}

bool Gameplay::StartUpDungeon(const Proto::CmdStartGameplayDungeonRspMsg& rsp) {
    if (!initialized || !BattleRecords::Check(rsp)) return false;
    StartUp(rsp.battlefield(), rsp.beads());
    return true;
}

// Unlike StartUp, it makes no beads from a list here: the reply's falling beads go to
// PlayAllGuideBeads, which also runs on its own.
bool Gameplay::StartUpGuide(const Proto::CmdStartGameplayGuideRspMsg& rsp) {
    if (!initialized || !BattleRecords::Check(rsp)) return false;
    InitializeGameplay();
    if (BattleField* field = battleField.Get()) field->StartUp(rsp.battlefield());
    InitializeBeadElements();
    PlayAllGuideBeads(rsp.fallbeads()).Forget();
    BattleFlowPort::Get().ShowStartBattleEffect();
    return true;
}

bool Gameplay::StartUpGuide(const Proto::CmdStartGameplayGuideRspMsg& rsp, const std::vector<int32_t>& beadHero) {
    if (!initialized || !BattleRecords::Check(rsp)) return false;
    // Tested before anything is changed, because the loop below reads five entries without further
    // checks. Entries beyond the fifth are ignored.
    if (beadHero.size() < 5) {
        engine::LogError("battle scene: the tutorial battle names {} bead heroes, not five", beadHero.size());
        return false;
    }
    InitializeGameplay();
    if (BattleField* field = battleField.Get()) field->StartUp(rsp.battlefield());
    ClearBeadElement();
    for (int32_t element = 1; element <= 5; ++element) {
        // Elements count from 1 and the list from 0, so element 3 takes entry 2. Element 6 is not
        // in the list and gets a fixed hero below.
        beadImageId[element] = beadHero[static_cast<size_t>(element - 1)];
        beadValid[element] = true;
    }
    beadImageId[6] = GUIDE_LIFE_HERO;
    beadValid[6] = true;
    EmptyBeads();
    // The delayed call may outlive the scene, so it holds a Ref and tests it. Setting TurnEnd
    // before the guide step keeps the board closed to presses, which only Prepare accepts.
    engine::Ref<Gameplay> self(this);
    TimeUtils::CallAfter(
        SCRIPTED_GUIDE_WAIT_MS,
        [self] {
            Gameplay* live = self.Get();
            if (!live) return;
            live->phase = GamePhase::TurnEnd;
            live->inStage = true;
            BattleWorldPort::Get().RunGuideStep();
        },
        Lifetime());
    return true;
}

bool Gameplay::StartUpFormLesson(int32_t lessonId) {
    if (!initialized) return false;
    // The board is the group's first five rows and each row's first six cells: rows and cells
    // beyond them are ignored, a group or a row that is shorter has no board.
    const auto& rows = PropLessonBoard::GetById(lessonId);
    // The row count is tested first and the loop stops at the first short row, so `rows[y]` is
    // never read past the end. The cell loops below index without checks and depend on this.
    bool sound = rows.size() >= static_cast<size_t>(HEIGHT);
    for (size_t y = 0; sound && y < static_cast<size_t>(HEIGHT); ++y)
        sound = rows[y]->board.size() >= static_cast<size_t>(WIDTH);
    if (!sound) {
        engine::LogError("battle scene: lesson {} has no board of five rows of six", lessonId);
        return false;
    }
    InitializeGameplay();
    ClearBeadElement();
    for (int32_t y = 0; y < HEIGHT; ++y)
        for (int32_t x = 0; x < WIDTH; ++x) {
            // Rows are read in reverse: y = 0 takes the fifth row and y = 4 the first. A value of
            // 0 is a bead of element 0, -1 is a block, and anything else is a hero id whose
            // element gives the bead.
            const int32_t v = rows[static_cast<size_t>(HEIGHT - 1 - y)]->board[static_cast<size_t>(x)];
            if (v == 0) {
                beadValid[0] = true;
                InitializeBead(y, x, 0);
            } else if (v == -1) {
                // Without a pool the cell stays empty, and so does the cell of an unknown hero;
                // the rest of the lesson still loads.
                if (!blockPool) continue;
                engine::GameObject& block = blockPool->Spawn(board.Get());
                block.GetTransform().SetLocalPosition(BeadPosToBoardPos(static_cast<float>(x), static_cast<float>(y), -1));
                // Alternates the two looks like a chessboard: (0, 0) gives 0, (1, 0) gives 1 and
                // (1, 1) gives 0 again.
                if (auto* look = block.GetComponent<CompositeStateHolder>()) look->SetCurrentState((x + y) % 2);
                blocks.emplace_back(block);
            } else {
                const PropHero* hero = PropHero::Get(v);
                if (!hero) {
                    engine::LogError("battle scene: lesson {} names hero {}, which the hero table lacks", lessonId, v);
                    continue;
                }
                // The element's image and valid flag are set before its bead is made. Heroes of
                // the same element share one entry, which holds the last one read.
                beadImageId[hero->element] = v;
                beadValid[hero->element] = true;
                InitializeBead(y, x, hero->element);
            }
        }
    // No fall is played here, so the lesson is open to input at once, and the wait for the idle
    // hint counts from this moment.
    phase = GamePhase::Prepare;
    turnStartTime = GetTimeStamp();
    inStage = true;
    return true;
}

// No battle field is started in this mode, so the six elements take their default images instead
// of those of a team.
bool Gameplay::StartUpComboChallenge(const Proto::CmdStartGameplayComboChallengeRspMsg& rsp) {
    if (!initialized || !BattleRecords::Check(rsp)) return false;
    InitializeGameplay();
    ClearBeadElement();
    for (int32_t element = 1; element <= 6; ++element) {
        beadImageId[element] = elementDefaultImages[static_cast<size_t>(element)];
        beadValid[element] = true;
    }
    InitializeBeads(rsp.beads());
    PlayStartFallBeads(false).Forget();
    return true;
}

// Starts with an empty board behind the battle mask, and the first turn is then played without the
// player.
bool Gameplay::StartUpTrial(const Proto::CmdStartGameplayTrialRspMsg& rsp) {
    if (!initialized || !BattleRecords::Check(rsp)) return false;
    InitializeGameplay();
    auto& flow = BattleFlowPort::Get();
    flow.ShowBattleMask(true);
    if (BattleField* field = battleField.Get()) field->StartUp(rsp.battlefield());
    InitializeBeadElements();
    EmptyBeads();
    flow.ShowStartBattleEffect();
    PlayTrialFirstTurn().Forget();
    return true;
}

// The Ref and the token are taken before the first wait, since the scene may be gone after any of
// them. Even with everyone in place at once, the turn ends no sooner than 4000 + 500 = 4500 ms
// after the start.
engine::Task<void> Gameplay::PlayTrialFirstTurn() {
    engine::Ref<Gameplay> self(this);
    const engine::CancelToken life = Lifetime();
    co_await engine::Delay(TRIAL_FIRST_TURN_MS, life);
    co_await engine::WaitUntil(
        [self] {
            const Gameplay* live = self.Get();
            const BattleField* field = live ? live->battleField.Get() : nullptr;
            // A missing field counts as arrived; otherwise the wait would have nothing to end it.
            return !field || field->AllArrived();
        },
        life);
    co_await engine::Delay(TRIAL_AFTER_ARRIVAL_MS, life);
    if (self) co_await EndTurn();
}

// Gives back what stands on the board. Pooled objects return to their pool and others are
// destroyed, and the references are dropped in both cases, so a second call finds nothing to
// release.
void Gameplay::CleanUp() {
    if (BattleField* field = battleField.Get()) field->CleanUp();
    for (auto& row : beads)
        for (auto& cell : row) {
            if (Bead* bead = cell.Get()) {
                // Cleared before it is recycled, so that the pool gets the bead back without its
                // current state.
                bead->Clear();
                if (auto* pooled = bead->GetComponent<PooledObject>())
                    pooled->Recycle();
                else
                    engine::Destroy(&bead->GetGameObject());
            }
            cell.Reset();
        }
    for (auto& block : blocks) {
        if (engine::GameObject* b = block.Get()) {
            if (auto* pooled = b->GetComponent<PooledObject>())
                pooled->Recycle();
            else
                engine::Destroy(b);
        }
    }
    blocks.clear();
    // Play speed must not carry over into whatever runs after the battle.
    if (auto* engine = engine::Engine::Current()) engine->SetTimeScale(1);
}

// Returns the scene to its state before a start-up: board emptied, round 0, no path, route or
// combo. Pools and `initialized` are kept, so a start-up can follow without another Initialize.
void Gameplay::Reset() {
    CleanUp();
    FinishSwapAnimations();
    ClearHint();
    phase = GamePhase::Prepare;
    opEndTime = 0;
    turnStartTime = 0;
    hintStartTime = 0;
    round = 0;
    inStage = false;
    inAnimate = false;
    turnOutcomeUnknown = false;
    sentGuideMask = false;
    dragBead.Reset();
    startBead.Reset();
    startGridX = 0;
    startGridY = 0;
    moveStartPos = {};
    movePath.clear();
    sentPath.clear();
    guideRoute.reset();
    guideRouteIndex = 0;
    route.clear();
    comboValue = 0;
    comboAIndex = 0;
    ClearBeadElement();
    SetTimeBar(1);
    if (engine::GameObject* info = comboInfo.Get()) info->SetActive(false);
}

void Gameplay::UpdatePlaySpeed() {
    // The play speed applies to battle animations only; outside them a changed setting leaves the
    // time scale alone.
    if (!inAnimate) return;
    if (auto* engine = engine::Engine::Current())
        engine->SetTimeScale(static_cast<float>(BattleFlowPort::Get().PlaySpeed()));
}

// Changes the beads only when the removed hero is the one they show and the field no longer has
// that hero among the friends. If another hero supplies the element's image, nothing needs
// redrawing.
void Gameplay::OnRemoveHero(int32_t heroId) {
    const PropHero* hero = PropHero::Get(heroId);
    BattleField* field = battleField.Get();
    if (!hero || !field) return;
    const int32_t element = hero->element;
    auto it = beadImageId.find(element);
    if (it == beadImageId.end() || it->second != heroId || field->FriendContains(heroId)) return;
    // The element is updated before its beads, so that they are redrawn from the new entry and not
    // from the removed hero.
    UpdateBeadElement(element);
    for (auto& row : beads)
        for (auto& cell : row)
            if (Bead* bead = cell.Get(); bead && bead->id == element) UpdateBead(*bead);
}

void Gameplay::SetTimeBar(float progress) {
    if (SpriteProgressBar* bar = timeBar.Get()) bar->SetProgress(progress);
}

void Gameplay::Update() {
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    if (w != oldScreenWidth || h != oldScreenHeight) FitScreen();

    const int32_t type = BattleFlowPort::Get().BattleType();
    const int64_t now = GetTimeStamp();
    // Only a running move is timed, so waiting in Prepare costs the player nothing.
    if (BattleModes::HasTimeLimit(type) && phase == GamePhase::Move) {
        // The bar shows the share of MOVE_TIME_MS still left: half of it left gives 0.5. If the
        // end lies further off than MOVE_TIME_MS, the bar is left alone until the rest fits, so
        // the share stays at or below 1. At zero or less the move ends instead.
        const int64_t d = opEndTime - now;
        if (d <= 0)
            EndOp();
        else if (now >= opEndTime - MOVE_TIME_MS)
            SetTimeBar(static_cast<float>(d) / static_cast<float>(MOVE_TIME_MS));
    }

    // Read once per frame and used twice: to allow a search below and to decide whether a shown
    // hint may stay. A search needs one idle second in Prepare, so a turn begun at 10,000 ms can
    // bring a hint from 11,000 ms.
    const bool hintSetting = BattleWorldPort::Get().ShowHint();
    if (BattleModes::IsHintEnabled(type) && inStage && phase == GamePhase::Prepare && !showingHint && hintSetting &&
        now - turnStartTime >= 1000)
        ShowHint();
    else
        hintSearch.reset();  // the drag began, the turn moved on or the setting went: no hint due

    // Tested after the search above, so a hint that ShowHint has just put up is animated in the
    // same frame.
    if (inStage && showingHint) {
        // The hint setting hides searched hints only: a tutorial route binds the drag, so it
        // always shows.
        if (hintSetting || guideRoute) {
            AnimationHint(now);
        } else {
            ClearHint();
            showingHint = false;
        }
    }
}

}  // namespace game
