#pragma once
// The composition root's wiring between feature subsystems: each subsystem leaves slots and
// ports for the neighbours it cannot link against, and this fills them with the neighbours'
// real code once every feature library is part of the build. The campaign's slots (energy,
// stage progress, story) stay empty until the campaign is built.
//
// Main thread only; called once per process after the feature registrations (a test host's
// process reset empties the slots again).

namespace game {

// The hero roster and equipment store answer the explore modes, the shop's draw, the home
// base and the social screens.
void WireHeroNeighbours();
// The battle flow starts the explore modes' battles and the hero screens' team setup; the
// profile takes the hero window's home-hero change; the social screens read the last assist.
void WireBattleFlowNeighbours();
// The shop's achievement counters answer the explore modes.
void WireShopNeighbours();

// All of the above.
void WireFeatures();

}  // namespace game
