/*
 * Walks a graph of PropPlot rows and turns it into what the story window shows, driven by taps and
 * frames. StartPlot opens a new window, OnCtrlLoaded wires its buttons and enters RunPlot, and
 * that loop executes nodes until one queues no successor. Lines of text then type out through
 * PrintText and Update, EndPrint turns typing into waiting, and a tap, the automatic wait or skip
 * calls RunPlotNext to enter the loop again. plotProp is the shared cursor from which RunPlotNext
 * reads the successor. With no successor left, EndPlot and DoEndPlot finish according to the mode
 * and parameter in PlotLogic, which must be set before the run starts.
 */
#include "game/campaign/PlotManager.h"

#include <algorithm>
#include <utility>

#include "engine/anim/SceneTweens.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Cancel.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/ui/RectTransform.h"
#include "game/campaign/CommissionPlotPort.h"
#include "game/campaign/GuideDataManager.h"
#include "game/campaign/GuideLogic.h"
#include "game/campaign/PlotLogic.h"
#include "game/campaign/StageLogic.h"
#include "game/campaign/UIName.h"
#include "game/campaign/UIPlot.h"
#include "game/config/ConstPlot.h"
#include "game/config/PropHero.h"
#include "game/config/PropPlot.h"
#include "game/config/PropPlotChapter.h"
#include "game/config/PropStage.h"
#include "game/core/EffectUtils.h"
#include "game/core/ObjPoolManager.h"
#include "game/core/ObjectPool.h"
#include "game/core/SkeletonAnimUtils.h"
#include "game/core/StringUtils.h"
#include "game/player/Player.h"
#include "game/ui/HeroWindowsPort.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// Keeps `block` for `ms` of game time, then gives it back.
engine::Task<void> HoldBlock(InputBlock block, int64_t ms) {
    // The delay takes no cancel token, so closing the story window does not cut the block short.
    // The coroutine owns the block by value and keeps it alive until the release.
    co_await engine::Delay(ms);
    block.Release();
}

constexpr int64_t GUIDE_BATTLE_BLOCK_MS = 1000;
constexpr int64_t CHAPTER_TITLE_DELAY_MS = 1200;
constexpr int64_t CHAPTER_SECOND_CLIP_DELAY_MS = 200;
constexpr float CHAPTER_FADE_SECONDS = 0.3f;
// Place of the narration's tap marker: a fixed x, and the distance it sits below the end of the
// text typed so far.
constexpr float ASIDE_CLICK_X = 506;
constexpr float ASIDE_CLICK_DROP = 100;

// Id 0 means "no node", so it gives null without a table lookup. Callers must also expect null for
// an id that has no row.
const PropPlot* Node(int32_t id) { return id == 0 ? nullptr : PropPlot::Get(id); }

// An empty successor list gives 0, the id that ends a run in RunPlot.
int32_t FirstNext(const PropPlot& node) { return node.nextDialog.empty() ? 0 : node.nextDialog.front(); }

bool IsCommand(int32_t id, int32_t command) {
    const PropPlot* node = Node(id);
    return node && node->command == command;
}

// Both overloads accept null, so a window that lacks an optional part can go through the same
// code.
void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}
void SetActive(engine::Component* component, bool active) {
    if (component) component->GetGameObject().SetActive(active);
}

std::string Keywords(const std::string& text) { return StringUtils::ReplaceKeyword(text); }

// Measured through RichString, as printingLen is, so that startLen and printingLen count in the
// same unit.
int32_t VisibleLength(const std::string& text) {
    RichString rich(text);
    return rich.Length();
}

// The waits of the window end with its view; a cancelled wait is an ordinary end here.
template <class F>
engine::Task<void> Guarded(F body) {
    // The lambda is a by-value parameter and lives in this coroutine's frame, so its captures stay
    // reachable across its waits. Only cancellation is swallowed; any other exception passes on to
    // the awaiting caller. Callers check the token afterwards when they must know whether the body
    // ran to its end.
    try {
        co_await body();
    } catch (const engine::OperationCanceled&) {
    }
}

}  // namespace

UIPlotCtrl* PlotManager::Ctrl() const { return ctrl.Get(); }

