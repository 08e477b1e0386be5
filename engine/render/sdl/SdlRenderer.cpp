/*
 * Turns a frame's camera views and interface items into SDL draw calls on one window. Create
 * builds the window, the SDL renderer and the font in turn; Draw keeps a copy of the frame so that
 * SaveScreenshot can render it again. Render walks the views, then the interface, and both draw
 * from two caches: sprite textures keyed by Sprite address, and white text pictures keyed by size,
 * slant and string. Render raises drawCount, drawn texts are stamped with it, and EvictTextures
 * compares the stamps at the end of the same call. World and interface y run up, SDL's runs down.
 */
#include "engine/render/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr size_t kMaxTextTextures = SdlRenderer::kMaxTextPictures;
constexpr uint64_t kTextKeepDraws = 120;  // a text unused this many draws is let go

// Clamped before scaling, so values outside 0 to 1 saturate instead of wrapping in the 8-bit cast;
// 0.5 gives 127.5, which rounds to 128.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
SDL_Color ToSdl(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

// An orthographic mapping: the eye lands on the centre of the output and z is ignored. With an
// output of 400 by 800 and orthographicSize 5, ppu is 800 / 10 = 80, so a point 1 right of and 1
// above the eye comes out at (280, 320).
struct View {
    float w, h, ppu;
    Vec3 eye;
    // World → SDL pixels (origin top-left, y down).
    SDL_FPoint operator()(Vec3 p) const {
        return {w / 2 + (p.x - eye.x) * ppu, h - (h / 2 + (p.y - eye.y) * ppu)};
    }
};

void Geometry(SDL_Renderer* r, SDL_Texture* t, const std::vector<SDL_Vertex>& v, const std::vector<int>& idx) {
    if (v.empty()) return;
    // Untextured and opaque throughout, blending gives the colours as they are: drawn without
    // it, SDL's software rasteriser fills the triangles in place instead of through a
    // temporary picture of their bounds (a full-screen one for a backdrop).
    const bool opaque = !t && std::all_of(v.begin(), v.end(), [](const SDL_Vertex& p) { return p.color.a == 255; });
    // Without a texture, SDL_RenderGeometry blends by the renderer's draw blend mode, so that is
    // the state to switch.
    if (opaque) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(r, t, v.data(), static_cast<int>(v.size()), idx.empty() ? nullptr : idx.data(),
                       static_cast<int>(idx.size()));
    // Back to the mode Create set, which later translucent shapes rely on.
    if (opaque) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}
}  // namespace

// Each step needs the ones before it. Once self exists, an early return runs the destructor, which
// copes with members that are still null; the error text is built before that, while SDL still
// holds the message of the failed call.
std::unique_ptr<SdlRenderer> SdlRenderer::Create(const SdlRendererOptions& options, std::string* error) {
    auto fail = [&](std::string what) {
        if (error) *error = std::move(what);
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("SDL video: ") + SDL_GetError());
    std::unique_ptr<SdlRenderer> self(new SdlRenderer());
    Uint32 flags = (options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN) | (options.resizable ? SDL_WINDOW_RESIZABLE : 0);
    self->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    std::max(1, options.width), std::max(1, options.height), flags);
    if (!self->window) return fail(std::string("SDL window: ") + SDL_GetError());
    // Hardware first; a machine without a usable GPU driver falls back to SDL's software renderer.
    self->renderer = SDL_CreateRenderer(self->window, -1, SDL_RENDERER_ACCELERATED);
    if (!self->renderer) self->renderer = SDL_CreateRenderer(self->window, -1, SDL_RENDERER_SOFTWARE);
    if (!self->renderer) return fail(std::string("SDL renderer: ") + SDL_GetError());
    SDL_SetRenderDrawBlendMode(self->renderer, SDL_BLENDMODE_BLEND);
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    std::string font = FindCjkFontFile(options.fontFile);
    if (font.empty()) return fail("no font found for Chinese text (install fonts-wqy-microhei or set GAME_FONT_FILE)");
    self->fonts = SdlFonts::Open(font);
    if (!self->fonts) return fail("font \"" + font + "\" cannot be opened");
    // Shares the SdlFonts with the drawing code, so layout widths and drawn glyphs come from the
    // same font.
    self->measurer = std::make_shared<SdlTextMeasurer>(self->fonts);
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(self->renderer, &info) == 0 && info.name) self->driver = info.name;
    LogInfo("SDL renderer \"{}\" on \"{}\" with font {}", self->driver,
            SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?", font);
    return self;
}

