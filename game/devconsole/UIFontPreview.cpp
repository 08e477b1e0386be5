/*
 * Pairs tabs with sample panels purely by position. Bind gathers both lists from the children of
 * two template objects, OnLoadSuccess gives each tab its index, and OnFontClick goes through the
 * panels to show one and hide the others.
 */
#include "game/devconsole/UIFontPreview.h"

#include "engine/ui/Image.h"

namespace game {

void UIFontPreviewCtrl::Bind(ViewBinder& b) {
    b(buttonClose, "buttonClose");
    b(buttonBack, "buttonBack");
    b(fontButtonRow, "fontButtons");
    b(infoRoot, "infos");
    // Here the lists are already filled: the binder gets each stored pointer by reference so that
    // it can replace it, and the return keeps the lists from being gathered again.
    if (b.GetMode() == ViewBinder::Mode::Remap) {
        for (auto*& button : fontButtons) b(button, "fontButtons");
        for (auto*& info : infos) b(info, "infos");
        return;
    }
    fontButtons.clear();
    infos.clear();
    if (fontButtonRow)
        for (engine::GameObject* child : fontButtonRow->Children())
            if (auto* button = child->GetComponent<engine::Button>()) fontButtons.push_back(button);
    if (infoRoot)
        for (engine::GameObject* child : infoRoot->Children()) infos.push_back(child);
}

void UIFontPreview::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    ctrl->buttonClose->onClick.Add([this] { Close(); });
    ctrl->buttonBack->onClick.Add([this] { Close(); });
    for (size_t i = 0; i < ctrl->fontButtons.size(); ++i)
        ctrl->fontButtons[i]->onClick.Add([this, i] { OnFontClick(static_cast<int32_t>(i)); });
}

void UIFontPreview::OnFontClick(int32_t index) {
    if (!ctrl) return;
    for (size_t j = 0; j < ctrl->infos.size(); ++j) {
        const bool chosen = static_cast<int32_t>(j) == index;
        if (engine::GameObject* info = ctrl->infos[j]) info->SetActive(chosen);
        // The two lists may differ in length, so a panel without a tab is still shown or hidden,
        // just without a tint.
        engine::Button* tab = j < ctrl->fontButtons.size() ? ctrl->fontButtons[j] : nullptr;
        auto* image = tab ? tab->GetGameObject().GetComponent<engine::Image>() : nullptr;
        if (image) image->color = chosen ? SELECTED_TINT : engine::Color::White();
    }
}

}  // namespace game
