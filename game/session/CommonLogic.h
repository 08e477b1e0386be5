#pragma once
// The start-up state the login screen shares with the start-up component (the splash flag),
// the background of the loading windows, and the version check that runs at every entry of
// the login procedure and ends by showing the publisher's login view.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "game/core/Singleton.h"
#include "game/player/CostInfo.h"

namespace game {

class CommonLogic : public BaseLogic<CommonLogic> {
public:
    static constexpr const char* QUALIFICATION_KEY = "Qualification";

    // The loading windows' backgrounds, under Paths::LOAD_BACKGROUND_ROOT.
    std::vector<std::string> loadingImageList{"001.jpg", "002.jpg"};
    // The background chosen by the last PreloadLoadingImage.
    int32_t loadingIndex = 0;
    // False until the start-up component has seen the splash screen end; the version check
    // waits for it before it shows the publisher's login view.
    bool doneSplashScreen = false;

    // The version check: the version file (or the built-in one), the server list, the
    // minimum version (an older client gets the update window and no login), the health
    // notice, then, once the login window has loaded and the splash has ended, the SDK's
    // login view. A failed download shows text 12, whose OK checks again. Only the latest
    // check goes on: one that a newer check (a logout, a retry) has overtaken ends quietly.
    engine::Task<void> CheckVersion();

    // Picks the next loading background and starts loading it into the catalogue.
    void PreloadLoadingImage();
    // The address of the background the last PreloadLoadingImage chose.
    std::string LoadingImagePath() const;

    // The cost confirmation dialog: `text` formatted with `args` ("{0}" placeholders), the
    // title, the costs and the two actions. Without the dialog in the build it is logged.
    void ShowCostConfirm(const std::string& text, const std::string& title, std::vector<CostInfo> costList,
                         std::function<void()> okFunc, std::function<void()> cancelFunc,
                         const std::vector<std::string>& args = {});
    // The same with the text of `textId`, no title and no cancel action.
    void ShowCostConfirm(int32_t textId, std::vector<CostInfo> costList, std::function<void()> okFunc,
                         const std::vector<std::string>& args = {});

    // `text` with every backslash-n pair turned into a line break.
    static std::string UnescapeLineBreaks(const std::string& text);

private:
    uint64_t checkGeneration = 0;
};

}  // namespace game
