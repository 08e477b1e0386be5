/*
 * Runs one building's icon in the home-base scene: its name, level, picture, operation buttons and
 * reward floats. The icon keeps the slot number and looks the building up in WonderlandDataManager
 * when needed, so server changes show without a reload. After InitializeBuilding, Update picks the
 * button state each frame, starts production floats and asks the server for special rewards.
 * Clicks store the slot in WonderlandLogic before opening a window, which is opened by name alone.
 * Loads and requests are coroutines that check after a wait whether their objects still exist.
 */
#include "game/homebase/BuildingIcon.h"

#include "CmdWonderland.pb.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/config/ConstError.h"
#include "game/config/PropBuilding.h"
#include "game/config/PropBuildingAppearance.h"
#include "game/config/PropBuildingLevel.h"
#include "game/core/Game.h"
#include "game/core/ObjPoolManager.h"
#include "game/core/ObjectPool.h"
#include "game/core/Paths.h"
#include "game/core/StringUtils.h"
#include "game/core/TimeUtils.h"
#include "game/homebase/Wonderland.h"
#include "game/homebase/WonderlandDataManager.h"
#include "game/homebase/WonderlandLogic.h"
#include "game/net/NetManager.h"
#include "game/player/ItemDataManager.h"
#include "game/player/RewardLogic.h"
#include "game/playerui/RewardText.h"
#include "game/protocol/CmdCode.h"
#include "game/ui/MessageUtils.h"
#include "game/ui/RedDotRoot.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// A failed special check is tried again no sooner than this.
constexpr int64_t SPECIAL_RETRY_MS = 60000;
// The missed production floats replayed after a pause, at the most.
constexpr int64_t MAX_MISSED_FLOATS = 3;

// Null when the game holds no home-base scene; the click handlers check for that and still do
// their other work.
Wonderland* Scene() { return Game::Instance().Get<Wonderland>(); }

// The badge path ends in the slot number: slot 3 binds to "Wonderland/3".
void BindBadge(RedDot* dot, int32_t pos) {
    if (dot) dot->Bind(RedDotRoot::Instance().Path("Wonderland/" + std::to_string(pos)));
}

}  // namespace

// ---- BuildingControl ----------------------------------------------------------------------------

void BuildingControl::SetState(int32_t value) {
    current = value;
    if (state) state->SetCurrentState(value);
}

// After a clone the copied references still name the source's objects; each is swapped for its
// counterpart in the copy. A new reference field needs a line here, or the copy would act on the
// source's object.
void BuildingControl::RemapReferences(const engine::CloneContext& c) {
    state = c.Remap(state);
    buttonReceive = c.Remap(buttonReceive);
    buttonLevelUp = c.Remap(buttonLevelUp);
    buttonBuild = c.Remap(buttonBuild);
    buttonAppearance = c.Remap(buttonAppearance);
    imageProduct = c.Remap(imageProduct);
    floatPoint = c.Remap(floatPoint);
    redDotLevelUp = c.Remap(redDotLevelUp);
    redDotBuild = c.Remap(redDotBuild);
}

// ---- BuildingIcon -------------------------------------------------------------------------------

void BuildingIcon::RemapReferences(const engine::CloneContext& c) {
    textName = c.Remap(textName);
    textLevel = c.Remap(textLevel);
    buildingControl = c.Remap(buildingControl);
    titleObj = c.Remap(titleObj);
    imageRoot = c.Remap(imageRoot);
    buttonBuilding = c.Remap(buttonBuilding);
    redDot = c.Remap(redDot);
    imageObject = c.Remap(imageObject);
}

// Can be null, so callers check it.
Building* BuildingIcon::GetBuilding() const { return WonderlandDataManager::Instance().GetBuilding(pos); }

// The price of building is on the level-0 row. Holding exactly the cost is enough, and a missing
// row counts as not affordable.
bool BuildingIcon::HoldsBuildPrice(const Building& building) const {
    const PropBuildingLevel* build = PropBuildingLevel::Get(building.buildingId, 0);
    return build && ItemDataManager::Instance().GetItemNum(build->costItem) >= build->costNum;
}

