#pragma once
// The tab wheel: a carousel of tab labels on an arc, the selected tab in front. A click on a
// tab turns it to the front; a click on the tab already standing in front asks the open bag
// window to expand or fold its side panel. A wheel whose cells are set to stand in a `row`
// is a tab strip: its tabs stand side by side at full size, one cell size apart per item
// (the carousel's placement), the selected one in the middle and the others faded.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/Ref.h"
#include "engine/ui/Label.h"
#include "game/ui/CommonScrollView.h"

namespace game {

struct TabItemData {
    std::string label;
    int32_t tabIndex = 0;
};

class TabCell : public CommonCell<TabItemData> {
public:
    engine::Ref<engine::Label> textLabel;
    bool row = false;

    // What a click on the front tab does: the bag window sets it while it is open (it expands
    // or folds its side panel); none does nothing.
    static inline std::function<void()> expandOrFold;

    void Initialize() override;
    void UpdateContent(const TabItemData& item) override;
    void UpdatePosition(float position) override;
    using CommonCell<TabItemData>::UpdatePosition;
    void OnButtonClick();

    void RemapReferences(const engine::CloneContext& context) override {
        CommonCell<TabItemData>::RemapReferences(context);
        textLabel = context.Remap(textLabel);
    }
};

class TabScrollView : public CommonScrollView<TabItemData> {};

}  // namespace game
