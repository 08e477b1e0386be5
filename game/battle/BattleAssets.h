#pragma once
// The battle's object templates and the loading steps that enter them before a battle scene
// opens. No art ships: every template the battle names is built here in code and registered
// with the asset catalogue under its address (the scene, beads, blocks, numbers, effects, skill
// heads, and per element and battle-character table row the overlays, clear effects, figures,
// hit effects and projectiles); pictures come from the catalogue, placeholders where none is
// stored.

#include "engine/assets/AssetCatalogue.h"
#include "game/core/LoadManager.h"

namespace game {

class BattleAssets {
public:
    // Registers every template with `catalogue`; the table-named ones for the rows loaded by
    // then. Registering again replaces the builders with equal ones.
    static void RegisterTemplates(engine::AssetCatalogue& catalogue);
    static void RegisterTemplates();

    // The board's steps: the templates' registration, the bead, block, overlay and clear-effect
    // templates, the bead pictures of hero 1000 and the default heroes and of `heroIds`, the
    // sealed and invalid-element pictures, and the hint pictures.
    static void AddBoardLoaders(LoaderList& loaders, const std::vector<int32_t>& heroIds = {});
    // The battle field's steps: the character, number and effect templates, the element icons
    // and the stand picture.
    static void AddBattleFieldLoaders(LoaderList& loaders);
};

// A loading step that registers the battle's templates (the tables are loaded by then).
class BattleTemplateLoader : public BaseLoader {
public:
    engine::Task<bool> Load() override;
    int32_t GetCost() override { return 1; }
};

}  // namespace game
