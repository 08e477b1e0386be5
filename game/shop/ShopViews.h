#pragma once
// What the shop's windows share: showing and hiding elements, sub-views whose elements are
// built from their declaration, a single reward cell (icon, name, count and quality of one
// reward, outside any grid), and reward previews.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/player/RewardInfo.h"
#include "game/playerui/RewardPreview.h"
#include "game/player/RewardPreviewInfo.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/UICtrlBase.h"
#include "game/ui/ViewBinder.h"

namespace game {

namespace shopview {
void Show(engine::GameObject* object, bool shown);
void Show(engine::Component* component, bool shown);
bool Shown(const engine::Component* component);
void SetText(engine::Label* label, std::string text);
void SetState(CompositeStateHolder* holder, int32_t state);
// Loads the sprite at `path` into the element's image (not awaited); nothing without an image.
void LoadInto(engine::Component* holder, std::string path);
// Shows the entries of a reward group in a preview widget (sorted by the widget).
void ShowPreview(RewardPreview* preview, std::vector<RewardPreviewInfo> list);
// Stacks the children of a built sub-view in equal rows inside its own rectangle, so that
// no element of one cell reaches into its neighbour's.
void FitChildrenInRows(engine::GameObject& object);
// The elements a sub-view declares, built under its own object (a view without a template).
template <class C>
void BuildSubView(C& view) {
    auto binder = ViewBinder::Builder(view.GetGameObject());
    view.Bind(binder);
    FitChildrenInRows(view.GetGameObject());
}
}  // namespace shopview

// One reward: icon, name, count and quality.
class ShopRewardCell : public UISubCtrlBase {
public:
    engine::Image* imageIcon = nullptr;
    engine::Label* textName = nullptr;
    engine::Label* textNum = nullptr;
    CompositeStateHolder* qualityState = nullptr;

    void Bind(ViewBinder& b) override {
        b(imageIcon, "imageIcon");
        b(textName, "textName");
        b(textNum, "textNum");
        b(qualityState, "qualityState");
    }
    void UpdateContent(const RewardInfo& reward);
    RewardInfo shown;
};
inline void DecorateViewElement(ShopRewardCell& cell) { shopview::BuildSubView(cell); }


}  // namespace game
