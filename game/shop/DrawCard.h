/*
 * Holds the view pointers and the reveal state of one drawn card. Bind gives the pointers to the
 * binder, while the flip mark, the draw data, the quality and the two skeleton graphics are left
 * for other code to set.
 */
#pragma once

#include <cstdint>

#include "CmdDraw.pb.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/SkeletonGraphic.h"
#include "game/protocol/Proto.h"
#include "game/shop/ShopViews.h"
#include "game/ui/CompositeStateHolder.h"

namespace game {

// One card of the reveal.
class Card : public UISubCtrlBase {
public:
    // These raw pointers are null until bound, so nothing may go through them earlier.
    CompositeStateHolder* cardState = nullptr;
    CompositeStateHolder* qualityState = nullptr;
    CompositeStateHolder* elementState = nullptr;
    CompositeStateHolder* formState = nullptr;
    engine::Image* imageCard = nullptr;
    engine::Image* imageFormHero = nullptr;
    engine::GameObject* tail = nullptr;
    engine::GameObject* newMark = nullptr;
    engine::GameObject* rewardObj = nullptr;
    engine::GameObject* rewardDust = nullptr;
    engine::Label* textDustNum = nullptr;
    engine::GameObject* rewardBead = nullptr;
    engine::Image* imageBead = nullptr;
    engine::Label* textBeadNum = nullptr;
    engine::GameObject* rewardLight = nullptr;
    engine::Label* textLightNum = nullptr;

    void Bind(ViewBinder& b) override;

    // Bind does not reset this or the fields below, so a card used again needs them set anew.
    bool flipped = false;
    Proto::DrawData drawData;
    // 0 N, 1 R, 2 SR: what the card's quality index is, whatever its holder keeps.
    int32_t quality = 0;
    engine::Ref<engine::SkeletonGraphic> ani;
    engine::Ref<engine::SkeletonGraphic> ani2;
};
// inline lets several source files include this definition without a duplicate symbol.
inline void DecorateViewElement(Card& card) { shopview::BuildSubView(card); }

}  // namespace game
