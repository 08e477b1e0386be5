#pragma once
// The windows over a running battle and after it: the heads-up window of every battle
// (UIBattle) with its speed button, title and speech bubbles; the mode windows of the combo
// challenge, the form lesson and the training combat, each with a back button that leaves
// the mode; the in-battle settings window with its quit; and the result windows, which show
// the outcome through the shared result widget (BattleResult) and retry, go on or leave.
// None opens with a parameter; all close with the battle (every window is closed then).

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/SkeletonGraphic.h"
#include "game/battleflow/BubblePlacement.h"
#include "game/battleflow/DialogBubble.h"
#include "game/config/ConstText.h"
#include "game/player/RewardInfo.h"
#include "game/playerui/RewardResult.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/UIBase.h"

namespace game {

class Character;

// The outcome of a battle over a result window's bound elements: the result state (which
// shows the win or the loss figures), the rewards when won, and the four figures, each going
// on to its looping "idle" once its first clip is over.
struct BattleResult {
    CompositeStateHolder* resultState = nullptr;
    RewardResult* rewardResult = nullptr;
    engine::SkeletonGraphic* winSke = nullptr;
    engine::SkeletonGraphic* winFxSke = nullptr;
    engine::SkeletonGraphic* loseSke = nullptr;
    engine::SkeletonGraphic* loseFxSke = nullptr;

    void ShowResult(int32_t result, std::vector<RewardInfo>& rewards) const;
};

// The result widget's elements, which every result window's view binds.
struct BattleResultElements : BattleResult {
    void BindResult(ViewBinder& b);
    BattleResult Result() const { return *this; }
};

// ---- in battle --------------------------------------------------------------------------------

class UIBattleCtrl : public UICtrlBase {
public:
    engine::GameObject* mask = nullptr;
    CompositeStateHolder* speedState = nullptr;
    engine::Button* buttonSpeed = nullptr;
    engine::Button* buttonSetting = nullptr;
    engine::Label* textStageName = nullptr;
    engine::Label* textTip = nullptr;
    engine::GameObject* bubbleRoot = nullptr;
    engine::GameObject* battleFieldPos = nullptr;
    engine::GameObject* startEffectCover = nullptr;
    // The start-of-battle effect of untitled and of titled battles: its object and its three
    // figures.
    engine::GameObject* startEffectWithoutTitleObj = nullptr;
    std::array<engine::SkeletonGraphic*, 3> startEffectsWithoutTitle{};
    engine::GameObject* startEffectWithTitleObj = nullptr;
    std::array<engine::SkeletonGraphic*, 3> startEffectsWithTitle{};
    engine::Label* textStartEffectTitle = nullptr;
    void Bind(ViewBinder& b) override;
};

// One speech bubble on show: the line's text over a stand.
struct ShownBubble {
    int32_t side = 0;
    int32_t pos = 0;
    int32_t dialogId = 0;
    engine::Ref<DialogBubble> bubble;
};

class UIBattle : public UIBase<UIBattleCtrl> {
public:
    static constexpr int64_t NEXT_LINE_DELAY_MS = 1000;
    static constexpr int32_t START_SOUND = 20303;
    // The height of the window's top bar (its title and buttons), in interface units.
    static constexpr float TOP_BAR_HEIGHT = 180;

