/*
 * Gives the social windows and cells their common view helpers, in two groups. The Build functions
 * work only when the binder is in Build mode and return at once otherwise, so a Bind method can
 * call them without asking for the mode itself. They add the child objects, states, sizes and
 * positions that a template would else have supplied. The remaining functions serve live views:
 * they accept null widgets, escape text where asked, measure it, and load head pictures.
 */
#include "game/social/SocialViewUtils.h"

#include <algorithm>
#include <vector>

#include "engine/ui/RichText.h"
#include "game/config/PropHero.h"
#include "game/core/Paths.h"
#include "game/core/ResourceUtils.h"
#include "game/ui/StateButton.h"

namespace game {

void BuildStates(ViewBinder& b, CompositeStateHolder* holder, int32_t count) {
    if (b.GetMode() != ViewBinder::Mode::Build || !holder) return;
    // The vector is made on first need. Resizing keeps entries already there, so binding again
    // with the same count changes nothing.
    if (!holder->states) holder->states = std::make_shared<std::vector<CompositeState>>();
    holder->states->resize(static_cast<size_t>(count));
}

void BuildTabs(ViewBinder& b, StateButtonGroup* group, int32_t count) {
    if (b.GetMode() != ViewBinder::Mode::Build || !group) return;
    for (int32_t i = 0; i < count; ++i) {
        auto& tab = group->GetGameObject().CreateChild("tab" + std::to_string(i));
        auto& rect = tab.UseTransform<engine::RectTransform>();
        // Anchored to the parent's left edge and stretched over its height, so the size delta
        // below means 120 units wide and exactly as tall as the parent.
        rect.SetAnchors({0, 0}, {0, 1});
        rect.SetPivot({0, 0.5f});
        rect.SetSizeDelta({120, 0});
        // A step of 130 for tabs 120 wide leaves 10 units between them: tab 2 starts at x = 260.
        rect.SetAnchoredPosition({static_cast<float>(i) * 130, 0});
        tab.AddComponent<engine::Image>();
        auto& button = tab.AddComponent<StateButton>();
        button.toggle = true;
        group->stateButtons.push_back(engine::Ref<StateButton>(&button));
    }
}

void BuildInputField(ViewBinder& b, engine::InputField* field) {
    if (b.GetMode() != ViewBinder::Mode::Build || !field) return;
    engine::GameObject& object = field->GetGameObject();
    object.AddComponent<engine::Image>().color = {0.9f, 0.9f, 0.9f, 1};
    engine::GameObject& text = object.CreateChild("Text");
    auto& rect = text.UseTransform<engine::RectTransform>();
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    auto& label = text.AddComponent<engine::Label>();
    label.fontSize = 32;
    label.color = engine::Color::Black();
    // The text lies over the whole field, so it must not catch the tap meant for the field's
    // image.
    label.raycastTarget = false;
    field->textComponent = engine::Ref<engine::Label>(&label);
}

void RelayoutBuilt(ViewBinder& b, engine::Component* first) {
    if (b.GetMode() != ViewBinder::Mode::Build || !first || !first->GetGameObject().Parent()) return;
    // The built layout's rows: across the reference width, in canvas units.
    constexpr float kWidth = 1242, kMargin = 20, kSpacing = 16;
    float x = 0, y = 0, rowHeight = 0;
    for (engine::GameObject* child : first->GetGameObject().Parent()->Children()) {
        auto* rect = engine::RectOf(*child);
        if (!rect) continue;
        const engine::Vec2 size = rect->SizeDelta();
        // A row holds 1242 - 40 = 1202 units. Of two elements 600 wide, the second would run from
        // 616 to 1216 and so moves to the next row. The x > 0 test keeps an element wider than a
        // whole row at the start of its row.
        if (x > 0 && x + size.x > kWidth - 2 * kMargin) {
            x = 0;
            y += rowHeight + kSpacing;
            rowHeight = 0;
        }
        // Canvas y grows upward, hence the minus sign that puts later rows lower.
        rect->SetAnchoredPosition({kMargin + x, -(kMargin + y)});
        x += size.x + kSpacing;
        rowHeight = std::max(rowHeight, size.y);
    }
}

void BuildSize(ViewBinder& b, engine::Component* element, engine::Vec2 size) {
    if (b.GetMode() != ViewBinder::Mode::Build || !element) return;
    if (auto* rect = engine::RectOf(element->GetGameObject())) rect->SetSizeDelta(size);
}

float MeasureTextHeight(engine::Label* label, std::string_view text, float width) {
    if (!label) return 0;
    // The label does its own measuring, so its font settings count in the result.
    std::string saved = label->Text();
    label->SetText(engine::EscapeRichText(text));
    const float h = label->GetPreferredSize(width).y;
    label->SetText(std::move(saved));
    return h;
}

void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetShown(engine::Component* component, bool shown) {
    if (component) component->GetGameObject().SetActive(shown);
}

void SetText(engine::Label* label, std::string text) {
    if (label) label->SetText(std::move(text));
}

void SetPlainText(engine::Label* label, std::string_view text) {
    if (label) label->SetText(engine::EscapeRichText(text));
}

std::string HeadAddress(int32_t heroId) {
    const PropHero* row = PropHero::Get(heroId);
    if (!row) return {};
    return std::string(Paths::HEAD_ROOT) + row->head;
}

void LoadHead(engine::Image* image, int32_t heroId) {
    if (!image) return;
    std::string address = HeadAddress(heroId);
    // Clearing the sprite keeps an image that was used before from still showing the former hero.
    if (address.empty()) {
        image->SetSprite(nullptr);
        return;
    }
    // Nobody waits for the load, so the picture may appear after this function has returned.
    ResourceUtils::LoadImage(std::move(address), std::vector<engine::Image*>{image}).Forget();
}

}  // namespace game
