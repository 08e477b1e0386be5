/*
 * Turns a template written in shorthand into a tree of plain nodes. The first walk goes down from
 * the root: an include is read, expanded on its own and overlaid with the including node's keys, a
 * kind's function rewrites its node, and a rect becomes a RectTransform component. What an include
 * or a kind yields is walked again, so shorthand may produce more shorthand. Once the tree has its
 * final shape, a second walk turns relative paths in component fields into paths from the root.
 * Kinds sit in one shared table and must be registered before a template using them is expanded.
 */
#include "engine/scene/TemplateExpander.h"

#include <algorithm>
#include <map>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/TemplateReader.h"

namespace engine {

namespace {

// Kinds and includes nest at most this deep (a kind's result expanded again counts as a level).
constexpr int kMaxExpansionDepth = 32;

// The table is built on the first call, so a kind can be registered from a static initializer in
// another source file whatever the initialization order. The transparent comparison allows lookups
// by string_view without building a string.
std::map<std::string, TemplateExpander::Kind, std::less<>>& Kinds() {
    static std::map<std::string, TemplateExpander::Kind, std::less<>> kinds;
    return kinds;
}

// Anchor corners as fractions of the parent, with y growing upwards: 1 is the top edge. Equal min
// and max on an axis pin it to a point, different ones stretch it.
struct Anchor {
    float minX, minY, maxX, maxY;
};

std::optional<Anchor> AnchorPreset(std::string_view name) {
    static const std::map<std::string, Anchor, std::less<>> presets = {
        {"center", {0.5f, 0.5f, 0.5f, 0.5f}},
        {"top", {0.5f, 1, 0.5f, 1}},
        {"bottom", {0.5f, 0, 0.5f, 0}},
        {"left", {0, 0.5f, 0, 0.5f}},
        {"right", {1, 0.5f, 1, 0.5f}},
        {"topleft", {0, 1, 0, 1}},
        {"topright", {1, 1, 1, 1}},
        {"bottomleft", {0, 0, 0, 0}},
        {"bottomright", {1, 0, 1, 0}},
        {"fill", {0, 0, 1, 1}},
        {"top-fill", {0, 1, 1, 1}},
        {"bottom-fill", {0, 0, 1, 0}},
        {"left-fill", {0, 0, 0, 1}},
        {"right-fill", {1, 0, 1, 1}},
        {"middle-fill", {0, 0.5f, 1, 0.5f}},
    };
    auto it = presets.find(name);
    if (it == presets.end()) return std::nullopt;
    return it->second;
}

// Writes x and y only when the key holds exactly two numbers. Otherwise both keep their values, so
// callers load the defaults first and may ignore the result.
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
    // These override the preset's corners one at a time, and must come before the pivot, whose
    // default is derived from the final corners.
    Pair(rect, "min", minX, minY);
    Pair(rect, "max", maxX, maxY);
    // The pivot is the anchor's own point, the middle along a stretched axis.
    float pivotX = minX == maxX ? minX : 0.5f;
    float pivotY = minY == maxY ? minY : 0.5f;
    Pair(rect, "pivot", pivotX, pivotY);
    float posX = 0, posY = 0, sizeX = 0, sizeY = 0;
    Pair(rect, "pos", posX, posY);
    Pair(rect, "size", sizeX, sizeY);
    // Insets are distances from the anchor box's edges. They replace "size" but add to "pos". With
    // anchor "fill", pivot 0.5 and inset [10, 20, 30, 40], the size is (-40, -60) and the position
    // is (10*0.5 - 30*0.5, 40*0.5 - 20*0.5) = (-10, 10). A non-number entry counts as 0.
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

// The marker key of a child handed to a kind as a stand-in (see Expansion::Kinded).
constexpr const char* kStandIn = "\x01child";

// Expands the nodes of one template source. Each included template gets an Expansion of its own,
// with its own held children and depth record, while the memo, the reader and the pace are shared
// with the outer one.
class Expansion {
public:
    // Included templates met more than once expanded only twice per expansion: a list of
    // cells includes one cell many times. An entry remembers how deep its own includes and
    // kinds nested, so that a reuse deeper down is refused as its expansion there would be.
    struct Expanded {
        Json tree;
        int height = 0;
        bool kept = false;
    };
    using Memo = std::map<std::string, Expanded, std::less<>>;

