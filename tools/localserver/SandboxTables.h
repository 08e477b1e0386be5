#pragma once
// The configuration tables as the sandbox reads them: every table file of the assets folder,
// read once per process with the client's own table reader into rows of cells by column name.
// The sandbox keeps its own copy, apart from the client's record classes (which are
// process-wide and filled on the client's thread), so a sandbox and a client can run in one
// process. Read-only once loaded, so any thread may read it.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace localserver {

class SandboxTable;

// One row: its cells by the header's column names. A missing column or cell reads as empty,
// 0 or an empty list; "null" reads as empty too.
class TableRow {
public:
    TableRow(const SandboxTable* table, std::vector<std::string> cells) : table(table), cells(std::move(cells)) {}

    std::string_view Str(std::string_view column) const;
    int32_t Int(std::string_view column, int32_t fallback = 0) const;
    int64_t Long(std::string_view column, int64_t fallback = 0) const;
    double Double(std::string_view column, double fallback = 0) const;
    bool Bool(std::string_view column) const { return Str(column) == "1"; }
    std::vector<int32_t> Ints(std::string_view column) const;
    std::vector<double> Doubles(std::string_view column) const;
    bool Has(std::string_view column) const;
    int32_t Id() const;  // the first column

private:
    const SandboxTable* table;
    std::vector<std::string> cells;
};

class SandboxTable {
public:
    SandboxTable() = default;
    // Reads `text` (a whole table file); throws game::DataTableError as the client's reader does.
    SandboxTable(std::string name, std::string text);
    // Rows point at their table: a table stays where it was made.
    SandboxTable(const SandboxTable&) = delete;
    SandboxTable& operator=(const SandboxTable&) = delete;

    const std::string& Name() const { return name; }
    const std::vector<TableRow>& Rows() const { return rows; }
    // The first row whose first column is `id`, or null.
    const TableRow* Find(int32_t id) const;
    // Every row whose first column is `id`, in file order (a list table's group).
    std::vector<const TableRow*> All(int32_t id) const;
    // The first row whose `column` holds `value`, or null; and every such row.
    const TableRow* FindBy(std::string_view column, int32_t value) const;
    std::vector<const TableRow*> AllBy(std::string_view column, int32_t value) const;
    // The first row whose first column is `k1` and `column` holds `k2` (a double-keyed table).
    const TableRow* Find2(int32_t k1, std::string_view column, int32_t k2) const;
    int ColumnOf(std::string_view column) const;

private:
    std::string name;
    std::vector<std::string> headers;
    std::map<std::string, int, std::less<>> columns;
    std::vector<TableRow> rows;
    std::multimap<int32_t, size_t> byId;
};

class SandboxTables {
public:
    // The tables below `assetsRoot`/Data/DataTable, those of `overlayRoot`/Data/DataTable (when
    // given) in place of the assets' of the same name; read once per process and pair of
    // folders. Throws std::runtime_error naming the file or folder that cannot be read.
    static std::shared_ptr<const SandboxTables> Load(const std::filesystem::path& assetsRoot,
                                                     const std::filesystem::path& overlayRoot = {});

    // The table of `name` ("PropStage"); an empty table when the folder has none.
    const SandboxTable& operator[](std::string_view name) const;
    // A text of the text table, or the empty text.
    std::string Text(int32_t id) const;
    // Whether `text` holds a word of the sensitive-word list (the list the client checks
    // names and signatures against, one word a line); no list holds nothing.
    bool HasSensitiveWord(std::string_view text) const;

private:
    // Reads the tables of `folder` that are not read yet.
    void ReadFolder(const std::filesystem::path& folder);

    std::map<std::string, SandboxTable, std::less<>> tables;
    std::vector<std::string> sensitiveWords;
};

}  // namespace localserver
