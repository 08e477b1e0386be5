// The sample tables under assets/, alone and under the tables of the sandbox's large data set
// (made by the build): all of them load through the real loaders, and the ids they name in
// one another exist.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "game/config/AllTables.h"
#include "game/config/ConstAudio.h"
#include "game/config/ConstCommon.h"
#include "game/config/ConstError.h"
#include "game/config/ConstFunctionality.h"
#include "game/config/ConstReward.h"
#include "game/config/ConstStore.h"
#include "game/config/ConstText.h"
#include "game/config/DataTableManager.h"
#include "game/config/TableCatalog.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/TableTexts.h"

namespace game {
namespace {

// The folder whose tables are read over the sample ones: none, or the large data set's.
class SampleTables : public ::testing::TestWithParam<std::string> {
protected:
    // Runs before each test on a newly built fixture, so the tables are loaded again for each test
    // and parameter. A fatal failure here makes gtest skip the test body, which is why the checks
    // are ASSERT: the bodies look up rows and assume that loading worked. TearDown still runs
    // afterwards and finds an empty list.
    void SetUp() override {
        // The sample texts have to go in first, because the files of the parameter's folder are
        // then put over them by name. A table that the folder lacks is still read from the sample.
        texts.UseSampleTables();
        if (!GetParam().empty()) {
            const std::filesystem::path folder = std::filesystem::path(GetParam()) / "Data" / "DataTable";
            // Checked before the loop because directory_iterator, called without an error code,
            // throws when the folder does not exist. The message prints the path that was looked
            // for.
            ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
            // Goes through this one folder without descending. The order of entries is
            // unspecified, which does no harm, since file names within one folder are distinct.
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                // Binary mode keeps the bytes as they are on disk; text mode would translate line
                // endings on Windows.
                std::ifstream in(entry.path(), std::ios::binary);
                std::stringstream text;
                // Copies the whole file in one step. For an empty file nothing is inserted and the
                // stream's failbit is set, but str() still returns an empty text.
                text << in.rdbuf();
                // The key is the bare file name without its folder, so a file has to be named like
                // the sample table it is meant to cover.
                texts.Put(entry.path().filename().string(), text.str());
            }
        }
        // Loading comes last, when both layers of texts are in place; a Put after this call would
        // come too late for the lookups in the test bodies.
        ASSERT_TRUE(testsupport::TableTexts::LoadEveryTable());
    }

    // Records a broken reference; the test fails with the full list.
    void Ref(bool ok, const std::string& what) {
        // Collects instead of asserting, so one run shows the full list of broken references. It
        // also means that the test goes on after a failed check, so callers must still guard
        // against null rows and short lists themselves.
        if (!ok) broken.push_back(what);
    }
    // Runs after each test body and turns the collected entries into a single failure, one entry
    // per line. The checks recorded through Ref have no effect on the result until this point.
    void TearDown() override {
        std::string all;
        for (const auto& b : broken) all += "\n  " + b;
        EXPECT_TRUE(broken.empty()) << all;
    }

    // A reward group that other tables name must have at least one line.
    void Group(int32_t id, const std::string& who) { Ref(!PropReward::GetById(id).empty(), who + ": reward group " + std::to_string(id)); }
    // The kind of reward decides which table param is looked up in. For example, type REWARD_HERO
    // with param 1000 passes only if PropHero has a row 1000. The label w is built up front, so
    // the cases report in the same form.
    void Reward(int32_t type, int32_t param, const std::string& who) {
        const std::string w = who + ": reward " + std::to_string(type) + "/" + std::to_string(param);
        switch (type) {
            case ConstReward::REWARD_CURRENCY: Ref(PropCurrency::Get(param) != nullptr, w); break;
            case ConstReward::REWARD_ITEM: Ref(PropItem::Get(param) != nullptr, w); break;
            // Here param names a group of pool lines rather than one row, so the check is that the
            // group is not empty. REWARD_EQUIP_ID below names a single equip row instead.
            case ConstReward::REWARD_EQUIP: Ref(!PropEquipPool::GetById(param).empty(), w); break;
            case ConstReward::REWARD_EQUIP_ID: Ref(PropEquip::Get(param) != nullptr, w); break;
            case ConstReward::REWARD_HERO: Ref(PropHero::Get(param) != nullptr, w); break;
            // Experience has no row to refer to, so param is left unchecked. Without these two
            // cases such rewards would fall through to the default and be reported as an unknown
            // kind.
            case ConstReward::REWARD_PLAYER_EXP:
            case ConstReward::REWARD_HERO_EXP: break;
            default: Ref(false, w + " (unknown kind)");
        }
    }
    // Type 1 looks param up among the currencies and type 2 among the items. Type 0 means no cost,
    // and param is then ignored. Other types are reported, so a new kind of cost needs its own
    // branch here.
    void Cost(int32_t type, int32_t param, const std::string& who) {
        const std::string w = who + ": cost " + std::to_string(type) + "/" + std::to_string(param);
        if (type == 1)
            Ref(PropCurrency::Get(param) != nullptr, w);
        else if (type == 2)
            Ref(PropItem::Get(param) != nullptr, w);
        else
            Ref(type == 0, w);
    }
    // Id 0 stands for no plot and passes without a lookup, so callers can hand over optional plot
    // fields as they are.
    void Plot(int32_t id, const std::string& who) { Ref(id == 0 || PropPlot::Get(id) != nullptr, who + ": plot " + std::to_string(id)); }

