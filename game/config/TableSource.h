#pragma once
// Where table texts come from. The reader asks one process-wide source for the text of an
// asset address ("Assets/Data/DataTable/PropHero.txt"); the source answers the whole text, or
// null when the asset does not exist. The text is shared, not copied: a source that keeps
// its assets (the catalogue loads an address once) hands out the same text every time. The
// start-up wires it to the asset catalogue; tests, tools and benchmarks set their own.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Task.h"

namespace game {

using TableText = std::shared_ptr<const std::string>;
using TableTextSource = std::function<engine::Task<TableText>(const std::string& address)>;

// Replaces the process-wide source (an empty function clears it: every Open then fails).
void SetTableTextSource(TableTextSource source);
const TableTextSource& GetTableTextSource();

// Serves "Assets/..." addresses from the files below `assetsRoot` (the repository's assets/
// folder): "Assets/Data/DataTable/PropHero.txt" is `assetsRoot`/Data/DataTable/PropHero.txt.
// Addresses outside "Assets/", absolute ones and any with a ".." part answer null.
TableTextSource DirectoryTableSource(std::filesystem::path assetsRoot);

// Serves addresses through the live engine's asset catalogue (the running program's source).
TableTextSource CatalogueTableSource();

}  // namespace game
