#include "game/campaign/PlotMap.h"

#include <string>

#include "game/campaign/StageLogic.h"
#include "game/config/PropCommissionLevel.h"
#include "game/config/PropPlotMap.h"
#include "game/config/PropStage.h"
#include "game/core/Paths.h"
#include "game/shop/ShopViews.h"

namespace game {

void PlotMap::Bind(ViewBinder& b) {
    b(imageBackground, "imageBackground");
    b(mapPlayerTransform, "mapPlayerTransform");
    b(mapPlayer, "mapPlayer");
    b(commissionPlayerTemplate, "commissionPlayerTemplate");
}

void PlotMap::InitializeMap() { commissionPlayers.Initialize(commissionPlayerTemplate); }

void PlotMap::ShowStagePlayer(bool shown) {
    if (mapPlayerTransform) mapPlayerTransform->GetGameObject().SetActive(shown);
}

void PlotMap::UpdateMap(int32_t id) {
    mapId = id;
    if (const PropPlotMap* map = PropPlotMap::Get(id); map && !map->image.empty())
        shopview::LoadInto(imageBackground, std::string(Paths::PLOT_MAP_ROOT) + map->image);
    const PropStage* current = PropStage::Get(StageLogic::Instance().GetCurrentStage());
    const bool here = current && current->map == id;
    ShowStagePlayer(here);
    if (here) {
        if (mapPlayerTransform)
            mapPlayerTransform->SetLocalPosition({static_cast<float>(current->x), static_cast<float>(current->y), 0});
        if (mapPlayer) mapPlayer->SetStage(current->id);
    }
    commissionPlayers.Rebuild(GetGameObject(), false, [id](const PropCommissionLevel& level) -> std::optional<engine::Vec2> {
        if (level.map != id) return std::nullopt;
        return engine::Vec2{static_cast<float>(level.x), static_cast<float>(level.y)};
    });
}

}  // namespace game