// Textures go before the renderer: SDL_DestroyRenderer frees the ones it still owns, and
// destroying them after that would touch freed memory. The null checks serve objects Create gave
// up on halfway.
SdlRenderer::~SdlRenderer() {
    for (auto& [k, e] : sprites)
        if (e.texture) SDL_DestroyTexture(e.texture);
    for (auto& [k, e] : texts)
        if (e.texture) SDL_DestroyTexture(e.texture);
    // Drops only this renderer's references; whoever still holds the pointer from Measurer() keeps
    // the measurer and its fonts alive.
    measurer.reset();
    fonts.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    IMG_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::pair<int, int> SdlRenderer::OutputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return {w, h};
}

// The back buffer's contents are undefined after a present, so the frame itself is kept for
// SaveScreenshot rather than read back later.
void SdlRenderer::Draw(const RenderFrame& frame) {
    last = frame;
    Render(frame);
    SDL_RenderPresent(renderer);
}

// Draws without presenting, which lets SaveScreenshot read the result. Eviction comes last because
// it has to see which texts this draw used.
void SdlRenderer::Render(const RenderFrame& frame) {
    // Raised before anything is drawn, so a text stamped during this call has used == drawCount,
    // which EvictTextures takes as in use now.
    ++drawCount;
    auto [w, h] = OutputSize();
    SDL_RenderSetClipRect(renderer, nullptr);
    // Black is what remains when the frame has no views.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    bool first = true;
    for (const CameraView& view : frame.views) {
        // Later views draw over what is there; clearing for them would wipe the views before. The
        // background's own alpha is replaced by 255.
        if (first) {
            SDL_Color c = ToSdl(view.background);
            SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 255);
            SDL_RenderClear(renderer);
            first = false;
        }
        DrawView(view, w, h);
        SDL_RenderSetClipRect(renderer, nullptr);
    }
    for (const UIDrawItem& item : frame.ui) DrawUI(item, h);
    SDL_RenderSetClipRect(renderer, nullptr);
    EvictTextures();
}

