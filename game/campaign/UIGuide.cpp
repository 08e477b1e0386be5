/*
 * Draws the tutorial's pointers over the interface and hands control back to GuideLogic when next,
 * down or skip is pressed. Holes are clones of a template, remembered in masks until ClearMasks
 * destroys them. MaskRect and CircleRect note that the guide points at the interface, and
 * PlaceExplain then moves the explanation off what they mark; MaskBeads takes that note back.
 * ShowExplain, MaskRect and CircleRect each place the explanation again, so they may come in any
 * order.
 */
#include "game/campaign/UIGuide.h"

#include <algorithm>
#include <cctype>

#include "engine/anim/SceneTweens.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "game/campaign/GuideBattlePort.h"
#include "game/campaign/GuideLogic.h"
#include "game/core/GameConfig.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// Bead cells run from column 0 to 5 and from row 0 to 4.
constexpr int32_t BOARD_COLUMNS = 6;
constexpr int32_t BOARD_ROWS = 5;

// Accepts null, so parts such as the finger need no check at the call.
void SetActive(engine::Component* component, bool active) {
    if (component) component->GetGameObject().SetActive(active);
}

}  // namespace

void UIGuideCtrl::Bind(ViewBinder& b) {
    b(explain, "explain");
    b.Optional(bubble, "bubble");
    b(dialogBubble, "dialogBubble");
    b(buttonNext, "buttonNext");
    b(buttonDown, "buttonDown");
    b(mask, "mask");
    b(maskRoot, "maskRoot");
    b(maskTemplate, "maskTemplate");
    b(maskBlock, "maskBlock");
    b(circle, "circle");
    b(block, "block");
    b(skipGuide, "skipGuide");
    b.Optional(finger, "finger");
}

void UIGuide::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    ctrl->buttonNext->onClick.Add([this] {
        // Hidden before the step runs: in the other order, a button that the new step shows would
        // be hidden again.
        SetActive(ctrl->buttonNext, false);
        GuideLogic::Instance().RunGuideStep();
    });
    ctrl->buttonDown->onClick.Add([this] {
        SetActive(ctrl->buttonDown, false);
        GuideLogic::Instance().RunGuideStep();
    });
    SetActive(ctrl->explain, false);
    SetActive(ctrl->buttonNext, false);
    SetActive(ctrl->buttonDown, false);
    if (ctrl->mask) ctrl->mask->SetActive(false);
    SetActive(ctrl->circle, false);
    SetActive(ctrl->finger, false);
    SetActive(ctrl->block, false);
    SetActive(ctrl->maskTemplate, false);
    // Added only when the view brings no filter of its own; Filter() finds it later by its type.
    if (ctrl->maskBlock && !ctrl->maskBlock->GetGameObject().GetComponent<engine::HoleRaycastFilter>())
        ctrl->maskBlock->GetGameObject().AddComponent<engine::HoleRaycastFilter>();
    SetActive(ctrl->skipGuide, GameConfig::enableSkipGuide);
    ctrl->skipGuide->onClick.Add([] { GuideLogic::Instance().SkipGuide(); });
}

engine::HoleRaycastFilter* UIGuide::Filter() const {
    return ctrl && ctrl->maskBlock ? ctrl->maskBlock->GetGameObject().GetComponent<engine::HoleRaycastFilter>() : nullptr;
}

engine::Vec2 UIGuide::BalancedSize(const engine::Label& label, float maxWidth) {
    // The narrowest width that keeps the lines of the widest one: the lines come out even, and
    // no word or mark stands alone on the last of them.
    const engine::Vec2 widest = label.GetPreferredSize(maxWidth);
    // A binary search. `wide` always holds a width that keeps the line count and `narrow` one that
    // breaks it, so `wide` is the answer. For 690 the span starts at 345 and falls below 1 after
    // nine halvings, within the limit of twelve.
    float narrow = maxWidth / 2, wide = maxWidth;
    // A text no taller at half the width takes that size; nothing narrower is tried.
    if (label.GetPreferredSize(narrow).y <= widest.y) return label.GetPreferredSize(narrow);
    for (int i = 0; i < 12 && wide - narrow > 1; ++i) {
        const float mid = (narrow + wide) / 2;
        (label.GetPreferredSize(mid).y <= widest.y ? wide : narrow) = mid;
    }
    return label.GetPreferredSize(wide);
}

