#pragma once
// What the hero tests share: the network fixture connected to the scripted server with the
// sample tables and the hero push handlers, and builders of the server's hero messages.

#include <cstdint>
#include <initializer_list>
#include <map>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "CmdHero.pb.h"
#include "game/config/PropAttr.h"
#include "game/config/PropEquip.h"
#include "game/config/PropEquipLevel.h"
#include "game/config/PropEquipQuality.h"
#include "game/config/PropEquipSlot.h"
#include "game/config/PropEquipStat.h"
#include "game/config/PropQuality.h"
#include "game/config/PropElement.h"
#include "game/config/PropError.h"
#include "game/config/PropFamilyName.h"
#include "game/config/PropGivenName.h"
#include "game/config/PropHero.h"
#include "game/config/PropHeroConstellation.h"
#include "game/config/PropHeroLevel.h"
#include "game/config/PropHeroRank.h"
#include "game/config/PropHeroUsage.h"
#include "game/config/PropItem.h"
#include "game/config/PropSkill.h"
#include "game/config/PropSkillLevel.h"
#include "game/config/PropSkillType.h"
#include "game/config/PropText.h"
#include "game/hero/EquipDataManager.h"
#include "game/hero/EquipHandler.h"
#include "game/hero/HeroDataManager.h"
#include "game/hero/HeroHandler.h"
#include "game/player/ItemDataManager.h"
#include "game/player/ItemHandler.h"
#include "game/boot/GameRegister.h"
#include "game/ui/UIManager.h"
#include "CmdItem.pb.h"
#include "game/protocol/CmdCode.h"
#include "tests/game/net/NetTestSupport.h"
#include "tests/support/EventSpy.h"
#include "tests/support/TableTexts.h"
#include "tests/support/UiDriver.h"

