/*
 * Turns a JSON node tree into a detached object tree in two passes. The first builds nodes depth
 * first, makes their components and queues each component's parameters; the second runs the queued
 * parameter readers, which can then look up any node in the finished tree. The immediate and the
 * budgeted entry points share one coroutine and differ only in the engine that paces it. The queue
 * points into the JSON, the registry and the new components, so these must stay in place until the
 * second pass ends. Structural mistakes throw, while the static value helpers answer ill-typed
 * values with a fallback.
 */
#include "engine/scene/TemplateReader.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Scheduler.h"

namespace engine {

std::unique_ptr<GameObject> TemplateReader::Read(const Json& json, std::string_view source, std::vector<AssetNeed>* needs,
                                                 const ComponentRegistry& registry) {
    // Without a pace the reading never suspends: it has completed when the call returns.
    auto reading = ReadPaced(json, std::string(source), needs, registry, nullptr);
    // With a null pace Paused() stays false, so neither pass reaches its ContinueWithinBudget.
    // This check catches a later change that adds another suspension point, as an unfinished task
    // has no result to take.
    if (!reading.IsCompleted()) throw std::logic_error("an unpaced template reading suspended");
    return reading.Result();
}

Task<std::unique_ptr<GameObject>> TemplateReader::ReadWithinBudget(Json json, std::string source, std::vector<AssetNeed>* needs,
                                                                   const ComponentRegistry& registry) {
    // ReadPaced takes the JSON by reference. The by-value parameter lives in this coroutine's
    // frame, which the co_await keeps alive until the reading is done. `needs` and `registry` are
    // not held that way: the caller must keep them alive until the task completes.
    co_return co_await ReadPaced(json, std::move(source), needs, registry, Engine::Current());
}

// A null pace means no budget, so the reading runs straight through.
bool TemplateReader::Paused() const { return pace && pace->WorkBudgetSpent(); }

Task<std::unique_ptr<GameObject>> TemplateReader::ReadPaced(const Json& json, std::string source, std::vector<AssetNeed>* needs,
                                                            const ComponentRegistry& registry, Engine* pace) {
    TemplateReader reader{std::move(source), needs, pace};
    auto tree = co_await reader.BuildNode(json, 0, "", registry);
    // ResolveObject returns null until this is set, so path lookups work only from the second pass
    // on. The pointer does not own the tree; `tree` does, and frees it if a parameter reader
    // throws.
    reader.root = tree.get();
    // Parameters are read once every node and component exists, so that they can refer to
    // any of them.
    for (auto& p : reader.pending) {
        // A type registered without a reader keeps the state its factory gave it, and its
        // parameters are ignored.
        if (!p.entry->read) continue;
        if (reader.Paused()) co_await ContinueWithinBudget();
        std::string failure;
        try {
            // A reader's own TemplateError passes through unchanged. Any other std::exception is
            // rethrown as a TemplateError that adds the source, the node path and the component
            // type.
            p.entry->read(*p.component, *p.params, reader);
        } catch (const TemplateError&) {
            throw;
        } catch (const std::exception& e) {
            failure = fmt::format("{}: node \"{}\", component {}: {}", reader.source, p.node, p.entry->name, e.what());
        }
        if (!failure.empty()) throw TemplateError(failure);
    }
    co_return tree;
}

Task<std::unique_ptr<GameObject>> TemplateReader::BuildNode(const Json& node, int depth, std::string path,
                                                            const ComponentRegistry& registry) {
    if (Paused()) co_await ContinueWithinBudget();
    // The root has depth 0, so depths 0 to 63 pass and the 65th level throws. This also bounds the
    // recursion on malformed input.
    if (depth >= kMaxDepth) throw TemplateError(fmt::format("{}: nodes nest deeper than {}", source, kMaxDepth));
    if (!node.is_object()) throw TemplateError(fmt::format("{}: node \"{}\" is not an object", source, path));
    std::string name = String(node, "name");
    // For error messages: a root "Board" with a child "Cell" gives "Board/Cell". Below a root
    // without a name, paths start at the child's name.
    std::string here = path.empty() ? name : path + "/" + name;

    // Each node is built detached; its parent adopts it once it is complete.
    std::unique_ptr<GameObject> owned = GameObject::CreateDetached(name);
    GameObject* object = owned.get();
    object->SetActive(Bool(node, "active", true));
    object->SetLayer(Int(node, "layer", 0));

    if (auto it = node.find("components"); it != node.end()) {
        if (!it->is_array()) throw TemplateError(fmt::format("{}: node \"{}\": components is not a list", source, here));
        for (const Json& c : *it) {
            // An entry that is not an object is looked up under the empty type name, so it needs
            // no error case of its own.
            std::string type = c.is_object() ? String(c, "type") : std::string();
            const ComponentRegistry::Entry* entry = registry.Find(type);
            if (!entry)
                throw TemplateError(fmt::format("{}: node \"{}\": unknown component type \"{}\"", source, here, type));
            Component& made = object->AddComponentInstance(entry->make());
            // `params` is the address of the element inside the JSON array, not a copy, so the
            // tree must not be changed or moved before the second pass.
            pending.push_back({&made, &c, entry, here});
        }
    }
    // The transform's values go onto whatever transform kind the components chose.
    if (auto it = node.find("transform"); it != node.end() && it->is_object()) {
        Transform& t = object->GetTransform();
        // When a transform object is present all three values are written, with defaults for
        // missing keys. Without one, the transform keeps the values it was made with.
        t.SetLocalPosition(Vector(*it, "position", {0, 0, 0}));
        t.SetLocalRotation(Float(*it, "rotation", 0));
        t.SetLocalScale(Vector(*it, "scale", {1, 1, 1}));
    }
    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) throw TemplateError(fmt::format("{}: node \"{}\": children is not a list", source, here));
        // Children are built one after another, so they are adopted in list order. If one throws,
        // `owned` releases this node and the children adopted so far.
        for (const Json& c : *it) object->AdoptDetachedChild(co_await BuildNode(c, depth + 1, here, registry));
    }
    co_return owned;
}