void UIGuide::ShowExplain(const std::string& text, float y) {
    if (!ctrl) return;
    // Remembered as the step's own place, from which each later placement starts.
    explainY = y;
    ctrl->explain->SetAnchoredPosition({0, y});
    ctrl->dialogBubble->SetText(text);
    if (auto* rect = engine::RectOf(*ctrl->dialogBubble)) {
        const engine::Vec2 size = BalancedSize(*ctrl->dialogBubble, EXPLAIN_MAX_WIDTH);
        rect->SetSizeDelta({std::min(size.x, EXPLAIN_MAX_WIDTH), size.y});
    }
    // Shown before it is placed, because PlaceExplain returns at once while the explanation is
    // inactive.
    SetActive(ctrl->explain, true);
    PlaceExplain();
}

namespace {
// The comparisons are strict: rectangles that only share an edge do not overlap.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.XMin() < b.XMax() && b.XMin() < a.XMax() && a.YMin() < b.YMax() && b.YMin() < a.YMax();
}
}  // namespace

// Holes already destroyed or not active in the hierarchy are left out, as is a hidden circle. The
// list is also empty while the guide points at nothing on the interface.
std::vector<engine::Rect> UIGuide::PointedRects() const {
    std::vector<engine::Rect> rects;
    if (!ctrl || !pointsAtInterface) return rects;
    for (const auto& hole : masks)
        if (const engine::RectTransform* live = hole.Get(); live && live->GetGameObject().ActiveInHierarchy())
            rects.push_back(live->WorldRect());
    if (ctrl->circle && ctrl->circle->GetGameObject().ActiveInHierarchy()) rects.push_back(ctrl->circle->WorldRect());
    return rects;
}

void UIGuide::PlaceExplain() {
    if (!ctrl || !ctrl->explain || !ctrl->explain->GetGameObject().ActiveSelf()) return;
    engine::RectTransform& box = *ctrl->explain;
    // Back to the step's own place first, so that shifts from earlier placements do not add up.
    box.SetAnchoredPosition({0, explainY});
    const std::vector<engine::Rect> pointed = PointedRects();
    if (pointed.empty()) return;  // nothing pointed at: the step's own place
    // The texts a player reads under the guide: every shown label of the windows below it.
    std::vector<engine::Rect> texts;
    // The guide's own labels are skipped, or the explanation would count its own text as covered.
    if (engine::GameObject* root = UIManager::Instance().uiRoot.Get())
        for (engine::Label* label : root->GetComponentsInChildren<engine::Label>())
            if (!label->GetGameObject().IsChildOf(ctrl->GetGameObject()) && !label->Text().empty())
                if (const engine::RectTransform* rect = engine::RectOf(*label)) texts.push_back(rect->WorldRect());
    const engine::RectTransform* bubble = ctrl->bubble ? ctrl->bubble : &box;
    // Covering what is pointed at weighs more than any number of texts.
    auto cost = [&](float y) {
        // The box is really moved to be measured, so each call leaves it at the place tried last.
        box.SetAnchoredPosition({0, y});
        const engine::Rect at = bubble->WorldRect();
        int covered = 0;
        // Covering one hole and two texts costs 1002, while a place that covers five texts costs 5
        // and wins.
        for (const engine::Rect& r : pointed) covered += Overlap(at, r) ? 1000 : 0;
        for (const engine::Rect& r : texts) covered += Overlap(at, r) ? 1 : 0;
        return covered;
    };
    // How far the box may go up or down from the centre. With a parent 1000 high and a bubble 200
    // high it is 400 - 40 = 360. A bubble taller than the parent leaves 0.
    const float room = std::max(0.0f, (box.ParentRect().height - bubble->GetRect().height) / 2 - PLACE_MARGIN);
    float best = explainY;
    int bestCost = cost(explainY);
    // The nearest place to the step's own that covers the least, tried both ways at each step.
    for (float d = PLACE_STEP; bestCost > 0 && d <= 2 * room; d += PLACE_STEP)
        for (float y : {explainY + d, explainY - d}) {
            // Only this side is out of range; the other direction and longer steps may still fit,
            // so the search goes on.
            if (y > room || y < -room) continue;
            // Strictly less, so among equal costs the nearer place wins, and at the same distance
            // the upper one.
            if (const int c = cost(y); c < bestCost) {
                best = y;
                bestCost = c;
            }
        }
    // Needed even when nothing better was found, since the trials moved the box.
    box.SetAnchoredPosition({0, best});
}

