#pragma once
// The components the explore windows' templates name: their rows, grids, figures and the
// pieces of the challenge map (once).

namespace game {

void RegisterExploreWindowParts();

}  // namespace game
