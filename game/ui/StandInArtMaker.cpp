#include "game/ui/StandInArtMaker.h"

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

namespace {

using engine::Color;
using engine::Darker;
using engine::Lighter;
using engine::StandInArt;
using engine::StandInPicture;
using engine::Vec2;
using Box = std::vector<Vec2>;

constexpr Color kClear{0, 0, 0, 0};
constexpr Color kInk{0.08f, 0.08f, 0.12f, 1};

// ---- names --------------------------------------------------------------------------------

bool Under(const std::string& address, const char* root) { return address.rfind(root, 0) == 0; }

std::string FileOf(const std::string& address) {
    const size_t slash = address.find_last_of('/');
    return slash == std::string::npos ? address : address.substr(slash + 1);
}

std::string StemOf(const std::string& name) {
    const std::string file = FileOf(name);
    const size_t dot = file.find_last_of('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

// Equal as file names: with or without the extension on either side.
bool SameFile(const std::string& column, const std::string& file) {
    return !column.empty() && (column == file || StemOf(column) == StemOf(file));
}

std::string FirstGlyph(const std::string& text) {
    const std::u32string points = engine::DecodeUtf8(text);
    return points.empty() ? std::string() : engine::EncodeUtf8(points.substr(0, 1));
}

// The number a stem ends with ("Head1004" → 1004), or -1.
int TrailingNumber(const std::string& stem) {
    size_t end = stem.size();
    while (end > 0 && std::isdigit(static_cast<unsigned char>(stem[end - 1]))) --end;
    if (end == stem.size() || stem.size() - end > 9) return -1;
    return std::stoi(stem.substr(end));
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// ---- colours ------------------------------------------------------------------------------

constexpr Color kElementColours[7] = {{0.55f, 0.55f, 0.6f, 1},  {1.0f, 0.35f, 0.24f, 1}, {0.24f, 0.55f, 1.0f, 1},
                                      {0.27f, 0.78f, 0.39f, 1}, {1.0f, 0.82f, 0.25f, 1}, {0.55f, 0.31f, 0.86f, 1},
                                      {0.94f, 0.55f, 0.78f, 1}};
const char* const kElementGlyphs[7] = {"?", "火", "水", "风", "光", "暗", "生"};

float Luma(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// Text that reads on `c`.
Color InkOn(Color c) { return Luma(c) > 0.62f ? Darker(c, 0.78f) : Color::White(); }

int ElementOfWord(const std::string& word) {
    const std::string w = Lower(word);
    static const std::pair<const char*, int> words[] = {{"fire", 1}, {"water", 2}, {"wind", 3}, {"wood", 3},
                                                        {"light", 4}, {"dark", 5}, {"life", 6}};
    for (const auto& [name, element] : words)
        if (w.find(name) != std::string::npos) return element;
    return 0;
}

// ---- shapes -------------------------------------------------------------------------------

Box Rect(float x0, float y0, float x1, float y1) { return StandInArt::Box(x0, y0, x1, y1); }

// An ellipse over the slot (not kept square).
Box Ellipse(float cx, float cy, float rx, float ry, int n = 28) {
    Box points;
    for (int i = 0; i < n; ++i) {
        const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
        points.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return points;
}

// The element's own mark, in the centred square, about `size` across.
void ElementMark(StandInArt& art, int element, float size, Color colour) {
    const float r = size / 2;
    switch (element) {
        case 1: art.Polygon(3, r * 1.05f, colour, 90, {0, -r * 0.12f}); break;  // a flame's triangle
        case 2:  // a drop
            art.Circle(r * 0.66f, colour, {0, -r * 0.25f});
            art.Add({{0, r * 1.0f}, {-r * 0.6f, -r * 0.1f}, {r * 0.6f, -r * 0.1f}}, colour, true);
            break;
        case 3: art.Polygon(4, r, colour, 90); break;  // a diamond
        case 4: art.Star(5, r * 1.1f, r * 0.47f, colour); break;
        case 5: art.Polygon(6, r * 0.92f, colour, 0); break;  // a hexagon, flat at top
        case 6:  // a cross
            art.Add(Rect(-r * 0.3f, -r, r * 0.3f, r), colour, true);
            art.Add(Rect(-r, -r * 0.3f, r, r * 0.3f), colour, true);
            break;
        default: art.Circle(r * 0.6f, colour); break;
    }
}

// A ring between radii `inner` and `outer` about `centre`, in the centred square: quads, each
// convex, round the circle.
void Ring(StandInArt& art, float outer, float inner, Color colour, Vec2 centre = {}, int segments = 28) {
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2 * std::numbers::pi_v<float> * static_cast<float>(i + 1) / static_cast<float>(segments);
        const Vec2 d0{std::cos(a0), std::sin(a0)}, d1{std::cos(a1), std::sin(a1)};
        art.Add({centre + d0 * inner, centre + d0 * outer, centre + d1 * outer, centre + d1 * inner}, colour, true);
    }
}

void Lock(StandInArt& art, Color colour, float s = 1) {
    art.Add(Rect(-0.2f * s, -0.26f * s, 0.2f * s, 0.04f * s), colour, true);
    art.Add(Rect(-0.15f * s, 0.04f * s, -0.09f * s, 0.22f * s), colour, true);
    art.Add(Rect(0.09f * s, 0.04f * s, 0.15f * s, 0.22f * s), colour, true);
    art.Add(Rect(-0.15f * s, 0.18f * s, 0.15f * s, 0.24f * s), colour, true);
}

StandInPicture Picture(StandInArt art, int w = 100, int h = 100) { return {std::move(art), w, h}; }

// ---- who a picture shows ------------------------------------------------------------------

struct Persona {
    std::string name;
    int element = 0;
    int quality = 1;
    bool monster = false;
};

Persona OfHero(const PropHero& row) { return {row.name, row.element, row.quality, false}; }
Persona OfMonster(const PropMonster& row) { return {row.name, row.element, 1, true}; }

std::optional<Persona> HeroByArt(const std::string& file) {
    for (const auto& [id, row] : PropHero::GetData())
        for (const std::string* column : {&row->bigImage, &row->card, &row->image, &row->iconList, &row->iconTeam,
                                          &row->head, &row->token, &row->figure})
            if (SameFile(*column, file)) return OfHero(*row);
    return std::nullopt;
}

// A figure by its skeleton's or template's name: a battle character's `sd`, a monster's `sd`.
std::optional<Persona> BySd(const std::string& stem) {
    for (const auto& [id, row] : PropMonster::GetData())
        if (SameFile(row->sd, stem)) return OfMonster(*row);
    for (const auto& [cid, character] : PropCharacter::GetData()) {
        if (!SameFile(character->sd, stem)) continue;
        for (const auto& [id, row] : PropHero::GetData())
            if (row->character == cid) return OfHero(*row);
        for (const auto& [id, row] : PropMonster::GetData())
            if (row->character == cid) return OfMonster(*row);
        return Persona{character->name, 0, 1, false};
    }
    return std::nullopt;
}

std::optional<Persona> FindPersona(const std::string& file) {
    if (auto p = HeroByArt(file)) return p;
    if (auto p = BySd(StemOf(file))) return p;
    const int number = TrailingNumber(StemOf(file));
    if (number < 0) return std::nullopt;
    if (const PropHero* hero = PropHero::Get(number)) return OfHero(*hero);
    if (const PropMonster* monster = PropMonster::Get(number)) return OfMonster(*monster);
    return std::nullopt;
}

// ---- looks ----------------------------------------------------------------------------------

enum class Look { Icon, Head, Card, Banner, Figure, Tag };

StandInPicture PersonaArt(const Persona& who, Look look) {
    Color c = StandInArtMaker::ElementColour(who.element);
    if (who.monster) c = Darker(c, 0.3f);
    const Color frame = who.monster ? Color(0.35f, 0.08f, 0.1f, 1) : StandInArtMaker::QualityColour(who.quality);
    const std::string glyph = FirstGlyph(who.name);
    StandInArt art;
    art.says = std::string(who.monster ? "monster " : "hero ") + who.name;
    art.base = c;
    switch (look) {
        case Look::Icon:
        case Look::Head:
            art.Fill(Darker(c, 0.3f)).Add(Rect(-0.5f, -0.05f, 0.5f, 0.5f), Lighter(c, 0.1f));
            if (look == Look::Head) art.Circle(0.32f, c, {0, 0.02f});
            art.Frame(0.08f, frame).Glyph(glyph, InkOn(look == Look::Head ? c : Lighter(c, 0.1f)), 0.52f);
            return Picture(std::move(art));
        case Look::Card:
            art.Fill(Darker(c, 0.25f)).Add(Rect(-0.5f, 0.0f, 0.5f, 0.5f), c);
            // A bust: shoulders and head, so the card reads as someone.
            art.Add(Ellipse(0, 0.2f, 0.2f, 0.14f), Darker(c, 0.45f));
            art.Add({{-0.34f, -0.18f}, {0.34f, -0.18f}, {0.2f, 0.06f}, {-0.2f, 0.06f}}, Darker(c, 0.45f));
            art.Frame(0.06f, frame).Glyph(glyph, InkOn(Darker(c, 0.25f)), 0.5f, {0, -0.32f});
            return Picture(std::move(art), 200, 300);
        case Look::Banner:
            art.Fill(Darker(c, 0.2f)).Add(Rect(-0.5f, -0.5f, -0.1f, 0.5f), c);
            art.Add(Ellipse(-0.3f, 0.18f, 0.07f, 0.16f), Darker(c, 0.45f));
            art.Add({{-0.42f, -0.5f}, {-0.18f, -0.5f}, {-0.24f, 0.0f}, {-0.36f, 0.0f}}, Darker(c, 0.45f));
            art.Frame(0.04f, frame).Glyph(who.name, InkOn(Darker(c, 0.2f)), 0.42f, {0.12f, 0});
            return Picture(std::move(art), 600, 200);
        case Look::Tag:
            art.Add({{-0.5f, -0.3f}, {0.4f, -0.3f}, {0.5f, 0}, {0.4f, 0.3f}, {-0.5f, 0.3f}}, c)
                .Glyph(who.name, InkOn(c), 0.44f);
            return Picture(std::move(art), 240, 100);
        case Look::Figure: {
            // A standing figure with no ground behind it: shadow, outline, body, head, a belt
            // in the quality's colour, the name's glyph on the chest.
            const Color outline = Darker(c, 0.6f);
            const Color body = who.monster ? c : Lighter(c, 0.05f);
            art.Add(Ellipse(0, -0.47f, 0.36f, 0.04f), Color(0, 0, 0, 0.3f));
            art.Add({{-0.33f, -0.48f}, {0.33f, -0.48f}, {0.23f, 0.17f}, {-0.23f, 0.17f}}, outline);
            art.Add(Ellipse(0, 0.31f, 0.2f, 0.15f), outline);
            art.Add({{-0.3f, -0.46f}, {0.3f, -0.46f}, {0.21f, 0.15f}, {-0.21f, 0.15f}}, body);
            art.Add(Ellipse(0, 0.31f, 0.18f, 0.135f), Lighter(body, 0.12f));
            if (who.monster) {
                art.Add({{-0.16f, 0.38f}, {-0.1f, 0.43f}, {-0.2f, 0.5f}}, outline);
                art.Add({{0.16f, 0.38f}, {0.1f, 0.43f}, {0.2f, 0.5f}}, outline);
            }
            art.Add(Rect(-0.26f, -0.2f, 0.26f, -0.13f), frame);
            art.Glyph(glyph, InkOn(body), 0.5f, {0, -0.02f});
            return Picture(std::move(art), 160, 220);
        }
    }
    return Picture(std::move(art));
}

StandInPicture Bead(int element, bool invalid) {
    Color c = StandInArtMaker::ElementColour(element);
    if (invalid) c = Color(0.5f, 0.5f, 0.52f, 1);
    StandInArt art;
    art.says = std::string("bead ") + StandInArtMaker::ElementGlyph(element) + (invalid ? " (invalid)" : "");
    art.base = c;
    art.Circle(0.48f, Darker(c, 0.5f)).Circle(0.43f, c).Circle(0.1f, Lighter(c, 0.55f).WithAlpha(0.8f), {-0.2f, 0.2f});
    ElementMark(art, element, 0.56f, Lighter(c, 0.5f));
    art.Glyph(StandInArtMaker::ElementGlyph(element), Darker(c, 0.75f), 0.4f, {0, -0.02f});
    return Picture(std::move(art));
}

StandInPicture Seal() {
    const Color c{0.42f, 0.43f, 0.46f, 1};
    StandInArt art;
    art.says = "sealed cell";
    art.base = c;
    art.Fill(Darker(c, 0.3f)).Add(Rect(-0.44f, -0.44f, 0.44f, 0.44f), c);
    Lock(art, Lighter(c, 0.55f), 1.3f);
    return Picture(std::move(art));
}

StandInPicture ElementBadge(int element) {
    const Color c = StandInArtMaker::ElementColour(element);
    StandInArt art;
    art.says = std::string("element ") + StandInArtMaker::ElementGlyph(element);
    art.base = c;
    art.Circle(0.5f, Darker(c, 0.55f)).Circle(0.42f, c).Glyph(StandInArtMaker::ElementGlyph(element), InkOn(c), 0.62f);
    return Picture(std::move(art));
}

// An item's, equipment's or pack's icon: its name's first glyph on its quality's colour.
StandInPicture Token(const std::string& kind, const std::string& name, int quality, bool round = false) {
    const Color q = StandInArtMaker::QualityColour(quality);
    const Color c = Darker(q, 0.2f);
    StandInArt art;
    art.says = kind + " " + name;
    art.base = c;
    if (round)
        art.Circle(0.48f, Darker(q, 0.55f)).Circle(0.42f, c).Circle(0.3f, Lighter(c, 0.18f));
    else
        art.Fill(Darker(q, 0.5f)).Add(Rect(-0.42f, -0.42f, 0.42f, 0.42f), c).Add(Rect(-0.42f, 0.05f, 0.42f, 0.42f), Lighter(c, 0.12f));
    art.Glyph(FirstGlyph(name), InkOn(c), 0.56f);
    return Picture(std::move(art));
}

Color RoofOf(int id) {
    return id % 3 == 0 ? Color(0.3f, 0.45f, 0.75f, 1) : id % 3 == 1 ? Color(0.75f, 0.32f, 0.26f, 1) : Color(0.35f, 0.6f, 0.35f, 1);
}

// The glyph size (a share of the square's side) at which `text` stays within `room` of it
// across, at most `size`, by the process's text measurer.
float FitGlyph(const std::string& text, float size, float room) {
    const float ems = engine::TextMeasurer().MeasureWidth(text, 1);
    return ems > 0 ? std::min(size, room / ems) : size;
}

// A building standing on its plot: the plot, the walls, the roof and a door, the name across
// the walls. A plain building (a flag, a sign) is a pole with its name on the banner. The
// picture's foot is the slot's bottom edge, where the building stands on the map. `look`: the
// building's further looks (1, 2, ...) after its first (0) differ in the roof's colour and
// have one chimney or two, so that the appearance window's choices can be told apart.
StandInPicture Building(const std::string& name, int id, bool simple = false, int look = 0) {
    const Color wall = Color(0.78f, 0.66f, 0.48f, 1);
    const Color roof = RoofOf(id + look);
    StandInArt art;
    art.says = "building " + name + (look > 0 ? " look " + std::to_string(look + 1) : "");
    art.base = wall;
    art.Add(Ellipse(0, -0.38f, 0.5f, 0.12f), Color(0.36f, 0.5f, 0.25f, 1));
    if (simple) {
        art.Add(Rect(-0.36f, -0.42f, -0.3f, 0.46f), Color(0.35f, 0.3f, 0.28f, 1));
        art.Add({{-0.3f, 0.44f}, {0.42f, 0.4f}, {0.46f, 0.1f}, {-0.3f, 0.06f}}, Darker(roof, 0.3f));
        art.Add({{-0.3f, 0.41f}, {0.4f, 0.37f}, {0.43f, 0.13f}, {-0.3f, 0.09f}}, roof);
        art.Glyph(name, InkOn(roof), FitGlyph(name, 0.22f, 0.64f), {0.06f, 0.25f});
        return Picture(std::move(art), 200, 200);
    }
    // Chimneys on the roof's slopes, right then left; the roof drawn after covers their feet.
    for (int i = 0; i < std::min(look, 2); ++i) {
        const float x = i == 0 ? 0.25f : -0.33f;
        art.Add(Rect(x, 0.2f, x + 0.08f, 0.48f), Darker(roof, 0.45f));
    }
    art.Add(Rect(-0.36f, -0.4f, 0.36f, 0.12f), Darker(wall, 0.35f));
    art.Add(Rect(-0.33f, -0.38f, 0.33f, 0.1f), wall);
    art.Add({{-0.46f, 0.1f}, {0.46f, 0.1f}, {0.2f, 0.42f}, {-0.2f, 0.42f}}, roof);
    art.Add(Rect(-0.07f, -0.38f, 0.07f, -0.14f), Darker(wall, 0.5f));
    // The name stays on the walls (0.66 across).
    art.Glyph(name, kInk, FitGlyph(name, 0.26f, 0.6f), {0, -0.02f});
    return Picture(std::move(art), 200, 200);
}

// A building not built yet: its staked-out plot with a sign bearing its name.
StandInPicture BuildingSite(const std::string& name, int id) {
    const Color soil{0.62f, 0.5f, 0.34f, 1};
    const Color wood{0.5f, 0.36f, 0.22f, 1};
    StandInArt art;
    art.says = "building site " + name;
    art.base = soil;
    art.Add(Ellipse(0, -0.3f, 0.48f, 0.18f), Darker(soil, 0.25f)).Add(Ellipse(0, -0.29f, 0.44f, 0.15f), soil);
    for (float x : {-0.38f, 0.38f}) art.Add(Rect(x - 0.025f, -0.34f, x + 0.025f, -0.12f), wood);
    art.Add(Rect(-0.03f, -0.3f, 0.03f, 0.12f), wood);
    art.Add(Rect(-0.34f, 0.06f, 0.34f, 0.38f), Darker(wood, 0.2f)).Add(Rect(-0.31f, 0.09f, 0.31f, 0.35f), Lighter(RoofOf(id), 0.35f));
    art.Glyph(name, kInk, FitGlyph(name, 0.2f, 0.56f), {0, 0.22f});
    return Picture(std::move(art), 200, 200);
}

// A surface: ground decoration drawn flat under everything that stands on the map.
StandInPicture Surface(const std::string& name, const std::string& stem) {
    const std::string s = Lower(stem);
    StandInArt art;
    art.says = "surface " + (name.empty() ? stem : name);
    if (s.find("stone") != std::string::npos || s.find("road") != std::string::npos || name.find("路") != std::string::npos) {
        // Flagstones along a path.
        art.base = Color(0.72f, 0.7f, 0.64f, 1);
        art.Add(Ellipse(0, 0, 0.5f, 0.46f), Color(0.55f, 0.5f, 0.4f, 0.55f));
        const Vec2 stones[] = {{-0.3f, 0.22f}, {0.05f, 0.26f}, {0.32f, 0.12f}, {-0.22f, -0.12f}, {0.12f, -0.08f}, {-0.02f, -0.34f}, {0.3f, -0.26f}};
        for (const Vec2& c : stones)
            art.Add(Ellipse(c.x, c.y, 0.15f, 0.1f), Darker(art.base, 0.2f)).Add(Ellipse(c.x, c.y + 0.01f, 0.13f, 0.08f), art.base);
    } else {
        // A patch of lusher grass with a few tufts and flowers.
        art.base = Color(0.5f, 0.74f, 0.36f, 1);
        art.Add(Ellipse(0, 0, 0.5f, 0.45f), Darker(art.base, 0.1f)).Add(Ellipse(-0.04f, 0.03f, 0.44f, 0.38f), art.base);
        const Vec2 tufts[] = {{-0.25f, 0.12f}, {0.18f, 0.2f}, {0.05f, -0.18f}, {-0.12f, -0.05f}, {0.3f, -0.05f}};
        for (const Vec2& t : tufts) art.Add({{t.x - 0.05f, t.y - 0.04f}, {t.x + 0.05f, t.y - 0.04f}, {t.x, t.y + 0.08f}}, Darker(art.base, 0.3f));
        for (const Vec2& f : {Vec2{-0.3f, -0.15f}, Vec2{0.22f, 0.02f}, Vec2{-0.02f, 0.25f}}) art.Add(Ellipse(f.x, f.y, 0.03f, 0.03f, 10), Color(1, 0.92f, 0.5f, 1));
    }
    return Picture(std::move(art), 300, 200);
}

// The home base's own marks: the plate behind a building's title, the bubbles of its
// collect and build buttons, its badge, the dark mask behind a focused building and the
// level-up burst.
std::optional<StandInPicture> HomeBaseMark(const std::string& stem) {
    StandInArt art;
    if (stem == "TitlePlate") {
        art.says = "title plate";
        art.base = Color(0.1f, 0.12f, 0.18f, 0.88f);
        art.Add(Rect(-0.46f, -0.5f, 0.46f, 0.5f), art.base).Add(Rect(-0.5f, -0.4f, 0.5f, 0.4f), art.base);
        return Picture(std::move(art), 300, 100);
    }
    if (stem == "Bubble" || stem == "BuildSign") {
        const bool build = stem == "BuildSign";
        art.says = build ? "build sign" : "collect bubble";
        art.base = build ? Color(0.3f, 0.72f, 0.38f, 1) : Color(1, 1, 1, 1);
        // A round bubble with its tail pointing down at the building.
        art.Add({{-0.14f, -0.3f}, {0.14f, -0.3f}, {0, -0.5f}}, Darker(art.base, 0.35f), true);
        art.Circle(0.42f, Darker(art.base, 0.35f), {0, 0.06f}).Circle(0.37f, art.base, {0, 0.06f});
        if (build) art.Glyph("建", Color::White(), 0.42f, {0, 0.06f});
        return Picture(std::move(art));
    }
    if (stem == "RedDot") {
        art.says = "badge";
        art.base = Color(0.92f, 0.2f, 0.18f, 1);
        art.Circle(0.48f, Color::White()).Circle(0.4f, art.base);
        return Picture(std::move(art));
    }
    if (stem == "Mask") {
        art.says = "focus mask";
        art.base = Color(0, 0, 0, 0.55f);
        art.Fill(art.base);
        return Picture(std::move(art));
    }
    if (stem == "LevelUp") {
        art.says = "level-up burst";
        art.base = Color(1, 0.82f, 0.25f, 0.9f);
        art.Star(12, 0.5f, 0.3f, art.base).Circle(0.22f, Color(1, 0.97f, 0.8f, 0.9f));
        return Picture(std::move(art));
    }
    return std::nullopt;
}

// The home base's ground: grass with soft patches and tufts scattered over the whole map, so
// that a view of any part of it reads as ground (never one stretched blot).
StandInPicture HomeGround(Color grass) {
    StandInArt art;
    art.says = "home-base ground";
    art.base = grass;
    art.Fill(grass);
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 8) & 0xFFFF) / 65535.0f;
    };
    for (int i = 0; i < 14; ++i) {
        const float x = next() - 0.5f, y = next() - 0.5f;
        art.Add(Ellipse(x, y, 0.06f + 0.05f * next(), 0.025f + 0.02f * next(), 20), i % 2 ? Lighter(grass, 0.1f) : Darker(grass, 0.08f));
    }
    for (int i = 0; i < 120; ++i) {
        const float x = next() - 0.5f, y = next() - 0.5f;
        const float w = 0.004f, h = 0.0025f;
        art.Add({{x - w, y}, {x + w, y}, {x, y + h}}, Darker(grass, 0.16f));
    }
    return Picture(std::move(art), 1800, 3600);
}

StandInPicture WorldObject(const std::string& name, const std::string& stem) {
    const std::string s = Lower(stem);
    StandInArt art;
    art.says = "object " + (name.empty() ? stem : name);
    if (s.find("tree") != std::string::npos || name.find("树") != std::string::npos) {
        art.base = Color(0.25f, 0.6f, 0.3f, 1);
        art.Add(Rect(-0.07f, -0.5f, 0.07f, -0.05f), Color(0.45f, 0.3f, 0.18f, 1));
        art.Add(Ellipse(0, 0.15f, 0.42f, 0.34f), Darker(art.base, 0.25f)).Add(Ellipse(-0.05f, 0.2f, 0.34f, 0.27f), art.base);
    } else if (s.find("rock") != std::string::npos || s.find("stone") != std::string::npos || name.find("岩") != std::string::npos) {
        art.base = Color(0.55f, 0.55f, 0.58f, 1);
        art.Add({{-0.45f, -0.4f}, {0.45f, -0.4f}, {0.35f, 0.1f}, {0.05f, 0.3f}, {-0.3f, 0.15f}}, Darker(art.base, 0.25f));
        art.Add({{-0.38f, -0.34f}, {0.36f, -0.34f}, {0.28f, 0.05f}, {0.04f, 0.22f}, {-0.25f, 0.1f}}, art.base);
    } else if (s.find("lamp") != std::string::npos || name.find("灯") != std::string::npos) {
        art.base = Color(1, 0.85f, 0.4f, 1);
        art.Add(Rect(-0.04f, -0.5f, 0.04f, 0.25f), Color(0.25f, 0.25f, 0.3f, 1));
        art.Add(Ellipse(0, 0.33f, 0.16f, 0.14f), art.base);
    } else if (s.find("cloud") != std::string::npos) {
        art.base = Color(1, 1, 1, 0.85f);
        art.Add(Ellipse(-0.22f, -0.05f, 0.28f, 0.32f), art.base).Add(Ellipse(0.2f, -0.02f, 0.3f, 0.36f), art.base);
        art.Add(Ellipse(0, 0.12f, 0.25f, 0.34f), art.base);
    } else {
        art.base = Color(0.6f, 0.5f, 0.38f, 1);
        art.Add(Ellipse(0, 0, 0.42f, 0.42f), art.base);
        if (!name.empty()) art.Glyph(FirstGlyph(name), kInk, 0.45f);
    }
    return Picture(std::move(art));
}

// A ground to stand on: grass with paths and patches, never black.
StandInPicture Ground(const std::string& says, Color grass) {
    StandInArt art;
    art.says = says;
    art.base = grass;
    art.Fill(grass);
    art.Add(Ellipse(-0.25f, 0.2f, 0.22f, 0.12f), Lighter(grass, 0.12f));
    art.Add(Ellipse(0.3f, -0.25f, 0.25f, 0.1f), Lighter(grass, 0.12f));
    art.Add(Ellipse(0.2f, 0.35f, 0.12f, 0.06f), Darker(grass, 0.12f));
    art.Add({{-0.5f, -0.12f}, {0.5f, 0.05f}, {0.5f, 0.11f}, {-0.5f, -0.06f}}, Color(0.78f, 0.7f, 0.5f, 1));
    return Picture(std::move(art), 1800, 2400);
}

// A screen's backdrop: a calm two-tone sky over hills.
StandInPicture Backdrop(const std::string& says, Color sky) {
    StandInArt art;
    art.says = says;
    art.base = sky;
    art.Fill(sky).Add(Rect(-0.5f, 0.1f, 0.5f, 0.5f), Lighter(sky, 0.12f));
    art.Add(Ellipse(-0.3f, -0.5f, 0.5f, 0.28f), Darker(sky, 0.25f)).Add(Ellipse(0.35f, -0.5f, 0.45f, 0.22f), Darker(sky, 0.35f));
    return Picture(std::move(art), 1242, 2208);
}

StandInPicture Panel(const std::string& says, Color c, const std::string& glyph = {}) {
    StandInArt art;
    art.says = says;
    art.base = c;
    art.Fill(Darker(c, 0.3f)).Add(Rect(-0.46f, -0.46f, 0.46f, 0.46f), c);
    if (!glyph.empty()) art.Glyph(glyph, InkOn(c), 0.4f);
    return Picture(std::move(art), 200, 200);
}

// ---- the battle's parts -------------------------------------------------------------------

const Color kRoute{1, 1, 1, 1};

// The hint's pieces, drawn for a route that leaves the cell to the left (-x); the hint turns
// each piece to its direction. A turn joins the top edge and the left edge.
std::optional<StandInPicture> HintPiece(const std::string& stem) {
    StandInArt art;
    art.base = kRoute;
    const float w = 0.11f;
    if (stem == "straight") {
        art.says = "route: straight";
        art.Add(Rect(-0.5f, -w, 0.5f, w), kRoute);
        art.Add({{-0.16f, 0}, {0.06f, 0.2f}, {0.06f, -0.2f}}, Color(1, 0.85f, 0.2f, 1));  // which way it runs
    } else if (stem == "start") {
        art.says = "route: start";
        art.Add(Rect(-0.5f, -w, 0, w), kRoute).Circle(0.22f, Color(0.3f, 0.95f, 0.4f, 1)).Circle(0.12f, kRoute);
    } else if (stem == "end") {
        art.says = "route: end";
        art.Add(Rect(0.05f, -w, 0.5f, w), kRoute);
        art.Add({{-0.32f, 0}, {0.08f, 0.28f}, {0.08f, -0.28f}}, Color(1, 0.35f, 0.3f, 1));
    } else if (stem == "turn") {
        art.says = "route: turn";
        art.Add(Rect(-0.5f, -w, w, w), kRoute).Add(Rect(-w, -w, w, 0.5f), kRoute);
    } else if (stem == "finger") {
        art.says = "finger";
        const Color skin{1, 0.9f, 0.78f, 1};
        art.Add(Ellipse(0.06f, -0.22f, 0.22f, 0.24f), Darker(skin, 0.45f)).Add(Rect(-0.1f, -0.1f, 0.06f, 0.46f), Darker(skin, 0.45f));
        art.Add(Ellipse(0.06f, -0.22f, 0.19f, 0.21f), skin).Add(Rect(-0.075f, -0.1f, 0.035f, 0.43f), skin);
    } else {
        return std::nullopt;
    }
    return Picture(std::move(art));
}

std::optional<StandInPicture> BattleEffect(const std::string& stem) {
    StandInArt art;
    const int element = std::clamp(TrailingNumber(stem), 0, 6);
    const Color c = StandInArtMaker::ElementColour(element > 0 ? element : ElementOfWord(stem));
    if (stem.rfind("Boom", 0) == 0) {
        art.says = "clear burst";
        art.base = c;
        art.Star(8, 0.5f, 0.22f, Lighter(c, 0.35f).WithAlpha(0.9f)).Circle(0.2f, Color(1, 1, 1, 0.95f));
    } else if (stem.rfind("Hit", 0) == 0) {
        art.says = "hit flash";
        art.base = c;
        art.Star(6, 0.48f, 0.18f, Color(1, 0.95f, 0.7f, 0.95f)).Star(6, 0.3f, 0.12f, c.WithAlpha(0.95f));
    } else if (stem.rfind("Fly", 0) == 0) {
        art.says = "projectile";
        art.base = c;
        art.Add(Ellipse(-0.12f, 0, 0.38f, 0.12f), c.WithAlpha(0.6f)).Circle(0.2f, Lighter(c, 0.5f), {0.2f, 0});
    } else if (stem == "Aim" || stem == "AimSelf") {
        const Color ring = stem == "Aim" ? Color(1, 0.25f, 0.2f, 1) : Color(0.3f, 0.9f, 1, 1);
        art.says = stem == "Aim" ? "aim mark" : "own aim mark";
        art.base = ring;
        // A ring of four arcs round the target and a dot at its middle.
        for (int i = 0; i < 4; ++i) {
            const float a = std::numbers::pi_v<float> / 2 * static_cast<float>(i);
            const Vec2 d{std::cos(a), std::sin(a)}, n{-d.y, d.x};
            art.Add({d * 0.5f + n * 0.12f, d * 0.5f - n * 0.12f, d * 0.3f - n * 0.08f, d * 0.3f + n * 0.08f}, ring, true);
        }
        art.Circle(0.07f, ring);
    } else if (stem == "Cast" || stem == "Recover") {
        art.says = stem == "Cast" ? "heal cast" : "heal";
        art.base = Color(0.4f, 1, 0.55f, 1);
        art.Circle(0.45f, art.base.WithAlpha(0.35f));
        art.Add(Rect(-0.08f, -0.3f, 0.08f, 0.3f), art.base, true).Add(Rect(-0.3f, -0.08f, 0.3f, 0.08f), art.base, true);
    } else if (stem == "Combo") {
        art.says = "combo burst";
        art.base = Color(1, 0.8f, 0.2f, 1);
        art.Star(10, 0.5f, 0.3f, art.base.WithAlpha(0.8f));
    } else if (stem == "Cell" || stem == "CellDark") {
        art.says = "board cell";
        art.base = stem == "Cell" ? Color(0.24f, 0.22f, 0.3f, 1) : Color(0.18f, 0.16f, 0.23f, 1);
        art.Fill(Darker(art.base, 0.35f)).Add(Rect(-0.47f, -0.47f, 0.47f, 0.47f), art.base);
    } else if (stem == "Block") {
        art.says = "sealed cell";
        art.base = Color(0.4f, 0.4f, 0.43f, 1);
        art.Fill(Darker(art.base, 0.3f)).Add(Rect(-0.45f, -0.45f, 0.45f, 0.45f), art.base);
        Lock(art, Lighter(art.base, 0.5f), 1.2f);
    } else if (stem.rfind("Buff", 0) == 0) {
        // A strengthened bead's overlay: a bright ring round the bead and a spark at its top.
        art.says = "strengthened bead";
        art.base = Lighter(c, 0.6f);
        Ring(art, 0.5f, 0.42f, Color(1, 1, 1, 0.95f));
        Ring(art, 0.42f, 0.37f, Lighter(c, 0.4f).WithAlpha(0.9f));
        art.Star(4, 0.16f, 0.05f, Color(1, 1, 0.85f, 1), {0.26f, 0.3f});
    } else if (stem == "Glow") {
        art.says = "skill glow";
        art.base = Color(1, 0.85f, 0.35f, 1);
        Ring(art, 0.5f, 0.4f, art.base.WithAlpha(0.85f));
        Ring(art, 0.4f, 0.34f, Lighter(art.base, 0.5f).WithAlpha(0.6f));
    } else if (stem == "Field") {
        // The ground the two sides stand on: a dusk band above a dark earth, so that the
        // figures and their bars stand out.
        art.says = "battle field";
        art.base = Color(0.2f, 0.21f, 0.27f, 1);
        art.Fill(art.base).Add(Rect(-0.5f, 0.3f, 0.5f, 0.5f), Color(0.24f, 0.25f, 0.34f, 1));
        art.Add(Rect(-0.5f, -0.5f, 0.5f, 0.12f), Color(0.25f, 0.23f, 0.22f, 1));
        art.Add(Ellipse(-0.25f, -0.12f, 0.3f, 0.1f), Color(0.28f, 0.26f, 0.24f, 1));
        art.Add(Ellipse(0.27f, -0.3f, 0.28f, 0.08f), Color(0.28f, 0.26f, 0.24f, 1));
        return Picture(std::move(art), 1242, 1800);
    } else if (stem == "Bar") {
        art.says = "bar";
        art.base = Color::White();
        art.Fill(Color::White());
    } else if (stem == "BarBack") {
        art.says = "bar frame";
        art.base = Color(0.05f, 0.05f, 0.08f, 0.85f);
        art.Fill(art.base);
    } else {
        return std::nullopt;
    }
    return Picture(std::move(art));
}

// The battle windows' own figures under BATTLE_SCREEN_ART_ROOT: the start-of-battle banner,
// the win and loss figures and their bursts.
std::optional<StandInPicture> BattleScreen(const std::string& stem) {
    StandInArt art;
    const Color gold{1, 0.8f, 0.28f, 1}, steel{0.82f, 0.86f, 0.92f, 1}, grey{0.5f, 0.52f, 0.58f, 1};
    if (stem == "StartEffect") {
        // Two crossed blades over a banner, "战" in its middle.
        art.says = "battle start";
        art.base = Color(0.72f, 0.2f, 0.18f, 1);
        art.Add({{-0.5f, -0.16f}, {0.5f, -0.16f}, {0.44f, 0.16f}, {-0.44f, 0.16f}}, Darker(art.base, 0.35f));
        art.Add({{-0.47f, -0.13f}, {0.47f, -0.13f}, {0.42f, 0.13f}, {-0.42f, 0.13f}}, art.base);
        art.Add({{-0.3f, -0.42f}, {-0.25f, -0.46f}, {0.3f, 0.42f}, {0.25f, 0.46f}}, steel, true);
        art.Add({{0.3f, -0.42f}, {0.25f, -0.46f}, {-0.3f, 0.42f}, {-0.25f, 0.46f}}, steel, true);
        art.Glyph("战", gold, 0.34f);
        return Picture(std::move(art), 600, 300);
    }
    if (stem == "StartEffectFx" || stem == "WinFx") {
        art.says = stem == "WinFx" ? "win burst" : "battle start burst";
        art.base = gold;
        art.Star(12, 0.5f, 0.3f, gold.WithAlpha(0.45f)).Star(12, 0.34f, 0.22f, Lighter(gold, 0.5f).WithAlpha(0.5f));
        return Picture(std::move(art), 400, 400);
    }
    if (stem == "Win") {
        art.says = "win";
        art.base = gold;
        art.Star(5, 0.48f, 0.22f, Darker(gold, 0.35f)).Star(5, 0.42f, 0.19f, gold).Glyph("胜", Darker(gold, 0.75f), 0.3f, {0, -0.02f});
        return Picture(std::move(art), 300, 300);
    }
    if (stem == "Lose") {
        // A cracked shield.
        art.says = "loss";
        art.base = grey;
        const std::vector<Vec2> shield{{-0.38f, 0.42f}, {0.38f, 0.42f}, {0.38f, -0.05f}, {0, -0.46f}, {-0.38f, -0.05f}};
        art.Add(shield, Darker(grey, 0.4f), true);
        art.Add({{-0.33f, 0.37f}, {0.33f, 0.37f}, {0.33f, -0.04f}, {0, -0.4f}, {-0.33f, -0.04f}}, grey, true);
        art.Add({{-0.02f, 0.37f}, {0.06f, 0.37f}, {-0.04f, 0.02f}, {-0.1f, 0.02f}}, Darker(grey, 0.55f), true);
        art.Glyph("败", Color::White(), 0.3f, {0, 0.02f});
        return Picture(std::move(art), 300, 300);
    }
    if (stem == "LoseFx") {
        art.says = "loss shade";
        art.base = Color(0.2f, 0.22f, 0.3f, 0.6f);
        art.Add(Ellipse(-0.2f, 0, 0.3f, 0.22f), art.base).Add(Ellipse(0.2f, 0.04f, 0.32f, 0.25f), art.base);
        return Picture(std::move(art), 400, 300);
    }
    return std::nullopt;
}

StandInPicture Stand() {
    StandInArt art;
    art.says = "stand";
    art.base = Color(0.55f, 0.6f, 0.7f, 0.9f);
    art.Add(Ellipse(0, 0, 0.5f, 0.5f), Darker(art.base, 0.4f)).Add(Ellipse(0, 0.06f, 0.44f, 0.36f), art.base);
    return Picture(std::move(art), 200, 80);
}

// ---- by root ------------------------------------------------------------------------------

std::optional<StandInPicture> Beads(const std::string& file) {
    const std::string stem = StemOf(file);
    if (stem == "seal") return Seal();
    if (const int element = ElementOfWord(stem); element > 0 && stem.size() <= 6) return Bead(element, true);
    for (const auto& [id, row] : PropHero::GetData())
        if (SameFile(row->token, file)) return Bead(row->element, false);
    return std::nullopt;
}

std::optional<StandInPicture> Figures(const std::string& address) {
    const std::string file = FileOf(address);
    struct RootLook {
        const char* root;
        Look look;
    };
    static const RootLook looks[] = {
        {Paths::HERO_ICON_ROOT, Look::Icon},         {Paths::CHARACTER_HEAD_ROOT, Look::Head},
        {Paths::PLOT_ICON_ROOT, Look::Head},         {Paths::CHARACTER_CARD_ROOT, Look::Card},
        {Paths::CHARACTER_BANNER_ROOT, Look::Banner}, {Paths::CHARACTER_PLOT_ROOT, Look::Figure},
        {Paths::CHARACTER_TAG_ROOT, Look::Tag},      {"Assets/Art/Avatar/", Look::Figure},
        {"Assets/Prefabs/Avatar/", Look::Figure},
    };
    for (const auto& [root, look] : looks)
        if (Under(address, root)) {
            if (auto who = FindPersona(file)) return PersonaArt(*who, look);
            return std::nullopt;
        }
    // A figure's clips made for it, named by its `sd` alone ("Sd1001").
    if (address.find('/') == std::string::npos)
        if (auto who = BySd(address)) return PersonaArt(*who, Look::Figure);
    return std::nullopt;
}

std::optional<StandInPicture> Things(const std::string& address) {
    const std::string file = FileOf(address), stem = StemOf(file);
    if (address == Paths::EQUIP_ICON_PATH) return Token("item", "装备", 3);
    if (Under(address, Paths::ITEM_ICON_ROOT)) {
        for (const auto& [id, row] : PropItem::GetData())
            if (SameFile(row->image, file)) return Token("item", row->name, row->quality);
        if (const int n = TrailingNumber(stem); n >= 0 && stem == std::to_string(n)) {
            if (const PropItem* row = PropItem::Get(n)) return Token("item", row->name, row->quality);
            if (const PropCurrency* row = PropCurrency::Get(n)) return Token("currency", row->name, row->quality, true);
        }
        return std::nullopt;
    }
    if (Under(address, Paths::CURRENCY_ICON_ROOT) || Under(address, "Assets/Art/UI/Currency/")) {
        if (stem == "heroexp") return Token("currency", "经验", 3, true);
        if (stem == "playerexp") return Token("currency", "阅历", 4, true);
        if (stem == "energy") return Token("currency", "体力", 2, true);
        for (const auto& [id, row] : PropCurrency::GetData())
            if (SameFile(row->icon, file) || stem == std::to_string(id)) return Token("currency", row->name, row->quality, true);
        return std::nullopt;
    }
    for (const char* root : {Paths::EQUIP_ICON_ROOT, Paths::EQUIP_ITEM_ICON_ROOT, Paths::EQUIP_BIG_IMAGE_ROOT, Paths::EQUIP_CARD_ROOT})
        if (Under(address, root)) {
            for (const auto& [id, row] : PropEquip::GetData())
                if (SameFile(row->image, file) || SameFile(row->image31, file)) return Token("equipment", row->name, row->quality);
            return std::nullopt;
        }
    if (Under(address, Paths::PACK_ICON_ROOT)) {
        for (const auto& [id, row] : PropStorePack::GetData())
            if (SameFile(row->icon, file)) return Token("pack", row->name, row->quality);
        return Token("pack", "礼", 3);
    }
    if (Under(address, Paths::SKILL_ICON_ROOT)) {
        if (stem.find("lock") != std::string::npos) {
            StandInArt art;
            art.says = "locked skill";
            art.base = Color(0.4f, 0.4f, 0.45f, 1);
            art.Fill(Darker(art.base, 0.3f)).Add(Rect(-0.42f, -0.42f, 0.42f, 0.42f), art.base);
            Lock(art, Lighter(art.base, 0.5f));
            return Picture(std::move(art));
        }
        const int element = ElementOfWord(stem);
        StandInArt art;
        const Color c = StandInArtMaker::ElementColour(element);
        art.says = "skill";
        art.base = c;
        art.Fill(Darker(c, 0.45f)).Polygon(6, 0.44f, c, 90);
        ElementMark(art, element, 0.4f, Lighter(c, 0.5f));
        return Picture(std::move(art));
    }
    return std::nullopt;
}

std::optional<StandInPicture> HomeBase(const std::string& address) {
    const std::string file = FileOf(address), stem = StemOf(file);
    if (Under(address, "Assets/MapEditor/") && Lower(stem) == "pathnode") {
        // A disc that the node's own colours tint: its handle and its two range circles.
        StandInArt art;
        art.says = "path node";
        art.base = Color::White();
        art.Circle(0.5f, Color(1, 1, 1, 0.9f), {}).Circle(0.3f, Color::White());
        return Picture(std::move(art));
    }
    if (Under(address, Paths::BUILDING_ICON_ROOT)) {
        for (const auto& [id, row] : PropBuilding::GetData())
            if (SameFile(row->image, file)) return Building(row->name, id, row->simple);
        // An appearance of level 0 is the building before it is built.
        for (const auto& [id, row] : PropBuildingAppearance::GetData())
            if (SameFile(row->preview, file) || SameFile(row->image, file))
                if (const PropBuilding* building = PropBuilding::Get(row->buildingId)) {
                    if (row->level == 0) return BuildingSite(building->name, building->id);
                    // Which of the building's built looks this is, by the level that opens it.
                    int look = 0;
                    for (const auto& [otherId, other] : PropBuildingAppearance::GetData())
                        if (other->buildingId == row->buildingId && other->level > 0 &&
                            (other->level < row->level || (other->level == row->level && otherId < id)))
                            ++look;
                    return Building(building->name, building->id, building->simple, look);
                }
        // "Building<id>_<level>"
        if (stem.rfind("Building", 0) == 0) {
            const int id = std::atoi(stem.c_str() + 8);
            const size_t bar = stem.find('_');
            const bool site = bar != std::string::npos && stem.substr(bar + 1) == "0";
            if (const PropBuilding* building = PropBuilding::Get(id))
                return site ? BuildingSite(building->name, id) : Building(building->name, id, building->simple);
        }
        return std::nullopt;
    }
    if (Under(address, Paths::WONDERLAND_ICON_ROOT)) {
        if (auto mark = HomeBaseMark(stem)) return mark;
        for (const auto& [id, row] : PropWonderlandObject::GetData())
            if (SameFile(row->image, file) || SameFile(row->prefab, stem))
                return row->type == ConstWonderland::WOBJ_TYPE_SURFACE ? Surface(row->name, stem) : WorldObject(row->name, stem);
        const std::string s = Lower(stem);
        if (s.find("ground") != std::string::npos || s.find("surface") != std::string::npos || s.find("map") != std::string::npos)
            return HomeGround(Color(0.42f, 0.62f, 0.33f, 1));
        return WorldObject("", stem);
    }
    return std::nullopt;
}

// ---- the shop's pictures -------------------------------------------------------------------

// A draw pool's tab: its featured hero's bust in the hero's colours over the pool's kind,
// whose name runs along the bottom.
StandInPicture PoolTab(const PropDraw& pool) {
    const PropHero* hero = PropHero::Get(pool.heroId);
    const PropDrawType* kind = PropDrawType::Get(pool.type);
    const Color c = hero ? StandInArtMaker::ElementColour(hero->element) : Color(0.45f, 0.5f, 0.6f, 1);
    const Color frame = StandInArtMaker::QualityColour(hero ? hero->quality : 3);
    const std::string name = kind ? kind->name : std::to_string(pool.id);
    StandInArt art;
    art.says = "draw pool " + name + (hero ? " featuring " + hero->name : "");
    art.base = c;
    art.Fill(Darker(c, 0.35f)).Add(Rect(-0.5f, -0.12f, 0.5f, 0.5f), Darker(c, 0.1f));
    art.Add(Ellipse(0, 0.22f, 0.15f, 0.13f), Lighter(c, 0.2f));
    art.Add({{-0.3f, -0.12f}, {0.3f, -0.12f}, {0.18f, 0.08f}, {-0.18f, 0.08f}}, Lighter(c, 0.2f));
    art.Add(Rect(-0.5f, -0.5f, 0.5f, -0.14f), Darker(c, 0.6f));
    art.Frame(0.05f, frame).Glyph(name, Color::White(), FitGlyph(name, 0.26f, 0.86f), {0, -0.32f});
    return Picture(std::move(art), 200, 200);
}

// The month card: a card in its quality's colour with a crescent and its name.
StandInPicture MonthCard(const std::string& name, int quality) {
    const Color gold = StandInArtMaker::QualityColour(quality);
    const Color face = Darker(gold, 0.55f);
    StandInArt art;
    art.says = "month card " + name;
    art.base = face;
    art.Fill(gold).Add(Rect(-0.44f, -0.46f, 0.44f, 0.46f), face);
    art.Circle(0.2f, Lighter(gold, 0.3f), {0, 0.16f}).Circle(0.17f, face, {0.08f, 0.2f});
    art.Glyph(name, Lighter(gold, 0.45f), FitGlyph(name, 0.26f, 0.8f), {0, -0.24f});
    return Picture(std::move(art), 300, 420);
}

// A pack of the paid currency: as many gems as its place among the packs (one to three) on a
// plate of its quality, its name below them.
StandInPicture CurrencyPack(const PropGoods& goods, int rank) {
    const Color q = StandInArtMaker::QualityColour(goods.quality);
    const Color gem = Color(0.95f, 0.72f, 0.25f, 1);
    StandInArt art;
    art.says = "currency pack " + goods.name;
    art.base = Darker(q, 0.3f);
    art.Fill(Darker(q, 0.55f)).Add(Rect(-0.44f, -0.44f, 0.44f, 0.44f), Darker(q, 0.3f));
    const int gems = std::clamp(rank, 1, 3);
    for (int i = 0; i < gems; ++i) {
        const float x = (static_cast<float>(i) - static_cast<float>(gems - 1) / 2) * 0.24f;
        const float y = 0.12f + (i % 2 == 1 ? 0.08f : 0.0f);
        art.Polygon(4, 0.15f, Darker(gem, 0.4f), 90, {x, y}).Polygon(4, 0.12f, gem, 90, {x, y});
    }
    art.Glyph(goods.name, Color::White(), FitGlyph(goods.name, 0.24f, 0.84f), {0, -0.26f});
    return Picture(std::move(art));
}

// A pool's banner on the main screen's summon and event buttons, whose captions name them:
// the featured hero's bust over a rising glow in the hero's colours, no glyph of its own.
StandInPicture PoolBanner(const PropDraw* pool) {
    const PropHero* hero = pool ? PropHero::Get(pool->heroId) : nullptr;
    const Color c = hero ? StandInArtMaker::ElementColour(hero->element) : Color(0.55f, 0.45f, 0.75f, 1);
    StandInArt art;
    art.says = std::string("draw banner") + (hero ? " featuring " + hero->name : "");
    art.base = c;
    art.Fill(Darker(c, 0.45f)).Add({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.2f, 0.3f}, {-0.2f, 0.3f}}, Darker(c, 0.2f));
    art.Add(Ellipse(0, 0.18f, 0.13f, 0.12f), Lighter(c, 0.25f));
    art.Add({{-0.28f, -0.5f}, {0.28f, -0.5f}, {0.16f, 0.05f}, {-0.16f, 0.05f}}, Lighter(c, 0.25f));
    return Picture(std::move(art), 200, 200);
}

std::optional<StandInPicture> Shop(const std::string& address) {
    const std::string file = FileOf(address), stem = StemOf(file);
    if (Under(address, Paths::CHARACTER_SUMMON_ROOT) || Under(address, Paths::CHARACTER_ACTIVITY_ROOT)) {
        for (const auto& [id, row] : PropDraw::GetData())
            if (SameFile(row->banner, file)) return PoolBanner(row);
        return PoolBanner(nullptr);
    }
    if (Under(address, Paths::CHARACTER_POOL_ROOT)) {
        for (const auto& [id, row] : PropDraw::GetData())
            if (SameFile(row->image, file)) return PoolTab(*row);
        return std::nullopt;
    }
    if (!Under(address, "Assets/Art/UI/Store/")) return std::nullopt;
    if (Lower(stem) == "monthcard")
        for (const auto& [id, row] : PropGoods::GetData())
            if (row->type == ConstStore::GOODS_TYPE_MONTH_CARD) return MonthCard(row->name, row->quality);
    // "<price>.png": the pack of the paid currency at that price.
    if (const int price = TrailingNumber(stem); price >= 0 && stem == std::to_string(price))
        for (const auto& [id, row] : PropGoods::GetData())
            if (row->type == ConstStore::GOODS_TYPE_PAY_COIN && row->rmb == price) {
                int rank = 1;
                for (const auto& [otherId, other] : PropGoods::GetData())
                    if (other->type == ConstStore::GOODS_TYPE_PAY_COIN && other->rmb < price) ++rank;
                return CurrencyPack(*row, rank);
            }
    return std::nullopt;
}

// An explore mode's emblem (the explore and dungeon maps' entries, the training modes): a
// round badge in the mode's colour with the mode's glyph.
std::optional<StandInPicture> ExploreMode(const std::string& stem) {
    struct Mode {
        const char* stem;
        const char* glyph;
        Color colour;
    };
    static const Mode modes[] = {
        {"Train", "训", {0.3f, 0.52f, 0.82f, 1}},         {"Dungeon", "秘", {0.25f, 0.62f, 0.58f, 1}},
        {"Trial", "塔", {0.78f, 0.34f, 0.3f, 1}},         {"Mission", "派", {0.86f, 0.56f, 0.22f, 1}},
        {"Temple", "殿", {0.56f, 0.36f, 0.78f, 1}},       {"Gold", "金", {0.9f, 0.72f, 0.22f, 1}},
        {"Exp", "经", {0.36f, 0.68f, 0.36f, 1}},          {"Stone", "石", {0.45f, 0.58f, 0.72f, 1}},
        {"Equip", "装", {0.6f, 0.62f, 0.68f, 1}},         {"Book", "典", {0.62f, 0.44f, 0.28f, 1}},
        {"Good", "珍", {0.86f, 0.42f, 0.62f, 1}},         {"FormLesson", "阵", {0.3f, 0.6f, 0.75f, 1}},
        {"ComboChallenge", "连", {0.82f, 0.46f, 0.26f, 1}}, {"TrainCombat", "战", {0.7f, 0.3f, 0.36f, 1}},
    };
    for (const Mode& mode : modes) {
        if (stem != mode.stem) continue;
        StandInArt art;
        art.says = std::string("explore mode ") + mode.glyph;
        art.base = mode.colour;
        art.Fill(Darker(mode.colour, 0.6f)).Circle(0.44f, Darker(mode.colour, 0.3f)).Circle(0.38f, mode.colour);
        art.Glyph(mode.glyph, InkOn(mode.colour), 0.46f);
        return Picture(std::move(art));
    }
    return std::nullopt;
}

std::optional<StandInPicture> Screens(const std::string& address) {
    const std::string file = FileOf(address), stem = StemOf(file);
    if (address == Paths::EMPTY_PATH) {
        // What an image shows while its picture loads: nothing.
        StandInArt art;
        art.says = "nothing (loading)";
        art.base = kClear;
        return Picture(std::move(art));
    }
    if (Under(address, Paths::PLOT_MAP_ROOT)) return Ground("map " + stem, stem == "BigMap" ? Color(0.36f, 0.55f, 0.42f, 1) : Color(0.45f, 0.64f, 0.36f, 1));
    if (Under(address, "Assets/Art/UI/Loading/") && Lower(stem).find("butterfly") != std::string::npos) {
        // Two pairs of wings either side of a slim body, a light spot on each upper wing.
        StandInArt art;
        art.says = "butterfly";
        art.base = Color(0.96f, 0.72f, 0.32f, 1);
        for (float side : {-1.0f, 1.0f}) {
            art.Circle(0.2f, art.base, {side * 0.19f, 0.1f}).Circle(0.14f, Darker(art.base, 0.2f), {side * 0.15f, -0.17f});
            art.Circle(0.06f, Lighter(art.base, 0.6f), {side * 0.22f, 0.14f});
        }
        art.Add(StandInArt::Box(-0.025f, -0.3f, 0.025f, 0.28f), Darker(art.base, 0.65f), true);
        return Picture(std::move(art));
    }
    if (Under(address, Paths::LOAD_BACKGROUND_ROOT)) return Backdrop("loading backdrop", Color(0.22f, 0.3f, 0.45f, 1));
    if (Under(address, "Assets/Art/Plot/Background/")) return Backdrop("story backdrop " + stem, Color(0.3f, 0.34f, 0.46f, 1));
    if (Under(address, "Assets/Art/UI/Login/")) {
        if (Lower(stem).find("logo") != std::string::npos) {
            StandInArt art;
            art.says = "logo";
            art.base = Color(1, 0.82f, 0.3f, 1);
            art.Star(8, 0.45f, 0.3f, art.base).Circle(0.25f, Darker(art.base, 0.4f));
            return Picture(std::move(art), 400, 400);
        }
        return Backdrop("login backdrop", Color(0.16f, 0.22f, 0.38f, 1));
    }
    if (Under(address, Paths::DUNGEON_IMAGE_ROOT))
        for (const auto& [id, row] : PropDungeon::GetData()) {
            if (SameFile(row->image, file)) return Panel("dungeon " + row->name, Color(0.55f, 0.42f, 0.25f, 1), FirstGlyph(row->name));
            if (SameFile(row->titleImage, file)) return Panel("dungeon title " + row->name, Color(0.35f, 0.26f, 0.15f, 1), row->name);
        }
    if (Under(address, "Assets/Art/UI/Explore/"))
        if (auto mode = ExploreMode(stem)) return mode;
    if (Under(address, Paths::TRAIN_IMAGE_ROOT))
        for (const auto& [id, row] : PropTrain::GetData())
            if (SameFile(row->image, file)) return Panel("training " + row->name, Color(0.3f, 0.45f, 0.6f, 1), FirstGlyph(row->name));
    if (Under(address, "Assets/Art/UI/Common/")) {
        if (Lower(stem).find("lock") != std::string::npos) {
            StandInArt art;
            art.says = "lock";
            art.base = Color(0.75f, 0.75f, 0.8f, 1);
            Lock(art, art.base, 1.6f);
            return Picture(std::move(art));
        }
        // The bag that collected rewards fly into.
        if (Lower(stem) == "bag") return Panel("bag", Color(0.55f, 0.38f, 0.22f, 1), "包");
    }
    return std::nullopt;
}

}  // namespace

