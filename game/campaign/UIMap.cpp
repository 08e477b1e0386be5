/*
 * Runs the map window, which shows either the main map or one chapter's map, and animates between
 * the two. Button switches and commission level-ups hold a Sequence, which blocks input; the
 * next-stage move holds a Pan, which leaves input on so that a press can cut it short. Both build
 * on the same switch, marker and wait coroutines, and Wait and Track behave differently while a
 * pan runs. A step that returns false means the window is gone, and its caller must stop without
 * touching the view.
 */
#include "game/campaign/UIMap.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/SceneTweens.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "game/campaign/GuideLogic.h"
#include "game/campaign/StageLogic.h"
#include "game/config/ConstGuide.h"
#include "game/config/PropCommissionLevel.h"
#include "game/config/PropPlotMap.h"
#include "game/config/PropQuest.h"
#include "game/config/PropStage.h"
#include "game/core/EffectUtils.h"
#include "game/core/Events.h"
#include "game/shop/ShopViews.h"
#include "game/ui/RedDotRoot.h"
#include "game/ui/QuestLinePort.h"
#include "game/ui/UIManager.h"
#include "game/ui/ViewWait.h"

namespace game {

namespace {

// State numbers of mapState; OnBackClick compares against them as well.
constexpr int32_t kMainMap = 0;
constexpr int32_t kChapterMap = 1;
// The tutorial's rectangle around the current stage's marker, raised above its foot.
constexpr float kMarkerRectWidth = 350;
constexpr float kMarkerRectHeight = 500;
constexpr float kMarkerRectRaise = 100;
constexpr float kBackShrink = 50;

// Measured in the map's plane; z is left out.
float Distance(engine::Vec3 a, engine::Vec3 b) { return std::hypot(b.x - a.x, b.y - a.y); }

engine::Vec3 StagePoint(const PropStage& stage) {
    return {static_cast<float>(stage.x), static_cast<float>(stage.y), 0};
}

// |extent| / 2 − |viewport| / 2, never below 0 (a map smaller than its viewport stays centred).
float HalfSlack(float extent, float viewport) { return std::max(0.0f, std::fabs(extent) / 2 - std::fabs(viewport) / 2); }

// A switch or a sequence of the window: input blocked and the drag off until it ends, on every
// way out. The coroutine that holds it keeps the window alive longer than it.
class Sequence {
public:
    // A count rather than a flag: when one sequence ends while another runs, DragPlotMap still
    // sees the drag as off.
    explicit Sequence(UIMap& map) : map(map), block(UIManager::Instance().BlockInteraction()) { ++map.sequencesRunning; }
    ~Sequence() { --map.sequencesRunning; }
    // Not copyable, since a copy's destructor would lower the count a second time.
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;

private:
    UIMap& map;
    InputBlock block;
};

// The next-stage pan, while it runs: it blocks no input, and its tweens are let go with it.
class Pan {
public:
    // Works on the window's own members by reference, so the coroutine that holds it must keep the
    // window alive. Starting a pan also forgets the press that ended the one before.
    Pan(bool& panning, bool& ended, std::vector<engine::TweenPtr>& tweens) : panning(panning), tweens(tweens) {
        panning = true;
        ended = false;
    }
    ~Pan() {
        panning = false;
        // Drops the handles without killing the tweens; code that needs them stopped calls
        // StopTweens first.
        tweens.clear();
    }
    Pan(const Pan&) = delete;
    Pan& operator=(const Pan&) = delete;

private:
    bool& panning;
    std::vector<engine::TweenPtr>& tweens;
};

// Each tween is stopped where it stands, so callers set the final position, scale or alpha
// themselves afterwards.
void StopTweens(std::vector<engine::TweenPtr>& tweens) {
    for (const engine::TweenPtr& tween : tweens)
        if (tween && tween->IsActive()) tween->Kill();
    tweens.clear();
}

// A missing component or rectangle gives a zero size, which HalfSlack turns into no room to move.
engine::Vec2 SizeOf(const engine::Component* component) {
    const engine::RectTransform* rect = component ? engine::RectOf(component->GetGameObject()) : nullptr;
    return rect ? rect->Size() : engine::Vec2{};
}

}  // namespace

void UIMapCtrl::Bind(ViewBinder& b) {
    b(buttonBack, "buttonBack");
    b(mapParent, "mapParent");
    b(bigMapParent, "bigMapParent");
    b(bigMap, "bigMap");
    b(plotMap, "plotMap");
    b(mapState, "mapState");
    b(buttonBigMap, "buttonBigMap");
    b(buttonBigMapPlayer, "buttonBigMapPlayer");
    b(buttonMemory, "buttonMemory");
    b(buttonQuest, "buttonQuest");
    b(buttonQuestGo, "buttonQuestGo");
    b(buttonQuestComplete, "buttonQuestComplete");
    b(redDotBigMap, "redDotBigMap");
    b(textTitle, "textTitle");
    b(coinPos, "coinPos");
    b(textQuestName, "textQuestName");
    b(mainQuestState, "mainQuestState");
    b(questObject, "questObject");
}

void UIMap::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    UIMapCtrl& view = *ctrl;
    view.buttonBack->onClick.Add([this] { OnBackClick(); });
    view.buttonBigMap->onClick.Add([this] { OpenMainMap().Forget(); });
    view.buttonBigMapPlayer->onClick.Add([this] {
        // Without a current stage there is no chapter to go to, and the press does nothing.
        if (const PropStage* current = PropStage::Get(StageLogic::Instance().GetCurrentStage()))
            OpenSubMap(current->map).Forget();
    });
    view.buttonMemory->onClick.Add([] { UIManager::Instance().OpenUI("UIRecall"); });
    view.buttonQuest->onClick.Add([] { UIManager::Instance().OpenUI("UIMainQuest"); });
    view.buttonQuestGo->onClick.Add([] { QuestLinePort::Get().QuestGoTo(); });
    view.buttonQuestComplete->onClick.Add([] {
        auto& quests = QuestLinePort::Get();
        if (auto quest = quests.MainQuest()) quests.CompleteQuest(quest->questId);
    });
    view.Subscribe(Events::OnCommissionMapChanged, [this] { OnCommissionMapChanged(); });
    view.Subscribe(Events::OnQuestChanged, [this] { RefreshQuest(); });
    // The subscription above reports only later changes, so the first state is drawn here.
    RefreshQuest();
    auto& drag = view.mapParent->GetGameObject().AddComponent<PlotMapDrag>();
    // The drag component holds the window weakly: it does not keep it alive, and a drag that comes
    // after its end is dropped.
    drag.onDrag = [window = weak_from_this()](engine::Vec2 from, engine::Vec2 to) {
        if (auto live = window.lock()) static_cast<UIMap&>(*live).DragPlotMap(from, to);
    };
    if (view.redDotBigMap) view.redDotBigMap->Bind(RedDotRoot::Instance().Path("BigMap"));