// Seconds of scaled engine time, so typing and the automatic wait follow the game's time scale:
// 1,500,000 µs gives 1.5. Without a running engine it gives 0.
double PlotManager::Now() {
    engine::Engine* current = engine::Engine::Current();
    return current ? static_cast<double>(current->ScaledTimeUs()) / 1e6 : 0;
}

void PlotManager::StartPlot(int32_t plotId) {
    ctrl = nullptr;
    // Set before the window opens, because OnCtrlLoaded reads it to start the run. skip and
    // autoPlay are left as they are, so both carry over into the new run.
    startingPlot = plotId;
    running = false;
    queuedPlot = -1;
    // An open story window would be handed back as it is, never loading again: a new run
    // gets a new window.
    UIManager::Instance().CloseUI<UIPlot>();
    UIManager::Instance().OpenUI<UIPlot>();
}

void PlotManager::OnCtrlLoaded(UIPlotCtrl& loaded) {
    ctrl = engine::Ref<UIPlotCtrl>(loaded);
    loaded.buttonNext->onClick.Add([this] { OnNextClick(); });
    loaded.buttonAuto->onClick.Add([this] { OnAutoClick(); });
    loaded.buttonManual->onClick.Add([this] { OnManualClick(); });
    loaded.buttonSkip->onClick.Add([this] { OnSkipClick(); });
    loaded.buttonBack->onClick.Add([this] { OnBackClick(); });
    if (loaded.autoState) loaded.autoState->SetCurrentState(autoPlay ? 1 : 0);

    // The template itself stays hidden; the buttons the player sees are spawned from the pool made
    // here, which belongs to this window and replaces the pool of the one before.
    if (loaded.optionTemplate) {
        SetActive(loaded.optionTemplate, false);
        optionPool = std::make_shared<ObjectPool>(loaded.optionTemplate->GetGameObject(), &loaded.GetGameObject().GetTransform());
    }

    // The player outlives its windows, so whatever the last run left behind is reset here. A slide
    // cancelled with its window, for one, leaves figureMoving set.
    prevCharacter = 0;
    prevDialogPos = 0;
    printing = false;
    waitClick = false;
    waitStartTime = 0;
    figureMoving = false;
    running = false;
    queuedPlot = -1;
    ClearView();
    ClearOptions();

    // A background handed over in advance is used once and then cleared. Otherwise, if the run
    // opens with a scene node, its image is requested now, before the node itself is executed.
    if (!defaultBackground.empty()) {
        LoadBackground(defaultBackground);
        defaultBackground.clear();
    } else if (const PropPlot* first = Node(startingPlot); first && first->command == ConstPlot::D_OPEN_SCENE) {
        LoadBackground(first->image);
    }

    // The way back is hidden in the story of stage 1 in main mode and while a guide is running.
    const PlotLogic& logic = PlotLogic::Instance();
    const bool firstStage = logic.plotMode == ConstPlot::PLOT_MODE_MAIN && logic.plotParam == 1;
    if (firstStage || GuideLogic::Instance().inGuide) SetActive(loaded.buttonBack, false);

    // With the intro asked for, PlayStartAni starts the run itself when it is over; RunPlot must
    // not be called here as well.
    if (plotPlayStartAni) {
        PlayStartAni().Forget();
    } else {
        SetActive(loaded.plotAniObj, false);
        RunPlot(startingPlot);
    }
}

void PlotManager::ClearView() {
    UIPlotCtrl* view = ctrl.Get();
    if (view) {
        SetActive(view->dialogBg, false);
        SetActive(view->leftCharacter, false);
        SetActive(view->rightCharacter, false);
        SetActive(view->nameLeftBg, false);
        SetActive(view->nameRightBg, false);
        SetActive(view->imageClick, false);
        SetActive(view->imageClickAside, false);
        SetActive(view->dark, false);
    }
    // With no previous speaker or side, the next line of dialogue always slides its figure in, and
    // the next narration node starts a new page.
    prevCharacter = 0;
    prevDialogPos = 0;
    asideTextCount = 0;
}

