#pragma once
// The full-screen story window: background, the speaker's figure on either side with a name
// plate, the dialogue box, the narration page over a dark overlay, the choice buttons, the
// chapter intro and outro, and the next, auto, manual, skip and back buttons. The story
// player (PlotManager) drives it; the window hands over its view once loaded and calls the
// player's frame step while it is open.

#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/SkeletonGraphic.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/UIBase.h"
#include "game/campaign/CampaignRegister.h"

namespace game {

struct PropPlot;

// One choice button; it stands for an option node.
class DialogOption : public engine::Component {
public:
    DialogOption() = default;
    DialogOption(const DialogOption& other)
        : engine::Component(other), textOption(other.textOption), buttonOption(other.buttonOption) {}

    engine::Ref<engine::Label> textOption;
    engine::Ref<engine::Button> buttonOption;
    const PropPlot* plotProt = nullptr;

    // The label shows the node's text as it stands (keywords are not replaced here).
    void UpdateOption(const PropPlot& plotProp);
    void RemapReferences(const engine::CloneContext& context) override {
        textOption = context.Remap(textOption);
        buttonOption = context.Remap(buttonOption);
    }

protected:
    void Awake() override;
};

// In a view built from its declaration: a hidden button with its label.
void DecorateViewElement(DialogOption& option);

class UIPlotCtrl : public UICtrlBase, public CampaignTemplateParts {
public:
    engine::Image* background = nullptr;
    engine::RectTransform* leftCharacter = nullptr;
    engine::RectTransform* rightCharacter = nullptr;
    engine::GameObject* dialogBg = nullptr;
    engine::Label* textDialog = nullptr;
    engine::GameObject* nameLeftBg = nullptr;
    engine::GameObject* nameRightBg = nullptr;
    engine::Label* textNameLeft = nullptr;
    engine::Label* textNameRight = nullptr;
    engine::GameObject* dark = nullptr;
    engine::Label* textAside = nullptr;
    engine::GameObject* imageClick = nullptr;
    engine::RectTransform* imageClickAside = nullptr;
    engine::Button* buttonNext = nullptr;
    engine::Button* buttonAuto = nullptr;
    engine::Button* buttonSkip = nullptr;
    engine::Button* buttonManual = nullptr;
    engine::Button* buttonBack = nullptr;
    CompositeStateHolder* autoState = nullptr;
    engine::RectTransform* optionList = nullptr;
    DialogOption* optionTemplate = nullptr;
    engine::GameObject* optionCover = nullptr;
    engine::GameObject* plotAniObj = nullptr;
    engine::SkeletonGraphic* plotAni = nullptr;
    engine::GameObject* chapterObj = nullptr;
    engine::Label* textChapterNo = nullptr;
    engine::Label* textChapterName = nullptr;

    UIPlotCtrl() { sceenPriority = ESceenPriority::PriorityLobbyForSystem; }
    void Bind(ViewBinder& b) override;
};

class UIPlot : public UIBase<UIPlotCtrl> {
public:
    explicit UIPlot(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIPlot", std::move(param)) {}

protected:
    void OnLoadSuccess() override;
};

}  // namespace game
