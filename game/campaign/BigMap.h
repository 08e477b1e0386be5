#pragma once
// The main map of the campaign window: the chapters as icons at their points, one stage marker
// at the point of the chapter that holds the current stage, and one marker per open side
// commission at the point of its current level's chapter.

#include <cstdint>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/campaign/CommissionMapPlayer.h"
#include "game/campaign/PlotMapPlayer.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/RedDot.h"
#include "game/ui/UICtrlBase.h"

namespace game {

// A chapter's button on the main map. Its openness follows the chapter map row alone (a row
// without a background image is a chapter not open yet), not the player's progress.
class ChapterIcon : public UISubCtrlBase {
public:
    engine::Button* buttonChapter = nullptr;
    CompositeStateHolder* unlockedState = nullptr;
    CompositeStateHolder* currentState = nullptr;
    engine::Label* textChapterName = nullptr;
    RedDot* redDot = nullptr;
    // At once a chapter map id and a chapter id.
    int32_t chapter = 0;

    void Bind(ViewBinder& b) override;
    void InitializeChapter();
    // Opens this chapter's map on the open map window.
    void OnClick();
    // Nothing refreshes an icon after its set-up.
    void UpdateChapter() {}
};

class BigMap : public UISubCtrlBase {
public:
    // Between the commission markers that share a chapter's point, in map units: a marker's
    // width (130) and a gap.
    static constexpr float COMMISSION_SPACING = 150;

    engine::RectTransform* bigMapPlayerTransform = nullptr;
    PlotPlayer* bigMapPlayer = nullptr;
    engine::GameObject* commissionPlayerTemplate = nullptr;

    void Bind(ViewBinder& b) override;
    // The marker pool, and every chapter icon under the map set up.
    void InitializeMap();
    // The stage marker at the current stage's chapter point, and the commission markers
    // rebuilt.
    void UpdateMap();
    void ShowCommissionPlayers(bool shown) { commissionPlayers.Show(shown); }
    void ShowStagePlayer(bool shown);
    CommissionMapPlayer* GetCommissionMapPlayer(int32_t commissionId) const { return commissionPlayers.Get(commissionId); }

    // The point of a chapter map on the main map; (0, 0) for a map without a row.
    static engine::Vec3 PointOf(int32_t mapId);

    CommissionMarkerSet commissionPlayers;
};

}  // namespace game
