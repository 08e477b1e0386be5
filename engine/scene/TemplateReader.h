#pragma once
// Reads an object template from its JSON node tree:
//
//   { "name": "Board", "active": true, "layer": 0,
//     "transform": { "position": [x, y, z], "rotation": degrees, "scale": [x, y, z] },
//     "components": [ { "type": "SpriteRenderer", "sprite": "Assets/Art/...", ... } ],
//     "children": [ <node>, ... ] }
//
// Every key but "name" may be left out. A component's "type" names a registered type
// (ComponentRegistry); the rest of its object are that type's parameters. A component that
// names a transform kind replaces the node's transform. Parameters that refer to other
// nodes use paths from the template's root ("Board/Cell"; "" is the root itself); those that
// name assets are collected as needs, which the asset catalogue loads before the template is
// handed out. Errors throw TemplateError naming the node.

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Json.h"

namespace engine {

class Engine;

class TemplateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An asset that a template names: loaded by kind and address, then handed to `apply`.
struct AssetNeed {
    std::type_index kind;
    std::string address;
    std::function<void(std::shared_ptr<const void>)> apply;
};

class TemplateReader {
public:
    // Template trees nest at most this deep.
    static constexpr int kMaxDepth = 64;

    // `source` names the template in errors (its address).
    static std::unique_ptr<GameObject> Read(const Json& root, std::string_view source, std::vector<AssetNeed>* needs,
                                            const ComponentRegistry& registry = ComponentRegistry::Global());
    // The same, stopping between nodes and between components whenever the frame's work budget
    // is spent and going on within the budget of the next frames (at once when no budget is
    // set). The tree is handed out whole once it is complete.
    static Task<std::unique_ptr<GameObject>> ReadWithinBudget(Json root, std::string source, std::vector<AssetNeed>* needs,
                                                              const ComponentRegistry& registry = ComponentRegistry::Global());

    const std::string& Source() const { return source; }
    // A node of the template by its path from the root, or null.
    GameObject* ResolveObject(std::string_view path) const;
    template <class T>
    T* ResolveComponent(std::string_view path) const {
        GameObject* o = ResolveObject(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    template <class A>
    void NeedAsset(std::string address, std::function<void(std::shared_ptr<const A>)> apply) {
        if (!needs) return;
        needs->push_back({typeid(A), std::move(address),
                          [apply](std::shared_ptr<const void> asset) { apply(std::static_pointer_cast<const A>(asset)); }});
    }

    // Parameter helpers: a missing or ill-typed value gives `fallback`.
    static float Float(const Json& node, const char* key, float fallback);
    static int Int(const Json& node, const char* key, int fallback);
    static bool Bool(const Json& node, const char* key, bool fallback);
    static std::string String(const Json& node, const char* key, std::string fallback = {});
    // [x, y] or [x, y, z], or {"x":…, "y":…, "z":…}.
    static Vec3 Vector(const Json& node, const char* key, Vec3 fallback);
    static std::vector<Vec3> Vectors(const Json& node, const char* key);
    // [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
    static Color Colour(const Json& node, const char* key, Color fallback);
    static std::optional<Color> ParseColour(const Json& value);

private:
    TemplateReader(std::string source, std::vector<AssetNeed>* needs, Engine* pace)
        : source(std::move(source)), needs(needs), pace(pace) {}
    static Task<std::unique_ptr<GameObject>> ReadPaced(const Json& root, std::string source, std::vector<AssetNeed>* needs,
                                                       const ComponentRegistry& registry, Engine* pace);
    Task<std::unique_ptr<GameObject>> BuildNode(const Json& node, int depth, std::string path, const ComponentRegistry& registry);
    bool Paused() const;

    struct Pending {
        Component* component;
        const Json* params;
        const ComponentRegistry::Entry* entry;
        std::string node;
    };
    std::string source;
    std::vector<AssetNeed>* needs;
    Engine* pace;
    GameObject* root = nullptr;
    std::vector<Pending> pending;
};

}  // namespace engine
