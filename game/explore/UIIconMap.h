#pragma once
// The base of the explore windows that are a scrollable picture of entry icons (the hub, the
// training map, the dungeon map): the icons by key, centring on one, and the tutorial's
// highlight of an icon. The view component has a `scrollRect`; an icon has a `maskRect` and
// its key in the string member `Key`.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/explore/FeatureGateView.h"
#include "game/ui/UIBase.h"

namespace game {

template <class Ctrl, class Icon, auto Key>
class UIIconMap : public UIBase<Ctrl> {
public:
    // Every icon under the view, in child order.
    std::vector<Icon*> Icons() const { return IconsUnder<Icon>(this->ctrl.Get()); }
    // The first icon whose key is `name`, or null.
    Icon* GetByName(const std::string& name) const { return IconByKey<Icon>(this->ctrl.Get(), Key, name); }
    void FocusOn(const engine::Transform& transform) {
        if (this->ctrl && this->ctrl->scrollRect) FocusScrollOn(*this->ctrl->scrollRect, transform);
    }
    // The icon's highlight; the mask query also focuses on it and holds the picture still
    // until an icon is pressed. A name that names no icon gives the empty rectangle.
    UIRect GetMaskRect(const std::string& partName) override {
        Icon* icon = PartIcon(partName);
        if (!icon) return {};
        FocusOn(icon->GetGameObject().GetTransform());
        if (this->ctrl->scrollRect) this->ctrl->scrollRect->SetEnabled(false);
        return IconRect(*icon);
    }
    UIRect GetCircleRect(const std::string& partName) override {
        Icon* icon = PartIcon(partName);
        return icon ? IconRect(*icon) : UIRect{};
    }

protected:
    UIIconMap(std::string uiName, std::shared_ptr<UIOpenUIParamBase> param)
        : UIBase<Ctrl>(std::move(uiName), std::move(param)) {}

    // The part names the tutorial may ask for; every key by default.
    virtual bool IsPartName(const std::string&) const { return true; }

private:
    Icon* PartIcon(const std::string& partName) const {
        return this->ctrl && IsPartName(partName) ? GetByName(partName) : nullptr;
    }
    UIRect IconRect(const Icon& icon) const {
        return this->RectOfPart(icon.maskRect ? &icon.maskRect->GetGameObject() : nullptr);
    }
};

}  // namespace game