// The output height shows 2 * orthographicSize world units, and the visible width follows from the
// window's shape. A size of zero or less is turned away before it can divide.
void SdlRenderer::DrawView(const CameraView& v, int w, int h) {
    if (v.orthographicSize <= 0) return;
    View view{static_cast<float>(w), static_cast<float>(h), static_cast<float>(h) / (2 * v.orthographicSize), v.position};
    for (const DrawItem& item : v.items) {
        if (item.clipped) {
            // The y flip swaps the corners, so they are sorted again: the low corner in the world
            // is the bottom one on the screen. The origin is floored and the size rounded up, so x
            // from 10.4 to 20.6 gives start 10 and width 11.
            const SDL_FPoint low = view({item.clip.XMin(), item.clip.YMin(), 0}), high = view({item.clip.XMax(), item.clip.YMax(), 0});
            const SDL_Rect clip{static_cast<int>(std::floor(std::min(low.x, high.x))), static_cast<int>(std::floor(std::min(low.y, high.y))),
                                static_cast<int>(std::ceil(std::abs(high.x - low.x))), static_cast<int>(std::ceil(std::abs(high.y - low.y)))};
            if (clip.w <= 0 || clip.h <= 0) continue;
            SDL_RenderSetClipRect(renderer, &clip);
        } else {
            // The clip outlives the item that set it, so an unclipped item has to clear its
            // predecessor's.
            SDL_RenderSetClipRect(renderer, nullptr);
        }
        switch (item.kind) {
            case DrawItem::Kind::Sprite: {
                float hw = item.size.x / 2, hh = item.size.y / 2;
                if (item.sprite && item.sprite->standIn) {
                    // The slot's axes run between the transformed midpoints of opposite edges, so
                    // rotation, scale and mirroring carry over. An unscaled, unturned 2 by 1
                    // sprite at ppu 80 gets across (160, 0) and up (0, -80), negative because
                    // SDL's y runs down.
                    SDL_FPoint c = view(item.world.Apply({0, 0, 0}));
                    SDL_FPoint right = view(item.world.Apply({hw, 0, 0})), left = view(item.world.Apply({-hw, 0, 0}));
                    SDL_FPoint top = view(item.world.Apply({0, hh, 0})), bottom = view(item.world.Apply({0, -hh, 0}));
                    DrawStandIn(*item.sprite->standIn,
                                Slot{c.x, c.y, right.x - left.x, right.y - left.y, top.x - bottom.x, top.y - bottom.y}, item.color);
                    if (!item.outlineGlow) break;
                }
                const bool drawn = item.sprite && item.sprite->standIn;
                SDL_Texture* texture = SpriteTexture(item.sprite);
                Color tint = item.color;
                // A sprite without a texture becomes a rectangle in its placeholder colour times
                // the tint; an item with no sprite gets the tint alone.
                if (!texture && item.sprite) tint = tint * item.sprite->placeholderColour;
                SDL_Color c = ToSdl(tint);
                // Corners with their texture coordinates (SDL's v runs down).
                const float corners[4][4] = {{-hw, -hh, 0, 1}, {-hw, hh, 0, 0}, {hw, hh, 1, 0}, {hw, -hh, 1, 1}};
                std::vector<SDL_Vertex> verts;
                for (const auto& k : corners)
                    verts.push_back({view(item.world.Apply({k[0], k[1], 0})), c, {k[2], k[3]}});
                // Two triangles that share the diagonal from corner 0 to corner 2.
                if (!drawn) Geometry(renderer, texture, verts, {0, 1, 2, 2, 3, 0});
                if (item.outlineGlow) {
                    // The glow: a green band three pixels wide around the sprite's bounds.
                    SDL_FRect box{verts[0].position.x, verts[0].position.y, 0, 0};
                    float right = box.x, bottom = box.y;
                    // The bounds are upright even for a turned sprite, so the glow frames the box
                    // around it and does not follow its edges.
                    for (const SDL_Vertex& v : verts) {
                        box.x = std::min(box.x, v.position.x), box.y = std::min(box.y, v.position.y);
                        right = std::max(right, v.position.x), bottom = std::max(bottom, v.position.y);
                    }
                    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
                    SDL_SetRenderDrawColor(renderer, 90, 255, 90, 230);
                    // Each outline moves out on both sides, hence twice grow in the size: bounds
                    // from x 100 to 150 give a first band starting at 99 and 52 wide.
                    for (float grow = 1; grow <= 3; ++grow) {
                        const SDL_FRect band{box.x - grow, box.y - grow, right - box.x + 2 * grow, bottom - box.y + 2 * grow};
                        SDL_RenderDrawRectF(renderer, &band);
                    }
                }
                break;
            }
            case DrawItem::Kind::Text: {
                Vec3 at = item.world.Apply({0, 0, 0});
                // Text takes its size from scaleY alone and its place from the transformed origin;
                // it is drawn upright, with no rotation and no separate x scale.
                float scaleY = std::hypot(item.world.b, item.world.d);
                float px = item.fontSize * scaleY * view.ppu;
                // DrawTextLine raises sizes to at least one pixel, so smaller text is stopped here
                // rather than drawn too large.
                if (px < 1) break;
                SDL_FPoint p = view(at);
                // Lines stacked about the object's position, each placed by the alignment.
                std::vector<std::string> lines;
                size_t start = 0;
                // i runs one past the last character, so the end of the text closes a line as a
                // newline does. "a\nb\n" yields "a", "b" and an empty line, which still counts
                // towards the height.
                for (size_t i = 0; i <= item.text.size(); ++i)
                    if (i == item.text.size() || item.text[i] == '\n') {
                        lines.push_back(item.text.substr(start, i - start));
                        start = i + 1;
                    }
                float lineH = measurer->LineHeight(px);
                // Centres the block vertically: three lines of 20 about p.y 100 start at 70.
                float top = p.y - lineH * static_cast<float>(lines.size()) / 2;
                for (const std::string& line : lines) {
                    float lw = measurer->MeasureWidth(line, px);
                    float x = item.alignment == TextAlignment::Left    ? p.x
                              : item.alignment == TextAlignment::Right ? p.x - lw
                                                                       : p.x - lw / 2;
                    DrawTextLine(line, x, top, px, lw, item.color, false, false);
                    top += lineH;
                }
                break;
            }
            case DrawItem::Kind::Line: {
                // Width and colour follow the distance along the line, not the point number, so
                // uneven spacing does not distort them. Segments of length 1 and 3 run over t from
                // 0 to 0.25 and from 0.25 to 1.
                float total = 0;
                for (size_t i = 1; i < item.points.size(); ++i) total += (item.points[i] - item.points[i - 1]).Length();
                float along = 0;
                for (size_t i = 1; i < item.points.size(); ++i) {
                    Vec3 a = item.points[i - 1], b = item.points[i];
                    float len = (b - a).Length();
                    float t0 = total > 0 ? along / total : 0, t1 = total > 0 ? (along + len) / total : 1;
                    // Advanced before the skip below, so a segment with no length on the screen
                    // still uses up its share of t.
                    along += len;
                    SDL_FPoint pa = view(a), pb = view(b);
                    float dx = pb.x - pa.x, dy = pb.y - pa.y, d = std::hypot(dx, dy);
                    if (d <= 0) continue;
                    // The unit normal of the segment on the screen; d is above zero here. The
                    // quad's sides lie half a width along it to either side, so a width of 0.1 at
                    // ppu 80 puts them 4 pixels out.
                    float nx = -dy / d, ny = dx / d;
                    float w0 = (item.startWidth + (item.endWidth - item.startWidth) * t0) * view.ppu / 2;
                    float w1 = (item.startWidth + (item.endWidth - item.startWidth) * t1) * view.ppu / 2;
                    SDL_Color c0 = ToSdl(item.gradient.Evaluate(t0)), c1 = ToSdl(item.gradient.Evaluate(t1));
                    std::vector<SDL_Vertex> verts{{{pa.x + nx * w0, pa.y + ny * w0}, c0, {0, 0}},
                                                  {{pb.x + nx * w1, pb.y + ny * w1}, c1, {0, 0}},
                                                  {{pb.x - nx * w1, pb.y - ny * w1}, c1, {0, 0}},
                                                  {{pa.x - nx * w0, pa.y - ny * w0}, c0, {0, 0}}};
                    Geometry(renderer, nullptr, verts, {0, 1, 2, 2, 3, 0});
                }
                break;
            }
        }
    }
}

