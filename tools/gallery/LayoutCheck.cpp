#include "tools/gallery/LayoutCheck.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <regex>
#include <set>

#include <fmt/format.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SkeletonGraphic.h"
#include "game/hero/HeroFigureContainer.h"
#include "game/ui/IUIView.h"
#include "game/ui/RedDot.h"
#include "game/ui/StateButtonGroup.h"
#include "game/ui/TabScrollView.h"
#include "game/ui/TextAutoLimit.h"
#include "game/ui/TextCaption.h"
#include "game/ui/TextSizeFitter.h"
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
    // Opaque images smaller than the screen: the panels elements stand on (unclipped rects).
    std::vector<Placed> panels;
    // Visible scroll views (unclipped rects).
    std::vector<Placed> scrollViews;
    std::vector<Placed> layoutGroups;
    // Hero figure slots (unclipped rects).
    std::vector<Placed> figureSlots;
    // Tab groups and tab wheels shown.
    std::vector<Placed> tabGroups;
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
            if (auto* image = object.GetComponent<engine::Image>(); image && image->IsEnabled()) {
                const Rect world = rt->WorldRect();
                const float shown = image->color.a * alpha;
                if (shown >= 0.99f) opaqueImages.push_back({&object, world});
                // A panel reads as one at its house alpha (0.97) and above.
                if (shown >= 0.9f && (world.width < screen.x - kSlack || world.height < screen.y - kSlack))
                    panels.push_back({&object, world});
            }
            if (auto* scroll = object.GetComponent<engine::ScrollRect>(); scroll && scroll->IsEnabled() && scroll->content)
                scrollViews.push_back({&object, rt->WorldRect()});
            if (object.GetComponent<game::HeroFigureContainer>()) figureSlots.push_back({&object, rt->WorldRect()});
            if (object.GetComponent<game::StateButtonGroup>() || object.GetComponent<game::TabScrollView>())
                tabGroups.push_back(placed);
            if (auto* grid = object.GetComponent<engine::GridLayoutGroup>(); grid && grid->IsEnabled())
                layoutGroups.push_back({&object, rt->WorldRect()});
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

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.XMin() >= outer.XMin() - kSlack && inner.YMin() >= outer.YMin() - kSlack && inner.XMax() <= outer.XMax() + kSlack &&
           inner.YMax() <= outer.YMax() + kSlack;
}

std::string Box(const Rect& r) { return fmt::format("({:.0f}, {:.0f}, {:.0f} × {:.0f})", r.x, r.y, r.width, r.height); }

// The nearest ancestor of `object` (below `root`) among `panels`, or null.
const Placed* NearestPanel(const GameObject& object, const GameObject& root, const std::vector<Placed>& panels) {
    for (const GameObject* at = object.Parent(); at && at != &root; at = at->Parent())
        for (const Placed& p : panels)
            if (p.object == at) return &p;
    return nullptr;
}

// Inside a list's content (its cells, laid out by the list), or a badge: the list and the
// badge rules hold those.
bool LaidOutByAList(const GameObject& object, const GameObject& root) {
    for (const GameObject* at = &object; at && at != &root; at = at->Parent()) {
        if (at->GetComponent<game::RedDot>()) return true;
        if (const GameObject* parent = at->Parent())
            if (auto* scroll = parent->GetComponent<engine::ScrollRect>(); scroll && scroll->content &&
                                                                           &scroll->content->GetGameObject() == at)
                return true;
    }
    return false;
}

