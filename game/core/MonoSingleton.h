#pragma once
// Scene-object singletons: a component that lives on a scene object kept across scene loads.
// The managers that need the frame loop or a place in the scene (timers, procedures, pools,
// audio, the scene-component switch ...) are such singletons. Main thread only.
//
// Instance() finds or creates the one component: a copy already awake in the scene is
// taken; otherwise a new object named after the class is made under "BootObj" (created on
// demand and kept across loads). A second copy that wakes later destroys its own object. When
// the object of the stored instance is destroyed the instance is cleared, and the next read
// finds or creates a new one.
//
// A derived class that overrides Awake or OnDestroy calls the base first.

#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

#include "engine/core/ProcessReset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

namespace game {

namespace detail {
inline constexpr std::string_view kBootObjectName = "BootObj";
// The class name of `type` without its namespaces ("game::TimerManager" → "TimerManager").
std::string ShortTypeName(std::type_index type);
// The "BootObj" object of the live scene, made and kept across loads when missing.
engine::GameObject& BootObject();
}  // namespace detail

template <class T>
class MonoSingleton : public engine::Component {
public:
    static constexpr std::string_view BOOT_OBJECT_NAME = detail::kBootObjectName;

    // After the first read: a test of the stored handle and a return.
    static T& Instance() {
        if (T* existing = _instance.Get()) return *existing;
        return FindOrCreate();
    }

    // An instance is stored and its object is not destroyed.
    static bool HasInstance() { return _instance.Get() != nullptr; }

    // Destroys the stored instance's object, if any, and clears the stored instance.
    static void DestroyInstance() {
        T* existing = _instance.Get();
        _instance.Reset();
        if (existing) engine::Destroy(&existing->GetGameObject());
    }
    static void ClearDestroy() { DestroyInstance(); }

    // Clears the stored instance and destroys this component's object.
    virtual void DestroySelf() {
        _instance.Reset();
        engine::Destroy(&GetGameObject());
    }

protected:
    MonoSingleton() = default;
    MonoSingleton(const MonoSingleton& other) : engine::Component(other) {}

    // Runs when the component wakes, for every copy (also one about to destroy itself).
    virtual void Init() {}

    void Awake() override {
        T* stored = _instance.Get();
        if (stored && &stored->GetGameObject() != &GetGameObject()) {
            // A second copy: it goes at the end of this frame.
            engine::Destroy(&GetGameObject());
        } else if (!stored) {
            Store(static_cast<T*>(this));
        }
        if (auto* scene = GetScene()) scene->KeepAcrossLoads(GetGameObject());
        Init();
    }

    void OnDestroy() override {
        if (T* stored = _instance.Get(); stored && &stored->GetGameObject() == &GetGameObject()) _instance.Reset();
    }

private:
    static void Store(T* instance) {
        if (!resetId) resetId = engine::RegisterProcessReset([] { ResetForProcess(); });
        _instance = engine::Ref<T>(instance);
    }

    static void ResetForProcess() {
        engine::UnregisterProcessReset(resetId);
        resetId = 0;
        _instance.Reset();
    }

    static T& FindOrCreate() {
        auto& scene = engine::Scene::Current();
        if (T* found = scene.FindObjectOfType<T>()) {
            Store(found);
            return *found;
        }
        auto& object = scene.CreateObject(detail::ShortTypeName(typeid(T)));
        T& made = object.AddComponent<T>();
        Store(&made);  // its wake stored it already, unless a copy woke meanwhile
        object.SetParent(&detail::BootObject(), true);
        return made;
    }

    static inline engine::Ref<T> _instance;
    static inline int resetId = 0;
};

}  // namespace game
