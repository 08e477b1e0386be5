#include "tools/gallery/LayoutCheck.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <regex>
#include <set>

#include <fmt/format.h>

#include "engine/assets/Assets.h"
#include "engine/assets/StandIn.h"
#include "engine/scene/GameObject.h"
#include "engine/text/TextMeasurer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SkeletonGraphic.h"
#include "game/campaign/UIGuide.h"
#include "game/config/PropError.h"
#include "game/core/StringUtils.h"
#include "game/ui/IUIView.h"
#include "game/ui/RedDot.h"
#include "game/ui/ResourceBar.h"
#include "game/ui/StateButton.h"
#include "game/ui/StateButtonGroup.h"
#include "game/ui/TabScrollView.h"
#include "game/ui/TextAutoLimit.h"
#include "game/ui/TextCaption.h"
#include "game/ui/TextSizeFitter.h"
#include "game/ui/UICtrlBase.h"
#include "game/ui/UIManager.h"
#include "tools/gallery/LayoutWalker.h"

namespace gallery {

namespace {

using engine::GameObject;
using engine::Rect;

// The pitch at which two lines of text read apart, in font sizes.
constexpr float kReadLinePitch = 1.2f;
// A share of the smaller of two texts that one printed over the other may take (their boxes
// are a line high, and neighbouring lines may touch).
constexpr float kTextOverlapShare = 0.1f;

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

// Reference units to screen pixels of the element's canvas (1 where it has no size).
float ScaleOf(const engine::RectTransform& rt) {
    const float local = rt.Size().x;
    return local > 0 ? rt.WorldRect().width / local : 1.0f;
}

// Where a visible label's text stands: its laid-out lines placed in its rectangle by its
// alignment (cut to the rectangle's height, as the label truncates).
std::optional<Rect> TextBox(const GameObject& object) {
    auto* label = object.GetComponent<engine::Label>();
    engine::RectTransform* rt = engine::RectOf(object);
    if (!label || !rt || label->VisibleText().empty()) return std::nullopt;
    const Rect r = rt->WorldRect();
    const float scale = ScaleOf(*rt);
    const engine::TextLayout layout = label->CurrentLayout();
    const float w = std::min(layout.width * scale, r.width), h = std::min(layout.height * scale, r.height);
    if (w <= 0 || h <= 0) return std::nullopt;
    return Rect(r.x + (r.width - w) * engine::AnchorFractionX(label->alignment), r.y + (r.height - h) * engine::AnchorFractionY(label->alignment), w, h);
}

// The stand-in picture an image draws, when it has one.
const engine::StandInArt* StandInOf(const GameObject& object) {
    auto* image = object.GetComponent<engine::Image>();
    const auto& sprite = image ? image->GetSprite() : nullptr;
    return sprite && sprite->standIn ? sprite->standIn.get() : nullptr;
}

// The rectangle an image draws its picture in: its own, or the largest part of it with the
// picture's shape where it keeps that.
Rect PictureRect(const GameObject& object, const Rect& world) {
    auto* image = object.GetComponent<engine::Image>();
    const auto& sprite = image ? image->GetSprite() : nullptr;
    if (!image || !image->preserveAspect || !sprite || sprite->width <= 0 || sprite->height <= 0 || world.width <= 0 || world.height <= 0)
        return world;
    // Kept to the picture's shape the way the image draws it: placed by the rectangle's pivot.
    const float aspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
    const engine::Vec2 pivot = engine::RectOf(object)->Pivot();
    if (world.width / world.height > aspect) {
        const float w = world.height * aspect;
        return Rect(world.x + (world.width - w) * pivot.x, world.y, w, world.height);
    }
    const float h = world.width / aspect;
    return Rect(world.x, world.y + (world.height - h) * pivot.y, world.width, h);
}

// A picture's mark: the glyph its stand-in draws (a hero's name glyph, an item's, an element's),
// as the renderer places it: its height a share of the centred square's side, shrunk to fit
// the slot's width. `ink` is the box its strokes fill (nine tenths of the glyph's em square).
struct Mark {
    std::string glyph;
    float size = 0;
    Rect ink;
};
std::optional<Mark> MarkOf(const GameObject& object, const Rect& world) {
    const engine::StandInArt* art = StandInOf(object);
    if (!art || art->glyph.empty()) return std::nullopt;
    const Rect slot = PictureRect(object, world);
    const float side = std::min(slot.width, slot.height);
    float size = art->glyphSize * side;
    const float ems = engine::TextMeasurer().MeasureWidth(art->glyph, 1);
    float width = size * ems;
    if (width > slot.width * 0.92f && width > 0) {
        size *= slot.width * 0.92f / width;
        width = slot.width * 0.92f;
    }
    if (size <= 0) return std::nullopt;
    const engine::Vec2 centre{slot.x + slot.width / 2 + art->glyphAt.x * side, slot.y + slot.height / 2 + art->glyphAt.y * side};
    const float inkW = width * 0.9f, inkH = size * 0.9f;
    return Mark{art->glyph, size, Rect(centre.x - inkW / 2, centre.y - inkH / 2, inkW, inkH)};
}

float Area(const Rect& r) { return std::max(0.0f, r.width) * std::max(0.0f, r.height); }

// The caption of a button: the text of its own caption label.
std::string CaptionOf(const GameObject& button) {
    for (const GameObject* child : button.Children())
        if (auto* label = child->GetComponent<engine::Label>(); label && child->ActiveInHierarchy() && child->Name() == "Text")
            return label->VisibleText();
    return {};
}

// The windows drawn under `window` now: shown (their canvases on) and sorted below it.
std::vector<game::UICtrlBase*> WindowsBelow(const game::IUIView& window) {
    std::vector<game::UICtrlBase*> below;
    const game::UICtrlBase* self = window.CtrlBase();
    const engine::Canvas* own = self ? self->ctrlCanvas.Get() : nullptr;
    if (!own || !game::UIManager::HasInstance()) return below;
    for (GameObject* child : game::UIManager::Instance().GetGameObject().Children()) {
        auto* ctrl = child->GetComponent<game::UICtrlBase>();
        const engine::Canvas* canvas = ctrl ? ctrl->ctrlCanvas.Get() : nullptr;
        if (!ctrl || ctrl == self || !canvas || !canvas->IsEnabled() || !child->ActiveInHierarchy()) continue;
        if (canvas->sortingOrder < own->sortingOrder) below.push_back(ctrl);
    }
    return below;
}

// The first shown text, picture or control of list cell `cell` (at `r`) that reaches past the
// cell, and where; none when all lie within it. A badge may stand at its element's corner.
std::optional<std::string> PastItsCell(const GameObject& cell, const Rect& r, const LayoutWalker& walker) {
    auto inCell = [&](const Placed& p) {
        if (!IsAncestor(cell, *p.object)) return false;
        for (const GameObject* at = p.object; at && at != &cell; at = at->Parent())
            if (at->GetComponent<game::RedDot>()) return false;
        return true;
    };
    for (const Placed& p : walker.labels)
        if (inCell(p))
            if (auto text = TextBox(*p.object); text && !Inside(*text, r))
                return fmt::format("text \"{}\" of {} {} runs past it", p.object->GetComponent<engine::Label>()->VisibleText(),
                                   PathOf(*p.object, cell), Box(*text));
    // A plain image (a frame or a glow drawn around the cell) may reach past it; a picture may not.
    auto plain = [](const Placed& p) {
        auto* image = p.object->GetComponent<engine::Image>();
        return image && !image->GetSprite() && !p.object->GetComponent<engine::Selectable>();
    };
    for (const auto* group : {&walker.images, &walker.interactive})
        for (const Placed& p : *group)
            if (inCell(p) && !plain(p))
                if (engine::RectTransform* rt = engine::RectOf(*p.object); rt && !Inside(rt->WorldRect(), r))
                    return fmt::format("{} {} runs past it", PathOf(*p.object, cell), Box(rt->WorldRect()));
    return std::nullopt;
}

// What the tutorial's box (its bubble as drawn) covers of what the guide points at: the
// highlight (its circle, else its first hole), and the texts of the element under the
// highlight's middle (the topmost control of the topmost window below there) and of the panel
// or list cell that holds it.
std::vector<std::pair<const GameObject*, std::string>> GuideBoxOver(const game::UIGuide& guide, engine::Vec2 screen) {
    std::vector<std::pair<const GameObject*, std::string>> found;
    const game::UIGuideCtrl& view = *guide.Ctrl();
    if (!view.explain || !view.explain->GetGameObject().ActiveInHierarchy()) return found;
    Rect box = view.explain->WorldRect();
    for (const engine::Image* image : view.explain->GetGameObject().GetComponentsInChildren<engine::Image>())
        if (image->GetGameObject().ActiveInHierarchy())
            if (engine::RectTransform* rt = engine::RectOf(image->GetGameObject())) {
                const Rect r = rt->WorldRect();
                box = Rect::MinMax(std::min(box.XMin(), r.XMin()), std::min(box.YMin(), r.YMin()), std::max(box.XMax(), r.XMax()),
                                   std::max(box.YMax(), r.YMax()));
            }
    std::optional<Rect> pointed;
    if (view.circle && view.circle->GetGameObject().ActiveInHierarchy()) pointed = view.circle->WorldRect();
    for (const auto& hole : guide.masks)
        if (!pointed && hole) pointed = hole->WorldRect();
    if (!pointed) return found;
    const GameObject& boxObject = view.explain->GetGameObject();
    if (Intersect(box, *pointed))
        found.emplace_back(&boxObject, fmt::format("is the guide's box {} over what it points at {}", Box(box), Box(*pointed)));
    const engine::Vec2 middle{pointed->x + pointed->width / 2, pointed->y + pointed->height / 2};
    const game::UICtrlBase* on = nullptr;
    for (game::UICtrlBase* below : WindowsBelow(guide)) {
        LayoutWalker walk(below->GetGameObject(), screen);
        walk.Walk();
        const bool holds = std::any_of(walk.interactive.begin(), walk.interactive.end(), [&](const Placed& p) { return p.rect.Contains(middle); });
        if (holds && (!on || below->ctrlCanvas->sortingOrder > on->ctrlCanvas->sortingOrder)) on = below;
    }
    if (!on) return found;
    LayoutWalker walk(on->GetGameObject(), screen);
    walk.Walk();
    // The element pointed at, and what holds its texts: its nearest panel or list cell.
    const Placed* element = nullptr;
    for (const Placed& p : walk.interactive)
        if (p.rect.Contains(middle) && (!element || p.order > element->order)) element = &p;
    if (!element) return found;
    const GameObject* holder = element->object;
    for (const GameObject* at = element->object->Parent(); at && at != &on->GetGameObject(); at = at->Parent()) {
        const bool panel = std::any_of(walk.panels.begin(), walk.panels.end(), [&](const Placed& q) { return q.object == at; });
        const GameObject* up = at->Parent();
        auto* scroll = up && up->Parent() ? up->Parent()->GetComponent<engine::ScrollRect>() : nullptr;
        const bool cell = scroll && scroll->content && &scroll->content->GetGameObject() == up;
        if (panel || cell) {
            holder = at;
            break;
        }
    }
    for (const Placed& p : walk.labels)
        if (auto text = TextBox(*p.object); text && (p.object == holder || IsAncestor(*holder, *p.object)))
            if (auto seen = Intersect(*text, p.rect); seen && Intersect(*seen, box))
                found.emplace_back(&boxObject, fmt::format("is the guide's box {} over the text \"{}\" of {}/{}", Box(box),
                                                           p.object->GetComponent<engine::Label>()->VisibleText(),
                                                           on->GetGameObject().Name(), PathOf(*p.object, on->GetGameObject())));
    return found;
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

    LayoutWalker walker(*root, screen);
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
            // A field lower than two lines read apart holds one line: a wrap there pushes a
            // part of the text (an amount's unit) out of it or over it. A label sized to its
            // wrapped text is no such field.
            const engine::TextLayout layout = label->CurrentLayout();
            const auto wraps = std::count_if(layout.lines.begin(), layout.lines.end(), [](const auto& line) { return line.wrapped; });
            if (height > size.y * 1.05f + kSlack)
                report(*p.object, fmt::format("its text \"{}\" wraps to {:.0f} high at size {:.0f}, its rectangle {:.0f}",
                                              label->VisibleText(), height, label->fontSize, size.y));
            else if (wraps > 0 && std::fabs(height - size.y) > kSlack &&
                     size.y < 2 * kReadLinePitch * label->fontSize * label->lineSpacing - kSlack)
                report(*p.object, fmt::format("is a one-line field ({:.0f} high at size {:.0f}) whose text \"{}\" wraps onto {} lines",
                                              size.y, label->fontSize, label->VisibleText(), wraps + 1));
        }
    }

