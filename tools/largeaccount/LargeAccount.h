#pragma once
// The large data set of the sandbox: what a long-played account holds, for the frame and
// memory benchmarks and for playing the client at scale. From the shipped tables and the
// played sample account it makes, from one seed and always alike for it:
//   - tables with a few hundred more heroes (each with its seven constellation skills and its
//     bead item) and equipment pieces (each with its star-up costs), made after the shipped
//     rows so that every id they name is one the other tables know; the shipped rows stay;
//   - the account: the sample account with its heroes, equipment, item stacks, mails,
//     friends, message board and ranking grown to the counts below, and chat lines sent as
//     chat pushes after the reply of the join's last load (the chat has no load of its own).
// Written as a folder laid out as the assets folder (Data/DataTable/<table>.txt, the tables it
// changes only; LocalServer/account.json, which names the folder as its tables' overlay).

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace largeaccount {

struct Sizes {
    // Rows made in the tables, after the shipped ones.
    int tableHeroes = 480;
    int tableEquips = 300;
    // The account's.
    int heroes = 200;
    int equips = 2000;
    int itemStacks = 500;
    int mails = 300;
    int friends = 100;
    int boardMessages = 1000;
    int chatLines = 2000;
    int rankingRows = 500;
};

// The command whose reply the chat lines follow: the last load of the client's join.
inline constexpr const char* kChatAfter = "LoadPlayStyleData";

struct DataSet {
    // Table file name ("PropHero.txt") to its whole text (CR LF line ends).
    std::map<std::string, std::string> tables;
    // The account file's text.
    std::string account;
};

// The data set from the tables and the sample account below `assetsRoot`. Throws
// std::runtime_error naming what cannot be read, or when a table lacks a column the set needs
// or the sizes cannot be met (more heroes owned than made, fewer item ids than stacks).
DataSet Generate(const std::filesystem::path& assetsRoot, uint64_t seed, const Sizes& sizes = {});

// Writes the set below `folder` (made where missing): Data/DataTable/<table> for each table
// and LocalServer/account.json. Each file is replaced only once it is written whole; false,
// with `error`, when one cannot be.
bool Write(const DataSet& set, const std::filesystem::path& folder, std::string* error = nullptr);

}  // namespace largeaccount
