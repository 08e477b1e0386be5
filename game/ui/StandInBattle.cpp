// The stand-ins of the battle's parts: the hint route, the effects, the battle windows'
// figures and the stand.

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

// ---- the battle's parts ------------------------------------------------------------------------

// The hint's pieces, drawn for a route that leaves the cell to the left (-x); the hint turns
// each piece to its direction. A turn joins the top edge and the left edge. The route lies over
// the beads, so it keeps off the middle of its cell, where the bead's glyph is: it runs from
// edge to edge around that square, and the start and the end ring the bead.
std::optional<StandInPicture> HintPiece(const std::string& stem) {
    StandInArt art;
    art.base = kRoute;
    const float w = 0.1f;
    // Half the side of the square about the cell's middle the route leaves clear.
    const float clear = kRouteClear;
    const Color start{0.3f, 0.95f, 0.4f, 1}, end{1, 0.35f, 0.3f, 1}, way{1, 0.85f, 0.2f, 1};
    auto ring = [&art](Color colour) {
        // The bead's rim: outside its glyph, inside its cell.
        constexpr int n = 32;
        constexpr float inner = 0.4f, outer = 0.48f;
        for (int i = 0; i < n; ++i) {
            const float a0 = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / n;
            const float a1 = 2 * std::numbers::pi_v<float> * static_cast<float>(i + 1) / n;
            art.Add({{inner * std::cos(a0), inner * std::sin(a0)},
                     {outer * std::cos(a0), outer * std::sin(a0)},
                     {outer * std::cos(a1), outer * std::sin(a1)},
                     {inner * std::cos(a1), inner * std::sin(a1)}},
                    colour, true);
        }
    };
    if (stem == "straight") {
        art.says = "route: straight";
        art.Add(Rect(-0.5f, -w, -clear, w), kRoute).Add(Rect(clear, -w, 0.5f, w), kRoute);
        art.Add({{-0.5f, 0}, {-0.33f, 0.17f}, {-0.33f, -0.17f}}, way);  // which way it runs
    } else if (stem == "start") {
        art.says = "route: start";
        ring(start);
        art.Add(Rect(-0.5f, -w, -0.44f, w), kRoute);
    } else if (stem == "end") {
        art.says = "route: end";
        ring(end);
        art.Add(Rect(0.44f, -w, 0.5f, w), kRoute);
        art.Add({{clear, 0}, {0.42f, 0.17f}, {0.42f, -0.17f}}, end);
    } else if (stem == "turn") {
        art.says = "route: turn";
        // Round the glyph's corner: in from the left edge, up, across and out at the top.
        const float c = clear + w;
        art.Add(Rect(-0.5f, -w, -c + w, w), kRoute)
            .Add(Rect(-c - w, -w, -c + w, c + w), kRoute)
            .Add(Rect(-c - w, c - w, w, c + w), kRoute)
            .Add(Rect(-w, c - w, w, 0.5f), kRoute);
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

}  // namespace game::standin
