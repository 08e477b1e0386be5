// tablegen: turns the table listing (game/config/Tables.schema) into the record classes of
// the configuration tables, their Load, their lookups and the catalogue of tables.
//
//   tablegen <schema> <output folder>
//
// For every class it writes <Class>.h and <Class>Table.cpp; besides them TableFwd.h (forward
// declarations) and TableCatalog.cpp. A listing it cannot read stops it with the line and the
// reason, and nothing is written.

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// How one schema type appears in the generated code. The three texts are pasted as they stand,
// which is why `init` carries its own " = ".
struct ColumnType {
    std::string cpp;     // field type
    std::string getter;  // reader getter
    std::string init;    // default initialiser, empty for none
};

// The types a plain column may have. Parse refuses any other name, so the later `at` lookups find
// their entry. An `ints` column is a list read from one cell, unlike a numbered group, which
// gathers its lists from several columns.
const std::map<std::string, ColumnType> kScalarTypes = {
    {"int", {"int32_t", "GetInt", " = 0"}},
    {"long", {"int64_t", "GetLong", " = 0"}},
    {"double", {"double", "GetDouble", " = 0"}},
    {"string", {"std::string", "GetString", ""}},
    {"bool", {"bool", "GetBoolean", " = false"}},
    {"ints", {"std::vector<int32_t>", "GetIntArray", ""}},
};

// Element types a numbered list may hold.
const std::map<std::string, ColumnType> kNumberedTypes = {
    {"int", {"std::vector<int32_t>", "GetInt", ""}},
    {"long", {"std::vector<int64_t>", "GetLong", ""}},
    {"double", {"std::vector<double>", "GetDouble", ""}},
    {"string", {"std::vector<std::string>", "GetString", ""}},
};

// One member of a record: a plain column, or a group of numbered lists read by position.
struct Member {
    // A key of kScalarTypes when `count` is 0, otherwise a key of kNumberedTypes.
    std::string type;                // schema type
    std::vector<std::string> names;  // one for a column; the bases of a numbered group
    int count = 0;                   // > 0 for a numbered group
};

// One table of the listing. The shape settles the lookups: map and indexed have one key, double
// has two, list and single have none. `index` is set for indexed, optional for list and empty for
// the rest.
struct Table {
    std::string name;
    std::string shape;  // map, indexed, list, double, single
    std::vector<std::string> keys;
    std::string index;  // index column, or empty
    std::vector<Member> members;
    std::vector<std::string> rules;
    // Where the table was declared, for the faults that show only after the whole listing has been
    // read.
    int line = 0;
};

// The listing once read. The order of `tables` matters: the catalogue refers to the loaders by
// their position in it.
struct Schema {
    std::vector<Table> tables;
    std::vector<std::string> loaders;
};

[[noreturn]] void Fail(const std::string& file, int line, const std::string& message) {
    std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), line, message.c_str());
    std::exit(1);
}

// Splits at white space; runs of blanks count as one, and a blank line gives an empty vector.
std::vector<std::string> Tokens(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    std::string token;
    while (in >> token) out.push_back(token);
    return out;
}

