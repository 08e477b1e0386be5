// Arbitrary push bodies of the hero roster and the equipment inventory (402, 405, 409, 2201)
// through the push dispatch into the stores, then the attribute, score and sort maths over
// every hero. The stores are first filled by their real loads against a loopback server.
// Nothing may crash, throw out or overflow.

#include <chrono>
#include <cstdint>
#include <map>
#include <thread>
#include <vector>

#include "CmdEquip.pb.h"
#include "CmdHero.pb.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/config/PropEquip.h"
#include "game/config/PropEquipLevel.h"
#include "game/config/PropEquipQuality.h"
#include "game/config/PropEquipSlot.h"
#include "game/config/PropEquipStat.h"
#include "game/config/PropHero.h"
#include "game/config/PropHeroConstellation.h"
#include "game/config/PropHeroRank.h"
#include "game/config/PropHeroUsage.h"
#include "game/config/PropSkill.h"
#include "game/config/PropSkillLevel.h"
#include "game/config/TableSource.h"
#include "game/hero/EquipDataManager.h"
#include "game/hero/EquipHandler.h"
#include "game/hero/EquipLogic.h"
#include "game/hero/HeroDataManager.h"
#include "game/hero/HeroHandler.h"
#include "game/hero/HeroLogic.h"
#include "game/net/FrameCodec.h"
#include "game/net/NetManager.h"
#include "game/protocol/CmdCode.h"
#include "fuzz/targets/LoopbackFuzzSupport.h"
#include "tools/localserver/GameServer.h"

namespace {

using namespace game;

constexpr int32_t kPushes[] = {CmdCode::PushAddHero, CmdCode::PushHeroExp, CmdCode::PushHeroConstellation,
                               CmdCode::PushUpdateEquip};

using fuzzsupport::Bytes;
using fuzzsupport::Run;

// The stores hold one hero wearing one piece, in one team.
std::map<int32_t, std::vector<uint8_t>> Answers() {
    Proto::CmdLoadHeroDataRspMsg heroes;
    auto* hero = heroes.add_heroes();
    hero->set_herouid(11);
    hero->set_heroid(1001);
    hero->set_level(5);
    hero->set_ranklv(2);
    auto* slot = hero->add_equips();
    slot->set_slot(1);
    slot->set_equipuid(101);
    auto* team = heroes.add_heroteams();
    team->set_teamid(1);
    team->add_heroorder(11);
    heroes.mutable_heroteaminfodata()->set_battleteamid(1);
    Proto::CmdLoadEquipDataRspMsg equips;
    auto* equip = equips.add_equips();
    equip->set_equipuid(101);
    equip->set_equipid(5101);
    equip->set_level(3);
    equip->set_star(2);
    equip->set_equippedherouid(11);
    return {{CmdCode::LoadHeroData, Bytes(heroes)}, {CmdCode::LoadEquipData, Bytes(equips)}};
}

struct Setup : fuzzsupport::LoopbackSetup {
    Setup()
        : LoopbackSetup({&PropHero::Load, &PropHeroRank::Load, &PropHeroUsage::Load, &PropHeroConstellation::Load,
                         &PropSkill::Load, &PropSkillLevel::Load, &PropEquip::Load, &PropEquipLevel::Load,
                         &PropEquipQuality::Load, &PropEquipSlot::Load, &PropEquipStat::Load},
                        Answers(), {&HeroDataManager::Instance(), &EquipDataManager::Instance()}) {
        auto& net = NetManager::Instance();
        net.RegisterHandler<HeroHandler>();
        net.RegisterHandler<EquipHandler>();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    if (!fuzzsupport::DeliverPush(setup.engine, data, size, kPushes)) return 0;
    // Every hero's full attribute set, score and sort keys, with its worn pieces.
    auto& logic = HeroLogic::Instance();
    logic.UpdateHeroList(0);
    for (const auto& item : logic.heroList)
        for (int32_t slot = 1; slot <= 5; ++slot) (void)EquipLogic::Instance().HasEquipFitForSlot(slot, *item->hero);
    logic.heroList.clear();
    // Keeps the stores from growing without bound across inputs.
    auto& equips = EquipDataManager::Instance();
    if (equips.Equips().size() > 64) {
        Proto::CmdPushUpdateEquipRspMsg trim;
        for (const auto& [uid, piece] : equips.Equips())
            if (uid != 101) trim.add_removeequips(uid);
        equips.UpdateEquip(trim);
    }
    if (const HeroMap* heroes = HeroDataManager::Instance().Heroes(); heroes && heroes->size() > 64) {
        auto reload = HeroDataManager::Instance().LoadData();
        Run(setup.engine, reload);
    }
    return 0;
}
