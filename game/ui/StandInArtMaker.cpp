/*
 * Chooses a drawn picture for an art address and supplies the colours and glyphs of elements and
 * qualities. Install hands Make to the asset catalogue, which can then ask it for a picture by
 * address. Make goes from particular folders to broader groups, and the first match decides; an
 * empty result means that nothing could be drawn.
 */
#include "game/ui/StandInArtMaker.h"

#include "game/ui/StandInParts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "engine/assets/AssetCatalogue.h"
#include "engine/scene/TemplateReader.h"
#include "engine/text/Json.h"
#include "engine/text/TextMeasurer.h"
#include "engine/text/Utf.h"
#include "game/config/PropBuilding.h"
#include "game/config/PropBuildingAppearance.h"
#include "game/config/PropCharacter.h"
#include "game/config/PropCurrency.h"
#include "game/config/ConstStore.h"
#include "game/config/PropDraw.h"
#include "game/config/PropDrawType.h"
#include "game/config/PropDungeon.h"
#include "game/config/PropElement.h"
#include "game/config/PropEquip.h"
#include "game/config/PropGoods.h"
#include "game/config/PropHero.h"
#include "game/config/PropItem.h"
#include "game/config/PropMonster.h"
#include "game/config/PropStorePack.h"
#include "game/config/PropTrain.h"
#include "game/config/ConstWonderland.h"
#include "game/config/PropWonderlandObject.h"
#include "game/core/Paths.h"

namespace game {

using namespace standin;

// The range test comes first because the number also indexes the fixed table. Inside 1 to 6 the
// config row's colour wins, and the table serves when there is no row or its colour does not
// parse.
engine::Color StandInArtMaker::ElementColour(int element) {
    if (element < 1 || element > 6) return kElementColours[0];
    if (const PropElement* row = PropElement::Get(element))
        if (auto colour = engine::TemplateReader::ParseColour(engine::Json(row->color))) return *colour;
    return kElementColours[element];
}

// Uses just the first glyph of the configured name; a missing row or an empty name falls back to
// the table.
std::string StandInArtMaker::ElementGlyph(int element) {
    if (element < 1 || element > 6) return kElementGlyphs[0];
    if (const PropElement* row = PropElement::Get(element); row && !row->name.empty()) return FirstGlyph(row->name);
    return kElementGlyphs[element];
}

// Qualities count from 1 and the table from 0; out-of-range values take the nearest end, so 0
// reads as 1 and 9 as 6.
engine::Color StandInArtMaker::QualityColour(int quality) {
    // clang-format off
    static constexpr Color kQualities[] = {{0.6f, 0.6f, 0.62f, 1}, {0.3f, 0.7f, 0.3f, 1}, {0.3f, 0.5f, 0.9f, 1},
                                           {0.62f, 0.32f, 0.85f, 1}, {0.92f, 0.7f, 0.2f, 1}, {0.9f, 0.28f, 0.25f, 1}};
    // clang-format on
    return kQualities[std::clamp(quality, 1, 6) - 1];
}

std::optional<engine::StandInPicture> StandInArtMaker::Make(const std::string& address) {
    const std::string file = FileOf(address);
    if (Under(address, Paths::BEAD_ROOT)) return Beads(file);
    if (Under(address, Paths::BATTLE_ELEMENT_ROOT)) {
        // A file named by a config row gets that row's badge; failing that, an element word in the
        // file name decides. An unknown file ends here with no picture and does not reach the
        // later groups.
        for (const auto& [id, row] : PropElement::GetData())
            if (SameFile(row->icon, file) || SameFile(row->image, file)) return ElementBadge(id);
        if (const int element = ElementOfWord(StemOf(file))) return ElementBadge(element);
        return std::nullopt;
    }
    if (Under(address, "Assets/Art/Gameplay/Hint/")) return HintPiece(StemOf(file));
    if (Under(address, BATTLE_EFFECT_ART_ROOT)) return BattleEffect(StemOf(file));
    if (Under(address, BATTLE_SCREEN_ART_ROOT)) return BattleScreen(StemOf(file));
    if (address == "Assets/Art/Gameplay/stand.png") return Stand();
    // The pools' tabs lie among the heroes' art but show a pool.
    if (auto p = Shop(address)) return p;
    if (auto p = Figures(address)) return p;
    if (auto p = Things(address)) return p;
    if (auto p = HomeBase(address)) return p;
    // Asked last, so its answer is final, whether or not it has a picture.
    return Screens(address);
}

void StandInArtMaker::Install(engine::AssetCatalogue& catalogue) { catalogue.SetStandInMaker(&StandInArtMaker::Make); }

}  // namespace game
