#pragma once
// The story player: plays one story run, a graph of script nodes (PropPlot rows), on the story
// window. It executes one node after another: scenes, dialogue with the speaker's figure,
// narration pages, choices, the new player's naming and the hand-over to the guided battle.
// Text types at 20 characters per second; a tap completes it, the next tap goes on; automatic
// advance goes on 0.75 s after a text has completed; skip passes over lines and narration.
//
// Script data is read defensively: a node id without a row ends the run with a log line, an
// unknown command passes on to the next node, and a chain of nodes that never waits (a
// cycle in the data) is cut after as many steps as the table has rows. Every wait is tied to
// the window's view, so closing the window ends it.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Task.h"
#include "engine/assets/Assets.h"
#include "engine/core/Cancel.h"
#include "engine/scene/Ref.h"
#include "game/core/LoadManager.h"
#include "game/core/Singleton.h"
#include "game/ui/RichString.h"

namespace engine {
class Label;
class RectTransform;
}  // namespace engine

namespace game {

struct PropPlot;
struct PropStage;
class ObjectPool;
class UIPlotCtrl;


class PlotManager : public Singleton<PlotManager> {
public:
    static constexpr double PRINT_CHARS_PER_SECOND = 20;
    static constexpr double AUTO_WAIT_SECONDS = 0.75;
    static constexpr float FIGURE_FADE_SECONDS = 0.3f;
    static constexpr float FIGURE_OFFSET = 400;
    static constexpr float ASIDE_WIDTH = 1000;
    static constexpr int32_t PLAYER_CHARACTER = 1000;
    static constexpr std::string_view BACKGROUND_ROOT = "Assets/Art/Plot/Background/";

    // Opens the story window; the run starts at `plotId` once the window has loaded.
    void StartPlot(int32_t plotId);
    void OnCtrlLoaded(UIPlotCtrl& loaded);
    // Typewriter and automatic advance; the window calls it every frame.
    void Update();

    void RunPlot(int32_t plotId);
    void RunPlotNext();
    // The guided battle was left: the script goes on after the battle node.
    void ContinuePlot();
    void QuitPlot();

    void OnNextClick();
    void OnAutoClick();
    void OnManualClick();
    void OnSkipClick();
    void OnBackClick() { QuitPlot(); }
    // A choice button was pressed.
    void OnOptionClick(const PropPlot& option);

    // The new player's join preload hook; it adds nothing.
    void AddLoaders(LoaderList&, int32_t) {}

    UIPlotCtrl* Ctrl() const;

    bool autoPlay = false;  // `auto`: lives for the process
    bool skip = false;
    const PropPlot* plotProp = nullptr;
    int32_t startingPlot = 0;
    bool printing = false;
    bool waitClick = false;
    double waitStartTime = 0;
    int32_t prevCharacter = 0;
    int32_t prevDialogPos = 0;
    bool isAside = false;
    int32_t asideTextCount = 0;
    std::string nextAsideText;
    std::string defaultBackground;
    bool plotPlayStartAni = false;
    // A figure is sliding (the line follows when it ends).
    bool figureMoving = false;

private:
    void ExecuteNode(const PropPlot& node);
    void ClearView();
    void ShowOptions();
    void ClearOptions();
    void DoDialog(const PropPlot& node);
    engine::Task<void> ChangeSpeaker(const PropPlot& node);
    void ShowDialogText(const PropPlot& node);
    void DoAside(const PropPlot& node);
    void DoNamePlayer();
    void DoGuideBattle();
    void PrintText(engine::Label& label, const std::string& text);
    void EndPrint();
    void GoOnFromWait();
    void EndPlot();
    void DoEndPlot();
    void LoadBackground(const std::string& image);
    engine::Task<void> PlayStartAni();
    engine::Task<void> PlayChapterTitle(UIPlotCtrl& view, const PropStage& stage, std::string clip,
                                        engine::CancelToken token);
    engine::Task<void> PlayEndAni();
    static double Now();

    engine::Ref<UIPlotCtrl> ctrl;
    std::shared_ptr<ObjectPool> optionPool;
    // Background sprites by image name, for the life of the process.
    std::map<std::string, std::shared_ptr<const engine::Sprite>> backgroundCache;

    engine::Ref<engine::Label> printingTextObj;
    RichString printingText{""};
    int32_t printingLen = 0;
    int32_t startLen = 0;
    double printStartTime = 0;

    // RunPlot runs as a loop, not a recursion: a node that goes on at once queues its successor.
    bool running = false;
    int32_t queuedPlot = -1;
};

}  // namespace game
