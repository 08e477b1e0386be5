/*
 * Fills the labels of a suggestion row and registers the list and its cell, with readers that set
 * their fields from template JSON.
 */
#include "game/devconsole/DebugCmdScrollView.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateReader.h"
#include "engine/ui/RichText.h"
#include "game/ui/UIWidgets.h"

namespace game {

void DebugCmdCell::UpdateContent(const DebugCmdOption& option) {
    // A label that is not there is skipped. Escaping keeps a syntax such as "<id>" visible instead
    // of letting it be read as a tag.
    if (engine::Label* l = textSyntax.Get()) l->SetText(engine::EscapeRichText(option.syntax));
    if (engine::Label* l = textDescription.Get()) l->SetText(engine::EscapeRichText(option.description));
}

void RegisterDebugCmdComponents() {
    // The initializer of a local static runs once, so later calls register nothing again.
    static const bool registered = [] {
        using TR = engine::TemplateReader;
        auto& r = engine::ComponentRegistry::Global();
        r.Register<DebugCmdCell>("DebugCmdCell", [](DebugCmdCell& c, const engine::Json& j, TR& reader) {
            c.button = RefTo<engine::Button>(j, "button", reader);
            c.textSyntax = RefTo<engine::Label>(j, "textSyntax", reader);
            c.textDescription = RefTo<engine::Label>(j, "textDescription", reader);
        });
        r.Register<DebugCmdScrollView>("DebugCmdScrollView", [](DebugCmdScrollView& v, const engine::Json& j, TR& reader) {
            ReadRecycledScrollList(v, j, reader);
            // Set after the shared list fields, so this value stands; a template without cellSize
            // gets 100.
            v.cellSize = TR::Float(j, "cellSize", 100);
        });
        return true;
    }();
    (void)registered;
}

}  // namespace game
