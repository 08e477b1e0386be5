/*
 * Tells the template reader how to make the battle flow's cells and grids. Each cell type is
 * registered under its name with a function that fills the cell's Ref fields from the template's
 * JSON, and each grid type is registered together with its cell type. The whole sequence is the
 * initialiser of one static flag, so the first call does the work and later calls return at once.
 */
#include "game/battleflow/BattleFlowRegister.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateReader.h"
#include "game/battleflow/BattleFlowCells.h"
#include "game/hero/HeroCard.h"
#include "game/hero/HeroWidgets.h"
#include "game/playerui/CellGridView.h"
#include "game/ui/UIWidgets.h"

namespace game {

void RegisterBattleFlowComponents() {
    // The language runs the initialiser of a local static once, even if calls overlap; the lambda
    // returns true just to give the flag a value.
    static const bool registered = [] {
        using TR = engine::TemplateReader;
        using engine::Json;
        auto& r = engine::ComponentRegistry::Global();
        // The setup's cells show the hero card of the hero windows.
        RegisterHeroComponents();
        // The cells name their parts by path; "button" is the cell's click target.
        r.Register<TeamHeroCell>("TeamHeroCell", [](TeamHeroCell& c, const Json& j, TR& reader) {
            // The cell classes here do not declare button themselves: it comes from their base,
            // yet each reader has to fill it.
            c.button = RefTo<engine::Button>(j, "button", reader);
            c.teamState = RefTo<CompositeStateHolder>(j, "teamState", reader);
            c.posState = RefTo<CompositeStateHolder>(j, "posState", reader);
            c.usageState = RefTo<CompositeStateHolder>(j, "usageState", reader);
            c.heroCard = RefTo<HeroCard>(j, "heroCard", reader);
            c.imageCover = RefTo<engine::Image>(j, "imageCover", reader);
            c.empty = RefTo<engine::GameObject>(j, "empty", reader);
        });
        // The JSON keys equal the field names, so a part renamed in the class or in a template
        // must be renamed on the other side too. A new Ref field needs a line here and one in the
        // cell's RemapReferences.
        r.Register<AssistPlayerCell>("AssistPlayerCell", [](AssistPlayerCell& c, const Json& j, TR& reader) {
            c.button = RefTo<engine::Button>(j, "button", reader);
            c.selectState = RefTo<CompositeStateHolder>(j, "selectState", reader);
            c.elementState = RefTo<CompositeStateHolder>(j, "elementState", reader);
            c.qualityState = RefTo<CompositeStateHolder>(j, "qualityState", reader);
            c.posState = RefTo<CompositeStateHolder>(j, "posState", reader);
            c.usageState = RefTo<CompositeStateHolder>(j, "usageState", reader);
            c.imageHead = RefTo<engine::Image>(j, "imageHead", reader);
            c.textLevel = RefTo<engine::Label>(j, "textLevel", reader);
            c.textName = RefTo<engine::Label>(j, "textName", reader);
            c.buttonAddFriend = RefTo<engine::Button>(j, "buttonAddFriend", reader);
            c.textFriendPoint = RefTo<engine::Label>(j, "textFriendPoint", reader);
        });
        r.Register<AssistHeroCell>("AssistHeroCell", [](AssistHeroCell& c, const Json& j, TR& reader) {
            c.button = RefTo<engine::Button>(j, "button", reader);
            c.avatarState = RefTo<CompositeStateHolder>(j, "avatarState", reader);
            c.imageAvatar = RefTo<engine::Image>(j, "imageAvatar", reader);
        });
        // Grid and cell type must pair up as in the DecorateViewElement overloads, which build the
        // same grids in code.
        RegisterCellGridComponent<TeamHeroGridView, TeamHeroCell>();
        RegisterCellGridComponent<AssistPlayerGridView, AssistPlayerCell>();
        RegisterCellGridComponent<AssistHeroGridView, AssistHeroCell>();
        return true;
    }();
    (void)registered;
}

}  // namespace game
