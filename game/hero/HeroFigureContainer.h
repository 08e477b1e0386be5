#pragma once
// The full-body picture of a hero, placed per use (story, home, hero window, draw). This
// build shows the hero's big static image; the newest request wins, so a load that a later
// ShowHero overtook is dropped.

#include <cstdint>
#include <string>

#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"

namespace game {

class HeroFigureContainer : public engine::Component {
public:
    // ConstHero: 1 story, 2 home, 3 hero window, 4 draw.
    int32_t heroUIType = 0;
    bool showBackground = false;
    engine::Ref<engine::Image> staticFigure;
    std::string loadingPath;

    bool fadeInFlag = false;
    float fadeInDuration = 0;

    void ShowHero(int32_t heroId);
    bool IsLoading() const { return isLoading; }
    // Arms a fade-in that the next shown figure runs.
    void FadeIn(float duration);
    void FadeOut(float duration);

private:
    engine::Task<void> UpdateImage(std::string path);
    void FadeInDo();
    bool isLoading = false;
};

}  // namespace game