    // Members are built in the order of declaration and destroyed in reverse, so the host exists
    // before texts is built and outlives it. Keep it first.
    testsupport::HeadlessHost host;
    testsupport::TableTexts texts;
    // Filled by Ref during the test and read once in TearDown. gtest builds a new fixture object
    // for each test, so entries do not carry over from one to the next.
    std::vector<std::string> broken;
};

// Builds the label for a report, for example Id("PropHero", 1000) gives "PropHero 1000".
std::string Id(const char* table, int32_t id) { return std::string(table) + " " + std::to_string(id); }

// Guards the other tests: most of them loop over the rows of a table, and a loop over an empty
// table passes without checking anything. EXPECT is used so that one empty table does not hide the
// next.
TEST_P(SampleTables, EveryLoadedTableHasRows) {
    for (const TableInfo* t : LoaderTables()) EXPECT_GT(t->rowCount(), 0u) << t->className;
    // PropTips is asked for its size directly, apart from the tables listed by LoaderTables.
    EXPECT_GT(PropTips::GetSize(), 0);
    // These are single settings rather than rows, so the check is on the value: a limit of zero or
    // less fails.
    EXPECT_GT(ConfigCommon::MAX_ENERGY, 0);
    EXPECT_GT(ConfigCommon::MAX_EQUIP_COUNT, 0);
}

// The sample's numbered groups pair up: no row has lists of unequal length in one group.
TEST_P(SampleTables, EveryNumberedGroupsListsHaveOneLength) {
    // Goes through AllTables rather than LoaderTables. A table may have no unevenLists function,
    // in which case it is skipped; otherwise each string the function returns describes one uneven
    // row and becomes one entry in the report.
    for (const TableInfo& t : AllTables())
        if (t.unevenLists)
            for (const std::string& row : t.unevenLists()) Ref(false, std::string(t.className) + " " + row);
}

// Follows the references from heroes to skills to the costs of skill levels, and then checks the
// fixed ids and ranges that must exist whatever the rows say.
TEST_P(SampleTables, HeroesAndTheirSkillsCharactersAndLevels) {
    for (const auto& [id, hero] : PropHero::GetData()) {
        const std::string who = Id("PropHero", id);
        Ref(PropCharacter::Get(hero->character) != nullptr, who + ": character");
        Ref(PropElement::Get(hero->element) != nullptr, who + ": element");
        Ref(PropHeroQuality::Get(hero->quality) != nullptr, who + ": quality");
        Ref(PropHeroUsage::Get(hero->usage) != nullptr, who + ": usage");
        // Only positions 1 and 2 are accepted. There is no table behind this field, so the allowed
        // values are written out here.
        Ref(hero->position == 1 || hero->position == 2, who + ": position");
        // Slots run from 0 to 6, and a hero needs an existing skill in each of the seven. The
        // report carries the skill id that was returned, which helps to tell a missing entry from
        // a wrong one.
        for (int32_t slot = 0; slot < 7; ++slot) {
            int32_t skill = PropHeroConstellation::SkillOf(id, slot);
            Ref(PropSkill::Get(skill) != nullptr, who + ": skill " + std::to_string(skill));
        }
    }
    Ref(PropHero::Get(1000) != nullptr, "the player's own figure 1000");
    // The opposite direction of the loop above: that one starts from the heroes and finds missing
    // slots, this one starts from the slot rows and finds those whose hero or slot index does not
    // exist. Outer() maps a hero id to a pointer to its rows, hence the dereference in the inner
    // loop.
    for (const auto& [heroId, slots] : PropHeroConstellation::GetData().Outer()) {
        Ref(PropHero::Get(heroId) != nullptr, Id("PropHeroConstellation", heroId));
        for (const auto& [index, row] : *slots) Ref(PropSkillSlot::Get(index) != nullptr, Id("PropHeroConstellation slot", index));
    }
    for (const auto& [id, skill] : PropSkill::GetData()) {
        Ref(PropSkillType::Get(skill->type) != nullptr, Id("PropSkill type", id));
        // Level 1 is demanded of each skill separately, because the loop below only sees the
        // levels that exist and would not notice that the first is missing.
        Ref(PropSkillLevel::Get(id, 1) != nullptr, Id("PropSkill level 1", id));
        // Returns null for a skill without level rows. The missing level 1 has then already been
        // recorded, so the loop just moves on.
        const auto* levels = PropSkillLevel::GetSubData(id);
        if (!levels) continue;
        for (const auto& [level, row] : *levels) {
            // The three lists are read side by side: entry i of each together makes one cost. Two
            // types with only one param, for example, are reported here.
            Ref(row->costType.size() == row->costParam.size() && row->costType.size() == row->costNum.size(),
                Id("PropSkillLevel parallel costs", id));
            // Bounded by both lists, since the length check above only records a mismatch and does
            // not stop the test. With two types and one param, only entry 0 is looked up.
            for (size_t i = 0; i < row->costType.size() && i < row->costParam.size(); ++i)
                Cost(row->costType[i], row->costParam[i], Id("PropSkillLevel", id));
        }
    }
    Ref(PropSkill::Get(1) != nullptr, "default skill 1");
    for (const auto& [level, row] : PropHeroLevel::GetData()) Ref(level >= 1, Id("PropHeroLevel", level));
    // Level 1 and rank 1 are the lowest rows and must exist. One entry covers the three tables, so
    // a failure here does not say which of them lacks its row.
    Ref(PropHeroLevel::Get(1) && PropHeroRank::Get(1) && PropPlayerLevel::Get(1), "first hero level, rank and player level");
    for (const auto& [id, monster] : PropMonster::GetData())
        Ref(PropCharacter::Get(monster->character) != nullptr, Id("PropMonster character", id));
    // The loops from here on ask for fixed ranges of ids: elements 1 to 6 and attributes 1 to 9. A
    // gap would not show up in loops over the existing rows.
    for (int32_t element = 1; element <= 6; ++element) Ref(PropElement::Get(element) != nullptr, Id("PropElement", element));
    for (int32_t attr = 1; attr <= 9; ++attr) Ref(PropAttr::Get(attr) != nullptr, Id("PropAttr", attr));
    // Counts through the quality constants, which works only as long as they are consecutive
    // numbers with Q_N the lowest and Q_UR the highest.
    for (int32_t q = ConstCommon::Q_N; q <= ConstCommon::Q_UR; ++q) Ref(PropQuality::Get(q) != nullptr, Id("PropQuality", q));
}

// Checks where items and currencies come from, what rewards hand out, and what it takes to improve
// equipment. PropReward lines are checked here one by one, so the other tests only need Group to
// see that a reward group exists.
TEST_P(SampleTables, ItemsEquipmentAndRewards) {
    for (const auto& [id, item] : PropItem::GetData())
        for (int32_t way : item->acquireWays) Ref(PropItemAcquire::Get(way) != nullptr, Id("PropItem acquire way", id));
    for (const auto& [id, currency] : PropCurrency::GetData())
        for (int32_t way : currency->acquireWays) Ref(PropItemAcquire::Get(way) != nullptr, Id("PropCurrency acquire way", id));
    // Currencies 1 to 7 must exist whether or not another row names them.
    for (int32_t c = 1; c <= 7; ++c) Ref(PropCurrency::Get(c) != nullptr, Id("PropCurrency", c));
    for (const PropItemChoose* row : PropItemChoose::GetData()) {
        const PropItem* item = PropItem::Get(row->itemId);
        // The item must exist and also have use type 7; a choice row attached to an item of
        // another use type is reported. The null test comes first so that useType is not read from
        // a missing item.
        Ref(item && item->useType == 7, Id("PropItemChoose item", row->itemId));
        Reward(row->rewardType, row->rewardParam, Id("PropItemChoose", row->itemId));
    }
    for (const PropReward* row : PropReward::GetData()) Reward(row->rewardType, row->rewardParam, Id("PropReward", row->id));
    // The gift of a hero's biography is the reward group of its quality.
    for (const auto& [quality, row] : PropHeroQuality::GetData()) Group(row->meetGift, Id("PropHeroQuality gift", quality));
    // Asks for a price row for times 1 to 6 without a gap.
    for (int32_t times = 1; times <= 6; ++times) Ref(PropEnergyPrice::Get(times) != nullptr, Id("PropEnergyPrice", times));
    for (int32_t id = 91; id <= 95; ++id) Ref(PropItem::Get(id) != nullptr, Id("equipment material", id));
    Ref(PropItem::Get(86) != nullptr, "energy item 86");

    for (const auto& [id, equip] : PropEquip::GetData()) {
        Ref(PropEquipSlot::Get(equip->slot) != nullptr, Id("PropEquip slot", id));
        Ref(PropEquipQuality::Get(equip->quality) != nullptr, Id("PropEquip quality", id));
        Ref(PropAttr::Get(equip->attr) != nullptr, Id("PropEquip attr", id));
        // Equipment marked as material needs no star rows, so the rest of the loop is skipped for
        // it. Its slot, quality and attribute have been checked by then.
        if (equip->material) continue;
        // A piece starts at the star equal to its quality and needs one row for each step up to 5.
        // Quality 3 needs the rows for stars 3 and 4; quality 5 needs none, as the loop does not
        // run.
        for (int32_t star = equip->quality; star < 5; ++star) {
            const PropEquipStar* step = PropEquipStar::Get(id, star);
            Ref(step != nullptr, Id("PropEquipStar", id) + " star " + std::to_string(star));
            // The missing row is already recorded, so it only has to be kept from being
            // dereferenced. The loop is bounded by both lists for the same reason as with skill
            // costs.
            if (step)
                for (size_t i = 0; i < step->costType.size() && i < step->costParam.size(); ++i)
                    Cost(step->costType[i], step->costParam[i], Id("PropEquipStar", id));
        }
    }
    // Starts at 2, so a row for level 1 is not required. The levels up to and including 100 are,
    // which makes 99 rows.
    for (int32_t level = 2; level <= 100; ++level) Ref(PropEquipLevel::Get(level) != nullptr, Id("PropEquipLevel", level));
    for (const PropEquipPool* row : PropEquipPool::GetData()) Ref(PropEquip::Get(row->equipId) != nullptr, Id("PropEquipPool", row->id));
    for (const auto& [id, stat] : PropEquipStat::GetData()) Ref(PropAttr::Get(stat->attr) != nullptr, Id("PropEquipStat", id));
}

// Follows stages, plot lines, commissions and guides to the maps, heroes, plots and rewards they
// name, and ends with a fixed list of functionality ids.
TEST_P(SampleTables, CampaignStoriesAndCommissions) {
    for (const auto& [id, stage] : PropStage::GetData()) {
        const std::string who = Id("PropStage", id);
        Ref(PropPlotMap::Get(stage->map) != nullptr, who + ": map");
        // One chapter id is looked up in two tables, so a new chapter needs a row in both
        // PropChapter and PropPlotChapter.
        Ref(PropChapter::Get(stage->chapter) && PropPlotChapter::Get(stage->chapter), who + ": chapter");
        Ref(PropHero::Get(stage->hero) != nullptr, who + ": hero");
        Plot(stage->plot, who);
        // Zero means that no earlier stage is required. Only the existence of the named stage is
        // checked, not the order in which stages unlock.
        Ref(stage->needStage == 0 || PropStage::Get(stage->needStage), who + ": needStage");
        Cost(stage->costType, stage->costParam, who);
        Group(stage->reward, who);
    }
    // The icon of a plot chapter is an equip id, so removing a piece of equipment can break a
    // chapter.
    for (const auto& [id, chapter] : PropPlotChapter::GetData()) Ref(PropEquip::Get(chapter->icon) != nullptr, Id("PropPlotChapter icon", id));
    for (const auto& [id, line] : PropPlot::GetData()) {
        // A line can have several successors. Each goes through Plot, so an entry of 0 is accepted
        // as no further line.
        for (int32_t next : line->nextDialog) Plot(next, Id("PropPlot next", id));
        // Character is looked up as a hero only for command 4; for other commands the field is not
        // checked here.
        if (line->command == 4) Ref(PropHero::Get(line->character) != nullptr, Id("PropPlot speaker", id));
        // A line with command 6 is an option to choose, and it must have at least one entry in its
        // list of successors.
        if (line->command == 6) Ref(!line->nextDialog.empty(), Id("PropPlot option without successor", id));
    }
    for (const auto& [commissionId, levels] : PropCommissionLevel::GetData().Outer()) {
        Ref(PropCommission::Get(commissionId) != nullptr, Id("PropCommissionLevel", commissionId));
        for (const auto& [level, row] : *levels) {
            const std::string who = Id("PropCommissionLevel", commissionId) + "/" + std::to_string(level);
            Ref(PropPlotMap::Get(row->map) != nullptr, who + ": map");
            Ref(PropHero::Get(row->hero) != nullptr, who + ": hero");
            // Both plots are optional, since Plot accepts 0.
            Plot(row->startPlot, who);
            Plot(row->endPlot, who);
            Group(row->reward, who);
        }
    }
    for (const auto& [id, guide] : PropGuide::GetData()) {
        // Zero ends the chain of guides. The next line asks for at least one step for each guide.
        Ref(guide->nextGuide == 0 || PropGuide::Get(guide->nextGuide), Id("PropGuide next", id));
        Ref(!PropGuideStep::GetById(id).empty(), Id("PropGuide steps", id));
    }
    // For a step of type 9 the second parameter is the id of a battle dialog. The size is tested
    // first because param may hold fewer than two entries.
    for (const PropGuideStep* step : PropGuideStep::GetData())
        if (step->type == 9 && step->param.size() > 1) Ref(PropBattleDialog::Get(step->param[1]) != nullptr, Id("PropGuideStep line", step->id));
    // These ids are taken from constants instead of table rows, so a loop over PropFunctionality
    // would not notice that one is missing. A constant added to ConstFunctionality is covered only
    // once it is added here too.
    for (int32_t id : {ConstFunctionality::FUNC_EXPLORE_TRAIN, ConstFunctionality::FUNC_EXPLORE_TRIAL, ConstFunctionality::FUNC_EXPLORE_MISSION,
                       ConstFunctionality::FUNC_EXPLORE_DUNGEON, ConstFunctionality::FUNC_EXPLORE_PICK_STAR, ConstFunctionality::FUNC_EXPLORE_ARENA,
                       ConstFunctionality::FUNC_GAMEPLAY_SPEED_X_2, ConstFunctionality::FUNC_GAMEPLAY_SPEED_X_3, ConstFunctionality::FUNC_HERO_RANK_UP,
                       ConstFunctionality::FUNC_TRAIN_COMBO_CHALLENGE, ConstFunctionality::FUNC_TRAIN_COMBAT, ConstFunctionality::FUNC_CHAT,
                       ConstFunctionality::FUNC_DUNGEON_STONE, ConstFunctionality::FUNC_DUNGEON_EQUIP, ConstFunctionality::FUNC_DUNGEON_BOOK,
                       ConstFunctionality::FUNC_DUNGEON_GOOD, ConstFunctionality::FUNC_BATTLE_PASS})
        Ref(PropFunctionality::Get(id) != nullptr, Id("PropFunctionality", id));
}

TEST_P(SampleTables, BattlesDungeonsTrainingAndQuests) {
    for (const auto& [id, line] : PropBattleDialog::GetData()) {
        Ref(PropHero::Get(line->heroId) != nullptr, Id("PropBattleDialog hero", id));
        // In battle dialogs -1 ends the chain, while plot lines use 0. A 0 here is looked up as an
        // ordinary id.
        Ref(line->nextDialog == -1 || PropBattleDialog::Get(line->nextDialog), Id("PropBattleDialog next", id));
    }
    for (const auto& [id, line] : PropMonsterBattleDialog::GetData()) {
        Ref(PropMonster::Get(line->monsterId) != nullptr, Id("PropMonsterBattleDialog monster", id));
        Ref(line->nextDialog == -1 || PropMonsterBattleDialog::Get(line->nextDialog), Id("PropMonsterBattleDialog next", id));
    }
    for (const auto& [id, trial] : PropTrialStage::GetData()) {
        const PropBattleForm* form = PropBattleForm::Get(trial->formation);
        // A formation needs at least eight monster entries. An entry of 0 is an empty place and
        // passes the check below.
        Ref(form && form->monster.size() >= 8, Id("PropTrialStage formation", id));
        if (form)
            for (int32_t m : form->monster) Ref(m == 0 || PropMonster::Get(m), Id("PropBattleForm monster", trial->formation));
        Group(trial->firstPassReward, Id("PropTrialStage", id));
        // Each stage other than 1 needs the one before it, which together means that the ids run
        // from 1 without a gap. With stages 1, 2 and 4, stage 4 is reported because 3 does not
        // exist.
        Ref(PropTrialStage::Get(id) && (id == 1 || PropTrialStage::Get(id - 1)), Id("PropTrialStage consecutive", id));
    }
    for (const auto& [id, stage] : PropDungeonStage::GetData()) {
        const std::string who = Id("PropDungeonStage", id);
        // The conditions and their parameters are paired by position, and a stage has exactly
        // three of each.
        Ref(stage->battleCond.size() == 3 && stage->battleCondParam.size() == 3, who + ": three conditions");
        for (int32_t cond : stage->battleCond) Ref(PropBattleCondition::Get(cond) != nullptr, who + ": condition");
        Ref(PropDungeon::Get(stage->type) || PropDungeonStone::Get(stage->type), who + ": type");
        // The type is looked up in two tables, so their ids must not overlap. With the check
        // above, a stage's type has to be in exactly one of them; an id in both would leave open
        // which table is meant.
        Ref(!(PropDungeon::Get(stage->type) && PropDungeonStone::Get(stage->type)), who + ": dungeon and stone ids collide");
        Group(stage->reward, who);
    }
    for (const auto& [id, stone] : PropDungeonStone::GetData()) {
        const PropDungeon* dungeon = PropDungeon::Get(stone->type);
        // The type of a stone row is a dungeon id, and that dungeon must have its week field set.
        // The null test has to come first.
        Ref(dungeon && dungeon->week, Id("PropDungeonStone dungeon", id));
        Group(stone->reward, Id("PropDungeonStone", id));
    }
    for (const auto& [id, stage] : PropChallengeStage::GetData()) Group(stage->reward, Id("PropChallengeStage", id));
    for (const auto& [id, row] : PropChallengeReward::GetData()) Group(row->reward, Id("PropChallengeReward", id));
    for (const auto& [id, lesson] : PropFormLesson::GetData()) {
        const auto& rows = PropLessonBoard::GetById(id);
        // A lesson needs at least five board rows, and each of its rows has exactly six cells.
        Ref(rows.size() >= 5, Id("PropLessonBoard rows of lesson", id));
        for (const PropLessonBoard* row : rows) {
            Ref(row->board.size() == 6, Id("PropLessonBoard cells of lesson", id));
            // The values 0 and -1 do not name a hero and are let through; other values must be
            // hero ids.
            for (int32_t cell : row->board) Ref(cell == 0 || cell == -1 || PropHero::Get(cell), Id("PropLessonBoard hero", id));
        }
    }
    for (const auto& [id, mission] : PropMission::GetData()) {
        Ref(PropQuality::Get(mission->quality) != nullptr, Id("PropMission quality", id));
        for (int32_t element : mission->needElement) Ref(PropElement::Get(element) != nullptr, Id("PropMission element", id));
        Reward(mission->rewardType, mission->rewardParam, Id("PropMission", id));
    }
    for (const auto& [id, quest] : PropQuest::GetData()) {
        // A quest must give at least one reward, and its type, param and num lists must have the
        // same length because they are read by position.
        Ref(!quest->rewardType.empty() && quest->rewardType.size() == quest->rewardParam.size() &&
                quest->rewardType.size() == quest->rewardNum.size(),
            Id("PropQuest rewards", id));
        for (size_t i = 0; i < quest->rewardType.size() && i < quest->rewardParam.size(); ++i)
            Reward(quest->rewardType[i], quest->rewardParam[i], Id("PropQuest", id));
        Ref(quest->needQuest == 0 || PropQuest::Get(quest->needQuest), Id("PropQuest needQuest", id));
    }
    for (const auto& [taskId, levels] : PropAchievementTaskLevel::GetData().Outer()) {
        const PropAchievementTask* task = PropAchievementTask::Get(taskId);
        // Two steps in one check: the task must exist, and the record it points to must exist as
        // well. The test of task first keeps recordId from being read through null.
        Ref(task && PropAchievementRecord::Get(task->recordId), Id("PropAchievementTask", taskId));
        for (const auto& [level, row] : *levels) Group(row->reward, Id("PropAchievementTaskLevel", taskId));
    }
}

// Starts with the draws, goes on to the store, the battle pass and the daily rewards, and ends
// with the buildings and the wonderland tables.
TEST_P(SampleTables, ShopDrawsPassesAndHomeBase) {
    for (int32_t type = 1; type <= 3; ++type) Ref(PropDrawType::Get(type) != nullptr, Id("PropDrawType", type));
    // The same id must exist as a row in PropDraw and have at least one line in PropDrawPool.
    for (int32_t pool : {1, 2}) Ref(PropDraw::Get(pool) && !PropDrawPool::GetById(pool).empty(), Id("PropDraw pool", pool));
    for (const auto& [id, draw] : PropDraw::GetData()) Ref(PropHero::Get(draw->heroId) != nullptr, Id("PropDraw hero", id));
    for (const PropDrawPool* row : PropDrawPool::GetData()) Ref(PropHero::Get(row->heroId) != nullptr, Id("PropDrawPool hero", row->id));
    for (const auto& [type, row] : PropDrawType::GetData())
        Ref(row->itemId == 0 || PropItem::Get(row->itemId), Id("PropDrawType ticket", type));

    // Goods ids that are named by constants, so they must exist even if no pack row refers to
    // them.
    for (int32_t goods : {ConstStore::GOODS_ID_MONTH_CARD, ConstStore::GOODS_ID_MONTH_CARD_FIRST, ConstStore::GOODS_ID_BATTLE_PASS_NORMAL,
                          ConstStore::GOODS_ID_BATTLE_PASS_ADVANCE, ConstStore::GOODS_ID_BATTLE_PASS_ADVANCE_DIF})
        Ref(PropGoods::Get(goods) != nullptr, Id("PropGoods", goods));
    Ref(PropStore::Get(3) != nullptr, "store 3");
    for (const auto& [id, store] : PropStore::GetData()) Cost(store->costType, store->costParam, Id("PropStore", id));
    for (const auto& [id, item] : PropStoreItem::GetData()) {
        Ref(PropStore::Get(item->store) != nullptr, Id("PropStoreItem store", id));
        Reward(item->rewardType, item->rewardParam, Id("PropStoreItem", id));
    }
    for (const auto& [id, pack] : PropStorePack::GetData()) {
        // Only packs with rmb set need a goods row; for the others goodsId is not looked at. The
        // cost is checked for both kinds, so a pack without a cost in currency or items must have
        // cost type 0.
        Ref(!pack->rmb || PropGoods::Get(pack->goodsId), Id("PropStorePack goods", id));
        Cost(pack->costType, pack->costParam, Id("PropStorePack", id));
        Group(pack->reward, Id("PropStorePack", id));
    }
    for (const auto& [id, pass] : PropBattlePass::GetData()) {
        Ref(PropHero::Get(pass->heroId) != nullptr, Id("PropBattlePass hero", id));
        Group(pass->rewardAdv, Id("PropBattlePass", id));
        // Each pass needs its own rows for levels 1 to 50, found by pass id and level together.
        for (int32_t level = 1; level <= 50; ++level) {
            const PropBattlePassReward* row = PropBattlePassReward::Get(id, level);
            Ref(row != nullptr, Id("PropBattlePassReward level", level));
            // The missing level is already recorded; going on would read the rewards through null.
            if (!row) continue;
            // Paid rewards are lists of equal length with at least one entry, while the free
            // reward of a level is a single type and param.
            Ref(!row->payRewardType.empty() && row->payRewardType.size() == row->payRewardParam.size() &&
                    row->payRewardType.size() == row->payRewardNum.size(),
                Id("PropBattlePassReward paid rewards", level));
            Reward(row->freeRewardType, row->freeRewardParam, Id("PropBattlePassReward free", level));
        }
    }
    for (const auto& [id, task] : PropBattlePassTask::GetData()) Ref(PropBattlePass::Get(task->battlePassId) != nullptr, Id("PropBattlePassTask", id));
    // The pack is tested before its reward is read, since && stops at a null row.
    Ref(PropActivityPack::Get(1) && !PropReward::GetById(PropActivityPack::Get(1)->reward).empty(), "first-pay pack 1");
    for (int32_t day = 1; day <= 7; ++day) {
        const PropSevenDays* row = PropSevenDays::Get(day);
        Ref(row != nullptr, Id("PropSevenDays", day));
        if (row) Reward(row->rewardType, row->rewardParam, Id("PropSevenDays", day));
    }

    for (const auto& [id, building] : PropBuilding::GetData()) {
        Ref(PropBuildingLevel::Get(id, 1) != nullptr, Id("PropBuilding level 1", id));
        // A building marked simple may do without a level 0 row, but like the others it needs
        // level 1.
        Ref(building->simple || PropBuildingLevel::Get(id, 0), Id("PropBuilding level 0", id));
        Ref(PropBuildingAppearance::GetByBuildingId(id).size() >= 2, Id("PropBuilding looks", id));
        if (const auto* levels = PropBuildingLevel::GetSubData(id))
            for (const auto& [level, row] : *levels) {
                Ref(row->appearance == 0 || PropBuildingAppearance::Get(row->appearance), Id("PropBuildingLevel look", id));
                // A positive interval is required only from level 1 on, and only of buildings that
                // are not simple.
                Ref(building->simple || level == 0 || row->mainInterval > 0, Id("PropBuildingLevel interval", id));
                Ref(row->costItem == 0 || PropItem::Get(row->costItem), Id("PropBuildingLevel cost item", id));
            }
    }
    for (const auto& [id, object] : PropWonderlandObject::GetData())
        Ref(object->type == 2 || object->type == 3, Id("PropWonderlandObject type", id));
    for (const auto& [id, item] : PropWonderlandShopItem::GetData()) Reward(item->rewardType, item->rewardParam, Id("PropWonderlandShopItem", id));
}

// What a player reads of the sample is written out and agrees with itself: no description
// stands in for one, a hero's sign is that of its birthday, and every building level the
// player can reach produces something and prices the step to the next.
TEST_P(SampleTables, WhatAPlayerReadsIsWrittenOutAndAgreesWithItself) {
    // A text counts as a stub if it is empty or is just the row's own name followed by "的描述。", so
    // an item named 玉 with the text "玉的描述。" is reported.
    auto stub = [](const std::string& name, const std::string& text) { return text.empty() || text == name + "的描述。"; };
    for (const auto& [id, equip] : PropEquip::GetData()) Ref(!stub(equip->name, equip->description), Id("PropEquip description", id));
    for (const auto& [id, item] : PropItem::GetData()) Ref(!stub(item->name, item->desc), Id("PropItem description", id));

    // The signs from their first day ("3月21日" begins 白羊座).
    static const std::pair<int32_t, const char*> kSigns[] = {
        // clang-format off
        {120, "水瓶座"}, {219, "双鱼座"}, {321, "白羊座"}, {420, "金牛座"}, {521, "双子座"}, {622, "巨蟹座"},
        {723, "狮子座"}, {823, "处女座"}, {923, "天秤座"}, {1024, "天蝎座"}, {1123, "射手座"}, {1222, "摩羯座"}};
        // clang-format on
    for (const auto& [id, hero] : PropHero::GetData()) {
        int month = 0, day = 0;
        // sscanf returns the number of values it read, so 2 means that both month and day were
        // found: "3月21日" gives 3 and 21. An empty or differently written birthday gives fewer and
        // is reported with its text.
        if (std::sscanf(hero->birthday.c_str(), "%d月%d日", &month, &day) != 2) {
            Ref(false, Id("PropHero birthday", id) + " \"" + hero->birthday + "\"");
            continue;
        }
        // 摩羯座 spans the turn of the year, so days before January 20 match no entry of the list and
        // keep this starting value. January 5 gives 105, which is less than 120.
        std::string sign = "摩羯座";
        // Month and day become one number, and the last entry that is not greater wins, so the
        // list must stay in ascending order. March 21 gives 321 and stops at 白羊座; March 20 gives
        // 320 and stays with 双鱼座.
        for (const auto& [from, name] : kSigns)
            if (month * 100 + day >= from) sign = name;
        Ref(hero->constellationName == sign, Id("PropHero sign", id) + ": " + hero->birthday + " is " + sign + ", not " +
                                                 hero->constellationName);
    }

    // The choices of a line lead on each by its own way.
    for (const auto& [id, line] : PropPlot::GetData()) {
        std::set<int32_t> ways;
        int32_t choices = 0;
        for (int32_t next : line->nextDialog) {
            const PropPlot* choice = PropPlot::Get(next);
            // Counts only successors that exist, are options and lead on. Missing lines and
            // options without a successor are recorded by the campaign test.
            if (!choice || choice->command != 6 || choice->nextDialog.empty()) continue;
            ++choices;
            ways.insert(choice->nextDialog.front());
        }
        // A single choice has nothing to be compared with, so the check starts at two.
        if (choices > 1) Ref(static_cast<int32_t>(ways.size()) == choices, Id("PropPlot choices lead one way", id));
    }

    for (const auto& [id, building] : PropBuilding::GetData()) {
        const auto* levels = PropBuildingLevel::GetSubData(id);
        if (!levels) continue;
        for (const auto& [level, row] : *levels) {
            // Level 0 is exempt from producing anything. From level 1 on, both the kind and the
            // amount of the main reward must be set.
            if (level > 0) Ref(row->mainRewardType != 0 && row->mainRewardNum > 0, Id("PropBuildingLevel output", id) + " level " + std::to_string(level));
            // The price sits on the row of the level being left, so it is required only where a
            // next level exists. With levels 0 to 3, rows 0, 1 and 2 need an item and an amount,
            // and row 3 needs neither.
            if (PropBuildingLevel::Get(id, level + 1))
                Ref(row->costItem != 0 && row->costNum > 0, Id("PropBuildingLevel price", id) + " level " + std::to_string(level));
        }
    }
}

TEST_P(SampleTables, TextsErrorsAndSoundsCoverEveryConstant) {
    // The macro puts the comma after each name, so the entries below stand without separators.
    // They are written out by name, which makes the build fail if a constant is removed or
    // renamed.
    const int32_t textIds[] = {
#define T(name) ConstText::name,
        T(TEXT_SYSTEM_CONFIRM_TITLE) T(TEXT_SYSTEM_NO_IN_RANKING) T(TEXT_SYSTEM_HOUR_OF) T(TEXT_SYSTEM_DIGIT) T(TEXT_SYSTEM_DIGIT_2)
        // clang-format off
        T(TEXT_SYSTEM_SELECT_SERVER) T(TEXT_SYSTEM_LOG_OUT_ACCOUNT) T(TEXT_SYSTEM_COMMOM_INFO) T(TEXT_SYSTEM_ATTR_ADD)
        T(TEXT_SYSTEM_ATTR_ADD_PERCENT) T(TEXT_SYSTEM_DAYS_OF) T(TEXT_SYSTEM_NETWORK_ERROR) T(TEXT_SYSTEM_RESOURCE_LOAD_FAIL)
        T(TEXT_SYSTEM_STR) T(TEXT_SYSTEM_USER_PROTOCOL_TITLE) T(TEXT_SYSTEM_PRIVACY_POLICY_TITLE) T(TEXT_ACCOUNT_LOGOUT_CONFIRM)
        T(TEXT_ACCOUNT_BAN) T(TEXT_ACCOUNT_MUTE) T(TEXT_GAMEPLAY_QUIT_CONFIRM) T(TEXT_GAMEPLAY_STAGE) T(TEXT_GAMEPLAY_ROUND)
        T(TEXT_GAMEPLAY_QUICK_PASS_TIMES) T(TEXT_GAMEPLAY_NEW_MONSTER) T(TEXT_GAMEPLAY_CHANGE_BOSS) T(TEXT_PLAYER_LEVEL)
        T(TEXT_PLAYER_DEFAULT_SIGNATURE) T(TEXT_PLAYER_NEED_LEVEL) T(TEXT_HERO_TEAM_SAVED) T(TEXT_HERO_STAR) T(TEXT_HERO_RANK)
        T(TEXT_HERO_NEED_STAGE) T(TEXT_HERO_COLLECTION) T(TEXT_HERO_IDENTITY) T(TEXT_HERO_BIRTHDAY) T(TEXT_HERO_CONSTELLATION)
        T(TEXT_HERO_LIKE) T(TEXT_HERO_DISLIKE) T(TEXT_HERO_NONE) T(TEXT_HERO_EXIST) T(TEXT_ITEM_HAS_NUM) T(TEXT_ITEM_CHOOSE_TIP)
        T(TEXT_STAGE_TITLE) T(TEXT_STAGE_CHALLENGE) T(TEXT_STAGE_COUNT_DOWN_NEXT) T(TEXT_STAGE_UNLOCK_PLOT_NEED)
        T(TEXT_STAGE_CHALLENGE_NEED_LEVEL) T(TEXT_STAGE_CHALLENGE_NEED_ENERGY) T(TEXT_STAGE_ENERGY_BUY_CONFIRM)
        T(TEXT_STAGE_ENERGY_ITEM_TIP) T(TEXT_STAGE_ENERGY_COIN_TIP) T(TEXT_STAGE_NO) T(TEXT_DRAW_BUY_SCROLL) T(TEXT_DRAW_COUNT)
        T(TEXT_DRAW_RESULT_SR) T(TEXT_DRAW_RESULT_R) T(TEXT_DRAW_RESULT_N) T(TEXT_DRAW_LOG_INFO) T(TEXT_DRAW_REMAIN_TIME)
        T(TEXT_DRAW_NORMAL_UP) T(TEXT_DRAW_ACTIVITY_UP) T(TEXT_DRAW_DAY_LIMIT) T(TEXT_DRAW_EQUIP_MAX) T(TEXT_REWARD_GET)
        T(TEXT_TRAIN_COMBAT_TITLE) T(TEXT_WONDERLAND_BUILD_CONFIRM) T(TEXT_DUNGEON_USE_ITEM_CONFIRM) T(TEXT_DUNGEON_USE_ITEM)
        T(TEXT_DUNGEON_USE_ENERGY) T(TEXT_CHALLENGE_REWARD_NOT_REACHED) T(TEXT_MISSION_NEED_ELEMENT) T(TEXT_FRIEND_DELETE_CONFIRM)
        T(TEXT_FRIEND_MESSAGE_PLACE_HOLDER) T(TEXT_FRIEND_MESSAGE_REPLY_PLACE_HOLDER) T(TEXT_FRIEND_MESSAGE_REPLY)
        T(TEXT_FRIEND_DESC_FRIEND) T(TEXT_FRIEND_DESC_STRANGER) T(TEXT_FRIEND_ADD_FRIEND_POINT) T(TEXT_FRIEND_BATTLE_FRIEND_POINT)
        T(TEXT_TRIAL_NO_OP) T(TEXT_TRIAL_STAGE) T(TEXT_TRIAL_BUY_TIMES_CONFIRM) T(TEXT_TRIAL_STAGE_2) T(TEXT_TRIAL_COUNT_DOWN_NEXT)
        T(TEXT_TRIAL_COUNT_DOWN_QUIT) T(TEXT_MISSION_SPEED_UP_CONFIRM) T(TEXT_EQUIP_INFO_CLASS) T(TEXT_EQUIP_INFO_QUALITY)
        T(TEXT_EQUIP_ATTR_NOT_IDENTIFY) T(TEXT_EQUIP_EXTRA_INFO_ELEMENT) T(TEXT_EQUIP_EXTRA_INFO_PERSONAL) T(TEXT_EQUIP_EXTRA_ATTR)
        T(TEXT_EQUIP_TITLE_EQUIP) T(TEXT_EQUIP_TITLE_REPLACE) T(TEXT_EQUIP_EXTRA_BASE) T(TEXT_EQUIP_LEVEL) T(TEXT_EQUIP_EXP)
        T(TEXT_EQUIP_STAT_STRENTHEN) T(TEXT_EQUIP_STAT_NEW) T(TEXT_EQUIP_MATERIAL_NUM_LIMIT) T(TEXT_EQUIP_ENHANCE_EQUIP_MATERIAL_CONFIRM)
        T(TEXT_EQUIP_EXP_OVERFLOW) T(TEXT_EQUIP_NO_AUTO_SELECT) T(TEXT_EQUIP_ADD_EXP) T(TEXT_EQUIP_ADD_EXP_SUCCESS) T(TEXT_EQUIP_MAX_LEVEL)
        T(TEXT_EQUIP_MAX_LEVEL_AFTER) T(TEXT_EQUIP_BREAK_TIMES_OVERFLOW_CONFIRM) T(TEXT_EQUIP_NEED_MATERIAL) T(TEXT_EQUIP_COST_GOLD)
        T(TEXT_EQUIP_NO_EQUIP) T(TEXT_EQUIP_NO_FUNC_GAMBLE) T(TEXT_EQUIP_NOT_SELECTABLE_LOCK)
        T(TEXT_EQUIP_HIGH_STAR_MATERIAL_CONFIRM) T(TEXT_EQUIP_HERO_ATTR_AFTER) T(TEXT_SKILL_LEVEL)
        T(TEXT_SKILL_NEED_PREVIOUS) T(TEXT_SKILL_NEED_ACTIVATE) T(TEXT_SKILL_MAX_LEVEL) T(TEXT_STORE_REFRESH_TIME)
        T(TEXT_STORE_REMAIN_NUM) T(TEXT_STORE_HAS_NUM) T(TEXT_STORE_LIMIT) T(TEXT_STORE_MONTH_CARD_PACK_LIMIT) T(TEXT_PAY_NOT_OPEN)
        T(TEXT_PAY_GET_COIN) T(TEXT_PAY_GET_COIN_EX) T(TEXT_PAY_BUY_MONTH_CARD) T(TEXT_PAY_MONTH_CARD_INFO) T(TEXT_PAY_MONTH_TIPS_NORMAL)
        T(TEXT_PAY_MONTH_TIPS_EXPIRE) T(TEXT_PAY_VIRTUAL_RECHARGE_CONFIRM) T(TEXT_FUNCTIONALITY_LOCK_BY_PLAYER_LEVEL)
        T(TEXT_FUNCTIONALITY_LOCK_BY_CHALLENGE_STAGE) T(TEXT_FUNCTIONALITY_LOCK_SPEED_CHALLENGE_STAGE) T(TEXT_CRAFT_CONFIRM)
        T(TEXT_CRAFT_ENERGY_NOT_ENOUGH) T(TEXT_CRAFT_DONE) T(TEXT_CRAFT_ITEM_TOO_MANY) T(TEXT_COMMISSION_GIVE_UP_CONFIRM)
        T(TEXT_BATTLE_PASS_EXP) T(TEXT_BATTLE_PASS_BUY_LEVEL_TIP) T(TEXT_BATTLE_PAY) T(TEXT_BATTLE_PAY_ADV)
        T(TEXT_BATTLE_PASS_REMAIN_TIME) T(TEXT_BATTLE_PASS_TASK_REMAIN_TIME) T(TEXT_PLAY_STYLE_DETAIL)
        // clang-format on
#undef T
    };
    // The count notices an entry dropped from the list by accident. When a text is added or
    // removed, this number and the one below have to change with it.
    EXPECT_EQ(std::size(textIds), 147u);
    EXPECT_EQ(std::set<int32_t>(std::begin(textIds), std::end(textIds)).size(), 147u);  // no two names share an id
    for (int32_t id : textIds) Ref(PropText::Get(id) != nullptr, Id("PropText", id));
    // Text 4 holds the digit words 0 to 10, text 5 at least one unit word of large numbers.
    Ref(PropText::Get(4) && PropText::Get(4)->text.size() >= 11 * 3, "digit words of text 4");
    // This text is not in the list above; it is looked up on its own because its exact wording is
    // checked, not just its existence.
    const PropText* metHeroes = PropText::Get(ConstText::TEXT_DRAW_MET_HEROES_TIP);
    Ref(metHeroes && metHeroes->text == "已结识之金兰自动化为", "the draw's tip for met heroes");
    // The craft's question names the energy it takes ({0}) and what it makes ({1}).
    const PropText* craft = PropText::Get(ConstText::TEXT_CRAFT_CONFIRM);
    // Looks for both placeholders anywhere in the text, so their order is free. A text that has
    // lost one of them is reported even though its row exists.
    Ref(craft && craft->text.find("{0}") != std::string::npos && craft->text.find("{1}") != std::string::npos,
        "the craft's price and product");

    // Built in the same way as the text ids, with the comma inside the macro.
    const int32_t errorIds[] = {
#define E(name) ConstError::name,
        E(ERROR_SYSTEM_WRONG_PARAM) E(ERROR_SYSTEM_NAME_LENGTH) E(ERROR_SYSTEM_NAME_EMPTY) E(ERROR_SYSTEM_NAME_INVALID_CHARACTER)
        // clang-format off
        E(ERROR_SYSTEM_CONNECT_FAIL) E(ERROR_SYSTEM_CLIENT_VER_TOO_OLD) E(ERROR_SYSTEM_CLIENT_VER_TOO_NEW) E(ERROR_SYSTEM_RECONNECT_FAIL)
        E(ERROR_SYSTEM_SENSITIVE_WORDS) E(ERROR_SYSTEM_EMPTY) E(ERROR_ACCOUNT_TOKEN_TIME_OUT) E(ERROR_ACCOUNT_WRONG_PASSWORD)
        E(ERROR_ACCOUNT_INVALID) E(ERROR_ACCOUNT_FAIL_TO_VERFIFY) E(ERROR_GAMEPLAY_TEAM_EMPTY) E(ERROR_GAMEPLAY_TEAM_MAX_NUM)
        E(ERROR_PLAYER_SIGNATURE_LENGTH) E(ERROR_HERO_EXP_NOT_ENOUGH) E(ERROR_ITEM_NOT_ENOUGH) E(ERROR_ITEM_NOT_ENOUGH_REFRESH_TICKET)
        E(ERROR_ITEM_SCROLL_NOT_ENOUGH) E(ERROR_ITEM_RANK_STONE_NOT_ENOUGH) E(ERROR_ITEM_USE_NO_PRUDUCT) E(ERROR_ITEM_USE_EQUIP_MAX)
        E(ERROR_STAGE_ENERGY_NOT_ENOUGH) E(ERROR_STAGE_ENERGY_MAX_BUY) E(ERROR_CURRENCY_COIN_NOT_ENOUGH)
        E(ERROR_CURRENCY_FRIEND_POINT_NOT_ENOUGH) E(ERROR_CURRENCY_INFORMATION_NOT_ENOUGH) E(ERROR_CURRENCY_GOLD_NOT_ENOUGH)
        E(ERROR_CURRENCY_DUST_NOT_ENOUGH) E(ERROR_CURRENCY_STAR_LIGHT_NOT_ENOUGH) E(ERROR_CURRENCY_PAY_COIN_NOT_ENOUGH)
        E(ERROR_DRAW_POOL_CHANGED) E(ERROR_DRAW_POOL_NO_ACTIVITY_POOL) E(ERROR_DRAW_DAY_LIMIT) E(ERROR_FRIEND_FULL)
        E(ERROR_FRIEND_OTHER_FULL) E(ERROR_FRIEND_TAKE_GIFT_MAX) E(ERROR_TRIAL_MAX_COUNT) E(ERROR_TRIAL_MAX_BUY_COUNT)
        E(ERROR_MISSION_TOO_MANY_START) E(ERROR_EQUIP_MAX) E(ERROR_STORE_SOLD_OUT) E(ERROR_REDEEM_CODE_INVALID)
        E(ERROR_REDEEM_CODE_USED) E(ERROR_BATTLE_PASS_CHANGED) E(ERROR_BATTLE_PASS_NOT_OPEN) E(ERROR_BATTLE_PASS_BUYED)
        // clang-format on
#undef E
    };
    // As with the texts, the first count guards against a dropped entry and the second against two
    // names with the same id; both must follow changes to the list.
    EXPECT_EQ(std::size(errorIds), 49u);
    EXPECT_EQ(std::set<int32_t>(std::begin(errorIds), std::end(errorIds)).size(), 49u);
    for (int32_t id : errorIds) Ref(PropError::Get(id) != nullptr, Id("PropError", id));

    std::vector<int32_t> sounds = {ConstAudio::BGM_MAIN_THEME, ConstAudio::BGM_BATTLE, ConstAudio::UISOUND_CLICK_NORMAL,
                                   ConstAudio::SOUND_GAMEPLAY_TURN, ConstAudio::SOUND_UI_LEVELUP, ConstAudio::SOUND_UI_PLAYER_LEVEL_UP,
                                   ConstAudio::SOUND_UI_BATTLE_START};
    // Derives the twelve combo sounds from the first one: combo 1 gives SOUND_COMBO_1 itself and
    // combo 12 gives the id 11 higher. This relies on the ids being consecutive.
    for (int32_t combo = 1; combo <= 12; ++combo) sounds.push_back(ConstAudio::SOUND_COMBO_1 - 1 + combo);
    // Fixes the upper end of the run. The loop above ends at this same id only if SOUND_COMBO_1 is
    // 20101.
    EXPECT_EQ(ConstAudio::SOUND_COMBO_12, 20112);
    for (int32_t id : sounds) Ref(PropAudio::Get(id) != nullptr, Id("PropAudio", id));
}

// Runs each test twice, once with no folder and once with the large data set's. GAME_LARGE_DIR has
// to be defined as a string by the build, and its folder must exist, or SetUp fails for that half.
INSTANTIATE_TEST_SUITE_P(Tables, SampleTables, ::testing::Values(std::string(), std::string(GAME_LARGE_DIR)),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // gtest allows only letters, digits and underscores in these names
                             // and needs them to be distinct, so a folder path cannot serve as
                             // one. A third parameter would need its own name here.
                             return info.param.empty() ? std::string("Sample") : std::string("UnderTheLargeSet");
                         });

}  // namespace
}  // namespace game
