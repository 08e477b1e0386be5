#include "tools/gallery/LayoutCheck.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <regex>
#include <set>

#include <fmt/format.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/ui/IUIView.h"
#include "game/ui/RedDot.h"
#include "game/ui/TextCaption.h"
#include "game/ui/UICtrlBase.h"

namespace gallery {

namespace {

using engine::GameObject;
using engine::Rect;

// Rounding of layouts: rectangles that share an edge may overlap by a fraction of a pixel.
constexpr float kSlack = 1.0f;

std::optional<Rect> Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.XMin(), b.XMin()), y0 = std::max(a.YMin(), b.YMin());
    const float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
    if (x1 - x0 <= kSlack || y1 - y0 <= kSlack) return std::nullopt;
    return Rect::MinMax(x0, y0, x1, y1);
}

std::string PathOf(const GameObject& object, const GameObject& root) {
    std::string path = object.Name();
    for (const GameObject* at = object.Parent(); at && at != &root; at = at->Parent()) path = at->Name() + "/" + path;
    return path;
}

bool IsAncestor(const GameObject& maybeAncestor, const GameObject& object) {
    for (const GameObject* at = object.Parent(); at; at = at->Parent())
        if (at == &maybeAncestor) return true;
    return false;
}

// How an element stands on screen: its rectangle as masks clip it, or none when it is hidden.
struct Placed {
    GameObject* object = nullptr;
    Rect rect;
};

class Walker {
public:
    Walker(GameObject& root, engine::Vec2 screen) : root(root), screen(screen) {}

    void Walk() { Visit(root, Rect(-1e9f, -1e9f, 2e9f, 2e9f), 1.0f); }

    std::vector<Placed> interactive;
    std::vector<Placed> labels;
    std::vector<Placed> badges;
    std::vector<Placed> opaqueImages;
    std::set<std::string> names;

private:
    void Visit(GameObject& object, Rect clip, float alpha) {
        if (!object.ActiveInHierarchy()) return;
        names.insert(object.Name());
        if (auto* group = object.GetComponent<engine::CanvasGroup>(); group && group->IsEnabled()) alpha *= group->alpha;
        if (alpha <= 0.01f) return;
        engine::RectTransform* rt = engine::RectOf(object);
        std::optional<Rect> here;
        if (rt) {
            here = Intersect(rt->WorldRect(), clip);
            if (object.GetComponent<engine::RectMask2D>()) {
                if (!here) return;  // a mask with nothing inside shows nothing of its children
                clip = *here;
            }
        }
        if (here) {
            Placed placed{&object, *here};
            if (auto* s = object.GetComponent<engine::Selectable>(); s && s->IsEnabled() && s->IsInteractable())
                interactive.push_back(placed);
            if (auto* l = object.GetComponent<engine::Label>(); l && l->IsEnabled() && l->color.a * alpha > 0.05f)
                labels.push_back(placed);
            if (auto* image = object.GetComponent<engine::Image>();
                image && image->IsEnabled() && image->color.a * alpha >= 0.99f)
                opaqueImages.push_back({&object, rt->WorldRect()});
        }
        if (auto* badge = object.GetComponent<game::RedDot>(); badge && rt) badges.push_back({&object, rt->WorldRect()});
        for (GameObject* child : object.Children()) Visit(*child, clip, alpha);
    }

    GameObject& root;
    engine::Vec2 screen;
};

bool HasUnfilledPlaceholder(const std::string& text) {
    static const std::regex placeholder(R"(\{[0-9]+\})");
    return std::regex_search(text, placeholder);
}

// An element name shown as text: a word of the label's text that names an object of the
// window and looks like an identifier ("buttonQuest", "textName").
std::optional<std::string> ShownElementName(const std::string& text, const std::set<std::string>& names) {
    std::string word;
    auto check = [&]() -> std::optional<std::string> {
        if (word.size() >= 4 && names.count(word)) return word;
        return std::nullopt;
    };
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            word += c;
            continue;
        }
        if (auto found = check()) return found;
        word.clear();
    }
    return check();
}

}  // namespace