    // With `pace`, the expansion stops between nodes once the frame's work budget is spent
    // and goes on within the budget of the frames after.
    Expansion(std::string_view source, const TemplateExpander::FileReader& read, Memo& memo, Engine* pace)
        : source(source), read(read), memo(memo), pace(pace) {}

    // The node is taken whole and rewritten in place: nothing of a subtree is copied on the
    // way down.
    Task<Json> Node(Json node, std::string path, int depth) {
        if (pace && pace->WorkBudgetSpent()) co_await ContinueWithinBudget();
        if (!node.is_object()) co_return node;
        // Recorded before the limit check and read by Included afterwards to learn how far the
        // nesting of a template reached.
        deepest = std::max(deepest, depth);
        const std::string here = path.empty() ? TemplateReader::String(node, "name") : path + "/" + TemplateReader::String(node, "name");
        const std::string where = fmt::format("{}: node \"{}\"", source, here);
        if (depth > kMaxExpansionDepth) throw TemplateError(where + ": kinds or includes nest too deep");

        // The include goes before the kind: a kind written beside an include is laid onto the
        // included tree first and then runs on the merged node.
        if (auto it = node.find("include"); it != node.end()) {
            if (!it->is_string()) throw TemplateError(where + ": \"include\" is not an address");
            Json merged = co_await Included(it->get<std::string>(), where, depth);
            LayOver(merged, std::move(node), where);
            merged.erase("include");
            // The merged node is walked again because the overlaid keys may bring a kind, a rect
            // or children still in shorthand. It gets `path`, not `here`, as it takes the same
            // place in the tree and may have another name.
            co_return co_await Node(std::move(merged), path, depth + 1);
        }
        // The result may hold another kind, an include or a rect, so it is expanded again. The
        // extra level makes kinds that keep producing each other end at the depth limit.
        if (auto it = node.find("kind"); it != node.end())
            co_return co_await Node(Kinded(std::move(node), where), path, depth + 1);

        if (auto it = node.find("rect"); it != node.end()) {
            // Built before the erase, which invalidates `it`.
            Json rect = RectComponent(*it, where);
            node.erase("rect");
            Json& components = node["components"];
            if (!components.is_array()) components = Json::array();
            bool replaced = false;
            for (Json& c : components)
                if (c.is_object() && TemplateReader::String(c, "type") == "RectTransform") {
                    c = rect;
                    replaced = true;
                }
            // A RectTransform already listed is replaced at its position; a new one goes to the
            // front of the list.
            if (!replaced) components.insert(components.begin(), std::move(rect));
        }
        if (auto it = node.find("children"); it != node.end() && it->is_array())
            for (Json& child : *it) child = co_await Node(TakeChild(std::move(child)), here, depth);
        co_return node;
    }

private:
    // A kind rewrites its node; its children reach it as stand-ins that carry their names, and
    // come back in their places once it is done, so that no kind copies a subtree it only
    // passes on (kinds nest: a window of panels of lists of buttons).
    Json Kinded(Json node, const std::string& where) {
        const auto it = node.find("kind");
        if (!it->is_string()) throw TemplateError(where + ": \"kind\" is not a name");
        const std::string kindName = it->get<std::string>();
        auto kind = Kinds().find(kindName);
        if (kind == Kinds().end()) throw TemplateError(fmt::format("{}: unknown kind \"{}\"", where, kindName));
        const size_t firstSlot = held.size();
        if (auto children = node.find("children"); children != node.end() && children->is_array())
            for (Json& child : *children) {
                if (!child.is_object()) continue;
                Json standIn = {{"name", TemplateReader::String(child, "name")}, {kStandIn, held.size()}};
                held.push_back({std::move(child), 0});
                child = std::move(standIn);
            }
        Json made;
        try {
            made = kind->second(node);
        } catch (const TemplateError&) {
            throw;
        } catch (const std::exception& e) {
            // Other exceptions, such as JSON type errors inside the kind's function, gain the node
            // and kind name here. A TemplateError passes unchanged.
            throw TemplateError(fmt::format("{}: kind \"{}\": {}", where, kindName, e.what()));
        }
        // A function that returns its node with the key still in place would otherwise be run on
        // its own result until the depth limit. A different kind stays and is expanded next.
        if (made.contains("kind") && made["kind"] == node["kind"]) made.erase("kind");
        // A child placed more than once is copied for all but its last place.
        for (size_t i = firstSlot; i < held.size(); ++i) held[i].uses = 0;
        CountStandIns(made, firstSlot);
        return made;
    }

