/*
 * Turns a template's JSON into lists of property changes, one list for each state, and switches
 * objects between them. The registered reader builds the lists through ReadProperty, which finds
 * each target by its path, and requests sprites in a second pass. At run time SetCurrentState
 * picks a list and enters it. A clone first copies the lists and then has its targets redirected
 * by RemapReferences, so copy and original do not share setters.
 */
#include "game/ui/CompositeStateHolder.h"

#include <algorithm>
#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateReader.h"

namespace game {

// The type selects which of the embedded setters is in force. It comes from a plain integer in the
// template, so a number outside the enumeration matches no case and yields null, which callers
// must expect.
BasePropertySetter* PropertySetter::GetCurrentSetter() {
    switch (targetType) {
        case PropertyTargetType::TransformLocalPosition: return &transformLocalPositionSetter;
        case PropertyTargetType::TransformLocalScale: return &transformLocalScaleSetter;
        case PropertyTargetType::ImageSprite: return &imageSpriteSetter;
        case PropertyTargetType::ImageColor: return &imageColorSetter;
        case PropertyTargetType::ObjectActive: return &objectActiveSetter;
        case PropertyTargetType::TextLabelColor: return &textLabelColorSetter;
        case PropertyTargetType::RectSizeDelta: return &rectSizeDeltaSetter;
        case PropertyTargetType::SelectableInteractable: return &selectableInteractableSetter;
        case PropertyTargetType::SpriteRendererSprite: return &spriteRendererSpriteSetter;
        case PropertyTargetType::SpriteRendererColor: return &spriteRendererColorSetter;
    }
    return nullptr;
}

void PropertySetter::Remap(const engine::CloneContext& context) {
    // Each setter is remapped, not just the one in force, so the result does not depend on
    // targetType. A new setter kind has to be added here as well as to GetCurrentSetter and
    // ReadProperty, or its clones would keep pointing at the original's objects.
    BasePropertySetter* all[] = {&transformLocalPositionSetter, &transformLocalScaleSetter, &imageSpriteSetter,
                                 &imageColorSetter, &objectActiveSetter, &textLabelColorSetter,
                                 &rectSizeDeltaSetter, &selectableInteractableSetter,
                                 &spriteRendererSpriteSetter, &spriteRendererColorSetter};
    for (BasePropertySetter* s : all) s->Remap(context);
}

// Copies the state list itself, not the shared pointer. RemapReferences writes into the list, so
// with a shared one cloning an object would redirect the original's targets to the clone. The
// state index is carried over without entering the state.
CompositeStateHolder::CompositeStateHolder(const CompositeStateHolder& other)
    : engine::Component(other),
      states(other.states ? std::make_shared<std::vector<CompositeState>>(*other.states) : nullptr),
      currentState(other.currentState) {}

void CompositeStateHolder::SetCurrentState(int32_t value) {
    if (!states) return;
    int32_t count = static_cast<int32_t>(states->size());
    // Out-of-range values are pulled to the nearest state: with three states, 5 becomes 2 and -1
    // becomes 0. An empty list stores 0 and enters nothing. Setting the current state again enters
    // it again, which reapplies its properties.
    currentState = count == 0 ? 0 : std::clamp(value, 0, count - 1);
    if (count > 0) (*states)[static_cast<size_t>(currentState)].Enter();
}

void CompositeStateHolder::RemapReferences(const engine::CloneContext& context) {
    if (!states) return;
    for (auto& state : *states)
        for (auto& p : state.properties) p.Remap(context);
}

namespace {
using TR = engine::TemplateReader;

// Resolves the "target" path to an object and then to the kind of reference the setter holds.
// Transforms are reached through their own accessors, other components through GetComponent. An
// object that is not found gives an empty reference, not an error.
template <class T>
engine::Ref<T> TargetOf(const engine::Json& j, TR& reader) {
    std::string path = TR::String(j, "target");
    if constexpr (std::is_same_v<T, engine::GameObject>) {
        return engine::Ref<T>(reader.ResolveObject(path));
    } else {
        engine::GameObject* o = reader.ResolveObject(path);
        if (!o) return {};
        if constexpr (std::is_same_v<T, engine::Transform>)
            return engine::Ref<T>(&o->GetTransform());
        else if constexpr (std::is_same_v<T, engine::RectTransform>)
            return engine::Ref<T>(engine::RectOf(*o));
        else
            return engine::Ref<T>(o->GetComponent<T>());
    }
}

// Read through the three-component reader, with z dropped; a missing key gives a zero vector.
engine::Vec2 Vector2(const engine::Json& j, const char* key) {
    engine::Vec3 v = TR::Vector(j, key, {0, 0, 0});
    return {v.x, v.y};
}

void ReadSprite(const engine::Json& j, TR& reader, std::shared_ptr<const engine::Sprite>& into) {
    std::string address = TR::String(j, "sprite");
    if (address.empty()) return;
    // The callback keeps a reference to the setter's own field and may run after this function has
    // returned, so the setter must not be moved or destroyed before the sprite arrives. An empty
    // address returns earlier and leaves the field as it is.
    reader.NeedAsset<engine::Sprite>(address, [&into](std::shared_ptr<const engine::Sprite> s) { into = std::move(s); });
}

// Fills only the setter that the type selects; the others keep their defaults. Missing values fall
// back per kind, and not to neutral ones throughout: a missing scale is zero and a missing
// "active" or "interactable" is false.
PropertySetter ReadProperty(const engine::Json& j, TR& reader) {
    PropertySetter p;
    p.targetType = static_cast<PropertyTargetType>(TR::Int(j, "targetType", 0));
    switch (p.targetType) {
        case PropertyTargetType::TransformLocalPosition:
            p.transformLocalPositionSetter.target = TargetOf<engine::Transform>(j, reader);
            p.transformLocalPositionSetter.localPosition = TR::Vector(j, "localPosition", {0, 0, 0});
            break;
        case PropertyTargetType::TransformLocalScale:
            p.transformLocalScaleSetter.target = TargetOf<engine::Transform>(j, reader);
            p.transformLocalScaleSetter.localScale = TR::Vector(j, "localScale", {0, 0, 0});
            break;
        case PropertyTargetType::ImageSprite:
            p.imageSpriteSetter.target = TargetOf<engine::Image>(j, reader);
            // Only the target is read here. The setter is still a local that will be moved into a
            // list, so the sprite is requested later, by the reader's second pass.
            break;
        case PropertyTargetType::ImageColor:
            p.imageColorSetter.target = TargetOf<engine::Image>(j, reader);
            p.imageColorSetter.color = TR::Colour(j, "color", engine::Color::White());
            break;
        case PropertyTargetType::ObjectActive:
            p.objectActiveSetter.target = TargetOf<engine::GameObject>(j, reader);
            p.objectActiveSetter.active = TR::Bool(j, "active", false);
            break;
        case PropertyTargetType::TextLabelColor:
            p.textLabelColorSetter.target = TargetOf<engine::Label>(j, reader);
            // Without a colour a label turns fully transparent, whereas images and sprite
            // renderers fall back to white.
            p.textLabelColorSetter.color = TR::Colour(j, "color", {0, 0, 0, 0});
            break;
        case PropertyTargetType::RectSizeDelta:
            p.rectSizeDeltaSetter.target = TargetOf<engine::RectTransform>(j, reader);
            p.rectSizeDeltaSetter.sizeDelta = Vector2(j, "sizeDelta");
            break;
        case PropertyTargetType::SelectableInteractable:
            p.selectableInteractableSetter.target = TargetOf<engine::Selectable>(j, reader);
            p.selectableInteractableSetter.interactable = TR::Bool(j, "interactable", false);
            break;
        case PropertyTargetType::SpriteRendererSprite:
            p.spriteRendererSpriteSetter.target = TargetOf<engine::SpriteRenderer>(j, reader);
            break;
        case PropertyTargetType::SpriteRendererColor:
            p.spriteRendererColorSetter.target = TargetOf<engine::SpriteRenderer>(j, reader);
            p.spriteRendererColorSetter.color = TR::Colour(j, "color", engine::Color::White());
            break;
    }
    return p;
}
}  // namespace

void RegisterCompositeStateHolder() {
    engine::ComponentRegistry::Global().Register<CompositeStateHolder>(
        "CompositeStateHolder", [](CompositeStateHolder& h, const engine::Json& j, TR& reader) {
            auto it = j.find("states");
            if (it != j.end() && it->is_array()) {
                h.states->clear();
                h.states->reserve(it->size());
                for (const auto& state : *it) {
                    // One state is stored for each array entry, even one without properties, so
                    // that state numbers match the template's order.
                    CompositeState s;
                    auto props = state.find("properties");
                    if (props != state.end() && props->is_array())
                        for (const auto& p : *props)
                            if (p.is_object()) s.properties.push_back(ReadProperty(p, reader));
                    h.states->push_back(std::move(s));
                }
                // Sprites are asked for once the lists are final, so the setters stay where the
                // loaded sprites are put.
                size_t si = 0;
                // Walks the same JSON again in step with the stored lists. The property index
                // advances only for objects, because the first pass skipped everything else: for
                // an object, a string and an object, the two objects are properties 0 and 1. Both
                // passes must keep the same filter, or sprites would land in the wrong setters.
                for (const auto& state : *it) {
                    auto props = state.find("properties");
                    size_t pi = 0;
                    if (props != state.end() && props->is_array())
                        for (const auto& pj : *props) {
                            if (!pj.is_object()) continue;
                            PropertySetter& p = (*h.states)[si].properties[pi++];
                            if (p.targetType == PropertyTargetType::ImageSprite)
                                ReadSprite(pj, reader, p.imageSpriteSetter.sprite);
                            else if (p.targetType == PropertyTargetType::SpriteRendererSprite)
                                ReadSprite(pj, reader, p.spriteRendererSpriteSetter.sprite);
                        }
                    ++si;
                }
            }
            // "show": [[paths], ...] is the short form of states that differ only in which objects
            // are shown: state i shows the objects of its list and hides those of the others.
            if (auto show = j.find("show"); show != j.end() && show->is_array()) {
                // Collects each path once, in order of first appearance. For [["a","b"],["b","c"]]
                // this gives a, b, c; state 0 then shows a and b and hides c, while state 1 hides
                // a and shows b and c.
                std::vector<std::string> all;
                for (const auto& list : *show)
                    if (list.is_array())
                        for (const auto& path : list)
                            if (path.is_string() && std::find(all.begin(), all.end(), path.get<std::string>()) == all.end())
                                all.push_back(path.get<std::string>());
                h.states->clear();
                for (const auto& list : *show) {
                    CompositeState s;
                    for (const auto& path : all) {
                        // Stays false for a path that this state's list lacks, and for all paths
                        // when the entry is not an array, so such a state hides everything listed.
                        bool shown = false;
                        if (list.is_array())
                            for (const auto& p : list) shown = shown || (p.is_string() && p.get<std::string>() == path);
                        // Phrased as an authored property, so that ReadProperty resolves the
                        // target just as it does for the long form.
                        engine::Json property = {{"targetType", static_cast<int32_t>(PropertyTargetType::ObjectActive)},
                                                 {"target", path},
                                                 {"active", shown}};
                        s.properties.push_back(ReadProperty(property, reader));
                    }
                    h.states->push_back(std::move(s));
                }
            }
            int32_t current = TR::Int(j, "currentState", 0);
            // Stored as authored; the template's looks stand until code writes the state.
            h.SetCurrentStateSilently(current);
        });
}

}  // namespace game
