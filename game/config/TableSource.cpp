/*
 * Answers a table address with its whole text through one replaceable, process-wide function. Two
 * sources can be installed: one reads files below a root folder, the other asks the engine's asset
 * catalogue. Both answer null for a text they cannot find, so a caller has to check the result
 * before using it.
 */
#include "game/config/TableSource.h"

#include "engine/assets/AssetCatalogue.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

#include "engine/core/ProcessReset.h"

namespace game {
namespace {

TableTextSource& Current() {
    static TableTextSource source;
    // A static initialiser runs once, so the reset is registered on the first call only, however
    // often the source is read or set.
    static int reset = engine::RegisterProcessReset([] { Current() = nullptr; });
    (void)reset;
    return source;
}

// The address relative to the assets root, or none when it must not be served.
std::optional<std::filesystem::path> RelativePath(std::string_view address) {
    constexpr std::string_view kRoot = "Assets/";
    if (address.substr(0, kRoot.size()) != kRoot) return std::nullopt;
    std::string_view rest = address.substr(kRoot.size());
    // A bare "Assets/" leaves nothing to open and is refused here.
    if (rest.empty() || rest.find('\\') != std::string_view::npos || rest.find('\0') != std::string_view::npos)
        return std::nullopt;
    std::filesystem::path relative{std::string(rest)};
    // "Assets//x/y.txt" leaves "/x/y.txt"; joining an absolute path to the root would drop the
    // root altogether.
    if (relative.is_absolute()) return std::nullopt;
    for (const auto& part : relative)
        if (part == "..") return std::nullopt;
    return relative;
}

// Both parameters are taken by value so that the coroutine frame owns them, even if the task
// outlives the caller's strings.
engine::Task<TableText> ReadFromDirectory(std::filesystem::path root, std::string address) {
    auto relative = RelativePath(address);
    if (!relative) co_return nullptr;
    std::ifstream in(root / *relative, std::ios::binary);
    if (!in) co_return nullptr;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) co_return nullptr;
    co_return std::make_shared<const std::string>(std::move(text));
}

}  // namespace

void SetTableTextSource(TableTextSource source) { Current() = std::move(source); }

const TableTextSource& GetTableTextSource() { return Current(); }

TableTextSource DirectoryTableSource(std::filesystem::path assetsRoot) {
    return [root = std::move(assetsRoot)](const std::string& address) { return ReadFromDirectory(root, address); };
}

TableTextSource CatalogueTableSource() {
    return [](const std::string& address) -> engine::Task<TableText> {
        auto& catalogue = engine::AssetCatalogue::Current();
        std::shared_ptr<const engine::TextAsset> asset;
        // Only a load error becomes null; any other exception reaches whoever awaits the task.
        try {
            asset = co_await catalogue.LoadText(address);
        } catch (const engine::AssetLoadError&) {
            co_return nullptr;
        }
        if (!asset) co_return nullptr;
        // The text lives as long as the asset that holds it.
        co_return TableText(asset, &asset->text);
    };
}

}  // namespace game