    view.plotMap->InitializeMap();
    // The window opens without animation: on the current stage's chapter with that stage in the
    // middle as far as the edges allow, or on the main map when there is no current stage.
    if (const PropStage* current = PropStage::Get(StageLogic::Instance().GetCurrentStage())) {
        shopview::SetState(view.mapState, kChapterMap);
        view.bigMapParent->SetActive(false);
        view.mapParent->GetGameObject().SetActive(true);
        view.plotMap->UpdateMap(current->map);
        prevMapId = current->map;
        // Moving the map by the negated stage point brings that point to the viewport's centre.
        view.plotMap->GetTransform().SetLocalPosition(
            ConstrainPlotMapPosition(-static_cast<float>(current->x), -static_cast<float>(current->y), 0));
        // Set before the event fires, so that listeners reading it find the new chapter.
        mapId = prevMapId;
        Events::OnMapChanged.Fire();
    } else {
        view.bigMapParent->SetActive(true);
        view.mapParent->GetGameObject().SetActive(false);
        shopview::SetState(view.mapState, kMainMap);
    }
    // Filled in both cases, because a later switch may bring the main map up.
    view.bigMap->InitializeMap();
    view.bigMap->UpdateMap();
}

void UIMap::RefreshQuest() {
    if (!ctrl) return;
    const auto quest = QuestLinePort::Get().MainQuest();
    if (ctrl->questObject) ctrl->questObject->SetActive(quest.has_value());
    if (!quest) return;
    const PropQuest* row = PropQuest::Get(quest->questId);
    ctrl->textQuestName->SetText(row ? row->name : std::string());
    // 0 in progress (its go-to), 1 completable (its claim).
    shopview::SetState(ctrl->mainQuestState, quest->state);
}

