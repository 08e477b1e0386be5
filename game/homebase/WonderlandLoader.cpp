/*
 * Reads the map text, parses it and checks it twice before moving it into WonderlandLogic. The
 * first check decides whether the map can be used, the second, stricter one only logs, and nothing
 * is stored until the first has passed.
 */
#include "game/homebase/WonderlandLoader.h"

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Log.h"
#include "game/config/ConstWonderland.h"
#include "game/config/PropBuilding.h"
#include "game/config/PropWonderlandObject.h"
#include "game/homebase/WonderlandLogic.h"

namespace game {

std::string WonderlandLoader::Validate(const MapData& map, MapCheck check) {
    return ValidateMapData(
        map,
        [](int32_t type, int32_t id) {
            // Buildings are looked up in their own table; ids of every other type are looked up in
            // the object table.
            if (type == ConstWonderland::WOBJ_TYPE_BUILDING) return PropBuilding::Get(id) != nullptr;
            const PropWonderlandObject* row = PropWonderlandObject::Get(id);
            return row != nullptr;
        },
        check);
}

engine::Task<bool> WonderlandLoader::Load() {
    std::shared_ptr<const engine::TextAsset> asset;
    try {
        asset = co_await engine::AssetCatalogue::Current().LoadText(MAP_ADDRESS);
    } catch (const std::exception& e) {
        engine::LogError("home-base map {}: {}", MAP_ADDRESS, e.what());
        co_return false;
    }
    std::string error;
    // The parser's reason goes into error, while an asset that came back null is reported as "no
    // text".
    auto map = asset ? ReadMapData(asset->text, &error) : std::nullopt;
    if (!map) {
        engine::LogError("home-base map {}: {}", MAP_ADDRESS, asset ? error : "no text");
        co_return false;
    }
    if (auto fault = Validate(*map); !fault.empty()) {
        engine::LogError("home-base map {}: {}", MAP_ADDRESS, fault);
        co_return false;
    }
    if (auto fault = Validate(*map, MapCheck::Full); !fault.empty())
        engine::LogWarning("home-base map {}: {}", MAP_ADDRESS, fault);
    WonderlandLogic::Instance().mapData = std::move(*map);
    co_return true;
}

}  // namespace game
