#pragma once
// The full-body picture of a hero, placed per use (story, home, hero window, draw): the
// hero's skeletal figure when its row names one, else its big static image. The newest
// request wins, so a load that a later ShowHero overtook is dropped; a figure whose template
// cannot be loaded falls back to the static image, so a wait on IsLoading always ends.
//
// The figure takes the size and place of its slot: the figure fills the placed child (or the
// container's own rect), and the row's placement of that child moves and scales it only as far
// as it stays inside the container's rect, so a figure never covers the window's other parts.

#include <cstdint>
#include <string>

#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"

namespace game {

struct PropHero;

// On each figure template: the figure's optional backdrop and the figure itself.
class HeroFigure : public engine::Component {
public:
    engine::Ref<engine::GameObject> background;
    engine::Ref<engine::GameObject> figure;

    void RemapReferences(const engine::CloneContext& context) override {
        background = context.Remap(background);
        figure = context.Remap(figure);
    }
};

class HeroFigureContainer : public engine::Component {
public:
    // ConstHero: 1 story, 2 home, 3 hero window, 4 draw; set with the view that holds it.
    int32_t heroUIType = 0;
    bool showBackground = false;
    engine::Ref<engine::Image> staticFigure;
    // The placed child the figure goes under (the container's own object when unset).
    engine::Ref<engine::GameObject> offset;
    // The address of the newest load, and of the skeletal figure shown now.
    std::string loadingPath;
    std::string prevPath;
    engine::Ref<HeroFigure> heroFigure;

    bool fadeInFlag = false;
    float fadeInDuration = 0;

    void ShowHero(int32_t heroId);
    bool IsLoading() const { return isLoading; }
    // Arms a fade-in that the next shown figure runs.
    void FadeIn(float duration);
    void FadeOut(float duration);

    void RemapReferences(const engine::CloneContext& context) override {
        staticFigure = context.Remap(staticFigure);
        offset = context.Remap(offset);
        heroFigure = context.Remap(heroFigure);
    }

private:
    engine::Task<void> UpdateImage(const PropHero& row);
    engine::Task<void> ShowStatic(std::string address);
    void DropFigure();
    engine::Image& StaticFigure();
    void FadeInDo();
    bool isLoading = false;
};

}  // namespace game
