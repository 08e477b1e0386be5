#pragma once
// What the home-base tests share: the network fixture connected to the scripted server, the
// sample home-base tables, the push handler, and builders of the server's records.

#include <cstdint>
#include <initializer_list>

#include <gtest/gtest.h>

#include "CmdItem.pb.h"
#include "CmdWonderland.pb.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "game/core/Game.h"
#include "game/core/GameCamera.h"
#include "game/core/ObjPoolManager.h"
#include "game/session/AccountLogic.h"
#include "game/homebase/Wonderland.h"
#include "game/playerui/PlayerViewElements.h"
#include "game/player/ItemDataManager.h"
#include "game/homebase/UIBuildingAppearance.h"
#include "game/homebase/UIBuildingLevelUp.h"
#include "game/homebase/UIBuyWonderlandShopItem.h"
#include "game/homebase/UIWonderland.h"
#include "game/homebase/UIWonderlandShop.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIWindowRegistry.h"
#include "game/config/PropBuilding.h"
#include "game/config/PropBuildingAppearance.h"
#include "game/config/PropBuildingLevel.h"
#include "game/config/PropCharacter.h"
#include "game/config/PropHero.h"
#include "game/config/PropItem.h"
#include "game/config/PropWonderlandObject.h"
#include "game/config/PropWonderlandShopItem.h"
#include "game/homebase/WonderlandDataManager.h"
#include "game/homebase/WonderlandHandler.h"
#include "game/homebase/WonderlandLogic.h"
#include "tests/game/net/NetTestSupport.h"
#include "tests/support/EventSpy.h"
#include "tests/support/TableTexts.h"

namespace homebasetest {

inline constexpr int64_t kHour = 3600000;

inline game::Proto::BuildingData BuildingData(int32_t pos, int32_t buildingId, int32_t level, int64_t lastReceive,
                                              int64_t lastSpecial = 0, int32_t appearance = 0) {
    game::Proto::BuildingData d;
    d.set_pos(pos);
    d.set_buildingid(buildingId);
    d.set_level(level);
    d.set_lastreceivetime(lastReceive);
    d.set_lastspecialchecktime(lastSpecial);
    d.set_appearance(appearance);
    return d;
}

struct Offer {
    int32_t id, buyNum, price, originalPrice;
};

inline game::Proto::WonderlandShopData ShopData(int32_t pos, int64_t refresh, std::initializer_list<Offer> offers) {
    game::Proto::WonderlandShopData d;
    d.set_pos(pos);
    d.set_lastrefreshtime(refresh);
    for (const auto& o : offers) {
        auto* item = d.add_shopitems();
        item->set_shopitemid(o.id);
        item->set_buynum(o.buyNum);
        item->set_price(o.price);
        item->set_originalprice(o.originalPrice);
    }
    return d;
}

inline game::Proto::CmdLoadWonderlandDataRspMsg LoadReply(std::initializer_list<game::Proto::BuildingData> buildings,
                                                          std::initializer_list<game::Proto::WonderlandShopData> shops = {}) {
    game::Proto::CmdLoadWonderlandDataRspMsg msg;
    for (const auto& b : buildings) *msg.add_buildings() = b;
    for (const auto& s : shops) *msg.add_shops() = s;
    return msg;
}

// The network fixture, connected, with the home-base tables and push handler.
class HomebaseNetTest : public nettest::NetTest {
protected:
    HomebaseNetTest() {
        texts.UseSampleTables();
        // A fatal failure here keeps the test's body from running.
        [&] {
            for (auto load : {&game::PropBuilding::Load, &game::PropBuildingLevel::Load,
                              &game::PropBuildingAppearance::Load, &game::PropWonderlandObject::Load,
                              &game::PropWonderlandShopItem::Load, &game::PropItem::Load, &game::PropHero::Load,
                              &game::PropCharacter::Load}) {
                auto task = load();
                ASSERT_TRUE(task.IsCompleted());
                task.Result();
            }
        }();
        net().RegisterHandler<game::WonderlandHandler>();
        Connect();
    }

    static game::WonderlandDataManager& data() { return game::WonderlandDataManager::Instance(); }
    static game::WonderlandLogic& logic() { return game::WonderlandLogic::Instance(); }
    int64_t Now() { return host.Engine().UtcNowMs(); }

