// The battle's lines: speech bubbles said from a fighter's stand, placed clear of the
// fighters, the other lines and the tutorial's explanation.

#include <optional>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Colliders.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/BattleField.h"
#include "game/battle/Gameplay.h"
#include "game/battleflow/BattleWindows.h"
#include "game/battleflow/BubblePlacement.h"
#include "game/battleflow/DialogBubble.h"
#include "game/battleflow/GameplayLogic.h"
#include "game/config/PropBattleDialog.h"
#include "game/config/PropMonsterBattleDialog.h"
#include "game/core/GameCamera.h"
#include "game/core/StringUtils.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

struct LineRow {
    int64_t duration = 0;
    int32_t nextDialog = -1;
    std::string text;
};

std::optional<LineRow> LineOf(int32_t side, int32_t dialogId) {
    if (side == 0) {
        if (const PropBattleDialog* row = PropBattleDialog::Get(dialogId))
            return LineRow{row->duration, row->nextDialog, row->text};
    } else if (const PropMonsterBattleDialog* row = PropMonsterBattleDialog::Get(dialogId)) {
        return LineRow{row->duration, row->nextDialog, row->text};
    }
    return std::nullopt;
}

// A fighter's figure, bars and element icon around its stand point, in world units. A hero's
// bars and element icon stand left of its figure and reach 1.35 left of the stand; an enemy's
// stand right of it and reach 1.3 right.
constexpr float FIGURE_HALF_WIDTH = 0.8f, BARS_SIDE = 1.4f, FIGHTER_BELOW = 0.25f, FIGHTER_ABOVE = 2.0f;
// A line is said from above its fighter's head, a little toward the middle of the field.
constexpr float LINE_ABOVE = 2.5f, LINE_INWARD = 0.5f;
// The widths a line is wrapped at, widest first, until one finds a clear place.
constexpr float NARROWER_BUBBLE_WIDTHS[] = {DialogBubble::DEFAULT_MAX_WIDTH, 480, 360};

}  // namespace

engine::Vec2 UIBattle::ScreenToBubbleRoot(engine::Vec2 point) const {
    // The bubble root sits at the window's middle, in the window's units, which a phone's, a
    // long phone's and a tablet's screen scale apart from its pixels.
    const engine::RectTransform* window = ctrl ? engine::RectOf(ctrl->GetGameObject()) : nullptr;
    const engine::Rect screen = window ? window->WorldRect() : engine::Rect{};
    if (!(screen.width > 0 && screen.height > 0)) return point;
    const engine::Vec2 size = window->Size();
    return {(point.x - screen.x - screen.width / 2) * size.x / screen.width,
            (point.y - screen.y - screen.height / 2) * size.y / screen.height};
}

engine::Vec2 UIBattle::WorldToBubbleRoot(engine::Vec3 world) const {
    const engine::Camera* camera = GameCamera::mainCamera.Get();
    return camera ? ScreenToBubbleRoot(camera->WorldToScreenPoint(world).XY()) : engine::Vec2{world.x * 100, world.y * 100};
}

engine::Vec3 UIBattle::BubblePosition(int32_t side, int32_t pos) const {
    engine::Vec3 stand = BattleField::GetCharacterPosition(side, pos % 5, pos / 5);
    if (const BattleField* field = GameplayLogic::Field()) stand = field->GetTransform().TransformPoint(stand);
    const engine::Vec2 at = WorldToBubbleRoot({stand.x + (side == 0 ? LINE_INWARD : -LINE_INWARD), stand.y + LINE_ABOVE, stand.z});
    return {at.x, at.y, 0};
}

std::vector<PlacementBox> UIBattle::BubbleObstacles(const DialogBubble* except) const {
    std::vector<PlacementBox> taken;
    // A fighter counts at its stand, where it stands the rest of the battle: one still walking
    // in (a line may be said then) would otherwise be covered once it has arrived.
    if (const BattleField* field = GameplayLogic::Field())
        for (int32_t side = 0; side < 2; ++side)
            for (const Character* c : field->GetSideCharacter(side)) {
                if (!c->GetGameObject().ActiveInHierarchy()) continue;
                const engine::Vec3 p = field->GetTransform().TransformPoint(
                    BattleField::GetCharacterPosition(c->side, c->standX, c->standY));
                const float left = c->side == 0 ? BARS_SIDE : FIGURE_HALF_WIDTH;
                const float right = c->side == 0 ? FIGURE_HALF_WIDTH : BARS_SIDE;
                const engine::Vec2 low = WorldToBubbleRoot({p.x - left, p.y - FIGHTER_BELOW, p.z});
                const engine::Vec2 high = WorldToBubbleRoot({p.x + right, p.y + FIGHTER_ABOVE, p.z});
                taken.push_back({low.x, low.y, high.x, high.y});
            }
    // Interface boxes: the other bubbles on show and the tutorial's explanation, through their
    // rectangles on the screen and the window's own.
    const engine::RectTransform* window = ctrl ? engine::RectOf(ctrl->GetGameObject()) : nullptr;
    if (!window || !(window->WorldRect().width > 0 && window->WorldRect().height > 0)) return taken;
    auto local = [&](const engine::RectTransform& rect) {
        const engine::Rect r = rect.WorldRect();
        const engine::Vec2 low = ScreenToBubbleRoot({r.x, r.y}), high = ScreenToBubbleRoot({r.x + r.width, r.y + r.height});
        return PlacementBox{low.x, low.y, high.x, high.y};
    };
    for (const ShownBubble& shown : shownBubbles) {
        const DialogBubble* other = shown.bubble.Get();
        if (!other || other == except || !other->GetGameObject().ActiveInHierarchy() || !other->bubble) continue;
        taken.push_back(local(*other->bubble));
    }
    if (IUIView* guide = UIManager::Instance().GetUI("UIGuide"))
        if (engine::GameObject* root = guide->PanelRoot())
            if (engine::GameObject* explain = root->FindDescendant("explain"); explain && explain->ActiveInHierarchy())
                if (const engine::RectTransform* rect = engine::RectOf(*explain)) taken.push_back(local(*rect));
    return taken;
}