// From the main map, back returns to the chapter entered last; from a chapter, or with none
// entered yet, it closes the window.
void UIMap::OnBackClick() {
    if (ctrl && ctrl->mapState && ctrl->mapState->CurrentState() == kMainMap && prevMapId != 0)
        OpenSubMap(prevMapId).Forget();
    else
        Close();
}

void UIMap::OnCommissionMapChanged() {
    if (!ctrl) return;
    ctrl->bigMap->UpdateMap();
    // Redraws the chapter the map already holds, without changing to another.
    ctrl->plotMap->UpdateMap(ctrl->plotMap->GetMapId());
}

engine::Task<void> UIMap::OpenMainMap() {
    // Held by the coroutine so that the window outlives its waits; `this` alone would not keep it
    // alive.
    auto self = shared_from_this();
    // A switch pressed while the pan runs ends the pan (the pan's own switch may be under way).
    if (panning) {
        panEnded = true;
        co_return;
    }
    // Taken only after the pan check, so a press that merely ends a pan blocks no input.
    const Sequence running(*this);
    if (!co_await SwitchToMainMap()) co_return;
    ctrl->bigMap->UpdateMap();
    // Set after the animation, and only here and in OpenSubMap, not in the switches: the pan and
    // the level-up use those directly and leave mapState as it was.
    shopview::SetState(ctrl->mapState, kMainMap);
}

engine::Task<void> UIMap::OpenSubMap(int32_t id) {
    auto self = shared_from_this();
    if (panning) {
        panEnded = true;
        co_return;
    }
    const Sequence running(*this);
    if (!co_await SwitchToSubMap(id)) co_return;
    shopview::SetState(ctrl->mapState, kChapterMap);
}

// Returns true when the time is up or a press ended the pan, and false when the window has gone.
// True therefore does not mean the full time passed; pan code checks panEnded as well.
engine::Task<bool> UIMap::Wait(int64_t ms) {
    if (!ctrl) co_return false;
    const engine::CancelToken lifetime = ctrl->LifetimeToken();
    if (!panning) co_return co_await DelayWhileAlive(ms, lifetime);
    // Once the pan has ended, its remaining waits take no time, so the coroutine runs straight to
    // its end state.
    if (panEnded) co_return !lifetime.IsCancellationRequested();
    // Milliseconds to microseconds on the scaled clock: 300 ms adds 300000.
    const int64_t endUs = engine::Engine::Get().ScaledTimeUs() + ms * 1000;
    try {
        co_await engine::WaitUntil(
            [this, endUs] {
                // Presses are looked for on each check of this wait, and the flag stays set for
                // the steps that follow.
                if (PressedThisFrame()) panEnded = true;
                return panEnded || engine::Engine::Get().ScaledTimeUs() >= endUs;
            },
            lifetime);
    } catch (const engine::OperationCanceled&) {
        co_return false;
    }
    co_return !lifetime.IsCancellationRequested();
}

