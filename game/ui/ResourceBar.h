#pragma once
// The amount of one currency or item, with a plus button that offers to buy more. The reward
// type and parameter are set in the template of each window that shows a bar; a bar of a
// currency (type 3) or an item (type 4) refreshes itself when those change.

#include <cstdint>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/core/UIFEventAutoRelease.h"

namespace game {

struct PropStoreItem;

class ResourceBar : public UIFEventAutoRelease {
public:
    ResourceBar() = default;
    ResourceBar(const ResourceBar& other)
        : UIFEventAutoRelease(other),
          textNum(other.textNum),
          buttonAdd(other.buttonAdd),
          rewardType(other.rewardType),
          rewardParam(other.rewardParam) {}

    engine::Label* textNum = nullptr;
    // May be absent.
    engine::Button* buttonAdd = nullptr;
    int32_t rewardType = 0;
    int32_t rewardParam = 0;

    void Refresh();
    // The store item the plus button offers: the first row of store 3 for the bar's reward,
    // else the first row of any store; null when none matches.
    const PropStoreItem* FindStoreItem() const;
    void OnAddClick();

    void RemapReferences(const engine::CloneContext& context) override {
        textNum = context.Remap(textNum);
        buttonAdd = context.Remap(buttonAdd);
    }

protected:
    void Awake() override;
    void Start() override { Refresh(); }
};

}  // namespace game
