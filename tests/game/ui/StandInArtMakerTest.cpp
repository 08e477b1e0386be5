// The stand-in art of the sample content: what a player sees in place of every picture.

#include "game/ui/StandInArtMaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/text/TextMeasurer.h"
#include "game/config/AllTables.h"
#include "game/config/DataTableManager.h"
#include "game/config/TableCatalog.h"
#include "game/core/Paths.h"
#include "game/ui/StandInParts.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/TableTexts.h"

namespace game {
namespace {

using engine::Color;
using engine::StandInArt;

class StandInArtMakerTest : public ::testing::Test {
protected:
    void SetUp() override {
        texts.UseSampleTables();
        ASSERT_TRUE(testsupport::TableTexts::LoadEveryTable());
    }

    static StandInArt ArtOf(const std::string& address) {
        auto picture = StandInArtMaker::Make(address);
        EXPECT_TRUE(picture) << address;
        return picture ? picture->art : StandInArt{};
    }

    testsupport::HeadlessHost host;
    testsupport::TableTexts texts;
};

float Distance(Color a, Color b) { return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b)); }

// What a colour-blind player tells beads apart by: the mark's outline (its corner counts).
std::string MarkOf(const StandInArt& art) {
    std::string outline;
    for (const auto& shape : art.shapes) outline += std::to_string(shape.points.size()) + ",";
    return outline;
}

TEST_F(StandInArtMakerTest, TheSixBeadsReadApartByColourMarkAndGlyph) {
    std::vector<StandInArt> beads;
    for (int element = 1; element <= 6; ++element) {
        const PropHero* hero = nullptr;
        for (const auto& [id, row] : PropHero::GetData())
            if (row->element == element && !row->token.empty()) hero = row;
        ASSERT_TRUE(hero) << "no bead hero of element " << element;
        beads.push_back(ArtOf(std::string(Paths::BEAD_ROOT) + hero->token));
        EXPECT_EQ(beads.back().glyph, PropElement::Get(element)->name);
    }
    std::set<std::string> marks, glyphs;
    for (size_t i = 0; i < beads.size(); ++i) {
        marks.insert(MarkOf(beads[i]));
        glyphs.insert(beads[i].glyph);
        for (size_t j = i + 1; j < beads.size(); ++j)
            EXPECT_GT(Distance(beads[i].base, beads[j].base), 0.3f) << "elements " << i + 1 << " and " << j + 1;
    }
    EXPECT_EQ(marks.size(), 6u);
    EXPECT_EQ(glyphs.size(), 6u);

    // A bead of an element that cannot be used is grey, and the sealed cell says so.
    const StandInArt invalid = ArtOf(std::string(Paths::BEAD_ROOT) + "fire.png");
    EXPECT_LT(Distance(invalid.base, {0.5f, 0.5f, 0.52f, 1}), 0.05f);
    EXPECT_EQ(invalid.glyph, "火");
    EXPECT_EQ(ArtOf(std::string(Paths::BEAD_ROOT) + "seal.png").says, "sealed cell");
}

TEST_F(StandInArtMakerTest, AHeroOrMonsterPictureShowsWhoItIs) {
    const PropHero& hero = *PropHero::Get(1001);  // 赤焰, fire
    const Color fire = StandInArtMaker::ElementColour(hero.element);
    struct Case {
        std::string address;
        bool portrait;
    };
    const Case cases[] = {
        {std::string(Paths::CHARACTER_HEAD_ROOT) + hero.head, false},
        {std::string(Paths::CHARACTER_CARD_ROOT) + hero.iconTeam, true},
        {std::string(Paths::CHARACTER_PLOT_ROOT) + "Hero1001.png", true},
        {"Assets/Art/Avatar/Character/" + hero.figure + ".json", true},
        {"Assets/Art/Avatar/SdUI/Sd1001.json", true},  // the battle character's figure
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        auto picture = StandInArtMaker::Make(c.address);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->art.glyph, "赤");
        EXPECT_LT(Distance(picture->art.base, fire), 0.05f);
        EXPECT_EQ(picture->height > picture->width, c.portrait);
    }
    const PropMonster& monster = *PropMonster::Get(2001);
    const StandInArt slime = ArtOf("Assets/Prefabs/Avatar/SdUI/" + monster.sd + ".prefab");
    EXPECT_EQ(slime.glyph, "史");
    EXPECT_NE(slime.says.find("monster"), std::string::npos);
    // A monster is a darker tone of its element than a hero of the same element would be.
    EXPECT_LT(slime.base.r + slime.base.g + slime.base.b, [&] {
        const Color c = StandInArtMaker::ElementColour(monster.element);
        return c.r + c.g + c.b;
    }());
}

