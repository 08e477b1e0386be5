// The table reader and the record classes over arbitrary table texts. A text may be refused
// or fail a cell with a DataTableError; anything else (another exception, a crash, a getter or
// a lookup that disagrees with what was read or loaded) is a fault.
//
// An input's first byte picks what reads the rest: the reader over every cell, or one of the
// record classes. A run so reads the text once, and the fuzzer's coverage feedback follows the
// reader an input was mutated for.

#include <algorithm>
#include <array>
#include <optional>
#include <vector>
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

// Same value, or both not a number.
template <class T>
bool SameNumber(T a, T b) {
    return a == b || (a != a && b != b);
}

// What a getter answers for one cell, from the number syntaxes: the value, or the error kind
// it must throw.
template <class T>
struct Expected {
    std::optional<T> value;
    game::DataTableError::Kind kind = game::DataTableError::Kind::Format;
};

template <class T, class Parse>
Expected<T> Predict(std::string_view cell, Parse parse) {
    T v{};
    bool overflow = false;
    if (parse(cell, v, overflow)) return {v};
    return {std::nullopt, overflow ? game::DataTableError::Kind::Overflow : game::DataTableError::Kind::Format};
}

// A list getter by the list rule: every element converted in order; the first that fails
// decides the error.
template <class T, class Parse>
Expected<std::vector<T>> PredictList(const std::vector<std::string>& pieces, Parse parse) {
    std::vector<T> values;
    for (const auto& piece : pieces) {
        auto one = Predict<T>(piece, parse);
        if (!one.value) return {std::nullopt, one.kind};
        values.push_back(*one.value);
    }
    return {std::move(values)};
}

// Calls `get` and checks it against `expected`. A getter that refuses throws, and exceptions
// are slow under the sanitizers: each kind of refusal of each getter is checked at the first
// cell that shows it, and the cells after it that it would refuse are skipped.
class Getters {
public:
    template <class T, class Get, class Same>
    void Expect(int getter, const Expected<T>& expected, Get get, Same same) {
        if (expected.value) {
            ::Check(same(get(), *expected.value));
            return;
        }
        const size_t slot = static_cast<size_t>(getter) * 2 + (expected.kind == game::DataTableError::Kind::Overflow);
        if (seen[slot]) return;
        seen[slot] = true;
        bool threw = false;
        try {
            get();
        } catch (const game::DataTableError& e) {
            threw = true;
            ::Check(e.GetKind() == expected.kind);
        }
        ::Check(threw);
    }

private:
    std::array<bool, 16> seen{};
};

enum Getter {
    kInt,
    kDouble,
    kLong,
    kFloat,
    kIntArray,
    kDoubleArray
};

bool Int32(std::string_view t, int32_t& v, bool& o) { return game::ParseTableInt32(t, v, o); }
bool Int64(std::string_view t, int64_t& v, bool& o) { return game::ParseTableInt64(t, v, o); }
bool CellDouble(std::string_view t, double& v, bool& o) { return game::ParseTableDouble(t, true, v, o); }
bool CellFloat(std::string_view t, float& v, bool& o) { return game::ParseTableFloat(t, true, v, o); }
bool ElementDouble(std::string_view t, double& v, bool& o) { return game::ParseTableDouble(t, false, v, o); }

// The reader's next line; false at the end and where the reader refuses a line (a row that
// lost its CR, ...): the text is read no further.
bool Next(game::DataTableReader& reader, bool (game::DataTableReader::*step)()) {
    try {
        return (reader.*step)();
    } catch (const game::DataTableError&) {
        return false;
    }
}

