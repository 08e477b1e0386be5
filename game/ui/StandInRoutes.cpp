// Which stand-in an address gets, by the root it lies under: beads, figures, things, the
// home base, the shop's pictures and the screens.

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

// ---- by root -----------------------------------------------------------------------------------

std::optional<StandInPicture> Beads(const std::string& file) {
    // The file may come with or without its extension; the fixed names are compared by stem alone.
    const std::string stem = StemOf(file);
    if (stem == "seal") return Seal();
    // ElementOfWord finds its word anywhere in the stem, so the length limit keeps longer names
    // out. "fire" gives Bead(1, true), while "firebird" has eight letters and goes on to the hero
    // tokens.
    if (const int element = ElementOfWord(stem); element > 0 && stem.size() <= 6) return Bead(element, true);
    // A hero without a token cannot match here, because SameFile refuses an empty column.
    for (const auto& [id, row] : PropHero::GetData())
        if (SameFile(row->token, file)) return Bead(row->element, false);
    return std::nullopt;
}

// The first root that fits settles the answer: if nobody is found for the file, the search ends
// there and no later root is tried.
std::optional<StandInPicture> Figures(const std::string& address) {
    const std::string file = FileOf(address);
    struct RootLook {
        const char* root;
        Look look;
    };
    // Tried from top to bottom. If a root is added that begins with another root in the table, the
    // longer one must stand first or it will not be reached.
    static const RootLook looks[] = {
        {Paths::HERO_ICON_ROOT, Look::Icon},
        {Paths::CHARACTER_HEAD_ROOT, Look::Head},
        {Paths::PLOT_ICON_ROOT, Look::Head},
        {Paths::CHARACTER_CARD_ROOT, Look::Card},
        {Paths::CHARACTER_BANNER_ROOT, Look::Banner},
        {Paths::CHARACTER_PLOT_ROOT, Look::Figure},
        {Paths::CHARACTER_TAG_ROOT, Look::Tag},
        {"Assets/Art/Avatar/", Look::Figure},
        {"Assets/Prefabs/Avatar/", Look::Figure},
    };
    for (const auto& [root, look] : looks)
        if (Under(address, root)) {
            // The root decides only the look; who is shown comes from the file name alone.
            if (auto who = FindPersona(file)) return PersonaArt(*who, look);
            return std::nullopt;
        }
    // A figure's clips made for it, named by its `sd` alone ("Sd1001").
    if (address.find('/') == std::string::npos)
        if (auto who = BySd(address)) return PersonaArt(*who, Look::Figure);
    return std::nullopt;
}

