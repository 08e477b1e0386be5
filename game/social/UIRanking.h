#pragma once
// The leaderboard window: the board's title, three leader panels with their respect buttons,
// the other rows (more are loaded when the player pulls past the end) and the player's own row.

#include <cstdint>
#include <memory>
#include <optional>

#include "CmdRanking.pb.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"
#include "game/protocol/Proto.h"
#include "game/social/SocialViewUtils.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/UIBase.h"

namespace game {

// Raises `onOverScroll` once per drag when the list is pulled beyond its end further than
// `threshold` canvas units.
class OverScrollWatcher : public engine::Component {
public:
    engine::Ref<engine::ScrollRect> scroller;
    float threshold = 100;
    engine::UIEvent<> onOverScroll;

    OverScrollWatcher() = default;
    OverScrollWatcher(const OverScrollWatcher& other) : engine::Component(other), scroller(other.scroller), threshold(other.threshold) {}
    // How far the content is pulled beyond its end (0 when it is not).
    float Overshoot() const;
    void RemapReferences(const engine::CloneContext& context) override { scroller = context.Remap(scroller); }

protected:
    void Update() override;

private:
    bool raised = false;
};

class RankCell : public GridViewCell<Proto::RankingItemData> {
public:
    CompositeStateHolder* rankState = nullptr;
    engine::Label* textName = nullptr;
    engine::Label* textRank = nullptr;
    engine::Label* textLevel = nullptr;
    engine::Button* buttonInfo = nullptr;
    engine::Label* textScore = nullptr;
    engine::Label* textSignature = nullptr;
    engine::Image* imageCharacter = nullptr;
    int64_t playerId = 0;

    void Bind(ViewBinder& b);
    void Initialize() override;
    void UpdateContent(const Proto::RankingItemData& entry) override;
    void RemapReferences(const engine::CloneContext& context) override;
};

class RankGridView : public TemplateGridView<Proto::RankingItemData> {};

// One of the three leader panels.
class RankTop : public UISubCtrlBase {
public:
    CompositeStateHolder* rankState = nullptr;
    CompositeStateHolder* respectState = nullptr;
    engine::Label* textName = nullptr;
    engine::Label* textScore = nullptr;
    engine::Label* textRespectCount = nullptr;
    engine::Label* textRespectCount2 = nullptr;
    // The hero's small figure; shown through the hero subsystem's figure widget.
    engine::GameObject* character = nullptr;
    engine::Button* buttonInfo = nullptr;
    engine::Button* buttonRespect = nullptr;
    std::optional<Proto::RankingItemData> itemData;

    void Bind(ViewBinder& b) override;
    // Binds the two buttons; once, when the panel is set up.
    void Init();
    void UpdateRank(const Proto::RankingItemData* entry, int32_t respectNum, bool respected);
    engine::Task<void> Respect();
    void RemapReferences(const engine::CloneContext& context) override;

private:
    bool initialized = false;
};

void DecorateViewElement(RankTop& panel);

class UIRankingCtrl : public UICtrlBase {
public:
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonBack = nullptr;
    RankGridView* rankList = nullptr;
    RankCell* selfRank = nullptr;
    engine::Label* textTitle = nullptr;
    // Holds the three leader panels, ranks 1 to 3 in child order.
    engine::GameObject* topRanks = nullptr;

    void Bind(ViewBinder& b) override;
};

class UIRanking : public UIBase<UIRankingCtrl> {
public:
    explicit UIRanking(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIRanking", std::move(param)) {}

    void UpdateRank();
    void UpdateRankList();
    void OnOverScroll();
    // The leader panels under topRanks, in child order.
    std::vector<RankTop*> TopPanels() const;

protected:
    void OnLoadSuccess() override;
    void OnClose() override;
};

}  // namespace game
