#pragma once
// Where table texts come from. The reader asks one process-wide source for the text of an
// asset address ("Assets/Data/DataTable/PropHero.txt"); the source answers the whole text, or
// none when the asset does not exist. The start-up wires it to the asset catalogue; tests,
// tools and benchmarks set their own.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Task.h"

namespace game {

using TableTextSource = std::function<engine::Task<std::optional<std::string>>(const std::string& address)>;

// Replaces the process-wide source (an empty function clears it: every Open then fails).
void SetTableTextSource(TableTextSource source);
const TableTextSource& GetTableTextSource();

// Serves "Assets/..." addresses from the files below `assetsRoot` (the repository's assets/
// folder): "Assets/Data/DataTable/PropHero.txt" is `assetsRoot`/Data/DataTable/PropHero.txt.
// Addresses outside "Assets/", absolute ones and any with a ".." part answer none.
TableTextSource DirectoryTableSource(std::filesystem::path assetsRoot);

}  // namespace game
