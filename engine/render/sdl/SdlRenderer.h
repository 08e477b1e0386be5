#pragma once
// The desktop renderer: draws each frame with SDL2 into a window (shown, or hidden for
// screenshots; under Xvfb; or with no display at all: SDL_VIDEODRIVER=dummy, where SDL's
// software renderer does the work, or SDL_VIDEODRIVER=offscreen, where OpenGL does as in a
// window).
//
// Order: the camera views by depth (the first clears to its background), each far to near as
// the draw list says; then the interface layer in its order. Sprites are their picture file
// (decoded by SDL_image), or their stand-in art drawn over the slot they fill, or, for files
// that cannot be decoded, a rectangle in their colour; texts are pictures made with the CJK
// font, drawn at their own size on whole pixels; lines are quads per segment with their
// widths and colour gradient; interface items are clipped by their masks.

#include <cstdint>
#include <memory>
#include <optional>
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/render/RenderSystem.h"
#include "engine/render/sdl/SdlFonts.h"
#include "engine/render/sdl/SdlTextMeasurer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

struct SdlRendererOptions {
    int width = 414;    // window size in pixels (a third of the design size)
    int height = 736;
    std::string title = "client";
    bool visible = true;
    bool resizable = true;
    std::string fontFile;  // empty: found as SdlFonts says
};

class SdlRenderer : public IRenderBackend {
public:
    // Null with `error` set when SDL, the window or the font cannot be set up.
    static std::unique_ptr<SdlRenderer> Create(const SdlRendererOptions& options, std::string* error);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void Draw(const RenderFrame& frame) override;
    void ResetFontAtlases() override;
    // Draws the last frame again and writes it as a PNG (atomically); false (logged) on failure.
    bool SaveScreenshot(const std::string& path);
    // The drawing surface in pixels.
    std::pair<int, int> OutputSize() const;
    // SDL's render driver in use ("opengl", "opengles2", "software", ...).
    const std::string& RenderDriver() const { return driver; }
    // Measures with the font this renderer draws with.
    std::shared_ptr<SdlTextMeasurer> Measurer() const { return measurer; }
    // Text pictures are kept while used in the last draws, at most this many past a draw.
    static constexpr size_t kMaxTextPictures = 1024;
    // ... and, past a draw, at most this many bytes of their pixels beyond those the draw used
    // (a stand-in's glyph filling a backdrop is a picture of a megabyte or more).
    static constexpr size_t kMaxTextBytes = size_t{4} << 20;
    size_t CachedTexts() const { return texts.size(); }
    size_t CachedTextBytes() const { return textBytes; }

private:
    SdlRenderer() = default;
    void Render(const RenderFrame& frame);
    void DrawView(const CameraView& view, int w, int h);
    void DrawUI(const UIDrawItem& item, int h);
    void DrawTextLine(const std::string& text, float x, float top, float pixelSize, float width, Color color,
                      bool bold, bool italic);
    SDL_Texture* SpriteTexture(const std::shared_ptr<const Sprite>& sprite);
    // A slot on the screen: its centre and the vectors across its width and up its height,
    // in SDL pixels.
    struct Slot {
        float cx = 0, cy = 0;
        float ax = 0, ay = 0;  // across
        float ux = 0, uy = 0;  // up
    };
    void DrawStandIn(const StandInArt& art, const Slot& slot, Color tint);
    void EvictTextures();

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::string driver;
    std::shared_ptr<SdlFonts> fonts;
    std::shared_ptr<SdlTextMeasurer> measurer;
    RenderFrame last;
    uint64_t drawCount = 0;

    struct SpriteEntry {
        std::weak_ptr<const Sprite> sprite;
        SDL_Texture* texture = nullptr;  // null: not decodable, drawn as its colour
    };
    std::unordered_map<const Sprite*, SpriteEntry> sprites;
    // A text's picture, made once per pixel size, style and text (bold is the picture drawn
    // twice) and let go when unused; ResetFontAtlases drops every picture and glyph.
    struct TextKey {
        int px = 0;
        bool italic = false;
        std::string text;
        bool operator==(const TextKey&) const = default;
    };
    struct TextKeyHash {
        size_t operator()(const TextKey& k) const {
            return std::hash<std::string>()(k.text) ^ (static_cast<size_t>(k.px) * 2 + (k.italic ? 1 : 0)) * 0x9e3779b97f4a7c15ull;
        }
    };
    struct TextEntry {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        uint64_t used = 0;
    };
    static size_t PictureBytes(const TextEntry& e) { return static_cast<size_t>(e.w) * static_cast<size_t>(e.h) * 4; }
    std::unordered_map<TextKey, TextEntry, TextKeyHash> texts;
    size_t textBytes = 0;  // 4 a pixel of every picture in `texts`
};

}  // namespace engine
