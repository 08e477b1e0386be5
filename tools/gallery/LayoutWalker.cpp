/*
 * Walks a window's object tree depth first, a parent before its children, and carries down the
 * clip rectangle of the masks and the alpha product of the canvas groups. An object that is still
 * visible is entered in the list of each kind it belongs to, so it may stand in several at once. A
 * running counter gives the drawing order, by which entries of different lists that carry it can
 * be compared.
 */
#include "tools/gallery/LayoutWalker.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "game/hero/HeroFigureContainer.h"
#include "game/ui/RedDot.h"
#include "game/ui/StateButtonGroup.h"
#include "game/ui/TabScrollView.h"

namespace gallery {

using engine::GameObject;
using engine::Rect;

std::optional<Rect> Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.XMin(), b.XMin()), y0 = std::max(a.YMin(), b.YMin());
    const float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
    // An overlap of up to kSlack in either direction counts as none: spans 0..100 and 99.5..200
    // share 0.5 and give nothing. Visit relies on this too, so an element of a pixel or less is
    // taken as not shown.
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

void LayoutWalker::Visit(GameObject& object, Rect clip, float alpha) {
    if (!object.ActiveInHierarchy()) return;
    names.insert(object.Name());
    if (auto* group = object.GetComponent<engine::CanvasGroup>(); group && group->IsEnabled()) alpha *= group->alpha;
    // Alpha multiplies down the tree: a group at 0.05 inside one at 0.1 gives 0.005, and the whole
    // branch is dropped.
    if (alpha <= 0.01f) return;
    engine::RectTransform* rt = engine::RectOf(object);
    std::optional<Rect> here;
    if (rt) {
        here = Intersect(rt->WorldRect(), clip);
        if (object.GetComponent<engine::RectMask2D>()) {
            if (!here) return;  // a mask with nothing inside shows nothing of its children
            // clip is this call's own copy, so the narrowing reaches the children but no sibling.
            clip = *here;
        }
    }
    if (here) {
        Placed placed{&object, *here, ++drawn, alpha};
        if (auto* s = object.GetComponent<engine::Selectable>(); s && s->IsEnabled() && s->IsInteractable())
            interactive.push_back(placed);
        if (auto* l = object.GetComponent<engine::Label>(); l && l->IsEnabled() && l->color.a * alpha > 0.05f)
            labels.push_back({&object, *here, placed.order, l->color.a * alpha});
        if (auto* image = object.GetComponent<engine::Image>(); image && image->IsEnabled()) {
            // The unclipped rectangle is needed to tell a panel by its size: cut by a mask, a
            // full-screen image would pass for a smaller one.
            const Rect world = rt->WorldRect();
            const float shown = image->color.a * alpha;
            if (shown >= 0.99f) opaqueImages.push_back({&object, world, placed.order, shown});
            // A panel reads as one at 90 % alpha and above.
            if (shown >= 0.9f && (world.width < screen.x - kSlack || world.height < screen.y - kSlack))
                panels.push_back({&object, world, placed.order, shown});
            if (shown > 0.01f) {
                images.push_back({&object, *here, placed.order, shown});
                if (object.Parent() && object.Parent()->GetComponent<game::RedDot>()) badgeDots.push_back(images.back());
            }
        }
        if (auto* scroll = object.GetComponent<engine::ScrollRect>(); scroll && scroll->IsEnabled() && scroll->content)
            scrollViews.push_back({&object, rt->WorldRect()});
        if (object.GetComponent<game::HeroFigureContainer>()) figureSlots.push_back({&object, rt->WorldRect()});
        if (object.GetComponent<game::StateButtonGroup>() || object.GetComponent<game::TabScrollView>())
            tabGroups.push_back(placed);
        if (auto* grid = object.GetComponent<engine::GridLayoutGroup>(); grid && grid->IsEnabled())
            layoutGroups.push_back({&object, rt->WorldRect()});
    }
    // Stands outside the test of `here`, so a badge is entered even when the masks hide it; its
    // order stays at the default 0.
    if (auto* badge = object.GetComponent<game::RedDot>(); badge && rt) badges.push_back({&object, rt->WorldRect()});
    for (GameObject* child : object.Children()) Visit(*child, clip, alpha);
}

}  // namespace gallery
