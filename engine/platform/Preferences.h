#pragma once
// The device's key-value preference store: integers, floats and strings by key. Kept as a
// small JSON file in the user's config folder, readable by the user alone (it holds the
// session token). Writes are visible to reads at once and reach the file on Save().

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <map>

namespace engine {

class Engine;

class Preferences {
public:
    // An in-memory store that never touches a file (Save reports success).
    Preferences() = default;
    // A store kept in `file`, read now. A missing file is an empty store; a file that cannot
    // be read or parsed is reported, treated as empty and left untouched until the next Save.
    explicit Preferences(std::filesystem::path file);

    // The live engine's store: the one attached, else a new in-memory store attached now.
    static Preferences& Of(Engine& engine);
    // Attaches a store kept in `file` to the engine (replacing nothing: call before any Of).
    static Preferences& Attach(Engine& engine, std::filesystem::path file);

    // The config folder: `setting` when not empty, else $XDG_CONFIG_HOME/<app>, else
    // $HOME/.config/<app>.
    static std::filesystem::path ConfigFolder(const std::string& app, const std::filesystem::path& setting = {});

    int32_t GetInt(const std::string& key, int32_t fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& fallback = {}) const;
    void SetInt(const std::string& key, int32_t value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the file atomically with mode 0600. False (and logged) when it failed; the old
    // file is then kept as it was.
    bool Save();

    const std::filesystem::path& File() const { return file; }
    // The problem met while reading the file, if any.
    const std::string& LoadError() const { return loadError; }
    bool HasUnsavedChanges() const { return dirty; }

private:
    using Value = std::variant<int32_t, float, std::string>;
    std::map<std::string, Value> values;
    std::filesystem::path file;
    std::string loadError;
    bool dirty = false;
};

}  // namespace engine
