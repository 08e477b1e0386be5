// Holds the table listing against the columns, shapes and keys of every table as the table
// descriptions give them. "{n a b}" stands for the numbered columns a_0 b_0 a_1 b_1 ...
// a_(n-1) b_(n-1), read position by position.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "game/config/TableCatalog.h"

namespace game {
namespace {

// One expected description of a table, held as compact text so that a whole table fits in one map
// entry. Both members point at string literals, which live as long as the program, so nothing here
// owns or frees memory. ShapeOf turns a TableInfo into the form of the first member, and Expand
// turns the second member into the form of a TableInfo's column list.
struct Golden {
    // Compared as one whole string, so spacing and the order of keys count. "indexed id / chapter"
    // is shape "indexed", key "id" and index "chapter"; "double heroId index" has two keys and no
    // index; "list / id" has an index but no key.
    const char* shape;    // shape, then key columns, then "/" and the index column
    // Space-separated column names in the order the listing must give them, with numbered groups
    // in braces for Expand to unfold.
    const char* columns;
};

// Keyed by class name. Long column lists are split over adjacent literals that the compiler joins
// without a separator, so a piece that continues must end in a space: "deployed" followed directly
// by "moveSpeed" would become the single column "deployedmoveSpeed". A std::map keeps the first of
// two entries with the same key and drops the other silently, so adding a class name twice would
// hide the second description. A table added to or removed from the listing needs the same change
// here and in the count of 97 below.
const std::map<std::string, Golden> kGolden = {
    {"PropDialogCharacter", {"map id", "id name image"}},
    {"PropElement", {"map id", "id name image buff color icon boom1 boom2"}},
    {"PropError", {"map id", "id text"}},
    {"PropHero", {"map id",
                  "id name job quality bigImage card image iconList iconTeam head token figure character deployed "
                  "moveSpeed constellation position usage element attack attackLvGrow attackRankGrow defense "
                  "defenseLvGrow defenseRankGrow hp hpLvGrow hpRankGrow speed speedLvGrow speedRankGrow recovery "
                  "recoveryLvGrow recoveryRankGrow plotOffsetX plotOffsetY plotScale homeOffsetX homeOffsetY homeScale "
                  "heroOffsetX heroOffsetY heroScale drawOffsetX drawOffsetY drawScale identity birthday "
                  "constellationName like dislike biography"}},
    {"PropHeroTeam", {"map id", "id heroId"}},
    {"PropMonster", {"map id",
                     "id name job character sd moveSpeed element attack attackLvGrow defense defenseLvGrow hp "
                     "hpLvGrow speed speedLvGrow"}},
    {"PropPlace", {"map id", "id name worldId image x y"}},
    {"PropPlot", {"map id", "id nextDialog command character pos text image newPage showClick icon reward"}},
    {"PropStage", {"indexed id / chapter", "id name number map x y effect hero plot chapter needStage costType costParam costNum reward"}},
    {"PropText", {"map id", "id text"}},
    {"PropWorld", {"map id", "id name image"}},
    {"PropPlayerLevel", {"map level", "level exp rewardCoin"}},
    {"PropHeroLevel", {"map level", "level expN expR expSR unlockPlayerLevel"}},
    {"PropHeroRank", {"map rankLv", "rankLv star rank needItemN needItemR needItemSR"}},
    {"PropHeroQuality", {"map quality",
                         "quality name starDust starLight fortunaBead starDust2 starLight2 starDustEquip "
                         "starLightEquip meetGift"}},
    {"PropDraw", {"map id", "id image heroId type banner startTime endTime info"}},
    {"PropChapter", {"map id", "id name image"}},
    {"PropQuest", {"map id",
                   "id name desc target needQuest completeCond {2 completeCondParam} "
                   "{3 rewardType rewardParam rewardNum}"}},
    {"PropItem", {"map id", "id name quality itemType image acquireWays useMulti useType useParam1 useParam2 desc"}},
    {"PropTrain", {"map id", "id name image tip"}},
    {"PropFormLesson", {"map id", "id name {2 cond param} scroll text"}},
    {"PropLessonBoard", {"list / id", "id {6 board}"}},
    {"PropComboReward", {"map id", "id scroll"}},
    {"PropGuide", {"map id",
                   "id name triggerCond triggerParam1 triggerParam2 completeCond completeParam1 completeParam2 "
                   "nextGuide nextGuideStep"}},
    {"PropGuideStep", {"list / id", "id type opData {3 param}"}},
    {"PropBattleDialog", {"indexed id / heroId", "id heroId type weight duration showType nextDialog text"}},
    {"PropMonsterBattleDialog", {"indexed id / monsterId", "id monsterId type weight duration showType nextDialog text"}},
    {"PropFamilyName", {"map id", "id name weight"}},
    {"PropGivenName", {"map id", "id name weight"}},
    {"PropDungeon", {"map id", "id name image titleImage tip week"}},
    {"PropDungeonStone", {"indexed id / type", "id type name week reward element"}},
    {"PropDungeonStage", {"indexed id / type",
                          "id name type difficulty needLevel cost formation reward "
                          "{3 battleCond battleCondParam}"}},
    {"PropReward", {"list / id", "id rewardType rewardParam minNum maxNum"}},
    {"PropBattleCondition", {"map id", "id text"}},
    {"PropBuilding", {"map id", "id name funcType prefab image simple"}},
    {"PropBuildingLevel", {"double buildingId level",
                           "buildingId level icon appearance funcParam1 mainRewardType mainRewardParam mainRewardNum "
                           "mainInterval specialRewardType specialRewardParam specialRewardNum specialInterval "
                           "specialProbability storeTime costItem costNum"}},
    {"PropTrialStage", {"map id", "id formation firstPassReward quickPassReward"}},
    {"PropBattleForm", {"map id", "id {10 monster monsterLevel}"}},
    {"PropCurrency", {"map id", "id name icon maxValue quality acquireWays desc"}},
    {"PropTrialReward", {"map id", "id needStage reward"}},
    {"PropMission", {"indexed id / quality",
                     "id name quality costInformation costTime coinForSpeed {3 needElement} "
                     "rewardType rewardParam rewardNum description"}},
    {"PropQuality", {"map quality", "quality name"}},
    {"PropAttr", {"map attr", "attr name percent"}},
    {"PropEquip", {"indexed id / quality",
                   "id name quality image image31 deployed slot material matExp itemId costLeveUp "
                   "attr attrValue attrLvGrow attrStarGrow description"}},
    {"PropEquipStat", {"map id", "id attr additionType {4 value}"}},
    {"PropEquipSlot", {"map slot", "slot name"}},
    {"PropEquipPool", {"list / id", "id equipId weight"}},
    {"PropEquipQuality", {"map quality", "quality elementAddition personalAddition"}},
    {"PropHeroConstellation", {"double heroId index", "heroId index skillId"}},
    {"PropSkill", {"map id", "id name type effectDesc description"}},
    {"PropSkillType", {"map id", "id name typeName icon"}},
    {"PropSkillSlot", {"map id", "id name"}},
    {"PropSkillLevel", {"double skillId level",
                        "skillId level param1 param2 param3 param4 param5 triggerElement triggerNum effectNum amendAttr "
                        "leadTriggerType leadTriggerParam leadEffectType leadEffectAttr boardEffectType boardElement1 "
                        "boardElement2 boardChangeProbability frontEffectType {3 costType costParam costNum}"}},
    {"PropEquipStar", {"double equipId star", "equipId star {3 costType costParam costNum}"}},
    {"PropEquipLevel", {"map level", "level exp"}},
    {"PropEquipLevelUp", {"map id", "id name rate weight"}},
    {"PropHeroUsage", {"map usage", "usage name hpValue attackValue defenseValue recoveryValue speedValue"}},
    {"PropChallengeStage", {"map id", "id name needStage needPlayLevel costEnergy difficulty reward"}},
    {"PropChallengeReward", {"map id", "id needStage reward"}},
    {"PropStore", {"map id", "id name costType costParam refresh"}},
    {"PropStoreItem", {"indexed id / pool", "id store pool rewardType rewardParam rewardNum maxNum costNum"}},
    {"PropWonderlandObject", {"map id", "id name type prefab image"}},
    {"PropAudio", {"map id", "id audio"}},
    {"PropBuildingAppearance", {"indexed id / buildingId", "id buildingId level preview image"}},
    {"PropItemAcquire", {"map id", "id name jumpUI param1 param2"}},
    {"PropEnergyPrice", {"map times", "times price"}},
    {"PropPlotMap", {"map id", "id name image effect x y"}},
    {"PropGoods", {"map id", "id name type rmb quality payCoin coinFirst coin"}},
    {"PropFunctionality", {"map id", "id name deployed testOnly needPlayerLevel needChallengeStage"}},
    {"PropPlotChapter", {"map id", "id no title icon"}},
    {"PropCharacter", {"map id",
                       "id name sd fly hit attackType meleeDistance flyStartX flyStartY flyEndY minFlyAngle "
                       "maxFlyAngle flyRotation flySpeed"}},
    {"PropCommission", {"map id",
                        "id name type progressType repeat needLevel needPlotStage needCommission weight deployed "
                        "completeCond condDesc description"}},
    {"PropCommissionLevel", {"double commissionId level",
                             "commissionId level map x y effect hero startPlot endPlot jumpUI jumpParam1 jumpParam2 value "
                             "param1 param2 param3 reward"}},
    {"PropDrawType", {"map type", "type name itemId itemNum1 itemNum10 coin1 coin10 countDraw activity weightR weightSR"}},
    {"PropBattlePass", {"map id", "id name heroId startTime endTime rewardAdv levelAdv"}},
    {"PropBattlePassReward", {"double battlePassId level",
                              "battlePassId level exp freeRewardType freeRewardParam freeRewardNum "
                              "{2 payRewardType payRewardParam payRewardNum}"}},
    // clang-format off
    {"PropBattlePassTask", {"indexed id / battlePassId",
                            "id battlePassId cycle rewardBPExp cond condDesc value {2 paramList} jumpUI jumpParam1 jumpParam2"}},
    // clang-format on
    {"PropDrawPool", {"list / id", "id heroId up"}},
    {"PropActivityPack", {"map id", "id name reward"}},
    {"PropSevenDays", {"map id", "id rewardType rewardParam rewardNum"}},
    {"ConfigCommon", {"single",
                      "MAX_ENERGY MAX_ENERGY_MONTH_CARD ENERGY_RECOVER_INTERVAL ENERGY_RECOVER_INTERVAL_MONTH_CARD "
                      "MAX_EQUIP_COUNT"}},
    {"PropStorePack", {"indexed id / goodsId",
                       "id name monthCard limitType limitNum rmb goodsId costType costParam costNum reward icon quality "
                       "description discount orginCostType orginCostParam orginCostNum"}},
    {"PropWonderlandShopItem", {"map id", "id weight rewardType rewardParam rewardNum costType costParam costNum"}},
    {"PropItemChoose", {"list / itemId", "itemId rewardType rewardParam rewardNum"}},
    {"PropAchievementRecord", {"map id", "id cond condDesc {2 paramList}"}},
    {"PropAchievementTask", {"map id", "id recordId"}},
    {"PropAchievementTaskLevel", {"double taskId level", "taskId level value reward"}},
    {"PropTips", {"list", "text"}},
    {"PropVirtualHero", {"map id", "id heroId level rankLv skillEnergy {7 skillLevels}"}},
    {"PropVirtualHeroEquip", {"double id equipId", "id equipId level star formType formParam {4 statId statValue}"}},
    {"PropPlotReward", {"map id", "id stageId reward"}},
    {"PropMissionPool", {"list", "level weightN weightR weightSR weightSSR weightUR"}},
    {"PropRanking", {"map id",
                     "id name rewardType1 rewardParam1 rewardNum1 rewardType2 rewardParam2 rewardNum2 "
                     "rewardType3 rewardParam3 rewardNum3"}},
    {"PropPlayStyle", {"map id", "id name"}},
    {"PropStorePool", {"list / store", "store pool"}},
    {"PropBuildingPos", {"map pos", "pos buildingId"}},
    {"PropWonderlandShopDiscount", {"map discount", "discount weight"}},
};

// Turns the compact notation into plain column names. Words outside braces pass through unchanged;
// a braced group is repeated as a whole, number by number, so "id {2 cond param} text" gives id,
// cond_0, param_0, cond_1, param_1, text. Groups can't be nested, and the order of the result is
// the order of the text. Empty text gives an empty list. The loader test also uses this function
// on text without braces, where it simply splits at whitespace.
std::vector<std::string> Expand(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        // Looking at the first character needs no check for an empty token, because a successful
        // >> into a string has read at least one character.
        if (token.front() != '{') {
            out.push_back(token);
            continue;
        }
        // The count is attached to the opening brace, so the token "{10" leaves "10" for stoi.
        // With a space after the brace nothing would be left to parse, and stoi would throw
        // std::invalid_argument, ending the test with an exception.
        int count = std::stoi(token.substr(1));
        std::vector<std::string> bases;
        // Continues on the same stream, so the outer loop resumes after the group. The closing
        // brace belongs to the last name: in "{4 value}" the token "value}" is both the first and
        // the last base, and is stored as "value". If a brace were left open, the rest of the text
        // would be taken as bases.
        while (in >> token) {
            bool last = token.back() == '}';
            // The brace has to go before the name is stored, or the generated column would read
            // "value}_0".
            if (last) token.pop_back();
            bases.push_back(token);
            if (last) break;
        }
        // The number is the outer loop and the name the inner one, which is what interleaves the
        // columns. For "{3 costType costParam costNum}" the result starts costType_0, costParam_0,
        // costNum_0, costType_1. Swapping the loops would list all the costType columns first and
        // fail the ordered comparison for groups with more than one name.
        for (int i = 0; i < count; ++i)
            for (const auto& b : bases) out.push_back(b + "_" + std::to_string(i));
    }
    return out;
}

// Builds from a TableInfo the same text that the expected descriptions use. A table of shape
// "double" with keys buildingId and level gives "double buildingId level"; one of shape "list"
// without keys but with index id gives "list / id"; and one with neither gives its bare shape,
// such as "single". The keys are written in the order the listing holds them, so exchanging the
// two keys of a double table is reported as a difference.
std::string ShapeOf(const TableInfo& t) {
    std::string s(t.shape);
    for (auto k : t.keys) s += " " + std::string(k);
    // Without an index the slash is left out too, so "map id" has no trailing separator to match.
    if (!t.index.empty()) s += " / " + std::string(t.index);
    return s;
}

// Checks both directions: the loop looks up what is listed among the expected tables, and the last
// part looks up what is expected among the names seen. Neither direction alone would notice both
// an added and a lost table. The order of AllTables() isn't checked here, only the contents of its
// entries.
TEST(TableSchema, EveryClassHasTheDocumentedShapeKeysAndColumns) {
    // A set, so a class listed twice leaves one name here; the size check at the end is what
    // exposes the repetition.
    std::set<std::string> seen;
    for (const TableInfo& t : AllTables()) {
        const std::string name(t.className);
        seen.insert(name);
        auto golden = kGolden.find(name);
        // This must be an ASSERT, since the lines below read through the iterator and would
        // dereference end() for an unknown class. It leaves the test at once, so later tables and
        // the reverse check aren't reported in that run. The two EXPECT lines, in contrast, let
        // one run show the mismatches of several tables.
        ASSERT_NE(golden, kGolden.end()) << name << " is not a documented table";
        EXPECT_EQ(ShapeOf(t), golden->second.shape) << name;
        // Copied into a vector of strings to have the same type as Expand's result. The comparison
        // is by position, so two exchanged columns fail even though the set of names is the same.
        std::vector<std::string> columns(t.columns.begin(), t.columns.end());
        EXPECT_EQ(columns, Expand(golden->second.columns)) << name;
    }
    // Finds tables that are expected but no longer listed, which the loop above can't see because
    // it only visits what AllTables() returns.
    for (const auto& [name, golden] : kGolden) EXPECT_TRUE(seen.count(name)) << name << " is missing from the listing";
    // The map above has 97 entries too. Once both directions have passed, a larger number here can
    // only mean that a class is listed more than once.
    EXPECT_EQ(AllTables().size(), 97u);
}

// Pins the sequence as well as the membership of LoaderTables(). These are the first 87 of the 97
// expected tables, in the order they have in the map above; the remaining ten, from PropTips to
// PropWonderlandShopDiscount, must not appear among the loaders.
TEST(TableSchema, LoadersFollowTheDocumentedOrder) {
    // The same joining of literals applies here: each line but the last ends in a space to keep
    // two class names apart.
    const char* order =
        "PropDialogCharacter PropElement PropError PropHero PropHeroTeam PropMonster PropPlace PropPlot PropStage PropText "
        "PropWorld PropPlayerLevel PropHeroLevel PropHeroRank PropHeroQuality PropDraw PropChapter PropQuest PropItem "
        "PropTrain PropFormLesson PropLessonBoard PropComboReward PropGuide PropGuideStep PropBattleDialog "
        "PropMonsterBattleDialog PropFamilyName PropGivenName PropDungeon PropDungeonStone PropDungeonStage PropReward "
        "PropBattleCondition PropBuilding PropBuildingLevel PropTrialStage PropBattleForm PropCurrency PropTrialReward "
        "PropMission PropQuality PropAttr PropEquip PropEquipStat PropEquipSlot PropEquipPool PropEquipQuality "
        "PropHeroConstellation PropSkill PropSkillType PropSkillSlot PropSkillLevel PropEquipStar PropEquipLevel "
        "PropEquipLevelUp PropHeroUsage PropChallengeStage PropChallengeReward PropStore PropStoreItem "
        "PropWonderlandObject PropAudio PropBuildingAppearance PropItemAcquire PropEnergyPrice PropPlotMap PropGoods "
        "PropFunctionality PropPlotChapter PropCharacter PropCommission PropCommissionLevel PropDrawType PropBattlePass "
        "PropBattlePassReward PropBattlePassTask PropDrawPool PropActivityPack PropSevenDays ConfigCommon PropStorePack "
        "PropWonderlandShopItem PropItemChoose PropAchievementRecord PropAchievementTask PropAchievementTaskLevel";
    std::vector<std::string> loaders;
    // LoaderTables() yields pointers to table descriptions where AllTables() yields the
    // descriptions themselves, hence the arrow. Names are copied in iteration order.
    for (const TableInfo* t : LoaderTables()) loaders.emplace_back(t->className);
    // A single vector comparison covers a missing, extra, repeated or moved loader.
    EXPECT_EQ(loaders, Expand(order));
    // The comparison above already fixes the count for the present text. The separate number makes
    // a change that edits both the loaders and the text state the new total as well.
    EXPECT_EQ(loaders.size(), 87u);
}

}  // namespace
}  // namespace game
