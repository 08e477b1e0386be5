#pragma once
// The tutorial overlay: an explanation bubble, a dark mask with a hole around the control to
// use (touches pass only through the hole), a highlight circle, a touch-blocking rectangle,
// masks of bead cells, and the next and down buttons that let the guide go on. Rectangles
// are screen points (pixels) with a size in interface units, as the windows' highlight
// contract gives them. A finger points at the highlight circle; on a circle at least twice as
// tall as it is wide (an area to swipe down) it slides down it, over and over.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/HitFilter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/ui/UIBase.h"
#include "game/campaign/CampaignRegister.h"

namespace game {

class UIGuideCtrl : public UICtrlBase, public CampaignTemplateParts {
public:
    engine::RectTransform* explain = nullptr;
    // The explanation's panel, drawn round its text.
    engine::RectTransform* bubble = nullptr;
    engine::Label* dialogBubble = nullptr;
    engine::Button* buttonNext = nullptr;
    engine::Button* buttonDown = nullptr;
    engine::GameObject* mask = nullptr;
    engine::RectTransform* maskRoot = nullptr;
    engine::RectTransform* maskTemplate = nullptr;
    engine::Image* maskBlock = nullptr;
    engine::RectTransform* circle = nullptr;
    engine::RectTransform* block = nullptr;
    engine::Button* skipGuide = nullptr;
    // May be absent: then the circle alone shows the way.
    engine::RectTransform* finger = nullptr;

    UIGuideCtrl() { sceenPriority = ESceenPriority::PriorityLobbyForNewPlayerGuide0; }
    void Bind(ViewBinder& b) override;
};

class UIGuide : public UIBase<UIGuideCtrl> {
public:
    static constexpr float EXPLAIN_MAX_WIDTH = 690;
    // The size `label` takes at the narrowest width up to `maxWidth` that adds no line.
    static engine::Vec2 BalancedSize(const engine::Label& label, float maxWidth);
    static constexpr float CIRCLE_SIZE = 185;
    static constexpr float BEAD_HOLE_SIZE = 207;
    // One slide of the finger down a swipe area, in seconds.
    static constexpr float SWIPE_SECONDS = 1.2f;

    explicit UIGuide(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIGuide", std::move(param)) {}

    void ShowExplain(const std::string& text, float y);
    void HideExplain();
    void ShowNext();
    void ShowDown();
    void MaskRect(const UIRect& rect);
    // Cells as two-digit column-row entries separated by commas; touches are blocked.
    void MaskBeads(const std::string& beadText);
    // The same, letting touches through so that the board can be dragged.
    void MaskBeadsPath(const std::string& beadText);
    void HideMask();
    // The mask as it was before HideMask, its holes kept.
    void ShowMask();
    bool MaskShown() const;
    void CircleRect(const UIRect& rect);
    void HideCircle();
    void BlockRect(const UIRect& rect);
    void HideBlock();
    void ClearMasks();

    // Moves the explanation, from the step's own place, to the nearest place where it covers
    // neither what the guide points at (its hole, its circle) nor the texts beside it.
    void PlaceExplain();

    // The bead cells of a text; entries that are not two digits in the board are left out.
    static std::vector<std::pair<int32_t, int32_t>> ParseBeads(const std::string& beadText);

    std::vector<engine::Ref<engine::RectTransform>> masks;

protected:
    void OnLoadSuccess() override;

private:
    // Steps of the search for the explanation's place, and its margin from the screen's edges.
    static constexpr float PLACE_STEP = 40;
    static constexpr float PLACE_MARGIN = 40;

    engine::RectTransform* AddHole(engine::Vec2 localPoint, engine::Vec2 size);
    // What the guide points at on the interface, in screen pixels.
    std::vector<engine::Rect> PointedRects() const;
    float explainY = 0;
    bool pointsAtInterface = false;
    void StopFinger();

    engine::TweenPtr fingerSlide;
    engine::HoleRaycastFilter* Filter() const;
};

}  // namespace game
