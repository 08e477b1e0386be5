#pragma once
// What the hero subsystem adds to the layers below it at start-up: its badge subtree and the
// window-layer port that leads into it (the enhancement hand-over of the jumps, the home
// hero's figure of the main screen, the reveal and the information windows that reward and
// cost cells open).

namespace game {

void RegisterHeroFeature();

}  // namespace game