// Interface positions are already in output pixels, counted from the bottom, so they need the flip
// against h but no camera scale.
void SdlRenderer::DrawUI(const UIDrawItem& item, int h) {
    if (item.clipped) {
        if (item.clip.width <= 0 || item.clip.height <= 0) return;
        // The clip's upper edge on the screen comes from YMax: in an output 800 high, a clip from
        // y 100 to 300 starts at 500 and is 200 high.
        SDL_Rect clip{static_cast<int>(std::floor(item.clip.x)), static_cast<int>(std::floor(h - item.clip.YMax())),
                      static_cast<int>(std::ceil(item.clip.width)), static_cast<int>(std::ceil(item.clip.height))};
        SDL_RenderSetClipRect(renderer, &clip);
    } else {
        SDL_RenderSetClipRect(renderer, nullptr);
    }
    float fh = static_cast<float>(h);
    if (item.kind == UIDrawItem::Kind::Mesh) {
        if (item.sprite && item.sprite->standIn && !item.vertices.empty()) {
            // A mesh that shows the whole picture gets the stand-in over its slot; a part of
            // one (a bar's fill, a radial sweep) is drawn in the stand-in's colour.
            float u0 = 1, v0 = 1, u1 = 0, v1 = 0, x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (const UIVertex& v : item.vertices) {
                u0 = std::min(u0, v.uv.x), u1 = std::max(u1, v.uv.x), v0 = std::min(v0, v.uv.y), v1 = std::max(v1, v.uv.y);
                x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
                y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
            }
            // Only the extremes of the uvs count, so a mesh of many pieces is whole too when its
            // outer edges reach 0 and 1; a fill that stops at u 0.6 is not.
            const bool whole = u0 <= 0.001f && v0 <= 0.001f && u1 >= 0.999f && v1 >= 0.999f;
            if (whole) {
                // The upright bounds serve as the slot at first. The up vector is negative because
                // its tip lies higher on the screen, at a smaller SDL y.
                Slot slot{(x0 + x1) / 2, fh - (y0 + y1) / 2, x1 - x0, 0, 0, -(y1 - y0)};
                if (item.vertices.size() == 4) {
                    // A single quad keeps its turn: the slot follows its edges.
                    const UIVertex* at00 = nullptr;
                    const UIVertex* at10 = nullptr;
                    const UIVertex* at01 = nullptr;
                    for (const UIVertex& v : item.vertices) {
                        if (v.uv.x < 0.5f && v.uv.y < 0.5f) at00 = &v;
                        if (v.uv.x > 0.5f && v.uv.y < 0.5f) at10 = &v;
                        if (v.uv.x < 0.5f && v.uv.y > 0.5f) at01 = &v;
                    }
                    // Three corners give both edge vectors, and the centre of the bounds is also
                    // the centre of a turned rectangle, so the fourth is not needed. If one of the
                    // three is not found, the upright slot stands.
                    if (at00 && at10 && at01)
                        slot = Slot{slot.cx, slot.cy, at10->position.x - at00->position.x, -(at10->position.y - at00->position.y),
                                    at01->position.x - at00->position.x, -(at01->position.y - at00->position.y)};
                }
                // DrawStandIn takes a single tint, so the first vertex's colour stands for the
                // whole mesh.
                DrawStandIn(*item.sprite->standIn, slot, item.vertices.front().color);
                return;
            }
        }
        SDL_Texture* texture = SpriteTexture(item.sprite);
        // The placeholder colour is multiplied in only when there is no texture; white leaves the
        // vertex colours as they are.
        Color placeholder = !texture && item.sprite ? item.sprite->placeholderColour : Color::White();
        std::vector<SDL_Vertex> verts;
        verts.reserve(item.vertices.size());
        // v runs up in these uvs and down in SDL, so it is flipped along with y.
        for (const UIVertex& v : item.vertices)
            verts.push_back({{v.position.x, fh - v.position.y}, ToSdl(v.color * placeholder), {v.uv.x, 1 - v.uv.y}});
        std::vector<int> idx;
        idx.reserve(item.indices.size());
        for (uint32_t i : item.indices)
            if (i < verts.size()) idx.push_back(static_cast<int>(i));
        Geometry(renderer, texture, verts, idx);
        return;
    }
    // Runs arrive laid out: x and width are used as given, and fh - run.y turns a height above the
    // bottom into the top edge DrawTextLine expects.
    for (const UITextRun& run : item.runs)
        DrawTextLine(run.text, run.x, fh - run.y, run.fontSize, run.width, run.color, run.bold, run.italic);
}

