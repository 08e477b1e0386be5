/*
 * Names a new singleton's object and finds or makes the root it hangs under.
 */
#include "game/core/MonoSingleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace game::detail {

std::string ShortTypeName(std::type_index type) {
    int status = 0;
    // The demangled buffer comes from malloc, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Template arguments may hold "::" too; the class's own name follows the last "::" before them.
    const auto open = name.find('<');
    // Searching backwards from the bracket turns "game::Pool<game::Item>" into "Pool<game::Item>".
    const auto cut = name.rfind("::", open == std::string::npos ? std::string::npos : open);
    return cut == std::string::npos ? name : name.substr(cut + 2);
}

engine::GameObject& BootObject() {
    auto& scene = engine::Scene::Current();
    const std::string name(kBootObjectName);
    // Only root objects are compared, so the boot object must stay at the top level.
    for (auto* root : scene.Roots())
        if (root->Name() == name) return *root;
    auto& boot = scene.CreateObject(name);
    scene.KeepAcrossLoads(boot);
    return boot;
}

}  // namespace game::detail
