/*
 * Shows a ranking: a panel for each top place, a scrolling list of the others and the player's own
 * row. The data lives in RankingLogic; UpdateRank copies it into the panels and cells, which keep
 * just what their buttons need. Pulling the list past its end makes OverScrollWatcher fire, which
 * asks RankingLogic for more entries, and its onAppended callback then refreshes the list alone.
 * Giving respect goes from a panel to RankingLogic and back to the same panel.
 */
#include "game/social/UIRanking.h"

#include <algorithm>

#include "game/config/ConstText.h"
#include "game/config/PropCharacter.h"
#include "game/config/PropHero.h"
#include "game/core/Paths.h"
#include "game/core/TextUtils.h"
#include "game/player/Player.h"
#include "game/social/PlayerLogic.h"
#include "game/social/RankingLogic.h"
#include "game/social/SocialHeroPort.h"

namespace game {

namespace {
// The last of the 11 rank states: 0 to 9 stand for ranks 1 to 10, and 10 for every other rank and
// for no rank.
constexpr int32_t kOtherRankState = 10;
RankingLogic& Logic() { return RankingLogic::Instance(); }
}  // namespace

// Gives how far the content is pulled beyond its lower end, or 0 within the normal range or when a
// part is missing. With content 1600 high in a view of 700 the scroll range is 900, so a position
// of 960 gives 60. Content shorter than the view has range 0, so any upward pull counts in full.
float OverScrollWatcher::Overshoot() const {
    const engine::ScrollRect* s = scroller.Get();
    const engine::RectTransform* content = s ? s->content.Get() : nullptr;
    const engine::RectTransform* view = s ? engine::RectOf(s->GetGameObject()) : nullptr;
    if (!content || !view) return 0;
    const float maxScroll = std::max(0.0f, content->Size().y - view->Size().y);
    return std::max(0.0f, content->AnchoredPosition().y - maxScroll);
}

// Fires at most once per drag. The raised flag is cleared only when the drag ends, so holding the
// list past its end does not ask for more entries every frame.
void OverScrollWatcher::Update() {
    const engine::ScrollRect* s = scroller.Get();
    if (!s) return;
    if (!s->IsDragging()) {
        raised = false;
        return;
    }
    if (!raised && Overshoot() > threshold) {
        raised = true;
        onOverScroll.Fire();
    }
}

// The optional parts may be missing from a layout, so code that uses them has to cope with null.
void RankCell::Bind(ViewBinder& b) {
    b.Optional(rankState, "rankState");
    b(textName, "textName");
    b.Optional(textRank, "textRank");
    b.Optional(textLevel, "textLevel");
    b(buttonInfo, "buttonInfo");
    b(textScore, "textScore");
    b(textSignature, "textSignature");
    b.Optional(imageCharacter, "imageCharacter");
    BuildStates(b, rankState, 11);
}

// A cloned cell would otherwise keep pointing at the template's labels and buttons. Running the
// same Bind with a remapping binder covers every field bound there, so a new field needs no extra
// line here.
void RankCell::RemapReferences(const engine::CloneContext& context) {
    GridViewCell<Proto::RankingItemData>::RemapReferences(context);
    auto binder = ViewBinder::Remapper(context);
    Bind(binder);
}

// The handler is added once, while the cell may show many entries over time. It therefore reads
// playerId at the click instead of capturing it. The player's own row opens nothing.
void RankCell::Initialize() {
    GridViewCell<Proto::RankingItemData>::Initialize();
    if (!buttonInfo) return;
    buttonInfo->onClick.Add([ref = engine::Ref<RankCell>(this)] {
        RankCell* cell = ref.Get();
        const Player* me = Player::Me();
        if (!cell || (me && cell->playerId == me->id)) return;
        PlayerLogic::Instance().OpenPlayerInfo(cell->playerId, false).Forget();
    });
}

// Fills every part anew, since the cell may have shown another entry before. Rank 0 means
// unranked: it gets the last state and a dash in place of the score.
void RankCell::UpdateContent(const Proto::RankingItemData& entry) {
    playerId = entry.playerid();
    if (entry.rank() != 0) {
        // Rank 1 gives state 0 and rank 10 gives state 9; rank 11 gives 10, as would a negative
        // rank.
        if (rankState) rankState->SetCurrentState(entry.rank() >= 1 && entry.rank() <= 10 ? entry.rank() - 1 : kOtherRankState);
        SetText(textRank, std::to_string(entry.rank()));
    } else {
        if (rankState) rankState->SetCurrentState(kOtherRankState);
        SetText(textRank, "未上榜");
    }
    SetPlainText(textName, entry.name());
    SetText(textLevel, TextUtils::GetText(ConstText::TEXT_PLAYER_LEVEL, {std::to_string(entry.level())}));
    SetText(textScore, entry.rank() != 0 ? RankingLogic::GetScore(entry.type(), entry.score()) : "-");
    SetPlainText(textSignature, entry.signature());
    LoadHead(imageCharacter, entry.avatar());
}

void RankTop::Bind(ViewBinder& b) {
    b(rankState, "rankState");
    b(respectState, "respectState");
    b(textName, "textName");
    b(textScore, "textScore");
    b(textRespectCount, "textRespectCount");
    b(textRespectCount2, "textRespectCount2");
    b(character, "character");
    b(buttonInfo, "buttonInfo");
    b(buttonRespect, "buttonRespect");
    BuildStates(b, rankState, 2);
    BuildStates(b, respectState, 2);
}

void RankTop::RemapReferences(const engine::CloneContext& context) {
    UISubCtrlBase::RemapReferences(context);
}

// Gives a panel made in code its size and its child elements; the 300 height fits the 310 step
// used when the panels are placed.
void DecorateViewElement(RankTop& panel) {
    if (auto* rect = engine::RectOf(panel.GetGameObject())) rect->SetSizeDelta({1200, 300});
    auto b = ViewBinder::Builder(panel.GetGameObject());
    panel.Bind(b);
}

// The flag keeps a second call from adding the handlers again, which would send two respects for
// one click. Both handlers look at itemData when clicked, so an empty place does nothing.
void RankTop::Init() {
    if (initialized) return;
    initialized = true;
    if (buttonRespect)
        buttonRespect->onClick.Add([ref = engine::Ref<RankTop>(this)] {
            if (RankTop* panel = ref.Get()) panel->Respect().Forget();
        });
    if (buttonInfo)
        buttonInfo->onClick.Add([ref = engine::Ref<RankTop>(this)] {
            RankTop* panel = ref.Get();
            if (panel && panel->itemData) PlayerLogic::Instance().OpenPlayerInfo(panel->itemData->playerid(), false).Forget();
        });
}

engine::Task<void> RankTop::Respect() {
    if (!itemData) co_return;
    // A copy, because UpdateRank can replace or clear itemData while the request is under way.
    const Proto::RankingItemData entry = *itemData;
    // Ranks start at 1 and slots at 0, so rank 3 uses slot 2. A rank of 0 would give -1, which the
    // range test below keeps away from respectNum.
    const int32_t index = entry.rank() - 1;
    auto self = engine::Ref<RankTop>(this);
    // A refused respect changes nothing on the panel.
    if (!co_await Logic().RespectTopRank(entry.type(), index) || !self) co_return;
    if (respectState) respectState->SetCurrentState(1);
    if (index >= 0 && static_cast<size_t>(index) < RankingLogic::TOP_COUNT) {
        // The count is read back from RankingLogic rather than raised here, so the panel shows the
        // same number as the next UpdateRank.
        const std::string count = std::to_string(Logic().respectNum[static_cast<size_t>(index)]);
        SetText(textRespectCount, count);
        SetText(textRespectCount2, count);
    }
}

// Takes a copy of the entry, so the pointer need only be valid during the call. A null entry
// switches to state 1 and clears itemData; the labels keep their old text.
void RankTop::UpdateRank(const Proto::RankingItemData* entry, int32_t respectNum, bool respected) {
    itemData = entry ? std::optional(*entry) : std::nullopt;
    if (!entry) {
        if (rankState) rankState->SetCurrentState(1);
        return;
    }
    if (rankState) rankState->SetCurrentState(0);
    if (respectState) respectState->SetCurrentState(respected ? 1 : 0);
    SetText(textRespectCount, std::to_string(respectNum));
    SetText(textRespectCount2, std::to_string(respectNum));
    SetText(textScore, RankingLogic::GetScore(entry->type(), entry->score()));
    SetPlainText(textName, entry->name());
    // The avatar is looked up as a hero id, which leads to the character and its figure path. If
    // either lookup fails, the figure is left as it was.
    const PropHero* hero = PropHero::Get(entry->avatar());
    const PropCharacter* figure = hero ? PropCharacter::Get(hero->character) : nullptr;
    if (figure && character)
        SocialHeroPort::Get().LoadCharacterUI(*character, std::string(Paths::CHARACTER_SD_UI_ROOT) + figure->sd);
}

void UIRankingCtrl::Bind(ViewBinder& b) {
    b(buttonClose, "buttonClose");
    b(buttonBack, "buttonBack");
    b(rankList, "rankList");
    b(selfRank, "selfRank");
    b(textTitle, "textTitle");
    b(topRanks, "topRanks");
    BuildGrid<RankCell>(b, rankList, {1100, 700}, {1080, 160});
    if (b.GetMode() == ViewBinder::Mode::Build) {
        if (auto* rect = engine::RectOf(*selfRank)) rect->SetSizeDelta({1080, 160});
        // The own row is a cell outside the grid, so it is built here with a builder rooted at its
        // own object.
        auto cellBuilder = ViewBinder::Builder(selfRank->GetGameObject());
        selfRank->Bind(cellBuilder);
        if (auto* rect = engine::RectOf(*topRanks)) rect->SetSizeDelta({1200, 920});
        // Panels of 300 at steps of 310 sit at 0, -310 and -620, which leaves gaps of 10 and fills
        // the 920 set above exactly.
        for (int i = 0; i < 3; ++i) {
            engine::GameObject& panel = topRanks->CreateChild("topRank" + std::to_string(i));
            auto& rect = panel.UseTransform<engine::RectTransform>();
            rect.SetAnchors({0, 1}, {0, 1});
            rect.SetPivot({0, 1});
            rect.SetAnchoredPosition({0, -310.0f * static_cast<float>(i)});
            DecorateViewElement(panel.AddComponent<RankTop>());
        }
        auto& watcher = rankList->GetGameObject().AddComponent<OverScrollWatcher>();
        watcher.scroller = rankList->scrollRect;
    }
    RelayoutBuilt(b, buttonClose);
}

// The order of the children decides which place a panel shows: the first one found gets slot 0.
// Children without a RankTop are skipped and take up no slot.
std::vector<RankTop*> UIRanking::TopPanels() const {
    std::vector<RankTop*> panels;
    if (ctrl && ctrl->topRanks)
        for (engine::GameObject* child : ctrl->topRanks->Children())
            if (auto* panel = child->GetComponent<RankTop>()) panels.push_back(panel);
    return panels;
}

void UIRanking::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    UIRankingCtrl& view = *ctrl;
    view.buttonClose->onClick.Add([this] { Close(); });
    view.buttonBack->onClick.Add([this] { Close(); });
    if (auto* watcher = view.rankList->GetComponent<OverScrollWatcher>()) watcher->onOverScroll.Add([this] { OnOverScroll(); });
    view.selfRank->Initialize();
    for (RankTop* panel : TopPanels()) panel->Init();
    // RankingLogic is shared and can outlive the window, so the callback tests its own reference
    // to ctrl before using this.
    Logic().onAppended = [this, self = ctrl] {
        if (self) UpdateRankList();
    };
    UpdateRank();
}

