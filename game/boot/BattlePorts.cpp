// The battle's seams: what the battle flow asks of the campaign, the explore modes, the
// feature gates, the friends and the achievements (BattleFlowNeighboursPort); what the battle
// scene reads and raises (BattleWorldPort); and what the tutorial asks of the battle, the
// battle setup, the assist list, the hero list, the home base and the explore modes
// (GuideBattlePort, GuideScreenPort, GuideExplorePort).

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "game/battle/BattleWorldPort.h"
#include "game/battle/Gameplay.h"
#include "game/battleflow/BattleFlowNeighboursPort.h"
#include "game/battleflow/BattleWindows.h"
#include "game/battleflow/GameplayLogic.h"
#include "game/battleflow/UIAssist.h"
#include "game/battleflow/UIBattleSetting.h"
#include "game/boot/FeaturePorts.h"
#include "game/campaign/GuideBattlePort.h"
#include "game/campaign/GuideExplorePort.h"
#include "game/campaign/GuideScreenPort.h"
#include "game/campaign/GuideLogic.h"
#include "game/campaign/PlotManager.h"
#include "game/campaign/StageDataManager.h"
#include "game/campaign/StageLogic.h"
#include "game/campaign/UIGuide.h"
#include "game/config/ConstGameplay.h"
#include "game/config/ConstGuide.h"
#include "game/config/PropChallengeStage.h"
#include "game/config/PropDungeonStage.h"
#include "game/config/PropFormLesson.h"
#include "game/config/PropTrialStage.h"
#include "game/core/Game.h"
#include "game/explore/DungeonDataManager.h"
#include "game/explore/DungeonLogic.h"
#include "game/explore/FunctionalityLogic.h"
#include "game/explore/MissionDataManager.h"
#include "game/explore/QuestDataManager.h"
#include "game/explore/TrainDataManager.h"
#include "game/explore/TrainLogic.h"
#include "game/explore/UIComboChallenge.h"
#include "game/explore/UIDungeonStage.h"
#include "game/explore/UIExplore.h"
#include "game/explore/UIFormLesson.h"
#include "game/explore/UITrainCombat.h"
#include "game/explore/UITrainMap.h"
#include "game/explore/UITrial.h"
#include "game/hero/HeroLogic.h"
#include "game/hero/SkillLogic.h"
#include "game/hero/UIHeroList.h"
#include "game/homebase/Wonderland.h"
#include "game/player/Player.h"
#include "game/shop/AchievementDataManager.h"
#include "game/social/FriendDataManager.h"
#include "game/social/FriendLogic.h"
#include "game/social/SettingDataManager.h"
#include "game/social/UIFriend.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// The achievement counter of the best combo the server recorded.
constexpr int32_t kMaxComboAchievement = 1;

UIManager& Windows() { return UIManager::Instance(); }

// The guided battle's falling beads per board column (the runner keeps them by column) and
// back as the battle scene's drop list; empty columns drop nothing.
std::vector<std::vector<int32_t>> BeadsByColumn(const Proto::CmdStartGameplayGuideRspMsg& reply) {
    std::vector<std::vector<int32_t>> columns(Gameplay::WIDTH);
    for (const auto& fall : reply.fallbeads()) {
        if (fall.x() < 0 || fall.x() >= Gameplay::WIDTH) continue;
        auto& column = columns[static_cast<size_t>(fall.x())];
        column.clear();
        for (const auto& bead : fall.bead()) column.push_back(bead.id());
    }
    return columns;
}

Gameplay::FallList FallListOf(const std::vector<std::vector<int32_t>>& columns) {
    Gameplay::FallList list;
    for (size_t x = 0; x < columns.size(); ++x) {
        if (columns[x].empty()) continue;
        Proto::FallBeadInfo* fall = list.Add();
        fall->set_x(static_cast<int32_t>(x));
        for (int32_t id : columns[x]) fall->add_bead()->set_id(id);
    }
    return list;
}

// The tutorial's hero list: ids separated by commas, the first five used; an entry that is
// not a number is left out.
std::vector<int32_t> HeroList(std::string_view text) {
    std::vector<int32_t> ids;
    size_t start = 0;
    while (start <= text.size() && ids.size() < 5) {
        size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) comma = text.size();
        const std::string_view entry = text.substr(start, comma - start);
        int32_t id = 0;
        const auto [end, error] = std::from_chars(entry.data(), entry.data() + entry.size(), id);
        if (error == std::errc() && end == entry.data() + entry.size())
            ids.push_back(id);
        else if (!entry.empty())
            engine::LogWarning("guide: hero \"{}\" of the guided battle is not a number", entry);
        start = comma + 1;
    }
    return ids;
}