void PlotManager::RunPlot(int32_t plotId) {
    // Reached when a node being executed goes on at once: RunPlotNext calls back into RunPlot,
    // which leaves the id for the loop below and returns, so the stack does not grow with the
    // script.
    if (running) {
        queuedPlot = plotId;
        return;
    }
    running = true;
    // A chain of nodes that all go on at once is as long as the table at most; a longer one
    // is a cycle in the script data.
    const size_t limit = PropPlot::GetData().Size() + 1;
    size_t steps = 0;
    int32_t id = plotId;
    while (true) {
        // -1 stands for "nothing queued". It cannot be 0, because 0 may be queued as a real value
        // meaning that the story ends.
        queuedPlot = -1;
        if (++steps > limit) {
            engine::LogError("story: node {} starts a chain that never waits; the run ends", plotId);
            running = false;
            EndPlot();
            return;
        }
        if (id == 0) {
            running = false;
            EndPlot();
            return;
        }
        const PropPlot* node = PropPlot::Get(id);
        if (!node) {
            engine::LogError("story: no node {}; the run ends", id);
            running = false;
            EndPlot();
            return;
        }
        // The cursor must be set before the node is executed, since RunPlotNext takes the
        // successor from it.
        plotProp = node;
        ExecuteNode(*node);
        // Nothing queued means that the node waits for typing, a tap, a choice or another window,
        // or that it has ended the run. Whoever resumes the story calls RunPlotNext and starts a
        // new loop with a new step count.
        if (queuedPlot < 0) break;
        id = queuedPlot;
    }
    running = false;
}

void PlotManager::ExecuteNode(const PropPlot& node) {
    switch (node.command) {
        case ConstPlot::D_OPEN_SCENE:
            ClearView();
            // The run does not wait for the image; the next node is executed while it may still be
            // loading.
            LoadBackground(node.image);
            RunPlotNext();
            break;
        case ConstPlot::D_DIALOG: DoDialog(node); break;
        case ConstPlot::D_ASIDE_TEXT: DoAside(node); break;
        case ConstPlot::D_NAME_PLAYER: DoNamePlayer(); break;
        case ConstPlot::D_GUIDE_BATTLE: DoGuideBattle(); break;
        case ConstPlot::D_REWARD:
        case ConstPlot::D_HIDE_AVATAR:
        case ConstPlot::D_OPTION: RunPlotNext(); break;
        default:
            engine::LogWarning("story: node {} has unknown command {}; passed over", node.id, node.command);
            RunPlotNext();
            break;
    }
}

void PlotManager::RunPlotNext() {
    if (!plotProp || FirstNext(*plotProp) == 0) {
        EndPlot();
        return;
    }
    const int32_t next = FirstNext(*plotProp);
    if (IsCommand(next, ConstPlot::D_OPTION)) {
        // Two or more choices are always shown, even under skip or automatic advance. A single
        // choice is shown in manual play only; otherwise it is passed over as if pressed, going
        // straight to its own successor.
        if (plotProp->nextDialog.size() > 1 || (!autoPlay && !skip)) {
            ShowOptions();
            return;
        }
        // Node(next) cannot be null here, because IsCommand has just found its row. The result may
        // be 0, which ends the run.
        RunPlot(FirstNext(*Node(next)));
        return;
    }
    RunPlot(next);
}

void PlotManager::ShowOptions() {
    UIPlotCtrl* view = ctrl.Get();
    if (!view || !optionPool || !plotProp) return;
    SetActive(view->optionCover, true);
    // The whole list is shown as choices on the strength of its first entry being one; the
    // commands of the other entries are not checked.
    for (int32_t id : plotProp->nextDialog) {
        const PropPlot* option = Node(id);
        if (!option) {
            engine::LogWarning("story: choice {} of node {} has no row; left out", id, plotProp->id);
            continue;
        }
        auto* button = optionPool->Spawn<DialogOption>(view->optionList ? &view->optionList->GetGameObject() : nullptr);
        if (!button) continue;
        button->UpdateOption(*option);
    }
}

void PlotManager::ClearOptions() {
    UIPlotCtrl* view = ctrl.Get();
    if (!view) return;
    SetActive(view->optionCover, false);
    if (!view->optionList || !optionPool) return;
    // The buttons are collected first and recycled afterwards, so that recycling cannot disturb
    // the child list while it is being walked.
    std::vector<DialogOption*> shown;
    for (engine::GameObject* child : view->optionList->GetGameObject().Children())
        if (auto* option = child->GetComponent<DialogOption>(); option && child->ActiveSelf()) shown.push_back(option);
    for (DialogOption* option : shown) optionPool->Recycle(*option);
}

