#pragma once
// Registration of the shared widgets with the component registry, so that window templates can
// name them, and the template parameters the list bases share (for the feature lists, which
// register themselves).

#include <type_traits>

#include "engine/scene/Ref.h"
#include "engine/scene/TemplateReader.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/PositionedCellView.h"
#include "game/ui/RecycledScrollList.h"
#include "game/ui/Scroller.h"

namespace game {

// Registers every shared widget (idempotent).
void RegisterUIWidgetComponents();

// A reference to another node's component (or object) by its path; a missing key leaves none.
template <class T>
engine::Ref<T> RefTo(const engine::Json& j, const char* key, engine::TemplateReader& reader) {
    if (!j.contains(key)) return {};
    if constexpr (std::is_same_v<T, engine::GameObject>)
        return engine::Ref<T>(reader.ResolveObject(engine::TemplateReader::String(j, key)));
    else
        return engine::Ref<T>(reader.ResolveComponent<T>(engine::TemplateReader::String(j, key)));
}

// "scrollRect", "cellTemplate" (paths), "paddingTop", "paddingBottom", "spacing", "spacingX",
// "cellsPerRow".
template <class T, class C>
void ReadRecycledScrollList(RecycledScrollList<T, C>& list, const engine::Json& j, engine::TemplateReader& reader) {
    using TR = engine::TemplateReader;
    if (auto* s = reader.ResolveComponent<engine::ScrollRect>(TR::String(j, "scrollRect"))) list.scrollRect = engine::Ref<engine::ScrollRect>(s);
    if (auto* t = reader.ResolveObject(TR::String(j, "cellTemplate"))) list.cellTemplate = engine::Ref<engine::GameObject>(t);
    list.SetPaddingHead(TR::Float(j, "paddingTop", 0));
    list.SetPaddingTail(TR::Float(j, "paddingBottom", 0));
    list.SetSpacing(TR::Float(j, "spacing", 0));
    list.SetCellSpacing(TR::Float(j, "spacingX", 0));
    list.SetCellsPerRow(TR::Int(j, "cellsPerRow", 1));
}

// "cellContainer", "cellTemplate" (paths), "cellInterval", "scrollOffset", "loop".
template <class T, class C>
void ReadPositionedCellView(PositionedCellView<T, C>& view, const engine::Json& j, engine::TemplateReader& reader) {
    using TR = engine::TemplateReader;
    if (auto* o = reader.ResolveObject(TR::String(j, "cellContainer")); o && j.contains("cellContainer"))
        view.cellContainer = engine::Ref<engine::GameObject>(o);
    if (auto* t = reader.ResolveObject(TR::String(j, "cellTemplate")); t && j.contains("cellTemplate"))
        view.cellTemplate = engine::Ref<engine::GameObject>(t);
    view.cellInterval = TR::Float(j, "cellInterval", view.cellInterval);
    view.scrollOffset = TR::Float(j, "scrollOffset", view.scrollOffset);
    view.loop = TR::Bool(j, "loop", view.loop);
}

}  // namespace game
