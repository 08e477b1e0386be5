#pragma once
// Image: a sprite (or, without one, a plain rectangle) in its colour. A filled image draws
// the part `fillAmount` (0..1) of itself: a horizontal or vertical bar from its origin edge,
// or a radial sweep about a corner (90°), an edge's middle (180°) or its centre (360°).
//
// Fill origins by method: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial90
// 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right; Radial180 0 bottom, 1 left, 2 top,
// 3 right; Radial360 0 bottom, 1 right, 2 top, 3 left. A sweep runs clockwise unless
// `fillClockwise` is false.

#include <memory>

#include "engine/assets/Assets.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"

namespace engine {

enum class ImageType {
    Simple,
    Sliced,
    Tiled,
    Filled
};
enum class FillMethod {
    Horizontal,
    Vertical,
    Radial90,
    Radial180,
    Radial360
};

class Image : public Graphic, public ILayoutElement {
public:
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    const std::shared_ptr<const Sprite>& GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<const Sprite> value) { sprite = std::move(value); }
    float FillAmount() const { return fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);
    // Sizes the rect to the sprite's pixel size (nothing without a sprite).
    void SetNativeSize();

    void PopulateMesh(UIMeshBuilder& mesh) const override;
    std::shared_ptr<const Sprite> MainTexture() const override { return sprite; }

    float PreferredSize(RectAxis axis) const override;
    float MinSize(RectAxis) const override { return 0; }

private:
    // The area drawn: the rect, or the largest part of it with the sprite's aspect.
    engine::Rect DrawRect() const;

    std::shared_ptr<const Sprite> sprite;
    float fillAmount = 1;
};

}  // namespace engine
