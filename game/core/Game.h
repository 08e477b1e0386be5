#pragma once
// The scene-component switch: knows the object-template address of each scene component
// type, builds the requested component from its template under its own object, replaces the
// current one (the new one exists before the old one goes) and switches pointer hits on world
// objects on while a component that asks for them is current.

#include <functional>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Task.h"
#include "engine/scene/Ref.h"
#include "game/core/GameComponent.h"
#include "game/core/MonoSingleton.h"

namespace game {

class Game : public MonoSingleton<Game> {
public:
    // The current scene component, or none.
    engine::Ref<GameComponent> obj;
    // Component type → object-template address.
    std::unordered_map<std::type_index, std::string> typePaths;

    // Sets the address of T, replacing an earlier one.
    template <class T>
        requires std::derived_from<T, GameComponent>
    void Register(std::string prefabPath) {
        typePaths[typeid(T)] = std::move(prefabPath);
    }

    // The address registered for T; throws std::logic_error for a type never registered.
    template <class T>
    const std::string& GetPrefabPath() const {
        return PrefabPathOf(typeid(T));
    }

    // The current component if it is a T, else null.
    template <class T>
    T* Get() const {
        return dynamic_cast<T*>(obj.Get());
    }

    // Makes a new T the current component. Fails before anything changes for an unregistered
    // type, a template that does not load or one without a T; the current one then stays.
    template <class T>
        requires std::derived_from<T, GameComponent>
    engine::Task<void> Open() {
        return OpenType(typeid(T), [](engine::GameObject& copy) -> GameComponent* { return copy.GetComponent<T>(); });
    }

    // Removes the current component, if any.
    void Close();

protected:
    void Init() override {}

private:
    const std::string& PrefabPathOf(std::type_index type) const;
    engine::Task<void> OpenType(std::type_index type, std::function<GameComponent*(engine::GameObject&)> pick);
    static void SetWorldPointerHits(bool enabled);
};

}  // namespace game
