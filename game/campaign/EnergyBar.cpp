/*
 * Draws the energy widget's number and opens the add-energy dialog from its button, with redraws
 * coming from enabling, the energy event and a one-second poll.
 */
#include "game/campaign/EnergyBar.h"

#include <string>

#include "engine/core/Engine.h"
#include "game/campaign/StageDataManager.h"
#include "game/campaign/StageLogic.h"
#include "game/core/Events.h"
#include "game/core/StringUtils.h"

namespace game {

namespace {
int64_t NowUs() {
    auto* engine = engine::Engine::Current();
    return engine ? engine->UnscaledTimeUs() : 0;
}
}  // namespace

std::string EnergyBar::EnergyText() {
    const StageDataManager& data = StageDataManager::Instance();
    return StringUtils::GetShowedNumber(data.Energy()) + "/" + std::to_string(data.MaxEnergy());
}

void EnergyBar::Bind(ViewBinder& b) {
    b(textEnergy, "textEnergy");
    b(buttonAdd, "buttonAdd");
}

void EnergyBar::Awake() {
    if (engine::Button* button = buttonAdd.Get()) button->onClick.Add([] { StageLogic::Instance().ShowAddEnergy(nullptr); });
    Subscribe(Events::OnEnergyChanged, [this] { Refresh(); });
}

void EnergyBar::Update() {
    // The poll keeps the text in step with recovery, which raises no server event by itself.
    if (NowUs() - refreshedAtUs >= REFRESH_US) Refresh();
}

void EnergyBar::Refresh() {
    // Any redraw restarts the interval: one at 1.4 s moves the next poll to 2.4 s.
    refreshedAtUs = NowUs();
    if (engine::Label* label = textEnergy.Get()) label->SetText(EnergyText());
}

}  // namespace game
