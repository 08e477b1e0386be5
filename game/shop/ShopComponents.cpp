/*
 * Makes the shop's cells, lists and draw widgets known to the engine as components that a window
 * template can name. Cells and panels go through RegisterBoundComponent and lists through
 * RegisterListComponent, while the draw widgets go straight into the global ComponentRegistry, two
 * of them with a reader that fills their fields from the template's JSON. RegisterShopFeatures
 * runs this before it registers the ports and badge nodes.
 */
#include "game/shop/ShopFeatures.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateReader.h"
#include "game/shop/AchievementTaskCell.h"
#include "game/shop/UIAddEnergy.h"
#include "game/shop/UIBattlePass.h"
#include "game/shop/UIDraw.h"
#include "game/shop/UISevenDays.h"
#include "game/shop/UIStore.h"
#include "game/ui/UIWidgets.h"

namespace game {

void RegisterShopComponents() {
    // The cells and panels that declare their elements.
    RegisterBoundComponent<StoreItemCell>();
    RegisterBoundComponent<StorePackCell>();
    RegisterBoundComponent<ChargeGoodsCell>();
    RegisterBoundComponent<BattlePassRewardIcon>();
    RegisterBoundComponent<BattlePassRewardInfo>();
    RegisterBoundComponent<BattlePassRewardCell>();
    RegisterBoundComponent<BattlePassTaskCell>();
    RegisterBoundComponent<AddEnergyMethodCell>();
    RegisterBoundComponent<AchievementTaskCell>();
    RegisterBoundComponent<SevenLoginReward>();
    RegisterBoundComponent<Card>();
    // The lists.
    RegisterListComponent<StoreItemGridView>();
    RegisterListComponent<StorePackGridView>();
    RegisterListComponent<ChargeGoodsGridView>();
    RegisterListComponent<BattlePassRewardGridView>();
    RegisterListComponent<BattlePassTaskGridView>();
    RegisterListComponent<AddEnergyMethodGridView>();
    RegisterListComponent<AchievementTaskGridView>();

    // The initialiser of a function-local static runs once per process, so a repeated call does
    // not register the three draw widgets again. The value itself carries nothing.
    static const bool registered = [] {
        using TR = engine::TemplateReader;
        auto& registry = engine::ComponentRegistry::Global();
        // The draw types' wheel: "scroller", "cellSize" and the positioned view's parameters.
        registry.Register<DrawPoolScrollView>("DrawPoolScrollView", [](DrawPoolScrollView& view, const engine::Json& j,
                                                                       TR& reader) {
            ReadPositionedCellView(view, j, reader);
            view.scroller = RefTo<Scroller>(j, "scroller", reader);
            // The view's present size is passed as the fallback, so a template without "cellSize"
            // keeps it.
            view.SetCellSize(TR::Float(j, "cellSize", view.CellSize()));
        });
        // "image", "selectState", "button" (paths).
        registry.Register<DrawPoolCell>("DrawPoolCell", [](DrawPoolCell& cell, const engine::Json& j, TR& reader) {
            cell.image = RefTo<engine::Image>(j, "image", reader);
            cell.selectState = RefTo<CompositeStateHolder>(j, "selectState", reader);
            cell.button = RefTo<engine::Button>(j, "button", reader);
        });
        // Registered without a reader, so no field is filled from the template here.
        registry.Register<DrawCircleControl>("DrawCircleControl");
        return true;
    }();
    (void)registered;
}

}  // namespace game
