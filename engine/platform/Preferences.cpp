/*
 * Holds typed values in a map that is filled once from a JSON file by the constructor and written
 * back whole by Save. Getters and setters work on the map alone; setters and deletions mark it
 * dirty, and a successful Save clears the mark. Loading is all or nothing, so one bad entry
 * empties the store and sets the load error. A store without a path goes through the same calls
 * but has nothing to write.
 */
#include "engine/platform/Preferences.h"

#include <cstdlib>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace engine {

// File form: {"version":1,"values":{"key":{"int":5}|{"float":1.5}|{"string":"x"}}}. The type
// is stored with each value so that a float that happens to be whole stays a float.
Preferences::Preferences(std::filesystem::path path) : file(std::move(path)) {
    std::error_code ec;
    // The error-code form does not throw. A false answer leaves the store empty with no load
    // error, as on a first run.
    if (!std::filesystem::exists(file, ec)) return;
    auto read = ReadWholeFile(file);
    if (!read.ok) {
        loadError = read.error;
        LogError("preferences: {}; starting empty", loadError);
        return;
    }
    try {
        auto doc = nlohmann::json::parse(read.content);
        const auto& entries = doc.at("values");
        if (!entries.is_object()) throw std::runtime_error("values is not an object");
        for (const auto& [key, entry] : entries.items()) {
            // An entry names exactly one type, so {"int":5,"float":1} is refused rather than
            // settled by the order of the tests below.
            if (!entry.is_object() || entry.size() != 1) throw std::runtime_error("bad entry " + key);
            if (auto it = entry.find("int"); it != entry.end() && it->is_number_integer()) {
                values[key] = static_cast<int32_t>(it->get<int64_t>());
            } else if (auto f = entry.find("float"); f != entry.end() && f->is_number()) {
                // Accepts whole numbers as well: {"float":2} loads as 2.0f, while {"int":2.5}
                // matches no branch and is refused.
                values[key] = f->get<float>();
            } else if (auto s = entry.find("string"); s != entry.end() && s->is_string()) {
                values[key] = s->get<std::string>();
            } else {
                throw std::runtime_error("bad entry " + key);
            }
        }
    } catch (const std::exception& e) {
        // Entries read before the bad one are already in the map; dropping them keeps a
        // half-loaded store from being used.
        values.clear();
        loadError = std::string("corrupt file ") + file.string() + ": " + e.what();
        LogError("preferences: {}; starting empty", loadError);
    }
}

Preferences& Preferences::Of(Engine& engine) {
    // Looks first, so later calls share one store and its unsaved values.
    if (Preferences* found = engine.Find<Preferences>()) return *found;
    return engine.Attach(std::make_unique<Preferences>());
}

Preferences& Preferences::Attach(Engine& engine, std::filesystem::path file) {
    return engine.Attach(std::make_unique<Preferences>(std::move(file)));
}

std::filesystem::path Preferences::ConfigFolder(const std::string& app, const std::filesystem::path& setting) {
    if (!setting.empty()) return setting;
    // A variable that is set but empty counts as unset. `setting` is returned as given, without
    // `app` added; with neither variable the folder lies under the working directory.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / app;
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".config" / app;
    return std::filesystem::path(".") / app;
}

int32_t Preferences::GetInt(const std::string& key, int32_t fallback) const {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    // The stored type must match, with no conversion: a key last written by SetFloat gives the
    // fallback here. GetFloat and GetString follow the same rule.
    if (auto* v = std::get_if<int32_t>(&it->second)) return *v;
    return fallback;
}

float Preferences::GetFloat(const std::string& key, float fallback) const {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return fallback;
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return fallback;
}

void Preferences::SetInt(const std::string& key, int32_t value) {
    // Replaces the old value along with its type. The store counts as changed even when the value
    // is the same.
    values[key] = value;
    dirty = true;
}
void Preferences::SetFloat(const std::string& key, float value) {
    values[key] = value;
    dirty = true;
}
void Preferences::SetString(const std::string& key, const std::string& value) {
    values[key] = value;
    dirty = true;
}
bool Preferences::HasKey(const std::string& key) const { return values.contains(key); }
void Preferences::DeleteKey(const std::string& key) {
    // erase returns the number removed, so deleting an absent key leaves the store unchanged and
    // not dirty.
    if (values.erase(key)) dirty = true;
}
void Preferences::DeleteAll() {
    values.clear();
    dirty = true;
}

bool Preferences::Save() {
    if (file.empty()) {
        dirty = false;
        return true;
    }
    // Made an object explicitly: a default json value is null, and an empty store saved that way
    // would be refused by the constructor's is_object test.
    nlohmann::json entries = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        if (auto* i = std::get_if<int32_t>(&value))
            entries[key] = {{"int", *i}};
        else if (auto* f = std::get_if<float>(&value))
            entries[key] = {{"float", *f}};
        else
            entries[key] = {{"string", std::get<std::string>(value)}};
    }
    nlohmann::json doc = {{"version", 1}, {"values", entries}};
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        LogError("preferences: cannot create {}: {}", file.parent_path().string(), ec.message());
        return false;
    }
    // Strings that are not valid UTF-8 are written with replacement characters rather than
    // failing the whole save.
    auto text = doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
    auto result = WriteFileAtomic(file, text, 0600);
    if (!result) {
        LogError("preferences: save failed: {}", result.error);
        return false;
    }
    // Reached only once the file is replaced, so after a failed save the changes still count as
    // unsaved and Save can be called again. The load error goes too, since the file it described
    // has been overwritten.
    dirty = false;
    loadError.clear();
    return true;
}

}  // namespace engine
