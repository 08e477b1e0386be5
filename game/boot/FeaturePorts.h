#pragma once
// The composition root's wiring between feature subsystems: each subsystem declares ports for
// the neighbours it cannot link against, and this registers implementations of them made of
// the neighbours' real code. After it, no composition seam is empty (SeamAudit names any that
// is).
//
// Main thread only; called once per process after the feature registrations (a test host's
// process reset unregisters them again).

namespace game {

// The hero roster and equipment store answer the explore modes, the shop's draw, the home
// base and the social screens.
void WireHeroNeighbours();
// The battle flow starts the explore modes' battles and the hero screens' team setup; the
// profile takes the hero window's home-hero change; the social screens read the last assist.
void WireBattleFlowStarts();
// The battle flow's and the battle scene's neighbours: the campaign's challenge progress and
// story, the explore modes' progress and windows, the tutorial director, the settings.
void WireBattleFlowNeighboursPort();
// The tutorial's steps in the battle, the battle setup, the hero list, the assist list and the
// home base; the quest, lesson, trial and mission states its conditions read.
void WireTutorialNeighbours();
// The shop's achievement counters answer the explore modes, its stock the item window.
void WireShopNeighbours();
// The campaign's energy and challenge progress, and the leaderboards, answer the explore modes.
void WireCampaignNeighbours();

// All of the above.
void WireFeatures();

}  // namespace game