// Each root is a closed block that returns before the next one is tested, so a new kind of thing
// needs its own block and its own answer for a file that no row names.
std::optional<StandInPicture> Things(const std::string& address) {
    const std::string file = FileOf(address), stem = StemOf(file);
    // This is one whole address rather than a root, so it is compared in full before any root is
    // tried.
    if (address == Paths::EQUIP_ICON_PATH) return Token("item", "装备", 3);
    if (Under(address, Paths::ITEM_ICON_ROOT)) {
        // A row that names the file in its image column wins over a row whose id happens to be the
        // file's number.
        for (const auto& [id, row] : PropItem::GetData())
            if (SameFile(row->image, file)) return Token("item", row->name, row->quality);
        // Accepts only a stem that is a plain number. "1004" passes; "item1004" ends in 1004 but
        // differs from it as text, and "01004" fails because of its leading zero.
        if (const int n = TrailingNumber(stem); n >= 0 && stem == std::to_string(n)) {
            // Items and currencies share this root, so an id found in both tables is drawn as the
            // item.
            if (const PropItem* row = PropItem::Get(n)) return Token("item", row->name, row->quality);
            if (const PropCurrency* row = PropCurrency::Get(n)) return Token("currency", row->name, row->quality, true);
        }
        return std::nullopt;
    }
    if (Under(address, Paths::CURRENCY_ICON_ROOT) || Under(address, "Assets/Art/UI/Currency/")) {
        // These three stems are settled before the table is read, so a currency row with the same
        // icon name does not change them.
        if (stem == "heroexp") return Token("currency", "经验", 3, true);
        if (stem == "playerexp") return Token("currency", "阅历", 4, true);
        if (stem == "energy") return Token("currency", "体力", 2, true);
        // A currency may be asked for by its icon's file name or by its bare id, so "3" finds the
        // row with id 3.
        for (const auto& [id, row] : PropCurrency::GetData())
            if (SameFile(row->icon, file) || stem == std::to_string(id)) return Token("currency", row->name, row->quality, true);
        return std::nullopt;
    }
    // The four equipment roots share one search, so a piece gets the same token whether its icon,
    // item icon, big image or card is asked for.
    for (const char* root : {Paths::EQUIP_ICON_ROOT, Paths::EQUIP_ITEM_ICON_ROOT, Paths::EQUIP_BIG_IMAGE_ROOT, Paths::EQUIP_CARD_ROOT})
        if (Under(address, root)) {
            // Either image column may name the file, and the same token is returned for both.
            for (const auto& [id, row] : PropEquip::GetData())
                if (SameFile(row->image, file) || SameFile(row->image31, file)) return Token("equipment", row->name, row->quality);
            return std::nullopt;
        }
    if (Under(address, Paths::PACK_ICON_ROOT)) {
        for (const auto& [id, row] : PropStorePack::GetData())
            if (SameFile(row->icon, file)) return Token("pack", row->name, row->quality);
        // Unlike items and equipment, a pack that no row names still gets a picture, so this root
        // does not come back empty.
        return Token("pack", "礼", 3);
    }
    if (Under(address, Paths::SKILL_ICON_ROOT)) {
        // Tested before the element, so a locked skill's picture is grey even when its stem also
        // holds an element word.
        if (stem.find("lock") != std::string::npos) {
            StandInArt art;
            art.says = "locked skill";
            art.base = Color(0.4f, 0.4f, 0.45f, 1);
            // The plate stops at 0.42 where the slot ends at 0.5, which leaves a darker border
            // 0.08 wide on each side.
            art.Fill(Darker(art.base, 0.3f)).Add(Rect(-0.42f, -0.42f, 0.42f, 0.42f), art.base);
            Lock(art, Lighter(art.base, 0.5f));
            return Picture(std::move(art));
        }
        // A stem without an element word gives 0, for which ElementMark draws a plain disc, so
        // every unlocked skill address gets a picture.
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
    // The folder must match exactly but the stem is lowered first, so the letter case of the file
    // name does not matter.
    if (Under(address, "Assets/MapEditor/") && Lower(stem) == "pathnode") {
        // A disc that the node's own colours tint: its handle and its two range circles.
        StandInArt art;
        art.says = "path node";
        art.base = Color::White();
        art.Circle(0.5f, Color(1, 1, 1, 0.9f), {}).Circle(0.3f, Color::White());
        return Picture(std::move(art));
    }
    if (Under(address, Paths::BUILDING_ICON_ROOT)) {
        // The building's own image is tried before its appearances, so a picture used by both is
        // drawn as the plain building with look 0.
        for (const auto& [id, row] : PropBuilding::GetData())
            if (SameFile(row->image, file)) return Building(row->name, id, row->simple);
        // An appearance of level 0 is the building before it is built.
        for (const auto& [id, row] : PropBuildingAppearance::GetData())
            if (SameFile(row->preview, file) || SameFile(row->image, file))
                if (const PropBuilding* building = PropBuilding::Get(row->buildingId)) {
                    // The picture is keyed by the building's id, not the appearance's, so the site
                    // and the finished looks belong to the same building.
                    if (row->level == 0) return BuildingSite(building->name, building->id);
                    // Which of the building's built looks this is, by the level that opens it.
                    int look = 0;
                    // Counts the built appearances of the same building that come before this one,
                    // ordered by level and then by id. With levels 0, 1, 3 and 5, the row of level
                    // 5 has 1 and 3 before it besides itself, so its look is 2. The id breaks
                    // ties, so two rows of equal level still get different looks.
                    for (const auto& [otherId, other] : PropBuildingAppearance::GetData())
                        if (other->buildingId == row->buildingId && other->level > 0 &&
                            (other->level < row->level || (other->level == row->level && otherId < id)))
                            ++look;
                    return Building(building->name, building->id, building->simple, look);
                }
        // "Building<id>_<level>"
        if (stem.rfind("Building", 0) == 0) {
            // Skips the eight letters of "Building"; atoi then stops at the first character that
            // is not a digit. "Building12_0" gives 12.
            const int id = std::atoi(stem.c_str() + 8);
            const size_t bar = stem.find('_');
            // Only the exact ending "_0" means a site. "Building12" and "Building12_3" both give
            // the built picture with look 0.
            const bool site = bar != std::string::npos && stem.substr(bar + 1) == "0";
            if (const PropBuilding* building = PropBuilding::Get(id))
                return site ? BuildingSite(building->name, id) : Building(building->name, id, building->simple);
        }
        return std::nullopt;
    }
    if (Under(address, Paths::WONDERLAND_ICON_ROOT)) {
        // The fixed marks go first, so they are not replaced by a table row or by the word tests
        // below.
        if (auto mark = HomeBaseMark(stem)) return mark;
        for (const auto& [id, row] : PropWonderlandObject::GetData())
            if (SameFile(row->image, file) || SameFile(row->prefab, stem))
                return row->type == ConstWonderland::WOBJ_TYPE_SURFACE ? Surface(row->name, stem) : WorldObject(row->name, stem);
        // Reached only when no row names the file, so the guess from the stem's words cannot
        // override the config.
        const std::string s = Lower(stem);
        if (s.find("ground") != std::string::npos || s.find("surface") != std::string::npos || s.find("map") != std::string::npos)
            return HomeGround(Color(0.42f, 0.62f, 0.33f, 1));
        // The last resort has no name to show and passes the stem instead; with it, each address
        // under this root gets some picture.
        return WorldObject("", stem);
    }
    return std::nullopt;
}

// ---- the shop's pictures -----------------------------------------------------------------------

// A draw pool's tab: its featured hero's bust in the hero's colours over the pool's kind,
// whose name runs along the bottom.
StandInPicture PoolTab(const PropDraw& pool) {
    // Either row may be missing. Without a hero the tab turns grey-blue with the frame of quality
    // 3; without a kind the pool's id stands in for the name.
    const PropHero* hero = PropHero::Get(pool.heroId);
    const PropDrawType* kind = PropDrawType::Get(pool.type);
    const Color c = hero ? StandInArtMaker::ElementColour(hero->element) : Color(0.45f, 0.5f, 0.6f, 1);
    const Color frame = StandInArtMaker::QualityColour(hero ? hero->quality : 3);
    const std::string name = kind ? kind->name : std::to_string(pool.id);
    StandInArt art;
    art.says = "draw pool " + name + (hero ? " featuring " + hero->name : "");
    art.base = c;
    // Shapes are laid in the order they are added, so the background comes first and the bust, the
    // name strip and the frame follow.
    art.Fill(Darker(c, 0.35f)).Add(Rect(-0.5f, -0.12f, 0.5f, 0.5f), Darker(c, 0.1f));
    art.Add(Ellipse(0, 0.22f, 0.15f, 0.13f), Lighter(c, 0.2f));
    art.Add({{-0.3f, -0.12f}, {0.3f, -0.12f}, {0.18f, 0.08f}, {-0.18f, 0.08f}}, Lighter(c, 0.2f));
    // The strip ends at -0.14, just under the bust's lower edge at -0.12, so it covers none of the
    // bust.
    art.Add(Rect(-0.5f, -0.5f, 0.5f, -0.14f), Darker(c, 0.6f));
    // The frame is added after the strip and the background, since both run out to the slot's edge
    // and would cover it. FitGlyph is given the width of 0.86 to fit the name into.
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
    // The whole slot is filled with gold and the face laid over it, so the gold that stays visible
    // forms the border.
    art.Fill(gold).Add(Rect(-0.44f, -0.46f, 0.44f, 0.46f), face);
    // The crescent is two discs. The second has the face's own colour and sits 0.08 right and 0.04
    // up, so it hides the upper right of the first and blends into the card. Its colour must stay
    // equal to the face's or it would show as a disc.
    art.Circle(0.2f, Lighter(gold, 0.3f), {0, 0.16f}).Circle(0.17f, face, {0.08f, 0.2f});
    art.Glyph(name, Lighter(gold, 0.45f), FitGlyph(name, 0.26f, 0.8f), {0, -0.24f});
    // Taller than wide, as a card is, while the other shop pictures here are square.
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
    // The rank has no upper limit in Shop, so a fourth or later pack also shows three gems.
    const int gems = std::clamp(rank, 1, 3);
    for (int i = 0; i < gems; ++i) {
        // Centres the row on x = 0 with steps of 0.24. Two gems stand at -0.12 and 0.12, three at
        // -0.24, 0 and 0.24.
        const float x = (static_cast<float>(i) - static_cast<float>(gems - 1) / 2) * 0.24f;
        // The second gem, index 1, is raised from 0.12 to 0.20, so three gems form a low arch.
        const float y = 0.12f + (i % 2 == 1 ? 0.08f : 0.0f);
        // The larger, darker diamond goes under the smaller one and shows as an outline 0.03 wider
        // in radius.
        art.Polygon(4, 0.15f, Darker(gem, 0.4f), 90, {x, y}).Polygon(4, 0.12f, gem, 90, {x, y});
    }
    art.Glyph(goods.name, Color::White(), FitGlyph(goods.name, 0.24f, 0.84f), {0, -0.26f});
    return Picture(std::move(art));
}

// A pool's banner on the main screen's summon and event buttons, whose captions name them:
// the featured hero's bust over a rising glow in the hero's colours, no glyph of its own.
StandInPicture PoolBanner(const PropDraw* pool) {
    // A null pool and a pool whose hero has no row end the same way: violet colours and no hero in
    // the description.
    const PropHero* hero = pool ? PropHero::Get(pool->heroId) : nullptr;
    const Color c = hero ? StandInArtMaker::ElementColour(hero->element) : Color(0.55f, 0.45f, 0.75f, 1);
    StandInArt art;
    art.says = std::string("draw banner") + (hero ? " featuring " + hero->name : "");
    art.base = c;
    // The glow is a trapezoid as wide as the slot at its foot and 0.4 wide at the top, behind the
    // bust.
    art.Fill(Darker(c, 0.45f)).Add({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.2f, 0.3f}, {-0.2f, 0.3f}}, Darker(c, 0.2f));
    art.Add(Ellipse(0, 0.18f, 0.13f, 0.12f), Lighter(c, 0.25f));
    art.Add({{-0.28f, -0.5f}, {0.28f, -0.5f}, {0.16f, 0.05f}, {-0.16f, 0.05f}}, Lighter(c, 0.25f));
    return Picture(std::move(art), 200, 200);
}