void PlotManager::OnOptionClick(const PropPlot& option) {
    // The chosen row becomes the cursor, so RunPlotNext goes on from the choice's successor and
    // not from the line that offered the choices.
    plotProp = &option;
    ClearOptions();
    RunPlotNext();
}

void PlotManager::DoDialog(const PropPlot& node) {
    // Under skip a line is passed over unless two or more choices follow it. That line is still
    // shown, so the player sees what the choices answer; ShowDialogText then completes it at once
    // and goes on to the choices.
    const bool choicesFollow = node.nextDialog.size() >= 2 && IsCommand(node.nextDialog.front(), ConstPlot::D_OPTION);
    if (skip && !choicesFollow) {
        RunPlotNext();
        return;
    }
    isAside = false;
    // The same speaker on the same side keeps the figure where it is and only changes the text.
    if (node.character == prevCharacter && node.pos == prevDialogPos) {
        ShowDialogText(node);
        return;
    }
    ChangeSpeaker(node).Forget();
}

// Slides the old figure out, then the new one in, and only then shows the line. Neither typing nor
// waiting is on meanwhile, so a tap on next does nothing. A press on skip just sets the flag,
// which ShowDialogText acts on when the slide ends. The node is held by reference and must outlive
// the slide.
engine::Task<void> PlotManager::ChangeSpeaker(const PropPlot& node) {
    UIPlotCtrl* view = ctrl.Get();
    if (!view) co_return;
    SetActive(view->dialogBg, false);
    SetActive(view->nameLeftBg, false);
    SetActive(view->nameRightBg, false);
    const engine::CancelToken token = view->GetGameObject().LifetimeToken();
    // Under skip the slides take no time, but the same steps run, so the figures end up in the
    // right places.
    const float d = skip ? 0 : FIGURE_FADE_SECONDS;
    figureMoving = true;
    auto body = [&]() -> engine::Task<void> {
        // 0 means that nobody has spoken since the view was cleared, so there is no figure to send
        // away.
        if (prevDialogPos != 0) {
            engine::RectTransform* old = prevDialogPos == ConstPlot::DPOS_LEFT ? view->leftCharacter : view->rightCharacter;
            if (old) {
                const float x = prevDialogPos == ConstPlot::DPOS_LEFT ? -FIGURE_OFFSET : FIGURE_OFFSET;
                EffectUtils::DoFade(old->GetGameObject(), 1, 0, d);
                co_await engine::TweenLocalMoveX(*old, x, d)->Completion(token);
                old->GetGameObject().SetActive(false);
            }
        }
        // A speaker without a hero row, or with neither image set, gets no figure; the line is
        // still shown after the old figure has left.
        const PropHero* hero = PropHero::Get(node.character);
        if (hero && (!hero->bigImage.empty() || !hero->figure.empty())) {
            const bool left = node.pos == ConstPlot::DPOS_LEFT;
            engine::RectTransform* figure = left ? view->leftCharacter : view->rightCharacter;
            if (figure) {
                const engine::Vec2 at = figure->AnchoredPosition();
                // The figure starts on its own side and slides to 0: from -400 on the left, from
                // 400 on the right.
                figure->SetAnchoredPosition({left ? -FIGURE_OFFSET : FIGURE_OFFSET, at.y});
                HeroWindowsPort::Get().ShowHeroFigure(figure->GetGameObject(), node.character);
                figure->GetGameObject().SetActive(true);
                EffectUtils::DoFade(figure->GetGameObject(), 0, 1, d);
                co_await engine::TweenLocalMoveX(*figure, 0, d)->Completion(token);
            }
        }
    };
    co_await Guarded(body);
    // A slide of a window that has gone says nothing about the run of a newer one.
    if (!ctrl || ctrl.Get() != view || token.IsCancellationRequested()) co_return;
    figureMoving = false;
    ShowDialogText(node);
}

