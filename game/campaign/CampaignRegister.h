#pragma once
// The campaign's entries of the start-up registration (GameRegister).

namespace game {

struct CampaignRegister {
    // The story window with the story player as the console's story port, the stage badges,
    // and the energy dialog, month card and item use of the shop and the heroes behind the
    // campaign's ports.
    static void RegisterPlotWindow();
    // The guide data manager with the director's slots of the window layer.
    static void RegisterGuideData();
    // The commission data manager with its badges, the end of a commission story and the
    // main screen's question whether any commission is held.
    static void RegisterCommissionData();
    // The campaign map window: the stage advance after a completed stage, the commission
    // marker's move to its next level and the big-map commission badge.
    static void RegisterMapWindow();
    // The components the campaign's window templates name (once).
    static void RegisterComponents();
};

// Mixed into the campaign's view components: their templates name the campaign's components.
struct CampaignTemplateParts {
    static void RegisterTemplateParts() { CampaignRegister::RegisterComponents(); }
};

}  // namespace game