// The draw's clock, which the player holds and pulls down: a round face with its twelve
// marks and two hands, in a gold rim.
StandInPicture DrawClock() {
    StandInArt art;
    art.says = "draw clock";
    const Color gold{0.92f, 0.74f, 0.3f, 1}, face{0.96f, 0.93f, 0.84f, 1}, ink{0.2f, 0.18f, 0.24f, 1};
    art.base = gold;
    // Each smaller disc covers the middle of the one before, which leaves a dark edge from 0.44 to
    // 0.48 and a gold rim from 0.39 to 0.44.
    art.Circle(0.48f, Darker(gold, 0.3f)).Circle(0.44f, gold).Circle(0.39f, face);
    // One mark every 30 degrees. Hours 0, 3, 6 and 9 start nearer the centre, at 0.27 rather than
    // 0.31, and so are longer.
    for (int hour = 0; hour < 12; ++hour) {
        const float a = static_cast<float>(hour) * std::numbers::pi_v<float> / 6;
        const float from = hour % 3 == 0 ? 0.27f : 0.31f;
        // Sine for x and cosine for y make angle 0 point up and turn clockwise as a dial does:
        // hour 3 gives (1, 0), to the right. `side` is at right angles to `dir` and holds half the
        // mark's width.
        const Vec2 dir{std::sin(a), std::cos(a)}, side{dir.y * 0.012f, -dir.x * 0.012f};
        const Vec2 in = dir * from, out = dir * 0.36f;
        art.Add({in - side, out - side, out + side, in + side}, ink, true);
    }
    // The hands at ten past ten, the hour hand shorter and wider.
    auto hand = [&](float deg, float length, float width) {
        // Uses the same clockwise angle from the top as the marks, but in degrees.
        const float a = deg * std::numbers::pi_v<float> / 180;
        const Vec2 dir{std::sin(a), std::cos(a)}, side{dir.y * width, -dir.x * width};
        // The hand starts 0.04 behind the centre and narrows to 0.4 of its width at the tip. The
        // points go round the outline in order, so the edges do not cross.
        art.Add({side - dir * 0.04f, dir * length + side * 0.4f, dir * length - side * 0.4f, Vec2{} - side - dir * 0.04f}, ink,
                true);
    };
    // Ten o'clock is 300 degrees clockwise, the same as -60; ten minutes is the mark of hour 2, at
    // 60.
    hand(-60, 0.2f, 0.03f);
    hand(60, 0.3f, 0.02f);
    // Added last so that the hub lies over the point where the hands cross.
    art.Circle(0.035f, Darker(gold, 0.2f));
    return Picture(std::move(art), 300, 300);
}

