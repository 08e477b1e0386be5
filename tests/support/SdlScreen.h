#pragma once
// A headless host drawn through the SDL backend with no display, for tests that probe pixels
// of what is drawn: the host's screen takes the renderer's output size, its text is measured by
// the renderer and its scene renders through it, until the screen goes. Needs the test program
// linked with engine_render_sdl.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/render/RenderSystem.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/text/TextMeasurer.h"
#include "tests/support/HeadlessHost.h"

namespace testsupport {

class SdlScreen {
public:
    // Null with `error` set when SDL cannot be set up. `width` × `height` pixels.
    static std::unique_ptr<SdlScreen> Attach(HeadlessHost& host, int width, int height, std::string* error) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        engine::SdlRendererOptions options;
        options.visible = false;
        options.width = width;
        options.height = height;
        auto sdl = engine::SdlRenderer::Create(options, error);
        if (!sdl) return nullptr;
        return std::unique_ptr<SdlScreen>(new SdlScreen(host, std::move(sdl)));
    }
    ~SdlScreen() {
        engine::RenderSystem::Of(host.Engine()).SetBackend(nullptr);
        engine::SetTextMeasurer(nullptr);
        std::filesystem::remove_all(folder);
    }
    SdlScreen(const SdlScreen&) = delete;
    SdlScreen& operator=(const SdlScreen&) = delete;

    // What is drawn now, saved as a PNG; its path, or an empty one when it could not be saved.
    std::string Shot(const std::string& name = "shot") {
        const std::string path = (folder / (name + ".png")).string();
        return sdl->SaveScreenshot(path) ? path : std::string();
    }

private:
    SdlScreen(HeadlessHost& h, std::unique_ptr<engine::SdlRenderer> renderer) : host(h), sdl(std::move(renderer)) {
        auto [w, hgt] = sdl->OutputSize();
        host.Screen().SetSize(w, hgt);
        engine::SetTextMeasurer(sdl->Measurer());
        engine::RenderSystem::Of(host.Engine()).SetBackend(std::shared_ptr<engine::IRenderBackend>(sdl.get(), [](auto*) {}));
        folder = std::filesystem::temp_directory_path() / ("sdl-screen-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
    }

    HeadlessHost& host;
    std::unique_ptr<engine::SdlRenderer> sdl;
    std::filesystem::path folder;
};

}  // namespace testsupport
