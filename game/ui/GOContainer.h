#pragma once
// Shows one object template, loaded by address, as its only content. A request for the
// address already shown does nothing; of overlapping requests the latest wins (an earlier
// one that arrives later is dropped); a second request for the address being loaded adds no
// load. A load that fails ends its task with the error and leaves the container ready for
// another request, the same address included.

#include <string>

#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class GOContainer : public engine::Component {
public:
    GOContainer() = default;
    // A copy shows nothing and loads nothing.
    GOContainer(const GOContainer& other) : engine::Component(other) {}

    engine::Ref<engine::GameObject> containedObject;
    std::string loadingPath;
    std::string loadedPath;

    bool IsLoading() const { return isLoading; }
    engine::Task<void> LoadInstance(std::string path);

private:
    static engine::Task<void> Load(engine::Ref<GOContainer> self, std::string path);
    bool isLoading = false;
};

}  // namespace game
