#pragma once
// The stand-in art of the game's missing pictures, made from what their addresses name with
// the tables: no art ships with the client, so every picture a player sees is one of these.
//
// - Beads (Paths::BEAD_ROOT + a hero's token, the element fallbacks, the seal): a disc in the
//   element's colour with its own shape and glyph (火 ▲, 水 ●, 风 ◆, 光 ★, 暗 ⬢, 生 ✚), so
//   that the six read apart by hue, by shape and by glyph; an invalid element's bead is grey.
// - A hero's icon, head, card, banner, plot figure, tag and skeletal figure (by any of its
//   art columns, its figure's clip file, or clips named by its `sd` alone): its element's
//   colour, its quality's frame, the first glyph of its name; a monster the same in a darker
//   tone with a dark frame.
// - Items, currencies, equipment, packs: the first glyph of the name on the quality's colour.
// - Buildings and home-base objects: a building on its plot with its name (a plain one a
//   pole with its name on the banner; one of level 0 its staked-out site with the name on a
//   sign; a building's further looks with another roof and chimneys); trees, rocks, lamps,
//   clouds by their shape; surfaces flat (a grass patch, flagstones); the home base's marks
//   under Paths::WONDERLAND_ICON_ROOT ("UI/TitlePlate", "UI/Bubble", "UI/BuildSign",
//   "UI/RedDot", "UI/Mask", "UI/LevelUp"); the map editor's path node a disc its colours tint.
//   Maps and backgrounds: a ground, never black (the home base's strewn with tufts all over).
// - The battle's parts: the stand, board cells, the hint route's pieces (start, straight,
//   turn, end; drawn for a route leaving to the left, as the hint turns them) and finger,
//   element icons, and the effects under Paths::BATTLE_EFFECT_ART_ROOT (see there).
// An address it does not know gets the catalogue's plain panel.

#include <optional>
#include <string>

#include "engine/assets/StandIn.h"

namespace engine {
class AssetCatalogue;
}

namespace game {

class StandInArtMaker {
public:
    // Where the battle's effect pictures lie: "<root>Boom<n>.png" (a clear burst, element n),
    // "Hit<n>.png" (a hit flash), "Fly<n>.png" (a projectile), "Aim.png" and "AimSelf.png"
    // (the aim marks), "Cast.png", "Recover.png" (a heal's glow), "Combo.png" (the combo
    // burst), "Cell.png" and "CellDark.png" (board cells), "Block.png" (a sealed cell),
    // "Bar.png" (a bar's fill), "BarBack.png" (its frame).
    static constexpr const char* BATTLE_EFFECT_ART_ROOT = "Assets/Art/Gameplay/Effect/";

    // The stand-in of `address`, or nothing when it names nothing known.
    static std::optional<engine::StandInPicture> Make(const std::string& address);
    // Makes this the catalogue's stand-in maker.
    static void Install(engine::AssetCatalogue& catalogue);

    // The look of element `element` (1 to 6): its colour and glyph; a grey "?" otherwise.
    static engine::Color ElementColour(int element);
    static std::string ElementGlyph(int element);
    // The frame colour of quality `quality` (1 grey, 2 green, 3 blue, 4 purple, 5 gold, above red).
    static engine::Color QualityColour(int quality);
};

}  // namespace game
