// The looks of the stand-in pictures: who a picture shows, the figures, beads, tokens, the
// home base's buildings and grounds, backdrops and panels.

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

namespace game::standin {

// ---- who a picture shows -----------------------------------------------------------------------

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

// ---- looks -------------------------------------------------------------------------------------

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
StandInPicture Token(const std::string& kind, const std::string& name, int quality, bool round) {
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
    return id % 3 == 0   ? Color(0.3f, 0.45f, 0.75f, 1)
           : id % 3 == 1 ? Color(0.75f, 0.32f, 0.26f, 1)
                         : Color(0.35f, 0.6f, 0.35f, 1);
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
StandInPicture Building(const std::string& name, int id, bool simple, int look) {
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

StandInPicture Panel(const std::string& says, Color c, const std::string& glyph) {
    StandInArt art;
    art.says = says;
    art.base = c;
    art.Fill(Darker(c, 0.3f)).Add(Rect(-0.46f, -0.46f, 0.46f, 0.46f), c);
    if (!glyph.empty()) art.Glyph(glyph, InkOn(c), 0.4f);
    return Picture(std::move(art), 200, 200);
}

}  // namespace game::standin