// Sets up a real icon from its slot. Listeners are added and not replaced, so a second call would
// make one click act twice.
void BuildingIcon::InitializeBuilding() {
    initialized = true;
    Building* building = GetBuilding();
    if (!building) {
        engine::LogError("building is null, pos {}", pos);
        return;
    }
    // Floats are timed from this moment, not from the last collection, so opening the scene does
    // not replay old production.
    lastMainRewardTime = TimeUtils::GetTimeStamp();
    const PropBuilding* row = PropBuilding::Get(building->buildingId);
    if (textName) textName->text = row ? row->name : "";
    UpdateLevel();
    // The listeners hold a checked reference, so a click after the icon is destroyed does nothing.
    const engine::Ref<BuildingIcon> self(this);
    BuildingControl* control = buildingControl.Get();
    if (control && control->buttonReceive) control->buttonReceive->onClick.Add([self] { if (self) self->OnReceiveClick(); });
    if (control && control->buttonLevelUp) control->buttonLevelUp->onClick.Add([self] { if (self) self->OnLevelUpClick(); });
    // The build button sits 1.2 units above the icon's origin (the tutorial points at it).
    if (control && control->buttonBuild) {
        auto& build = control->buttonBuild->GetTransform();
        const engine::Vec3 c = control->GetTransform().LocalPosition();
        // The control's own offset is taken off, since the button is placed relative to it. With
        // the control at (0.5, 0.8) the button gets (-0.5, 0.4), which adds up to (0, 1.2) from
        // the icon.
        build.SetLocalPosition({-c.x, 1.2f - c.y, build.LocalPosition().z});
    }
    BindBadge(redDot.Get(), pos);
    if (control) BindBadge(control->redDotLevelUp.Get(), pos);
    const bool simple = row && row->simple;
    if (titleObj) titleObj->SetActive(!simple && building->level != 0);
    if (!simple && building->level == 0 && control) {
        if (control->buttonBuild) control->buttonBuild->onClick.Add([self] { if (self) self->OnBuildClick(); });
        // Shows the build button at once when the price is held; later frames keep it current
        // through UpdateState.
        if (HoldsBuildPrice(*building)) control->SetState(BuildingControl::STATE_BUILD);
    }
    LoadAppearance().Forget();
}

void BuildingIcon::InitializeTempBuilding(const BuildingIcon& original) {
    isTemp = true;
    initialized = true;
    pos = original.pos;
    lastMainRewardTime = original.lastMainRewardTime;
    const engine::Ref<BuildingIcon> self(this);
    if (BuildingControl* control = buildingControl.Get()) {
        if (control->buttonLevelUp) control->buttonLevelUp->onClick.Add([self] { if (self) self->OnLevelUpClick(); });
        if (control->buttonBuild) control->buttonBuild->onClick.Add([self] { if (self) self->OnBuildClick(); });
        if (control->buttonAppearance) control->buttonAppearance->onClick.Add([self] { if (self) self->OnAppearanceClick(); });
        BindBadge(control->redDotLevelUp.Get(), pos);
        BindBadge(control->redDotBuild.Get(), pos);
    }
}

void BuildingIcon::UpdateLevel() {
    const Building* building = GetBuilding();
    if (textLevel && building) textLevel->text = StringUtils::ToChineseNum(building->level) + "级";
}

