/*
 * Fills the engine's global component registry with the row, grid and figure types that explore
 * templates refer to. Most lists go in as a cell and grid pair through RegisterRows, while types
 * that need their own reading of the template JSON register a reader lambda. A reader runs when a
 * template is read, so it can resolve references to other objects of that template.
 */
#include "game/explore/ExploreComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/campaign/CampaignRegister.h"
#include "game/explore/UIExplore.h"
#include "game/explore/SdFigure.h"
#include "game/explore/UIChallenge.h"
#include "game/explore/UIChallengeMap.h"
#include "game/explore/UIComboChallenge.h"
#include "game/explore/UIDungeonStage.h"
#include "game/explore/UIFormLesson.h"
#include "game/explore/UIMission.h"
#include "game/explore/UIMissionStart.h"
#include "game/explore/UITrain.h"
#include "game/explore/UITrainCombat.h"
#include "game/explore/UITrial.h"
#include "game/shop/AchievementTaskCell.h"
#include "game/shop/ShopViews.h"
#include "game/ui/BoundCell.h"
#include "game/ui/UIWidgets.h"

namespace game {

namespace {

// Keeps a row type and the grid that lists it together. The cell comes first in the argument list,
// and each of the two goes through a different registration helper.
template <class Cell, class Grid>
void RegisterRows() {
    RegisterBoundComponent<Cell>();
    RegisterCellGridComponent<Grid>();
}

}  // namespace

void RegisterExploreWindowParts() {
    // The lambda runs as the initializer of a function-local static, so the first call registers
    // everything and later calls skip it. The returned true only gives the static a value to hold.
    static const bool registered = [] {
        auto& registry = engine::ComponentRegistry::Global();
        RegisterRows<LessonCell, LessonGridView>();
        RegisterRows<ComboRewardCell, ComboRewardGridView>();
        RegisterRows<TrialStageCell, TrialStageGridView>();
        RegisterRows<TrialRankCell, TrialRankGridView>();
        RegisterRows<ChallengeStageRankCell, ChallengeStageRankGridView>();
        RegisterRows<DungeonCell, DungeonGridView>();
        RegisterRows<DungeonStageCell, DungeonStageGridView>();
        RegisterRows<DungeonStoneCell, DungeonStoneGridView>();
        RegisterRows<CombatRankCell, CombatRankGridView>();
        RegisterRows<MissionHeroCell, MissionHeroGridView>();
        RegisterRows<MissionSendHeroCell, MissionSendHeroGridView>();
        RegisterRows<MissionElementCell, MissionElementGridView>();
        RegisterRows<ChallengeMapPieceCell, ChallengeMapPieceGridView>();
        RegisterRows<TrainCell, TrainGridView>();
        // Registered without RegisterRows because its grid needs the custom reader that follows.
        RegisterBoundComponent<MissionCell>();
        // Mission rows switch their list's scrolling back on when they start a mission.
        registry.Register<MissionGridView>("MissionGridView",
                                           [](MissionGridView& grid, const engine::Json& j, engine::TemplateReader& reader) {
                                               // Runs before scrollRect is used below, so whatever
                                               // the shared reader sets there reaches the row.
                                               ReadRecycledScrollList(grid, j, reader);
                                               engine::GameObject* row =
                                                   reader.ResolveObject(engine::TemplateReader::String(j, "cellTemplate"));
                                               // Null when the template names no row object or that
                                               // object has no MissionCell. The grid then gets an
                                               // empty reference and the scroll view is not passed
                                               // on.
                                               MissionCell* cell = row ? row->GetComponent<MissionCell>() : nullptr;
                                               grid.cell = engine::Ref<MissionCell>(cell);
                                               if (cell) cell->listScroll = grid.scrollRect;
                                           });
        RegisterBoundComponent<ChallengeMapLocation>();
        RegisterBoundComponent<ChallengeMapPiece>();
        // The reader is empty because the figure takes nothing from the template; registering it
        // only makes its name known.
        registry.Register<SdFigure>("SdFigure", [](SdFigure&, const engine::Json&, engine::TemplateReader&) {});
        // The quest list's achievement rows: the shop's plain list of its cells.
        RegisterBoundComponent<AchievementTaskCell>();
        // The reward of the main quest's toast.
        RegisterBoundComponent<ShopRewardCell>();
        registry.Register<AchievementTaskGridView>(
            "AchievementTaskGridView", [](AchievementTaskGridView& list, const engine::Json& j, engine::TemplateReader& reader) {
                list.cellTemplate = RefTo<engine::GameObject>(j, "cellTemplate", reader);
            });
        return true;
    }();
    (void)registered;
}

// There is no once-guard at this level: both registrations are called each time, the explore one
// before the campaign's.
void ExploreTemplateParts::RegisterTemplateParts() {
    RegisterExploreComponents();
    CampaignRegister::RegisterComponents();
}

}  // namespace game
