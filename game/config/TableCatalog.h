#pragma once
// The catalogue of the configuration tables, generated from the table listing: every record
// class with its shape, keys and columns, and the table loaders in their loading order.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Task.h"

namespace game {

struct TableInfo {
    std::string_view className;              // also the file name without ".txt"
    std::string_view shape;                  // "map", "indexed", "list", "double" or "single"
    std::vector<std::string_view> keys;      // key columns (none for a list or the single row)
    std::string_view index;                  // index column, or empty
    std::vector<std::string_view> columns;   // in read order, numbered columns spelled out
    engine::Task<void> (*load)();            // the class's Load
    size_t (*rowCount)();                    // rows held now (the single row counts 1)
    // The rows the last load read whose lists of one numbered group (paired by position)
    // differ in length, each as "<key or line>: <list> <length>, ..." (noted as each row is
    // read); null for a table without such a group.
    const std::vector<std::string>& (*unevenLists)() = nullptr;
};

// Every record class, in the order of the listing.
const std::vector<TableInfo>& AllTables();
// The tables that the login loads, in loading order.
const std::vector<const TableInfo*>& LoaderTables();

}  // namespace game
