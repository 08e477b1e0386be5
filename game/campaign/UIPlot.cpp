/*
 * Connects the story window's view to PlotManager, which holds the flow of the story. Once loaded,
 * the view is handed over and its frame step forwarded; a press on a choice button goes back to
 * the manager with the node that button stands for.
 */
#include "game/campaign/UIPlot.h"

#include "engine/ui/RectTransform.h"
#include "game/campaign/PlotManager.h"
#include "game/config/PropPlot.h"

namespace game {

// The handler is added once and reads `plotProt` at the press, so UpdateOption can give the button
// another node without touching the handler. Before the first UpdateOption a press does nothing.
void DialogOption::Awake() {
    if (engine::Button* button = buttonOption.Get())
        button->onClick.Add([this] {
            if (plotProt) PlotManager::Instance().OnOptionClick(*plotProt);
        });
}

void DialogOption::UpdateOption(const PropPlot& plotProp) {
    // Only the pointer is kept, so the row must outlive the button's use of it.
    plotProt = &plotProp;
    if (engine::Label* label = textOption.Get()) label->SetText(plotProp.text);
}

void DecorateViewElement(DialogOption& option) {
    engine::GameObject& object = option.GetGameObject();
    if (auto* rect = engine::RectOf(object)) rect->SetSizeDelta({600, 100});
    auto& button = object.AddComponent<engine::Button>();
    object.AddComponent<engine::Image>();
    auto& labelObject = object.CreateChild("textOption");
    auto& labelRect = labelObject.UseTransform<engine::RectTransform>();
    // Anchors at opposite corners with a zero size delta make the label fill the button, 600 by
    // 100 here.
    labelRect.SetAnchors({0, 0}, {1, 1});
    labelRect.SetSizeDelta({0, 0});
    auto& label = labelObject.AddComponent<engine::Label>();
    option.textOption = engine::Ref<engine::Label>(label);
    option.buttonOption = engine::Ref<engine::Button>(button);
}

void UIPlotCtrl::Bind(ViewBinder& b) {
    b(background, "background");
    b(leftCharacter, "leftCharacter");
    b(rightCharacter, "rightCharacter");
    b(dialogBg, "dialogBg");
    b(textDialog, "textDialog");
    b(nameLeftBg, "nameLeftBg");
    b(nameRightBg, "nameRightBg");
    b(textNameLeft, "textNameLeft");
    b(textNameRight, "textNameRight");
    b(dark, "dark");
    b(textAside, "textAside");
    b(imageClick, "imageClick");
    b(imageClickAside, "imageClickAside");
    b(buttonNext, "buttonNext");
    b(buttonAuto, "buttonAuto");
    b(buttonSkip, "buttonSkip");
    b(buttonManual, "buttonManual");
    b(buttonBack, "buttonBack");
    b(autoState, "autoState");
    b(optionList, "optionList");
    b(optionTemplate, "optionTemplate");
    b(optionCover, "optionCover");
    b(plotAniObj, "plotAniObj");
    b(plotAni, "plotAni");
    b(chapterObj, "chapterObj");
    b(textChapterNo, "textChapterNo");
    b(textChapterName, "textChapterName");
}

void UIPlot::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    // The view is handed over before the frame step is set, so Update does not come through this
    // window first.
    PlotManager::Instance().OnCtrlLoaded(*ctrl);
    ctrl->update = [] { PlotManager::Instance().Update(); };
}

}  // namespace game