// A popup's close button: a button captioned with the cross.
bool IsCloseButton(const GameObject& object) {
    if (!object.GetComponent<engine::Button>()) return false;
    for (const GameObject* child : object.Children())
        if (auto* label = child->GetComponent<engine::Label>(); label && label->Text() == "×") return true;
    return false;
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

    // A grid's rows fit across its viewport. A list lays each row out centred across its
    // content from the row's first cell, so the first cells tell what a full row needs; a
    // wider row runs past both sides of the viewport. A grid layout group needs its columns
    // (or rows) of cells with their gaps and padding.
    for (const Placed& view : walker.scrollViews) {
        auto* scroll = view.object->GetComponent<engine::ScrollRect>();
        engine::RectTransform* port = scroll->viewport ? scroll->viewport.Get() : engine::RectOf(*view.object);
        engine::RectTransform* content = scroll->content.Get();
        if (!port || !content || scroll->vertical == scroll->horizontal) continue;
        const Rect v = port->WorldRect();
        const Rect whole = content->WorldRect();
        float need = 0;
        std::vector<std::pair<const GameObject*, Rect>> cells;
        for (const GameObject* cell : content->GetGameObject().Children()) {
            engine::RectTransform* rt = cell->ActiveInHierarchy() ? engine::RectOf(*cell) : nullptr;
            if (!rt) continue;
            const Rect c = rt->WorldRect();
            cells.emplace_back(cell, c);
            need = std::max(need, scroll->vertical ? 2 * (whole.x + whole.width / 2 - c.XMin()) : 2 * (c.YMax() - (whole.y + whole.height / 2)));
        }
        const float have = scroll->vertical ? v.width : v.height;
        if (!cells.empty() && need > have + 2 * kSlack)
            report(*view.object, fmt::format("its rows need {:.0f} across, its viewport is {:.0f} {}", need, have,
                                             scroll->vertical ? "wide" : "high"));
        // A list's cells lie across its viewport: only the scroll axis may cut them.
        for (const auto& [cell, c] : cells) {
            const bool cutAcross = scroll->vertical ? c.XMin() < v.XMin() - kSlack || c.XMax() > v.XMax() + kSlack
                                                    : c.YMin() < v.YMin() - kSlack || c.YMax() > v.YMax() + kSlack;
            if (cutAcross) report(*cell, fmt::format("is a list cell {} cut across by its list's viewport {}", Box(c), Box(v)));
        }
    }
    for (const Placed& p : walker.layoutGroups) {
        auto* grid = p.object->GetComponent<engine::GridLayoutGroup>();
        engine::RectTransform* rt = engine::RectOf(*p.object);
        if (!grid || !rt || grid->constraint == engine::GridConstraint::Flexible) continue;
        const bool columns = grid->constraint == engine::GridConstraint::FixedColumnCount;
        int active = 0;
        for (const GameObject* child : p.object->Children()) active += child->ActiveSelf() ? 1 : 0;
        const int across = std::min(std::max(1, grid->constraintCount), std::max(active, 1));
        const float need = columns ? across * grid->cellSize.x + (across - 1) * grid->spacing.x + grid->padding.Horizontal()
                                   : across * grid->cellSize.y + (across - 1) * grid->spacing.y + grid->padding.Vertical();
        const float have = columns ? rt->Size().x : rt->Size().y;
        if (need > have + kSlack)
            report(*p.object, fmt::format("its {} {} of cells need {:.0f}, it is {:.0f}", across, columns ? "columns" : "rows", need, have));
    }

    // A label's text fits its rectangle at its font size (no cut), unless the label shortens
    // its text itself (an ellipsis asked for) or fits its rectangle to the text.
    for (const Placed& p : walker.labels) {
        auto* label = p.object->GetComponent<engine::Label>();
        engine::RectTransform* rt = engine::RectOf(*p.object);
        if (!rt || label->VisibleText().empty() || p.object->GetComponent<game::TextAutoLimit>() ||
            p.object->GetComponent<game::TextSizeFitter>())
            continue;
        const engine::Vec2 size = rt->Size();
        if (label->horizontalOverflow == engine::HorizontalWrapMode::Overflow) {
            const float width = label->PreferredWidth();
            if (width > size.x + kSlack)
                report(*p.object, fmt::format("its text \"{}\" is {:.0f} wide at size {:.0f}, its rectangle {:.0f}", label->VisibleText(),
                                              width, label->fontSize, size.x));
        } else {
            const float height = label->GetPreferredSize(size.x).y;
            if (height > size.y * 1.05f + kSlack)
                report(*p.object, fmt::format("its text \"{}\" wraps to {:.0f} high at size {:.0f}, its rectangle {:.0f}",
                                              label->VisibleText(), height, label->fontSize, size.y));
        }
    }

    // Each element on a panel lies within it; a popup's close button sits at its panel's
    // upper right corner.
    for (const auto* group : {&walker.labels, &walker.interactive}) {
        for (const Placed& p : *group) {
            if (LaidOutByAList(*p.object, *root)) continue;
            const Placed* panel = NearestPanel(*p.object, *root, walker.panels);
            if (panel && !Inside(p.rect, panel->rect))
                report(*p.object, fmt::format("runs out of its panel {} {}: {}", PathOf(*panel->object, *root), Box(panel->rect), Box(p.rect)));
        }
    }
    for (const Placed& p : walker.interactive) {
        if (!IsCloseButton(*p.object) || LaidOutByAList(*p.object, *root)) continue;
        const Placed* on = nullptr;
        for (const Placed& panel : walker.panels)
            if (panel.object != p.object && !IsAncestor(*p.object, *panel.object) && Inside(p.rect, panel.rect) &&
                (!on || panel.rect.width * panel.rect.height < on->rect.width * on->rect.height))
                on = &panel;
        if (!on) {
            report(*p.object, "is a close button on no panel " + Box(p.rect));
            continue;
        }
        const float reach = std::max(p.rect.width, p.rect.height);
        if (on->rect.XMax() - p.rect.XMax() > reach || on->rect.YMax() - p.rect.YMax() > reach)
            report(*p.object, fmt::format("is a close button away from the upper right corner of its panel {} {}",
                                          PathOf(*on->object, *root), Box(on->rect)));
    }

    // A group of tabs shows which of them is chosen: one of its shown tabs looks selected
    // (a group that may stand with none, a filter, excepted), and a tab wheel has a selection.
    for (const Placed& p : walker.tabGroups) {
        if (auto* group = p.object->GetComponent<game::StateButtonGroup>(); group && !group->allowUnselect) {
            bool shown = false, selected = false;
            for (const auto& ref : group->stateButtons) {
                const game::StateButton* tab = ref.Get();
                if (!tab || !tab->GetGameObject().ActiveInHierarchy()) continue;
                shown = true;
                selected = selected || tab->Selected();
            }
            if (shown && !selected) report(*p.object, "is a tab group with no tab selected");
        }
        if (auto* wheel = p.object->GetComponent<game::TabScrollView>(); wheel && wheel->ItemCount() > 0 && wheel->Context &&
                                                                        wheel->Context->SelectedIndex < 0)
            report(*p.object, "is a tab wheel with no tab selected");
    }

    // A hero's figure takes the place its slot gives it: no picture of it reaches past the slot.
    for (const Placed& slot : walker.figureSlots) {
        for (engine::Graphic* graphic : slot.object->GetComponentsInChildren<engine::Graphic>()) {
            const bool picture = dynamic_cast<engine::Image*>(graphic) || dynamic_cast<engine::SkeletonGraphic*>(graphic);
            engine::RectTransform* rt = engine::RectOf(*graphic);
            if (!picture || !rt || !graphic->IsEnabled() || graphic->color.a <= 0.01f) continue;
            const Rect r = rt->WorldRect();
            if (!Inside(r, slot.rect))
                report(graphic->GetGameObject(), fmt::format("is a figure's picture {} past its slot {} {}", Box(r),
                                                             PathOf(*slot.object, *root), Box(slot.rect)));
        }
    }
    return problems;
}

std::string Describe(const LayoutProblem& p) { return fmt::format("{}: {}: {}", p.window, p.element, p.what); }

}  // namespace gallery
