#pragma once
// The battle's object templates and the loading steps that enter them before a battle scene
// opens. Every template the battle names is a template file under assets/Prefabs/Gameplay/
// (the scene, beads, blocks, overlays, clear effects, characters, numbers and effects), read by
// the template layer with the battle's components registered here. The templates that the
// battle-character table names, one per row (figures, their hit effects and projectiles), are
// each the one template file of their kind with the row's parts laid over it, served where no
// file of their own is stored. Pictures come from the catalogue: stand-ins where none is stored.

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetCatalogue.h"
#include "game/core/LoadManager.h"

namespace game {

class BattleAssets {
public:
    // The one template file of each kind the table-named templates are made from.
    static constexpr const char* FIGURE_PREFAB = "Assets/Prefabs/Gameplay/Battle/Figure.prefab";
    static constexpr const char* HIT_PREFAB = "Assets/Prefabs/Gameplay/Effects/Hit/Hit.prefab";
    static constexpr const char* FLY_PREFAB = "Assets/Prefabs/Gameplay/Effects/Fly.prefab";
    // Where a figure's clip file lies: its stand-in is drawn from this address, which names
    // the figure (its `sd`).
    static constexpr const char* FIGURE_SKELETON_ROOT = "Assets/Art/Avatar/Sd/";
    static std::string FigureSkeleton(std::string_view sd);

    // The battle's components for the template reader (idempotent).
    static void RegisterComponents();
    // The components, and the table-named templates served by `catalogue` (once per catalogue).
    static void RegisterTemplates(engine::AssetCatalogue& catalogue);
    static void RegisterTemplates();

    // The bead pictures a board may show: the seal, every deployed hero's token and hero
    // 1000's, the element defaults, those of `heroIds`, and the invalid-element pictures.
    static std::vector<std::string> BeadPictures(const std::vector<int32_t>& heroIds = {});
    // The board's steps: the templates' registration, the bead, block, overlay and clear-effect
    // templates, the bead pictures (BeadPictures) and the hint pictures.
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
