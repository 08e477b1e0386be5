#pragma once
// The components of the battle flow's window templates: the team setup's hero grid, the assist
// list and the own-assist grid, each with its cell.

namespace game {

// Registers them for the template reader (idempotent).
void RegisterBattleFlowComponents();

}  // namespace game
