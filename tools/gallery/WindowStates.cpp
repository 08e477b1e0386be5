#include "tools/gallery/ShowcaseSteps.h"

#include <cstdlib>
#include <optional>
#include <set>

#include "engine/core/Tasks.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"
#include "game/hero/UIHeroList.h"
#include "game/net/NetManager.h"
#include "game/session/VersionData.h"
#include "game/ui/IUIView.h"
#include "game/ui/StateButtonGroup.h"
#include "game/ui/TabScrollView.h"

namespace gallery {

namespace {

// The finger the gallery taps windows with (the scenes drag with finger 1).
constexpr int32_t kTapFinger = 0;

// "window/…/element": where an element sits, for a report.
std::string PathOf(const engine::GameObject& object) {
    std::string path = object.Name();
    for (const engine::GameObject* up = object.Parent(); up && up->Parent(); up = up->Parent()) path = up->Name() + "/" + path;
    return path;
}

// What a tap starts has run its course: no request waits for its reply, nothing blocks the
// screen, and `ms` of the game's time have passed for what it animates.
engine::Task<void> Settle(int64_t ms) {
    const auto quiet = [] { return game::NetManager::Instance().PendingCalls() == 0 && !Windows().IsBlocked(); };
    co_await engine::WaitUntil(quiet);
    co_await engine::Delay(ms);
    co_await engine::WaitUntil(quiet);
}

// A tap through `input` where `object` is drawn and shows (its middle, or the part of it that
// nothing covers), then what it starts (Settle). The text of what stopped it; empty once the
// tap is made.
engine::Task<std::string> TapOn(engine::InputInjector& input, engine::Ref<engine::GameObject> object, int64_t settleMs) {
    co_await Settle(0);
    engine::GameObject* live = object.Get();
    if (!live) co_return "the element to tap has gone";
    if (!live->ActiveInHierarchy()) co_return PathOf(*live) + " is hidden";
    const engine::EventSystem* events = engine::EventSystem::Current();
    const std::optional<engine::Vec2> at = events ? events->PressPoint(*live) : std::nullopt;
    if (!at) co_return PathOf(*live) + " is covered";
    input.TouchDown(kTapFinger, *at);
    co_await engine::NextFrame();
    input.TouchUp(kTapFinger);
    co_await engine::NextFrame();
    co_await Settle(settleMs);
    co_return std::string();
}

// Taps the element `element` of the shown window `window`.
engine::Task<std::string> TapElement(engine::InputInjector& input, std::string window, std::string element, int64_t settleMs) {
    game::IUIView* shown = Windows().GetUI(window);
    engine::GameObject* root = shown ? shown->PanelRoot() : nullptr;
    engine::GameObject* found = root ? root->FindDescendant(element) : nullptr;
    if (!found) co_return window + " shows no " + element;
    co_return co_await TapOn(input, engine::Ref<engine::GameObject>(found), settleMs);
}

// Turns carousel `view` (a tab strip, a filter wheel) to item `index` as a player does: a tap
// on the item's cell when it shows, else on the shown cell nearest to it, which turns to the
// middle and brings the next ones into view.
template <class View>
engine::Task<std::string> TapCarouselItem(engine::InputInjector& input, engine::Ref<View> view, int32_t index) {
    const int32_t turns = view ? view->ItemCount() + 1 : 0;
    for (int32_t turn = 0; turn < turns; ++turn) {
        View* live = view.Get();
        if (!live) co_return "the carousel has gone";
        if (live->Context->SelectedIndex == index) co_return std::string();
        engine::GameObject* nearest = nullptr;
        int32_t distance = 0;
        for (auto* cell : live->VisibleCells()) {
            if (!cell->GetGameObject().ActiveInHierarchy()) continue;
            const int32_t away = std::abs(live->Circular(cell->Index) - index);
            if (!nearest || away < distance) {
                nearest = &cell->GetGameObject();
                distance = away;
            }
        }
        if (!nearest) co_return PathOf(live->GetGameObject()) + " shows no item";
        std::string failed = co_await TapOn(input, engine::Ref<engine::GameObject>(nearest), 800);
        if (!failed.empty()) co_return failed;
    }
    co_return "the carousel did not turn to item " + std::to_string(index);
}

// A tab of a tab group tapped. A tab that another group's choice hides (a page's own tabs,
// hidden while another page shows) is brought back first by tapping the tabs the groups
// opened on, in order, until it shows.
engine::Task<std::string> TapTab(engine::InputInjector& input, engine::Ref<engine::GameObject> tab,
                                 std::vector<engine::Ref<engine::GameObject>> openingTabs) {
    for (const engine::Ref<engine::GameObject>& opening : openingTabs) {
        const engine::GameObject* live = tab.Get();
        if (!live || live->ActiveInHierarchy()) break;
        const engine::GameObject* back = opening.Get();
        const auto* button = back ? back->GetComponent<game::StateButton>() : nullptr;
        if (!button || !back->ActiveInHierarchy() || button->Selected()) continue;
        if (std::string failed = co_await TapOn(input, opening, 800); !failed.empty()) co_return failed;
    }
    co_return co_await TapOn(input, tab, 800);
}

// Inside a list's content (a cell's own tabs belong to the cell, not the window).
bool InListCell(const engine::GameObject& object, const engine::GameObject& root) {
    for (const engine::GameObject* at = &object; at && at != &root; at = at->Parent())
        if (const engine::GameObject* parent = at->Parent())
            if (auto* scroll = parent->GetComponent<engine::ScrollRect>(); scroll && scroll->content &&
                                                                           &scroll->content->GetGameObject() == at)
                return true;
    return false;
}

// The steps of a state, tapping through the gallery's injector.
using TapStaging = std::function<engine::Task<std::string>(engine::InputInjector&)>;

// A tap on `element` of the shown window `window`.
TapStaging TapStep(std::string window, std::string element, int64_t settleMs = 800) {
    return [window, element, settleMs](engine::InputInjector& input) { return TapElement(input, window, element, settleMs); };
}

// A staging that taps nothing, its steps taken by the game's code.
engine::Task<std::string> RunUntapped(std::function<engine::Task<void>()> steps) {
    co_await steps();
    co_return std::string();
}
TapStaging Untapped(std::function<engine::Task<void>()> steps) {
    return [steps](engine::InputInjector&) { return RunUntapped(steps); };
}

// The result window `window` of the battle under it shown again for a lost battle.
engine::Task<void> ShowLost(std::string window, void (game::GameplayLogic::*show)(int32_t)) {
    Windows().CloseUI(window);
    co_await engine::NextFrame();
    (Battle().*show)(0);
    co_await engine::WaitUntil([window] { return Windows().IsLoaded(window); });
}
TapStaging Lost(std::string window, void (game::GameplayLogic::*show)(int32_t)) {
    return Untapped([window, show] { return ShowLost(window, show); });
}

// A version file that gives its own tip and an update link.
engine::Task<void> ShowUpdateLink() {
    Windows().CloseUI("UIVersionUpdate");
    co_await engine::NextFrame();
    game::VersionFile file = game::VersionData::Instance().data.value_or(game::VersionFile{});
    file.downloadTip = "新版本已经发布，请前往下载。";
    file.downloadLink = "https://127.0.0.1/client";
    game::VersionData::Instance().data = file;
    Windows().OpenUI("UIVersionUpdate");
    co_await engine::WaitUntil([] { return Windows().IsLoaded("UIVersionUpdate"); });
}

// The hero list's element wheel turned to its second element: the roster of that element.
engine::Task<std::string> FilterHeroList(engine::InputInjector& input) {
    auto* list = Windows().GetUI<game::UIHeroList>();
    if (!list || !list->Ctrl() || !list->Ctrl()->elementFilterList) co_return "the hero list has no element wheel";
    co_return co_await TapCarouselItem(input, engine::Ref<game::ElementFilterScrollView>(list->Ctrl()->elementFilterList), 1);
}

// The states the gallery stages beyond the window's tabs, per window, in their order.
const std::map<std::string, std::vector<std::pair<std::string, TapStaging>>>& StagedStates() {
    using Logic = game::GameplayLogic;
    static const std::map<std::string, std::vector<std::pair<std::string, TapStaging>>> states = {
        {"UIBattleEnd", {{"lost", Lost("UIBattleEnd", &Logic::ShowBattleEnd)}}},
        {"UIBattleEndChallenge", {{"lost", Lost("UIBattleEndChallenge", &Logic::ShowBattleEndChallenge)}}},
        {"UIBattleEndTrial", {{"lost", Lost("UIBattleEndTrial", &Logic::ShowBattleEndTrial)}}},
        {"UIBattleEndLesson", {{"lost", Lost("UIBattleEndLesson", &Logic::ShowBattleEndLesson)}}},
        {"UIBattleEndDungeon", {{"lost", Lost("UIBattleEndDungeon", &Logic::ShowBattleEndDungeon)}}},
        // The hero list and the bag open with their side panels folded: the filter button
        // opens them, and a tap on an element of the hero list's wheel filters the roster.
        {"UIHeroList", {{"expanded", TapStep("UIHeroList", "buttonExpand")}, {"filtered", FilterHeroList}}},
        {"UIBag", {{"expanded", TapStep("UIBag", "buttonExpand")}}},
        {"UIVersionUpdate", {{"link", Untapped(ShowUpdateLink)}}},
    };
    return states;
}

}  // namespace

std::vector<WindowState> StatesOf(const std::string& name, engine::InputInjector& input) {
    std::vector<WindowState> states;
    game::IUIView* window = Windows().GetUI(name);
    engine::GameObject* root = window ? window->PanelRoot() : nullptr;
    if (!root) return states;
    std::set<std::string> taken;
    auto add = [&](std::string state, TapStaging steps) {
        while (!taken.insert(state).second) state += "+";
        states.push_back({std::move(state), [steps = std::move(steps), in = &input] { return steps(*in); }});
    };
    // Each further tab of the window's tab groups, tapped.
    std::vector<game::StateButtonGroup*> groups;
    std::vector<engine::Ref<engine::GameObject>> openingTabs;
    for (game::StateButtonGroup* group : root->GetComponentsInChildren<game::StateButtonGroup>()) {
        if (InListCell(group->GetGameObject(), *root)) continue;
        groups.push_back(group);
        const int32_t selected = group->SelectedIndex();
        if (selected >= 0 && static_cast<size_t>(selected) < group->stateButtons.size())
            if (game::StateButton* tab = group->stateButtons[static_cast<size_t>(selected)].Get())
                openingTabs.emplace_back(tab->GetGameObject());
    }
    for (game::StateButtonGroup* group : groups) {
        for (size_t i = 0; i < group->stateButtons.size(); ++i) {
            game::StateButton* tab = group->stateButtons[i].Get();
            if (!tab || static_cast<int32_t>(i) == group->SelectedIndex() || !tab->GetGameObject().ActiveInHierarchy()) continue;
            add(tab->GetGameObject().Name(),
                [ref = engine::Ref<engine::GameObject>(tab->GetGameObject()), openingTabs](engine::InputInjector& in) {
                    return TapTab(in, ref, openingTabs);
                });
        }
    }
    // Each further tab of its tab strips, tapped (the strip turns it to the middle).
    for (game::TabScrollView* strip : root->GetComponentsInChildren<game::TabScrollView>()) {
        if (InListCell(strip->GetGameObject(), *root)) continue;
        for (int32_t i = 0; i < strip->ItemCount(); ++i) {
            if (i == strip->Context->SelectedIndex) continue;
            add("tab" + std::to_string(i), [ref = engine::Ref<game::TabScrollView>(strip), i](engine::InputInjector& in) {
                return TapCarouselItem(in, ref, i);
            });
        }
    }
    if (auto it = StagedStates().find(name); it != StagedStates().end())
        for (const auto& [state, steps] : it->second) add(state, steps);
    return states;
}

}  // namespace gallery