TEST_F(StandInArtMakerTest, ThingsPlacesAndTheBattlesPartsHaveTheirOwnLooks) {
    struct Case {
        std::string address;
        std::string glyph;
    };
    const Case cases[] = {
        {std::string(Paths::ITEM_ICON_ROOT) + PropItem::Get(1)->image, "火"},  // 火之徽记
        {std::string(Paths::CURRENCY_ICON_ROOT) + PropCurrency::Get(1)->icon, "子"},
        {std::string(Paths::EQUIP_ICON_ROOT) + PropEquip::Get(5101)->image, "赤"},
        {std::string(Paths::BUILDING_ICON_ROOT) + PropBuilding::Get(1)->image, PropBuilding::Get(1)->name},
        {std::string(Paths::BATTLE_ELEMENT_ROOT) + PropElement::Get(2)->icon, "水"},
    };
    for (const Case& c : cases) EXPECT_EQ(ArtOf(c.address).glyph, c.glyph) << c.address;

    // A building's looks read apart in the appearance window: the site, its first look, and
    // the next with another roof and a chimney.
    const std::string buildings = Paths::BUILDING_ICON_ROOT;
    const StandInArt site = ArtOf(buildings + "Look101.png"), first = ArtOf(buildings + "Look102.png"),
                     next = ArtOf(buildings + "Look103.png");
    EXPECT_EQ(site.says.rfind("building site ", 0), 0u) << site.says;
    EXPECT_EQ(first.says, ArtOf(buildings + PropBuilding::Get(1)->image).says);
    EXPECT_NE(next.says, first.says);
    EXPECT_GT(next.shapes.size(), first.shapes.size());
    const bool newColour = std::any_of(next.shapes.begin(), next.shapes.end(), [&](const auto& shape) {
        return std::none_of(first.shapes.begin(), first.shapes.end(),
                            [&](const auto& other) { return Distance(shape.colour, other.colour) < 0.05f; });
    });
    EXPECT_TRUE(newColour);

    // A map is a ground a player can see, not black; the loading image's stand-in is nothing.
    const StandInArt map = ArtOf(std::string(Paths::PLOT_MAP_ROOT) + "Map01.png");
    EXPECT_GT(map.base.r + map.base.g + map.base.b, 0.9f);
    for (const auto& shape : ArtOf(Paths::EMPTY_PATH).shapes) EXPECT_EQ(shape.colour.a, 0);

    std::set<std::string> pieces;
    for (const char* piece : {"start", "straight", "turn", "end", "finger"})
        pieces.insert(ArtOf(std::string("Assets/Art/Gameplay/Hint/") + piece + ".png").says);
    EXPECT_EQ(pieces.size(), 5u);
    for (const char* effect : {"Boom1", "Hit2", "Fly3", "Aim", "Cast", "Recover", "Combo", "Cell", "Block", "Bar", "Buff4", "Glow"})
        EXPECT_TRUE(StandInArtMaker::Make(std::string(StandInArtMaker::BATTLE_EFFECT_ART_ROOT) + effect + ".png")) << effect;
    // The battle windows' figures each say what they are.
    std::set<std::string> figures;
    for (const char* figure : {"StartEffect", "StartEffectFx", "Win", "Lose", "LoseFx"})
        figures.insert(ArtOf(std::string(StandInArtMaker::BATTLE_SCREEN_ART_ROOT) + figure + ".png").says);
    EXPECT_EQ(figures.size(), 5u);

    // What it does not know is left to the catalogue's plain panel.
    EXPECT_FALSE(StandInArtMaker::Make("Assets/Art/Icon/Item/NoSuchItem.png"));
    EXPECT_FALSE(StandInArtMaker::Make("Assets/Art/Somewhere/Else.png"));
}

// Whether `p` lies inside the convex outline `points`.
bool Inside(const std::vector<engine::Vec2>& points, engine::Vec2 p) {
    int sign = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const engine::Vec2 a = points[i], b = points[(i + 1) % points.size()];
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (std::abs(cross) < 1e-6f) continue;
        const int s = cross > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return sign != 0;
}