void UIGuide::HideExplain() {
    if (ctrl) SetActive(ctrl->explain, false);
}
void UIGuide::ShowNext() {
    if (ctrl) SetActive(ctrl->buttonNext, true);
}
void UIGuide::ShowDown() {
    if (ctrl) SetActive(ctrl->buttonDown, true);
}

// The filter is reset along with the holes; otherwise its target would still name a destroyed one.
void UIGuide::ClearMasks() {
    for (auto& hole : masks)
        if (engine::RectTransform* live = hole.Get()) engine::Scene::Of(engine::Engine::Get()).Destroy(live->GetGameObject());
    masks.clear();
    if (engine::HoleRaycastFilter* filter = Filter()) {
        filter->holeTarget = nullptr;
        filter->hole = {};
    }
}

// Returns null when the template, its root or the clone's rectangle is missing; callers check for
// it.
engine::RectTransform* UIGuide::AddHole(engine::Vec2 localPoint, engine::Vec2 size) {
    if (!ctrl || !ctrl->maskTemplate || !ctrl->maskRoot) return nullptr;
    engine::GameObject& made = engine::Scene::Of(engine::Engine::Get())
                                   .Instantiate(ctrl->maskTemplate->GetGameObject(), &ctrl->maskRoot->GetGameObject());
    engine::RectTransform* hole = engine::RectOf(made);
    if (!hole) return nullptr;
    // Centred on its point, whatever the template's pivot.
    hole->SetPivot({0.5f, 0.5f});
    hole->SetSizeDelta(size);
    hole->SetAnchoredPosition(localPoint);
    made.SetActive(true);
    masks.emplace_back(*hole);
    return hole;
}

void UIGuide::MaskRect(const UIRect& rect) {
    if (!ctrl) return;
    // An empty hole would let no touch through at all.
    if (rect.width <= 0 || rect.height <= 0) {
        // Leaving before ClearMasks keeps the previous mask as it was.
        engine::LogWarning("guide overlay: no hole of size {} x {}", rect.width, rect.height);
        return;
    }
    ClearMasks();
    engine::RectTransform* hole = AddHole({}, {rect.width, rect.height});
    // The interface's world space is the screen's pixel space.
    if (hole) hole->SetPosition({rect.x, rect.y, 0});
    // The filter is given the hole's own rectangle, so the opening for touches is the one that is
    // drawn.
    if (engine::HoleRaycastFilter* filter = Filter(); filter && hole) filter->holeTarget = engine::Ref<engine::RectTransform>(*hole);
    if (ctrl->mask) ctrl->mask->SetActive(true);
    // Turned on again here, since MaskBeadsPath may have left it off.
    if (ctrl->maskBlock) ctrl->maskBlock->raycastTarget = true;
    pointsAtInterface = true;
    PlaceExplain();
}

// "12,34,7" gives column 1 row 2 and column 3 row 4, and logs the 7. Empty entries are passed over
// silently, and a repeated cell is kept twice.
std::vector<std::pair<int32_t, int32_t>> UIGuide::ParseBeads(const std::string& beadText) {
    std::vector<std::pair<int32_t, int32_t>> cells;
    size_t start = 0;
    // Start may equal the size: that pass reads the empty entry after a last comma or of an empty
    // text, and the next start ends the loop.
    while (start <= beadText.size()) {
        size_t comma = beadText.find(',', start);
        if (comma == std::string::npos) comma = beadText.size();
        const std::string entry = beadText.substr(start, comma - start);
        // The cast matters: isdigit is undefined for a negative char, which bytes of non-ASCII
        // text can be.
        if (entry.size() == 2 && std::isdigit(static_cast<unsigned char>(entry[0])) &&
            std::isdigit(static_cast<unsigned char>(entry[1]))) {
            const int32_t x = entry[0] - '0';
            const int32_t y = entry[1] - '0';
            if (x < BOARD_COLUMNS && y < BOARD_ROWS)
                cells.emplace_back(x, y);
            else
                engine::LogWarning("guide: bead cell {} is outside the board", entry);
        } else if (!entry.empty()) {
            engine::LogWarning("guide: bead cell \"{}\" is not two digits", entry);
        }
        start = comma + 1;
    }
    return cells;
}