void PlotManager::ShowDialogText(const PropPlot& node) {
    UIPlotCtrl* view = ctrl.Get();
    if (!view) return;
    // The box was hidden for the change of speaker; it is emptied before it reappears so that the
    // last speaker's words do not flash up.
    if (view->dialogBg && !view->dialogBg->ActiveSelf()) {
        view->textDialog->SetText("");
        view->dialogBg->SetActive(true);
    }
    // Remembered here, once the line is really shown, for DoDialog's check of whether the next
    // line needs a slide.
    prevCharacter = node.character;
    prevDialogPos = node.pos;
    std::string name;
    if (const PropHero* hero = PropHero::Get(node.character)) name = hero->name;
    // The player's character carries the player's own name once there is one; until then the name
    // in the hero table stands.
    if (node.character == PLAYER_CHARACTER)
        if (const Player* me = Player::Me(); me && !me->name.empty()) name = me->name;
    const bool left = node.pos == ConstPlot::DPOS_LEFT;
    SetActive(view->nameLeftBg, left);
    SetActive(view->nameRightBg, !left);
    if (engine::Label* plate = left ? view->textNameLeft : view->textNameRight) plate->SetText(name);
    SetActive(view->imageClick, false);
    SetActive(view->imageClickAside, false);
    isAside = false;
    // Emptied before PrintText, which counts the text already in the label as typed.
    view->textDialog->SetText("");
    PrintText(*view->textDialog, Keywords(node.text));
    // Reached under skip for a line with choices after it, or when skip was pressed during the
    // slide. EndPrint puts the full text up, and the wait it sets is taken back before going on.
    if (skip) {
        EndPrint();
        waitClick = false;
        SetActive(view->dark, false);
        SetActive(view->imageClick, false);
        SetActive(view->imageClickAside, false);
        RunPlotNext();
    }
}

// Narration builds up a page over several nodes. The first node sizes the box for the whole page
// and counts the nodes still to come; each later one types its paragraph below the others. With
// nodes A, B and C, and D marked newPage, A sets the count to 2, B and C bring it down to 0, and D
// lays out a new page.
void PlotManager::DoAside(const PropPlot& node) {
    if (skip) {
        isAside = false;
        // The page is dropped, so that narration shown later starts a new one and does not add to
        // a page never seen.
        asideTextCount = 0;
        RunPlotNext();
        return;
    }
    UIPlotCtrl* view = ctrl.Get();
    if (!view) return;
    if (asideTextCount > 0) {
        --asideTextCount;
        // The label gets the paragraphs typed so far, and nextAsideText grows by the new one.
        // PrintText takes its start from the label, so only the new paragraph is typed.
        view->textAside->SetText(nextAsideText + "\n\n");
        nextAsideText += "\n\n" + Keywords(node.text);
    } else {
        // Must come before the count is set, because ClearView resets it to 0.
        ClearView();
        std::string page = Keywords(node.text);
        int32_t count = 0;
        const PropPlot* at = &node;
        // The page's length is bounded by the table: a cycle of narration nodes stops there.
        for (size_t guard = PropPlot::GetData().Size(); guard > 0; --guard) {
            const PropPlot* next = Node(FirstNext(*at));
            // The page ends at a missing row, another command, a node that asks for a new page, or
            // a return to the first node.
            if (!next || next->command != ConstPlot::D_ASIDE_TEXT || next->newPage || next == &node) break;
            page += "\n\n" + Keywords(next->text);
            ++count;
            at = next;
        }
        asideTextCount = count;
        const engine::Vec2 size = view->textAside->GetPreferredSize(ASIDE_WIDTH);
        if (auto* rect = engine::RectOf(*view->textAside)) rect->SetSizeDelta({std::min(size.x, ASIDE_WIDTH), size.y});
        view->textAside->SetText("");
        nextAsideText = Keywords(node.text);
        // Measure the whole page at the box's width.
        view->textAside->SetText(page);
        const engine::Vec2 pageSize = view->textAside->GetPreferredSize(ASIDE_WIDTH);
        if (auto* rect = engine::RectOf(*view->textAside))
            rect->SetSizeDelta({std::min(pageSize.x, ASIDE_WIDTH), pageSize.y});
        view->textAside->SetText("");
    }
    SetActive(view->dark, true);
    if (view->imageClickAside) {
        view->imageClickAside->GetGameObject().SetActive(false);
        const float boxHeight = engine::RectOf(*view->textAside) ? engine::RectOf(*view->textAside)->SizeDelta().y : 0;
        // The text is swapped in just to measure its height, then put back: PrintText reads the
        // label to know where typing starts.
        const std::string saved = view->textAside->Text();
        view->textAside->SetText(nextAsideText);
        const float textHeight = view->textAside->GetPreferredSize(ASIDE_WIDTH).y;
        view->textAside->SetText(saved);
        // The marker moves down as the page fills. With a box 400 high and text 150 high, y is 200
        // - 150 - 100 = -50.
        view->imageClickAside->SetAnchoredPosition({ASIDE_CLICK_X, boxHeight / 2 - textHeight - ASIDE_CLICK_DROP});
    }
    isAside = true;
    PrintText(*view->textAside, nextAsideText);
}

