#pragma once
// Ref<T>: a weak handle to a scene object or component. It tests false once its target is
// destroyed, so code that resumes after an await checks its refs instead of keeping raw
// pointers across frames. Dereferencing a dead ref throws std::logic_error.

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <type_traits>

#include "engine/scene/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : life(target ? target->Life() : nullptr), ptr(target) {}
    Ref(T& target) : life(target.Life()), ptr(&target) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The target, or null once it is destroyed.
    T* Get() const { return life && life->alive ? ptr : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    void Reset() {
        life.reset();
        ptr = nullptr;
    }
    // Identity of the target, alive or not.
    const void* Target() const { return ptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    T& Checked() const {
        T* target = Get();
        if (!target) throw std::logic_error("use of a destroyed scene object");
        return *target;
    }
    std::shared_ptr<detail::ObjectLife> life;
    T* ptr = nullptr;
};

}  // namespace engine
