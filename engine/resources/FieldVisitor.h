#pragma once
// One walk over a component's serialised fields that both reads and writes them:
//
//     void Fields(FieldVisitor& f) {
//         f.Field("speed", speed);
//         f.Field("target", target);     // Ref<Transform>: {"ref": "Panel/Target"}
//         f.Field("icon", icon);         // std::shared_ptr<Texture>: {"asset": "UI/Texture/icon"}
//     }
//
// Reading: a field absent from the data keeps its value; a field of the wrong type is logged and keeps
// its value; fields the component does not ask for are ignored.
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

using FieldJson = nlohmann::ordered_json;

// How references and assets are written and found. A template's builder finds references by path below
// its root; a copy of live objects writes instance ids and keeps assets in memory.
class FieldLinker {
public:
    virtual ~FieldLinker() = default;
    // The object (GameObject or Component) a reference names. False with `error` set when it names
    // nothing that can be found; true with null for a reference that reads null.
    virtual bool ResolveRef(const FieldJson& value, Object*& out, std::string& error);
    virtual FieldJson WriteRef(Object* target);
    // By default {"asset": path} through Resources.
    virtual std::shared_ptr<void> ResolveAsset(const FieldJson& value, std::type_index type,
                                               std::string& error);
    virtual FieldJson WriteAsset(const std::shared_ptr<void>& asset, std::type_index type);
};

class FieldVisitor;

template <class T>
concept HasFields = requires(T& t, FieldVisitor& f) {
    t.Fields(f);
};

namespace fielddetail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
    using Element = T;
};

// What a reference of type Ref<T> takes from the object it names: the object itself, or its first
// component of type T.
template <class T>
T* RefTarget(Object* o) {
    if constexpr (std::is_same_v<T, GameObject>) {
        if (auto* go = dynamic_cast<GameObject*>(o)) return go;
        if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
        return nullptr;
    } else {
        if (auto* t = dynamic_cast<T*>(o)) return t;
        if (auto* go = dynamic_cast<GameObject*>(o)) return go->GetComponent<T>();
        return nullptr;
    }
}

std::string Describe(const FieldJson& v);
bool ReadFloat(const FieldJson& v, double& out, std::string& error);
bool ReadInteger(const FieldJson& v, int64_t& out, std::string& error);
bool ReadFloats(const FieldJson& v, size_t minCount, size_t maxCount, float* out, std::string& error);
FieldJson Floats(std::initializer_list<float> values);
}  // namespace fielddetail

class FieldVisitor {
public:
    // Reads fields out of `node` (a JSON object); `where` names the owner in error messages.
    static FieldVisitor Reader(const FieldJson& node, FieldLinker* linker, std::string where);
    // Writes fields into `node`, which becomes a JSON object.
    static FieldVisitor Writer(FieldJson& node, FieldLinker* linker, std::string where);

    bool IsReading() const { return in_ != nullptr; }
    bool IsWriting() const { return out_ != nullptr; }
    FieldLinker* Linker() const { return linker_; }
    const std::string& Where() const { return where_; }
    // Wrong-typed fields met so far by this visitor and the visitors of its nested records.
    int ErrorCount() const { return *errors_; }

    template <class T>
    void Field(const char* name, T& value) {
        if (out_) {
            (*out_)[name] = WriteValue(value);
            return;
        }
        if (!in_ || !in_->is_object()) return;
        auto it = in_->find(name);
        if (it == in_->end()) return;
        if constexpr (HasFields<T>) {
            // Members of a nested record are read one by one, each keeping its value on error.
            if (!it->is_object()) {
                Report(name, "expected an object, got " + fielddetail::Describe(*it));
                return;
            }
            FieldVisitor nested = Nested(*it, name);
            value.Fields(nested);
        } else {
            std::string error;
            current_ = name;
            T scratch = value;
            if (ReadValue(*it, scratch, error))
                value = std::move(scratch);
            else
                Report(name, error);
        }
    }

private:
    FieldVisitor(const FieldJson* in, FieldJson* out, FieldLinker* linker, std::string where,
                 std::shared_ptr<int> errors, std::string prefix);
    FieldVisitor Nested(const FieldJson& node, const std::string& name) const;
    void Report(const std::string& name, const std::string& error);
    std::shared_ptr<void> LoadAsset(const FieldJson& v, std::type_index type, std::string& error);
    FieldJson SaveAsset(const std::shared_ptr<void>& asset, std::type_index type);
    bool Resolve(const FieldJson& v, Object*& out, std::string& error);
    FieldJson SaveRef(Object* target);