void PlotManager::DoNamePlayer() {
    const PlotLogic& logic = PlotLogic::Instance();
    const Player* me = Player::Me();
    // The question is passed over if the current stage has been passed, the player already has a
    // name, or the run is not in main mode.
    if (StageLogic::Instance().IsStagePassed(StageLogic::Instance().currentStage) || (me && !me->name.empty()) ||
        logic.plotMode != ConstPlot::PLOT_MODE_MAIN) {
        RunPlotNext();
        return;
    }
    // Skip ends here, so the story after the naming plays normally. Nothing is queued, so the run
    // stands still until it is resumed from outside.
    skip = false;
    UIManager::Instance().OpenUI<UIName>();
}

void PlotManager::DoGuideBattle() {
    // Passed over once guide 1 is complete, and outside main mode, so a recalled story does not
    // start the battle again.
    if (GuideDataManager::Instance().IsGuideComplete(1) || PlotLogic::Instance().plotMode != ConstPlot::PLOT_MODE_MAIN) {
        RunPlotNext();
        return;
    }
    skip = false;
    ClearView();
    UIManager::Instance().CloseUI<UIPlot>();
    // The window goes but plotProp stays on the battle node, which is how ContinuePlot finds the
    // node after it.
    ctrl = nullptr;
    GuideLogic::Instance().StartGuide(1);
    HoldBlock(UIManager::Instance().BlockInteraction(), GUIDE_BATTLE_BLOCK_MS).Forget();
}

void PlotManager::ContinuePlot() {
    const int32_t next = plotProp ? FirstNext(*plotProp) : 0;
    if (next != 0) {
        // The run resumes in mid-story in a new window, so the chapter intro must not play again.
        plotPlayStartAni = false;
        StartPlot(next);
        return;
    }
    QuitPlot();
}

void PlotManager::PrintText(engine::Label& label, const std::string& text) {
    printingTextObj = engine::Ref<engine::Label>(label);
    printingText = RichString(text);
    printingLen = printingText.Length();
    // Typing starts behind what the label already shows: 0 for dialogue, whose label was just
    // emptied, or the length of the earlier paragraphs on a narration page.
    startLen = VisibleLength(label.Text());
    printing = true;
    printStartTime = Now();
}

// Ends typing, whether the text ran out or a tap cut it short, and starts the wait. A narration
// node shows its marker only if its row asks for it; dialogue always does.
void PlotManager::EndPrint() {
    printing = false;
    if (engine::Label* label = printingTextObj.Get()) label->SetText(printingText.StringValue());
    if (UIPlotCtrl* view = ctrl.Get()) {
        if (isAside)
            SetActive(view->imageClickAside, plotProp && plotProp->showClick);
        else
            SetActive(view->imageClick, true);
    }
    waitClick = true;
    waitStartTime = Now();
}

void PlotManager::Update() {
    const double now = Now();
    // The flag is cleared before going on, so one wait advances the story once. The return matters
    // because RunPlotNext may have started new typing or closed the window.
    if (waitClick && autoPlay && now - waitStartTime > AUTO_WAIT_SECONDS) {
        waitClick = false;
        if (UIPlotCtrl* view = ctrl.Get()) SetActive(view->dark, false);
        RunPlotNext();
        return;
    }
    if (!printing) return;
    // Half a second into a text, with 40 characters already there, n is 0.5 * 20 + 40 = 50. It is
    // worked out from the elapsed time, so a slow frame shows more characters and does not slow
    // the typing.
    const int32_t n = static_cast<int32_t>((now - printStartTime) * PRINT_CHARS_PER_SECOND + startLen);
    if (n >= printingLen) {
        EndPrint();
        return;
    }
    if (engine::Label* label = printingTextObj.Get()) label->SetText(printingText.Substring(0, n));
}

