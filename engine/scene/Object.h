#pragma once
// Base of everything that lives in the scene (objects and components). Each carries a small
// shared life record so that weak handles (Ref<T>) can tell, without touching the object,
// whether it has been destroyed. A copy gets a fresh identity, never the original's.

#include <memory>

namespace engine {

class Scene;

namespace detail {
struct ObjectLife {
    bool alive = true;
};
}  // namespace detail

class Object {
public:
    Object() : life(std::make_shared<detail::ObjectLife>()) {}
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { life->alive = false; }

    // False once the object has been destroyed (Destroy at the end of its frame, or
    // DestroyImmediate).
    bool IsAlive() const { return life->alive; }
    const std::shared_ptr<detail::ObjectLife>& Life() const { return life; }

private:
    friend class Scene;
    void MarkDestroyed() { life->alive = false; }

    std::shared_ptr<detail::ObjectLife> life;
};

}  // namespace engine
