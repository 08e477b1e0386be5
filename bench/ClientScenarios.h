#pragma once
// What a player does with the client, frame by frame at 60 frames a second, for the client
// benchmarks: every window opened and closed once as the player reaches it, the first
// challenge stage played turn by turn to its result, the home base entered, panned and a
// building pressed, the hero list and the store scrolled, and the long lists of a long-played
// account (bag, mailbox, friends, message board, chat, ranking) scrolled. Each frame's work (the main thread's
// processor time from the end of one frame to the end of the next, so that what is done between
// frames, a press or a window opened by name, counts in the frame it leads into) is recorded
// with where it was. A step that fails returns what went wrong.

#include <functional>
#include <string>
#include <utility>
#include <vector>


#include "bench/BenchClient.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/battle/Bead.h"
#include "game/battle/Gameplay.h"
#include "game/battleflow/BattleWindows.h"
#include "game/battleflow/UIAssist.h"
#include "game/battleflow/UIBattleSetting.h"
#include "game/core/Game.h"
#include "game/core/GameCamera.h"
#include "game/core/LoadManager.h"
#include "game/explore/UIChallenge.h"
#include "game/homebase/BuildingIcon.h"
#include "game/homebase/Wonderland.h"
#include "game/hero/UIBag.h"
#include "game/homebase/WonderlandDataManager.h"
#include "game/net/NetManager.h"
#include "game/social/UIChat.h"
#include "game/social/UIPlayerSetting.h"
#include "game/ui/IUIView.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIManager.h"
#include "tests/support/BattleRoutes.h"
#include "tools/gallery/Showcase.h"

namespace benchclient {

inline game::UIManager& Windows() { return game::UIManager::Instance(); }

// The frames of a scenario, each with where it was.
class Recorder {
public:
    struct Entry {
        double ms;
        std::string where;
    };

    explicit Recorder(Client& client) : client(client) {}

