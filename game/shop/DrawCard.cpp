/*
 * Hands each view pointer of a card to the binder under a name; a view field added to Card needs
 * its own line here, or this method leaves it null.
 */
#include "game/shop/DrawCard.h"

namespace game {

void Card::Bind(ViewBinder& b) {
    b(cardState, "cardState");
    b(qualityState, "qualityState");
    b(elementState, "elementState");
    b(formState, "formState");
    b(imageCard, "imageCard");
    b(imageFormHero, "imageFormHero");
    b(tail, "tail");
    b(newMark, "newMark");
    b(rewardObj, "rewardObj");
    b(rewardDust, "rewardDust");
    b(textDustNum, "textDustNum");
    b(rewardBead, "rewardBead");
    b(imageBead, "imageBead");
    b(textBeadNum, "textBeadNum");
    b(rewardLight, "rewardLight");
    b(textLightNum, "textLightNum");
}

}  // namespace game
