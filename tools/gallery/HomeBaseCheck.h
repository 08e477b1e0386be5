#pragma once
// The home base's scene rules, checked on the scene as it stands with its windows over it:
// - every active renderer of the scene draws something: a sprite renderer has a picture (a
//   stand-in of what it shows, not the catalogue's plain panel), a text has characters;
// - at the starting camera, nothing of the map lies under the top bar: no building, title,
//   button, object or walker shown on the screen reaches into the band at the top that the
//   windows over the scene cover (down to the lowest element that starts at the screen's top
//   edge). The ground under the whole map and the drifting clouds are exempt;
// - every shown building title lies above its building's picture, on its plate, and its name
//   is readable: at least the small print's size (32 reference units) high on the screen;
// - walkers that stand still (pausing, or idle) stand a figure's width apart.

#include <vector>

#include "engine/core/Math.h"
#include "tools/gallery/LayoutCheck.h"

namespace gallery {

// The problems of the open home base; one problem when it is not open. `startingCamera`: the
// view is where the scene opens (the top bar's rule applies).
std::vector<LayoutProblem> CheckHomeBase(engine::Vec2 screenSize, bool startingCamera = true);

// The bottom edge, in screen pixels from the bottom, of the band at the screen's top that the
// interface covers: the lowest bottom of the shown interface graphics that start within 60
// reference units of the top edge (the screen's height when none does).
float TopBarBottom(engine::Vec2 screenSize);

}  // namespace gallery
