#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask2D.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/PixelProbe.h"
#include "tests/support/UiDriver.h"

using namespace engine;
using testsupport::HeadlessHost;
using testsupport::UiDriver;

namespace {
using testsupport::Near;
using testsupport::Picture;
using testsupport::Rgb;

class SdlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        unsetenv("SDL_RENDER_DRIVER");
    }
    void TearDown() override { unsetenv("SDL_RENDER_DRIVER"); }
    std::string TempPng(const char* name) {
        auto dir = std::filesystem::temp_directory_path() / ("sdl-renderer-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        return (dir / name).string();
    }
};
}  // namespace

// One frame through the SDL backend with no display: a world sprite from its file, one cut by
// a clip (as a bead falling into the board shows once it is in), interface images and a Chinese
// label, checked by a few pixel probes.
TEST_F(SdlRendererTest, ScreenshotShowsTheWorldSpriteTheImageAndTheChineseLabel) {
    std::string error;
    SdlRendererOptions options;
    options.visible = false;
    auto sdl = SdlRenderer::Create(options, &error);
    ASSERT_TRUE(sdl) << error;
    auto [w, h] = sdl->OutputSize();
    ASSERT_EQ(w, 414);
    ASSERT_EQ(h, 736);

    HeadlessHost host;
    host.Screen().SetSize(w, h);
    SetTextMeasurer(sdl->Measurer());
    std::shared_ptr<IRenderBackend> backend(sdl.get(), [](IRenderBackend*) {});
    RenderSystem::Of(host.Engine()).SetBackend(backend);

    auto& scene = host.Scene();
    GameObject& cam = scene.CreateObject("camera");
    cam.GetTransform().SetLocalPosition({0, 0, -10});
    Camera& camera = cam.AddComponent<Camera>();
    camera.orthographicSize = 3.68f;  // 100 pixels per world unit on a 736-pixel-high screen
    camera.backgroundColor = {0.1f, 0.1f, 0.3f, 1};
    camera.MakeMain();
    auto load = host.Assets().LoadSprite("Assets/Art/Test/bar.png");  // 64 × 32, red
    ASSERT_TRUE(host.RunUntil([&] { return load.IsCompleted(); }, 10));
    const std::shared_ptr<const Sprite> red = load.Result();
    GameObject& hero = scene.CreateObject("hero");
    hero.GetTransform().SetLocalPosition({-1, 2, 0});  // screen (107, 568)
    hero.AddComponent<SpriteRenderer>().sprite = red;
    GameObject& board = scene.CreateObject("board");
    board.GetTransform().SetLocalPosition({1.5f, 2.2f, 0});
    board.AddComponent<RectClip2D>().size = {1, 0.6f};  // x 307 … 407, y 558 … 618
    GameObject& falling = scene.CreateObject("falling", &board);
    falling.GetTransform().SetLocalPosition({0, 0.3f, 0});  // y 568 … 668: its top half above the clip
    auto& bead = falling.AddComponent<SpriteRenderer>();
    bead.sprite = red;
    bead.size = {0.6f, 1};
    auto& line = scene.CreateObject("path").AddComponent<LineRenderer>();  // 10 px thick at y 118, x 257 … 357
    line.points = {{0.5f, -2.5f, 0}, {1.5f, -2.5f, 0}};
    line.startWidth = line.endWidth = 0.1f;
    line.SetColors({1, 0, 1, 1}, {0, 1, 1, 1});

    UiDriver ui(host);
    GameObject& canvas = ui.Canvas();  // a third of the reference size on this screen
    ui.Box("blue", canvas, {0, -300}, {300, 300}).AddComponent<Image>().color = {0, 0, 1, 1};  // 100 px at (207, 268)
    GameObject& panel = ui.Box("panel", canvas, {0, 300}, {900, 150});                       // 300 × 50 at (207, 468)
    panel.AddComponent<Image>().color = Color::White();
    Label& label = ui.Rect("label", panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}).AddComponent<Label>();
    label.SetText("好友数：<b>100</b>");
    label.fontSize = 90;  // 30 pixels
    label.color = Color::Black();
    label.alignment = TextAnchor::MiddleCenter;
    // A green bar cut by a mask: only its left half shows.
    GameObject& mask = ui.Box("mask", canvas, {-300, -900}, {300, 150});
    mask.AddComponent<RectMask2D>();
    ui.Rect("green", mask, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {600, 0}).AddComponent<Image>().color = {0, 1, 0, 1};
    // An interface image over the sprite's right half hides it there.
    ui.Box("cover", canvas, {(107 + 16 - 207) * 3.0f + 48, (568 - 368) * 3.0f}, {96, 96}).AddComponent<Image>().color = {1, 1, 0, 1};

    host.Step();
    std::string path = TempPng("frame.png");
    ASSERT_TRUE(sdl->SaveScreenshot(path));
    Picture p(path);
    ASSERT_TRUE(p.Ok());
    ASSERT_EQ(p.Width(), 414);

    EXPECT_TRUE(Near(p.AtScreen(5, 5), {26, 26, 77}));         // the camera's background
    EXPECT_TRUE(Near(p.AtScreen(107 - 20, 568), {255, 0, 0}));  // the sprite's left half, from its file
    EXPECT_TRUE(Near(p.AtScreen(357, 590), {255, 0, 0}));       // the clipped sprite inside its clip
    EXPECT_TRUE(Near(p.AtScreen(357, 645), {26, 26, 77}));      // and cut above it
    EXPECT_TRUE(Near(p.AtScreen(107 + 24, 568), {255, 255, 0}));  // the interface above the world
    EXPECT_TRUE(Near(p.AtScreen(207, 268), {0, 0, 255}));
    EXPECT_TRUE(Near(p.AtScreen(107 - 40, 268), {26, 26, 77}));  // beside the blue image
    EXPECT_TRUE(Near(p.AtScreen(107 - 40, 68), {0, 255, 0}));    // the bar inside its mask
    EXPECT_TRUE(Near(p.AtScreen(107 + 90, 68), {26, 26, 77}));   // and cut off past it
    EXPECT_TRUE(Near(p.AtScreen(260, 118), {247, 8, 255}, 20));  // the line, magenta at its start
    EXPECT_TRUE(Near(p.AtScreen(354, 118), {8, 247, 255}, 20));  // turning cyan at its end
    EXPECT_TRUE(Near(p.AtScreen(300, 130), {26, 26, 77}));       // and no thicker than its width

    // The label's rect holds dark text pixels on the white panel, and only there.
    int dark = 0, white = 0;
    for (int y = 468 - 24; y <= 468 + 24; ++y)
        for (int x = 207 - 148; x <= 207 + 148; ++x) {
            Rgb c = p.AtScreen(static_cast<float>(x), static_cast<float>(y));
            if (c.r < 100 && c.g < 100 && c.b < 100) ++dark;
            if (c.r > 240 && c.g > 240 && c.b > 240) ++white;
        }
    EXPECT_GT(dark, 150);
    EXPECT_GT(white, dark);
    int darkOutside = 0;
    for (int x = 207 - 148; x <= 207 + 148; ++x) {
        Rgb c = p.AtScreen(static_cast<float>(x), 468 + 30);  // just above the panel
        if (c.r < 15 && c.g < 15 && c.b < 15) ++darkOutside;
    }
    EXPECT_EQ(darkOutside, 0);

    RenderSystem::Of(host.Engine()).SetBackend(nullptr);
    SetTextMeasurer(nullptr);
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}