    void CountStandIns(const Json& value, size_t firstSlot) {
        if (value.is_object()) {
            if (auto it = value.find(kStandIn); it != value.end() && it->is_number_unsigned()) {
                const size_t slot = it->get<size_t>();
                if (slot >= firstSlot && slot < held.size()) ++held[slot].uses;
                return;
            }
            if (auto it = value.find("children"); it != value.end()) CountStandIns(*it, firstSlot);
        } else if (value.is_array()) {
            for (const Json& v : value) CountStandIns(v, firstSlot);
        }
    }

    // A child as a kind left it: its stand-in replaced by the child itself (a kind inside a
    // kind holds the outer kind's stand-in in turn).
    Json TakeChild(Json child) {
        while (child.is_object()) {
            auto it = child.find(kStandIn);
            if (it == child.end() || !it->is_number_unsigned()) break;
            const size_t slot = it->get<size_t>();
            if (slot >= held.size()) break;
            Held& h = held[slot];
            if (h.uses > 1) {
                --h.uses;
                child = h.node;
            } else {
                child = std::move(h.node);
            }
        }
        return child;
    }

    // The strings are taken by value because the coroutine keeps using them after it has been
    // suspended.
    Task<Json> Included(std::string address, std::string where, int depth) {
        // The list starts empty, without the outermost source, so a template that includes itself
        // is caught one level further down, when its address comes up again.
        for (const auto& open : including)
            if (open == address) throw TemplateError(fmt::format("{}: includes \"{}\" in a cycle", where, address));
        auto known = memo.find(address);
        // For a height of 2, reuse at depth 29 gives 29 + 1 + 2 = 32 and is allowed. At depth 30
        // it gives 33, so the template is expanded anew and Node reports the excess with the exact
        // place.
        if (known != memo.end() && known->second.kept && depth + 1 + known->second.height <= kMaxExpansionDepth) {
            deepest = std::max(deepest, depth + 1 + known->second.height);
            co_return known->second.tree;
        }
        // Only a template included again is kept for the further places (the copy kept costs
        // as much as a place), so one included once is neither copied nor kept.
        const bool keep = known != memo.end();
        // An empty reader acts like a file that cannot be read.
        std::optional<std::string> text = read ? read(address) : std::nullopt;
        if (!text) throw TemplateError(fmt::format("{}: cannot read the included template \"{}\"", where, address));
        // Parsing runs in one piece, so the budget is checked both before and after it.
        if (pace && pace->WorkBudgetSpent()) co_await ContinueWithinBudget();
        // With exceptions turned off, malformed text yields a discarded value, which is tested
        // below.
        Json included = Json::parse(*text, nullptr, false);
        // The text is released before the expansion, so nested includes do not pile up the texts
        // of all open templates.
        text.reset();
        if (pace && pace->WorkBudgetSpent()) co_await ContinueWithinBudget();
        if (included.is_discarded() || !included.is_object())
            throw TemplateError(fmt::format("{}: the included template \"{}\" is not a JSON object", where, address));
        // The included tree is expanded on its own first, so its kinds see their own keys.
        including.push_back(address);
        Expansion inner(address, read, memo, pace);
        // The inner expansion needs the open addresses to recognise a cycle that runs through
        // several templates.
        inner.including = including;
        Json expanded;
        std::string failure;
        try {
            expanded = co_await inner.Node(std::move(included), "", depth + 1);
        } catch (const TemplateError& e) {
            // Each level puts its own place in front, so the message reads from the outermost
            // include to the failing node.
            failure = where + ": " + e.what();
        }
        if (!failure.empty()) throw TemplateError(failure);
        including.pop_back();
        deepest = std::max(deepest, inner.deepest);
        // The first include of an address records only its height, the second finds that entry and
        // stores the tree, and from the third on a copy of the tree is returned.
        Expanded& entry = memo[address];
        // Height is relative to the level the template started at: included at depth 3 it starts
        // at 4, and if its nesting reached 6 the height is 2. This makes it usable at other
        // depths.
        entry.height = inner.deepest - (depth + 1);
        if (keep) {
            entry.tree = expanded;
            entry.kept = true;
        }
        co_return expanded;
    }