std::vector<LayoutProblem> CheckLayout(const game::IUIView& window, engine::Vec2 screen) {
    std::vector<LayoutProblem> problems;
    GameObject* root = window.PanelRoot();
    const std::string name = window.UIName();
    if (!root) {
        problems.push_back({name, "", "the window has no view"});
        return problems;
    }
    auto report = [&](const GameObject& at, std::string what) { problems.push_back({name, PathOf(at, *root), std::move(what)}); };

    Walker walker(*root, screen);
    walker.Walk();

    for (size_t i = 0; i < walker.interactive.size(); ++i) {
        const Placed& a = walker.interactive[i];
        const Rect& r = a.rect;
        if (r.XMin() < -kSlack || r.YMin() < -kSlack || r.XMax() > screen.x + kSlack || r.YMax() > screen.y + kSlack)
            report(*a.object, fmt::format("lies outside the {}×{} screen ({:.0f}, {:.0f}, {:.0f} × {:.0f})", screen.x, screen.y,
                                          r.x, r.y, r.width, r.height));
        for (size_t j = i + 1; j < walker.interactive.size(); ++j) {
            const Placed& b = walker.interactive[j];
            if (IsAncestor(*a.object, *b.object) || IsAncestor(*b.object, *a.object)) continue;
            if (Intersect(a.rect, b.rect)) report(*a.object, "overlaps " + PathOf(*b.object, *root));
        }
    }

    for (const Placed& p : walker.labels) {
        auto* label = p.object->GetComponent<engine::Label>();
        const std::string& text = label->Text();
        if (HasUnfilledPlaceholder(text)) report(*p.object, "shows an unfilled placeholder: \"" + text + "\"");
        if (auto shown = ShownElementName(text, walker.names)) report(*p.object, "shows the element name \"" + *shown + "\"");
        const bool caption = p.object->GetComponent<game::TextCaption>() != nullptr;
        const GameObject* parent = p.object->Parent();
        const bool buttonCaption = parent && parent->GetComponent<engine::Button>() && p.object->Name() == "Text";
        if ((caption || buttonCaption) && text.empty()) report(*p.object, "is an empty caption");
    }

    if (const game::UICtrlBase* ctrl = window.CtrlBase(); ctrl && ctrl->hideOtherScreenWhenThisOnTop) {
        const bool covered = std::any_of(walker.opaqueImages.begin(), walker.opaqueImages.end(), [&](const Placed& p) {
            return p.rect.XMin() <= kSlack && p.rect.YMin() <= kSlack && p.rect.XMax() >= screen.x - kSlack &&
                   p.rect.YMax() >= screen.y - kSlack;
        });
        if (!covered) {
            std::string seen;
            for (const Placed& p : walker.opaqueImages)
                if (p.rect.width * p.rect.height > screen.x * screen.y / 4)
                    seen += fmt::format(" {} ({:.0f}, {:.0f}, {:.0f} × {:.0f})", PathOf(*p.object, *root), p.rect.x, p.rect.y,
                                        p.rect.width, p.rect.height);
            report(*root, "is a full-screen window without an opaque background over the whole screen;" +
                              (seen.empty() ? std::string(" no large opaque image") : " the largest:" + seen));
        }
    }

    for (const Placed& badge : walker.badges) {
        const GameObject* owner = badge.object->Parent();
        while (owner && owner != root && !owner->GetComponent<engine::Selectable>()) owner = owner->Parent();
        if (!owner || owner == root) owner = badge.object->Parent();
        engine::RectTransform* ownerRect = owner ? engine::RectOf(*owner) : nullptr;
        if (!ownerRect) continue;
        const Rect o = ownerRect->WorldRect();
        const Rect& b = badge.rect;
        if (b.XMin() < o.XMin() - kSlack || b.YMin() < o.YMin() - kSlack || b.XMax() > o.XMax() + kSlack ||
            b.YMax() > o.YMax() + kSlack)
            report(*badge.object, "is a badge outside the element it marks (" + PathOf(*owner, *root) + ")");
    }
    return problems;
}

std::string Describe(const LayoutProblem& p) { return fmt::format("{}: {}: {}", p.window, p.element, p.what); }

}  // namespace gallery
