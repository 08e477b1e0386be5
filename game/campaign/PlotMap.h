#pragma once
// One chapter map of the campaign window: the chapter's background image, the stage marker at
// the current stage (when that stage lies on this map) and one marker per open side commission
// whose current level lies on it. The component's rectangle is the background image's size; the
// window pans it inside its viewport.

#include <cstdint>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/campaign/CommissionMapPlayer.h"
#include "game/campaign/PlotMapPlayer.h"
#include "game/ui/UICtrlBase.h"

namespace game {

class PlotMap : public UISubCtrlBase {
public:
    engine::Image* imageBackground = nullptr;
    engine::RectTransform* mapPlayerTransform = nullptr;
    PlotMapPlayer* mapPlayer = nullptr;
    engine::GameObject* commissionPlayerTemplate = nullptr;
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
