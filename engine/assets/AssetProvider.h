#pragma once
// Where asset bytes come from. The catalogue asks its providers in the order they were added
// and takes the first that has the address.
//
// Addresses are the game's own: "Assets/" followed by a path with "/" separators, e.g.
// "Assets/Prefabs/UI/UIMain.prefab" or "Assets/Data/DataTable/PropHero.txt". The directory
// provider maps an address to the same path under its root with the "Assets/" prefix taken
// off ("Assets/Art/Icon/Item/a.png" → <root>/Art/Icon/Item/a.png); names are case-sensitive.

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class IAssetProvider {
public:
    virtual ~IAssetProvider() = default;
    // The bytes stored at `address`, or nothing.
    virtual std::optional<std::string> Read(std::string_view address) = 0;
};

// Files under a folder (the program's assets/, the tests' fixtures/).
class DirectoryAssetProvider : public IAssetProvider {
public:
    explicit DirectoryAssetProvider(std::filesystem::path root) : root(std::move(root)) {}
    std::optional<std::string> Read(std::string_view address) override;
    const std::filesystem::path& Root() const { return root; }

    // The file of `address` under `root`, or nothing for an address outside the scheme:
    // no "Assets/" prefix, an empty, "." or ".." segment, a backslash, a NUL byte or a ':'.
    // Addresses come from tables and templates, so none may reach outside the folder.
    static std::optional<std::filesystem::path> MapAddress(const std::filesystem::path& root, std::string_view address);

private:
    std::filesystem::path root;
};

// Assets held in memory, for tests and for content made at run time.
class MemoryAssetProvider : public IAssetProvider {
public:
    void Add(std::string address, std::string bytes);
    void Remove(std::string_view address);
    std::optional<std::string> Read(std::string_view address) override;
    // How often `address` was read.
    int Reads(std::string_view address) const;

private:
    mutable std::mutex mutex;
    std::map<std::string, std::string, std::less<>> files;
    std::map<std::string, int, std::less<>> reads;
};

}  // namespace engine
