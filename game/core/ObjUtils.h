#pragma once
// Whether an object reference is empty or its engine object destroyed. Code that resumes after
// a wait tests its handles with it before it touches them.

#include <memory>

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace game {

class ObjUtils {
public:
    // A raw pointer is only safe within the frame it was taken in.
    static bool IsNullOrDestroyed(const engine::Object* obj) { return obj == nullptr || !obj->IsAlive(); }
    template <class T>
    static bool IsNullOrDestroyed(const engine::Ref<T>& ref) {
        return !ref;
    }
    // Assets are never destroyed while held.
    template <class T>
    static bool IsNullOrDestroyed(const std::shared_ptr<T>& asset) {
        return asset == nullptr;
    }
};

}  // namespace game