namespace herotest {

// The shown cell of item `index` of a list, or null (the test then fails).
template <class Cell, class List>
Cell* CellAt(List* list, int32_t index) {
    if (list)
        for (auto* cell : list->VisibleCells())
            if (cell->Index == index && cell->GetGameObject().ActiveInHierarchy()) return static_cast<Cell*>(cell);
    ADD_FAILURE() << "no shown cell of item " << index;
    return nullptr;
}

using game::Proto::CmdLoadHeroDataRspMsg;

inline game::Proto::HeroData HeroData(int64_t uid, int32_t heroId, int32_t level = 1, int32_t rankLv = 1,
                                      std::vector<std::pair<int32_t, int64_t>> equips = {}, int32_t constellation = 0,
                                      std::vector<int32_t> skillLevels = {1, 1, 1, 1, 1, 1, 1}, bool gift = false) {
    game::Proto::HeroData data;
    data.set_herouid(uid);
    data.set_heroid(heroId);
    data.set_level(level);
    data.set_ranklv(rankLv);
    for (const auto& [slot, equipUid] : equips) {
        auto* e = data.add_equips();
        e->set_slot(slot);
        e->set_equipuid(equipUid);
    }
    data.set_constellation(constellation);
    for (int32_t l : skillLevels) data.add_skilllevels(l);
    data.set_gift(gift);
    return data;
}

// A team with its members in order and its positions (position → uid, 0 for the assist).
inline game::Proto::HeroTeamData TeamData(int32_t teamId, std::vector<int64_t> order,
                                          std::vector<std::pair<int32_t, int64_t>> positions,
                                          const std::string& name = "", int64_t assistPlayerId = 0) {
    game::Proto::HeroTeamData data;
    data.set_teamid(teamId);
    for (int64_t uid : order) data.add_heroorder(uid);
    for (const auto& [pos, uid] : positions) {
        auto* h = data.add_heroes();
        h->set_pos(pos);
        h->set_herouid(uid);
    }
    data.set_name(name);
    data.set_assistplayerid(assistPlayerId);
    return data;
}

// A piece: stats as (statId, value, active).
inline game::Proto::EquipData EquipData(int64_t uid, int32_t equipId, int32_t level = 1, int32_t star = 1,
                                        int64_t wearer = 0, int32_t formType = 0, int32_t formParam = 0,
                                        std::vector<std::tuple<int32_t, int32_t, bool>> stats = {}, int32_t exp = 0,
                                        int32_t breakTimes = 0, bool locked = false) {
    game::Proto::EquipData data;
    data.set_equipuid(uid);
    data.set_equipid(equipId);
    data.set_level(level);
    data.set_star(star);
    data.set_equippedherouid(wearer);
    data.set_formtype(formType);
    data.set_formparam(formParam);
    for (const auto& [id, value, active] : stats) {
        auto* s = data.add_stats();
        s->set_statid(id);
        s->set_value(value);
        s->set_active(active);
    }
    data.set_exp(exp);
    data.set_breaktimes(breakTimes);
    data.set_locked(locked);
    return data;
}

inline game::Proto::CmdLoadEquipDataRspMsg Inventory(std::initializer_list<game::Proto::EquipData> pieces) {
    game::Proto::CmdLoadEquipDataRspMsg msg;
    for (const auto& p : pieces) *msg.add_equips() = p;
    return msg;
}

inline CmdLoadHeroDataRspMsg Roster(std::initializer_list<game::Proto::HeroData> heroes,
                                    std::initializer_list<game::Proto::HeroTeamData> teams = {},
                                    int32_t battleTeamId = 1, int32_t heroExp = 0) {
    CmdLoadHeroDataRspMsg msg;
    for (const auto& h : heroes) *msg.add_heroes() = h;
    for (const auto& t : teams) *msg.add_heroteams() = t;
    msg.mutable_heroteaminfodata()->set_battleteamid(battleTeamId);
    msg.set_heroexp(heroExp);
    return msg;
}

// Loads every table the hero code reads from the sample tables (or what a test put first).
inline void LoadTables() {
    using Load = engine::Task<void> (*)();
    for (Load load : std::initializer_list<Load>{
             &game::PropHero::Load, &game::PropHeroLevel::Load, &game::PropHeroRank::Load, &game::PropHeroUsage::Load,
             &game::PropSkill::Load, &game::PropSkillLevel::Load, &game::PropSkillType::Load,
             &game::PropHeroConstellation::Load, &game::PropItem::Load, &game::PropAttr::Load,
             &game::PropElement::Load, &game::PropFamilyName::Load, &game::PropGivenName::Load,
             &game::PropText::Load, &game::PropError::Load, &game::PropEquip::Load, &game::PropEquipLevel::Load,
             &game::PropEquipQuality::Load, &game::PropEquipStat::Load, &game::PropEquipSlot::Load,
             &game::PropQuality::Load}) {
        auto task = load();
        ASSERT_TRUE(task.IsCompleted());
        task.Result();
    }
}

// The network fixture, connected, with the sample tables and the hero handlers.
class HeroTest : public nettest::NetTest {
protected:
    HeroTest() { texts.UseSampleTables(); }

    // Tables are loaded on first use, so a test can put its own table texts before.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(LoadTables());
        net().RegisterHandler<game::HeroHandler>();
        net().RegisterHandler<game::ItemHandler>();
        net().RegisterHandler<game::EquipHandler>();
        Connect();
    }

    game::HeroDataManager& store() { return game::HeroDataManager::Instance(); }
    testsupport::UiDriver ui{host};

    [[nodiscard]] bool LoadRoster(int32_t code, const CmdLoadHeroDataRspMsg& reply) {
        server.Expect(game::CmdCode::LoadHeroData).Reply(static_cast<int16_t>(code), reply);
        auto task = store().LoadData();
        return Finish(task) && task.Result();
    }
    [[nodiscard]] bool ReloadRoster(int32_t code, const CmdLoadHeroDataRspMsg& reply) {
        server.Expect(game::CmdCode::LoadHeroData).Reply(static_cast<int16_t>(code), reply);
        auto task = store().ReloadData();
        return Finish(task) && task.Result();
    }

