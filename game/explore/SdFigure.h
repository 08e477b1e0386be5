#pragma once
// An interface figure loaded by address (a character's small standing figure): the figure's
// template is made a child of this object; a later load replaces it and an earlier one that
// finishes after it is dropped. Where no template is stored for the address (no art ships),
// a picture of the same name stands in for it.

#include <cstdint>
#include <string>

#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class SdFigure : public engine::Component {
public:
    engine::Task<void> LoadAnimation(std::string path);
    void ClearAnimation();

    // The address of the figure shown or loading; empty when cleared.
    const std::string& Path() const { return path; }
    engine::GameObject* Figure() const { return figure.Get(); }

    // "Assets/Prefabs/Avatar/SdUI/" + the figure of hero `heroId`'s character + ".prefab";
    // empty for a hero or character without one.
    static std::string PathOfHero(int32_t heroId);
    static std::string PathOfCharacter(int32_t characterId);

private:
    std::string path;
    uint64_t request = 0;
    engine::Ref<engine::GameObject> figure;
};

}  // namespace game
