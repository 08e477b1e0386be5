/*
 * Sums cached character widths, measuring a new character by briefly putting it into the mesh
 * itself.
 */
#include "game/ui/TextSize.h"

#include "engine/text/Utf.h"

namespace game {

TextSize::TextSize(engine::TextMesh* mesh) : textMesh(mesh), renderer(mesh) {
    float a = Measure("a");
    float aa = Measure("a a");
    dict[U'a'] = a;
    // If "a" is 10 wide and "a a" is 25, the space is 5.
    dict[U' '] = aa - 2 * a;
}

float TextSize::Measure(const std::string& shown) {
    engine::TextMesh* mesh = textMesh.Get();
    if (!mesh) return 0;
    // The mesh's own text is set aside and put back, so measuring leaves it unchanged.
    std::string own = std::move(mesh->text);
    mesh->text = shown;
    float w = mesh->MeasuredWidth();
    mesh->text = std::move(own);
    return w;
}

float TextSize::CharWidth(char32_t c) {
    auto it = dict.find(c);
    if (it != dict.end()) return it->second;
    std::string one;
    engine::AppendUtf8(one, c);
    float w = Measure(one);
    dict.emplace(c, w);
    return w;
}

float TextSize::Width() {
    engine::TextMesh* mesh = textMesh.Get();
    if (!mesh) return 0;
    float sum = 0;
    // The loop runs over a decoded copy, since CharWidth may swap the mesh's text meanwhile.
    for (char32_t c : engine::DecodeUtf8(mesh->text)) sum += CharWidth(c);
    return sum;
}

}  // namespace game