void PlotManager::GoOnFromWait() {
    waitClick = false;
    if (UIPlotCtrl* view = ctrl.Get()) {
        SetActive(view->dark, false);
        SetActive(view->imageClick, false);
        SetActive(view->imageClickAside, false);
    }
    RunPlotNext();
}

// While neither flag is set, as during a slide or an open choice, the tap is ignored.
void PlotManager::OnNextClick() {
    if (waitClick) {
        GoOnFromWait();
    } else if (printing) {
        EndPrint();
    }
}

void PlotManager::OnAutoClick() {
    autoPlay = true;
    if (UIPlotCtrl* view = ctrl.Get(); view && view->autoState) view->autoState->SetCurrentState(1);
    // A line that is already complete goes on at once, without the automatic wait. A line still
    // typing is left to finish.
    if (waitClick) {
        waitClick = false;
        if (UIPlotCtrl* view = ctrl.Get()) SetActive(view->dark, false);
        RunPlotNext();
    }
}

void PlotManager::OnManualClick() {
    autoPlay = false;
    if (UIPlotCtrl* view = ctrl.Get(); view && view->autoState) view->autoState->SetCurrentState(0);
}

void PlotManager::OnSkipClick() {
    skip = true;
    // A choice on screen sets neither flag, so it stays open until the player picks; skip then
    // takes effect from the next node.
    if (waitClick || printing) {
        printing = false;
        waitClick = false;
        if (UIPlotCtrl* view = ctrl.Get()) SetActive(view->dark, false);
        RunPlotNext();
    }
}

void PlotManager::EndPlot() {
    // Both flags go down first, so that neither Update nor a tap can move the run on while the
    // outro plays.
    printing = false;
    waitClick = false;
    const int32_t mode = PlotLogic::Instance().plotMode;
    if (mode == ConstPlot::PLOT_MODE_MAIN || mode == ConstPlot::PLOT_MODE_RECALL) {
        // Parameters, not captures: the closure ends with this call, the coroutine does not.
        auto run = [](PlotManager* self) -> engine::Task<void> {
            co_await self->PlayEndAni();
            self->DoEndPlot();
        };
        run(this).Forget();
        return;
    }
    DoEndPlot();
}

void PlotManager::DoEndPlot() {
    const PlotLogic& logic = PlotLogic::Instance();
    switch (logic.plotMode) {
        // The window is not closed here, unlike in the recall, test and commission modes.
        case ConstPlot::PLOT_MODE_MAIN: PlotLogic::Instance().CompleteStage().Forget(); break;
        case ConstPlot::PLOT_MODE_RECALL:
        case ConstPlot::PLOT_MODE_TEST: QuitPlot(); break;
        case ConstPlot::PLOT_MODE_COMMISSION: {
            // Read before QuitPlot, because logic refers to shared state that opening another
            // window could change.
            const int32_t commissionId = logic.plotParam;
            QuitPlot();
            CommissionPlotPort::Get().EndCommissionPlot(commissionId);
            break;
        }
        default: break;
    }
}

void PlotManager::QuitPlot() {
    skip = false;
    printing = false;
    waitClick = false;
    UIManager::Instance().CloseUI<UIPlot>();
    ctrl = nullptr;
    // The main screen is opened only if it is not there already, as when a story ran in its place.
    if (!UIManager::Instance().GetUI<UIMain>()) UIManager::Instance().OpenUI<UIMain>();
}

