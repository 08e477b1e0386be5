#pragma once
// What the window layer's tests share: a headless host with the sample tables, the message
// and keyword services, the window root built, the tutorial's reports recorded, and helpers
// that open a window and step until its view has loaded.

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "CmdPlayer.pb.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/config/PropError.h"
#include "game/config/PropText.h"
#include "game/playerui/PlayerViewElements.h"
#include "game/social/SocialRegister.h"
#include "game/net/NetManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerDataManager.h"
#include "game/protocol/CmdCode.h"
#include "game/ui/KeywordServiceImpl.h"
#include "game/ui/MessageServiceImpl.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIViewTemplates.h"
#include "game/ui/UIWindowRegistry.h"
#include "tests/support/FakeGameServer.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/TableTexts.h"
#include "tests/support/UiDriver.h"
#include "tests/support/PortStandIns.h"

namespace uitest {

// The template of a stand-in window, built from its view's declaration even where the real
// window of that name has a template file.
template <class C>
std::string StubTemplate(const std::string& name) {
    game::UIViewTemplates::RegisterViewComponent<C>();
    std::string address = game::UIViewTemplates::Address(name);
    engine::AssetCatalogue::Current().RegisterTemplate(address, [name] { return game::UIViewTemplates::Build<C>(name); });
    return address;
}

// A window whose view holds one close button; its class name is its window name.
#define UITEST_WINDOW(Name, CtrlName)                                                              \
    class Name : public game::UIBase<CtrlName> {                                                   \
    public:                                                                                        \
        explicit Name(std::shared_ptr<game::UIOpenUIParamBase> p) : UIBase(#Name, std::move(p)) {} \
    };

// A stand-in for a window of another subsystem: the same, its template built from its view's
// declaration even where the real window has a template file.
#define UITEST_STANDIN(Name, CtrlName)                                                                 \
    class Name : public game::UIBase<CtrlName> {                                                       \
    public:                                                                                            \
        explicit Name(std::shared_ptr<game::UIOpenUIParamBase> p) : UIBase(#Name, std::move(p)) {}     \
                                                                                                       \
    protected:                                                                                         \
        std::string PrepareTemplate() const override { return uitest::StubTemplate<CtrlName>(#Name); } \
    };

struct PlainCtrl : game::UICtrlBase {
    engine::Button* buttonClose = nullptr;
    void Bind(game::ViewBinder& b) override { b(buttonClose, "buttonClose"); }
};

// A stand-in's template: the plain view with its close button, in place of the template file
// that the real window of that name has (the in-memory assets come first).
inline void UseStubTemplate(testsupport::HeadlessHost& host, const std::string& uiName) {
    host.MemoryAssets().Add(game::UIViewTemplates::Address(uiName), R"({"name": ")" + uiName + R"(", "kind": "window",
        "view": {"type": "PlainCtrl"},
        "children": [{"name": "buttonClose", "kind": "button", "text": "x", "rect": {"anchor": "center", "size": [200, 120]}}]})");
}

// Stand-ins for the windows of other subsystems that the main screen and the jumps open by
// name.
namespace stub {
UITEST_STANDIN(UIWonderland, PlainCtrl)
UITEST_STANDIN(UIHeroList, PlainCtrl)
UITEST_STANDIN(UIBag, PlainCtrl)
UITEST_STANDIN(UIExplore, PlainCtrl)
UITEST_STANDIN(UIMap, PlainCtrl)
}  // namespace stub

// The windows of `names` open with a stand-in's view (one close button, under a "PlainCtrl"
// view) in place of the game's template file, when the build has one.
inline void ShadowTemplateFiles(testsupport::HeadlessHost& host, std::initializer_list<const char*> names) {
    for (const char* name : names)
        host.MemoryAssets().Add(game::UIViewTemplates::Address(name),
                                std::string(R"({"name": ")") + name + R"(", "kind": "window", "view": {"type": "PlainCtrl"},
                                   "children": [{"name": "buttonClose", "kind": "button", "text": "×",
                                                 "rect": {"anchor": "topright", "pos": [-40, -40], "size": [120, 120]}}]})");
}

// Registers stand-ins of the windows of the main states and the campaign map.
inline void RegisterStubWindows(testsupport::HeadlessHost& host) {
    ShadowTemplateFiles(host, {"UIWonderland", "UIHeroList", "UIBag", "UIExplore", "UIMap"});
    auto& registry = game::UIWindowRegistry::Instance();
    registry.Register<stub::UIWonderland>();
    registry.Register<stub::UIHeroList>();
    registry.Register<stub::UIBag>();
    registry.Register<stub::UIExplore>();
    registry.Register<stub::UIMap>();
}

class UiTest : public ::testing::Test {
protected:
    // Made on the first LoadPlayer; it outlives the host, whose client is connected to it.
    std::unique_ptr<testsupport::FakeGameServer> server;
    testsupport::HeadlessHost host;
    testsupport::UiDriver ui{host};
    testsupport::TableTexts tables;
    // (condition, text) of every report to the tutorial director, in order.
    std::vector<std::pair<int32_t, std::string>> guideReports;

    UiTest() { tables.UseSampleTables(); }

    void SetUp() override {
        // The window templates name the reward and cost widgets, and the main screen's holds the
        // social chat panel.
        game::RegisterPlayerWidgetComponents();
        game::SocialRegister::RegisterComponents();
        ASSERT_TRUE(Await(game::PropText::Load()));
        ASSERT_TRUE(Await(game::PropError::Load()));
        game::MessageService::Register(std::make_shared<game::MessageServiceImpl>());
        game::KeywordService::Register(std::make_shared<game::KeywordServiceImpl>());
        testsupport::StandIn<game::GuidePort>().checkNextStep = [this](int32_t condition, const std::string& text) {
            guideReports.emplace_back(condition, text);
        };
        ASSERT_TRUE(Await(Manager().InitUIRoot()));
    }

    static game::UIManager& Manager() { return game::UIManager::Instance(); }

    // Steps until `task` has ended (bounded) and takes its end, a thrown error included; false
    // (and the test failed) when it has not ended in time.
    template <class T>
    [[nodiscard]] bool Await(engine::Task<T> task, int maxFrames = 60) {
        if (!host.RunUntil([&] { return task.IsCompleted(); }, maxFrames)) return false;
        (void)task.Result();
        return true;
    }
    // The same, its result kept in `result`.
    template <class T>
    [[nodiscard]] bool Await(engine::Task<T> task, T& result, int maxFrames = 60) {
        if (!host.RunUntil([&] { return task.IsCompleted(); }, maxFrames)) return false;
        result = task.Result();
        return true;
    }

    // The window opened and its view loaded; null (and the test failed) when it does not load.
    template <class T>
    [[nodiscard]] T* OpenLoaded(std::shared_ptr<game::UIOpenUIParamBase> param = nullptr) {
        T* window = Manager().OpenUI<T>(std::move(param));
        if (!host.RunUntil([] { return Manager().IsLoaded<T>(); }, 30)) {
            ADD_FAILURE() << game::UIManager::NameOf<T>() << " did not load";
            return nullptr;
        }
        return window;
    }
    [[nodiscard]] game::IUIView* OpenLoaded(const std::string& name) {
        game::IUIView* window = Manager().OpenUI(name);
        if (!host.RunUntil([&] { return Manager().IsLoaded(name); }, 30)) {
            ADD_FAILURE() << name << " did not load";
            return nullptr;
        }
        return window;
    }

    // A press where the element is drawn, as a player makes it (UiDriver::Press), then a frame
    // for what it starts; false (and the test fails) when it is missing, hidden, covered or
    // does not react.
    template <class C>
    [[nodiscard]] bool Press(const C* element) {
        const bool pressed = ui.Press(element);
        host.Step();
        return pressed;
    }
    template <class C>
    [[nodiscard]] bool Press(const engine::Ref<C>& element) {
        return Press(element.Get());
    }

    // Loads the player's own record as the join does, from a scripted server over loopback;
    // false (and the test failed) when the connection or the load fails. The record is then
    // game::Player::Me().
    [[nodiscard]] bool LoadPlayer(const std::string& name, int32_t level, int32_t exp, int32_t avatar = 0,
                                  int32_t homeHeroId = 0) {
        if (!server) {
            server = std::make_unique<testsupport::FakeGameServer>();
            game::NetManager::Instance().Initialize();
            auto connecting = game::NetManager::Instance().ConnectServer("127.0.0.1", server->Port());
            if (!host.RunUntilIo([&] { return connecting.IsCompleted(); })) return false;
            if (!connecting.Result()) {
                ADD_FAILURE() << "the client did not connect to the scripted server";
                return false;
            }
        }
        game::Proto::CmdLoadPlayerDataRspMsg reply;
        auto* record = reply.mutable_player();
        record->set_id(7);
        record->set_name(name);
        record->set_level(level);
        record->set_exp(exp);
        record->set_avatar(avatar);
        record->set_homeheroid(homeHeroId);
        server->Expect(game::CmdCode::LoadPlayerData).Reply(0, reply);
        auto load = game::PlayerDataManager::Instance().LoadData();
        if (!host.RunUntilIo([&] { return load.IsCompleted(); })) return false;
        if (!load.Result() || !game::Player::Me()) {
            ADD_FAILURE() << "the player's record did not load";
            return false;
        }
        return true;
    }

    // The view objects of open windows that are still alive, by name.
    static bool HasView(const std::string& name) {
        auto* window = Manager().GetUI(name);
        return window && window->PanelRoot();
    }
};

}  // namespace uitest