int32_t Param(const std::vector<int32_t>& param, size_t index) { return index < param.size() ? param[index] : 0; }

// The open battle scene, or null (logged: the runner then stays where it stopped).
Gameplay* GuideScene(int32_t stepType) {
    Gameplay* scene = GameplayLogic::Scene();
    if (!scene) engine::LogWarning("guide: step {} needs the battle scene, which is not open", stepType);
    return scene;
}

// A tutorial step whose action belongs to the battle flow or the battle scene.
void RunBattleStep(int32_t type, const std::string& opData, const std::vector<int32_t>& param) {
    using G = ConstGuide;
    auto& logic = GameplayLogic::Instance();
    auto& guide = GuideLogic::Instance();
    switch (type) {
        case G::GUIDE_STEP_ENTER_BATTLE_NEW: logic.StartGuide(Param(param, 0), HeroList(opData)).Forget(); return;
        case G::GUIDE_STEP_FALL_FIRST_ROW_BEADS:
            if (Gameplay* scene = GuideScene(type)) scene->PlayFallFirstRowBeads(FallListOf(guide.fallBeads)).Forget();
            return;
        case G::GUIDE_STEP_FALL_TO_BOTTOM:
            if (Gameplay* scene = GuideScene(type)) scene->PlayFallToBottom().Forget();
            return;
        case G::GUIDE_STEP_FALL_REMAIN_BEADS:
            if (Gameplay* scene = GuideScene(type)) scene->PlayFallRemainBeads(FallListOf(guide.fallBeads)).Forget();
            return;
        case G::GUIDE_STEP_BEAD_PATH:
            if (Gameplay* scene = GuideScene(type)) scene->GuidePath(opData);
            return;
        case G::GUIDE_STEP_BATTLE_DIALOG: logic.SetBattleDialog(Param(param, 0), Param(param, 1)); return;
        case G::GUIDE_STEP_BATTLE_DIALOG_TYPE: logic.SetBattleDialogType(Param(param, 0), Param(param, 1)); return;
        case G::GUIDE_STEP_CUSTOM_TEAM: logic.SetCustomTeam(opData); return;
        case G::GUIDE_STEP_TEAM_ASSIST: {
            const auto& assists = HeroLogic::Instance().assistList;
            if (assists.empty() || !assists.front())
                engine::LogWarning("guide: no assist player to place at {}", Param(param, 0));
            else
                logic.ChangeAssistHeroPos(assists.front(), Param(param, 0));
            Windows().CloseUI<UIAssist>();
            return;
        }
        default: engine::LogWarning("guide: step {} has no action in the battle", type); return;
    }
}

// A highlight rectangle of the battle setup, the hero list, the assist list or the home base;
// empty when that screen is not open.
UIRect StepRect(int32_t type, int32_t param0) {
    using G = ConstGuide;
    auto& windows = Windows();
    switch (type) {
        case G::GUIDE_STEP_MASK_TEAM_HERO:
        case G::GUIDE_STEP_CIRCLE_TEAM_HERO:
        case G::GUIDE_STEP_MASK_ASSIST:
        case G::GUIDE_STEP_CIRCLE_ASSIST: {
            UIBattleSetting* setting = windows.GetUI<UIBattleSetting>();
            if (!setting) break;
            if (type == G::GUIDE_STEP_MASK_TEAM_HERO) return setting->GetHeroMaskRect(param0);
            if (type == G::GUIDE_STEP_CIRCLE_TEAM_HERO) return setting->GetHeroCircleRect(param0);
            if (type == G::GUIDE_STEP_MASK_ASSIST) return setting->GetAssistHeroMaskRect();
            return setting->GetAssistHeroCircleRect();
        }
        case G::GUIDE_STEP_MASK_HERO:
        case G::GUIDE_STEP_CIRCLE_HERO: {
            UIHeroList* heroes = windows.GetUI<UIHeroList>();
            if (!heroes) break;
            return type == G::GUIDE_STEP_MASK_HERO ? heroes->GetHeroMaskRect(param0) : heroes->GetHeroCircleRect(param0);
        }
        case G::GUIDE_STEP_MASK_FIRST_ASSIST:
        case G::GUIDE_STEP_CIRCLE_FIRST_ASSIST: {
            UIAssist* assist = windows.GetUI<UIAssist>();
            if (!assist) break;
            return type == G::GUIDE_STEP_MASK_FIRST_ASSIST ? assist->GetFisrtCellMaskRect() : assist->GetFisrtCellCircleRect();
        }
        case G::GUIDE_STEP_MASK_BUILDING:
        case G::GUIDE_STEP_CIRCLE_BUILDING: {
            const Wonderland* homeBase = Game::Instance().Get<Wonderland>();
            if (!homeBase) break;
            return type == G::GUIDE_STEP_MASK_BUILDING ? homeBase->GetMaskRect(param0) : homeBase->GetCircleRect(param0);
        }
        default: break;
    }
    engine::LogWarning("guide: step {} points at a screen that is not open", type);
    return {};
}

