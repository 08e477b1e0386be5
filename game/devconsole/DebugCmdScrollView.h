#pragma once
// The console's suggestion list: one row per DebugCmdOption, a cell with the row's syntax and
// description. The texts come from the server and are shown as they are, never as markup.

#include "engine/scene/Ref.h"
#include "engine/ui/Label.h"
#include "game/devconsole/DebugCmdOption.h"
#include "game/ui/ScrollView.h"

namespace game {

class DebugCmdCell : public ScrollViewCell<DebugCmdOption> {
public:
    engine::Ref<engine::Label> textSyntax;
    engine::Ref<engine::Label> textDescription;

    void UpdateContent(const DebugCmdOption& option) override;
    void RemapReferences(const engine::CloneContext& context) override {
        ScrollViewCell<DebugCmdOption>::RemapReferences(context);
        textSyntax = context.Remap(textSyntax);
        textDescription = context.Remap(textDescription);
    }
};

class DebugCmdScrollView : public ScrollView<DebugCmdOption> {};

// Registers the list and its cell with the component registry, so that window templates can
// name them (idempotent).
void RegisterDebugCmdComponents();

}  // namespace game