    [[nodiscard]] bool Load(int16_t code, const game::Proto::CmdLoadWonderlandDataRspMsg& reply) {
        server.Expect(game::CmdCode::LoadWonderlandData).Reply(code, reply);
        auto task = data().LoadData();
        return Finish(task) && task.Result();
    }
    // The player's items as the join loads them: (item id, count) stacks.
    void LoadItems(std::initializer_list<std::pair<int32_t, int32_t>> stacks) {
        game::Proto::CmdLoadItemDataRspMsg reply;
        int64_t uid = 1;
        for (auto [id, num] : stacks) {
            auto* item = reply.add_items();
            item->set_itemuid(uid++);
            item->set_itemid(id);
            item->set_itemnum(num);
        }
        server.Expect(game::CmdCode::LoadItemData).Reply(0, reply);
        auto task = game::ItemDataManager::Instance().LoadData();
        ASSERT_TRUE(Finish(task));
        ASSERT_TRUE(task.Result());
    }
    // The window root, for the windows of the home base, with the lists, cells and reward and
    // cost widgets their templates name.
    void InitUI() {
        game::RegisterPlayerWidgetComponents();
        game::RegisterHomebaseComponents();
        // The windows the home base opens by name.
        auto& windows = game::UIWindowRegistry::Instance();
        windows.Register<game::UIWonderland>();
        windows.Register<game::UIBuildingLevelUp>();
        windows.Register<game::UIBuildingAppearance>();
        windows.Register<game::UIWonderlandShop>();
        windows.Register<game::UIBuyWonderlandShopItem>();
        auto task = game::UIManager::Instance().InitUIRoot();
        ASSERT_TRUE(host.RunUntil([&] { return task.IsCompleted(); }, 60));
        task.Result();
    }
    // The window opened and loaded; null (and the test failed) when it does not load.
    template <class T>
    [[nodiscard]] T* OpenLoaded(std::shared_ptr<game::UIOpenUIParamBase> param = nullptr) {
        T* window = game::UIManager::Instance().OpenUI<T>(std::move(param));
        if (!host.RunUntil([] { return game::UIManager::Instance().IsLoaded<T>(); }, 30)) return nullptr;
        return window;
    }
    // The world camera as the start-up composes it (the main camera, fitted to the screen),
    // through which the scene's objects are drawn and pressed.
    void MakeMainCamera() {
        auto& object = host.Scene().CreateObject("MainCamera");
        object.GetTransform().SetLocalPosition({0, 0, -10});
        auto& camera = object.AddComponent<engine::Camera>();
        camera.MakeMain();
        object.AddComponent<game::GameCamera>();
        game::GameCamera::mainCamera = &camera;
    }
    // The walker template in the pool, as the join loads it.
    void LoadWalkerPool() {
        game::RegisterHomebaseComponents();
        auto task = game::ObjPoolManager::Instance().LoadPool(game::AccountLogic::WONDERLAND_CHARACTER_TEMPLATE);
        ASSERT_TRUE(host.RunUntil([&] { return task.IsCompleted(); }, 30));
        task.Result();
    }
    // Opens the home-base scene on the map given and steps until it is built; null (and the
    // test failed) when it is not.
    [[nodiscard]] game::Wonderland* OpenScene(game::MapData map) {
        game::RegisterHomebaseComponents();
        game::Game::Instance().Register<game::Wonderland>("Assets/Prefabs/Wonderland/Wonderland.prefab");
        logic().mapData = std::move(map);
        auto open = game::Game::Instance().Open<game::Wonderland>();
        if (!host.RunUntil([&] { return open.IsCompleted(); }, 30)) return nullptr;
        open.Result();
        auto* scene = game::Game::Instance().Get<game::Wonderland>();
        if (!scene) {
            ADD_FAILURE() << "the home-base scene did not open";
            return nullptr;
        }
        return host.RunUntil([&] { return scene->Loaded(); }, 60) ? scene : nullptr;
    }

    testsupport::TableTexts texts;
    testsupport::EventSpy spy;
};

}  // namespace homebasetest
