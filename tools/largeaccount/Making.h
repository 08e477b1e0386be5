#pragma once
// What the two makers of the large data set share: the seed's random source, the shipped
// tables as read (and grown), and the makers themselves. MadeTables.cpp grows the tables,
// MadeAccount.cpp grows the sample account to match them; LargeAccount.cpp runs both in
// order from one random source, so the order of the draws (and with it the set) stays one.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/largeaccount/LargeAccount.h"

namespace largeaccount::making {

using Json = nlohmann::json;

// Characters names are made of, two a name.
extern const char* const kSyllables[];
extern const size_t kSyllableCount;

class Random {
public:
    explicit Random(uint64_t seed) : engine(seed) {}
    // lo..hi, both included. The reduction is the set's own, so the same seed makes the same set
    // with any standard library.
    int64_t Range(int64_t lo, int64_t hi) {
        return lo + static_cast<int64_t>(engine() % static_cast<uint64_t>(hi - lo + 1));
    }
    bool Chance(int percent) { return Range(1, 100) <= percent; }
    template <class T>
    const T& Pick(const std::vector<T>& from) {
        return from[static_cast<size_t>(Range(0, static_cast<int64_t>(from.size()) - 1))];
    }
    template <class T, size_t N>
    const T& Pick(const T (&from)[N]) {
        return from[static_cast<size_t>(Range(0, static_cast<int64_t>(N) - 1))];
    }
    template <class T>
    void Shuffle(std::vector<T>& v) {
        for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[static_cast<size_t>(Range(0, static_cast<int64_t>(i) - 1))]);
    }

private:
    std::mt19937_64 engine;
};

// The whole file; throws std::runtime_error naming it when it cannot be read.
std::string ReadText(const std::filesystem::path& file);

// A table file as header names and rows of cells, written back as the reader reads it: '|'
// between cells, CR LF after each line.
struct Table {
    std::string name;
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;

    int Col(const std::string& column) const {
        for (size_t i = 0; i < header.size(); ++i)
            if (header[i] == column) return static_cast<int>(i);
        throw std::runtime_error(name + " has no column " + column);
    }
    std::string& Cell(std::vector<std::string>& row, const std::string& column) const {
        const size_t i = static_cast<size_t>(Col(column));
        if (row.size() <= i) row.resize(header.size());
        return row[i];
    }
    const std::string& Cell(const std::vector<std::string>& row, const std::string& column) const {
        static const std::string empty;
        const size_t i = static_cast<size_t>(Col(column));
        return i < row.size() ? row[i] : empty;
    }
    int64_t Int(const std::vector<std::string>& row, const std::string& column) const {
        const std::string& cell = Cell(row, column);
        try {
            return cell.empty() || cell == "null" ? 0 : std::stoll(cell);
        } catch (const std::exception&) {
            throw std::runtime_error(name + ": " + column + " \"" + cell + "\" is not a number");
        }
    }
    std::vector<const std::vector<std::string>*> Where(const std::string& column, int64_t value) const {
        std::vector<const std::vector<std::string>*> out;
        for (const auto& row : rows)
            if (Int(row, column) == value) out.push_back(&row);
        return out;
    }
    int64_t Max(const std::string& column) const {
        int64_t most = 0;
        for (const auto& row : rows) most = std::max(most, Int(row, column));
        return most;
    }
    std::string Text() const {
        std::string out;
        auto line = [&out](const std::vector<std::string>& cells) {
            for (size_t i = 0; i < cells.size(); ++i) {
                if (i) out += '|';
                out += cells[i];
            }
            out += "\r\n";
        };
        line(header);
        for (const auto& row : rows) line(row);
        return out;
    }
};

// The table `name` below `assetsRoot`'s Data/DataTable, without its byte order mark.
Table ReadTable(const std::filesystem::path& assetsRoot, const std::string& name);

struct Tables {
    Table hero, constellation, item, equip, equipStar, equipStat, heroQuality, heroLevel, heroRank,
        family;
    std::vector<int64_t> madeHeroes;  // ids of the heroes made, in order
    std::vector<int64_t> allHeroes;   // every hero id of the table
    std::vector<int64_t> madeEquips;
    std::vector<int64_t> shippedEquips;  // the shipped pieces that are no material
    int64_t materialEquip = 0;           // a shipped material piece, or 0
    std::map<int64_t, std::string> heroNames;
};

// `count` heroes (each with its constellation skills and bead), and `count` pieces (each with
// its star-up costs), after the shipped rows; what they made is noted in `t`.
void MakeHeroes(Tables& t, Random& random, int count);
void MakeEquips(Tables& t, Random& random, int count);

// The sample account grown to `sizes` with what the tables `t` hold.
Json MakeAccount(Tables& t, Random& random, const Sizes& sizes, Json sample);

}  // namespace largeaccount::making
