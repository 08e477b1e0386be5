/*
 * Turns the address of a picture into a drawn replacement for it. The makers that take an address
 * or a stem test which root it lies under, cut it down to a file name or stem, and look that up in
 * the config tables or in small tables of their own. The row found supplies the name, quality or
 * element for a drawing maker, which stacks shapes in a StandInArt and hands it to Picture for its
 * pixel size. An empty optional means that the maker has no picture for that address.
 */
#pragma once
// What the stand-in picture makers share (inside the game's stand-in art only): the picture
// types, the colours, the person a picture shows and every maker, each defined in the file of
// its kind (StandInShapes, StandInLooks, StandInBattle, StandInRoutes).

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/StandIn.h"
#include "game/ui/StandInArtMaker.h"

namespace game {
struct PropDraw;
struct PropGoods;
struct PropHero;
struct PropMonster;
}  // namespace game

namespace game::standin {

using engine::Color;
using engine::Darker;
using engine::Lighter;
using engine::StandInArt;
using engine::StandInPicture;
using engine::Vec2;
using Box = std::vector<Vec2>;

inline constexpr Color kClear{0, 0, 0, 0};
inline constexpr Color kInk{0.08f, 0.08f, 0.12f, 1};

// clang-format off
inline constexpr Color kElementColours[7] = {{0.55f, 0.55f, 0.6f, 1},  {1.0f, 0.35f, 0.24f, 1}, {0.24f, 0.55f, 1.0f, 1},
                                             {0.27f, 0.78f, 0.39f, 1}, {1.0f, 0.82f, 0.25f, 1}, {0.55f, 0.31f, 0.86f, 1},
                                             {0.94f, 0.55f, 0.78f, 1}};
// clang-format on

inline constexpr const char* kElementGlyphs[7] = {"?", "火", "水", "风", "光", "暗", "生"};

// The defaults describe somebody with no element: index 0 in the element tables, whose glyph is
// "?".
struct Persona {
    std::string name;
    int element = 0;
    int quality = 1;
    bool monster = false;
};

// Figures picks the look from the root of the address, so one Persona can be drawn in several
// ways.
enum class Look {
    Icon,
    Head,
    Card,
    Banner,
    Figure,
    Tag
};

inline constexpr Color kRoute{1, 1, 1, 1};
// Half the side of the square about a bead's middle (its glyph's, and a margin) that the hint
// route leaves clear, as a fraction of the cell.
inline constexpr float kRouteClear = 0.26f;

bool Under(const std::string& address, const char* root);
std::string FileOf(const std::string& address);
std::string StemOf(const std::string& name);
// The order of the arguments matters when the column is empty: an empty column matches nothing.
bool SameFile(const std::string& column, const std::string& file);
std::string FirstGlyph(const std::string& text);
int TrailingNumber(const std::string& stem);
std::string Lower(std::string s);
float Luma(Color c);
Color InkOn(Color c);
// Gives 0 to 6, which keeps it within the seven entries of the element tables above.
int ElementOfWord(const std::string& word);
Box Rect(float x0, float y0, float x1, float y1);
Box Ellipse(float cx, float cy, float rx, float ry, int n = 28);
void ElementMark(StandInArt& art, int element, float size, Color colour);
void Ring(StandInArt& art, float outer, float inner, Color colour, Vec2 centre = {}, int segments = 28);
void Lock(StandInArt& art, Color colour, float s = 1);
// Takes the art by value, so a caller that has finished with it moves it in. The size is in whole
// units and is square unless given.
StandInPicture Picture(StandInArt art, int w = 100, int h = 100);
Persona OfHero(const PropHero& row);
Persona OfMonster(const PropMonster& row);
std::optional<Persona> HeroByArt(const std::string& file);
std::optional<Persona> BySd(const std::string& stem);
std::optional<Persona> FindPersona(const std::string& file);
StandInPicture PersonaArt(const Persona& who, Look look);
StandInPicture Bead(int element, bool invalid);
StandInPicture Seal();
StandInPicture ElementBadge(int element);
// Things passes true for `round` with currencies and experience, and leaves items, equipment and
// packs at the default.
StandInPicture Token(const std::string& kind, const std::string& name, int quality, bool round = false);
Color RoofOf(int id);
float FitGlyph(const std::string& text, float size, float room);
// `look` counts from 0 among the built appearances of one building; HomeBase works it out.
StandInPicture Building(const std::string& name, int id, bool simple = false, int look = 0);
StandInPicture BuildingSite(const std::string& name, int id);
StandInPicture Surface(const std::string& name, const std::string& stem);
std::optional<StandInPicture> HomeBaseMark(const std::string& stem);
StandInPicture HomeGround(Color grass);
StandInPicture WorldObject(const std::string& name, const std::string& stem);
StandInPicture Ground(const std::string& says, Color grass);
StandInPicture Backdrop(const std::string& says, Color sky);
StandInPicture Panel(const std::string& says, Color c, const std::string& glyph = {});
std::optional<StandInPicture> HintPiece(const std::string& stem);
std::optional<StandInPicture> BattleEffect(const std::string& stem);
std::optional<StandInPicture> BattleScreen(const std::string& stem);
StandInPicture Stand();
std::optional<StandInPicture> Beads(const std::string& file);
std::optional<StandInPicture> Figures(const std::string& address);
std::optional<StandInPicture> Things(const std::string& address);
std::optional<StandInPicture> HomeBase(const std::string& address);
StandInPicture PoolTab(const PropDraw& pool);
StandInPicture MonthCard(const std::string& name, int quality);
// `rank` starts at 1 for the cheapest pack.
StandInPicture CurrencyPack(const PropGoods& goods, int rank);
// Takes a pointer because Shop passes null when no pool owns the banner; PoolTab needs a real row.
StandInPicture PoolBanner(const PropDraw* pool);
std::optional<StandInPicture> Shop(const std::string& address);
std::optional<StandInPicture> ExploreMode(const std::string& stem);
std::optional<StandInPicture> Screens(const std::string& address);

}  // namespace game::standin