    // The window root and every window class of the build, for the window tests.
    void InitUI() {
        auto init = game::UIManager::Instance().InitUIRoot();
        ASSERT_TRUE(host.RunUntil([&] { return init.IsCompleted(); }, 60));
        init.Result();
        game::GameRegister::RegisterAllWindows();
    }
    // The window opened and loaded; null (and the test failed) when it does not load.
    template <class T>
    [[nodiscard]] T* OpenLoaded(std::shared_ptr<game::UIOpenUIParamBase> param = nullptr) {
        T* window = game::UIManager::Instance().OpenUI<T>(std::move(param));
        if (!host.RunUntil([] { return game::UIManager::Instance().IsLoaded<T>(); }, 30)) return nullptr;
        return window;
    }
    // The window once loaded; null (and the test failed) when it does not load.
    template <class T>
    [[nodiscard]] T* WaitLoaded() {
        if (!host.RunUntil([] { return game::UIManager::Instance().IsLoaded<T>(); }, 30)) return nullptr;
        return game::UIManager::Instance().GetUI<T>();
    }
    // Presses what is drawn, as a player does (the test fails when it is hidden or covered).
    template <class C>
    [[nodiscard]] bool Press(const C* element) {
        return ui.Press(element);
    }
    template <class Cell, class List>
    Cell* CellAt(List* list, int32_t index) {
        return herotest::CellAt<Cell>(list, index);
    }
    template <class T>
    bool IsOpen() {
        return game::UIManager::Instance().GetUI<T>() != nullptr;
    }
    void GiveItems(std::initializer_list<std::tuple<int64_t, int32_t, int32_t>> stacks) {
        game::Proto::CmdLoadItemDataRspMsg items;
        for (const auto& [uid, id, num] : stacks) {
            auto* item = items.add_items();
            item->set_itemuid(uid);
            item->set_itemid(id);
            item->set_itemnum(num);
        }
        server.Expect(game::CmdCode::LoadItemData).Reply(0, items);
        auto task = game::ItemDataManager::Instance().LoadData();
        ASSERT_TRUE(Finish(task));
        ASSERT_TRUE(task.Result());
    }
    template <class M>
    M LastBody(int32_t cmd) {
        M msg;
        for (const auto& r : server.Received())
            if (r.cmd == cmd) msg.ParseFromString(std::string(r.body.begin(), r.body.end()));
        return msg;
    }

    game::EquipDataManager& equips() { return game::EquipDataManager::Instance(); }
    [[nodiscard]] bool LoadEquips(int32_t code, const game::Proto::CmdLoadEquipDataRspMsg& reply) {
        server.Expect(game::CmdCode::LoadEquipData).Reply(static_cast<int16_t>(code), reply);
        auto task = equips().LoadData();
        return Finish(task) && task.Result();
    }
    [[nodiscard]] bool LoadEquipsReload(std::initializer_list<game::Proto::EquipData> pieces) {
        server.Expect(game::CmdCode::LoadEquipData).Reply(0, Inventory(pieces));
        auto task = equips().ReloadData();
        return Finish(task) && task.Result();
    }
    // Runs a request task against the scripted server until it completes.
    template <class T>
    void Run(engine::Task<T>& task) {
        ASSERT_TRUE(host.RunUntilIo([&] { return task.IsCompleted(); }));
        task.Result();
    }

    // Pushes and waits until the spy has seen `events` more events.
    void PushAndSee(int32_t cmd, const google::protobuf::MessageLite& body, size_t events = 1) {
        const size_t before = spy.Names().size();
        server.Push(cmd, body);
        ASSERT_TRUE(host.RunUntilIo([&] { return spy.Names().size() >= before + events; }));
    }
    // Pushes a message expected to fire nothing, then a heroExp push as a marker: pushes are
    // handled in arrival order, so once the marker's event is seen the first push was too.
    void PushSilently(int32_t cmd, const google::protobuf::MessageLite& body) {
        server.Push(cmd, body);
        game::Proto::CmdPushHeroExpRspMsg marker;
        marker.set_heroexp(store().HeroExp());
        const size_t before = spy.Names().size();
        server.Push(game::CmdCode::PushHeroExp, marker);
        ASSERT_TRUE(host.RunUntilIo([&] { return spy.Names().size() > before; }));
        ASSERT_EQ(spy.Names().back(), "OnHeroExpChanged");
        spy.Clear();
    }

    testsupport::TableTexts texts;
    testsupport::EventSpy spy;
};

}  // namespace herotest
