#pragma once
// Hands the shop's answers to the window layer: the shop port of the main screen (activity
// pool, battle pass, first pay, seven days, the resource bar's buy dialog) and the
// badge nodes of the shop's paths in the badge tree; and to the SDK bridge the payment port
// (payment open, order, order poll, simulated payment). Called once at start-up (GameRegister).

namespace game {

void RegisterShopFeatures();
// The shop's lists, cells and panels that window templates name (idempotent); part of
// RegisterShopFeatures.
void RegisterShopComponents();

}  // namespace game
