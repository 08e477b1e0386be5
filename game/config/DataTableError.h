#pragma once
// The one error a table load fails with. Its text names the table file and, for a cell, the
// line, the column and the cell itself, so that a broken shipped table can be found.

#include <stdexcept>
#include <string>

namespace game {

class DataTableError : public std::runtime_error {
public:
    enum class Kind {
        Missing,        // the table asset does not exist or cannot be loaded
        LineEnds,       // LF line ends where CR LF belongs (the whole file or its rows): lines would be lost
        Format,         // a cell that the number syntax rejects (empty and "null" included)
        Overflow,       // a number outside the range of its type
        MissingColumn,  // IsNull of a column that the header does not name
    };

    DataTableError(Kind kind, const std::string& message) : std::runtime_error(message), kind(kind) {}
    Kind GetKind() const { return kind; }

private:
    Kind kind;
};

}  // namespace game
