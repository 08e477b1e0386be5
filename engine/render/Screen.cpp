/*
 * Keeps a pixel size for each engine; the static getters read the current engine's instance, and
 * SetSize holds both sides to at least 1.
 */
#include "engine/render/Screen.h"

#include <algorithm>

#include "engine/core/Service.h"

namespace engine {

Screen& Screen::Of(Engine& engine) { return Service<Screen>(engine); }

int Screen::Width() {
    Engine* e = Engine::Current();
    return e ? Of(*e).PixelWidth() : kDesignWidth;
}

int Screen::Height() {
    Engine* e = Engine::Current();
    return e ? Of(*e).PixelHeight() : kDesignHeight;
}

void Screen::SetSize(int w, int h) {
    width = std::max(w, 1);
    height = std::max(h, 1);
}

}  // namespace engine
