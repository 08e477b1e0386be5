#include "game/boot/SeamAudit.h"

#include <algorithm>
#include <string_view>

#include "engine/core/Log.h"
#include "game/battle/BattleFlowPort.h"
#include "game/battle/BattleWorldPort.h"
#include "game/battleflow/BattleFlowNeighboursPort.h"
#include "game/campaign/CampaignItemPort.h"
#include "game/campaign/CampaignShopPort.h"
#include "game/campaign/CommissionPlotPort.h"
#include "game/campaign/GuideBattlePort.h"
#include "game/campaign/GuideExplorePort.h"
#include "game/campaign/GuideScreenPort.h"
#include "game/core/AccountSession.h"
#include "game/core/KeywordService.h"
#include "game/core/MessageService.h"
#include "game/core/UIPointerService.h"
#include "game/devconsole/StoryPlayerPort.h"
#include "game/explore/ExploreAchievementPort.h"
#include "game/explore/ExploreBattlePort.h"
#include "game/explore/ExploreCampaignPort.h"
#include "game/explore/ExploreHeroPort.h"
#include "game/explore/ExploreRankingPort.h"
#include "game/hero/HeroTeamPort.h"
#include "game/hero/HomeHeroPort.h"
#include "game/hero/ItemStorePort.h"
#include "game/homebase/HomeBaseHeroPort.h"
#include "game/net/NetService.h"
#include "game/net/NetUiPort.h"
#include "game/player/HeroStorePort.h"
#include "game/player/RewardUiPort.h"
#include "game/session/BattleEntryPort.h"
#include "game/session/CostConfirmPort.h"
#include "game/session/HomeBasePort.h"
#include "game/session/PaymentPort.h"
#include "game/session/SessionUiPort.h"
#include "game/shop/DrawHeroPort.h"
#include "game/shop/EnergyPort.h"
#include "game/social/BeadBoardPort.h"
#include "game/social/SocialBattleFlowPort.h"
#include "game/social/SocialHeroPort.h"
#include "game/ui/CampaignProgressPort.h"
#include "game/ui/ChatPanelPort.h"
#include "game/ui/DevConsolePort.h"
#include "game/ui/ExploreModesPort.h"
#include "game/ui/GuidePort.h"
#include "game/ui/HeroWindowsPort.h"
#include "game/ui/QuestLinePort.h"
#include "game/ui/RedDotRoot.h"
#include "game/ui/ShopPort.h"

namespace game {

namespace {

// A port is filled once an implementation is registered (before that it answers with its null
// implementation).
template <class P>
void Add(std::vector<SeamAudit::Seam>& seams, std::string_view name) {
    seams.push_back({"Port." + std::string(name), P::IsRegistered()});
}

// The ports, by the layer that asks. Not audited: the publisher SDK (a platform port that
// exists only on the phone; the desktop uses the local SDK variant) and the start-up steps (the
// build's own steps serve unless a host registers others).
void Ports(std::vector<SeamAudit::Seam>& seams) {
    // Core, network and player state.
    Add<NetService>(seams, "NetService");
    Add<MessageService>(seams, "MessageService");
    Add<KeywordService>(seams, "KeywordService");
    Add<NetUiPort>(seams, "NetUiPort");
    Add<SessionUiPort>(seams, "SessionUiPort");
    Add<UIPointerService>(seams, "UIPointerService");
    Add<AccountSession>(seams, "AccountSession");
    Add<HeroStorePort>(seams, "HeroStorePort");
    Add<RewardUiPort>(seams, "RewardUiPort");
    // What the session asks.
    Add<BattleEntryPort>(seams, "BattleEntryPort");
    Add<HomeBasePort>(seams, "HomeBasePort");
    Add<PaymentPort>(seams, "PaymentPort");
    Add<CostConfirmPort>(seams, "CostConfirmPort");
    // What the window layer asks.
    Add<GuidePort>(seams, "GuidePort");
    Add<HeroWindowsPort>(seams, "HeroWindowsPort");
    Add<CampaignProgressPort>(seams, "CampaignProgressPort");
    Add<QuestLinePort>(seams, "QuestLinePort");
    Add<ExploreModesPort>(seams, "ExploreModesPort");
    Add<ShopPort>(seams, "ShopPort");
    Add<ChatPanelPort>(seams, "ChatPanelPort");
    Add<DevConsolePort>(seams, "DevConsolePort");
    // What the battle, the hero subsystem, the home base and the shop ask.
    Add<EnergyPort>(seams, "EnergyPort");
    Add<StoryPlayerPort>(seams, "StoryPlayerPort");
    Add<DrawHeroPort>(seams, "DrawHeroPort");
    Add<BattleFlowPort>(seams, "BattleFlowPort");
    Add<BattleWorldPort>(seams, "BattleWorldPort");
    Add<BattleFlowNeighboursPort>(seams, "BattleFlowNeighboursPort");
    Add<HeroTeamPort>(seams, "HeroTeamPort");
    Add<HomeHeroPort>(seams, "HomeHeroPort");
    Add<ItemStorePort>(seams, "ItemStorePort");
    Add<HomeBaseHeroPort>(seams, "HomeBaseHeroPort");
    // What the campaign and its tutorial ask.
    Add<CampaignShopPort>(seams, "CampaignShopPort");
    Add<CampaignItemPort>(seams, "CampaignItemPort");
    Add<CommissionPlotPort>(seams, "CommissionPlotPort");
    Add<GuideBattlePort>(seams, "GuideBattlePort");
    Add<GuideScreenPort>(seams, "GuideScreenPort");
    Add<GuideExplorePort>(seams, "GuideExplorePort");
    // What the explore modes ask.
    Add<ExploreCampaignPort>(seams, "ExploreCampaignPort");
    Add<ExploreBattlePort>(seams, "ExploreBattlePort");
    Add<ExploreHeroPort>(seams, "ExploreHeroPort");
    Add<ExploreAchievementPort>(seams, "ExploreAchievementPort");
    Add<ExploreRankingPort>(seams, "ExploreRankingPort");
    // What the social screens ask.
    Add<SocialHeroPort>(seams, "SocialHeroPort");
    Add<SocialBattleFlowPort>(seams, "SocialBattleFlowPort");
    Add<BeadBoardPort>(seams, "BeadBoardPort");
}

// The badge tree's leaves and branches: filled once their feature has registered the node's
// factory (without one the path holds a stand-in that never lights).
void BadgeFactories(std::vector<SeamAudit::Seam>& seams) {
    const std::vector<std::string_view> missing = RedDotRoot::Instance().PathsWithoutFactory();
    for (const auto& node : RedDotRoot::FixedTree()) {
        if (node.kind == RedDotRoot::Kind::Group) continue;
        const bool filled = std::find(missing.begin(), missing.end(), node.path) == missing.end();
        seams.push_back({"Badge." + std::string(node.path), filled});
    }
}

}  // namespace

std::vector<SeamAudit::Seam> SeamAudit::Seams() {
    std::vector<Seam> seams;
    Ports(seams);
    BadgeFactories(seams);
    return seams;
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