    explicit UIBattle(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIBattle", std::move(param)) {}

    // The bubbles that stay until the next turn's animation clears them.
    std::vector<ShownBubble> dialogBubbleList;
    // Every bubble on show, staying or not; a bubble leaves it when it goes.
    std::vector<ShownBubble> shownBubbles;

    void UpdateRound();
    void ShowMask(bool shown);
    engine::Task<void> ShowStartBattleEffect();
    // Shows the line and the lines it links to over stand `pos` of `side` (0 friendly, 1
    // monster); completes when they have gone, or at once for lines that stay.
    engine::Task<void> BubbleDialog(int32_t side, int32_t pos, int32_t dialogId);
    void ClearDialogBubbles();
    // The tutorial overlay's holes over the board cells (column, row) and the battlefield
    // area, as highlight rectangles: the screen point of each centre and its size in
    // interface units (`unitsPerPixel` converts the screen's pixels).
    std::vector<UIRect> GuideBeadHoles(const std::vector<std::pair<int32_t, int32_t>>& cells, float unitsPerPixel) const;

protected:
    void OnLoadSuccess() override;

    // Where a bubble over stand `pos` of `side` is asked for under the bubble root.
    engine::Vec3 BubblePosition(int32_t side, int32_t pos) const;
    // The point of the speaker at stand `pos` of `side` a bubble's tail reaches, under the
    // bubble root.
    engine::Vec2 SpeakerPoint(int32_t side, int32_t pos) const;
    // Where a screen point or a world point is drawn, in the bubble root's units.
    engine::Vec2 ScreenToBubbleRoot(engine::Vec2 point) const;
    engine::Vec2 WorldToBubbleRoot(engine::Vec3 world) const;

public:
    // The fighter on stand `pos` of `side`, if one stands there.
    static const Character* Speaker(int32_t side, int32_t pos);
    // What a bubble may cover none of, and the room it may take, in the bubble root's space.
    std::vector<PlacementBox> BubbleObstacles(const std::vector<const DialogBubble*>& except);
    PlacementBox BubbleRoom() const;

private:
    // The line said from stand `pos` of `side`, placed; null (nothing made) when it finds no
    // clear place, unless `anyway`.
    DialogBubble* MakeBubble(const std::string& text, int32_t side, int32_t pos, bool anyway);
    void TakeDown(const engine::Ref<DialogBubble>& bubble);
    void TakeDownSpeaker(int32_t side, int32_t pos);
    // Drops the entries whose bubble has gone (with its window's view, or destroyed).
    void ForgetGoneBubbles();
};

class UIBattleComboChallengeCtrl : public UICtrlBase {
public:
    engine::Label* textHistoryCombo = nullptr;
    engine::Label* textCurrentCombo = nullptr;
    engine::Button* buttonBack = nullptr;
    void Bind(ViewBinder& b) override;
};

class UIBattleComboChallenge : public UIBase<UIBattleComboChallengeCtrl> {
public:
    explicit UIBattleComboChallenge(std::shared_ptr<UIOpenUIParamBase> param)
        : UIBase("UIBattleComboChallenge", std::move(param)) {}
    int32_t historyMaxCombo = 0;
    int32_t maxCombo = 0;
    void UpdateCombo(int32_t combo);

protected:
    void OnLoadSuccess() override;
};

class UIBattleLessonCtrl : public UICtrlBase {
public:
    engine::Label* textName = nullptr;
    engine::Label* textSub = nullptr;
    engine::Label* textText = nullptr;
    engine::Button* buttonBack = nullptr;
    void Bind(ViewBinder& b) override;
};

class UIBattleLesson : public UIBase<UIBattleLessonCtrl> {
public:
    explicit UIBattleLesson(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIBattleLesson", std::move(param)) {}
    void UpdateText();

protected:
    void OnLoadSuccess() override;
};

class UIBattleTrainCombatCtrl : public UICtrlBase {
public:
    engine::Label* textScore = nullptr;
    engine::Label* historyScore = nullptr;
    engine::Button* buttonBack = nullptr;
    void Bind(ViewBinder& b) override;
};

class UIBattleTrainCombat : public UIBase<UIBattleTrainCombatCtrl> {
public:
    explicit UIBattleTrainCombat(std::shared_ptr<UIOpenUIParamBase> param)
        : UIBase("UIBattleTrainCombat", std::move(param)) {}
    int64_t historyScore = 0;
    void UpdateScore(int64_t score);

protected:
    void OnLoadSuccess() override;
};

class UIGameplaySettingCtrl : public UICtrlBase {
public:
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonClose2 = nullptr;
    engine::Button* buttonQuit = nullptr;
    // The settings block (an ISettingPanel) sits on it.
    engine::GameObject* gameSetting = nullptr;
    void Bind(ViewBinder& b) override;
};

class UIGameplaySetting : public UIBase<UIGameplaySettingCtrl> {
public:
    explicit UIGameplaySetting(std::shared_ptr<UIOpenUIParamBase> param)
        : UIBase("UIGameplaySetting", std::move(param)) {}

