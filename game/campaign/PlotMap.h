#pragma once
// One chapter map of the campaign window: the chapter's background image, the stage marker at
// the current stage (when that stage lies on this map; on a chapter whose stages are all passed,
// at its last stage, shown as passed, with the way on to the next chapter beside it) and one
// marker per open side commission whose current level lies on it. The component's rectangle is
// the background image's size; the window pans it inside its viewport.

#include <cstdint>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/campaign/CommissionMapPlayer.h"
#include "game/campaign/PlotMapPlayer.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/UICtrlBase.h"

namespace game {

struct PropStage;

// The sign at the end of a chapter whose stages are all passed: the next chapter with the way
// to its map, that chapter locked when its map is not open, or word that the story goes on
// later when the tables hold no next chapter.
class ChapterEnd : public UISubCtrlBase {
public:
    static constexpr int32_t STATE_OPEN = 0;
    static constexpr int32_t STATE_LOCKED = 1;
    static constexpr int32_t STATE_NONE = 2;
    // Above the last stage's marker, off the path.
    static constexpr float OFFSET_Y = 330;

    engine::Label* textNext = nullptr;
    engine::Button* buttonNext = nullptr;
    CompositeStateHolder* nextState = nullptr;
    // The next chapter's map, 0 when there is none.
    int32_t nextMapId = 0;

    void Bind(ViewBinder& b) override;
    // The sign after chapter map `mapId`, placed by its last stage `last`.
    void Show(int32_t mapId, const PropStage& last);

protected:
    void Start() override;
};

class PlotMap : public UISubCtrlBase {
public:
    engine::Image* imageBackground = nullptr;
    engine::RectTransform* mapPlayerTransform = nullptr;
    PlotMapPlayer* mapPlayer = nullptr;
    engine::GameObject* commissionPlayerTemplate = nullptr;
    ChapterEnd* chapterEnd = nullptr;
    int32_t mapId = 0;

    void Bind(ViewBinder& b) override;
    void InitializeMap();
    // Loads chapter map `mapId`: its background (not awaited) and its markers.
    void UpdateMap(int32_t mapId);
    void ShowCommissionPlayers(bool shown) { commissionPlayers.Show(shown); }
    void ShowStagePlayer(bool shown);
    CommissionMapPlayer* GetCommissionMapPlayer(int32_t commissionId) const { return commissionPlayers.Get(commissionId); }
    int32_t GetMapId() const { return mapId; }

    CommissionMarkerSet commissionPlayers;
};

}  // namespace game
