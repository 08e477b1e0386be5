// Rules of the quest table (the record class is generated from Tables.schema).

#include "game/config/PropQuest.h"

#include <fmt/format.h>

#include "engine/text/Format.h"
#include "game/config/ConstQuest.h"
#include "game/config/PropBuilding.h"
#include "game/config/PropHero.h"
#include "game/config/PropStage.h"

namespace game {

// The goal text: `target` filled by the completion condition. A parameter that the row lacks
// leaves its placeholder as written, and a row it names that does not exist gives an empty
// name.
std::string PropQuest::TargetText() const {
    const auto& p = completeCondParam;
    std::vector<std::string> args;
    auto param = [&](size_t i) { return engine::ToText(p[i]); };
    switch (completeCond) {
        case ConstQuest::COMPLETE_COND_PASS_STAGE:
        case ConstQuest::COMPLETE_COND_PLAYER_LEVEL:
            if (p.size() > 0) args.push_back(param(0));
            break;
        case ConstQuest::COMPLETE_COND_NUM_HERO_LEVEL:
            for (size_t i = 0; i < p.size() && i < 2; ++i) args.push_back(param(i));
            break;
        case ConstQuest::COMPLETE_COND_HERO_LEVEL:
            if (p.size() > 0) {
                const PropHero* hero = PropHero::Get(p[0]);
                args.push_back(hero ? hero->name : std::string());
            }
            if (p.size() > 1) args.push_back(param(1));
            break;
        case ConstQuest::COMPLETE_COND_PLOT_STAGE:
            if (p.size() > 0) {
                const PropStage* stage = PropStage::Get(p[0]);
                args.push_back(stage ? fmt::format("{}-{}", stage->chapter, stage->number) : std::string());
            }
            break;
        case ConstQuest::COMPLETE_COND_BUILDING_LEVEL:
            if (p.size() > 0) {
                const PropBuilding* building = PropBuilding::Get(p[0]);
                args.push_back(building ? building->name : std::string());
            }
            if (p.size() > 1) args.push_back(param(1));
            break;
        default: return target;
    }
    return engine::CompositeFormat(target, args);
}

}  // namespace game
