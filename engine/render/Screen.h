#pragma once
// The drawing surface's size in pixels. Screen coordinates have their origin at the
// bottom-left corner with y up (as touches and the mouse report them). Until a backend says
// otherwise the screen is the design size, 1242 × 2208 portrait.

#include "engine/core/Engine.h"

namespace engine {

class Screen {
public:
    static constexpr int kDesignWidth = 1242;
    static constexpr int kDesignHeight = 2208;

    explicit Screen(Engine&) {}
    static Screen& Of(Engine& engine);
    // The live engine's screen; the design size when there is no engine.
    static int Width();
    static int Height();

    int PixelWidth() const { return width; }
    int PixelHeight() const { return height; }
    // Sizes below one pixel are taken as one, so that aspect ratios stay finite.
    void SetSize(int w, int h);

private:
    int width = kDesignWidth;
    int height = kDesignHeight;
};

}  // namespace engine