    // Lays the keys of `over` onto `base` (see the header).
    static void LayOver(Json& base, Json over, const std::string& where) {
        for (auto& [key, value] : over.items()) {
            if (key == "include") continue;
            if (key == "components") {
                if (!value.is_array()) throw TemplateError(where + ": components is not a list");
                Json& into = base["components"];
                if (!into.is_array()) into = Json::array();
                for (Json& c : value) {
                    if (!c.is_object()) continue;
                    const std::string type = TemplateReader::String(c, "type");
                    bool merged = false;
                    for (Json& existing : into)
                        if (existing.is_object() && TemplateReader::String(existing, "type") == type) {
                            // Merges key by key at the top level only; a nested object in the new
                            // component replaces the old one whole. A type not yet listed is
                            // appended below.
                            existing.update(c);
                            merged = true;
                            break;
                        }
                    if (!merged) into.push_back(std::move(c));
                }
            } else if (key == "children") {
                if (!value.is_array()) throw TemplateError(where + ": children is not a list");
                Json& into = base["children"];
                if (!into.is_array()) into = Json::array();
                // Children are added, never matched by name. Changing an existing child goes
                // through "set".
                for (Json& c : value) into.push_back(std::move(c));
            } else if (key == "set") {
                if (!value.is_object()) throw TemplateError(where + ": \"set\" is not an object of child paths");
                for (auto& [childPath, childOver] : value.items()) {
                    // Paths are looked up in the already expanded included tree, so they can name
                    // nodes that a kind produced there. The recursive call lets an entry hold
                    // components, children or a further "set".
                    Json* child = FindChild(base, childPath);
                    if (!child) throw TemplateError(fmt::format("{}: \"set\" names no child \"{}\"", where, childPath));
                    LayOver(*child, std::move(childOver), where);
                }
            } else if (key == "rect") {
                // A RectTransform of the included root gives way to the new rect.
                if (auto it = base.find("components"); it != base.end() && it->is_array()) {
                    Json kept = Json::array();
                    for (Json& c : *it)
                        if (!(c.is_object() && TemplateReader::String(c, "type") == "RectTransform")) kept.push_back(std::move(c));
                    *it = std::move(kept);
                }
                // Stays in shorthand here; Node converts it when it walks the merged tree.
                base["rect"] = std::move(value);
            } else {
                base[key] = std::move(value);
            }
        }
    }

    // Steps down one name at a time, taking the first child of that name at each level. An empty
    // path gives the node itself, and null means a step found no match.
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

    // The children of the kinds being expanded, by stand-in.
    struct Held {
        Json node;
        // Places in the kind's result still to be filled, set by CountStandIns.
        int uses = 0;
    };