bool UIMap::PressedThisFrame() {
    const engine::Input& input = engine::Input::Current();
    for (int i = 0; i < input.TouchCount(); ++i)
        if (auto touch = input.GetTouch(i); touch && touch->phase == engine::TouchPhase::Began) return true;
    // The mouse is asked only when no finger is down.
    return input.TouchCount() == 0 && input.GetMouseButtonDown(0);
}

// Outside a pan the tween passes through untouched. During a pan it is remembered, so that
// StopTweens can end it; after the press it is killed at once. It is returned in each case, so
// callers can chain on it.
engine::TweenPtr UIMap::Track(engine::TweenPtr tween) {
    if (panning) {
        if (panEnded) {
            if (tween) tween->Kill(true);
        } else {
            panTweens.push_back(tween);
        }
    }
    return tween;
}

// Where the main map lies when zoomed in on a chapter. Shifting by zoom minus one times the
// chapter's point keeps that point where it was at scale 1: with a zoom of 3 and no offset, a
// chapter at x 100 gives -200, and 3 * 100 - 200 is 100 again. The offset then moves the whole map
// vertically.
engine::Vec3 UIMap::ZoomedPosition(int32_t id) const {
    const PropPlotMap* map = PropPlotMap::Get(id);
    // A chapter without a row counts as lying at the origin.
    const int32_t mx = map ? map->x : 0, my = map ? map->y : 0;
    // Whole units: the zoomed main map lands on the chapter's point.
    const int32_t shift = static_cast<int32_t>(BIG_MAP_ZOOM) - 1;
    return {static_cast<float>(-shift * mx), static_cast<float>(static_cast<int32_t>(BIG_MAP_ZOOM_OFFSET) - shift * my), 0};
}

void UIMap::ShowMainMapAt(int32_t id, float alpha) {
    engine::GameObject& big = ctrl->bigMap->GetGameObject();
    EffectUtils::SetAlpha(big, alpha);
    big.GetTransform().SetLocalScale({BIG_MAP_ZOOM, BIG_MAP_ZOOM, 1});
    big.GetTransform().SetLocalPosition(ZoomedPosition(id));
}

// The main map starts zoomed in on the chapter and nearly transparent, then shrinks to full view
// while the chapter shrinks to half size and fades out. The tweens run together, and one wait
// covers them.
engine::Task<bool> UIMap::SwitchToMainMap() {
    auto self = shared_from_this();
    if (!ctrl) co_return false;
    UIMapCtrl& view = *ctrl;
    BigMap& big = *view.bigMap;
    PlotMap& chapter = *view.plotMap;
    // Markers are hidden during the move. The commission markers come back at the end, but the
    // stage marker does not: a caller that needs it shows it itself.
    big.ShowStagePlayer(false);
    big.ShowCommissionPlayers(false);
    ShowMainMapAt(chapter.GetMapId(), 0.2f);
    view.bigMapParent->SetActive(true);
    chapter.ShowStagePlayer(false);
    chapter.ShowCommissionPlayers(false);
    Track(engine::TweenScale(*view.mapParent, engine::Vec3{0.5f, 0.5f, 1}, SWITCH_SECONDS));
    Track(EffectUtils::DoFade(chapter.GetGameObject(), 1, 0, SWITCH_SECONDS));
    Track(EffectUtils::DoFade(big.GetGameObject(), 0, 1, SWITCH_SECONDS));
    Track(engine::TweenScale(big.GetTransform(), engine::Vec3{1, 1, 1}, SWITCH_SECONDS));
    Track(engine::TweenLocalMove(big.GetTransform(), engine::Vec3{}, SWITCH_SECONDS));
    if (!co_await Wait(SWITCH_MS)) co_return false;
    // Only after the wait, or the chapter would vanish in the middle of its fade.
    view.mapParent->GetGameObject().SetActive(false);
    big.ShowCommissionPlayers(true);
    co_return true;
}