DialogBubble* UIBattle::MakeBubble(const std::string& text, engine::Vec3 position) {
    if (!ctrl) return nullptr;
    DialogBubble& bubble = DialogBubble::Create(*ctrl->bubbleRoot);
    const std::string line = StringUtils::ReplaceKeyword(text);
    bubble.SetText(line);
    // Near the stand it is said from, clear of the fighters, the other lines and the tutorial's
    // explanation where there is room: inside the window, below its top bar (the title and the
    // buttons) and above the board (the bubble root sits at the window's middle). A long line
    // that finds no clear place at its width is wrapped narrower where that finds one.
    const engine::RectTransform* window = engine::RectOf(ctrl->GetGameObject());
    if (window && bubble.bubble) {
        const engine::Vec2 size = window->Size();
        float floor = -size.y / 2;
        if (const Gameplay* scene = GameplayLogic::Scene())
            if (const engine::GameObject* board = scene->board.Get(); board && board->ActiveInHierarchy())
                if (const auto* area = board->GetComponent<engine::BoxCollider2D>())
                    floor = WorldToBubbleRoot(board->GetTransform().TransformPoint({0, area->offset.y + area->size.y / 2, 0})).y;
        const PlacementBox room{-size.x / 2, floor, size.x / 2, size.y / 2 - TOP_BAR_HEIGHT};
        const std::vector<PlacementBox> taken = BubbleObstacles(&bubble);
        float bestWidth = DialogBubble::DEFAULT_MAX_WIDTH, bestCover = -1;
        engine::Vec2 best{position.x, position.y};
        for (const float width : NARROWER_BUBBLE_WIDTHS) {
            bubble.SetText(line, width);
            const engine::Vec2 box = bubble.bubble->SizeDelta();
            const engine::Vec2 at = BubblePlacement::Place({position.x, position.y}, box, room, taken);
            const float cover = BubblePlacement::Cover(at, box, taken);
            if (bestCover < 0 || cover < bestCover) {
                best = at;
                bestWidth = width;
                bestCover = cover;
            }
            if (cover <= 0) break;
        }
        bubble.SetText(line, bestWidth);
        position = {best.x, best.y, position.z};
    }
    bubble.GetTransform().SetLocalPosition(position);
    return &bubble;
}

engine::Task<void> UIBattle::BubbleDialog(int32_t side, int32_t pos, int32_t dialogId) {
    auto keep = shared_from_this();
    auto first = LineOf(side, dialogId);
    if (!first || pos < 0 || pos >= 10) co_return;
    const engine::Vec3 position = BubblePosition(side, pos);
    const bool stays = first->duration == -1;
    std::vector<engine::Ref<DialogBubble>> chain;
    std::optional<LineRow> line = first;
    int32_t id = dialogId;
    while (line) {
        DialogBubble* made = MakeBubble(line->text, position);
        if (!made) co_return;
        if (!chain.empty())
            if (DialogBubble* previous = chain.back().Get()) made->SetTop(*previous);
        ShownBubble shown{side, pos, id, engine::Ref<DialogBubble>(*made)};
        shownBubbles.push_back(shown);
        if (stays) dialogBubbleList.push_back(shown);
        chain.push_back(shown.bubble);
        if (line->nextDialog == -1) break;
        id = line->nextDialog;
        line = LineOf(side, id);
        co_await engine::Delay(NEXT_LINE_DELAY_MS);
        if (Closed()) co_return;
    }
    if (stays) co_return;
    co_await engine::Delay(first->duration);
    // Newest first: an older bubble sits under the newer one's anchor.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (DialogBubble* bubble = it->Get()) bubble->GetGameObject().GetScene()->Destroy(bubble->GetGameObject());
}

void UIBattle::ClearDialogBubbles() {
    for (auto& shown : dialogBubbleList)
        if (DialogBubble* bubble = shown.bubble.Get()) bubble->GetGameObject().GetScene()->Destroy(bubble->GetGameObject());
    dialogBubbleList.clear();
}

}  // namespace game
