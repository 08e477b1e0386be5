#pragma once
// The campaign's entries of the start-up registration (GameRegister).

namespace game {

struct CampaignRegister {
    // The story window with the story player as the console's story port, the stage badges,
    // the energy dialog, month card and item use of the shop and the heroes behind the
    // campaign's ports, and what the main screen, the home base and the jumps read of the
    // campaign (its chapter, challenge stage, commissions and energy).
    static void RegisterPlotWindow();
    // The guide data manager with the director's port of the window layer.
    static void RegisterGuideData();
    // The commission data manager with its badges and the end of a commission story.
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