    // Leaves the battle the way its mode's own exit does.
    static void QuitByBattleType();

protected:
    void OnLoadSuccess() override;

private:
    void CheckSave();
};

// ---- results ------------------------------------------------------------------------------------

class UIBattleEndCtrl : public UICtrlBase, public BattleResultElements {
public:
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonClose2 = nullptr;
    engine::Button* buttonChangeTeam = nullptr;
    engine::Button* buttonHero = nullptr;
    // The won state's title and the training combat's score lines (only the training
    // combat's template carries the score lines).
    engine::Label* titleWon = nullptr;
    engine::Label* textScore = nullptr;
    engine::Label* textBestScore = nullptr;
    void Bind(ViewBinder& b) override;
};

// Training combat and guide battles.
class UIBattleEnd : public UIBase<UIBattleEndCtrl> {
public:
    explicit UIBattleEnd(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIBattleEnd", std::move(param)) {}

protected:
    UIBattleEnd(std::string name, std::shared_ptr<UIOpenUIParamBase> param) : UIBase(std::move(name), std::move(param)) {}
    void OnLoadSuccess() override;
    // The close button's leaving.
    virtual void OnClose1();

private:
    // A training combat is scored, not won: its run's damage and the best in place of the win.
    void ShowTrainingScore();
};

class UIBattleEndDungeonCtrl : public UIBattleEndCtrl {
public:
    CompositeStateHolder* conditionStates[3] = {};
    engine::Label* textConditions[3] = {};
    void Bind(ViewBinder& b) override;
};

class UIBattleEndDungeon : public UIBase<UIBattleEndDungeonCtrl> {
public:
    explicit UIBattleEndDungeon(std::shared_ptr<UIOpenUIParamBase> param)
        : UIBase("UIBattleEndDungeon", std::move(param)) {}

protected:
    void OnLoadSuccess() override;
};

// What the challenge and trial results both bind.
class UIBattleEndCountDownCtrl : public UICtrlBase, public BattleResultElements {
public:
    engine::Button* buttonClose2 = nullptr;
    engine::Button* buttonClose3 = nullptr;
    engine::Button* buttonNext = nullptr;
    engine::Button* buttonRestart = nullptr;
    engine::Label* textButtonNext = nullptr;
    engine::Label* textButtonQuit = nullptr;
    void Bind(ViewBinder& b) override;
};

class UIBattleEndChallengeCtrl : public UIBattleEndCountDownCtrl {
public:
    // The next stage's difficulty − 1.
    CompositeStateHolder* difficultyState = nullptr;
    void Bind(ViewBinder& b) override;
};

class UIBattleEndTrialCtrl : public UIBattleEndCountDownCtrl {};

// The challenge and trial results: five seconds, then the outcome's action, unless a button
// acts first. The action runs once.
template <class CtrlT>
class UIBattleEndCountDown : public UIBase<CtrlT> {
public:
    static constexpr float COUNT_DOWN_SECONDS = 5;
    // The most one frame takes off the countdown.
    static constexpr float MAX_TICK_SECONDS = 0.1f;
    float countDown = COUNT_DOWN_SECONDS;

    // One frame of `seconds`.
    void Tick(float seconds);

protected:
    using UIBase<CtrlT>::UIBase;
    void OnLoadSuccess() override;
    virtual bool NextOffered() = 0;
    // `buttonNext` hidden and `buttonClose2` centred whatever the outcome.
    virtual bool AlwaysSingleButton() const { return false; }
    virtual int32_t NextText() const = 0;
    virtual void GoNext() = 0;
    virtual void OnClose2() = 0;
    void DrawCountDown();
    // Stops the countdown; true only for the first action.
    bool Act();

private:
    bool acted = false;
    bool won = false;
    bool next = false;
    engine::Task<void> RunTicks();
};

class UIBattleEndChallenge : public UIBattleEndCountDown<UIBattleEndChallengeCtrl> {
public:
    explicit UIBattleEndChallenge(std::shared_ptr<UIOpenUIParamBase> param)
        : UIBattleEndCountDown("UIBattleEndChallenge", std::move(param)) {}

    // The next challenge stage exists and the player's level and energy reach it; then the
    // window shows that stage's difficulty.
    bool CanEnterNextStage();

protected:
    bool NextOffered() override;
    // The first stage never offers the next one, won or lost.
    bool AlwaysSingleButton() const override;
    int32_t NextText() const override { return ConstText::TEXT_STAGE_COUNT_DOWN_NEXT; }
    void GoNext() override;
    void OnClose2() override;
};

class UIBattleEndTrial : public UIBattleEndCountDown<UIBattleEndTrialCtrl> {
public:
    explicit UIBattleEndTrial(std::shared_ptr<UIOpenUIParamBase> param)
        : UIBattleEndCountDown("UIBattleEndTrial", std::move(param)) {}

protected:
    bool NextOffered() override;
    int32_t NextText() const override { return ConstText::TEXT_TRIAL_COUNT_DOWN_NEXT; }
    void GoNext() override;
    void OnClose2() override;
};

class UIBattleEndLessonCtrl : public UICtrlBase, public BattleResultElements {
public:
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonClose2 = nullptr;
    engine::Button* buttonClose3 = nullptr;
    engine::Button* buttonRestart = nullptr;
    engine::Button* buttonNext = nullptr;
    void Bind(ViewBinder& b) override;
};

class UIBattleEndLesson : public UIBase<UIBattleEndLessonCtrl> {
public:
    explicit UIBattleEndLesson(std::shared_ptr<UIOpenUIParamBase> param)
        : UIBase("UIBattleEndLesson", std::move(param)) {}

protected:
    void OnLoadSuccess() override;

private:
    bool nextTaken = false;
};

}  // namespace game
