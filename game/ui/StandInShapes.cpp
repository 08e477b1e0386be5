// The shared parts of the stand-in pictures: reading an address, the element and quality
// colours, and the shapes the pictures are drawn with.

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

// ---- names -------------------------------------------------------------------------------------

bool Under(const std::string& address, const char* root) { return address.rfind(root, 0) == 0; }

// An address without a slash comes back whole; one that ends in a slash gives an empty name.
std::string FileOf(const std::string& address) {
    const size_t slash = address.find_last_of('/');
    return slash == std::string::npos ? address : address.substr(slash + 1);
}

std::string StemOf(const std::string& name) {
    // The folders go first, so a dot in a folder's name cannot be taken for the start of an
    // extension.
    const std::string file = FileOf(name);
    // Only the last extension is cut: "a/b.c.png" gives "b.c".
    const size_t dot = file.find_last_of('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

// Equal as file names: with or without the extension on either side.
bool SameFile(const std::string& column, const std::string& file) {
    // The column may hold a path, since StemOf drops its folders: "Icons/1004.png" equals "1004"
    // and also "1004.jpg". Letter case counts. An empty column is refused first, or it would match
    // an empty file name.
    return !column.empty() && (column == file || StemOf(column) == StemOf(file));
}

std::string FirstGlyph(const std::string& text) {
    // Works on code points, not bytes, because a character such as "火" takes three bytes in UTF-8
    // and cutting after the first would break it.
    const std::u32string points = engine::DecodeUtf8(text);
    return points.empty() ? std::string() : engine::EncodeUtf8(points.substr(0, 1));
}

// The number a stem ends with ("Head1004" → 1004), or -1.
int TrailingNumber(const std::string& stem) {
    // Walks back from the end over the digits, so `end` stops where the number begins.
    size_t end = stem.size();
    while (end > 0 && std::isdigit(static_cast<unsigned char>(stem[end - 1]))) --end;
    // Nine digits at most, since 999999999 fits an int of 32 bits and a longer run could make stoi
    // throw.
    if (end == stem.size() || stem.size() - end > 9) return -1;
    // Leading zeros are lost: "a007" gives 7. Callers that need an exact name compare the text
    // again.
    return std::stoi(stem.substr(end));
}

std::string Lower(std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // the bytes of UTF-8 text can be where char is signed.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// ---- colours -----------------------------------------------------------------------------------

float Luma(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// Text that reads on `c`.
Color InkOn(Color c) { return Luma(c) > 0.62f ? Darker(c, 0.78f) : Color::White(); }

int ElementOfWord(const std::string& word) {
    const std::string w = Lower(word);
    // The order of this table decides, not the order in the word: "darkwood" gives 3, because
    // "wood" is tried before "dark". Wind and wood share an element.
    static const std::pair<const char*, int> words[] = {{"fire", 1}, {"water", 2}, {"wind", 3}, {"wood", 3}, {"light", 4}, {"dark", 5}, {"life", 6}};
    for (const auto& [name, element] : words)
        if (w.find(name) != std::string::npos) return element;
    // Zero means that no element was named; Beads relies on this to go on to the hero tokens.
    return 0;
}

// ---- shapes ------------------------------------------------------------------------------------

Box Rect(float x0, float y0, float x1, float y1) { return StandInArt::Box(x0, y0, x1, y1); }

// An ellipse over the slot (not kept square).
Box Ellipse(float cx, float cy, float rx, float ry, int n) {
    Box points;
    // Goes round from the right-hand point in `n` equal steps. The first point is not repeated at
    // the end, so the outline has exactly `n` points.
    for (int i = 0; i < n; ++i) {
        const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
        points.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return points;
}

// The element's own mark, in the centred square, about `size` across.
void ElementMark(StandInArt& art, int element, float size, Color colour) {
    // Every measure below is a multiple of this half size, so a mark keeps its proportions at any
    // size.
    const float r = size / 2;
    switch (element) {
        case 1: art.Polygon(3, r * 1.05f, colour, 90, {0, -r * 0.12f}); break;  // a flame's triangle
        case 2:  // a drop
            art.Circle(r * 0.66f, colour, {0, -r * 0.25f});
            // The base corners, at 0.6r from the middle, lie just inside the disc, which is about
            // 0.64r wide to each side at that height, so the point runs into the round part
            // without a step.
            art.Add({{0, r * 1.0f}, {-r * 0.6f, -r * 0.1f}, {r * 0.6f, -r * 0.1f}}, colour, true);
            break;
        case 3: art.Polygon(4, r, colour, 90); break;  // a diamond
        case 4: art.Star(5, r * 1.1f, r * 0.47f, colour); break;
        case 5: art.Polygon(6, r * 0.92f, colour, 0); break;  // a hexagon, flat at top
        case 6:  // a cross
            art.Add(Rect(-r * 0.3f, -r, r * 0.3f, r), colour, true);
            art.Add(Rect(-r, -r * 0.3f, r, r * 0.3f), colour, true);
            break;
        // Takes element 0 and any number outside the table, so an unknown element still leaves a
        // mark.
        default: art.Circle(r * 0.6f, colour); break;
    }
}

// A ring between radii `inner` and `outer` about `centre`, in the centred square: quads, each
// convex, round the circle.
void Ring(StandInArt& art, float outer, float inner, Color colour, Vec2 centre, int segments) {
    for (int i = 0; i < segments; ++i) {
        // Each quad ends at the angle where the next one starts, and the last ends at a full turn,
        // so the ring closes. With 28 segments each covers about 12.9 degrees.
        const float a0 = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2 * std::numbers::pi_v<float> * static_cast<float>(i + 1) / static_cast<float>(segments);
        const Vec2 d0{std::cos(a0), std::sin(a0)}, d1{std::cos(a1), std::sin(a1)};
        // Inner, outer, outer, inner: this order keeps the edges from crossing.
        art.Add({centre + d0 * inner, centre + d0 * outer, centre + d1 * outer, centre + d1 * inner}, colour, true);
    }
}

// A body, two posts and a bar across them, all scaled by `s` about the centre. The posts rise to
// 0.22 while the bar starts at 0.18, so they overlap and leave no gap.
void Lock(StandInArt& art, Color colour, float s) {
    art.Add(Rect(-0.2f * s, -0.26f * s, 0.2f * s, 0.04f * s), colour, true);
    art.Add(Rect(-0.15f * s, 0.04f * s, -0.09f * s, 0.22f * s), colour, true);
    art.Add(Rect(0.09f * s, 0.04f * s, 0.15f * s, 0.22f * s), colour, true);
    art.Add(Rect(-0.15f * s, 0.18f * s, 0.15f * s, 0.24f * s), colour, true);
}

StandInPicture Picture(StandInArt art, int w, int h) { return {std::move(art), w, h}; }

}  // namespace game::standin