TEST_F(SdlRendererTest, AScreenshotThatCannotBeWrittenKeepsTheOldFileAndSaysSo) {
    std::string error;
    SdlRendererOptions options;
    options.visible = false;
    options.width = 64;
    options.height = 64;
    auto sdl = SdlRenderer::Create(options, &error);
    ASSERT_TRUE(sdl) << error;
    sdl->Draw(RenderFrame{});
    EXPECT_FALSE(sdl->SaveScreenshot("/nonexistent-folder/frame.png"));
    std::string path = TempPng("old.png");
    ASSERT_TRUE(sdl->SaveScreenshot(path));
    EXPECT_TRUE(Picture(path).Ok());
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());

    SdlRendererOptions badFont = options;
    badFont.fontFile = "/nonexistent/font.ttf";  // falls back to the system's CJK font
    EXPECT_TRUE(SdlRenderer::Create(badFont, &error)) << error;
}

// A picture with no file is drawn as its stand-in over the slot it fills: the stretched
// shapes cover the whole slot, the square ones keep their form in its middle, the glyph is
// drawn; a mesh that shows part of the picture (a bar's fill) is drawn in its colour.
TEST_F(SdlRendererTest, StandInsAreDrawnOverTheSlotTheyFill) {
    std::string error;
    SdlRendererOptions options;
    options.visible = false;
    auto sdl = SdlRenderer::Create(options, &error);
    ASSERT_TRUE(sdl) << error;
    auto [w, h] = sdl->OutputSize();
    HeadlessHost host;
    host.Screen().SetSize(w, h);
    SetTextMeasurer(sdl->Measurer());
    std::shared_ptr<IRenderBackend> backend(sdl.get(), [](IRenderBackend*) {});
    RenderSystem::Of(host.Engine()).SetBackend(backend);

    auto art = std::make_shared<StandInArt>();
    art->base = {0, 0, 1, 1};
    art->Fill({0, 0, 1, 1}).Polygon(4, 0.3f, {0, 1, 0, 1}).Glyph("王", Color::White(), 0.25f, {0, -0.4f});
    auto sprite = std::make_shared<Sprite>();
    sprite->address = "Assets/Art/Test/standin.png";
    sprite->placeholder = true;
    sprite->width = sprite->height = 100;
    sprite->placeholderColour = art->base;
    sprite->standIn = art;

    auto& scene = host.Scene();
    GameObject& cam = scene.CreateObject("camera");
    cam.GetTransform().SetLocalPosition({0, 0, -10});
    Camera& camera = cam.AddComponent<Camera>();
    camera.orthographicSize = 3.68f;  // 100 pixels per world unit
    camera.backgroundColor = {0, 0, 0, 1};
    camera.MakeMain();
    GameObject& wide = scene.CreateObject("wide");  // 300 × 100 pixels about screen (207, 568)
    wide.GetTransform().SetLocalPosition({0, 2, 0});
    auto& renderer = wide.AddComponent<SpriteRenderer>();
    renderer.sprite = sprite;
    renderer.size = {3, 1};

    UiDriver ui(host);
    GameObject& canvas = ui.Canvas();  // a third of the reference size on this screen
    auto& icon = ui.Box("icon", canvas, {0, -300}, {300, 600}).AddComponent<Image>();  // 100 × 200 px at (207, 268)
    icon.SetSprite(sprite);
    auto& bar = ui.Box("bar", canvas, {0, -900}, {600, 60}).AddComponent<Image>();  // 200 × 20 px at (207, 68)
    bar.SetSprite(sprite);
    bar.type = ImageType::Filled;
    bar.fillMethod = FillMethod::Horizontal;
    bar.SetFillAmount(0.5f);

    host.Step();
    std::string path = TempPng("standin.png");
    ASSERT_TRUE(sdl->SaveScreenshot(path));
    Picture p(path);
    ASSERT_TRUE(p.Ok());
    // The world sprite: the fill to its far corners, the diamond square in its middle.
    EXPECT_TRUE(Near(p.AtScreen(207 - 145, 568 + 45), {0, 0, 255}));
    EXPECT_TRUE(Near(p.AtScreen(207 + 145, 568 - 45), {0, 0, 255}));
    EXPECT_TRUE(Near(p.AtScreen(207, 568 + 10), {0, 255, 0}));
    EXPECT_TRUE(Near(p.AtScreen(207 + 40, 568), {0, 0, 255}));  // the diamond is 60 px across, not stretched to 180
    EXPECT_TRUE(Near(p.AtScreen(207, 568 + 60), {0, 0, 0}));     // nothing outside the slot
    // The interface image: the same over its own slot, and the glyph near its foot.
    EXPECT_TRUE(Near(p.AtScreen(207 - 45, 268 + 95), {0, 0, 255}));
    EXPECT_TRUE(Near(p.AtScreen(207, 268 + 5), {0, 255, 0}));
    int light = 0;
    for (int y = 268 - 54; y <= 268 - 26; ++y)  // the glyph: 25 px high, 40 px below the middle
        for (int x = 207 - 20; x <= 207 + 20; ++x) {
            Rgb c = p.AtScreen(static_cast<float>(x), static_cast<float>(y));
            if (c.r > 200 && c.g > 200) ++light;
        }
    EXPECT_GT(light, 20);
    // The half-filled bar: its left half in the stand-in's colour, its right half not drawn.
    EXPECT_TRUE(Near(p.AtScreen(207 - 50, 68), {0, 0, 255}));
    EXPECT_TRUE(Near(p.AtScreen(207 + 50, 68), {0, 0, 0}));
}

