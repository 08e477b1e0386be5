#pragma once
// TextSize: the width of the text a world-space text mesh shows, as the sum of its characters'
// widths, each measured once with the mesh showing that character alone. The space is measured
// from "a a" less two "a".

#include <map>
#include <string>

#include "engine/render/Renderers.h"
#include "engine/scene/Ref.h"

namespace game {

class TextSize {
public:
    explicit TextSize(engine::TextMesh* textMesh);

    std::map<char32_t, float> dict;
    engine::Ref<engine::TextMesh> textMesh;
    engine::Ref<engine::Renderer> renderer;

    // The width of the text the mesh shows now (0 once the mesh is gone).
    float Width();

private:
    float Measure(const std::string& shown);
    float CharWidth(char32_t c);
};

}  // namespace game
