/*
 * Looks up asset bytes by address, either in a folder on disk or in a map held in memory. A folder
 * read goes through MapAddress first, so the disk is touched only for addresses that pass its
 * checks. The memory provider guards its two maps with one mutex and keeps a read count beside the
 * stored bytes. Both answer an address they do not have with nothing.
 */
#include "engine/assets/AssetProvider.h"

#include <fstream>
#include <iterator>

namespace engine {

std::optional<std::filesystem::path> DirectoryAssetProvider::MapAddress(const std::filesystem::path& root,
                                                                        std::string_view address) {
    constexpr std::string_view prefix = "Assets/";
    if (address.substr(0, prefix.size()) != prefix) return std::nullopt;
    std::string_view rest = address.substr(prefix.size());
    if (rest.empty()) return std::nullopt;
    for (char c : rest)
        if (c == '\\' || c == '\0' || c == ':') return std::nullopt;
    std::filesystem::path path = root;
    while (!rest.empty()) {
        // When no slash is left, find gives npos and substr takes the whole remainder as the last
        // segment. "Assets/Art/a.png" yields "Art", then "a.png"; "Assets/Art//a.png" is refused
        // at its empty middle segment.
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        if (part.empty() || part == "." || part == "..") return std::nullopt;
        path /= std::string(part);
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
        if (rest.empty()) return std::nullopt;  // a trailing "/" names a folder
    }
    return path;
}

std::optional<std::string> DirectoryAssetProvider::Read(std::string_view address) {
    auto path = MapAddress(root, address);
    if (!path) return std::nullopt;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*path, ec)) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

void MemoryAssetProvider::Add(std::string address, std::string bytes) {
    std::lock_guard lock(mutex);
    files[std::move(address)] = std::move(bytes);
}

void MemoryAssetProvider::Remove(std::string_view address) {
    std::lock_guard lock(mutex);
    if (auto it = files.find(address); it != files.end()) files.erase(it);
}

std::optional<std::string> MemoryAssetProvider::Read(std::string_view address) {
    std::lock_guard lock(mutex);
    auto it = files.find(address);
    if (it == files.end()) return std::nullopt;
    // Only hits get this far, so a failed lookup is not counted. Remove leaves the count in place.
    auto r = reads.find(address);
    if (r == reads.end()) r = reads.emplace(std::string(address), 0).first;
    ++r->second;
    return it->second;
}

int MemoryAssetProvider::Reads(std::string_view address) const {
    std::lock_guard lock(mutex);
    auto it = reads.find(address);
    return it == reads.end() ? 0 : it->second;
}

}  // namespace engine
