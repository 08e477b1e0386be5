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

#include "engine/text/Json.h"

namespace engine {

class TemplateExpander {
public:
    using Kind = std::function<Json(const Json& node)>;
    // Reads the text of a template file by address; none when there is no such file.
    using FileReader = std::function<std::optional<std::string>(const std::string& address)>;

    // Registers (or replaces) a kind for every later expansion.
    static void RegisterKind(const std::string& name, Kind kind);
    static bool HasKind(std::string_view name);

    // The expanded tree of `root`; `source` names the template in errors.
    static Json Expand(const Json& root, std::string_view source, const FileReader& read);
};

}  // namespace engine