// Art points are measured from the slot's centre in units of its full sides, so the edges lie at
// -0.5 and 0.5. Shapes are drawn first and the glyph over them.
void SdlRenderer::DrawStandIn(const StandInArt& art, const Slot& slot, Color tint) {
    const float across = std::hypot(slot.ax, slot.ay), up = std::hypot(slot.ux, slot.uy);
    const float shorter = std::min(across, up);
    // Also keeps a side of zero out of the divisions below.
    if (shorter < 0.5f) return;
    // The centred square's axes: the slot's, each cut to the shorter side.
    const float sqA = shorter / across, sqU = shorter / up;
    // A square shape keeps its proportions in an oblong slot. In one 200 across and 100 up, sqA is
    // 0.5 and sqU is 1, so the point (0.5, 0.5) lands 50 right of and 50 above the centre; a
    // stretched shape puts it 100 right and 50 above.
    auto place = [&](Vec2 p, bool square) {
        const float fa = square ? sqA : 1, fu = square ? sqU : 1;
        return SDL_FPoint{slot.cx + p.x * slot.ax * fa + p.y * slot.ux * fu, slot.cy + p.x * slot.ay * fa + p.y * slot.uy * fu};
    };
    std::vector<SDL_Vertex> verts;
    std::vector<int> idx;
    for (const StandInShape& shape : art.shapes) {
        SDL_Color c = ToSdl(shape.colour * tint);
        if (c.a == 0) continue;
        const int first = static_cast<int>(verts.size());
        for (const Vec2& p : shape.points) verts.push_back({place(p, shape.square), c, {0, 0}});
        // A fan from the shape's first point, which fills a convex outline: five points give
        // triangles 0 1 2, 0 2 3 and 0 3 4. Written as i + 1 < size, so an empty shape does not
        // wrap the unsigned size and gives no triangles.
        for (size_t i = 1; i + 1 < shape.points.size(); ++i) {
            idx.push_back(first);
            idx.push_back(first + static_cast<int>(i));
            idx.push_back(first + static_cast<int>(i) + 1);
        }
    }
    // One call for all shapes; they keep their order, so later ones cover earlier ones.
    Geometry(renderer, nullptr, verts, idx);
    if (art.glyph.empty()) return;
    const Color colour = art.glyphColour * tint;
    if (colour.a <= 0) return;
    // glyphSize is a share of the shorter side: 0.5 of 100 pixels asks for 50. The cap is the one
    // DrawTextLine applies, so the width measured below fits the picture really drawn.
    float px = std::min(art.glyphSize * shorter, static_cast<float>(SdlFonts::kMaxPixelSize));
    if (px < 4) return;
    float width = measurer->MeasureWidth(art.glyph, px);
    const float room = across * 0.92f;
    // A glyph string wider than its room shrinks in proportion and is measured again: 200 wide in
    // a room of 150 takes px from 40 to 30. What falls below 4 pixels is left out.
    if (width > room && width > 0) {
        px *= room / width;
        if (px < 4) return;
        width = measurer->MeasureWidth(art.glyph, px);
    }
    // Placed as a square shape's point is, so it keeps its position among those shapes. The text
    // itself stays upright in a turned slot.
    const SDL_FPoint at = place(art.glyphAt, true);
    const float lineH = measurer->LineHeight(px);
    DrawTextLine(art.glyph, at.x - width / 2, at.y - lineH / 2, px, width, colour, false, false);
}