void UIGuide::MaskBeads(const std::string& beadText) {
    if (!ctrl) return;
    // This leaves the filter without a target and none is set below: the bead holes are there to
    // be seen, not to pass touches.
    ClearMasks();
    pointsAtInterface = false;  // the board's cells: the battle places its own explanations
    for (const UIRect& rect : GuideBattlePort::Get().BeadHoles(ParseBeads(beadText), *ctrl->maskRoot))
        if (engine::RectTransform* hole = AddHole({}, {rect.width, rect.height}))
            hole->SetPosition({rect.x, rect.y, 0});
    if (ctrl->mask) ctrl->mask->SetActive(true);
    if (ctrl->maskBlock) ctrl->maskBlock->raycastTarget = true;
}

void UIGuide::MaskBeadsPath(const std::string& beadText) {
    MaskBeads(beadText);
    // Must follow MaskBeads, which turns the blocking on.
    if (ctrl && ctrl->maskBlock) ctrl->maskBlock->raycastTarget = false;
}

void UIGuide::HideMask() {
    // Only the mask object is switched; the holes and the filter's target stay for ShowMask.
    if (ctrl && ctrl->mask) ctrl->mask->SetActive(false);
}

void UIGuide::ShowMask() {
    if (ctrl && ctrl->mask) ctrl->mask->SetActive(true);
}

bool UIGuide::MaskShown() const { return ctrl && ctrl->mask && ctrl->mask->ActiveSelf(); }

void UIGuide::CircleRect(const UIRect& rect) {
    if (!ctrl || !ctrl->circle) return;
    // The circle is drawn at CIRCLE_SIZE, so a rectangle of 370 by 185 scales it by 2 and 1.
    ctrl->circle->SetLocalScale({rect.width / CIRCLE_SIZE, rect.height / CIRCLE_SIZE, 1});
    ctrl->circle->SetPosition({rect.x, rect.y, 0});
    // Active before the placement below, which counts only a circle that is showing.
    SetActive(ctrl->circle, true);
    pointsAtInterface = true;
    PlaceExplain();
    if (!ctrl->finger) return;
    // A slide left from an earlier circle would go on moving the finger away from its new place.
    StopFinger();
    SetActive(ctrl->finger, true);
    engine::Transform& finger = *ctrl->finger;
    // An area of 100 by 400 counts as tall: the finger runs from 100 above its centre to 100
    // below.
    if (rect.height >= 2 * rect.width) {
        // Down the area, from a quarter below its top to a quarter above its bottom.
        finger.SetPosition({rect.x, rect.y + rect.height / 4, 0});
        fingerSlide = engine::TweenMove(finger, {rect.x, rect.y - rect.height / 4, 0}, SWIPE_SECONDS)
                          ->SetLoops(-1, engine::LoopType::Restart);
    } else {
        // On the part, a little to its lower right, and wholly on the screen.
        engine::Vec2 at{rect.x + std::min(rect.width / 4, 40.0f), rect.y - std::min(rect.height / 4, 40.0f)};
        if (engine::RectTransform* screen = engine::RectOf(ctrl->GetGameObject())) {
            const engine::Rect bounds = screen->WorldRect();
            const engine::Vec2 half = ctrl->finger->WorldRect().Size() * 0.5f;
            // The inner max keeps the upper limit from falling below the lower one when the screen
            // is smaller than the finger; std::clamp is undefined for crossed limits.
            at.x = std::clamp(at.x, bounds.XMin() + half.x, std::max(bounds.XMin() + half.x, bounds.XMax() - half.x));
            at.y = std::clamp(at.y, bounds.YMin() + half.y, std::max(bounds.YMin() + half.y, bounds.YMax() - half.y));
        }
        finger.SetPosition({at.x, at.y, 0});
    }
}

void UIGuide::HideCircle() {
    if (!ctrl) return;
    SetActive(ctrl->circle, false);
    StopFinger();
    SetActive(ctrl->finger, false);
}

// May be called with no slide running; the reset makes a second call do nothing.
void UIGuide::StopFinger() {
    if (fingerSlide) fingerSlide->Kill();
    fingerSlide.reset();
}

void UIGuide::BlockRect(const UIRect& rect) {
    if (!ctrl || !ctrl->block) return;
    // With a centred pivot the position set below is the middle of the rectangle.
    ctrl->block->SetPivot({0.5f, 0.5f});
    ctrl->block->SetSizeDelta({rect.width, rect.height});
    ctrl->block->SetPosition({rect.x, rect.y, 0});
    SetActive(ctrl->block, true);
}

void UIGuide::HideBlock() {
    if (ctrl) SetActive(ctrl->block, false);
}

}  // namespace game