// Replaces the building's picture and then sets the product icon. The old picture goes first, so
// nothing is shown while the new one loads or if its load fails. A failed load is logged and the
// other picture is still tried.
engine::Task<void> BuildingIcon::LoadAppearance() {
    if (imageObject) engine::Destroy(imageObject.Get());
    imageObject = nullptr;
    const Building* building = GetBuilding();
    if (!building) co_return;
    const PropBuildingAppearance* look = PropBuildingAppearance::Get(building->appearance);
    // Copied before the waits, so the building record is not touched after them.
    const int32_t buildingId = building->buildingId;
    const auto token = LifetimeToken();
    if (look) {
        std::shared_ptr<const engine::ObjectTemplate> picture;
        try {
            picture = co_await engine::AssetCatalogue::Current().LoadTemplate(
                std::string(Paths::BUILDING_APPEARANCE_PREFAB_ROOT) + look->image + ".prefab");
        } catch (const std::exception& e) {
            engine::LogWarning("building look {}: {}", look->image, e.what());
        }
        // The icon may have been destroyed during the load; no member may be used before this
        // check.
        if (token.IsCancellationRequested()) co_return;
        if (picture && imageRoot) {
            auto& copy = GetScene()->Instantiate(picture->Root(), imageRoot.Get());
            copy.GetTransform().SetLocalPosition({0, 0, 0});
            copy.GetTransform().SetLocalScale({1, 1, 1});
            copy.GetTransform().SetLocalRotation(0);
            imageObject = &copy;
            // The click target is part of the picture, so each new picture needs its own button
            // and listener.
            buttonBuilding = &copy.AddComponent<SpriteStateButton>();
            const engine::Ref<BuildingIcon> self(this);
            buttonBuilding->onClick.Add([self] { if (self) self->OnBuildingClick(); });
        }
    }
    // The product picture is the level-1 row's main reward, whatever the current level.
    if (const PropBuildingLevel* first = PropBuildingLevel::Get(buildingId, 1)) {
        const std::string icon = RewardLogic::Instance().GetRewardIcon(first->mainRewardType, first->mainRewardParam);
        std::shared_ptr<const engine::Sprite> sprite;
        try {
            if (!icon.empty()) sprite = co_await engine::AssetCatalogue::Current().LoadSprite(icon);
        } catch (const std::exception& e) {
            engine::LogWarning("building product icon {}: {}", icon, e.what());
        }
        if (token.IsCancellationRequested()) co_return;
        if (sprite && buildingControl && buildingControl->imageProduct) buildingControl->imageProduct->sprite = sprite;
    }
}

// Works out the button state from level, price and elapsed time. An unbuilt slot offers building
// when the price is held, and a built one offers collecting once the waiting time is reached.
// Simple buildings, and those without a config row, get no button.
void BuildingIcon::UpdateState(const Building& building, int64_t now) {
    const PropBuilding* row = PropBuilding::Get(building.buildingId);
    const bool simple = !row || row->simple;
    canGetReward = now - building.lastReceiveTime >= WonderlandLogic::REWARD_READY_MS;
    int32_t state = BuildingControl::STATE_NONE;
    if (building.level == 0)
        state = !simple && HoldsBuildPrice(building) ? BuildingControl::STATE_BUILD : BuildingControl::STATE_NONE;
    else if (!simple && canGetReward)
        state = BuildingControl::STATE_READY;
    // Without this, a tap on an unbuilt slot would try to collect and not open the build window.
    if (building.level == 0) canGetReward = false;
    // The state is set on a change only, not again on each frame.
    if (buildingControl && buildingControl->Current() != state) buildingControl->SetState(state);
}

// State comes first, because unbuilt and simple buildings need it too, though they leave before
// the reward timers.
void BuildingIcon::Update() {
    if (isTemp || !initialized) return;
    Building* building = GetBuilding();
    if (!building) return;
    const int64_t now = TimeUtils::GetTimeStamp();
    UpdateState(*building, now);
    const PropBuilding* row = PropBuilding::Get(building->buildingId);
    if (building->level == 0 || !row || row->simple) return;
    const PropBuildingLevel* level = PropBuildingLevel::Get(building->buildingId, building->level);
    if (!level) return;
    // At most one float a frame: after a pause the missed ones follow frame by frame, at most
    // MAX_MISSED_FLOATS of them (a day away would otherwise float for minutes); the floats only
    // show what the server grants by the hour.
    const int64_t interval = int64_t{level->mainInterval} * 1000;
    if (level->mainInterval > 0 && now >= lastMainRewardTime + interval) {
        // Whole intervals only, so the part already run counts towards the next float. With 60 s
        // intervals and 600 s passed, 10 are missed: the time moves on by 7, then by 1 for this
        // float, to 480 s. The next two frames float for 540 s and 600 s.
        const int64_t missed = (now - lastMainRewardTime) / interval;
        if (missed > MAX_MISSED_FLOATS) lastMainRewardTime += (missed - MAX_MISSED_FLOATS) * interval;
        lastMainRewardTime += interval;
        FloatReward(level->mainRewardType, level->mainRewardParam, level->mainRewardNum);
    }
    // One check in flight at a time; a failed one waits before it is tried again.
    if (level->specialRewardType != 0 && level->specialInterval != 0 && !specialInFlight && now >= nextSpecialRetry &&
        now >= building->lastSpecialCheckTime + int64_t{level->specialInterval} * 1000)
        CheckSpecialReward(pos, now).Forget();
}