// The reverse of SwitchToMainMap: the main map zooms in on the chapter and fades while the chapter
// grows from half size and fades in.
engine::Task<bool> UIMap::SwitchToSubMap(int32_t id) {
    auto self = shared_from_this();
    if (!ctrl) co_return false;
    UIMapCtrl& view = *ctrl;
    BigMap& big = *view.bigMap;
    PlotMap& chapter = *view.plotMap;
    // Set at the start, so back from the main map leads to this chapter.
    prevMapId = id;
    chapter.UpdateMap(id);
    chapter.ShowStagePlayer(false);
    chapter.ShowCommissionPlayers(false);
    EffectUtils::SetAlpha(chapter.GetGameObject(), 0);
    view.mapParent->SetLocalScale({0.5f, 0.5f, 1});
    const PropStage* current = PropStage::Get(StageLogic::Instance().GetCurrentStage());
    // The current stage is brought to the middle when it lies in this chapter; otherwise the map
    // is centred.
    chapter.GetTransform().SetLocalPosition(current && current->map == id
                                                ? ConstrainPlotMapPosition(-static_cast<float>(current->x),
                                                                           -static_cast<float>(current->y), 0)
                                                : engine::Vec3{});
    // Activated after the alpha and scale are set, so the chapter is not seen at full size before
    // the tweens begin.
    view.mapParent->GetGameObject().SetActive(true);
    big.ShowStagePlayer(false);
    big.ShowCommissionPlayers(false);
    Track(engine::TweenScale(big.GetTransform(), engine::Vec3{BIG_MAP_ZOOM, BIG_MAP_ZOOM, 1}, SWITCH_SECONDS));
    Track(engine::TweenLocalMove(big.GetTransform(), ZoomedPosition(id), SWITCH_SECONDS));
    Track(EffectUtils::DoFade(big.GetGameObject(), 1, 0.3f, SWITCH_SECONDS));
    Track(engine::TweenScale(*view.mapParent, engine::Vec3{1, 1, 1}, SWITCH_SECONDS));
    Track(EffectUtils::DoFade(chapter.GetGameObject(), 0, 1, SWITCH_SECONDS));
    if (!co_await Wait(SWITCH_MS)) co_return false;
    FinishSubMapSwitch(id);
    co_return true;
}

// The common end of an animated switch and one cut short. The id is stored before the event, so
// listeners read the new chapter.
void UIMap::FinishSubMapSwitch(int32_t id) {
    ctrl->bigMapParent->SetActive(false);
    ctrl->plotMap->UpdateMap(id);
    mapId = id;
    Events::OnMapChanged.Fire();
}

// Puts the chapter into its final look after a press ended the pan. Pass finish as true when
// SwitchToSubMap has not run: the position and the closing steps are then done here too. With
// false only the scale, alpha and visibility are forced, since the switch did the rest.
void UIMap::ShowSubMapAtOnce(int32_t id, bool finish) {
    // Tweens still running would overwrite the scale and alpha set below.
    StopTweens(panTweens);
    UIMapCtrl& view = *ctrl;
    PlotMap& chapter = *view.plotMap;
    prevMapId = id;
    view.mapParent->SetLocalScale({1, 1, 1});
    view.mapParent->GetGameObject().SetActive(true);
    EffectUtils::SetAlpha(chapter.GetGameObject(), 1);
    if (!finish) return;
    const PropStage* current = PropStage::Get(StageLogic::Instance().GetCurrentStage());
    if (current && current->map == id)
        chapter.GetTransform().SetLocalPosition(
            ConstrainPlotMapPosition(-static_cast<float>(current->x), -static_cast<float>(current->y), 0));
    FinishSubMapSwitch(id);
}