namespace {
// A frame of texts in a grid of cells, each text compared cell by cell with a reference.
constexpr int kCellW = 72, kCellH = 48, kColumns = 10, kRows = 20;

struct GridText {
    std::string text;
    float px;
    bool italic, bold;
};

std::string Utf8(char32_t c) {
    std::string out;
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
    return out;
}

// Page `page` of distinct texts, every page its own: one or two ideographs, or digits and
// Latin letters (whose hinted widths differ from the measured ones), at a few sizes, some
// italic or bold (bold at 30 px is drawn again more than a pixel to the right); the first page
// carries the glyphs of the login notice.
std::vector<GridText> Page(int page) {
    static const std::vector<std::string> notice = {"版", "游", "戏", "伤", "我", "排", "盗版游戏", "沉迷游戏伤身", "安排时间", "注意自我"};
    std::vector<GridText> texts;
    const float sizes[] = {12, 14, 17, 20, 30};
    for (int i = 0; i < kColumns * kRows; ++i) {
        const int n = page * kColumns * kRows + i;
        float px = sizes[n % 5];
        std::string text;
        if (page == 0 && i < static_cast<int>(notice.size())) {
            text = notice[static_cast<size_t>(i)];
            px = sizes[i % 4];
        } else if (n % 4 == 3 && px < 30) {
            text = (n % 8 == 3 ? "Lv." : "") + std::to_string(n);
        } else {
            text = Utf8(0x4E00 + static_cast<char32_t>(n * 7 % 20000));
            if (n % 3 == 0 && px < 30) text += Utf8(0x4E00 + static_cast<char32_t>((n * 13 + 5) % 20000));
        }
        texts.push_back({text, px, n % 5 == 1, n % 7 == 2 || (px == 30 && n % 2 == 0)});
    }
    return texts;
}

// Laid out as a label lays them out: at fractions of a pixel and as wide as the measurer says.
// A fresh frame puts each text on whole pixels at its picture's own width instead.
RenderFrame FrameOf(const std::vector<GridText>& texts, int height, const ITextMeasurer* measurer) {
    static const float fractions[] = {0.5f, 0.25f, 0, 0.75f};
    RenderFrame frame;
    UIDrawItem item;
    item.kind = UIDrawItem::Kind::Text;
    for (size_t i = 0; i < texts.size(); ++i) {
        const int n = static_cast<int>(i);
        UITextRun run;
        run.text = texts[i].text;
        run.x = static_cast<float>(n % kColumns * kCellW + 6);
        run.y = static_cast<float>(height - n / kColumns * kCellH - 4);  // the run's top, from the bottom
        if (measurer) {
            run.x += fractions[n % 4];
            run.y -= fractions[n / 4 % 4];
            run.width = measurer->MeasureWidth(run.text, texts[i].px);
        }
        run.fontSize = texts[i].px;
        run.color = Color::White();
        run.italic = texts[i].italic;
        run.bold = texts[i].bold;
        item.runs.push_back(run);
    }
    frame.ui.push_back(item);
    return frame;
}

// How far a cell of `got` is from the same cell of `want` shifted by at most a few pixels (a
// text's place may round to a neighbouring pixel; its glyphs must not change): the largest
// difference of a channel at the best shift. A doubled or dropped column or row of a glyph
// shows at every shift.
int CellDistance(const Picture& got, const Picture& want, int cell) {
    const int x0 = cell % kColumns * kCellW, y0 = cell / kColumns * kCellH;
    int best = 256;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            int worst = 0;
            for (int y = y0 + 2; y < y0 + kCellH - 2 && worst < best; ++y)
                for (int x = x0 + 3; x < x0 + kCellW - 3; ++x) {
                    const Rgb a = got.At(x + dx, y + dy), b = want.At(x, y);
                    worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                }
            best = std::min(best, worst);
        }
    return best;
}

