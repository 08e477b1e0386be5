#pragma once
// A list cell whose elements are declared as a view's are (Bind), so that a cell template
// names them by node and a copy of the cell (a recycled row) finds its own; and the template
// registration of a grid whose cell template is such a cell.

#include <typeinfo>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"
#include "game/ui/UIWidgets.h"
#include "game/ui/ViewBinder.h"

namespace game {

template <class Base>
class BoundCell : public Base {
public:
    virtual void Bind(ViewBinder&) {}
    void RemapReferences(const engine::CloneContext& context) override {
        Base::RemapReferences(context);
        auto binder = ViewBinder::Remapper(context);
        Bind(binder);
    }
};

// Registers a grid (a CellGridView) under its class name: the shared list parameters, and
// its cell is the cell component of the template's "cellTemplate" (once per type).
template <class Grid>
void RegisterCellGridComponent() {
    static const bool registered = [] {
        engine::ComponentRegistry::Global().Register<Grid>(
            detail::ShortTypeName(typeid(Grid)), [](Grid& grid, const engine::Json& j, engine::TemplateReader& reader) {
                ReadRecycledScrollList(grid, j, reader);
                // A template's objects are not alive yet: the cell is taken from the node itself.
                using Cell = std::remove_pointer_t<decltype(grid.cell.Get())>;
                if (engine::GameObject* cell = reader.ResolveObject(engine::TemplateReader::String(j, "cellTemplate")))
                    grid.cell = engine::Ref<Cell>(cell->template GetComponent<Cell>());
            });
        return true;
    }();
    (void)registered;
}

}  // namespace game