// The battle flow's neighbours.
class WiredBattleFlowNeighboursPort final : public BattleFlowNeighboursPort {
public:
    bool IsUnlockWithMessage(int32_t funcId, int32_t speed) override {
        return FunctionalityLogic::Instance().IsUnlockWithMessage(funcId, speed);
    }
    int32_t GetCurrentChallengeStage() override { return StageLogic::Instance().GetCurrentChallengeStage(); }
    bool DungeonUseItem() override { return DungeonLogic::Instance().useItem; }
    void AddTrialQuickPass() override { ++TrainDataManager::Instance().trialQuickPassCount; }
    void UpdateDungeonStageTab() override {
        if (UIDungeonStage* window = Windows().GetUI<UIDungeonStage>()) window->UpdateTab();
    }
    void ContinuePlot() override { PlotManager::Instance().ContinuePlot(); }
    void SetGuideFallBeads(const Proto::CmdStartGameplayGuideRspMsg& reply) override {
        GuideLogic::Instance().fallBeads = BeadsByColumn(reply);
    }
    void OpenModeWindow(int32_t battleType) override {
        switch (battleType) {
            case ConstGameplay::BATTLE_TYPE_FORM_LESSON: OpenTrainingMode<UIFormLesson>(); break;
            case ConstGameplay::BATTLE_TYPE_COMBO_CHALLENGE: OpenTrainingMode<UIComboChallenge>(); break;
            case ConstGameplay::BATTLE_TYPE_TRAIN_COMBAT: OpenTrainingMode<UITrainCombat>(); break;
            case ConstGameplay::BATTLE_TYPE_DUNGEON: Windows().OpenUI<UIDungeonStage>(); break;
            case ConstGameplay::BATTLE_TYPE_TRIAL: Windows().OpenUI<UITrial>(); break;
            default: break;
        }
    }
    // A training mode is entered from the training map on the explore tab's map: both open
    // again under the mode's window, in the order they stand, so that its back button shows
    // the page it was entered from. The explore map opens here rather than when the main
    // screen's view is built, which may be a later frame: it would then stand over them.
    template <class ModeWindow>
    static void OpenTrainingMode() {
        if (MainLogic::Instance().mainState == MainLogic::STATE_EXPLORE) Windows().OpenUI<UIExplore>();
        Windows().OpenUI<UITrainMap>();
        Windows().OpenUI<ModeWindow>();
    }
    engine::Task<void> PlayModeUnlock(int32_t battleType) override {
        if (battleType == ConstGameplay::BATTLE_TYPE_FORM_LESSON) {
            if (!co_await Windows().WaitUntilLoaded<UIFormLesson>()) co_return;
            if (UIFormLesson* window = Windows().GetUI<UIFormLesson>()) {
                auto keep = window->shared_from_this();
                co_await window->PlayUnblock();
            }
        } else if (battleType == ConstGameplay::BATTLE_TYPE_COMBO_CHALLENGE) {
            if (!co_await Windows().WaitUntilLoaded<UIComboChallenge>()) co_return;
            if (UIComboChallenge* window = Windows().GetUI<UIComboChallenge>()) {
                auto keep = window->shared_from_this();
                co_await window->PlayUnblock();
            }
        }
    }
    int64_t ServerMaxCombo() override {
        return AchievementDataManager::Instance().GetAchievementValue(kMaxComboAchievement);
    }
    int32_t WindowMaxCombo() override { return TrainLogic::Instance().maxCombo; }
    bool IsFriend(int64_t playerId) override { return FriendDataManager::Instance().IsFriend(playerId); }
    int32_t TakeGiftTimes() override { return FriendDataManager::Instance().takeGiftTimes; }
    void RequestFriend(int64_t playerId) override { FriendLogic::Instance().RequestFriend(playerId).Forget(); }
    int64_t HistoryCombatDamage() override { return TrainLogic::Instance().historyCombatDamage; }
    // The stage after the highest passed exists, and the player's level and energy reach it.
    bool CanEnterNextChallengeStage() override {
        const PropChallengeStage* next = PropChallengeStage::Get(StageDataManager::Instance().ChallengeStageId + 1);
        const Player* me = Player::Me();
        return next && me && me->level >= next->needPlayLevel && StageDataManager::Instance().Energy() >= next->costEnergy;
    }
    int32_t NextChallengeStageDifficulty() override {
        const PropChallengeStage* next = PropChallengeStage::Get(StageDataManager::Instance().ChallengeStageId + 1);
        return next ? next->difficulty : 0;
    }
    bool HasNextTrialStage() override {
        return PropTrialStage::Get(TrainDataManager::Instance().trialStageId + 1) != nullptr;
    }
    bool HasNextFormLesson(int32_t lessonId) override { return PropFormLesson::Get(lessonId + 1) != nullptr; }
    // The lesson now started (the battle's parameter, already moved on) is open: a replayed
    // lesson's next button leaves the progress where it is.
    void AdvanceFormLesson() override {
        auto& train = TrainDataManager::Instance();
        train.SetFormLessonId(std::max(train.FormLessonId(), GameplayLogic::Instance().battleParam));
    }
    std::pair<std::string, std::string> FormLessonTexts(int32_t lessonId) override {
        const PropFormLesson* lesson = PropFormLesson::Get(lessonId);
        if (!lesson) return {};
        return {lesson->name, lesson->text};
    }
    std::vector<std::pair<int32_t, int32_t>> DungeonConditions(int32_t dungeonStageId) override {
        std::vector<std::pair<int32_t, int32_t>> conditions;
        const PropDungeonStage* stage = PropDungeonStage::Get(dungeonStageId);
        if (!stage) return conditions;
        // A parameter column shorter than the condition column reads as 0.
        for (size_t i = 0; i < stage->battleCond.size(); ++i)
            conditions.emplace_back(stage->battleCond[i],
                                    i < stage->battleCondParam.size() ? stage->battleCondParam[i] : 0);
        return conditions;
    }
    bool OpenAddFriendConfirm() override { return Windows().OpenUI<UIAddFriendConfirm>() != nullptr; }
    bool IsAddFriendConfirmOpen() override { return Windows().GetUI<UIAddFriendConfirm>() != nullptr; }
};

