#pragma once
// Component types by name, so that templates and scene files can make them and read their fields.
//
//     class Mover : public MonoBehaviour {
//         ENGINE_COMPONENT(Mover)
//     public:
//         float speed = 1;
//         Ref<Transform> target;
//         void Fields(FieldVisitor& f) { f.Field("speed", speed); f.Field("target", target); }
//     };
//     ComponentRegistry::Register<Mover>();
//
// Registrations are program knowledge: they outlive Engine::Shutdown, and registering again is harmless.
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/resources/FieldVisitor.h"

// Gives a component class its registered type name: Component::TypeName() and a static StaticTypeName().
// Members declared after it are public.
#define ENGINE_COMPONENT(Name)              \
public:                                     \
    static const char* StaticTypeName() {   \
        return #Name;                       \
    }                                       \
    const char* TypeName() const override { \
        return #Name;                       \
    }

namespace engine {

class ComponentRegistry {
public:
    struct Entry {
        std::string name;
        std::type_index type = std::type_index(typeid(void));
        bool isTransform = false;
        std::function<std::unique_ptr<Component>()> make;
        // Reads or writes the component's fields; empty for a type without a Fields function.
        std::function<void(Component&, FieldVisitor&)> fields;
    };

    template <class T>
    requires std::derived_from<T, Component> && std::default_initializable<T> && requires {
        T::StaticTypeName();
    }
    static void Register() { Register<T>(T::StaticTypeName()); }
    // For a type that names itself some other way; its TypeName() should give the same name.
    template <class T>
    requires std::derived_from<T, Component> && std::default_initializable<T>
    static void Register(const std::string& name) {
        static_assert(!std::derived_from<T, Transform>, "use RegisterTransform for transform kinds");
        Add(MakeEntry<T>(name, false));
    }

    // A kind of transform (a rect transform): "transform": {"type": name, ...} gives an object this kind.
    template <class T>
    requires std::derived_from<T, Transform> && std::default_initializable<T> && requires {
        T::StaticTypeName();
    }
    static void RegisterTransform() { Add(MakeEntry<T>(T::StaticTypeName(), true)); }

    static const Entry* Find(const std::string& name);
    // The entry of a live component's exact type.
    static const Entry* FindFor(const Component& component);
    static bool IsRegistered(const std::string& name) { return Find(name) != nullptr; }
    static std::vector<std::string> Names();

private:
    template <class T>
    static Entry MakeEntry(const std::string& name, bool isTransform) {
        Entry e;
        e.name = name;
        e.type = std::type_index(typeid(T));
        e.isTransform = isTransform;
        e.make = [] {
            auto c = std::make_unique<T>();
            NoteHooks(c.get());
            return std::unique_ptr<Component>(std::move(c));
        };
        if constexpr (HasFields<T>)
            e.fields = [](Component& c, FieldVisitor& f) { static_cast<T&>(c).Fields(f); };
        return e;
    }
    static void Add(Entry entry);
};

}  // namespace engine