// The casts to unsigned char are needed because the character functions are undefined for negative
// values, which a plain char can hold for bytes outside ASCII.
bool IsIdentifier(const std::string& s) {
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

// Forms the tail of an index lookup's name: an index column `group` gives GetByGroup.
std::string Capitalised(const std::string& s) {
    std::string out = s;
    if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

// The column names of a table in read order, numbered columns spelled out.
std::vector<std::string> Columns(const Table& table) {
    std::vector<std::string> out;
    for (const auto& m : table.members) {
        if (m.count == 0) {
            out.push_back(m.names[0]);
            continue;
        }
        // Positions run outside and bases inside, counting from 0: two positions of `type` and
        // `num` give type_0, num_0, type_1, num_1.
        for (int i = 0; i < m.count; ++i)
            for (const auto& base : m.names) out.push_back(base + "_" + std::to_string(i));
    }
    return out;
}

// Numbered groups are passed over, so a key or index column cannot be one of them. The pointer
// leads into the table's own members and holds as long as they do not change.
const Member* PlainColumn(const Table& table, const std::string& name) {
    for (const auto& m : table.members)
        if (m.count == 0 && m.names[0] == name) return &m;
    return nullptr;
}

// Reads the listing in two passes. The first takes it line by line, where an unindented line opens
// a section and indented lines belong to the last one opened. The second checks what needs the
// whole listing: clashing names, key columns and loaders.
Schema Parse(const std::string& file) {
    std::ifstream in(file);
    if (!in) Fail(file, 0, "cannot open the listing");
    Schema schema;
    std::string raw;
    int lineNo = 0;
    bool inLoaders = false;
    while (std::getline(in, raw)) {
        ++lineNo;
        // A listing with Windows line ends leaves a '\r' behind getline; without this it would
        // count as part of the line.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::string text = raw;
        // A '#' starts a comment wherever it stands, so a rule's declaration cannot contain one.
        auto hash = text.find('#');
        if (hash != std::string::npos) text = text.substr(0, hash);
        auto tokens = Tokens(text);
        if (tokens.empty()) continue;
        // A line with a token is not empty, so raw[0] exists here.
        const bool indented = raw[0] == ' ' || raw[0] == '\t';

        if (!indented) {
            if (tokens[0] == "loaders" && tokens.size() == 1) {
                inLoaders = true;
                continue;
            }
            if (tokens[0] != "table") Fail(file, lineNo, "expected 'table' or 'loaders'");
            inLoaders = false;
            if (tokens.size() < 3) Fail(file, lineNo, "a table needs a class name and a shape");
            Table t;
            t.name = tokens[1];
            t.shape = tokens[2];
            t.line = lineNo;
            if (!IsIdentifier(t.name)) Fail(file, lineNo, "bad class name " + t.name);
            // Whatever follows the shape: "table Foo indexed id group" leaves `id` and `group`.
            // The size check above makes begin() + 3 valid.
            std::vector<std::string> args(tokens.begin() + 3, tokens.end());
            if (t.shape == "map") {
                if (args.size() != 1) Fail(file, lineNo, "map takes one key column");
                t.keys = args;
            } else if (t.shape == "indexed") {
                if (args.size() != 2) Fail(file, lineNo, "indexed takes a key column and an index column");
                t.keys = {args[0]};
                t.index = args[1];
            } else if (t.shape == "list") {
                if (args.size() > 1) Fail(file, lineNo, "list takes at most an index column");
                if (!args.empty()) t.index = args[0];
            } else if (t.shape == "double") {
                if (args.size() != 2) Fail(file, lineNo, "double takes two key columns");
                t.keys = args;
            } else if (t.shape == "single") {
                if (!args.empty()) Fail(file, lineNo, "single takes no key");
            } else {
                Fail(file, lineNo, "unknown shape " + t.shape);
            }
            for (const auto& s : schema.tables)
                if (s.name == t.name) Fail(file, lineNo, "class " + t.name + " listed twice");
            schema.tables.push_back(t);
            continue;
        }

        // Loader names are collected without a check here, because the class may be declared
        // further down; the second pass looks them up.
        if (inLoaders) {
            if (tokens.size() != 1) Fail(file, lineNo, "one class name per loader line");
            schema.loaders.push_back(tokens[0]);
            continue;
        }
        if (schema.tables.empty()) Fail(file, lineNo, "a member outside any table");
        // Taken anew for each line, since adding a table may move the ones already stored.
        Table& t = schema.tables.back();
        if (tokens[0] == "rule") {
            // The declaration is cut from the text and not joined from tokens, which keeps its
            // inner spacing. Only blanks can precede the word, so the first match is the right
            // one: "rule bool Open() const;" gives "bool Open() const;".
            auto at = text.find("rule");
            std::string decl = text.substr(at + 4);
            while (!decl.empty() && (decl.front() == ' ' || decl.front() == '\t')) decl.erase(decl.begin());
            while (!decl.empty() && (decl.back() == ' ' || decl.back() == '\t')) decl.pop_back();
            if (decl.empty() || decl.back() != ';') Fail(file, lineNo, "a rule is a declaration ending in ';'");
            t.rules.push_back(decl);
            continue;
        }
        Member m;
        if (tokens[0] == "numbered") {
            if (tokens.size() < 4) Fail(file, lineNo, "numbered <n> <type> <base> ...");
            // stoi throws both for text that starts with no number and for a value too large for
            // an int; either way the listing's line is reported.
            try {
                m.count = std::stoi(tokens[1]);
            } catch (...) {
                Fail(file, lineNo, "bad count " + tokens[1]);
            }
            if (m.count < 1 || m.count > 100) Fail(file, lineNo, "a numbered group has 1 to 100 positions");
            m.type = tokens[2];
            if (!kNumberedTypes.count(m.type)) Fail(file, lineNo, "numbered lists hold int, long, double or string");
            // At least four tokens were required, so a group has at least one base and names[0]
            // exists for both kinds of member.
            m.names.assign(tokens.begin() + 3, tokens.end());
        } else {
            if (tokens.size() != 2) Fail(file, lineNo, "<type> <column>");
            m.type = tokens[0];
            if (!kScalarTypes.count(m.type)) Fail(file, lineNo, "unknown column type " + m.type);
            m.names = {tokens[1]};
        }
        for (const auto& n : m.names)
            if (!IsIdentifier(n)) Fail(file, lineNo, "bad column name " + n);
        t.members.push_back(m);
    }

    std::set<std::string> names;
    for (const auto& t : schema.tables) {
        names.insert(t.name);
        if (t.members.empty()) Fail(file, t.line, t.name + " has no columns");
        // Two sets, because a clash can arise in two ways. `columns` catches a plain cost_0 beside
        // a numbered `cost`, which would read one column twice; `fields` catches a plain `cost`
        // beside a numbered `cost`, whose columns differ but whose struct would have two members
        // of one name.
        std::set<std::string> columns, fields;
        for (const auto& c : Columns(t))
            if (!columns.insert(c).second) Fail(file, t.line, t.name + ": column " + c + " listed twice");
        for (const auto& m : t.members)
            for (const auto& n : m.names)
                if (!fields.insert(n).second) Fail(file, t.line, t.name + ": field " + n + " listed twice");
        // The generated lookups take int32_t and file each row under these fields, so a key or
        // index has to be a plain int column.
        std::vector<std::string> mustBeInt = t.keys;
        if (!t.index.empty()) mustBeInt.push_back(t.index);
        for (const auto& k : mustBeInt) {
            const Member* m = PlainColumn(t, k);
            if (!m) Fail(file, t.line, t.name + ": key or index column " + k + " is not a column");
            if (m->type != "int") Fail(file, t.line, t.name + ": key or index column " + k + " is not an int");
        }
    }
    // Runs after all class names are known. The catalogue's search for a loader's position has no
    // end test and depends on the unknown names being refused here.
    std::set<std::string> loaded;
    for (const auto& l : schema.loaders) {
        if (!names.count(l)) Fail(file, 0, "loader of an unknown class " + l);
        if (!loaded.insert(l).second) Fail(file, 0, "class " + l + " loaded twice");
    }
    return schema;
}

// Part of the generated files' content: a change of its wording rewrites them all and rebuilds
// what includes them.
const char* kBanner = "// Generated by tools/tablegen from game/config/Tables.schema: edit the listing, not this file.\n";

// Builds the text of <Class>.h: the record's fields in listing order, its rules, then Load and the
// lookups that fit the shape. Source defines the same functions, so a signature changed here has
// to change there too.
std::string Header(const Table& t) {
    std::ostringstream o;
    const bool single = t.shape == "single";
    o << "#pragma once\n"
      << kBanner << "\n#include \"game/config/TableRecord.h\"\n\nnamespace game {\n\n";
    o << "// \"" << t.name << ".txt\": ";
    if (t.shape == "map") o << "map by key `" << t.keys[0] << "`.";
    if (t.shape == "indexed") o << "map by key `" << t.keys[0] << "` with an index of `" << t.index << "`.";
    if (t.shape == "list") o << "rows in file order" << (t.index.empty() ? "." : ", with an index of `" + t.index + "`.");
    if (t.shape == "double") o << "two-level map by `" << t.keys[0] << "`, then `" << t.keys[1] << "`.";
    if (t.shape == "single") o << "one row, read into the static fields.";
    o << "\nstruct " << t.name << " {\n";
    for (const auto& m : t.members) {
        for (const auto& n : m.names) {
            const ColumnType& ct = m.count ? kNumberedTypes.at(m.type) : kScalarTypes.at(m.type);
            o << "    " << (single ? "static inline " : "") << ct.cpp << " " << n;
            // Static fields without an initialiser of their own get braces. In a single table an
            // int becomes "static inline int32_t n = 0;" and a string "static inline std::string
            // s{};", while an ordinary record has plain "std::string s;".
            if (!ct.init.empty())
                o << ct.init;
            else if (single)
                o << "{}";
            o << ";\n";
        }
    }
    // Rules are copied as declarations only. Their bodies belong in game/config/<Class>.cpp, a
    // name the generator leaves free by calling its own source <Class>Table.cpp.
    if (!t.rules.empty()) {
        o << "\n    // Rules of the table (game/config/" << t.name << ".cpp).\n";
        for (const auto& r : t.rules) o << "    " << r << "\n";
    }
    o << "\n    static engine::Task<void> Load();\n";
    const std::string row = "const " + t.name + "*";
    // The parameter bears the key column's name here and is plain `key` in the definition; C++
    // does not need the two to agree.
    if (t.shape == "map" || t.shape == "indexed") {
        o << "    // The row of `" << t.keys[0] << "`, or null.\n";
        o << "    static " << row << " Get(int32_t " << t.keys[0] << ");\n";
        o << "    static const TableMap<" << t.name << ">& GetData();\n";
    } else if (t.shape == "list") {
        o << "    // The row at `key` in file order, or null outside 0 ... GetSize() - 1.\n";
        o << "    static " << row << " Get(int32_t key);\n";
        o << "    static int32_t GetSize();\n";
        o << "    static const RowList<" << t.name << ">& GetData();\n";
    } else if (t.shape == "double") {
        o << "    // The row of (`" << t.keys[0] << "`, `" << t.keys[1] << "`), or null.\n";
        o << "    static " << row << " Get(int32_t " << t.keys[0] << ", int32_t " << t.keys[1] << ");\n";
        o << "    // The rows of `" << t.keys[0] << "` by `" << t.keys[1] << "`, or null.\n";
        o << "    static const TableMap<" << t.name << ">* GetSubData(int32_t " << t.keys[0] << ");\n";
        o << "    static const TableDoubleMap<" << t.name << ">& GetData();\n";
    }
    if (!t.index.empty()) {
        o << "    // The rows whose `" << t.index << "` is `index`, in file order (empty when none).\n";
        o << "    static const RowList<" << t.name << ">& GetBy" << Capitalised(t.index) << "(int32_t index);\n";
    }
    o << "};\n\n}  // namespace game\n";
    return o.str();
}

// The numbered groups of a table that spread more than one list (a cost's type, param and
// amount; a monster and its level): their lists are paired by position.
std::vector<const Member*> PairedGroups(const Table& t) {
    // Holds pointers into `t.members`, so the result must not outlive the table. A group with one
    // base is left out, having no second list to compare with.
    std::vector<const Member*> out;
    for (const auto& m : t.members)
        if (m.count > 0 && m.names.size() > 1) out.push_back(&m);
    return out;
}

// The function that answers the rows of a paired table whose lists differ in length, as the
// catalogue names it (declared there, not in the record class).
std::string UnevenListsName(const Table& t) { return "UnevenLists_" + t.name; }

// The statements that note the row just read when the lists of a paired group differ in
// length; `access` reaches the row's fields, `where` names the row.
std::string NoteUneven(const Table& t, const std::string& indent, const std::string& access, const std::string& where) {
    // The outer braces give `faults` a scope of its own within the generated function.
    std::ostringstream o;
    o << indent << "{\n"
      << indent << "    std::string faults;\n";
    // For a group of `type` and `num` with access "row." this writes AppendUnevenGroup(faults,
    // {{"type", row.type.size()}, {"num", row.num.size()}}); and one such call follows for each
    // further group. The lengths can differ because null cells are skipped as the lists are
    // gathered.
    for (const Member* m : PairedGroups(t)) {
        o << indent << "    AppendUnevenGroup(faults, {";
        for (size_t i = 0; i < m->names.size(); ++i)
            o << (i ? ", " : "") << "{\"" << m->names[i] << "\", " << access << m->names[i] << ".size()}";
        o << "});\n";
    }
    o << indent << "    if (!faults.empty()) Uneven().push_back(" << where << " + \": \" + faults);\n"
      << indent << "}\n";
    return o.str();
}

// Builds the text of <Class>Table.cpp from top to bottom: the hidden storage with its reset, Load,
// then the lookups. Load is put together in the order it runs: clear the old rows, open the file,
// find the columns, read the rows, finish the store.
std::string Source(const Table& t) {
    std::ostringstream o;
    const bool paired = !PairedGroups(t).empty();
    // Map and indexed share MapStore. A single table falls into the same branch, but its output
    // never uses the name, as its values live in static fields.
    const std::string store = t.shape == "list"     ? "ListStore"
                              : t.shape == "double" ? "DoubleStore"
                                                    : "MapStore";
    o << kBanner << "\n#include \"game/config/" << t.name << ".h\"\n\n";
    o << "#include <iterator>\n\n#include \"game/config/DataTableReader.h\"\n#include \"game/config/TableStore.h\"\n\nnamespace game {\n";
    if (paired) {
        // The list of uneven rows is a static inside a function, made on first use, and that first
        // use also registers the callback that empties it.
        o << "namespace {\nstd::vector<std::string>& Uneven() {\n    static std::vector<std::string> rows;\n";
        o << "    [[maybe_unused]] static const int reset = RegisterTableReset([] { rows.clear(); });\n    return rows;\n}\n}  // namespace\n";
    }
    if (t.shape != "single") {
        o << "namespace {\n"
          << store << "<" << t.name << ">& Store() {\n";
        o << "    static " << store << "<" << t.name << "> store;\n    return store;\n}\n}  // namespace\n";
    } else {
        // A single table has no store to clear, so its reset gives every field an empty value: 0,
        // false, or an empty text or list.
        o << "namespace {\nvoid ResetFields() {\n";
        for (const auto& m : t.members)
            for (const auto& n : m.names) o << "    " << t.name << "::" << n << " = {};\n";
        o << "}\n[[maybe_unused]] const int kReset = RegisterTableReset(&ResetFields);\n}  // namespace\n";
    }
    o << "\nengine::Task<void> " << t.name << "::Load() {\n";
    // Load may run again, so the old rows and the notes on uneven lists are dropped before new
    // ones are added.
    if (t.shape != "single") o << "    auto& store = Store();\n    store.Renew();\n";
    if (paired) o << "    Uneven().clear();\n";
    // The header has to be read before the columns are looked up by name; the handles found then
    // serve for every row.
    o << "    DataTableReader reader;\n    co_await reader.Open(\"" << t.name << ".txt\");\n    reader.ReadHeader();\n";
    if (t.shape != "single") o << "    store.Reserve(reader.RowsEstimate());\n";
    const bool keyed = t.shape == "map" || t.shape == "indexed";
    // The check is created before the row loop, told of each row's key inside it and closed after
    // it; the three pieces are written in separate places below and belong together.
    if (keyed) o << "    LostRowEndCheck lostRows(reader, \"" << t.keys[0] << "\");\n";
    for (const auto& m : t.members) {
        for (const auto& n : m.names) {
            if (m.count == 0) {
                o << "    const DataTableReader::Column c_" << n << " = reader.Find(\"" << n << "\");\n";
                continue;
            }
            // A numbered base becomes an array of handles: `type` with three positions gives
            // c_type[3] with type_0, type_1 and type_2, so the generated loop can go by position.
            o << "    const DataTableReader::Column c_" << n << "[" << m.count << "] = {";
            for (int i = 0; i < m.count; ++i) o << (i ? ", " : "") << "reader.Find(\"" << n << "_" << i << "\")";
            o << "};\n";
        }
    }
    // The elements of a numbered group gather on the stack (a null cell is skipped), so that
    // each list is made with one allocation. `indent` prefixes every line.
    auto gather = [&](const Member& m, const std::string& indent) {
        const ColumnType& ct = kNumberedTypes.at(m.type);
        // Cuts the element type out of the list type: "std::vector<" has 12 characters and the
        // closing '>' is one more. "std::vector<int32_t>" has 20, so 7 are taken from position 12:
        // int32_t. A list type spelled otherwise in kNumberedTypes would break this.
        const std::string element = ct.cpp.substr(12, ct.cpp.size() - 13);  // inside std::vector<...>
        // Every list has its own array and its own count, so a null cell closes up one list alone:
        // cells 5, null, 7 give 5, 7 and a count of 2. The array has room for all positions, so
        // the count cannot run past it.
        for (const auto& n : m.names)
            o << indent << element << " v_" << n << "[" << m.count << "];\n"
              << indent << "int n_" << n << " = 0;\n";
        o << indent << "for (int i = 0; i < " << m.count << "; ++i) {\n";
        for (const auto& n : m.names)
            o << indent << "    if (!reader.IsNull(c_" << n << "[i])) v_" << n << "[n_" << n << "++] = reader." << ct.getter
              << "(c_" << n << "[i]);\n";
        o << indent << "}\n";
    };
    // The text of an iterator pair over the gathered elements. The move iterators let strings pass
    // from the stack array into the list without a copy.
    auto range = [](const std::string& n) {
        return "std::make_move_iterator(v_" + n + "), std::make_move_iterator(v_" + n + " + n_" + n + ")";
    };
    // A single table reads one row at most. Without a row the fields keep the values they had.
    if (t.shape == "single") {
        o << "    if (reader.NextLine()) {\n";
        for (const auto& m : t.members) {
            if (m.count == 0) {
                const ColumnType& ct = kScalarTypes.at(m.type);
                o << "        " << t.name << "::" << m.names[0] << " = reader." << ct.getter << "(c_" << m.names[0] << ");\n";
                continue;
            }
            o << "        {\n";
            gather(m, "            ");
            // assign replaces the old content, so a second Load does not add to the first.
            for (const auto& n : m.names) o << "            " << t.name << "::" << n << ".assign(" << range(n) << ");\n";
            o << "        }\n";
        }
        if (paired) o << NoteUneven(t, "        ", t.name + "::", "std::string(\"the row\")");
        o << "    }\n}\n";
    } else {
        // Every row is built in place from its cells, read in member order: each text and list
        // is made once, in its field. A numbered group is read where its first list stands
        // (its lists wait in locals until their fields are reached).
        o << "    while (reader.NextLine()) {\n";
        // The lists and the lambda that fills them are written inside the row loop, so each row
        // starts with empty lists. The lambda is named after the group's first base and fills all
        // the lists of the group.
        for (const auto& m : t.members) {
            if (m.count == 0) continue;
            const ColumnType& ct = kNumberedTypes.at(m.type);
            for (const auto& n : m.names) o << "        " << ct.cpp << " list_" << n << ";\n";
            o << "        auto read_" << m.names[0] << " = [&] {\n";
            gather(m, "            ");
            // A list without elements is left as it was declared, empty, and needs no allocation.
            for (const auto& n : m.names)
                o << "            if (n_" << n << ") list_" << n << " = " << ct.cpp << "(" << range(n) << ");\n";
            o << "        };\n";
        }
        // Designated initialisers must follow the order of the fields. Header and this loop both
        // walk `t.members` in order, which keeps the two in step.
        o << "        " << t.name << "& row = store.rows.Add([&] {\n            return " << t.name << "{\n";
        for (const auto& m : t.members) {
            if (m.count == 0) {
                const ColumnType& ct = kScalarTypes.at(m.type);
                o << "                ." << m.names[0] << " = reader." << ct.getter << "(c_" << m.names[0] << "),\n";
                continue;
            }
            // Initialisers in braces are evaluated from left to right, so the first list's comma
            // expression reads the group before any other list is moved. For `type` and `num`:
            // .type = (read_type(), std::move(list_type)), then .num = std::move(list_num).
            for (size_t i = 0; i < m.names.size(); ++i) {
                const std::string& n = m.names[i];
                if (i == 0)
                    o << "                ." << n << " = (read_" << n << "(), std::move(list_" << n << ")),\n";
                else
                    o << "                ." << n << " = std::move(list_" << n << "),\n";
            }
        }
        o << "            };\n        });\n";
        // The lookups hold pointers to rows kept in `store.rows`; the row is therefore added first
        // and filed under its key afterwards.
        if (keyed) o << "        store.data.Set(row." << t.keys[0] << ", &row);\n        lostRows.Row(row." << t.keys[0] << ");\n";
        if (t.shape == "list") o << "        store.data.push_back(&row);\n";
        if (t.shape == "double") o << "        store.data.Set(row." << t.keys[0] << ", row." << t.keys[1] << ", &row);\n";
        // Rows join their index list as they are read, which gives the file order that the
        // generated header promises.
        if (!t.index.empty()) o << "        store.IndexOf(row." << t.index << ").push_back(&row);\n";
        if (paired) {
            std::string where;
            if (t.shape == "map" || t.shape == "indexed") where = "\"" + t.keys[0] + " \" + std::to_string(row." + t.keys[0] + ")";
            if (t.shape == "list") {
                where = "\"line \" + std::to_string(reader.LineNumber())";
                if (!t.index.empty()) where = "\"" + t.index + " \" + std::to_string(row." + t.index + ") + \", \" + " + where;
            }
            if (t.shape == "double")
                where = "\"" + t.keys[0] + " \" + std::to_string(row." + t.keys[0] + ") + \", " + t.keys[1] +
                        " \" + std::to_string(row." + t.keys[1] + ")";
            o << NoteUneven(t, "        ", "row.", where);
        }
        o << "    }\n";
        if (keyed) o << "    lostRows.End();\n";
        o << "    store.Fit();\n}\n";
    }
    // Stands outside the unnamed namespace, because the catalogue declares this function itself
    // and links to it.
    if (paired) o << "\nconst std::vector<std::string>& " << UnevenListsName(t) << "() { return Uneven(); }\n";

    if (t.shape == "map" || t.shape == "indexed") {
        o << "\nconst " << t.name << "* " << t.name << "::Get(int32_t key) { return Store().Get(key); }\n";
        o << "const TableMap<" << t.name << ">& " << t.name << "::GetData() { return Store().data; }\n";
    } else if (t.shape == "list") {
        o << "\nconst " << t.name << "* " << t.name << "::Get(int32_t key) { return Store().Get(key); }\n";
        o << "int32_t " << t.name << "::GetSize() { return static_cast<int32_t>(Store().data.size()); }\n";
        o << "const RowList<" << t.name << ">& " << t.name << "::GetData() { return Store().data; }\n";
    } else if (t.shape == "double") {
        o << "\nconst " << t.name << "* " << t.name << "::Get(int32_t k1, int32_t k2) { return Store().Get(k1, k2); }\n";
        o << "const TableMap<" << t.name << ">* " << t.name
          << "::GetSubData(int32_t k1) { return Store().data.GetSubMap(k1); }\n";
        o << "const TableDoubleMap<" << t.name << ">& " << t.name << "::GetData() { return Store().data; }\n";
    }
    if (!t.index.empty())
        o << "const RowList<" << t.name << ">& " << t.name << "::GetBy" << Capitalised(t.index)
          << "(int32_t index) { return Store().GetBy(index); }\n";
    o << "\n}  // namespace game\n";
    return o.str();
}

// Adds no escapes. It is given class names, shapes and column names, which Parse has limited to
// identifiers and fixed words, or an empty index.
std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// The expression that counts the rows a class holds now.
std::string RowCount(const Table& t) {
    // Returns the text of an expression, so the count is made when the catalogue's function is
    // called and not when the code is generated. For a double table the inner maps are summed:
    // maps of 3 and 4 rows give 7. A single table counts as 1, loaded or not.
    if (t.shape == "map" || t.shape == "indexed") return "static_cast<size_t>(" + t.name + "::GetData().Size())";
    if (t.shape == "list") return "static_cast<size_t>(" + t.name + "::GetSize())";
    if (t.shape == "double")
        return "[] { size_t n = 0; for (const auto& entry : " + t.name +
               "::GetData().Outer()) n += entry.second->Size(); return n; }()";
    return "size_t{1}";
}

// Builds AllTables.h, one include for code that needs all the record classes at once.
std::string Everything(const Schema& schema) {
    std::ostringstream o;
    o << "#pragma once\n"
      << kBanner << "// Every record class of the configuration tables.\n\n";
    for (const auto& t : schema.tables) o << "#include \"game/config/" << t.name << ".h\"\n";
    return o.str();
}

// Builds TableCatalog.cpp with two lists: AllTables in listing order, and LoaderTables, which
// points into it in the order of the loaders section.
std::string Catalog(const Schema& schema) {
    std::ostringstream o;
    o << kBanner << "\n#include \"game/config/TableCatalog.h\"\n\n#include <string>\n#include <vector>\n\n";
    for (const auto& t : schema.tables) o << "#include \"game/config/" << t.name << ".h\"\n";
    o << "\nnamespace game {\n\n";
    // These functions are absent from the record headers, so the catalogue has to declare them
    // before it takes their addresses.
    for (const auto& t : schema.tables)
        if (!PairedGroups(t).empty()) o << "const std::vector<std::string>& " << UnevenListsName(t) << "();\n";
    o << "\nconst std::vector<TableInfo>& AllTables() {\n";
    o << "    static const std::vector<TableInfo> tables = {\n";
    for (const auto& t : schema.tables) {
        // The values are positional: name, shape, keys, index, columns, Load, row count and, for
        // paired tables, the function for uneven rows. Their order has to match the members of
        // TableInfo.
        o << "        {" << Quoted(t.name) << ", " << Quoted(t.shape) << ", {";
        for (size_t i = 0; i < t.keys.size(); ++i) o << (i ? ", " : "") << Quoted(t.keys[i]);
        o << "}, " << Quoted(t.index) << ",\n         {";
        auto columns = Columns(t);
        for (size_t i = 0; i < columns.size(); ++i) o << (i ? ", " : "") << Quoted(columns[i]);
        o << "},\n         &" << t.name << "::Load, [] { return " << RowCount(t) << "; }";
        // Left out for a table without paired groups, so TableInfo has to accept an entry that
        // ends at the row count.
        if (!PairedGroups(t).empty()) o << ", &" << UnevenListsName(t);
        o << "},\n";
    }
    o << "    };\n    return tables;\n}\n\n";
    o << "const std::vector<const TableInfo*>& LoaderTables() {\n";
    // The list is made on first use through AllTables(), so it does not depend on the order in
    // which static objects are initialised. The pointers stay valid because the vector they lead
    // into is static and const.
    o << "    static const std::vector<const TableInfo*> loaders = [] {\n";
    o << "        const auto& all = AllTables();\n        return std::vector<const TableInfo*>{\n";
    for (const auto& l : schema.loaders) {
        // The position becomes part of the generated code: a loader that is third in the listing
        // is written as &all[2]. The search ends because Parse has refused unknown names.
        size_t index = 0;
        while (schema.tables[index].name != l) ++index;
        o << "            &all[" << index << "],  // " << l << "\n";
    }
    o << "        };\n    }();\n    return loaders;\n}\n\n}  // namespace game\n";
    return o.str();
}

// Builds TableFwd.h, which lets a header name the records in pointers and references without
// including their full definitions.
std::string Forwards(const Schema& schema) {
    std::ostringstream o;
    o << "#pragma once\n"
      << kBanner << "\nnamespace game {\n\n";
    for (const auto& t : schema.tables) o << "struct " << t.name << ";\n";
    o << "\n}  // namespace game\n";
    return o.str();
}

// Writes only when the content changed, so that an unchanged class does not rebuild.
void Write(const std::filesystem::path& path, const std::string& content) {
    {
        // The inner block closes this stream before the same file is opened for writing. Both
        // streams are binary, so the bytes compare exactly and the line ends stay '\n' on every
        // platform.
        std::ifstream in(path, std::ios::binary);
        if (in) {
            // The extra parentheses around the first iterator are needed: without them the line
            // would declare a function instead of a string.
            std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (old == content) return;
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out) {
        std::fprintf(stderr, "tablegen: cannot write %s\n", path.string().c_str());
        std::exit(1);
    }
}

}  // namespace

// Ends with 2 for a wrong call and 1 for a listing it refuses or a file it cannot write.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tablegen <schema> <output folder>\n");
        return 2;
    }
    // The whole listing is read and checked before the output folder is created, so a fault in it
    // leaves the folder as it was.
    Schema schema = Parse(argv[1]);
    std::filesystem::path out = argv[2];
    std::filesystem::create_directories(out);
    for (const auto& t : schema.tables) {
        Write(out / (t.name + ".h"), Header(t));
        Write(out / (t.name + "Table.cpp"), Source(t));
    }
    Write(out / "TableFwd.h", Forwards(schema));
    Write(out / "AllTables.h", Everything(schema));
    Write(out / "TableCatalog.cpp", Catalog(schema));
    return 0;
}