// The hint's route lies over the beads: every piece of it keeps off the square about the
// cell's middle that holds each bead's glyph, so that the beads under it read.
TEST_F(StandInArtMakerTest, TheHintRouteLeavesTheGlyphOfEveryBeadUnderItClear) {
    const float clear = standin::kRouteClear;
    for (int element = 1; element <= 6; ++element) {
        const StandInArt bead = standin::Bead(element, false).art;
        EXPECT_LE(std::abs(bead.glyphAt.x) + bead.glyphSize / 2, clear) << "element " << element;
        EXPECT_LE(std::abs(bead.glyphAt.y) + bead.glyphSize / 2, clear) << "element " << element;
    }
    for (const char* piece : {"start", "straight", "turn", "end"}) {
        SCOPED_TRACE(piece);
        const StandInArt art = ArtOf(std::string("Assets/Art/Gameplay/Hint/") + piece + ".png");
        ASSERT_FALSE(art.shapes.empty());
        int covered = 0;
        for (int i = 0; i <= 20; ++i)
            for (int j = 0; j <= 20; ++j) {
                const engine::Vec2 p{(clear - 1e-3f) * (static_cast<float>(i) / 10 - 1), (clear - 1e-3f) * (static_cast<float>(j) / 10 - 1)};
                for (const auto& shape : art.shapes)
                    if (shape.colour.a > 0 && Inside(shape.points, p)) ++covered;
            }
        EXPECT_EQ(covered, 0) << "points of the glyph's square under the route";
    }
}

// The shop's and the explore maps' pictures show what they sell or lead to: a pool's tab its
// kind's name over its hero, the month card and each pack of the paid currency their names
// (the dearer packs with more gems), each explore mode its glyph, the loading window a
// butterfly.
TEST_F(StandInArtMakerTest, ThePicturesOfTheShopAndTheExploreMapsSayWhatTheyShow) {
    struct Case {
        std::string address;
        std::string says, glyph;
    };
    const PropDraw* pool = PropDraw::Get(1);
    const Case cases[] = {
        {std::string(Paths::CHARACTER_POOL_ROOT) + pool->image, "draw pool " + PropDrawType::Get(pool->type)->name,
         PropDrawType::Get(pool->type)->name},
        {std::string(Paths::CHARACTER_SUMMON_ROOT) + pool->banner, "draw banner featuring " + PropHero::Get(pool->heroId)->name, ""},
        {"Assets/Art/UI/Store/MonthCard.png", "month card 月卡", "月卡"},
        {"Assets/Art/UI/Store/6.png", "currency pack 60子玉", "60子玉"},
        {"Assets/Art/UI/Store/98.png", "currency pack 980子玉", "980子玉"},
        {"Assets/Art/UI/Explore/Gold.png", "explore mode 金", "金"},
        {"Assets/Art/UI/Explore/Trial.png", "explore mode 塔", "塔"},
        {"Assets/Art/UI/Loading/Butterfly.png", "butterfly", ""},
    };
    for (const Case& c : cases) {
        const StandInArt art = ArtOf(c.address);
        EXPECT_EQ(art.says.rfind(c.says, 0), 0u) << c.address << ": " << art.says;
        EXPECT_EQ(art.glyph, c.glyph) << c.address;
    }
    EXPECT_GT(ArtOf("Assets/Art/UI/Store/98.png").shapes.size(), ArtOf("Assets/Art/UI/Store/6.png").shapes.size());
}

// A building's name is drawn on its walls (0.66 of the picture's square across), however long
// the name: the glyphs' advances at the size the picture gives them stay within.
TEST_F(StandInArtMakerTest, ABuildingsNameStaysOnItsWalls) {
    for (const auto& [id, row] : PropBuilding::GetData()) {
        SCOPED_TRACE(row->name);
        const StandInArt art = ArtOf(std::string(Paths::BUILDING_ICON_ROOT) + row->image);
        ASSERT_EQ(art.glyph, row->name);
        EXPECT_LE(art.glyphSize * engine::TextMeasurer().MeasureWidth(row->name, 1), row->simple ? 0.72f : 0.66f);
    }
}

}  // namespace
}  // namespace game
