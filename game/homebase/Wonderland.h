#pragma once
// The home-base scene: built from the map file that the join loaded. Every building record
// becomes a BuildingIcon at its slot, every other object record a plain object, the path
// nodes the walk graph on which up to 20 of the player's heroes walk. Depth comes from the
// height on the map, so lower objects are drawn in front. It also shows the focus copy of a
// selected building and the level-up show, and answers the tutorial's building rectangles.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Cancel.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "engine/scene/Ref.h"
#include "game/core/GameComponent.h"
#include "game/homebase/MapData.h"
#include "game/homebase/PathNode.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/IUIView.h"

namespace engine {
class GameObject;
class Random;
}  // namespace engine

namespace game {

class BuildingIcon;
class WonderlandControl;
class WonderlandCharacter;

class Wonderland : public GameComponent {
public:
    static constexpr float minSurfaceZ = -2;
    static constexpr float maxSurfaceZ = -98;
    static constexpr float minZ = -100;
    static constexpr float maxZ = -300;
    static constexpr float minY = 40.96f;
    static constexpr float maxY = -40.96f;
    static constexpr float FOCUS_Z = -320;
    // The ground the map lies on (the scene's template includes it; the map editor shows it).
    static constexpr const char* GROUND_PREFAB = "Assets/Prefabs/Wonderland/Ground.prefab";
    static constexpr size_t MAX_WALKERS = 20;
    // Objects built between two frame yields.
    static constexpr int32_t OBJECTS_PER_FRAME = 11;
    // How long the level-up show stands over its building before it ends by itself.
    static constexpr int64_t LEVEL_UP_SHOW_MS = 1500;

    engine::Ref<engine::GameObject> objects;
    engine::Ref<CompositeStateHolder> maskState;
    std::map<int32_t, engine::Ref<BuildingIcon>> buildingIcons;
    std::shared_ptr<const PathGraph> pathNodes;
    engine::Ref<BuildingIcon> showBuildingIcon;
    engine::Ref<engine::GameObject> levelUpEffect;
    // The mask state last set (the holder's states come with the art).
    int32_t MaskState() const { return mask; }
    // Frames yielded while building (diagnostics).
    int32_t FramesYielded() const { return framesYielded; }
    // The build sequence has run to its end.
    bool Loaded() const { return loaded; }

    bool IsEventSystemEnabled() const override { return true; }

    engine::Task<void> LoadAll(engine::CancelToken token);
    engine::Task<void> LoadFrom(const MapData& mapData, engine::CancelToken token);
    engine::Task<void> LoadBuilding(const BuildingObjData& data, engine::CancelToken token);
    engine::Task<void> LoadCommonObj(const CommonObjData& data, engine::CancelToken token);
    void LoadPathNodes(const MapData& mapData);
    void PlaceCharacters();
    WonderlandCharacter* CreateNewCharacter(int32_t heroId);

    // The icon of a slot, or null when the map has no building there.
    BuildingIcon* GetBuildingIcon(int32_t pos) const;
    void OpFocus(BuildingIcon& icon);
    void ShowLevelUp(BuildingIcon& icon);
    void FocusOnBuilding(BuildingIcon& icon);
    void ClearOp();
    void OnBuildingLevelChanged();

    static float GetLayoutZ(float y, int32_t type);
    static float GetLayoutZ(float y);
    static void LayoutObject(engine::GameObject& obj, int32_t type);
    // Up to 20 hero ids: quality 3 first, then 2, then 1, each drawn at random without
    // repetition; other qualities are left out.
    static std::vector<int32_t> ChooseWalkers(const std::vector<int32_t>& heroIds, engine::Random& random);

    static engine::Vec2 GetScreenPointFromWorldPosition(engine::Vec3 worldPosition);
    // The tutorial's rectangle at a building's build button (185 × 200); empty for a slot
    // the map does not hold.
    UIRect GetMaskRect(int32_t pos) const;
    UIRect GetCircleRect(int32_t pos) const { return GetMaskRect(pos); }

    WonderlandControl* Control() const;

    void RemapReferences(const engine::CloneContext& context) override {
        objects = context.Remap(objects);
        maskState = context.Remap(maskState);
        levelUpEffect = context.Remap(levelUpEffect);
    }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SetMask(int32_t state);
    engine::GameObject& MakeFocusCopy(BuildingIcon& icon);
    engine::Task<void> EndLevelUpShow(int32_t show, engine::CancelToken token);
    engine::Task<engine::GameObject*> Place(const std::string& address, float x, float y, int32_t type,
                                            engine::CancelToken token);
    int32_t mask = 0;
    // Counts the focuses begun and ended: a level-up show ends itself only while it is still
    // the focus on the map.
    int32_t focusSerial = 0;
    int32_t framesYielded = 0;
    bool loaded = false;
};

// Registers the home base's scene components with the template reader.
void RegisterHomebaseComponents();

}  // namespace game
