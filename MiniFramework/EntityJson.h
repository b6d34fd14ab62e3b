#pragma once
// Field visitors shared by the node kinds: each kind lists its keys once, in document order, and the
// same list writes and reads them.
#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/data/JsonCodec.h"

namespace MiniFramework {

class EntityJson {
public:
    class Writer {
    public:
        explicit Writer(nlohmann::ordered_json& json) : json_(json) {}
        template <class T>
        void operator()(const char* key, const T& value) {
            engine::JsonCodec<T>::Write(json_[key], value);
        }
        void operator()(const char* key, const engine::Vector3& value);

    private:
        nlohmann::ordered_json& json_;
    };

    // Stops at the first key of the wrong type; a missing key leaves the field as it is.
    class Reader {
    public:
        Reader(const nlohmann::ordered_json& json, engine::JsonError& error) : json_(json), error_(error) {}
        template <class T>
        void operator()(const char* key, T& value) {
            if (ok_) ok_ = engine::detail::JsonReadMember(json_, key, value, error_);
        }
        void operator()(const char* key, engine::Vector3& value);
        bool Ok() const { return ok_; }

    private:
        const nlohmann::ordered_json& json_;
        engine::JsonError& error_;
        bool ok_ = true;
    };
};

}  // namespace MiniFramework
