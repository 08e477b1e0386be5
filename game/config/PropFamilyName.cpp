// Rules of the name tables (the record class is generated from Tables.schema).

#include "game/config/PropFamilyName.h"

#include "game/config/PropGivenName.h"
#include "game/config/RuleHelpers.h"

namespace game {
namespace {

template <class Row>
std::string DrawName(engine::Random& random) {
    auto picked = PickByWeight(
        Row::GetData(), [](const auto& entry) { return entry.second->weight; }, 0, random);
    return picked ? picked->second->name : std::string();
}

}  // namespace

// One family name and one given name, each drawn by weight in map order, joined without a
// space. A table without a row of positive weight adds nothing.
std::string PropFamilyName::RandomName(engine::Random& random) {
    std::string family = DrawName<PropFamilyName>(random);
    return family + DrawName<PropGivenName>(random);
}

}  // namespace game