void PlotManager::LoadBackground(const std::string& image) {
    UIPlotCtrl* view = ctrl.Get();
    // An empty name keeps the picture that is showing.
    if (!view || !view->background || image.empty()) return;
    if (auto found = backgroundCache.find(image); found != backgroundCache.end()) {
        view->background->SetSprite(found->second);
        return;
    }
    // A Ref and not a pointer, as the window may be gone when the load ends. The sprite is cached
    // even then; a failed load caches nothing, so the next request tries again.
    engine::Ref<engine::Image> target(*view->background);
    auto load = [](PlotManager* self, std::string image, engine::Ref<engine::Image> target) -> engine::Task<void> {
        std::shared_ptr<const engine::Sprite> sprite;
        try {
            sprite = co_await engine::AssetCatalogue::Of(engine::Engine::Get()).LoadSprite(std::string(BACKGROUND_ROOT) + image);
        } catch (const std::exception& e) {
            engine::LogWarning("story: background {} did not load: {}", image, e.what());
            co_return;
        }
        if (!sprite) co_return;
        self->backgroundCache[image] = sprite;
        if (engine::Image* live = target.Get()) live->SetSprite(sprite);
    };
    load(this, image, target).Forget();
}

// The chapter's number and title fade in over the first clip of the intro or the outro; ends
// 200 ms after that clip.
engine::Task<void> PlotManager::PlayChapterTitle(UIPlotCtrl& view, const PropStage& stage, std::string clip,
                                                 engine::CancelToken token) {
    if (const PropPlotChapter* chapter = PropPlotChapter::Get(stage.chapter)) {
        view.textChapterName->SetText(chapter->title);
        view.textChapterNo->SetText(chapter->no);
    }
    SetActive(view.plotAniObj, true);
    if (view.chapterObj) EffectUtils::SetAlpha(*view.chapterObj, 0);
    // The clip's task is held and awaited later, so the title can fade in while the clip plays.
    // With a clip of 2 s the title starts at 1.2 s, is full at 1.5 s, and the method ends at 2.2
    // s.
    auto first = SkeletonAnimUtils::PlayAnimationAndGetTask(*view.plotAni, std::move(clip));
    co_await engine::Delay(CHAPTER_TITLE_DELAY_MS, token);
    if (view.chapterObj) EffectUtils::DoFade(*view.chapterObj, 0, 1, CHAPTER_FADE_SECONDS);
    co_await first;
    co_await engine::Delay(CHAPTER_SECOND_CLIP_DELAY_MS, token);
}

engine::Task<void> PlotManager::PlayStartAni() {
    UIPlotCtrl* view = ctrl.Get();
    if (!view) co_return;
    const engine::CancelToken token = view->GetGameObject().LifetimeToken();
    const PropStage* stage = PropStage::Get(PlotLogic::Instance().plotParam);
    // Only the first stage of a chapter has an intro; for the others the run starts straight away.
    if (stage && stage->number == 1 && view->plotAni) {
        auto body = [&]() -> engine::Task<void> {
            SetActive(view->background, false);
            co_await PlayChapterTitle(*view, *stage, "shi1", token);
            SetActive(view->background, true);
            if (view->chapterObj) EffectUtils::SetAlpha(*view->chapterObj, 0);
            co_await SkeletonAnimUtils::PlayAnimationAndGetTask(*view->plotAni, "shi2");
        };
        co_await Guarded(body);
        // If the window closed or was replaced during the intro, the run must not start here; a
        // newer window starts its own.
        if (token.IsCancellationRequested() || ctrl.Get() != view) co_return;
    }
    SetActive(view->plotAniObj, false);
    RunPlot(startingPlot);
}

engine::Task<void> PlotManager::PlayEndAni() {
    UIPlotCtrl* view = ctrl.Get();
    const PropStage* stage = PropStage::Get(PlotLogic::Instance().plotParam);
    if (!view || !stage || !view->plotAni) co_return;
    // Only a chapter's last stage has an outro. The early returns let EndPlot go straight on to
    // DoEndPlot.
    if (!stage->IsLastOfChapter()) co_return;
    const engine::CancelToken token = view->GetGameObject().LifetimeToken();
    auto body = [&]() -> engine::Task<void> {
        co_await PlayChapterTitle(*view, *stage, "zhong1", token);
        ClearView();
        SetActive(view->background, false);
        if (view->chapterObj) EffectUtils::SetAlpha(*view->chapterObj, 0);
        co_await SkeletonAnimUtils::PlayAnimationAndGetTask(*view->plotAni, "zhong2");
        SetActive(view->plotAniObj, false);
    };
    // A cancelled outro returns normally, so EndPlot still reaches DoEndPlot if the window closes
    // halfway.
    co_await Guarded(body);
}

}  // namespace game