// Keeps every library loaded now in memory for good. SDL unloads OpenGL's libraries when its
// video ends; what their globals held would then show as leaks with no module to name.
void KeepLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

int InkedCells(const Picture& p) {
    int inked = 0;
    for (int cell = 0; cell < kColumns * kRows; ++cell) {
        const int x0 = cell % kColumns * kCellW, y0 = cell / kColumns * kCellH;
        bool ink = false;
        for (int y = y0; y < y0 + kCellH && !ink; ++y)
            for (int x = x0; x < x0 + kCellW && !ink; ++x) ink = p.At(x, y).r > 128;
        inked += ink ? 1 : 0;
    }
    return inked;
}
}  // namespace

// Every text shows its own glyphs, whatever the render driver (the software one of the
// dummy video driver, and OpenGL, which a window uses, here without a display): laid out at
// fractions of a pixel and at the measurer's widths, after more distinct texts than the cache
// holds and after the atlases are reset, each text matches, up to a shift of a pixel or two,
// a renderer that never drew anything else and drew it on whole pixels at its own width.
TEST_F(SdlRendererTest, EveryTextShowsItsOwnGlyphsOnEachRenderDriverAfterTheCacheOverflowsAndIsReset) {
    constexpr int kPages = 8;  // 1600 distinct texts
    static_assert(kPages * kColumns * kRows > SdlRenderer::kMaxTextPictures);
    struct Driver {
        const char* video;
        const char* render;
    };
    for (const Driver& driver : {Driver{"dummy", "software"}, Driver{"offscreen", "opengl"}}) {
        SCOPED_TRACE(driver.render);
        setenv("SDL_VIDEODRIVER", driver.video, 1);
        setenv("SDL_RENDER_DRIVER", driver.render, 1);
        SdlRendererOptions options;
        options.visible = false;
        options.width = kColumns * kCellW;
        options.height = kRows * kCellH;
        std::string error;
        {
            auto sdl = SdlRenderer::Create(options, &error);
            ASSERT_TRUE(sdl) << error;
            ASSERT_EQ(sdl->RenderDriver(), driver.render)
                << "SDL gave no " << driver.render << " renderer on the " << driver.video
                << " video driver (scripts/setup installs Mesa's EGL and its software OpenGL)";
            KeepLoadedLibraries();
            const ITextMeasurer* measurer = sdl->Measurer().get();
            // A session: every page drawn for a while, the cache crowded out, the atlases
            // reset (as at a start), the pages drawn again.
            for (int round = 0; round < 2; ++round)
                for (int page = 0; page < kPages; ++page)
                    for (int frame = 0; frame < 3; ++frame) sdl->Draw(FrameOf(Page(page), options.height, measurer));
            EXPECT_LE(sdl->CachedTexts(), SdlRenderer::kMaxTextPictures + kColumns * kRows);
            sdl->ResetFontAtlases();
            EXPECT_EQ(sdl->CachedTexts(), 0u);
            for (int page = kPages - 1; page >= 0; --page) sdl->Draw(FrameOf(Page(page), options.height, measurer));
            for (int page = 0; page < kPages; ++page) {
                sdl->Draw(FrameOf(Page(page), options.height, measurer));
                ASSERT_TRUE(sdl->SaveScreenshot(TempPng(("played-" + std::to_string(page) + ".png").c_str())));
            }
        }
        for (int page = 0; page < kPages; ++page) {
            const std::string freshPng = TempPng(("fresh-" + std::to_string(page) + ".png").c_str());
            {
                auto fresh = SdlRenderer::Create(options, &error);
                ASSERT_TRUE(fresh) << error;
                fresh->Draw(FrameOf(Page(page), options.height, nullptr));
                ASSERT_TRUE(fresh->SaveScreenshot(freshPng));
            }
            const Picture want(freshPng), got(TempPng(("played-" + std::to_string(page) + ".png").c_str()));
            ASSERT_TRUE(want.Ok() && got.Ok());
            EXPECT_EQ(InkedCells(want), kColumns * kRows);  // every text drew
            const auto texts = Page(page);
            for (int cell = 0; cell < kColumns * kRows; ++cell) {
                const GridText& t = texts[static_cast<size_t>(cell)];
                EXPECT_LE(CellDistance(got, want, cell), 2)
                    << "page " << page << " text \"" << t.text << "\" at " << t.px << " px" << (t.italic ? " italic" : "")
                    << (t.bold ? " bold" : "");
            }
        }
    }
    std::filesystem::remove_all(std::filesystem::path(TempPng("x")).parent_path());
}