// Keeps the map from being moved past its edges. A map 2000 wide in a viewport 1000 wide may shift
// by 500 either way, so -700 becomes -500; one smaller than the viewport stays at 0 on that axis.
engine::Vec3 UIMap::ConstrainPlotMapPosition(float x, float y, float z) const {
    if (!ctrl) return {x, y, z};
    const engine::Vec2 map = SizeOf(ctrl->plotMap), viewport = SizeOf(ctrl->mapParent);
    const float hw = HalfSlack(map.x, viewport.x), hh = HalfSlack(map.y, viewport.y);
    return {std::clamp(x, -hw, hw), std::clamp(y, -hh, hh), z};
}

// Limits a point on the map to the part now visible. With the map at x -300 in a viewport 1000
// wide, x may run from -200 to 800.
engine::Vec3 UIMap::ConstrainPlotMapPlayerPosition(float x, float y, float z) const {
    if (!ctrl) return {x, y, z};
    const engine::Vec3 map = ctrl->plotMap->GetTransform().LocalPosition();
    const engine::Vec2 viewport = SizeOf(ctrl->mapParent);
    const float halfW = std::fabs(viewport.x) / 2, halfH = std::fabs(viewport.y) / 2;
    return {std::clamp(x, -map.x - halfW, halfW - map.x), std::clamp(y, -map.y - halfH, halfH - map.y), z};
}

void UIMap::DragPlotMap(engine::Vec2 from, engine::Vec2 to) {
    // Off during a switch or level-up, whose tweens and position would otherwise be disturbed; a
    // pan does not raise this count.
    if (!ctrl || sequencesRunning > 0) return;
    // Screen points are the interface's world points; the map moves in its viewport's units.
    const engine::Transform& viewport = ctrl->mapParent->GetTransform();
    // Both ends are converted and only their difference is used, so the map keeps up with the
    // finger at whatever scale the interface has.
    const engine::Vec3 a = viewport.InverseTransformPoint({from.x, from.y, 0});
    const engine::Vec3 b = viewport.InverseTransformPoint({to.x, to.y, 0});
    engine::Transform& map = ctrl->plotMap->GetTransform();
    const engine::Vec3 at = map.LocalPosition();
    map.SetLocalPosition(ConstrainPlotMapPosition(at.x + b.x - a.x, at.y + b.y - a.y, at.z));
}

// Moves the map only as far as needed to keep the marker inside a box around the viewport's
// centre. With a half width of 300, the map at 0 and the marker at 500, the map goes to -200 and
// the marker shows at 300.
void UIMap::FollowMarker(float px, float py) {
    if (!ctrl) return;
    engine::Transform& map = ctrl->plotMap->GetTransform();
    const engine::Vec3 at = map.LocalPosition();
    const engine::Vec2 viewport = SizeOf(ctrl->mapParent);
    // A viewport smaller than its margins gives 0, which keeps the marker centred and the clamp
    // limits in order.
    const float a = std::max(0.0f, std::fabs(viewport.x) / 2 - CAMERA_MARGIN_X);
    const float c = std::max(0.0f, std::fabs(viewport.y) / 2 - CAMERA_MARGIN_Y);
    const float x = std::clamp(at.x, -px - a, a - px);
    const float y = std::clamp(at.y, -py - c, c - py);
    // The map's edges come last and win, so near a border the marker may leave the box.
    map.SetLocalPosition(ConstrainPlotMapPosition(x, y, at.z));
}

// Speed is constant, so the time grows with the distance. Like Wait, it also returns true when a
// press ended the pan, with the marker possibly short of its goal; the pan then sets the final
// state.
engine::Task<bool> UIMap::MoveMarker(engine::Transform& marker, engine::Vec3 to, bool follow) {
    const float seconds = Distance(marker.LocalPosition(), to) / MARKER_SPEED;
    auto move = Track(engine::TweenLocalMove(marker, to, seconds));
    if (follow)
        move->OnUpdate([this, ref = engine::Ref<engine::Transform>(&marker)] {
            // The marker may be destroyed while the tween still runs, so it is looked up at each
            // update.
            if (engine::Transform* live = ref.Get()) FollowMarker(live->LocalPosition().x, live->LocalPosition().y);
        });
    // Rounded down plus one, so the wait is never shorter than the tween: 1.5 seconds wait 1501
    // ms.
    co_return co_await Wait(static_cast<int64_t>(std::floor(seconds * 1000)) + 1);
}

