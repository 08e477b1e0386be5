#pragma once
// The tab wheel: a carousel of tab labels on an arc, the selected tab in front. A click on a
// tab turns it to the front; a click on the tab already standing in front asks the open bag
// window to expand or fold its side panel.
//
// A tab at carousel position p (0.5 the front) stands on a circle of radius 320 whose centre
// lies 320 to the right of the front place, at the angle (2p - 1) x -1.4 rad, so the tabs
// before the selected one stand above it and those after it below; it shrinks to 80 % and its
// label fades to half over the first quarter of the window from the front.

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