// Clears the callback so that entries arriving later do not call into a closed window.
void UIRanking::OnClose() { Logic().onAppended = nullptr; }

void UIRanking::OnOverScroll() { Logic().LoadRankingAppend(Logic().rankType).Forget(); }

void UIRanking::UpdateRankList() {
    if (ctrl) ctrl->rankList->UpdateContents(Logic().otherRanking);
}

// Draws everything for the current rankType. Without a selfRank the own row is left unchanged.
void UIRanking::UpdateRank() {
    UIRankingCtrl* view = ctrl.Get();
    if (!view) return;
    auto& logic = Logic();
    SetText(view->textTitle, RankingLogic::GetRankName(logic.rankType));
    UpdateRankList();
    if (logic.selfRank) view->selfRank->UpdateContent(*logic.selfRank);
    const RankingInfo* info = RankingDataManager::Instance().GetRankingInfo(logic.rankType);
    const auto panels = TopPanels();
    // Stops at the shorter of the panels and TOP_COUNT, which keeps the respectNum index in range.
    // With two top entries and three panels, the third gets null and shows its empty state.
    for (size_t i = 0; i < panels.size() && i < RankingLogic::TOP_COUNT; ++i) {
        // Without ranking info for this type the place counts as not yet respected.
        if (i < logic.topRanking.size())
            panels[i]->UpdateRank(&logic.topRanking[i], logic.respectNum[i], info && info->Respected(static_cast<int32_t>(i)));
        else
            panels[i]->UpdateRank(nullptr, 0, true);
    }
}

}  // namespace game