GameObject* TemplateReader::ResolveObject(std::string_view path) const {
    if (!root) return nullptr;
    if (path.empty()) return root;
    return root->FindChild(path);
}

float TemplateReader::Float(const Json& node, const char* key, float fallback) {
    auto it = node.find(key);
    return it != node.end() && it->is_number() ? it->get<float>() : fallback;
}

int TemplateReader::Int(const Json& node, const char* key, int fallback) {
    auto it = node.find(key);
    if (it == node.end() || !it->is_number()) return fallback;
    double v = it->get<double>();
    // Casting a double outside the range of int is undefined, so the range is tested first; the
    // negated form also turns away NaN. Fractions are cut toward zero: 2.9 gives 2 and -2.9 gives
    // -2.
    if (!(v >= -2147483648.0 && v <= 2147483647.0)) return fallback;
    return static_cast<int>(v);
}

bool TemplateReader::Bool(const Json& node, const char* key, bool fallback) {
    auto it = node.find(key);
    return it != node.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

std::string TemplateReader::String(const Json& node, const char* key, std::string fallback) {
    auto it = node.find(key);
    return it != node.end() && it->is_string() ? it->get<std::string>() : fallback;
}

namespace {
// Missing axes come from the fallback: a scale of [2, 3] with fallback (1, 1, 1) gives (2, 3, 1).
// One non-numeric element rejects a whole array, whereas in an object only the ill-typed axis
// falls back.
std::optional<Vec3> ParseVector(const Json& v, Vec3 fallback) {
    if (v.is_array() && v.size() >= 2 && v.size() <= 3) {
        for (const auto& e : v)
            if (!e.is_number()) return std::nullopt;
        return Vec3{v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : fallback.z};
    }
    if (v.is_object()) {
        return Vec3{TemplateReader::Float(v, "x", fallback.x), TemplateReader::Float(v, "y", fallback.y),
                    TemplateReader::Float(v, "z", fallback.z)};
    }
    return std::nullopt;
}
}  // namespace

Vec3 TemplateReader::Vector(const Json& node, const char* key, Vec3 fallback) {
    auto it = node.find(key);
    if (it == node.end()) return fallback;
    return ParseVector(*it, fallback).value_or(fallback);
}

std::vector<Vec3> TemplateReader::Vectors(const Json& node, const char* key) {
    std::vector<Vec3> out;
    auto it = node.find(key);
    if (it == node.end() || !it->is_array()) return out;
    // Malformed entries are dropped, so the result can be shorter than the list and its indexes
    // need not match.
    for (const auto& v : *it)
        if (auto p = ParseVector(v, {})) out.push_back(*p);
    return out;
}

std::optional<Color> TemplateReader::ParseColour(const Json& v) {
    if (v.is_array() && v.size() >= 3 && v.size() <= 4) {
        for (const auto& e : v)
            if (!e.is_number()) return std::nullopt;
        return Color{v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f};
    }
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (s.size() != 7 && s.size() != 9) return std::nullopt;
        if (s[0] != '#') return std::nullopt;
        // strtol would quietly stop at a bad digit, so every digit is checked beforehand. The cast
        // matters because isxdigit is undefined for negative char values.
        for (size_t i = 1; i < s.size(); ++i)
            if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
        // Two hex digits map 0..255 onto 0..1: "#FF8000" gives 1, 128/255 (about 0.502) and 0,
        // with alpha 1.
        auto byte = [&](size_t at) { return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f; };
        return Color{byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
    }
    return std::nullopt;
}

Color TemplateReader::Colour(const Json& node, const char* key, Color fallback) {
    auto it = node.find(key);
    if (it == node.end()) return fallback;
    return ParseColour(*it).value_or(fallback);
}

}  // namespace engine