// What the battle scene reads and raises: the tutorial director, the stored battle settings,
// the challenge progress of the campaign, the trial progress and the dungeon record of the
// explore modes, and the hero features' skill texts.
class WiredBattleWorld final : public BattleWorldPort {
public:
    void CheckNextStep(int32_t stepCond) override { GuideLogic::Instance().CheckNextStep(stepCond); }
    bool IsNextStepCond(int32_t stepCond) override { return GuideLogic::Instance().IsNextStepCond(stepCond); }
    bool InGuide() override { return GuideLogic::Instance().inGuide; }
    void JumpToGuide(int32_t stepType) override { GuideLogic::Instance().JumpToGuide(stepType); }
    void RunGuideStep() override { GuideLogic::Instance().RunGuideStep(); }
    bool HideGuideMask() override {
        UIGuide* overlay = Windows().GetUI<UIGuide>();
        if (!overlay || !overlay->MaskShown()) return false;
        overlay->HideMask();
        return true;
    }
    void ShowGuideMask() override {
        if (UIGuide* overlay = Windows().GetUI<UIGuide>()) overlay->ShowMask();
    }
    bool ShowHint() override { return SettingDataManager::Instance().ShowHint(); }
    bool ShowValid() override { return SettingDataManager::Instance().ShowValid(); }
    bool ConfirmSkill() override { return SettingDataManager::Instance().ConfirmSkill(); }
    int32_t ChallengeStageId() override { return StageDataManager::Instance().ChallengeStageId; }
    void SetChallengeStageId(int32_t id) override { StageDataManager::Instance().ChallengeStageId = id; }
    int32_t TrialStageId() override { return TrainDataManager::Instance().trialStageId; }
    void SetTrialStageId(int32_t id) override { TrainDataManager::Instance().trialStageId = id; }
    int32_t DungeonType() override { return DungeonLogic::Instance().dungeonType; }
    int32_t DungeonStageId() override { return DungeonLogic::Instance().dungeonStageId; }
    void AddDungeonCount(int32_t dungeonType) override { DungeonDataManager::Instance().AddCount(dungeonType); }
    std::optional<DungeonStageRecord> GetDungeonStage(int32_t dungeonStageId) override {
        const DungeonStage* stage = DungeonDataManager::Instance().GetStage(dungeonStageId);
        if (!stage) return std::nullopt;
        DungeonStageRecord record{stage->dungeonStageId, stage->passed, {}};
        for (size_t i = 0; i < record.conditions.size() && i < stage->conditions.size(); ++i)
            record.conditions[i] = stage->conditions[i];
        return record;
    }
    // Only a won battle stores a record.
    void SetDungeonStage(const DungeonStageRecord& record) override {
        DungeonStage& stage = DungeonDataManager::Instance().RecordWonStage(record.dungeonStageId);
        stage.passed = record.passed;
        if (stage.conditions.size() < record.conditions.size()) stage.conditions.resize(record.conditions.size(), false);
        for (size_t i = 0; i < record.conditions.size(); ++i) stage.conditions[i] = record.conditions[i];
    }
    std::string FrontSkillEffectText(int32_t skillId, int32_t skillLevel) override {
        return SkillLogic::EffectText(skillId, skillLevel, nullptr);
    }
};

