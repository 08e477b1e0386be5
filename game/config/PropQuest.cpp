// Rules of the quest table (the record class is generated from Tables.schema).

#include "game/config/PropQuest.h"

#include <fmt/format.h>

#include "engine/text/Format.h"
#include "game/config/ConstQuest.h"
#include "game/config/PropBuilding.h"
#include "game/config/PropHero.h"
#include "game/config/PropStage.h"
#include "game/config/RuleHelpers.h"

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
        case ConstQuest::COMPLETE_COND_BUILDING_LEVEL:
            // {0} the name of the hero or building named by p0, {1} the level p1.
            if (p.size() > 0) args.push_back(completeCond == ConstQuest::COMPLETE_COND_HERO_LEVEL ? NameOf<PropHero>(p[0]) : NameOf<PropBuilding>(p[0]));
            if (p.size() > 1) args.push_back(param(1));
            break;
        case ConstQuest::COMPLETE_COND_PLOT_STAGE:
            if (p.size() > 0) {
                const PropStage* stage = PropStage::Get(p[0]);
                args.push_back(stage ? fmt::format("{}-{}", stage->chapter, stage->number) : std::string());
            }
            break;
        default: return target;
    }
    return engine::CompositeFormat(target, args);
}

}  // namespace game