    std::string source;
    // The reader and the memo are references into the frame of ExpandPaced, which must outlive
    // this object.
    const TemplateExpander::FileReader& read;
    Memo& memo;
    Engine* pace;
    // Addresses being expanded on the way from the outermost template to this one.
    std::vector<std::string> including;
    std::vector<Held> held;
    // The greatest depth reached, counted from the outermost template and including the nested
    // ones.
    int deepest = 0;
};

// "./a", "../a" and "." seen from the node at `nodePath` (a path from the root, "" for the root).
std::optional<std::string> RootPath(const std::string& value, const std::string& nodePath) {
    // At node "p/q", "../a" gives "p/a", "./x" gives "p/q/x" and "." gives "p/q". Strings without
    // such a beginning give nullopt, as does climbing above the root.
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
    // At the root, "." leaves no parts and gives an empty string, which is still a value and
    // differs from nullopt.
    for (const auto& p : parts) out += (out.empty() ? "" : "/") + p;
    return out;
}

// Reaches strings at any depth inside a component field. Object keys are left as they are, and so
// are strings that do not begin like a relative path.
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

// `isRoot` is needed because the root's path is empty: its children get "a" rather than "/a", and
// the root's own name never appears in a path. The path in Node's error messages does start with
// that name.
Task<void> RewriteRelativePaths(Json& node, std::string nodePath, bool isRoot, const std::string& source, Engine* pace) {
    if (pace && pace->WorkBudgetSpent()) co_await ContinueWithinBudget();
    if (!node.is_object()) co_return;
    if (auto it = node.find("components"); it != node.end() && it->is_array())
        for (Json& c : *it)
            if (c.is_object())
                for (auto& [key, v] : c.items())
                    if (key != "type" && key != "elements") RewriteValues(v, nodePath, source);
    if (auto it = node.find("children"); it != node.end() && it->is_array())
        for (Json& child : *it) {
            const std::string name = TemplateReader::String(child, "name");
            co_await RewriteRelativePaths(child, isRoot ? name : nodePath + "/" + name, false, source, pace);
        }
}

}  // namespace

// Registering a name again replaces the earlier function.
void TemplateExpander::RegisterKind(const std::string& name, Kind kind) { Kinds().insert_or_assign(name, std::move(kind)); }

bool TemplateExpander::HasKind(std::string_view name) { return Kinds().find(name) != Kinds().end(); }

Json TemplateExpander::Expand(const Json& root, std::string_view source, const FileReader& read) {
    // Copies the tree, because the expansion consumes the one it is given.
    return Expand(Json(root), source, read);
}

Json TemplateExpander::Expand(Json&& root, std::string_view source, const FileReader& read) {
    // Without a pace the expansion never suspends: it has completed when the call returns.
    Task<Json> expanding = ExpandPaced(std::move(root), std::string(source), read, nullptr);
    if (!expanding.IsCompleted()) throw std::logic_error("an unpaced template expansion suspended");
    return expanding.Result();
}

// Everything is passed by value, as the task may go on in later frames when the caller's variables
// are gone. If there is no current engine, the null pace makes it run without pauses.
Task<Json> TemplateExpander::ExpandWithinBudget(Json root, std::string source, FileReader read) {
    return ExpandPaced(std::move(root), std::move(source), std::move(read), Engine::Current());
}

Task<Json> TemplateExpander::ExpandPaced(Json root, std::string source, FileReader read, Engine* pace) {
    // The memo lasts for one expansion, so the next one reads its included templates afresh.
    Expansion::Memo memo;
    Expansion expansion(source, read, memo, pace);
    Json expanded = co_await expansion.Node(std::move(root), "", 0);
    // Has to follow the expansion, since includes and kinds decide where a node ends up and "../"
    // is resolved from that final place.
    co_await RewriteRelativePaths(expanded, "", true, source, pace);
    co_return expanded;
}

}  // namespace engine
