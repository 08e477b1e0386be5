#pragma once
// What the explore tests share: the player-state fixture connected to the scripted server,
// the explore tables, a joined player whose level a test sets, the challenge progress and the
// energy as test values, and a message service that records the texts shown.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "game/config/PropDungeon.h"
#include "game/config/PropDungeonStage.h"
#include "game/config/PropDungeonStone.h"
#include "game/config/PropFunctionality.h"
#include "game/core/MessageService.h"
#include "game/player/Player.h"
#include "tests/game/player/PlayerTestSupport.h"
#include "tests/game/ui/UiTestSupport.h"
#include "tests/support/PortStandIns.h"

namespace exploretest {

// The rows a grid shows now, in item order.
template <class CellT>
std::vector<CellT*> ShownCells(engine::Component& grid) {
    std::vector<CellT*> cells;
    for (CellT* cell : grid.GetGameObject().GetComponentsInChildren<CellT>())
        if (cell->GetGameObject().ActiveInHierarchy() && cell->Index >= 0) cells.push_back(cell);
    std::sort(cells.begin(), cells.end(), [](CellT* a, CellT* b) { return a->Index < b->Index; });
    return cells;
}

// Texts come out as "<id>:<arg>,<arg>", so a test sees which text was shown with what.
class RecordingTexts : public game::MessageService {
public:
    std::vector<std::string> shown;
    Action ok;
    Action cancel;

    static std::shared_ptr<RecordingTexts> Install() {
        auto texts = std::make_shared<RecordingTexts>();
        Register(texts);
        return texts;
    }
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
    void ShowWndMessage(const std::string& text) override { shown.push_back(text); }
    // A confirmation is recorded as "confirm <text>"; its OK waits in `ok`.
    void ShowConfirm(const std::string& text, const std::string&, Action okFunc, Action cancelFunc) override {
        shown.push_back("confirm " + text);
        ok = std::move(okFunc);
        cancel = std::move(cancelFunc);
    }
    void ShowError(int32_t errorCode) override { shown.push_back("error " + std::to_string(errorCode)); }
    std::string GetText(int32_t textId) override { return std::to_string(textId); }
    std::string GetText(int32_t textId, const std::vector<std::string>& args) override {
        std::string out = std::to_string(textId) + ":";
        for (size_t i = 0; i < args.size(); ++i) out += (i ? "," : "") + args[i];
        return out;
    }
    void ShowInfoMessage(const std::string&, const std::string&, Action) override {}
    void ShowLongMessage(const std::string&, const std::string&, Action) override {}
};

class ExploreTest : public playertest::PlayerStateTest {
protected:
    ExploreTest() {
        // A fatal failure here keeps the test's body from running.
        [&] {
            for (auto load : {&game::PropFunctionality::Load, &game::PropDungeon::Load, &game::PropDungeonStage::Load,
                              &game::PropDungeonStone::Load}) {
                auto task = load();
                ASSERT_TRUE(task.IsCompleted());
                task.Result();
            }
            ASSERT_TRUE(LoadPlayer(0, playertest::PlayerReply(7, "p", 1, 0)));
        }();
        testsupport::StandIn<game::ExploreCampaignPort>().challengeStageId = [this] { return challengeStage; };
        testsupport::StandIn<game::ExploreCampaignPort>().currentEnergy = [this] { return energy; };
    }

    void SetLevel(int32_t level) { game::Player::Me()->level = level; }

    // The highest challenge stage passed.
    int32_t challengeStage = 0;
    int32_t energy = 0;
    std::shared_ptr<RecordingTexts> messages = RecordingTexts::Install();
};

}  // namespace exploretest