void SdlRenderer::DrawTextLine(const std::string& text, float x, float top, float pixelSize, float width, Color color,
                               bool bold, bool italic) {
    if (text.empty() || color.a <= 0) return;
    // Whole sizes let close ones share a picture: 23.6 and 24.3 both use the one at 24.
    int px = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, SdlFonts::kMaxPixelSize);
    TextKey key{px, italic, text};
    auto it = texts.find(key);
    if (it == texts.end()) {
        TTF_Font* font = fonts->At(px);
        if (!font) return;
        // The style belongs to the font object, so it is put back right after rendering; a
        // leftover italic would slant whatever uses that font next.
        TTF_SetFontStyle(font, italic ? TTF_STYLE_ITALIC : TTF_STYLE_NORMAL);
        // Rendered in white and tinted at each draw, so one picture serves all colours and the key
        // needs none.
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
        TTF_SetFontStyle(font, TTF_STYLE_NORMAL);
        TextEntry entry;
        if (surface) {
            entry.texture = SDL_CreateTextureFromSurface(renderer, surface);
            entry.w = surface->w;
            entry.h = surface->h;
            SDL_FreeSurface(surface);
        }
        // textBytes counts only entries that have a texture, and eviction subtracts on the same
        // condition; were the two to differ, the unsigned total would drift or wrap.
        if (entry.texture) {
            SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
            textBytes += PictureBytes(entry);
        }
        // Stored even when no picture could be made: the null texture keeps the failed rendering
        // from being tried again at each draw.
        it = texts.emplace(std::move(key), entry).first;
    }
    TextEntry& e = it->second;
    e.used = drawCount;
    if (!e.texture) return;
    SDL_Color c = ToSdl(color);
    // Colour and alpha modulation stay with the shared texture, so they are set afresh before each
    // use.
    SDL_SetTextureColorMod(e.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(e.texture, c.a);
    // The picture is drawn at its own size on whole pixels: stretched to the laid-out width or
    // placed between pixels, nearest sampling doubles some of its pixel columns and rows and
    // drops others, and glyphs come out as other shapes (with OpenGL at every half-pixel
    // position). The laid-out width differs from the picture's by the font's hinting and an
    // italic's slant (a pixel or two on a line of Latin text, nothing for upright ideographs),
    // so the picture is centred on the laid-out run: each end is off by at most half of that.
    const float laidOut = width > 0 ? width : static_cast<float>(e.w);
    // With x 10, a laid-out width of 100 and a picture 98 wide, the left edge is 11. A width of
    // zero or less counts as the picture's own, which leaves x unshifted.
    SDL_Rect dst{static_cast<int>(std::lround(x + (laidOut - static_cast<float>(e.w)) / 2)),
                 static_cast<int>(std::lround(top)), e.w, e.h};
    SDL_RenderCopy(renderer, e.texture, nullptr, &dst);
    if (bold) {
        // The second copy is shifted right by a 24th of the size, at least one pixel: 2 pixels at
        // size 48.
        dst.x += std::max(1, static_cast<int>(std::lround(pixelSize / 24)));
        SDL_RenderCopy(renderer, e.texture, nullptr, &dst);
    }
}

