#pragma once
// Reading a saved screenshot back for pixel probes (never a whole-image comparison): a PNG
// loaded through SDL_image, probed in the engine's screen convention, and a colour check with
// a tolerance. For tests that render through the SDL backend.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace testsupport {

struct Rgb {
    int r, g, b;
};

// A PNG read back for probing; y counts from the top, as in the file.
class Picture {
public:
    explicit Picture(const std::string& path) {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (loaded) {
            surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() {
        if (surface) SDL_FreeSurface(surface);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool Ok() const { return surface != nullptr; }
    int Width() const { return surface->w; }
    int Height() const { return surface->h; }
    Rgb At(int x, int y) const {
        auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        Uint32 p = reinterpret_cast<const Uint32*>(row)[x];
        return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
    }
    // At a point given in the engine's screen convention (origin bottom-left).
    Rgb AtScreen(float x, float y) const { return At(static_cast<int>(x), Height() - 1 - static_cast<int>(y)); }

private:
    SDL_Surface* surface = nullptr;
};

inline ::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance = 12) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << got.r << ", " << got.g << ", " << got.b << ") is not near (" << want.r
                                         << ", " << want.g << ", " << want.b << ")";
}

}  // namespace testsupport