// The roots of summon and activity pictures always give a banner, while the pool and store roots
// may come back empty.
std::optional<StandInPicture> Shop(const std::string& address) {
    const std::string file = FileOf(address), stem = StemOf(file);
    if (Under(address, "Assets/Art/UI/Draw/") && stem == "Clock") return DrawClock();
    if (Under(address, Paths::CHARACTER_SUMMON_ROOT) || Under(address, Paths::CHARACTER_ACTIVITY_ROOT)) {
        for (const auto& [id, row] : PropDraw::GetData())
            if (SameFile(row->banner, file)) return PoolBanner(row);
        // A banner that no pool names is still drawn, in the colours PoolBanner keeps for a null
        // pool.
        return PoolBanner(nullptr);
    }
    if (Under(address, Paths::CHARACTER_POOL_ROOT)) {
        for (const auto& [id, row] : PropDraw::GetData())
            if (SameFile(row->image, file)) return PoolTab(*row);
        return std::nullopt;
    }
    // Everything below this line may take the address to be a store picture.
    if (!Under(address, "Assets/Art/UI/Store/")) return std::nullopt;
    // The first goods row of the month card type supplies the name and quality. If there is none,
    // the stem is not a number either and the result is empty.
    if (Lower(stem) == "monthcard")
        for (const auto& [id, row] : PropGoods::GetData())
            if (row->type == ConstStore::GOODS_TYPE_MONTH_CARD) return MonthCard(row->name, row->quality);
    // "<price>.png": the pack of the paid currency at that price.
    if (const int price = TrailingNumber(stem); price >= 0 && stem == std::to_string(price))
        for (const auto& [id, row] : PropGoods::GetData())
            if (row->type == ConstStore::GOODS_TYPE_PAY_COIN && row->rmb == price) {
                // The rank is one more than the number of cheaper packs. With packs at 6, 30 and
                // 68, "30.png" gets rank 2 and so two gems. Packs of equal price do not raise each
                // other's rank.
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
    // A new mode needs only a row here. The stem is compared whole and with its letter case, so
    // "Train" and "TrainCombat" do not get in each other's way.
    static const Mode modes[] = {
        {"Train", "训", {0.3f, 0.52f, 0.82f, 1}},
        {"Dungeon", "秘", {0.25f, 0.62f, 0.58f, 1}},
        {"Trial", "塔", {0.78f, 0.34f, 0.3f, 1}},
        {"Mission", "派", {0.86f, 0.56f, 0.22f, 1}},
        {"Temple", "殿", {0.56f, 0.36f, 0.78f, 1}},
        {"Gold", "金", {0.9f, 0.72f, 0.22f, 1}},
        {"Exp", "经", {0.36f, 0.68f, 0.36f, 1}},
        {"Stone", "石", {0.45f, 0.58f, 0.72f, 1}},
        {"Equip", "装", {0.6f, 0.62f, 0.68f, 1}},
        {"Book", "典", {0.62f, 0.44f, 0.28f, 1}},
        {"Good", "珍", {0.86f, 0.42f, 0.62f, 1}},
        {"FormLesson", "阵", {0.3f, 0.6f, 0.75f, 1}},
        {"ComboChallenge", "连", {0.82f, 0.46f, 0.26f, 1}},
        {"TrainCombat", "战", {0.7f, 0.3f, 0.36f, 1}},
    };
    for (const Mode& mode : modes) {
        if (stem != mode.stem) continue;
        StandInArt art;
        art.says = std::string("explore mode ") + mode.glyph;
        art.base = mode.colour;
        // A dark ground, a ring from 0.38 to 0.44 and the face, each laid over the one before.
        art.Fill(Darker(mode.colour, 0.6f)).Circle(0.44f, Darker(mode.colour, 0.3f)).Circle(0.38f, mode.colour);
        // InkOn chooses by brightness: "Gold" comes to about 0.72, over the limit of 0.62, and
        // gets dark ink; "Train" comes to about 0.49 and gets white.
        art.Glyph(mode.glyph, InkOn(mode.colour), 0.46f);
        return Picture(std::move(art));
    }
    return std::nullopt;
}

// Tests run from top to bottom. Some roots answer for whatever lies under them; the dungeon,
// explore, training and common roots fall through when nothing fits and end at the empty result.
std::optional<StandInPicture> Screens(const std::string& address) {
    const std::string file = FileOf(address), stem = StemOf(file);
    if (address == Paths::EMPTY_PATH) {
        // What an image shows while its picture loads: nothing.
        StandInArt art;
        art.says = "nothing (loading)";
        // The art gets no shapes at all, only a base colour with zero alpha.
        art.base = kClear;
        return Picture(std::move(art));
    }
    if (Under(address, Paths::PLOT_MAP_ROOT)) return Ground("map " + stem, stem == "BigMap" ? Color(0.36f, 0.55f, 0.42f, 1) : Color(0.45f, 0.64f, 0.36f, 1));
    // Must stay ahead of the loading backdrops, which answer for any file under their root and
    // would take a butterfly that lay there.
    if (Under(address, "Assets/Art/UI/Loading/") && Lower(stem).find("butterfly") != std::string::npos) {
        // Two pairs of wings either side of a slim body, a light spot on each upper wing.
        StandInArt art;
        art.says = "butterfly";
        art.base = Color(0.96f, 0.72f, 0.32f, 1);
        // Only x is multiplied by the side, so the wings mirror each other about the middle.
        for (float side : {-1.0f, 1.0f}) {
            art.Circle(0.2f, art.base, {side * 0.19f, 0.1f}).Circle(0.14f, Darker(art.base, 0.2f), {side * 0.15f, -0.17f});
            art.Circle(0.06f, Lighter(art.base, 0.6f), {side * 0.22f, 0.14f});
        }
        // The body is 0.05 wide and added last. It hides the seam where the upper wings overlap by
        // 0.02 and the lower ones stay 0.02 apart.
        art.Add(StandInArt::Box(-0.025f, -0.3f, 0.025f, 0.28f), Darker(art.base, 0.65f), true);
        return Picture(std::move(art));
    }
    if (Under(address, Paths::LOAD_BACKGROUND_ROOT)) return Backdrop("loading backdrop", Color(0.22f, 0.3f, 0.45f, 1));
    if (Under(address, "Assets/Art/Plot/Background/")) return Backdrop("story backdrop " + stem, Color(0.3f, 0.34f, 0.46f, 1));
    if (Under(address, "Assets/Art/UI/Login/")) {
        // Anything under the login root that is not a logo gets the backdrop below.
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
            // One dungeon has two pictures: the image shows just the first character of the name,
            // the title image the whole name on a darker panel.
            if (SameFile(row->image, file)) return Panel("dungeon " + row->name, Color(0.55f, 0.42f, 0.25f, 1), FirstGlyph(row->name));
            if (SameFile(row->titleImage, file)) return Panel("dungeon title " + row->name, Color(0.35f, 0.26f, 0.15f, 1), row->name);
        }
    if (Under(address, "Assets/Art/UI/Explore/"))
        if (auto mode = ExploreMode(stem)) return mode;
    if (Under(address, Paths::TRAIN_IMAGE_ROOT))
        for (const auto& [id, row] : PropTrain::GetData())
            if (SameFile(row->image, file)) return Panel("training " + row->name, Color(0.3f, 0.45f, 0.6f, 1), FirstGlyph(row->name));
    if (Under(address, "Assets/Art/UI/Common/")) {
        // The word may stand anywhere in the stem and in any letter case, unlike "bag" below,
        // which must be the whole stem.
        if (Lower(stem).find("lock") != std::string::npos) {
            StandInArt art;
            art.says = "lock";
            art.base = Color(0.75f, 0.75f, 0.8f, 1);
            // At 1.6 the lock's body is 0.64 wide and the whole runs from about -0.42 to 0.38 in
            // height, still inside the slot.
            Lock(art, art.base, 1.6f);
            return Picture(std::move(art));
        }
        // The bag that collected rewards fly into.
        if (Lower(stem) == "bag") return Panel("bag", Color(0.55f, 0.38f, 0.22f, 1), "包");
    }
    return std::nullopt;
}

}  // namespace game::standin
