/*
 * Makes the data set in memory and, as a separate step, puts it on disk. Generate loads the tables
 * and passes them, with one random generator, through MakeHeroes, MakeEquips and MakeAccount; the
 * first two add the rows and id lists that the account draws from, so both the data and the random
 * sequence depend on that order. Reading and making throw on failure, while Write reports through
 * its return value and the optional error text.
 */
#include "tools/largeaccount/LargeAccount.h"

#include <unistd.h>

#include <fstream>

#include "tools/largeaccount/Making.h"

namespace largeaccount {

namespace {

using making::Json;
using making::ReadTable;
using making::ReadText;
using making::Table;

bool WriteWhole(const std::filesystem::path& file, const std::string& text, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        if (error) *error = "cannot make " + file.parent_path().string() + ": " + ec.message();
        return false;
    }
    // The temporary file sits beside its target so that the rename stays within one file system;
    // the process id keeps two running processes from writing the same one.
    const std::filesystem::path temporary = file.string() + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushed before the check, since a full disk may only show once the buffer is written
        // out.
        out.flush();
        if (!out) {
            if (error) *error = "cannot write " + temporary.string();
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        if (error) *error = "cannot replace " + file.string() + ": " + ec.message();
        // The message is built first because this call overwrites ec.
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace

DataSet Generate(const std::filesystem::path& assetsRoot, uint64_t seed, const Sizes& sizes) {
    making::Random random(seed);
    // clang-format off
    making::Tables t{ReadTable(assetsRoot, "PropHero"),         ReadTable(assetsRoot, "PropHeroConstellation"),
                     ReadTable(assetsRoot, "PropItem"),         ReadTable(assetsRoot, "PropEquip"),
                     ReadTable(assetsRoot, "PropEquipStar"),    ReadTable(assetsRoot, "PropEquipStat"),
                     ReadTable(assetsRoot, "PropHeroQuality"),  ReadTable(assetsRoot, "PropHeroLevel"),
                     ReadTable(assetsRoot, "PropHeroRank"),     ReadTable(assetsRoot, "PropFamilyName"),
                     {}, {}, {}, {}, 0, {}};
    // clang-format on
    if (t.family.rows.empty()) throw std::runtime_error("PropFamilyName has no rows");
    making::MakeHeroes(t, random, sizes.tableHeroes);
    making::MakeEquips(t, random, sizes.tableEquips);

    const std::filesystem::path sampleFile = assetsRoot / "LocalServer" / "account.json";
    // With exceptions off, malformed text parses to a discarded value, which is no object either,
    // so the one check below catches both.
    Json sample = Json::parse(ReadText(sampleFile), nullptr, false);
    if (!sample.is_object()) throw std::runtime_error(sampleFile.string() + " is no JSON object");
    Json account = making::MakeAccount(t, random, sizes, std::move(sample));
    account["comment"] =
        "A large account for the local game server, made by largeaccount with seed " + std::to_string(seed) +
        " from the played sample account: " + std::to_string(sizes.heroes) + " heroes, " + std::to_string(sizes.equips) +
        " pieces of equipment, " + std::to_string(sizes.itemStacks) + " item stacks, " + std::to_string(sizes.mails) +
        " mails, " + std::to_string(sizes.friends) + " friends, " + std::to_string(sizes.boardMessages) +
        " lines on the message board, " + std::to_string(sizes.rankingRows) + " ranking rows and " +
        std::to_string(sizes.chatLines) + " chat lines, pushed after the reply of " + kChatAfter +
        ". Its heroes and equipment are in the tables of the folder \"assetsOverlay\" names (relative to this "
        "file's folder), read in place of the assets' tables of the same name; the client reads them with "
        "--assets-overlay. Made anew by the build: edits are lost.";
    // From LocalServer, one step up is the folder that holds Data/DataTable.
    account["assetsOverlay"] = "..";

    DataSet set;
    // Only the tables that can gain rows; the others are read for the making and stay the assets'
    // own.
    for (const Table* table : {&t.hero, &t.constellation, &t.item, &t.equip, &t.equipStar})
        set.tables[table->name + ".txt"] = table->Text();
    set.account = account.dump(1) + "\n";
    return set;
}

bool Write(const DataSet& set, const std::filesystem::path& folder, std::string* error) {
    // The account goes last, so it is not replaced unless every table it relies on has been
    // written.
    for (const auto& [name, text] : set.tables)
        if (!WriteWhole(folder / "Data" / "DataTable" / name, text, error)) return false;
    return WriteWhole(folder / "LocalServer" / "account.json", set.account, error);
}

}  // namespace largeaccount
