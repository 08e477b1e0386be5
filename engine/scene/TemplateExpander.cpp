#include "engine/scene/TemplateExpander.h"

#include <map>
#include <vector>

#include <fmt/format.h>

#include "engine/scene/TemplateReader.h"

namespace engine {

namespace {

// Kinds and includes nest at most this deep (a kind's result expanded again counts as a level).
constexpr int kMaxExpansionDepth = 32;

std::map<std::string, TemplateExpander::Kind, std::less<>>& Kinds() {
    static std::map<std::string, TemplateExpander::Kind, std::less<>> kinds;
    return kinds;
}

struct Anchor {
    float minX, minY, maxX, maxY;
};

std::optional<Anchor> AnchorPreset(std::string_view name) {
    static const std::map<std::string, Anchor, std::less<>> presets = {
        {"center", {0.5f, 0.5f, 0.5f, 0.5f}},     {"top", {0.5f, 1, 0.5f, 1}},         {"bottom", {0.5f, 0, 0.5f, 0}},
        {"left", {0, 0.5f, 0, 0.5f}},             {"right", {1, 0.5f, 1, 0.5f}},       {"topleft", {0, 1, 0, 1}},
        {"topright", {1, 1, 1, 1}},               {"bottomleft", {0, 0, 0, 0}},        {"bottomright", {1, 0, 1, 0}},
        {"fill", {0, 0, 1, 1}},                   {"top-fill", {0, 1, 1, 1}},          {"bottom-fill", {0, 0, 1, 0}},
        {"left-fill", {0, 0, 0, 1}},              {"right-fill", {1, 0, 1, 1}},        {"middle-fill", {0, 0.5f, 1, 0.5f}},
    };
    auto it = presets.find(name);
    if (it == presets.end()) return std::nullopt;
    return it->second;
}

bool Pair(const Json& node, const char* key, float& x, float& y) {
    auto it = node.find(key);
    if (it == node.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        return false;
    x = (*it)[0].get<float>();
    y = (*it)[1].get<float>();
    return true;
}

// The RectTransform component of a "rect" shorthand.
Json RectComponent(const Json& rect, const std::string& where) {
    if (!rect.is_object()) throw TemplateError(where + ": \"rect\" is not an object");
    std::string anchorName = TemplateReader::String(rect, "anchor", "center");
    std::optional<Anchor> a = AnchorPreset(anchorName);
    if (!a) throw TemplateError(fmt::format("{}: unknown anchor \"{}\"", where, anchorName));
    float minX = a->minX, minY = a->minY, maxX = a->maxX, maxY = a->maxY;
    Pair(rect, "min", minX, minY);
    Pair(rect, "max", maxX, maxY);
    // The pivot is the anchor's own point, the middle along a stretched axis.
    float pivotX = minX == maxX ? minX : 0.5f;
    float pivotY = minY == maxY ? minY : 0.5f;
    Pair(rect, "pivot", pivotX, pivotY);
    float posX = 0, posY = 0, sizeX = 0, sizeY = 0;
    Pair(rect, "pos", posX, posY);
    Pair(rect, "size", sizeX, sizeY);
    if (auto it = rect.find("inset"); it != rect.end()) {
        if (!it->is_array() || it->size() != 4) throw TemplateError(where + ": \"inset\" is not [left, top, right, bottom]");
        auto at = [&](size_t i) { return (*it)[i].is_number() ? (*it)[i].get<float>() : 0.0f; };
        const float left = at(0), top = at(1), right = at(2), bottom = at(3);
        sizeX = -(left + right);
        sizeY = -(top + bottom);
        posX += left * (1 - pivotX) - right * pivotX;
        posY += bottom * (1 - pivotY) - top * pivotY;
    }
    return Json{{"type", "RectTransform"},
                {"anchorMin", {minX, minY}},
                {"anchorMax", {maxX, maxY}},
                {"pivot", {pivotX, pivotY}},
                {"anchoredPosition", {posX, posY}},
                {"sizeDelta", {sizeX, sizeY}}};
}

class Expansion {
public:
    Expansion(std::string_view source, const TemplateExpander::FileReader& read) : source(source), read(read) {}

    Json Node(const Json& node, const std::string& path, int depth) {
        if (!node.is_object()) return node;
        const std::string here = path.empty() ? TemplateReader::String(node, "name") : path + "/" + TemplateReader::String(node, "name");
        const std::string where = fmt::format("{}: node \"{}\"", source, here);
        if (depth > kMaxExpansionDepth) throw TemplateError(where + ": kinds or includes nest too deep");

        if (auto it = node.find("include"); it != node.end()) {
            if (!it->is_string()) throw TemplateError(where + ": \"include\" is not an address");
            Json merged = Included(it->get<std::string>(), where, depth);
            LayOver(merged, node, where);
            merged.erase("include");
            return Node(merged, path, depth + 1);
        }
        if (auto it = node.find("kind"); it != node.end()) {
            if (!it->is_string()) throw TemplateError(where + ": \"kind\" is not a name");
            const std::string kindName = it->get<std::string>();
            auto kind = Kinds().find(kindName);
            if (kind == Kinds().end()) throw TemplateError(fmt::format("{}: unknown kind \"{}\"", where, kindName));
            Json made;
            try {
                made = kind->second(node);
            } catch (const TemplateError&) {
                throw;
            } catch (const std::exception& e) {
                throw TemplateError(fmt::format("{}: kind \"{}\": {}", where, kindName, e.what()));
            }
            if (made.contains("kind") && made["kind"] == node["kind"]) made.erase("kind");
            return Node(made, path, depth + 1);
        }

        Json out = node;
        if (auto it = out.find("rect"); it != out.end()) {
            Json rect = RectComponent(*it, where);
            out.erase("rect");
            Json& components = out["components"];
            if (!components.is_array()) components = Json::array();
            bool replaced = false;
            for (Json& c : components)
                if (c.is_object() && TemplateReader::String(c, "type") == "RectTransform") {
                    c = rect;
                    replaced = true;
                }
            if (!replaced) components.insert(components.begin(), rect);
        }
        if (auto it = out.find("children"); it != out.end() && it->is_array())
            for (Json& child : *it) child = Node(child, here, depth);
        return out;
    }

private:
    Json Included(const std::string& address, const std::string& where, int depth) {
        for (const auto& open : including)
            if (open == address) throw TemplateError(fmt::format("{}: includes \"{}\" in a cycle", where, address));
        std::optional<std::string> text = read ? read(address) : std::nullopt;
        if (!text) throw TemplateError(fmt::format("{}: cannot read the included template \"{}\"", where, address));
        Json included = Json::parse(*text, nullptr, false);
        if (included.is_discarded() || !included.is_object())
            throw TemplateError(fmt::format("{}: the included template \"{}\" is not a JSON object", where, address));
        // The included tree is expanded on its own first, so its kinds see their own keys.
        including.push_back(address);
        Expansion inner(address, read);
        inner.including = including;
        Json expanded;
        try {
            expanded = inner.Node(included, "", depth + 1);
        } catch (const TemplateError& e) {
            throw TemplateError(where + ": " + e.what());
        }
        including.pop_back();
        return expanded;
    }

    // Lays the keys of `over` onto `base` (see the header).
    static void LayOver(Json& base, const Json& over, const std::string& where) {
        for (const auto& [key, value] : over.items()) {
            if (key == "include") continue;
            if (key == "components") {
                if (!value.is_array()) throw TemplateError(where + ": components is not a list");
                Json& into = base["components"];
                if (!into.is_array()) into = Json::array();
                for (const Json& c : value) {
                    if (!c.is_object()) continue;
                    const std::string type = TemplateReader::String(c, "type");
                    bool merged = false;
                    for (Json& existing : into)
                        if (existing.is_object() && TemplateReader::String(existing, "type") == type) {
                            existing.update(c);
                            merged = true;
                            break;
                        }
                    if (!merged) into.push_back(c);
                }
            } else if (key == "children") {
                if (!value.is_array()) throw TemplateError(where + ": children is not a list");
                Json& into = base["children"];
                if (!into.is_array()) into = Json::array();
                for (const Json& c : value) into.push_back(c);
            } else if (key == "set") {
                if (!value.is_object()) throw TemplateError(where + ": \"set\" is not an object of child paths");
                for (const auto& [childPath, childOver] : value.items()) {
                    Json* child = FindChild(base, childPath);
                    if (!child) throw TemplateError(fmt::format("{}: \"set\" names no child \"{}\"", where, childPath));
                    LayOver(*child, childOver, where);
                }
            } else if (key == "rect") {
                // A RectTransform of the included root gives way to the new rect.
                if (auto it = base.find("components"); it != base.end() && it->is_array()) {
                    Json kept = Json::array();
                    for (const Json& c : *it)
                        if (!(c.is_object() && TemplateReader::String(c, "type") == "RectTransform")) kept.push_back(c);
                    *it = kept;
                }
                base["rect"] = value;
            } else {
                base[key] = value;
            }
        }
    }

    static Json* FindChild(Json& node, std::string_view path) {
        Json* at = &node;
        while (!path.empty()) {
            const size_t slash = path.find('/');
            const std::string_view name = path.substr(0, slash);
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
            auto it = at->find("children");
            if (it == at->end() || !it->is_array()) return nullptr;
            Json* next = nullptr;
            for (Json& c : *it)
                if (c.is_object() && TemplateReader::String(c, "name") == name) {
                    next = &c;
                    break;
                }
            if (!next) return nullptr;
            at = next;
        }
        return at;
    }

    std::string source;
    const TemplateExpander::FileReader& read;
    std::vector<std::string> including;
};

// "./a", "../a" and "." seen from the node at `nodePath` (a path from the root, "" for the root).
std::optional<std::string> RootPath(const std::string& value, const std::string& nodePath) {
    if (value != "." && value.rfind("./", 0) != 0 && value.rfind("../", 0) != 0) return std::nullopt;
    std::vector<std::string> parts;
    for (size_t start = 0; start <= nodePath.size() && !nodePath.empty();) {
        size_t slash = nodePath.find('/', start);
        parts.push_back(nodePath.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    std::string_view rest = value;
    while (!rest.empty()) {
        const size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (part == ".") continue;
        if (part == "..") {
            if (parts.empty()) return std::nullopt;
            parts.pop_back();
        } else {
            parts.emplace_back(part);
        }
    }
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : "/") + p;
    return out;
}

void RewriteValues(Json& value, const std::string& nodePath, const std::string& source) {
    if (value.is_string()) {
        if (auto path = RootPath(value.get<std::string>(), nodePath))
            value = *path;
        else if (value.get<std::string>().rfind("../", 0) == 0)
            throw TemplateError(fmt::format("{}: node \"{}\": the path \"{}\" leaves the template", source, nodePath,
                                            value.get<std::string>()));
    } else if (value.is_array() || value.is_object()) {
        for (auto& v : value) RewriteValues(v, nodePath, source);
    }
}

void RewriteRelativePaths(Json& node, const std::string& nodePath, bool isRoot, const std::string& source) {
    if (!node.is_object()) return;
    if (auto it = node.find("components"); it != node.end() && it->is_array())
        for (Json& c : *it)
            if (c.is_object())
                for (auto& [key, v] : c.items())
                    if (key != "type" && key != "elements") RewriteValues(v, nodePath, source);
    if (auto it = node.find("children"); it != node.end() && it->is_array())
        for (Json& child : *it) {
            const std::string name = TemplateReader::String(child, "name");
            RewriteRelativePaths(child, isRoot ? name : nodePath + "/" + name, false, source);
        }
}

}  // namespace

void TemplateExpander::RegisterKind(const std::string& name, Kind kind) { Kinds().insert_or_assign(name, std::move(kind)); }

bool TemplateExpander::HasKind(std::string_view name) { return Kinds().find(name) != Kinds().end(); }

Json TemplateExpander::Expand(const Json& root, std::string_view source, const FileReader& read) {
    Expansion expansion(source, read);
    Json expanded = expansion.Node(root, "", 0);
    RewriteRelativePaths(expanded, "", true, std::string(source));
    return expanded;
}

}  // namespace engine