SDL_Texture* SdlRenderer::SpriteTexture(const std::shared_ptr<const Sprite>& sprite) {
    if (!sprite || sprite->placeholder || !sprite->data || sprite->data->empty()) return nullptr;
    auto it = sprites.find(sprite.get());
    // A new Sprite can be allocated where a dead one lay and so have the same key. The expired
    // weak_ptr tells them apart; without that check the new sprite would show the old picture.
    if (it != sprites.end() && !it->second.sprite.expired()) return it->second.texture;
    if (it != sprites.end()) {
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        sprites.erase(it);
    }
    SpriteEntry entry;
    entry.sprite = sprite;
    SDL_RWops* rw = SDL_RWFromConstMem(sprite->data->data(), static_cast<int>(sprite->data->size()));
    // The 1 makes SDL_image close rw whether or not loading succeeds. The texture holds its own
    // pixels, so the file data is needed only during this call.
    entry.texture = rw ? IMG_LoadTexture_RW(renderer, rw, 1) : nullptr;
    if (entry.texture)
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    else
        LogWarning("sprite {} cannot be decoded ({}); drawn as its colour", sprite->address, IMG_GetError());
    // A failed decode is cached as a null texture, so the warning is not repeated at each draw
    // while the sprite lives.
    sprites.emplace(sprite.get(), entry);
    return entry.texture;
}

