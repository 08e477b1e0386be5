/*
 * Works out the label's offset each frame from the time since startTime instead of adding up
 * steps, so the frame rate does not change the speed. Layout measures the text and restarts the
 * cycle, once from Awake and again whenever the text differs from lastText.
 */
#include "game/ui/Marquee.h"

#include "game/core/TimeUtils.h"

namespace game {

void Marquee::Awake() {
    if (engine::RectTransform* own = engine::RectOf(*this)) showLength = own->Size().x;
    if (engine::Label* l = text.Get())
        if (engine::RectTransform* r = engine::RectOf(*l)) pos = r->AnchoredPosition();
    Layout();
}

void Marquee::Layout() {
    engine::Label* l = text.Get();
    engine::RectTransform* r = l ? engine::RectOf(*l) : nullptr;
    if (!l || !r) return;
    lastText = l->Text();
    engine::Vec2 preferred = l->GetPreferredSize(0);
    r->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, preferred.x);
    r->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, preferred.y);
    textLength = preferred.x;
    r->SetAnchoredPosition({0, pos.y});
    startTime = TimeUtils::GetTimeStamp();
}

void Marquee::Update() {
    engine::Label* l = text.Get();
    engine::RectTransform* r = l ? engine::RectOf(*l) : nullptr;
    if (!l || !r) return;
    if (l->Text() != lastText) Layout();
    // The speed test also protects the division by speed below.
    if (textLength <= showLength || speed <= 0) return;
    int64_t now = TimeUtils::GetTimeStamp();
    float t = static_cast<float>(now - startTime) / 1000.0f;
    if (t <= startPause) return;
    float travel = textLength - showLength;
    float offset = (t - startPause) * speed;
    if (offset > travel) {
        offset = travel;
        float arrived = startPause + travel / speed;
        // With text 300 wide, a frame of 100, speed 100 and pauses of 1, scrolling starts at 1 s,
        // arrives at 1 + 200 / 100 = 3 s and restarts after 4 s.
        if (t - arrived > endPause) {
            startTime = now;
            offset = 0;
        }
    }
    r->SetAnchoredPosition({-offset, pos.y});
}

}  // namespace game