// Asks the server whether a special reward is due and floats it if one was received. The time
// passed in is that of the asking frame, and the server's answer is counted from it.
engine::Task<void> BuildingIcon::CheckSpecialReward(int32_t buildingPos, int64_t currentTime) {
    specialInFlight = true;
    const engine::Ref<BuildingIcon> self(this);
    Proto::CmdCheckSpecialRewardReqMsg req;
    req.set_pos(buildingPos);
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdCheckSpecialRewardRspMsg>(
        CmdCode::CheckSpecialReward, req);
    // The flag is a member, so the icon must be known to exist before it is cleared. It is cleared
    // ahead of the result check, or a failure would block later checks.
    if (!self) co_return;
    specialInFlight = false;
    if (result.resultCode != RESULT_OK) {
        nextSpecialRetry = TimeUtils::GetTimeStamp() + SPECIAL_RETRY_MS;
        co_return;
    }
    // Looked up again, because the copy may have changed while the request was under way.
    Building* building = WonderlandDataManager::Instance().GetBuilding(buildingPos);
    if (!building) co_return;
    // A reply without a body reads as the default message: an offset of 0 and no reward.
    const auto& reply = result.data ? *result.data : Proto::CmdCheckSpecialRewardRspMsg::default_instance();
    // Asked at 1000000 ms with an offset of -5000, the next interval counts from 995000 ms.
    building->lastSpecialCheckTime = currentTime + reply.lastcheckdiftime();
    if (!reply.rewardreceived()) co_return;
    if (const PropBuildingLevel* level = PropBuildingLevel::Get(building->buildingId, building->level))
        FloatReward(level->specialRewardType, level->specialRewardParam, level->specialRewardNum);
}

// Counts the float even when there is no point to show it at. The showing runs on by itself, so
// the caller does not wait.
void BuildingIcon::FloatReward(int32_t rewardType, int32_t rewardParam, int32_t rewardNum) {
    ++floatCount;
    if (!buildingControl || !buildingControl->floatPoint) return;
    FloatOnce(engine::Ref<engine::GameObject>(buildingControl->floatPoint.Get()),
              RewardLogic::Instance().GetRewardIcon(rewardType, rewardParam), rewardNum)
        .Forget();
}

// Shows one pooled amount text for a second. It works on its arguments and not on the icon's
// members, so it can finish after the icon is gone. The point and the text are held as references
// that are checked again after loading.
engine::Task<void> BuildingIcon::FloatOnce(engine::Ref<engine::GameObject> point, std::string iconAddress, int32_t rewardNum) {
    ObjectPool* pool = nullptr;
    try {
        pool = co_await ObjPoolManager::Instance().GetPool(REWARD_TEXT_TEMPLATE);
    } catch (const std::exception& e) {
        engine::LogWarning("home-base reward text: {}", e.what());
        co_return;
    }
    if (!pool || !point) co_return;
    engine::GameObject& item = pool->Spawn(point.Get());
    // Hidden until amount and icon are in place, so a reused text does not show its old content.
    item.SetActive(false);
    item.GetTransform().SetLocalPosition({0, 0, 0});
    const engine::Ref<engine::GameObject> live(&item);
    const engine::Ref<RewardText> text(item.GetComponent<RewardText>());
    // Gives a pooled object back and destroys one without a pool component; if the object is
    // already gone, there is nothing to do.
    auto recycle = [live] {
        if (!live) return;
        if (auto* pooled = live->GetComponent<PooledObject>())
            pooled->Recycle();
        else
            engine::Destroy(live.Get());
    };
    if (!text || !text->textNum || !text->icon) {
        engine::LogWarning("home-base reward text: the template has no amount or icon");
        recycle();
        co_return;
    }
    // "+" and the amount, a 0.6-unit icon left of it, the pair centred on the float point.
    text->textNum->text = "+" + std::to_string(rewardNum);
    // The width is measured after the text is set. With a width of 1 the text is centred at 0.3
    // and covers -0.2 to 0.8, the icon at -0.5 covers -0.8 to -0.2, and the pair spans -0.8 to
    // 0.8.
    const float w = text->textNum->MeasuredWidth();
    text->textNum->GetTransform().SetLocalPosition({0.3f, 0, 0});
    text->icon->GetTransform().SetLocalPosition({-w / 2, 0, 0});
    std::shared_ptr<const engine::Sprite> sprite;
    if (!iconAddress.empty()) {
        try {
            sprite = co_await engine::AssetCatalogue::Current().LoadSprite(iconAddress);
        } catch (const std::exception& e) {
            engine::LogWarning("home-base reward icon {}: {}", iconAddress, e.what());
        }
    }
    if (!live || !text) co_return;
    text->icon->sprite = sprite;
    // Without a sprite the amount is shown alone.
    text->icon->GetGameObject().SetActive(sprite != nullptr);
    live->SetActive(true);
    co_await engine::Delay(1000);
    recycle();
}