// Text pictures go together with their byte count; the next draw makes them again. Sprite textures
// do not depend on the font and stay.
void SdlRenderer::ResetFontAtlases() {
    for (auto& [key, entry] : texts)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    texts.clear();
    textBytes = 0;
    fonts->Reset();
}

// Three passes: sprites that no longer exist, texts that are stale or crowded out, then texts over
// the byte limit. Texts used in the current draw are kept even when they alone exceed the limits.
void SdlRenderer::EvictTextures() {
    for (auto it = sprites.begin(); it != sprites.end();) {
        if (it->second.sprite.expired()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = sprites.erase(it);
        } else {
            ++it;
        }
    }
    // Decided once, before texts are dropped: above the limit, all texts not used in this draw go,
    // not just the surplus.
    bool crowded = texts.size() > kMaxTextTextures;
    auto drop = [&](auto it) {
        if (it->second.texture) {
            SDL_DestroyTexture(it->second.texture);
            textBytes -= PictureBytes(it->second);
        }
        return texts.erase(it);
    };
    size_t drawnBytes = 0;
    for (auto it = texts.begin(); it != texts.end();) {
        // A text last used at draw 100 survives draw 220 and goes at draw 221, unless the cache is
        // crowded.
        if (drawCount - it->second.used > kTextKeepDraws || (crowded && it->second.used != drawCount)) {
            it = drop(it);
        } else {
            if (it->second.used == drawCount && it->second.texture) drawnBytes += PictureBytes(it->second);
            ++it;
        }
    }
    // drawnBytes is a part of textBytes, so the unsigned difference cannot wrap; it is the size of
    // the pictures kept but not drawn this time.
    if (textBytes - drawnBytes <= kMaxTextBytes) return;
    // Too many bytes kept for later: the longest unused go first.
    std::vector<std::pair<uint64_t, const TextKey*>> idle;
    // Pointers to the keys are enough: erasing from an unordered_map leaves its other elements in
    // place, and a key's pointer is not used again once its own entry is dropped.
    for (const auto& [key, entry] : texts)
        if (entry.used != drawCount) idle.emplace_back(entry.used, &key);
    std::sort(idle.begin(), idle.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [used, key] : idle) {
        if (textBytes - drawnBytes <= kMaxTextBytes) break;
        drop(texts.find(*key));
    }
}

bool SdlRenderer::SaveScreenshot(const std::string& path) {
    // Rendered but not presented, so the pixels can still be read below. It counts as a draw, so
    // it raises drawCount and evicts too.
    Render(last);
    auto [w, h] = OutputSize();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        LogError("screenshot: {}", SDL_GetError());
        return false;
    }
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) == 0;
    if (!ok) LogError("screenshot: reading the pixels failed: {}", SDL_GetError());
    // Written beside the target and moved over it, so a failed write leaves the old file.
    std::string temporary = path + ".tmp";
    if (ok && IMG_SavePNG(surface, temporary.c_str()) != 0) {
        LogError("screenshot {}: {}", path, IMG_GetError());
        ok = false;
    }
    SDL_FreeSurface(surface);
    std::error_code ec;
    if (ok) {
        std::filesystem::rename(temporary, path, ec);
        if (ec) LogError("screenshot {}: {}", path, ec.message());
        ok = !ec;
    }
    // Clears away a partial file; passing ec keeps remove from throwing.
    if (!ok) std::filesystem::remove(temporary, ec);
    return ok;
}

}  // namespace engine