    // What follows is the work of `where`; work done before is not counted.
    void Begin(std::string where) {
        Label(std::move(where));
        mark = ThreadCpuMs();
    }
    // The frames that follow belong to `where`.
    void Label(std::string where) {
        place = std::move(where);
        index = 0;
    }
    void Frame() {
        client.Frame(60);
        const double now = ThreadCpuMs();
        frames.push_back({now - mark, place + " frame " + std::to_string(++index)});
        mark = now;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    bool Until(const std::function<bool()>& done, int maxFrames = 1200) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    // Until no request waits for its reply, then a few frames.
    void Settle(int frames = 10) {
        Until([] { return game::NetManager::Instance().PendingCalls() == 0; });
        Frames(frames);
    }

    // A finger down at `at` for a frame, then up, as a press is made.
    void Tap(engine::Vec2 at) {
        client.Touch().TouchDown(kFinger, at);
        Frame();
        client.Touch().TouchUp(kFinger);
        Frame();
    }
    void Tap(const engine::GameObject* object) {
        if (object) Tap(Centre(*object));
    }
    template <class C>
    void Tap(const C* component) {
        if (component) Tap(&component->GetGameObject());
    }
    // A drag through `points`, `steps` frames a leg, released at the last.
    void Drag(const std::vector<engine::Vec2>& points, int steps) {
        if (points.empty()) return;
        client.Touch().TouchDown(kFinger, points.front());
        Frame();
        for (size_t leg = 1; leg < points.size(); ++leg)
            for (int i = 1; i <= steps; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(steps);
                client.Touch().TouchMove(kFinger, points[leg - 1] + (points[leg] - points[leg - 1]) * t);
                Frame();
            }
        client.Touch().TouchUp(kFinger);
        Frame();
    }

    static engine::Vec2 Centre(const engine::GameObject& object) {
        const engine::RectTransform* rect = engine::RectOf(object);
        return rect ? rect->WorldRect().Center() : object.GetTransform().Position().XY();
    }

    std::vector<Entry> frames;

private:
    static constexpr int kFinger = 0;
    Client& client;
    std::string place;
    int index = 0;
    double mark = ThreadCpuMs();
};

inline game::UIMainCtrl* MainView() {
    auto* main = Windows().GetUI<game::UIMain>();
    return main ? main->Ctrl() : nullptr;
}

template <class W>
typename W::CtrlType* ViewOf() {
    W* window = Windows().IsLoaded<W>() ? Windows().GetUI<W>() : nullptr;
    return window ? window->Ctrl() : nullptr;
}

// The main screen with nothing over it (the seven-day track that opens over it closed), the
// frames up to here not counted.
inline bool BootToHome(Client& client, Recorder& rec) {
    if (client.RunUntil(&Client::MainScreen, 60) < 0) return false;
    rec.Until([] { return Windows().IsLoaded("UISevenDays"); }, 120);
    rec.Settle(30);
    Windows().CloseAllUI({game::UIManager::NameOf<game::UIMain>()});
    rec.Frames(10);
    rec.frames.clear();
    return MainView() != nullptr;
}

// Every registered window, opened as the player reaches it (tools/gallery), its frames until
// it has loaded and three more, then closed.
struct WindowCounts {
    int opened = 0, closedItself = 0, failed = 0;
};
inline WindowCounts OpenEveryWindow(Recorder& rec) {
    WindowCounts counts;
    auto& ui = Windows();
    for (const std::string& name : gallery::WindowNames()) {
        rec.Begin(name);
        game::IUIView* window = gallery::OpenForShow(name, [&] { rec.Frame(); });
        const bool settled =
            window && rec.Until([&] { return ui.IsLoaded(name) || window->LoadFailed() || !ui.GetUI(name); }, 600);
        if (settled && ui.IsLoaded(name)) {
            ++counts.opened;
            rec.Frames(3);
        } else if (settled && !ui.GetUI(name)) {
            ++counts.closedItself;
        } else {
            ++counts.failed;
        }
        rec.Label(name + " closed");
        ui.CloseUI(name);
        rec.Frames(2);
    }
    gallery::OpenForShow(game::UIManager::NameOf<game::UIMain>(), [&] { rec.Frame(); });
    return counts;
}

inline game::Gameplay* BattleScene() { return game::Game::Instance().Get<game::Gameplay>(); }

inline bool BoardReady() {
    game::Gameplay* scene = BattleScene();
    return scene && scene->inStage && scene->phase == game::GamePhase::Prepare;
}

inline engine::Vec2 ScreenOfCell(int32_t x, int32_t y) {
    const game::Gameplay* scene = BattleScene();
    const engine::Camera* camera = game::GameCamera::mainCamera.Get();
    if (!scene || !scene->board || !camera) return {};
    const engine::Vec3 local = game::Gameplay::BeadPosToBoardPos(static_cast<float>(x), static_cast<float>(y), 0);
    const engine::Vec3 screen = camera->WorldToScreenPoint(scene->board->GetTransform().TransformPoint(local));
    return {screen.x, screen.y};
}

// The board the battle scene shows now, on the sandbox's board model.
inline testsupport::battle::Board ShownBoard() {
    const game::Gameplay* scene = BattleScene();
    return testsupport::BoardOf([scene](int32_t x, int32_t y) { return scene ? scene->BeadAt(x, y) : nullptr; });
}

// The turns a challenge may take before it counts as stuck.
constexpr int kChallengeTurns = 60;

// The first challenge stage from the main screen's challenge button: its window, the team
// setup with the battle loading behind it, the start (and the reminder that no assist is
// chosen), turn after turn a drag that clears a group on the drawn board (found on the board
// as shown) until the result window shows, and a half second of it.
inline std::string PlayChallenge(Recorder& rec) {
    rec.Begin("challenge");
    rec.Tap(MainView()->buttonChallenge);
    rec.Until([] { return ViewOf<game::UIChallenge>() != nullptr; });
    rec.Settle();
    if (!ViewOf<game::UIChallenge>()) return "the challenge window did not open";
    rec.Label("team setup");
    rec.Tap(ViewOf<game::UIChallenge>()->buttonStart);
    rec.Until([] { return ViewOf<game::UIBattleSetting>() != nullptr; });
    rec.Until([] { return BattleScene() && BattleScene()->Initialized() && !game::LoadManager::Instance().Loading; });
    rec.Settle();
    if (!ViewOf<game::UIBattleSetting>()) return "the team setup did not open";
    rec.Label("battle start");
    rec.Tap(ViewOf<game::UIBattleSetting>()->buttonStartBattle);
    rec.Frames(6);
    if (auto* reminder = ViewOf<game::UINoAssistConfirm>()) rec.Tap(reminder->buttonOK);
    if (!rec.Until(BoardReady)) return "the board never took a drag";
    const auto resultShown = [] { return ViewOf<game::UIBattleEndChallenge>() != nullptr; };
    for (int turn = 1; !resultShown(); ++turn) {
        if (turn > kChallengeTurns) return "no result window after " + std::to_string(kChallengeTurns) + " turns";
        const auto route = testsupport::RouteMaking(ShownBoard(), 1);
        if (!route) return "the board shows no drag that clears a group";
        rec.Label("turn " + std::to_string(turn));
        std::vector<engine::Vec2> points{ScreenOfCell(route->start.x, route->start.y)};
        for (const auto& cell : route->path) points.push_back(ScreenOfCell(cell.x, cell.y));
        rec.Drag(points, 1);
        if (!rec.Until([&] { return resultShown() || BoardReady(); }, 3600))
            return "the board did not come back after turn " + std::to_string(turn);
    }
    rec.Label("result");
    rec.Frames(30);
    return {};
}

inline game::Wonderland* HomeBaseScene() { return game::Game::Instance().Get<game::Wonderland>(); }

// The home base from its tab: the scene and its screen loaded, a drag across the map and its
// inertia, a press on a building and a second of what it opens.
inline std::string VisitHomeBase(Recorder& rec) {
    rec.Begin("enter");
    rec.Tap(MainView()->buttonWonderland);
    if (!rec.Until([] { return Windows().IsLoaded("UIWonderland") && HomeBaseScene() && HomeBaseScene()->Loaded(); }))
        return "the home base did not load";
    rec.Settle(30);
    rec.Label("pan");
    const engine::Vec2 middle{621, 1104};
    rec.Drag({middle, middle + engine::Vec2{-300, 400}, middle + engine::Vec2{200, -300}}, 15);
    rec.Frames(60);
    rec.Label("press a building");
    const engine::Camera* camera = game::GameCamera::mainCamera.Get();
    game::BuildingIcon* icon = nullptr;
    if (const auto* buildings = game::WonderlandDataManager::Instance().Buildings())
        for (const auto& [pos, building] : *buildings)
            if ((icon = HomeBaseScene()->GetBuildingIcon(pos))) break;
    if (!icon || !camera) return "no building on show";
    const engine::Vec3 at = camera->WorldToScreenPoint(icon->GetTransform().Position());
    rec.Tap(engine::Vec2{at.x, at.y});
    rec.Settle(60);
    return {};
}

// The window's largest shown scroll list, or null.
inline engine::ScrollRect* MainList(const char* window) {
    game::IUIView* view = Windows().GetUI(window);
    engine::GameObject* root = view ? view->PanelRoot() : nullptr;
    if (!root) return nullptr;
    engine::ScrollRect* best = nullptr;
    float bestArea = 0;
    for (engine::ScrollRect* list : root->GetComponentsInChildren<engine::ScrollRect>()) {
        const engine::RectTransform* area = list->viewport ? list->viewport.Get() : engine::RectOf(list->GetGameObject());
        if (!area || !list->GetGameObject().ActiveInHierarchy()) continue;
        const engine::Rect r = area->WorldRect();
        if (r.width * r.height > bestArea) {
            bestArea = r.width * r.height;
            best = list;
        }
    }
    return best;
}

// A drag over the list's viewport by most of its height (its width, for a list that scrolls
// sideways), then a second and a half of its inertia.
inline bool ScrollByAScreen(Recorder& rec, engine::ScrollRect* list) {
    if (!list) return false;
    const engine::RectTransform* area = list->viewport ? list->viewport.Get() : engine::RectOf(list->GetGameObject());
    const engine::Rect r = area->WorldRect();
    const engine::Vec2 centre = r.Center();
    const engine::Vec2 reach = list->vertical ? engine::Vec2{0, r.height * 0.45f} : engine::Vec2{r.width * 0.45f, 0};
    rec.Drag({centre - reach, centre + reach}, 20);
    rec.Frames(90);
    return true;
}
inline bool ScrollByAScreen(Recorder& rec, const char* window) { return ScrollByAScreen(rec, MainList(window)); }

// The hero list from its tab and the store from its side button, each scrolled by a screen.
inline std::string ScrollLists(Recorder& rec) {
    rec.Begin("hero list");
    rec.Tap(MainView()->buttonHero);
    rec.Until([] { return Windows().IsLoaded("UIHeroList"); });
    rec.Settle();
    rec.Label("hero list scrolled");
    if (!ScrollByAScreen(rec, "UIHeroList")) return "the hero list shows no list";
    rec.Label("store");
    rec.Tap(MainView()->buttonHome);
    rec.Frames(5);
    rec.Tap(MainView()->buttonStore);
    rec.Until([] { return Windows().IsLoaded("UIStore"); });
    rec.Settle();
    rec.Label("store scrolled");
    if (!ScrollByAScreen(rec, "UIStore")) return "the store shows no list";
    return {};
}

// The shown descendant of the loaded window `window` named `name`, or null.
inline engine::GameObject* ShownIn(const char* window, const char* name) {
    game::IUIView* view = Windows().IsLoaded(window) ? Windows().GetUI(window) : nullptr;
    engine::GameObject* root = view ? view->PanelRoot() : nullptr;
    engine::GameObject* found = root ? root->FindDescendant(name) : nullptr;
    return found && found->ActiveInHierarchy() ? found : nullptr;
}

// Opens `window` by a press on `entry` and lets its requests be answered; false when it does
// not load.
inline bool OpenByPress(Recorder& rec, const engine::GameObject* entry, const char* window) {
    if (!entry) return false;
    rec.Tap(entry);
    if (!rec.Until([window] { return Windows().IsLoaded(window); })) return false;
    rec.Settle();
    return true;
}

// Leaves `window` by its back (or close) button, as a player does.
inline void LeaveByPress(Recorder& rec, const char* window) {
    engine::GameObject* back = ShownIn(window, "buttonBack");
    if (!back) back = ShownIn(window, "buttonClose");
    if (back) rec.Tap(back);
    rec.Until([window] { return !Windows().GetUI(window); }, 120);
    if (Windows().GetUI(window)) Windows().CloseUI(window);
    rec.Frames(5);
}

// The long lists of an account that has played for long, each reached and scrolled by a
// screen as a player does: the bag's items and its equipment, the mailbox, the friend list,
// the player's own message board, the main screen's chat and the challenge ranking.
inline std::string ScrollLongLists(Recorder& rec) {
    game::UIMainCtrl* main = MainView();
    rec.Begin("bag items");
    if (!main->tabGroup || main->tabGroup->stateButtons.size() <= static_cast<size_t>(game::MainLogic::STATE_BAG))
        return "no bag tab";
    if (!OpenByPress(rec, &main->tabGroup->stateButtons[game::MainLogic::STATE_BAG]->GetGameObject(), "UIBag"))
        return "the bag did not open";
    rec.Label("bag items scrolled");
    if (!ScrollByAScreen(rec, "UIBag")) return "the bag shows no list";
    rec.Label("bag equipment");
    auto* bag = ViewOf<game::UIBag>();
    engine::GameObject* equipTab = nullptr;
    if (bag && bag->tabScrollView)
        for (engine::Label* label : bag->tabScrollView->GetGameObject().GetComponentsInChildren<engine::Label>())
            if (label->Text() == "装备" && label->GetGameObject().ActiveInHierarchy()) equipTab = &label->GetGameObject();
    if (!equipTab) return "the bag shows no equipment tab";
    rec.Tap(equipTab);
    rec.Frames(10);
    rec.Label("bag equipment scrolled");
    if (!ScrollByAScreen(rec, "UIBag")) return "the bag's equipment shows no list";
    rec.Label("home");
    rec.Tap(main->buttonHome);
    rec.Frames(10);

    rec.Label("mailbox");
    if (!OpenByPress(rec, main->buttonMail ? &main->buttonMail->GetGameObject() : nullptr, "UIMailList"))
        return "the mailbox did not open";
    rec.Label("mailbox scrolled");
    if (!ScrollByAScreen(rec, "UIMailList")) return "the mailbox shows no list";
    LeaveByPress(rec, "UIMailList");

    rec.Label("friends");
    if (!OpenByPress(rec, main->buttonFriend ? &main->buttonFriend->GetGameObject() : nullptr, "UIFriend"))
        return "the friend list did not open";
    rec.Label("friends scrolled");
    if (!ScrollByAScreen(rec, "UIFriend")) return "the friend list shows no list";
    LeaveByPress(rec, "UIFriend");

    rec.Label("message board");
    if (!OpenByPress(rec, main->buttonHead ? &main->buttonHead->GetGameObject() : nullptr, "UIPlayerSetting"))
        return "the player's window did not open";
    auto* setting = ViewOf<game::UIPlayerSetting>();
    if (!setting || !setting->tabGroup || setting->tabGroup->stateButtons.size() < 2) return "the player's window has no board tab";
    rec.Tap(&setting->tabGroup->stateButtons[1]->GetGameObject());
    rec.Settle();
    rec.Label("message board scrolled");
    if (!ScrollByAScreen(rec, setting->chatList ? setting->chatList->scroller.Get() : nullptr)) return "the board shows no list";
    LeaveByPress(rec, "UIPlayerSetting");

    rec.Label("chat");
    auto* chat = main->uiChat ? main->uiChat->GetComponent<game::UIChatCtrl>() : nullptr;
    if (!chat || !chat->buttonExpand || !chat->chatList) return "the main screen shows no chat";
    rec.Tap(chat->buttonExpand);
    rec.Frames(10);
    rec.Label("chat scrolled");
    if (!ScrollByAScreen(rec, chat->chatList->scroller.Get())) return "the chat shows no list";
    rec.Tap(chat->buttonFold);
    rec.Frames(10);

    rec.Label("ranking");
    if (!OpenByPress(rec, main->buttonChallenge ? &main->buttonChallenge->GetGameObject() : nullptr, "UIChallenge"))
        return "the challenge window did not open";
    auto* challenge = ViewOf<game::UIChallenge>();
    if (!OpenByPress(rec, challenge && challenge->buttonRank ? &challenge->buttonRank->GetGameObject() : nullptr, "UIRanking"))
        return "the ranking did not open";
    rec.Label("ranking scrolled");
    if (!ScrollByAScreen(rec, "UIRanking")) return "the ranking shows no list";
    LeaveByPress(rec, "UIRanking");
    LeaveByPress(rec, "UIChallenge");
    return {};
}

}  // namespace benchclient
