#pragma once
// Base of scene components of which one instance lives for the whole run, parked under the persistent
// root "Boot". Subclasses that override Awake or OnDestroy call this class's version first.
#include <string>

#include "base/TypeNameOf.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

template <class T>
class ComponentSingleton : public engine::MonoBehaviour {
public:
    // The live instance, found in the loaded scenes or made under "Boot"; null once any instance of T
    // has been destroyed.
    static T* Instance();
    // Calling it through Instance() is how a caller makes the instance exist.
    void Startup() {}
    void DestroySelf();

    // A new engine run in the same process (tests) starts without instance and without the quit flag.
    static void ResetStatics() {
        mInstance.Reset();
        applicationIsQuitting = false;
        parent.Reset();
    }

protected:
    void Awake() override;
    virtual void Init() {}
    virtual void Dispose() {}
    void OnDestroy() override { applicationIsQuitting = true; }

    static inline engine::Ref<T> mInstance;
    static inline bool applicationIsQuitting = false;
    static inline engine::Ref<engine::GameObject> parent;
};

template <class T>
T* ComponentSingleton<T>::Instance() {
    if (T* live = mInstance.Get()) return live;
    if (applicationIsQuitting) return nullptr;
    if (T* placed = engine::FindObjectOfType<T>()) {
        mInstance = placed;
        return placed;
    }
    engine::GameObject* go = engine::GameObject::New(TypeNameOf<T>());
    T* made = go->AddComponent<T>();
    mInstance = made;
    if (!parent) {
        engine::GameObject* boot = engine::GameObject::Find("Boot");
        parent = boot ? boot : engine::GameObject::New("Boot");
    }
    engine::Object::DontDestroyOnLoad(parent.Get());
    go->transform()->SetParent(parent->transform());
    return made;
}

template <class T>
void ComponentSingleton<T>::DestroySelf() {
    Dispose();
    mInstance.Reset();
    // The object only goes at the end of the frame; until then a search would find it again.
    applicationIsQuitting = true;
    engine::Object::Destroy(gameObject());
}

template <class T>
void ComponentSingleton<T>::Awake() {
    T* self = static_cast<T*>(this);
    if (!mInstance) {
        mInstance = self;
    } else if (mInstance.Get() != self) {
        engine::Transform* up = transform()->Parent();
        int siblings = up ? up->ChildCount() : 0;
        engine::Debug::LogWarning("Destroy unused instances of " + TypeNameOf<T>() + "   Boot has/have " +
                                  std::to_string(siblings) + " child(ren)");
        engine::Object::Destroy(gameObject());
    }
    if (engine::Transform* up = transform()->Parent()) engine::Object::DontDestroyOnLoad(up->gameObject());
    Init();
}
