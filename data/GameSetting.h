/*
 * The setters share one name and are told apart by the value's type; the getters carry the type in
 * their names, since a return type cannot choose an overload.
 */
#pragma once
// Named settings in the preference store; every write is saved at once.
#include <cstdint>
#include <string>

class GameSetting {
public:
    GameSetting() = delete;

    static void SetConfig(const std::string& name, const std::string& value);
    // Builds a std::string from the literal, so value must not be null.
    static void SetConfig(const std::string& name, const char* value) { SetConfig(name, std::string(value)); }
    static void SetConfig(const std::string& name, int32_t value);
    // A double fits this form and the int32_t one equally well and does not compile: write 0.5f.
    static void SetConfig(const std::string& name, float value);

    static std::string GetConfig(const std::string& name, const std::string& defaultValue);
    static int32_t GetConfig_Int(const std::string& name, int32_t defaultValue);
    static float GetConfig_Float(const std::string& name, float defaultValue);
};