    for (const Placed& p : walker.labels)
        if (auto broken = LineBreakProblem(*p.object->GetComponent<engine::Label>())) report(*p.object, *broken);

    // A resource bar's amount holds the widest amount it may come to show, four figures with a
    // point and a unit, on one line, whatever the account holds now.
    for (const game::ResourceBar* bar : root->GetComponentsInChildren<game::ResourceBar>()) {
        const engine::Label* amount = bar->textNum;
        engine::RectTransform* rt = amount ? engine::RectOf(amount->GetGameObject()) : nullptr;
        if (!rt || !amount->GetGameObject().ActiveInHierarchy()) continue;
        for (const int64_t most : {int64_t{99990}, int64_t{99'990'000}, int64_t{999'900'000'000}}) {
            const std::string shown = game::StringUtils::GetShowedNumber(most);
            const float width = engine::TextMeasurer().MeasureWidth(shown, amount->fontSize);
            if (width > rt->Size().x + kSlack) {
                report(amount->GetGameObject(), fmt::format("is an amount field {:.0f} wide that cannot hold \"{}\" ({:.0f} wide at size {:.0f}) on one line",
                                                            rt->Size().x, shown, width, amount->fontSize));
                break;
            }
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

    const float units = engine::RectOf(*root) ? ScaleOf(*engine::RectOf(*root)) : 1.0f;
    const bool fullScreen = window.CtrlBase() && window.CtrlBase()->hideOtherScreenWhenThisOnTop;
    auto coversScreen = [&](const Rect& r) {
        return r.XMin() <= kSlack && r.YMin() <= kSlack && r.XMax() >= screen.x - kSlack && r.YMax() >= screen.y - kSlack;
    };

    // Every picture says what it shows: none is the catalogue's plain panel, drawn for an
    // address that names nothing known.
    for (const Placed& p : walker.images) {
        auto* image = p.object->GetComponent<engine::Image>();
        // The catalogue's own panel for an address no stand-in maker knows says only "picture".
        if (const auto& sprite = image->GetSprite();
            sprite && sprite->placeholder && (!sprite->standIn || sprite->standIn->says == "picture " + sprite->name))
            report(*p.object, "draws a plain panel: " + sprite->address + " names nothing known");
    }

    // A panel is opaque: a translucent one (an image under texts or controls drawn at 30 to
    // 99 % alpha) lets show through what lies under it, the window below or the window's own
    // texts and controls.
    for (const Placed& p : walker.images) {
        if (p.alpha < 0.8f || p.alpha >= 0.99f || coversScreen(p.rect) || p.object->GetComponent<engine::Selectable>()) continue;
        auto holds = [&](const std::vector<Placed>& group) {
            return std::any_of(group.begin(), group.end(), [&](const Placed& q) { return IsAncestor(*p.object, *q.object); });
        };
        if (!holds(walker.labels) && !holds(walker.interactive)) continue;
        const Placed* under = nullptr;
        for (const auto* group : {&walker.labels, &walker.interactive})
            for (const Placed& q : *group)
                // A control the panel lies on whole is its ground, not something under it.
                if (!under && q.order < p.order && !IsAncestor(*q.object, *p.object) && Intersect(q.rect, p.rect) &&
                    !(group == &walker.interactive && Inside(p.rect, q.rect)))
                    under = &q;
        const bool onOpaque = fullScreen || std::any_of(walker.opaqueImages.begin(), walker.opaqueImages.end(), [&](const Placed& q) {
                                  return q.order < p.order && Inside(p.rect, q.rect);
                              });
        if (under)
            report(*p.object, fmt::format("is a translucent panel (alpha {:.2f}) over {}", p.alpha, PathOf(*under->object, *root)));
        else if (!onOpaque)
            report(*p.object, fmt::format("is a translucent panel (alpha {:.2f}) over the window below", p.alpha));
    }

    // A picture's mark (the glyph that says what it shows) is readable: at least the small
    // print's 28 units high, and not covered by an image or a text drawn over it.
    constexpr float kCoveredShare = 0.2f;
    for (const Placed& p : walker.images) {
        std::optional<Mark> mark = MarkOf(*p.object, engine::RectOf(*p.object)->WorldRect());
        if (!mark || p.alpha < 0.5f) continue;
        // Only what of the mark the masks leave in sight can be covered.
        const std::optional<Rect> seen = Intersect(mark->ink, p.rect);
        if (!seen) continue;
        mark->ink = *seen;
        if (mark->size < 28 * units - kSlack)
            report(*p.object, fmt::format("its mark \"{}\" is {:.0f} units high, too small to read", mark->glyph, mark->size / units));
        // What covers it is a plain image drawn over it (a strip, a tag, a button's face): a
        // picture over a picture is the art's own layering, a badge's dot sits at a corner, and
        // a shade drawn over the whole mark dims it without cutting it.
        for (const Placed& q : walker.images) {
            if (q.order <= p.order || q.alpha < 0.3f || IsAncestor(*q.object, *p.object) || coversScreen(q.rect)) continue;
            if (q.object->GetComponent<engine::Image>()->GetSprite()) continue;
            if (std::find_if(walker.badgeDots.begin(), walker.badgeDots.end(), [&](const Placed& d) { return d.object == q.object; }) !=
                walker.badgeDots.end())
                continue;
            const std::optional<Rect> over = Intersect(q.rect, mark->ink);
            const float share = over ? Area(*over) / Area(mark->ink) : 0;
            if (share > kCoveredShare && (q.alpha >= 0.9f || share < 0.9f))
                report(*q.object, fmt::format("covers the mark \"{}\" of {}", mark->glyph, PathOf(*p.object, *root)));
        }
        for (const Placed& q : walker.labels) {
            if (q.order <= p.order) continue;
            if (auto text = TextBox(*q.object))
                if (auto over = Intersect(*text, mark->ink); over && Area(*over) > kCoveredShare * Area(mark->ink))
                    report(*q.object, fmt::format("its text is printed over the mark \"{}\" of {}", mark->glyph, PathOf(*p.object, *root)));
        }
    }

    // A badge's dot covers no text.
    for (const Placed& dot : walker.badgeDots)
        for (const Placed& q : walker.labels) {
            if (IsAncestor(*dot.object->Parent(), *q.object)) continue;
            if (auto text = TextBox(*q.object); text && Intersect(*text, dot.rect))
                report(*dot.object->Parent(), "is a badge over the text of " + PathOf(*q.object, *root));
        }

    // Two texts read apart: no shown label's text is printed over another's (a name over the
    // caption of its lock).
    for (size_t i = 0; i < walker.labels.size(); ++i) {
        const Placed& a = walker.labels[i];
        const std::optional<Rect> boxA = TextBox(*a.object);
        const std::optional<Rect> seenA = boxA ? Intersect(*boxA, a.rect) : std::nullopt;
        if (!seenA) continue;
        for (size_t j = i + 1; j < walker.labels.size(); ++j) {
            const Placed& b = walker.labels[j];
            if (IsAncestor(*a.object, *b.object) || IsAncestor(*b.object, *a.object)) continue;
            const std::optional<Rect> boxB = TextBox(*b.object);
            const std::optional<Rect> seenB = boxB ? Intersect(*boxB, b.rect) : std::nullopt;
            const std::optional<Rect> over = seenB ? Intersect(*seenA, *seenB) : std::nullopt;
            if (over && Area(*over) > kTextOverlapShare * std::min(Area(*seenA), Area(*seenB)))
                report(*b.object, fmt::format("its text \"{}\" is printed over the text \"{}\" of {}",
                                              b.object->GetComponent<engine::Label>()->VisibleText(),
                                              a.object->GetComponent<engine::Label>()->VisibleText(), PathOf(*a.object, *root)));
        }
    }

    // A list can be scrolled to each of its cells: every cell lies within its content (or,
    // when the content is shorter than the viewport, within the viewport) along the scroll axis.
    for (const Placed& view : walker.scrollViews) {
        auto* scroll = view.object->GetComponent<engine::ScrollRect>();
        engine::RectTransform* port = scroll->viewport ? scroll->viewport.Get() : engine::RectOf(*view.object);
        engine::RectTransform* content = scroll->content.Get();
        if (!port || !content || scroll->vertical == scroll->horizontal) continue;
        const Rect v = port->WorldRect(), c = content->WorldRect();
        for (const GameObject* cell : content->GetGameObject().Children()) {
            engine::RectTransform* rt = cell->ActiveInHierarchy() ? engine::RectOf(*cell) : nullptr;
            if (!rt) continue;
            const Rect r = rt->WorldRect();
            auto within = [&](const Rect& o) {
                return scroll->vertical ? r.YMin() >= o.YMin() - kSlack && r.YMax() <= o.YMax() + kSlack
                                        : r.XMin() >= o.XMin() - kSlack && r.XMax() <= o.XMax() + kSlack;
            };
            if (!within(c) && !within(v))
                report(*cell, fmt::format("is a list cell {} past the end of its list's content {}: no scroll shows it whole", Box(r), Box(c)));
            // The content's own ground (a map's picture under its spots) is no cell.
            if (std::fabs(r.width - c.width) <= kSlack && std::fabs(r.height - c.height) <= kSlack) continue;
            // Nor may a cell be longer than the viewport, which then never shows it whole.
            if (scroll->vertical ? r.height > v.height + kSlack : r.width > v.width + kSlack)
                report(*cell, fmt::format("is a list cell {} longer than its list's viewport {}: no scroll shows it whole", Box(r), Box(v)));
            // What a cell shows lies within the cell: the list cuts it, or the next cell covers it.
            if (const std::optional<std::string> out = PastItsCell(*cell, r, walker))
                report(*cell, "is a list cell " + Box(r) + " whose " + *out);
        }
    }

    // A caption says one thing once: no two shown buttons outside lists bear the same caption.
    {
        std::map<std::string, const GameObject*> captions;
        // Tabs are exempt (an "all" tab in each filter group), and so are buttons of one name
        // (the add button of each currency, the same button on each of three podiums).
        for (const Placed& p : walker.interactive) {
            if (!p.object->GetComponent<engine::Button>() || LaidOutByAList(*p.object, *root)) continue;
            if (auto* tab = p.object->GetComponent<game::StateButton>(); tab && (tab->toggle || tab->Group())) continue;
            const std::string caption = CaptionOf(*p.object);
            if (caption.empty() || caption == "×") continue;
            if (auto [at, fresh] = captions.emplace(caption, p.object); !fresh && at->second->Name() != p.object->Name())
                report(*p.object, fmt::format("bears the caption \"{}\" of {} again", caption, PathOf(*at->second, *root)));
        }
    }

    // A window without a mask over another (a toast, a strip) leaves the controls of the
    // windows below free: none of its own controls or opaque panels lies over one of them.
    const bool masked = std::any_of(walker.images.begin(), walker.images.end(), [&](const Placed& p) {
        auto* image = p.object->GetComponent<engine::Image>();
        return image->raycastTarget && coversScreen(p.rect);
    });
    if (!masked && !fullScreen) {
        std::vector<const Placed*> mine;
        for (const Placed& p : walker.interactive) mine.push_back(&p);
        for (const Placed& p : walker.images)
            if (p.alpha >= 0.9f && p.object->GetComponent<engine::Image>()->raycastTarget) mine.push_back(&p);
        // A page drawn over another window (the main screen's own pages) hides what its opaque
        // backdrop covers; only what it leaves in sight counts.
        auto hidden = [&](const Rect& r) {
            return std::any_of(walker.opaqueImages.begin(), walker.opaqueImages.end(),
                               [&](const Placed& q) { return Area(q.rect) >= screen.x * screen.y / 2 && Inside(r, q.rect); });
        };
        for (game::UICtrlBase* other : WindowsBelow(window)) {
            LayoutWalker below(other->GetGameObject(), screen);
            below.Walk();
            for (const Placed& control : below.interactive) {
                if (hidden(control.rect)) continue;
                for (const Placed* p : mine)
                    if (Intersect(p->rect, control.rect)) {
                        report(*p->object, "lies over " + other->GetGameObject().Name() + "/" +
                                               PathOf(*control.object, other->GetGameObject()) + " of the window below");
                        break;
                    }
            }
        }
    }

    // The guide's box explains what it points at without covering it: it lies over neither the
    // highlight nor a text of the element pointed at and of the panel or cell that holds it.
    if (const auto* guide = dynamic_cast<const game::UIGuide*>(&window); guide && guide->Ctrl())
        for (const auto& [what, where] : GuideBoxOver(*guide, screen)) report(*what, where);

    // A slider's track shows against what it lies on, past the knob as well as under the fill.
    for (const Placed& p : walker.interactive) {
        auto* slider = p.object->GetComponent<engine::Slider>();
        if (!slider || !slider->fillRect) continue;
        const Placed* track = nullptr;
        for (const GameObject* at = slider->fillRect->GetGameObject().Parent(); at && at != p.object && !track; at = at->Parent())
            for (const Placed& q : walker.images)
                if (q.object == at) track = &q;
        if (!track) continue;
        const Placed* behind = nullptr;
        for (const Placed& q : walker.opaqueImages)
            if (q.order < track->order && Inside(track->rect, q.rect) && (!behind || q.order > behind->order)) behind = &q;
        if (!behind) continue;
        auto luma = [](engine::Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
        const engine::Color a = track->object->GetComponent<engine::Image>()->color, b = behind->object->GetComponent<engine::Image>()->color;
        if (std::fabs(luma(a) - luma(b)) < 0.1f)
            report(*track->object, "is a slider's track that does not show against " + PathOf(*behind->object, *root));
    }
    return problems;
}

std::vector<LayoutProblem> CheckShownMessages(const std::string& pictured, engine::Vec2 screen) {
    std::vector<LayoutProblem> problems;
    if (!game::UIManager::HasInstance()) return problems;
    std::set<std::string> errors;
    for (const auto& [id, row] : game::PropError::GetData())
        if (row && !row->text.empty()) errors.insert(row->text);
    for (GameObject* child : game::UIManager::Instance().GetGameObject().Children()) {
        auto* ctrl = child->GetComponent<game::UICtrlBase>();
        const engine::Canvas* canvas = ctrl ? ctrl->ctrlCanvas.Get() : nullptr;
        // What the pictured window shows is its picture's staging (a notice's own picture).
        if (!ctrl || !canvas || !canvas->IsEnabled() || !child->ActiveInHierarchy() || child->Name() == pictured) continue;
        LayoutWalker walker(*child, screen);
        walker.Walk();
        for (const Placed& p : walker.labels) {
            const std::string text = p.object->GetComponent<engine::Label>()->VisibleText();
            if (errors.count(text))
                problems.push_back({child->Name(), PathOf(*p.object, *child), "shows the error \"" + text + "\""});
            else if (HasUnfilledPlaceholder(text))
                problems.push_back({child->Name(), PathOf(*p.object, *child), "shows an unfilled placeholder: \"" + text + "\""});
        }
    }
    return problems;
}

std::string Describe(const LayoutProblem& p) { return fmt::format("{}: {}: {}", p.window, p.element, p.what); }

}  // namespace gallery