// Moves the stage marker from the previous stage to the current one, within a chapter or by way of
// the main map. After a press the remaining animations are skipped and the end state is set
// directly.
engine::Task<void> UIMap::NextStage() {
    auto self = shared_from_this();
    const int32_t next = StageLogic::Instance().GetCurrentStage();
    const int32_t prev = StageLogic::Instance().prevStage;
    if (prev == next || !ctrl) co_return;
    if (next == 0) {
        // The last stage passed: its marker stays on it, with the way on from its chapter.
        ctrl->plotMap->UpdateMap(ctrl->plotMap->GetMapId());
        co_return;
    }
    // Made after the early returns, which therefore leave the pan's flags alone.
    const Pan pan(panning, panEnded, panTweens);
    if (!co_await Wait(SWITCH_MS)) co_return;
    const PropStage* from = PropStage::Get(prev);
    const PropStage* to = PropStage::Get(next);
    if (!from || !to) co_return;
    if (from->map == to->map) {
        PlotMap& chapter = *ctrl->plotMap;
        PlotMapPlayer* marker = chapter.mapPlayer;
        engine::GameObject* title = marker ? marker->titleObj : nullptr;
        // The title is faded out for the journey, as it still names the stage being left; it comes
        // back after SetStage.
        if (title && !panEnded) {
            Track(EffectUtils::DoFade(*title, 1, 0, TITLE_FADE_MS / 1000.0f));
            if (!co_await Wait(TITLE_FADE_MS)) co_return;
        }
        if (!chapter.mapPlayerTransform) co_return;
        if (!panEnded && !co_await MoveMarker(*chapter.mapPlayerTransform, StagePoint(*to), true)) co_return;
        // Ended by a press or not, the marker stands on the next stage now; the map stays.
        StopTweens(panTweens);
        // Set outright, because a stopped tween leaves the marker wherever it had got to.
        chapter.mapPlayerTransform->SetLocalPosition(StagePoint(*to));
        if (marker) marker->SetStage(next);
        if (title && !panEnded) {
            Track(EffectUtils::DoFade(*title, 0, 1, TITLE_FADE_MS / 1000.0f));
            if (!co_await Wait(TITLE_FADE_MS)) co_return;
        }
        StopTweens(panTweens);
        // A press during either fade would otherwise leave the title partly transparent.
        if (title) EffectUtils::SetAlpha(*title, 1);
    } else {
        // Between chapters the way is out to the main map, across it, and into the new chapter;
        // each leg is skipped once a press has come.
        if (!panEnded && !co_await SwitchToMainMap()) co_return;
        BigMap& big = *ctrl->bigMap;
        if (!panEnded) {
            big.ShowStagePlayer(true);
            // The marker starts from the chapter being left and wears the icon of that stage's
            // hero.
            if (big.bigMapPlayerTransform) big.bigMapPlayerTransform->SetLocalPosition(BigMap::PointOf(from->map));
            const PropPlotMap* fromMap = PropPlotMap::Get(from->map);
            if (big.bigMapPlayer) big.bigMapPlayer->SetIcon(fromMap ? fromMap->effect : 0, from->hero);
            if (!big.bigMapPlayerTransform ||
                !co_await MoveMarker(*big.bigMapPlayerTransform, BigMap::PointOf(to->map), false))
                co_return;
        }
        // Tells apart a press before the last switch from one during it. In the second case
        // SwitchToSubMap has still done its closing steps, and only the look remains to be forced.
        bool switched = false;
        if (!panEnded) {
            if (!co_await SwitchToSubMap(to->map)) co_return;
            switched = true;
        }
        if (panEnded) ShowSubMapAtOnce(to->map, !switched);
    }
    // Both branches come here, with or without a press, but the early returns above do not.
    GuideLogic::Instance().CheckNextStep(ConstGuide::NEXT_STEP_UI_STATE, "UIMap,EndNextPlot");
}