// The tutorial's steps in the battle and the battle setup, its guided battle and the overlay's
// holes over the board.
class BattleForGuide final : public GuideBattlePort {
public:
    void GuideStep(int32_t type, const std::string& opData, const std::vector<int32_t>& param) override {
        RunBattleStep(type, opData, param);
    }
    bool InGuideBattle() override {
        return Windows().IsLoaded<UIBattle>() && GameplayLogic::Instance().battleType == ConstGameplay::BATTLE_TYPE_GUIDE;
    }
    void QuitGameplay() override { GameplayLogic::Instance().QuitGameplay(); }
    std::vector<UIRect> BeadHoles(const std::vector<std::pair<int32_t, int32_t>>& cells,
                                  const engine::Transform& maskRoot) override {
        const UIBattle* battle = Windows().GetUI<UIBattle>();
        if (!battle) {
            engine::LogWarning("guide: bead holes without the battle window");
            return {};
        }
        const float scale = maskRoot.LossyScale().x;
        return battle->GuideBeadHoles(cells, scale > 0 ? 1 / scale : 1);
    }
    void ResetPlaySpeed() override { GameplayLogic::Instance().ResetPlaySpeed(); }
};

class ScreensForGuide final : public GuideScreenPort {
public:
    UIRect GuideStepRect(int32_t type, int32_t param0) override { return StepRect(type, param0); }
};

// What the tutorial's conditions read of the explore modes.
class ExploreForGuide final : public GuideExplorePort {
public:
    int32_t QuestState(int32_t questId) override { return QuestDataManager::Instance().GetQuestState(questId); }
    int32_t FormLessonId() override { return TrainDataManager::Instance().FormLessonId(); }
    int32_t TrialStageId() override { return TrainDataManager::Instance().trialStageId; }
    bool MissionStarted() override { return MissionDataManager::Instance().started; }
};

}  // namespace

void WireBattleFlowNeighboursPort() {
    BattleFlowNeighboursPort::Register(std::make_shared<WiredBattleFlowNeighboursPort>());
    BattleWorldPort::Register(std::make_shared<WiredBattleWorld>());
}

void WireTutorialNeighbours() {
    GuideBattlePort::Register(std::make_shared<BattleForGuide>());
    GuideScreenPort::Register(std::make_shared<ScreensForGuide>());
    GuideExplorePort::Register(std::make_shared<ExploreForGuide>());
}

}  // namespace game
