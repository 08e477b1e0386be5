#pragma once
// Base of everything that lives in the scene (objects and components). Each carries a small
// shared life record so that weak handles (Ref<T>) can tell, without touching the object,
// whether it has been destroyed. A copy gets a fresh identity, never the original's.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>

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

// dynamic_cast<T*> of a scene object, remembered per concrete type. Whether the cast succeeds,
// and by how much it moves the pointer, depends only on the most-derived type of the object, so
// after the first cast of a type the answer is a table lookup. The lookups by component kind
// (GetComponent, the interface walks) fail for most components, and a failing dynamic_cast
// walks the whole class tree comparing type names. Two types that share a slot take turns.
template <class T, class From>
T* ObjectCast(From* from) {
    static_assert(std::is_base_of_v<Object, From> && !std::is_const_v<From>);
    if constexpr (std::is_base_of_v<T, From>) {
        return from;
    } else {
        if (!from) return nullptr;
        constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
        struct Slot {
            const std::type_info* type = nullptr;
            std::ptrdiff_t offset = kNone;
        };
        thread_local std::array<Slot, 128> slots;
        const std::type_info* type = &typeid(*from);
        Slot& slot = slots[(reinterpret_cast<std::uintptr_t>(type) >> 4) % slots.size()];
        if (slot.type != type) {
            T* cast = dynamic_cast<T*>(from);
            slot.type = type;
            slot.offset = cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(from) : kNone;
        }
        if (slot.offset == kNone) return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<char*>(from) + slot.offset);
    }
}

}  // namespace engine