// Puts the buttons back to their resting state, using canGetReward as last set. An unbuilt slot
// gets no button here; the next Update brings the build button back if the price is held.
void BuildingIcon::ClearOp() {
    const Building* building = GetBuilding();
    const PropBuilding* row = building ? PropBuilding::Get(building->buildingId) : nullptr;
    if (!buildingControl) return;
    if (!row || row->simple)
        buildingControl->SetState(BuildingControl::STATE_NONE);
    else
        buildingControl->SetState(canGetReward ? BuildingControl::STATE_READY : BuildingControl::STATE_NONE);
}

// Acts on the slot stored in WonderlandLogic, which need not be this icon's own. The row of the
// current level holds the price of the next one, and a shortage is reported here without sending a
// request.
engine::Task<void> BuildingIcon::LevelUpBuilding() {
    auto& logic = WonderlandLogic::Instance();
    const Building* building = WonderlandDataManager::Instance().GetBuilding(logic.buildingPos);
    const PropBuildingLevel* row = building ? PropBuildingLevel::Get(building->buildingId, building->level) : nullptr;
    if (!row) co_return;
    if (ItemDataManager::Instance().GetItemNum(row->costItem) < row->costNum) {
        MessageUtils::ShowError(ConstError::ERROR_ITEM_NOT_ENOUGH);
        co_return;
    }
    (void)co_await logic.LevelUpBuilding();
}

void BuildingIcon::OnBuildingClick() {
    Wonderland* scene = Scene();
    if (scene) scene->ClearOp();
    auto& logic = WonderlandLogic::Instance();
    // A ready reward takes the tap before focusing or building does.
    if (canGetReward) {
        logic.ReceiveBuildingReward(pos).Forget();
        // A second tap before the next Update then focuses the building and does not send another
        // collect.
        canGetReward = false;
        return;
    }
    const Building* building = GetBuilding();
    if (building && building->level > 0) {
        if (scene) {
            scene->FocusOnBuilding(*this);
            scene->OpFocus(*this);
        }
    } else {
        OnBuildClick();
    }
    logic.lastBuildingIconPos = pos;
}

void BuildingIcon::OnReceiveClick() {
    if (Wonderland* scene = Scene()) scene->ClearOp();
    WonderlandLogic::Instance().ReceiveBuildingReward(pos).Forget();
}

// Also reached from a tap on the picture of an unbuilt slot.
void BuildingIcon::OnBuildClick() {
    auto& logic = WonderlandLogic::Instance();
    // Must be set before the window opens, as no parameter is passed to it.
    logic.buildingPos = pos;
    UIManager::Instance().OpenUI("UIBuildingLevelUp");
    Wonderland* scene = Scene();
    if (scene) scene->ClearOp();
    logic.lastBuildingIconPos = pos;
    if (scene)
        if (BuildingIcon* icon = scene->GetBuildingIcon(pos)) scene->FocusOnBuilding(*icon);
}

// Uses the same window as building; the slot's level tells the two cases apart.
void BuildingIcon::OnLevelUpClick() {
    WonderlandLogic::Instance().buildingPos = pos;
    UIManager::Instance().OpenUI("UIBuildingLevelUp");
    if (Wonderland* scene = Scene()) scene->ClearOp();
}

void BuildingIcon::OnAppearanceClick() {
    WonderlandLogic::Instance().buildingPos = pos;
    UIManager::Instance().OpenUI("UIBuildingAppearance");
    if (Wonderland* scene = Scene()) scene->ClearOp();
}

}  // namespace game