    template <class T>
    bool ReadValue(const FieldJson& v, T& out, std::string& error) {
        using namespace fielddetail;
        if constexpr (std::is_same_v<T, bool>) {
            if (!v.is_boolean()) return error = "expected true or false, got " + Describe(v), false;
            out = v.get<bool>();
            return true;
        } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
            using Int = std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>;
            using I = typename Int::type;
            int64_t n = 0;
            if (!ReadInteger(v, n, error)) return false;
            if constexpr (!std::is_same_v<I, int64_t>) {
                if (n < static_cast<int64_t>(std::numeric_limits<I>::min()) ||
                    (n > 0 &&
                     static_cast<uint64_t>(n) > static_cast<uint64_t>(std::numeric_limits<I>::max())))
                    return error = "the number " + Describe(v) + " is out of range", false;
            }
            out = static_cast<T>(n);
            return true;
        } else if constexpr (std::is_floating_point_v<T>) {
            double d = 0;
            if (!ReadFloat(v, d, error)) return false;
            out = static_cast<T>(d);
            return true;
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!v.is_string()) return error = "expected text, got " + Describe(v), false;
            out = v.get<std::string>();
            return true;
        } else if constexpr (std::is_same_v<T, Vector2>) {
            return ReadFloats(v, 2, 2, &out.x, error);
        } else if constexpr (std::is_same_v<T, Vector3>) {
            return ReadFloats(v, 3, 3, &out.x, error);
        } else if constexpr (std::is_same_v<T, Vector4>) {
            return ReadFloats(v, 4, 4, &out.x, error);
        } else if constexpr (std::is_same_v<T, Quaternion>) {
            Vector3 e;
            if (!ReadFloats(v, 3, 3, &e.x, error)) return false;
            out = Quaternion::Euler(e);
            return true;
        } else if constexpr (std::is_same_v<T, Color>) {
            Color c;
            if (!ReadFloats(v, 3, 4, &c.r, error)) return false;
            out = c;
            return true;
        } else if constexpr (std::is_same_v<T, Rect>) {
            return ReadFloats(v, 4, 4, &out.x, error);
        } else if constexpr (IsRef<T>::value) {
            using Target = typename IsRef<T>::Target;
            if (v.is_null()) return out = nullptr, true;
            Object* o = nullptr;
            if (!Resolve(v, o, error)) return false;
            if (!o) return out = nullptr, true;
            Target* t = RefTarget<Target>(o);
            if (!t) return error = "the object it names has no component of the field's type", false;
            out = Ref<Target>(t);
            return true;
        } else if constexpr (IsSharedPtr<T>::value) {
            using Element = typename IsSharedPtr<T>::Element;
            if (v.is_null()) return out = nullptr, true;
            std::shared_ptr<void> asset = LoadAsset(v, std::type_index(typeid(Element)), error);
            if (!asset) return false;
            out = std::static_pointer_cast<Element>(asset);
            return true;
        } else if constexpr (IsVector<T>::value) {
            using Element = typename IsVector<T>::Element;
            if (!v.is_array()) return error = "expected a list, got " + Describe(v), false;
            T items;
            items.reserve(v.size());
            for (size_t i = 0; i < v.size(); ++i) {
                Element e{};
                if constexpr (HasFields<Element>) {
                    if (!v[i].is_object())
                        return error = "item " + std::to_string(i) + ": expected an object", false;
                    FieldVisitor nested = Nested(v[i], current_ + "[" + std::to_string(i) + "]");
                    e.Fields(nested);
                } else if (!ReadValue(v[i], e, error)) {
                    error = "item " + std::to_string(i) + ": " + error;
                    return false;
                }
                items.push_back(std::move(e));
            }
            out = std::move(items);
            return true;
        } else {
            static_assert(sizeof(T) == 0, "FieldVisitor cannot read or write this field type");
        }
    }

    template <class T>
    FieldJson WriteValue(const T& value) {
        using namespace fielddetail;
        if constexpr (HasFields<T>) {
            FieldJson node = FieldJson::object();
            FieldVisitor nested(nullptr, &node, linker_, where_, errors_, prefix_);
            // Writing only reads the members; Fields is one function for both ways, so it is not const.
            const_cast<T&>(value).Fields(nested);
            return node;
        } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
            return FieldJson(value);
        } else if constexpr (std::is_enum_v<T>) {
            return FieldJson(static_cast<std::underlying_type_t<T>>(value));
        } else if constexpr (std::is_arithmetic_v<T>) {
            return FieldJson(value);
        } else if constexpr (std::is_same_v<T, Vector2>) {
            return Floats({value.x, value.y});
        } else if constexpr (std::is_same_v<T, Vector3>) {
            return Floats({value.x, value.y, value.z});
        } else if constexpr (std::is_same_v<T, Vector4>) {
            return Floats({value.x, value.y, value.z, value.w});
        } else if constexpr (std::is_same_v<T, Quaternion>) {
            Vector3 e = value.EulerAngles();
            return Floats({e.x, e.y, e.z});
        } else if constexpr (std::is_same_v<T, Color>) {
            return Floats({value.r, value.g, value.b, value.a});
        } else if constexpr (std::is_same_v<T, Rect>) {
            return Floats({value.x, value.y, value.width, value.height});
        } else if constexpr (IsRef<T>::value) {
            using Target = typename IsRef<T>::Target;
            Target* t = value.Get();
            return t ? SaveRef(static_cast<Object*>(t)) : FieldJson(nullptr);
        } else if constexpr (IsSharedPtr<T>::value) {
            using Element = typename IsSharedPtr<T>::Element;
            return value ? SaveAsset(value, std::type_index(typeid(Element))) : FieldJson(nullptr);
        } else if constexpr (IsVector<T>::value) {
            using Element = typename IsVector<T>::Element;
            FieldJson list = FieldJson::array();
            for (const auto& e : value) {
                const Element& item = e;
                list.push_back(WriteValue(item));
            }
            return list;
        } else {
            static_assert(sizeof(T) == 0, "FieldVisitor cannot read or write this field type");
        }
    }

    const FieldJson* in_ = nullptr;
    FieldJson* out_ = nullptr;
    FieldLinker* linker_ = nullptr;
    std::string where_;
    std::shared_ptr<int> errors_;
    std::string prefix_;   // the path of a nested record's field, for messages
    std::string current_;  // the field being read, for messages about the items of a list
};

}  // namespace engine
