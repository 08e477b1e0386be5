#pragma once
// The list cells of the team setup and assist windows: a hero of the team setup's grid (or
// the assist slot at its head), an offered assist player, and a hero that may be offered as
// the player's own assist. Each grid has a cell template of its own kind; the views built
// from a declaration get a masked, scrolling grid with a built cell (DecorateViewElement).

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Label.h"
#include "game/hero/AssistPlayer.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroCard.h"
#include "game/hero/HeroItemData.h"
#include "game/playerui/CellGridView.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/GridView.h"

namespace game {

// One item of the team setup's grid.
class TeamHeroItemData : public IHeroSortable {
public:
    std::shared_ptr<Hero> hero;  // none for the assist item
    // 0 outside the editing team, else the place in its order plus 1 (1 = leader).
    int32_t teamOrder = 0;
    std::shared_ptr<AssistHero> assistHero;
    bool assist = false;
    std::optional<HeroSortData> sortData;

    const HeroSortData& GetSortData() const override;
    void UpdateSort();
};

class TeamHeroCell : public GridViewCell<std::shared_ptr<TeamHeroItemData>>, public engine::IPointerDownHandler {
public:
    static constexpr int32_t TEAM_STATE_ASSIST = 6;

    engine::Ref<CompositeStateHolder> teamState;
    engine::Ref<CompositeStateHolder> posState;
    engine::Ref<CompositeStateHolder> usageState;
    engine::Ref<HeroCard> heroCard;
    engine::Ref<engine::Image> imageCover;
    engine::Ref<engine::GameObject> empty;
    std::shared_ptr<TeamHeroItemData> itemData;

    void UpdateContent(const std::shared_ptr<TeamHeroItemData>& item) override;
    int32_t GetHeroId() const;
    bool IsAssist() const { return itemData && itemData->assist; }
    // A primary press on a hero outside the team arms a drag from the list.
    void OnPointerDown(engine::PointerEventData& data) override;
    void RemapReferences(const engine::CloneContext& context) override;
};

class TeamHeroGridView : public CellGridView<std::shared_ptr<TeamHeroItemData>, TeamHeroCell> {};

class AssistPlayerCell : public GridViewCell<std::shared_ptr<AssistPlayer>> {
public:
    static constexpr int32_t DAILY_FRIEND_POINTS = 30;
    static constexpr int32_t FRIEND_POINTS = 2;
    static constexpr int32_t STRANGER_POINTS = 1;

    engine::Ref<CompositeStateHolder> selectState;
    engine::Ref<CompositeStateHolder> elementState;
    engine::Ref<CompositeStateHolder> qualityState;
    engine::Ref<CompositeStateHolder> posState;
    engine::Ref<CompositeStateHolder> usageState;
    engine::Ref<engine::Image> imageHead;
    engine::Ref<engine::Label> textLevel;
    engine::Ref<engine::Label> textName;
    engine::Ref<engine::Button> buttonAddFriend;
    engine::Ref<engine::Label> textFriendPoint;
    int64_t assistPlayerId = 0;
    int32_t friendPoint = 0;

    void Initialize() override;
    void UpdateContent(const std::shared_ptr<AssistPlayer>& player) override;
    void RemapReferences(const engine::CloneContext& context) override;
    // The points an assist of this player brings today: none for player 1 or once the day's
    // 30 are taken, else 2 for a friend and 1 for anyone else, at most what is left.
    static int32_t FriendPointOf(int64_t playerId, bool isFriend, int32_t takeGiftTimes);
};

class AssistPlayerGridView : public CellGridView<std::shared_ptr<AssistPlayer>, AssistPlayerCell> {};

class AssistHeroCell : public GridViewCell<std::shared_ptr<HeroItemData>> {
public:
    static constexpr int32_t AVATAR_TRYING = 3;
    engine::Ref<CompositeStateHolder> avatarState;
    engine::Ref<engine::Image> imageAvatar;

    void UpdateContent(const std::shared_ptr<HeroItemData>& item) override;
    void RemapReferences(const engine::CloneContext& context) override;
};

class AssistHeroGridView : public CellGridView<std::shared_ptr<HeroItemData>, AssistHeroCell> {};

void DecorateViewElement(TeamHeroGridView& grid);
void DecorateViewElement(AssistPlayerGridView& grid);
void DecorateViewElement(AssistHeroGridView& grid);

}  // namespace game