// Large texts (a stand-in's glyph over a backdrop is one) are let go by their bytes before
// their count is reached, the longest unused first; one drawn again after that shows as it
// does on a renderer that never drew anything else.
TEST_F(SdlRendererTest, LargeTextPicturesPastTheByteBoundAreLetGoAndDrawAgainAsBefore) {
    SdlRendererOptions options;
    options.visible = false;
    options.width = options.height = 400;
    const std::u32string glyphs = U"一二三四五六七八九十百千万亿甲乙丙丁戊己庚辛壬癸";
    auto frameOf = [&](size_t i) {
        return FrameOf({GridText{Utf8(glyphs[2 * i]) + Utf8(glyphs[2 * i + 1]), 300, false, false}}, options.height, nullptr);
    };
    std::string error;
    const std::string playedPng = TempPng("played-large.png"), freshPng = TempPng("fresh-large.png");
    {
        auto sdl = SdlRenderer::Create(options, &error);
        ASSERT_TRUE(sdl) << error;
        size_t largest = 0, kept = 0;
        for (size_t i = 0; i < glyphs.size() / 2; ++i) {
            const size_t before = sdl->CachedTextBytes();
            sdl->Draw(frameOf(i));
            sdl->Draw(frameOf(i));
            largest = std::max(largest, sdl->CachedTextBytes() - std::min(before, sdl->CachedTextBytes()));
            kept = sdl->CachedTextBytes();
            EXPECT_LE(kept, SdlRenderer::kMaxTextBytes + 2 * 1024 * 1024) << "after text " << i;
        }
        ASSERT_GT(largest * glyphs.size() / 2, SdlRenderer::kMaxTextBytes) << "the texts must outgrow the bound";
        EXPECT_LT(sdl->CachedTexts(), glyphs.size() / 2);
        sdl->Draw(frameOf(0));  // the first, let go long ago
        ASSERT_TRUE(sdl->SaveScreenshot(playedPng));
    }
    {
        auto fresh = SdlRenderer::Create(options, &error);
        ASSERT_TRUE(fresh) << error;
        fresh->Draw(frameOf(0));
        ASSERT_TRUE(fresh->SaveScreenshot(freshPng));
    }
    const Picture got(playedPng), want(freshPng);
    ASSERT_TRUE(got.Ok() && want.Ok());
    int differing = 0, inked = 0;
    for (int y = 0; y < want.Height(); ++y)
        for (int x = 0; x < want.Width(); ++x) {
            const Rgb a = got.At(x, y), b = want.At(x, y);
            differing += a.r != b.r || a.g != b.g || a.b != b.b;
            inked += b.r > 128;
        }
    EXPECT_GT(inked, 1000);
    EXPECT_EQ(differing, 0);
    std::filesystem::remove_all(std::filesystem::path(playedPng).parent_path());
}