engine::Color StandInArtMaker::ElementColour(int element) {
    if (element < 1 || element > 6) return kElementColours[0];
    if (const PropElement* row = PropElement::Get(element))
        if (auto colour = engine::TemplateReader::ParseColour(engine::Json(row->color))) return *colour;
    return kElementColours[element];
}

std::string StandInArtMaker::ElementGlyph(int element) {
    if (element < 1 || element > 6) return kElementGlyphs[0];
    if (const PropElement* row = PropElement::Get(element); row && !row->name.empty()) return FirstGlyph(row->name);
    return kElementGlyphs[element];
}

engine::Color StandInArtMaker::QualityColour(int quality) {
    static constexpr Color kQualities[] = {{0.6f, 0.6f, 0.62f, 1}, {0.3f, 0.7f, 0.3f, 1}, {0.3f, 0.5f, 0.9f, 1},
                                           {0.62f, 0.32f, 0.85f, 1}, {0.92f, 0.7f, 0.2f, 1}, {0.9f, 0.28f, 0.25f, 1}};
    return kQualities[std::clamp(quality, 1, 6) - 1];
}

std::optional<engine::StandInPicture> StandInArtMaker::Make(const std::string& address) {
    const std::string file = FileOf(address);
    if (Under(address, Paths::BEAD_ROOT)) return Beads(file);
    if (Under(address, Paths::BATTLE_ELEMENT_ROOT)) {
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
    return Screens(address);
}

void StandInArtMaker::Install(engine::AssetCatalogue& catalogue) { catalogue.SetStandInMaker(&StandInArtMaker::Make); }

}  // namespace game
