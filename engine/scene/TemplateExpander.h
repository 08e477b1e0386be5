#pragma once
// Rewrites a template's node tree before TemplateReader reads it, so that template files can
// stay short and share their parts:
//
//   "include": "Assets/Prefabs/Cells/ItemCell.prefab"
//       the node becomes the root node of that template file, with this node's own keys laid
//       over it: "name", "active", "rect", "transform" and "layer" replace the included
//       values; a component of a type the included root already has updates that component's
//       parameters, others are added; "children" are added after the included ones; "set"
//       maps a child path of the included tree ("Panel/textName") to keys laid over that child
//       the same way.
//   "kind": "button"
//       a registered kind rewrites the node (its result may again use kinds and includes);
//       kinds are the house style of a program's screens and are registered by it.
//   "rect": { "anchor": "top", "pos": [x, y], "size": [w, h] }
//       a RectTransform. "anchor" is a preset: "center", "top", "bottom", "left", "right",
//       "topleft", "topright", "bottomleft", "bottomright" (a point of the parent; the pivot is
//       the same point of the node, so "pos" is the offset of that corner or edge), "fill"
//       (the whole parent; "size" is then the size difference, or "inset": [left, top, right,
//       bottom]), "top-fill", "bottom-fill" (stretched across, "size" [width difference,
//       height]), "left-fill", "right-fill" (stretched up, "size" [width, height difference]),
//       "middle-fill" (stretched across at the middle). "min", "max" and "pivot" given as
//       [x, y] override the preset.
//
// Paths in component parameters may be written relative to the node that holds the component:
// "." is the node itself, "./Content/cell" a descendant, "../textName" a sibling; they are
// rewritten to paths from the template's root, so that an included template's references hold
// wherever it is included. (A view's "elements" are left alone: they name paths from the view's
// own object.)
//
// Errors (an unknown kind or anchor, an include that cannot be read, includes in a cycle)
// throw TemplateError naming the template and the node.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Task.h"
#include "engine/text/Json.h"

namespace engine {

class Engine;

class TemplateExpander {
public:
    using Kind = std::function<Json(const Json& node)>;
    // Reads the text of a template file by address; none when there is no such file.
    using FileReader = std::function<std::optional<std::string>(const std::string& address)>;

    // Registers (or replaces) a kind for every later expansion.
    static void RegisterKind(const std::string& name, Kind kind);
    static bool HasKind(std::string_view name);

    // The expanded tree of `root`; `source` names the template in errors. A kind sees the
    // node's children as stand-ins that carry their names only; it may place, copy or drop
    // them, and each child is expanded where its stand-in ends up. An included template is
    // read and expanded at most twice per expansion, however often it is included.
    static Json Expand(const Json& root, std::string_view source, const FileReader& read);
    static Json Expand(Json&& root, std::string_view source, const FileReader& read);
    // The same, stopping between nodes whenever the frame's work budget is spent and going on
    // within the budget of the next frames (at once when no budget is set), so that a large
    // template does not hold up a frame.
    static Task<Json> ExpandWithinBudget(Json root, std::string source, FileReader read);

private:
    static Task<Json> ExpandPaced(Json root, std::string source, FileReader read, Engine* pace);
};

}  // namespace engine
