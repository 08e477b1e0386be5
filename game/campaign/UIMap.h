#pragma once
// The campaign map window. It shows either the main map of chapters (under `bigMapParent`) or
// one chapter map (under `mapParent`, the viewport through which the larger chapter map is
// panned), moves between them with a zoom, plays the stage marker's advance after a stage is
// completed and a side commission's move to its next level, and gives the tutorial the
// "CurrentPlot" and "Back" rectangles.
//
// Coordinates: a stage's x, y place its marker on its chapter map; a chapter map's x, y place
// the chapter's point on the main map; a commission level's x, y place it on its chapter map;
// all in interface units.
//
// While a switch or a sequence runs, input is blocked; a view destroyed meanwhile ends it, and
// the block is lifted on that path too. The next-stage pan is the exception: it blocks nothing,
// and a press ends it at once.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/campaign/BigMap.h"
#include "game/campaign/PlotMap.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/RedDot.h"
#include "game/ui/UIBase.h"
#include "game/campaign/CampaignRegister.h"

namespace game {

// The chapter map's drag, on the viewport: each move of the finger, as the screen points it
// came from and went to, goes to `onDrag`.
class PlotMapDrag : public engine::Component, public engine::IBeginDragHandler, public engine::IDragHandler {
public:
    std::function<void(engine::Vec2 from, engine::Vec2 to)> onDrag;

    void OnBeginDrag(engine::PointerEventData&) override {}
    void OnDrag(engine::PointerEventData& data) override {
        if (onDrag) onDrag(data.position - data.delta, data.position);
    }
};

class UIMapCtrl : public UICtrlBase, public CampaignTemplateParts {
public:
    UIMapCtrl() { hideOtherScreenWhenThisOnTop = true; }

    engine::Button* buttonBack = nullptr;
    engine::RectTransform* mapParent = nullptr;
    engine::GameObject* bigMapParent = nullptr;
    BigMap* bigMap = nullptr;
    PlotMap* plotMap = nullptr;
    // 0 the main map is shown, 1 a chapter map.
    CompositeStateHolder* mapState = nullptr;
    engine::Button* buttonBigMap = nullptr;
    engine::Button* buttonBigMapPlayer = nullptr;
    engine::Button* buttonMemory = nullptr;
    engine::Button* buttonQuest = nullptr;
    engine::Button* buttonQuestGo = nullptr;
    engine::Button* buttonQuestComplete = nullptr;
    RedDot* redDotBigMap = nullptr;
    engine::Label* textTitle = nullptr;
    engine::GameObject* coinPos = nullptr;
    engine::Label* textQuestName = nullptr;
    CompositeStateHolder* mainQuestState = nullptr;
    engine::GameObject* questObject = nullptr;

    void Bind(ViewBinder& b) override;
};

class UIMap : public UIBase<UIMapCtrl> {
public:
    static constexpr int64_t SWITCH_MS = 500;
    static constexpr float SWITCH_SECONDS = 0.5f;
    // Marker travel, interface units per second.
    static constexpr float MARKER_SPEED = 150;
    static constexpr int64_t TITLE_FADE_MS = 1500;
    static constexpr float CAMERA_MARGIN_X = 350;
    static constexpr float CAMERA_MARGIN_Y = 500;
    static constexpr float BIG_MAP_ZOOM = 5;
    static constexpr float BIG_MAP_ZOOM_OFFSET = 200;

    explicit UIMap(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIMap", std::move(param)) {}

    // The chapter map chosen by the last switch to one (or shown at opening); Back returns to
    // it from the main map. 0 while none was shown.
    int32_t prevMapId = 0;
    // The chapter map shown after the last completed switch to one.
    int32_t mapId = 0;
    int32_t GetMapId() const { return mapId; }

    engine::Task<void> OpenMainMap();
    engine::Task<void> OpenSubMap(int32_t mapId);
    // The transitions alone: no block, `mapState` untouched. False when the view went meanwhile.
    engine::Task<bool> SwitchToMainMap();
    engine::Task<bool> SwitchToSubMap(int32_t mapId);
    // The stage marker's advance after a completed stage: the pan to the next stage, which a
    // press anywhere ends at once (the marker stands on the next stage, the map stays where it
    // is, and the press goes on to what it was on); after the last stage the marker stays on it.
    engine::Task<void> NextStage();
    // The next-stage pan is under way.
    bool Panning() const { return panning; }
    // A commission marker's move to its next level; nothing when its old point is not on the
    // chapter map shown.
    engine::Task<void> PlayCommissionUpLevel(int32_t commissionId, int32_t prevLevel, int32_t nextLevel);

    // The chapter map's position at (x, y, z) held so that it leaves no gap in the viewport.
    engine::Vec3 ConstrainPlotMapPosition(float x, float y, float z) const;
    // A point of the chapter map pulled inside the visible viewport.
    engine::Vec3 ConstrainPlotMapPlayerPosition(float x, float y, float z) const;
    // Pans the chapter map by a finger's move between two screen points, within the clamp;
    // nothing while a switch or a sequence runs.
    void DragPlotMap(engine::Vec2 from, engine::Vec2 to);

    // Switches and sequences running; while any does, input is blocked and the map is not
    // dragged. The next-stage pan is not one of them: it takes presses.
    int32_t sequencesRunning = 0;

    UIRect GetMaskRect(const std::string& partName) override;
    UIRect GetCircleRect(const std::string& partName) override { return GetMaskRect(partName); }

    void OnBackClick();

protected:
    void OnLoadSuccess() override;

private:
    // Scrolls the chapter map so that a marker at (px, py) keeps the camera margins.
    void FollowMarker(float px, float py);
    // Waits `ms` of game time; false when the view went meanwhile. During the next-stage pan a
    // press cuts it short (and every wait after it).
    engine::Task<bool> Wait(int64_t ms);
    // A tween of a switch or of the pan: the pan's are stopped where they stand when a press ends it.
    engine::TweenPtr Track(engine::TweenPtr tween);
    // Stops the pan's tweens and leaves chapter map `id` shown as a switch to it ends; with
    // `finish` false the switch has ended already and only its look is set.
    void ShowSubMapAtOnce(int32_t id, bool finish);
    // The end of a switch to chapter map `id`: the main map hidden, the chapter's markers shown.
    void FinishSubMapSwitch(int32_t id);
    // Whether the player pressed the screen this frame.
    static bool PressedThisFrame();
    // Moves `marker` to `to` at the marker speed; with `follow` the chapter map follows it.
    engine::Task<bool> MoveMarker(engine::Transform& marker, engine::Vec3 to, bool follow);
    void ShowMainMapAt(int32_t mapId, float alpha);
    engine::Vec3 ZoomedPosition(int32_t mapId) const;
    void OnCommissionMapChanged();
    // The main quest's name and state in the bottom panel; the panel hides without one.
    void RefreshQuest();

    // The next-stage pan runs; a press has ended it; its tweens.
    bool panning = false;
    bool panEnded = false;
    std::vector<engine::TweenPtr> panTweens;
};

}  // namespace game
