// The table reader and the record classes over arbitrary table texts. A text may be refused
// or fail a cell with a DataTableError; anything else (another exception, a crash, a lookup
// that disagrees with what was loaded) is a fault.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/ProcessReset.h"
#include "game/config/ConfigCommon.h"
#include "game/config/DataTableReader.h"
#include "game/config/PropBattleForm.h"
#include "game/config/PropHero.h"
#include "game/config/PropPlot.h"
#include "game/config/PropQuest.h"
#include "game/config/PropReward.h"
#include "game/config/PropSkill.h"
#include "game/config/PropSkillLevel.h"
#include "game/config/PropStage.h"
#include "game/config/TableSource.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

template <class F>
void Tolerate(F&& f) {
    try {
        f();
    } catch (const game::DataTableError&) {
    }
}

void ReadEveryCell(const std::string& text) {
    game::DataTableReader reader;
    try {
        reader.OpenText("PropFuzz.txt", text);
    } catch (const game::DataTableError&) {
        return;  // refused as a whole
    }
    if (!reader.ReadHeader()) {
        Check(!reader.NextLine());
        return;
    }
    const auto headers = reader.Headers();
    while (reader.NextLine()) {
        // The getters agree with the number syntaxes; a refusing getter throws (checked once
        // per row and kind: exceptions are slow, and the load ends at the first anyway).
        bool intThrown = false, doubleThrown = false;
        for (const auto& name : headers) {
            auto column = reader.Find(name);
            std::string_view cell = reader.Cell(column);
            int32_t i = 0;
            double d = 0;
            bool overflow = false;
            if (game::ParseTableInt32(cell, i, overflow)) {
                Check(reader.GetInt(column) == i);
            } else if (!intThrown) {
                intThrown = true;
                bool threw = false;
                try {
                    reader.GetInt(column);
                } catch (const game::DataTableError& e) {
                    threw = true;
                    Check((e.GetKind() == game::DataTableError::Kind::Overflow) == overflow);
                }
                Check(threw);
            }
            if (game::ParseTableDouble(cell, true, d, overflow)) {
                double got = reader.GetDouble(column);
                Check(got == d || (got != got && d != d));
            } else if (!doubleThrown) {
                doubleThrown = true;
                Tolerate([&] { reader.GetDouble(column); });
            }
            std::string s = reader.GetString(column);
            if (cell.find('\\') == std::string_view::npos) Check(s == cell);
            Check(reader.GetBoolean(column) == (cell == "1"));
            Check(reader.IsNull(column) == (cell == "null"));
            Check(reader.GetStringArray(column).size() == reader.GetBooleanArray(column).size());
        }
        if (!headers.empty()) {
            auto first = reader.Find(headers.front());
            Tolerate([&] { reader.GetLong(first); });
            Tolerate([&] { reader.GetFloat(first); });
            Tolerate([&] { reader.GetIntArray(first); });
            Tolerate([&] { reader.GetDoubletArray(first); });
        }
        // An absent column reads as 0 (the input may name one so: then it is not absent).
        if (std::find(headers.begin(), headers.end(), "\x01" "absent") == headers.end())
            Check(reader.GetInt("\x01" "absent") == 0);
    }
}

engine::Task<game::TableText> Serve(game::TableText text) { co_return text; }

void Run(engine::Task<void> (*load)()) {
    auto task = load();
    Check(task.IsCompleted());  // the source answers at once
    Tolerate([&] { task.Result(); });
}

void LoadRecords() {
    Run(&game::PropHero::Load);
    for (const auto& [id, hero] : game::PropHero::GetData()) {
        Check(game::PropHero::Get(id) == hero);
        for (int32_t attr = 0; attr <= 10; ++attr) hero->Attribute(attr, hero->job, hero->quality);
    }
    Run(&game::PropStage::Load);
    for (const auto& [id, stage] : game::PropStage::GetData()) {
        Check(game::PropStage::Get(id) == stage);
        stage->IsLastOfChapter();
        bool indexed = false;
        for (const game::PropStage* row : game::PropStage::GetByChapter(stage->chapter)) {
            Check(row->chapter == stage->chapter);
            indexed = indexed || row == stage;
        }
        Check(indexed);
    }
    Run(&game::PropReward::Load);
    for (int32_t i = 0; i < game::PropReward::GetSize(); ++i) {
        const game::PropReward* row = game::PropReward::Get(i);
        Check(row != nullptr);
        row->AmountText();
    }
    Check(game::PropReward::Get(game::PropReward::GetSize()) == nullptr);
    Run(&game::PropSkillLevel::Load);
    for (const auto& [skillId, levels] : game::PropSkillLevel::GetData().Outer()) {
        for (const auto& [level, row] : *levels) {
            Check(game::PropSkillLevel::Get(skillId, level) == row);
            for (int32_t type = 0; type <= 16; ++type) {
                game::PropSkill skill;
                skill.type = type;
                skill.effectDesc = "{0}{1}{2}{3}{4}{5}{6}{7}{8}{9}{10}";
                row->EffectText(skill, row->param2);
            }
            row->LeaderTriggerMatches(row->param3, row->param4, row->param5);
        }
    }
    Run(&game::PropQuest::Load);
    for (const auto& [id, quest] : game::PropQuest::GetData()) quest->TargetText();
    Run(&game::PropPlot::Load);
    Run(&game::PropBattleForm::Load);
    Run(&game::ConfigCommon::Load);
    game::ConfigCommon::CurrentEnergy(game::ConfigCommon::MAX_ENERGY, game::ConfigCommon::MAX_EQUIP_COUNT, INT64_MAX / 2, false);
    game::ConfigCommon::EquipItemUseLimit(game::ConfigCommon::ENERGY_RECOVER_INTERVAL, game::ConfigCommon::MAX_ENERGY);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ReadEveryCell(text);
    auto shared = std::make_shared<const std::string>(text);
    game::SetTableTextSource([shared](const std::string&) { return Serve(shared); });
    LoadRecords();
    engine::RunProcessResets();  // every input starts from empty tables
    return 0;
}
