#pragma once
// A cell of the draw window's carousel: the pool picture of one draw type, lit in the middle.

#include <cstdint>

#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "game/ui/CommonScrollView.h"
#include "game/ui/CompositeStateHolder.h"

namespace game {

class DrawPoolCell : public CommonCell<int32_t> {
public:
    engine::Ref<engine::Image> image;
    engine::Ref<CompositeStateHolder> selectState;
    // The type shown and whether the cell stands in the middle.
    int32_t shownType = 0;
    bool highlighted = false;

    void UpdateContent(const int32_t& type) override;
    void UpdatePosition(float position) override;
    void RemapReferences(const engine::CloneContext& context) override;
};

class DrawPoolScrollView : public CommonScrollView<int32_t> {};
// In a view built from its declaration: a scroller and a cell template of its own.
void DecorateViewElement(DrawPoolScrollView& view);

}  // namespace game