engine::Task<void> UIMap::PlayCommissionUpLevel(int32_t commissionId, int32_t prevLevel, int32_t nextLevel) {
    auto self = shared_from_this();
    if (!ctrl) co_return;
    const PropCommissionLevel* from = PropCommissionLevel::Get(commissionId, prevLevel);
    // Played only when the chapter on show is the one the commission is leaving; otherwise its
    // marker is not in view.
    if (!from || from->map != ctrl->plotMap->GetMapId()) co_return;
    // A Sequence and not a Pan, so a press cannot shorten this one.
    const Sequence running(*this);
    if (!co_await Wait(SWITCH_MS)) co_return;
    const PropCommissionLevel* to = PropCommissionLevel::Get(commissionId, nextLevel);
    if (!to) co_return;
    if (from->map == to->map) {
        CommissionMapPlayer* marker = ctrl->plotMap->GetCommissionMapPlayer(commissionId);
        if (!marker) co_return;
        // The marker may be destroyed during the wait, so it is held by a reference that is asked
        // again afterwards.
        engine::Ref<CommissionMapPlayer> ref(marker);
        marker->moving = true;
        const engine::Vec3 home{static_cast<float>(to->x), static_cast<float>(to->y), 0};
        const bool done = co_await MoveMarker(marker->GetTransform(), home, true);
        if (!(marker = ref.Get())) co_return;
        // Cleared before the result is examined, so that a marker still alive does not stay marked
        // as moving.
        marker->moving = false;
        if (!done) co_return;
        // The new home and level are stored only once the marker has arrived.
        marker->x = home.x;
        marker->y = home.y;
        marker->SetCommission(commissionId, nextLevel);
        co_return;
    }
    if (!co_await SwitchToMainMap()) co_return;
    BigMap& big = *ctrl->bigMap;
    big.ShowStagePlayer(true);
    big.ShowCommissionPlayers(true);
    CommissionMapPlayer* marker = big.GetCommissionMapPlayer(commissionId);
    if (!marker) co_return;
    // Put back on the old chapter with the old level's icon, so the journey is seen from its
    // start.
    marker->GetTransform().SetLocalPosition(BigMap::PointOf(from->map));
    if (marker->plotPlayer) marker->plotPlayer->SetIcon(from->effect, from->hero);
    if (!co_await MoveMarker(marker->GetTransform(), BigMap::PointOf(to->map), false)) co_return;
    (void)co_await SwitchToSubMap(to->map);
}

// Gives the tutorial the screen rectangle of a named part. An unknown name, or a stage marker that
// is missing or has no parent, gives a default rectangle.
UIRect UIMap::GetMaskRect(const std::string& partName) {
    if (!ctrl) return {};
    if (partName == "CurrentPlot") {
        engine::RectTransform* marker = ctrl->plotMap->mapPlayerTransform;
        const engine::GameObject* parent = marker ? marker->GetGameObject().Parent() : nullptr;
        if (!marker || !parent) return {};
        const engine::Vec3 at = marker->LocalPosition();
        // The marker's position is local to its parent, so the parent converts it. The raise is
        // added first, in map units: a marker at y 200 is taken at 300, and the raise scales with
        // the map while the rectangle's size stays fixed.
        const engine::Vec3 world = parent->GetTransform().TransformPoint({at.x, at.y + kMarkerRectRaise, 0});
        const engine::Vec2 screen = GetScreenPointFromWorldPosition(world);
        return {screen.x, screen.y, kMarkerRectWidth, kMarkerRectHeight};
    }
    if (partName == "Back") return RectOfPart(&ctrl->buttonBack->GetGameObject(), -kBackShrink, -kBackShrink);
    return {};
}

}  // namespace game
