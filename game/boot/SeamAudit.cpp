#include "game/boot/SeamAudit.h"

#include <algorithm>
#include <string_view>

#include "engine/core/Log.h"
#include "game/battle/BattleFlowPort.h"
#include "game/battle/BattleWorldPort.h"
#include "game/battleflow/BattleFlowNeighboursPort.h"
#include "game/campaign/CampaignPort.h"
#include "game/core/AccountSession.h"
#include "game/core/KeywordService.h"
#include "game/core/MessageService.h"
#include "game/core/UIPointerService.h"
#include "game/devconsole/StoryPlayerPort.h"
#include "game/explore/ExplorePort.h"
#include "game/hero/HeroLogic.h"
#include "game/hero/ItemLogic.h"
#include "game/homebase/WonderlandLogic.h"
#include "game/net/NetService.h"
#include "game/net/NetUiPort.h"
#include "game/player/HeroStorePort.h"
#include "game/player/RewardUiPort.h"
#include "game/session/SessionFeaturePort.h"
#include "game/session/SessionUiPort.h"
#include "game/shop/DrawHeroPort.h"
#include "game/shop/EnergyPort.h"
#include "game/social/SocialFeaturePort.h"
#include "game/ui/RedDotRoot.h"
#include "game/ui/UIFeaturePort.h"

namespace game {

namespace {

// The ports: filled once an implementation is registered (before that each answers with its
// null implementation). Not audited: the publisher SDK (a platform port that exists only on
// the phone; the desktop uses the local SDK variant) and the start-up steps (the build's own
// steps serve unless a host registers others).
SeamSlots ServicePorts() {
    SeamSlots ports("Service");
    ports.Add("NetService", NetService::Instance())
        .Add("MessageService", MessageService::Instance())
        .Add("KeywordService", KeywordService::Instance())
        .Add("NetUiPort", NetUiPort::Instance())
        .Add("SessionUiPort", SessionUiPort::Instance())
        .Add("UIPointerService", UIPointerService::Instance())
        .Add("AccountSession", AccountSession::Instance())
        .Add("HeroStorePort", HeroStorePort::Instance())
        .Add("RewardUiPort", RewardUiPort::Instance())
        .Add("EnergyPort", EnergyPort::Instance())
        .Add("StoryPlayerPort", StoryPlayerPort::Instance())
        .Add("DrawHeroPort", DrawHeroPort::Instance())
        .Add("BattleFlowPort", BattleFlowPort::Instance())
        .Add("BattleWorldPort", BattleWorldPort::Instance())
        .Add("BattleFlowNeighboursPort", BattleFlowNeighboursPort::Instance());
    return ports;
}

// Slots that logic singletons keep for their neighbours. The home base's appearance reload and
// appearance-selected slots belong to its open scene and window, not to the composition.
SeamSlots LogicSlots() {
    SeamSlots slots("Logic");
    const auto& hero = HeroLogic::Instance();
    slots.Add("HeroLogic.openTeamSetting", hero.openTeamSetting).Add("HeroLogic.changeHomeHero", hero.changeHomeHero);
    slots.Add("WonderlandLogic.ownedHeroIds", WonderlandLogic::Instance().ownedHeroIds);
    slots.Add("ItemLogic.storeOffers", ItemLogic::Instance().storeOffers);
    return slots;
}

// The badge tree's leaves and branches: filled once their feature has registered the node's
// factory (without one the path holds a stand-in that never lights).
SeamSlots BadgeFactories() {
    SeamSlots badges("Badge");
    const std::vector<std::string_view> missing = RedDotRoot::Instance().PathsWithoutFactory();
    for (const auto& node : RedDotRoot::FixedTree()) {
        if (node.kind == RedDotRoot::Kind::Group) continue;
        const bool filled = std::find(missing.begin(), missing.end(), node.path) == missing.end();
        badges.Add(node.path, filled);
    }
    return badges;
}

}  // namespace

std::vector<SeamSlots::Slot> SeamAudit::Seams() {
    SeamSlots all("");
    for (const SeamSlots& group : {UIFeaturePort::Instance().Slots(), SessionFeaturePort::Instance().Slots(),
                                   SocialFeaturePort::Instance().Slots(), CampaignPort::Instance().Slots(),
                                   ExplorePort::Instance().Slots(), LogicSlots(), ServicePorts(),
                                   BadgeFactories()})
        all.Append(group);
    return all.All();
}

std::vector<std::string> SeamAudit::Unfilled() {
    std::vector<std::string> names;
    for (const auto& seam : Seams())
        if (!seam.filled) names.push_back(seam.name);
    return names;
}

size_t SeamAudit::Report() {
#if GAME_DEVELOPMENT_BUILD
    const std::vector<std::string> names = Unfilled();
    for (const auto& name : names) engine::LogError("start-up: the seam {} is not filled", name);
    return names.size();
#else
    return 0;
#endif
}

}  // namespace game
