#pragma once
// A building on the home-base map: its picture (current appearance), name and level title,
// and its control, whose state says what the player can do now (0 nothing, 1 collect, 3
// build). While the scene is open it runs the client's reward clock: ready one hour after the
// last collection, a float of the main reward every main interval, and a special-reward check
// with the server (command 1801) every special interval.
//
// The icon reads its building by slot from the data manager every time, so it follows the
// records a day-change reload puts in place of the old ones.

#include <cstdint>
#include <string>

#include "engine/core/Task.h"
#include "engine/render/Renderers.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/homebase/Building.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/RedDot.h"
#include "game/ui/SpriteStateButton.h"

namespace game {

// The widgets of a building template; no behaviour of its own. The template gives every
// widget; one it leaves out is simply not there (a plain building has no buttons).
class BuildingControl : public engine::Component {
public:
    static constexpr int32_t STATE_NONE = 0;
    static constexpr int32_t STATE_READY = 1;
    static constexpr int32_t STATE_BUILD = 3;

    engine::Ref<CompositeStateHolder> state;
    engine::Ref<SpriteStateButton> buttonReceive;
    engine::Ref<SpriteStateButton> buttonLevelUp;
    engine::Ref<SpriteStateButton> buttonBuild;
    engine::Ref<SpriteStateButton> buttonAppearance;
    engine::Ref<engine::SpriteRenderer> imageProduct;
    engine::Ref<engine::GameObject> floatPoint;
    engine::Ref<RedDot> redDotLevelUp;
    engine::Ref<RedDot> redDotBuild;

    // The state last set (the holder's states come with the art and may be fewer).
    int32_t Current() const { return current; }
    void SetState(int32_t value);

    void RemapReferences(const engine::CloneContext& context) override;

private:
    int32_t current = STATE_NONE;
};

class BuildingIcon : public engine::Component {
public:
    engine::Ref<engine::TextMesh> textName;
    engine::Ref<engine::TextMesh> textLevel;
    int32_t pos = 0;
    engine::Ref<BuildingControl> buildingControl;
    engine::Ref<engine::GameObject> titleObj;
    engine::Ref<engine::GameObject> imageRoot;
    engine::Ref<SpriteStateButton> buttonBuilding;
    engine::Ref<RedDot> redDot;
    engine::Ref<engine::GameObject> imageObject;
    int64_t lastMainRewardTime = 0;
    bool canGetReward = false;
    bool isTemp = false;

    // The building of the slot, or null (logged once at set-up).
    Building* GetBuilding() const;

    // Set-up by the scene after `pos` is set.
    void InitializeBuilding();
    // Makes this instance the scene's focus copy of `original`.
    void InitializeTempBuilding(const BuildingIcon& original);
    // The level in Chinese numerals followed by "级".
    void UpdateLevel();
    // Replaces the appearance picture with the template of the building's appearance.
    engine::Task<void> LoadAppearance();
    // The floating reward text, pooled; loaded on first use.
    static constexpr const char* REWARD_TEXT_TEMPLATE = "Assets/Prefabs/Wonderland/RewardText.prefab";
    // One float of a reward above the building: "+" and the amount beside its icon, for a second.
    void FloatReward(int32_t rewardType, int32_t rewardParam, int32_t rewardNum);
    // Command 1801; on success the next check is counted from `currentTime` +
    // lastCheckDifTime, and a dropped special reward floats.
    engine::Task<void> CheckSpecialReward(int32_t buildingPos, int64_t currentTime);
    // Back to the state the data gives.
    void ClearOp();
    // The level-up with its price test (error 601 when the cost item is short).
    engine::Task<void> LevelUpBuilding();

    void OnBuildingClick();
    void OnReceiveClick();
    void OnBuildClick();
    void OnLevelUpClick();
    void OnAppearanceClick();

    // Floats shown so far, and special checks sent (diagnostics).
    int32_t FloatCount() const { return floatCount; }
    bool SpecialCheckInFlight() const { return specialInFlight; }

    void RemapReferences(const engine::CloneContext& context) override;

protected:
    void Update() override;

private:
    static engine::Task<void> FloatOnce(engine::Ref<engine::GameObject> point, std::string iconAddress, int32_t rewardNum);
    // The state of the control from the data alone (clock steps 1 to 3).
    void UpdateState(const Building& building, int64_t now);
    bool HoldsBuildPrice(const Building& building) const;
    bool specialInFlight = false;
    int64_t nextSpecialRetry = 0;
    int32_t floatCount = 0;
    bool initialized = false;
};

}  // namespace game
