#pragma once
// Records to bytes and back in a small tagged binary form of our own: a header, the record's registered
// type name, then its members as typed values with their names (see SimpleBinarySerializer.cpp).
//
//     struct Save { int coins = 0; };
//     ENGINE_JSON_RECORD(Save, coins)
//     SimpleBinarySerializer::Register<Save>("Save");
//
// Only registered record types are written or restored: bytes naming any other type are refused.
#include <cstdint>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/data/Json.h"

class SimpleBinarySerializer {
public:
    // False (logged) when the name is empty or already taken by another type; registering the same type
    // under the same name again is fine.
    template <engine::JsonRecord T>
    static bool Register(const std::string& typeName) {
        return RegisterType(std::type_index(typeid(T)), typeName);
    }

    // False (logged, `bytes` empty) when T is not registered.
    template <class T>
    static bool SerializeToBytes(const T& content, std::vector<uint8_t>& bytes) {
        bytes.clear();
        const std::string* name = NameOf(std::type_index(typeid(T)));
        if (!name) {
            LogFailure("SerializeToBytes", "the type is not registered");
            return false;
        }
        try {
            Encode(*name, engine::Json::ToValue(content), bytes);
            return true;
        } catch (const std::exception& e) {
            bytes.clear();
            LogFailure("SerializeToBytes", e.what());
            return false;
        }
    }

    // Creates the file's folder when missing and replaces the file.
    template <class T>
    static bool WriteToFileByte(const T& json, const std::string& fileName) {
        std::vector<uint8_t> bytes;
        if (!SerializeToBytes(json, bytes)) return false;
        return WriteBytes(fileName, bytes);
    }

    // The record when the bytes hold a registered type that is T; nullopt otherwise. Failures are logged
    // only when `logError` is set; bytes holding another registered type are not a failure.
    template <class T>
    static std::optional<T> FromBytes(std::span<const uint8_t> bytes, bool logError) {
        if (bytes.empty()) return std::nullopt;
        std::string typeName;
        nlohmann::ordered_json value;
        std::string error;
        if (!Decode(bytes, typeName, value, error)) {
            if (logError) LogFailure("FromBytes", error);
            return std::nullopt;
        }
        std::optional<std::type_index> type = TypeOf(typeName);
        if (!type) {
            if (logError) LogFailure("FromBytes", "'" + typeName + "' is not a registered type");
            return std::nullopt;
        }
        if (*type != std::type_index(typeid(T))) return std::nullopt;
        T record{};
        engine::JsonError jsonError;
        if (!engine::JsonCodec<T>::Read(value, record, jsonError)) {
            if (logError) LogFailure("FromBytes", typeName + jsonError.path + ": " + jsonError.message);
            return std::nullopt;
        }
        return record;
    }

    // Nullopt for an empty name or a missing file; a failed read is logged whatever `logError` says.
    template <class T>
    static std::optional<T> ReadFromFileByte(const std::string& fileName, bool logError) {
        std::optional<std::vector<uint8_t>> bytes = ReadBytes(fileName);
        if (!bytes) return std::nullopt;
        return FromBytes<T>(*bytes, logError);
    }

private:
    static bool RegisterType(std::type_index type, const std::string& typeName);
    static const std::string* NameOf(std::type_index type);
    static std::optional<std::type_index> TypeOf(const std::string& typeName);
    // Throws std::invalid_argument for values the form cannot hold.
    static void Encode(const std::string& typeName, const nlohmann::ordered_json& value,
                       std::vector<uint8_t>& out);
    static bool Decode(std::span<const uint8_t> bytes, std::string& typeName, nlohmann::ordered_json& value,
                       std::string& error);
    static bool WriteBytes(const std::string& fileName, const std::vector<uint8_t>& bytes);
    static std::optional<std::vector<uint8_t>> ReadBytes(const std::string& fileName);
    static void LogFailure(const char* operation, const std::string& message);
};
