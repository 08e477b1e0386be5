/*
 * Implements the binder's three modes behind one declaration call: creating elements in a row
 * layout, finding them in a loaded tree, or remapping them to a clone. A factory sets the mode and
 * only the pointers that mode uses, and these are borrowed, so the root or clone context must
 * outlive the binder. In a build, Content should be bound first, since it redirects later elements
 * and restarts the cursor that Place advances.
 */
#include "game/ui/ViewBinder.h"

#include <deque>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/ui/UIContent.h"

namespace game {

namespace {
// The built layout: rows across the reference width, in canvas units.
constexpr float kLayoutWidth = 1242;
constexpr float kMargin = 20;
constexpr float kSpacing = 16;

// Anchors on opposite corners with a zero size delta make the rect follow its parent's size.
engine::RectTransform& FullSize(engine::GameObject& object) {
    auto& rect = object.UseTransform<engine::RectTransform>();
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
    return rect;
}
}  // namespace

namespace viewelement {

void Decorate(engine::Button& button) {
    engine::GameObject& object = button.GetGameObject();
    auto& face = object.AddComponent<engine::Image>();
    face.color = {0.32f, 0.38f, 0.5f, 1};
    button.targetGraphic = &face;
    auto& caption = object.CreateChild("Text");
    FullSize(caption);
    auto& text = caption.AddComponent<engine::Label>();
    text.SetText(object.Name());
    text.fontSize = 28;
    text.alignment = engine::TextAnchor::MiddleCenter;
    // Keeps the caption, which covers the whole face, from taking the pointer hits meant for the
    // button.
    text.raycastTarget = false;
}

void Decorate(engine::Label& label) {
    label.fontSize = 40;
    label.color = engine::Color::White();
    label.alignment = engine::TextAnchor::MiddleLeft;
}

void Decorate(engine::Image& image) { image.color = {0.5f, 0.5f, 0.5f, 1}; }

engine::Vec2 SizeOf(const engine::Button*) { return {360, 110}; }
engine::Vec2 SizeOf(const engine::Label*) { return {560, 70}; }
engine::Vec2 SizeOf(const engine::Image*) { return {160, 160}; }

}  // namespace viewelement

ViewBinder ViewBinder::Builder(engine::GameObject& root) {
    ViewBinder b(Mode::Build);
    b.root = &root;
    b.parent = &root;
    return b;
}

ViewBinder ViewBinder::Resolver(engine::GameObject& root, std::map<std::string, std::string> paths) {
    ViewBinder b(Mode::Resolve);
    b.root = &root;
    b.paths = std::move(paths);
    return b;
}

ViewBinder ViewBinder::Remapper(const engine::CloneContext& context) {
    ViewBinder b(Mode::Remap);
    b.context = &context;
    return b;
}

void ViewBinder::Content(engine::RectTransform*& field, std::string_view name) {
    if (mode != Mode::Build) {
        (*this)(field, name);
        return;
    }
    engine::GameObject& object = root->CreateChild(std::string(name));
    field = &FullSize(object);
    object.AddComponent<UIContent>();
    // Elements bound before this point have gone directly under the root.
    parent = &object;
    cursorX = cursorY = rowHeight = 0;
}

engine::GameObject* ViewBinder::Find(std::string_view name, bool (*accepts)(engine::GameObject&)) const {
    // A given path is decisive: if it leads nowhere or to the wrong kind, there is no fallback to
    // the name search. An empty path means the root itself, which the name search never returns.
    if (auto it = paths.find(std::string(name)); it != paths.end()) {
        engine::GameObject* at = it->second.empty() ? root : root->FindChild(it->second);
        return at && accepts(*at) ? at : nullptr;
    }
    // Nearest first, so that an element wins over a namesake inside another element.
    std::deque<engine::GameObject*> queue;
    for (engine::GameObject* child : root->Children()) queue.push_back(child);
    while (!queue.empty()) {
        engine::GameObject* object = queue.front();
        queue.pop_front();
        if (object->Name() == name && accepts(*object)) return object;
        for (engine::GameObject* child : object->Children()) queue.push_back(child);
    }
    return nullptr;
}

engine::GameObject& ViewBinder::Place(std::string_view name, engine::Vec2 size) {
    engine::GameObject& object = parent->CreateChild(std::string(name));
    auto& rect = object.UseTransform<engine::RectTransform>();
    const float usable = kLayoutWidth - 2 * kMargin;
    // The usable width is 1242 - 40 = 1202. Buttons 360 wide start at 0, 376 and 752; a fourth
    // would end at 1128 + 360 = 1488, so it wraps to cursorY 110 + 16 = 126. The cursorX > 0 test
    // lets an element wider than the row stay at the row's start instead of leaving an empty row.
    if (cursorX > 0 && cursorX + size.x > usable) {
        cursorX = 0;
        cursorY += rowHeight + kSpacing;
        rowHeight = 0;
    }
    rect.SetAnchors({0, 1}, {0, 1});
    rect.SetPivot({0, 1});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition({kMargin + cursorX, -(kMargin + cursorY)});
    cursorX += size.x + kSpacing;
    // The tallest element decides how far the next row drops.
    rowHeight = std::max(rowHeight, size.y);
    return object;
}

}  // namespace game
