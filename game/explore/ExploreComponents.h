#pragma once
// The components the explore windows' templates name: their rows, grids, figures and the
// pieces of the challenge map (once).

namespace game {

void RegisterExploreWindowParts();

// Mixed into the explore view components: their templates name the explore components (and,
// in the quest list, the campaign's commission rows).
struct ExploreTemplateParts {
    static void RegisterTemplateParts();
};

}  // namespace game
