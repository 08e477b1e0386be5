#pragma once
// The home base as the gallery shows it: entered from the main screen's home-base tab as a
// player does, with the sample account's buildings, and then with a building pressed where it
// is drawn so that its menu is open.

#include "tools/gallery/Showcase.h"

namespace gallery {

// Back on the main screen, presses its home-base tab where it is drawn and steps until the
// scene is built with its screen over it (the walkers' figures in place); false when the
// home base was not reached.
bool ShowHomeBase(const FramePump& pump);
// The home base shown, then its first built building with a menu pressed where it is drawn (a
// first press collects its production when that is ready), stepped until the view has come to
// rest on it with the menu open; false when the menu did not open.
bool ShowHomeBaseMenu(const FramePump& pump);

}  // namespace gallery