void ReadEveryCell(const std::string& text) {
    game::DataTableReader reader;
    try {
        reader.OpenText("PropFuzz.txt", text);
    } catch (const game::DataTableError&) {
        return;  // refused as a whole
    }
    if (!Next(reader, &game::DataTableReader::ReadHeader)) {
        Check(!Next(reader, &game::DataTableReader::NextLine));
        return;
    }
    const auto headers = reader.Headers();
    Getters getters;
    const auto same = [](auto a, auto b) { return SameNumber(a, b); };
    const auto sameList = [](const auto& a, const auto& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](auto x, auto y) { return SameNumber(x, y); });
    };
    while (Next(reader, &game::DataTableReader::NextLine)) {
        // The getters agree with the number syntaxes and the list rule.
        for (const auto& name : headers) {
            auto column = reader.Find(name);
            std::string_view cell = reader.Cell(column);
            getters.Expect(
                kInt, Predict<int32_t>(cell, Int32), [&] { return reader.GetInt(column); }, same);
            getters.Expect(
                kDouble, Predict<double>(cell, CellDouble), [&] { return reader.GetDouble(column); }, same);
            std::string s = reader.GetString(column);
            if (cell.find('\\') == std::string_view::npos) Check(s == cell);
            Check(reader.GetBoolean(column) == (cell == "1"));
            Check(reader.IsNull(column) == (cell == "null"));
            Check(reader.GetStringArray(column).size() == reader.GetBooleanArray(column).size());
        }
        if (!headers.empty()) {
            auto first = reader.Find(headers.front());
            std::string_view cell = reader.Cell(first);
            const auto pieces = reader.GetStringArray(first);
            getters.Expect(
                kLong, Predict<int64_t>(cell, Int64), [&] { return reader.GetLong(first); }, same);
            getters.Expect(
                kFloat, Predict<float>(cell, CellFloat), [&] { return reader.GetFloat(first); }, same);
            getters.Expect(
                kIntArray, PredictList<int32_t>(pieces, Int32), [&] { return reader.GetIntArray(first); }, sameList);
            getters.Expect(
                kDoubleArray, PredictList<double>(pieces, ElementDouble), [&] { return reader.GetDoubletArray(first); }, sameList);
        }
        // An absent column reads as 0 (the input may name one so: then it is not absent).
        if (std::find(headers.begin(), headers.end(),
                      "\x01"
                      "absent") == headers.end())
            Check(reader.GetInt("\x01"
                                "absent") == 0);
    }
}

engine::Task<game::TableText> Serve(game::TableText text) { co_return text; }

void Run(engine::Task<void> (*load)()) {
    auto task = load();
    Check(task.IsCompleted());  // the source answers at once
    Tolerate([&] { task.Result(); });
}

void LoadHeroes() {
    Run(&game::PropHero::Load);
    for (const auto& [id, hero] : game::PropHero::GetData()) {
        Check(game::PropHero::Get(id) == hero);
        for (int32_t attr = 0; attr <= 10; ++attr) hero->Attribute(attr, hero->job, hero->quality);
    }
}

void LoadStages() {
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
}

void LoadRewards() {
    Run(&game::PropReward::Load);
    for (int32_t i = 0; i < game::PropReward::GetSize(); ++i) {
        const game::PropReward* row = game::PropReward::Get(i);
        Check(row != nullptr);
        row->AmountText();
    }
    Check(game::PropReward::Get(game::PropReward::GetSize()) == nullptr);
}

void LoadSkillLevels() {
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
}

void LoadQuests() {
    Run(&game::PropQuest::Load);
    for (const auto& [id, quest] : game::PropQuest::GetData()) quest->TargetText();
}

void LoadPlots() { Run(&game::PropPlot::Load); }

void LoadBattleForms() { Run(&game::PropBattleForm::Load); }

void LoadCommon() {
    Run(&game::ConfigCommon::Load);
    game::ConfigCommon::CurrentEnergy(game::ConfigCommon::MAX_ENERGY, game::ConfigCommon::MAX_EQUIP_COUNT, INT64_MAX / 2, false);
    game::ConfigCommon::EquipItemUseLimit(game::ConfigCommon::ENERGY_RECOVER_INTERVAL, game::ConfigCommon::MAX_ENERGY);
}

// What an input's first byte picks (modulo their number): the reader over every cell, or one
// record class's Load over the rest of the input.
void (*const kReaders[])(const std::string&) = {
    &ReadEveryCell,
    [](const std::string&) { LoadHeroes(); },
    [](const std::string&) { LoadStages(); },
    [](const std::string&) { LoadRewards(); },
    [](const std::string&) { LoadSkillLevels(); },
    [](const std::string&) { LoadQuests(); },
    [](const std::string&) { LoadPlots(); },
    [](const std::string&) { LoadBattleForms(); },
    [](const std::string&) { LoadCommon(); },
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    auto shared = std::make_shared<const std::string>(text);
    game::SetTableTextSource([shared](const std::string&) { return Serve(shared); });
    kReaders[data[0] % std::size(kReaders)](text);
    engine::RunProcessResets();  // every input starts from empty tables
    return 0;
}
