#pragma once
// Where the preference store keeps its values beyond its in-memory copy.
#include <string>
#include <variant>

namespace engine {

// A stored value keeps its type: reading it as another type gives the caller's default.
using PrefValue = std::variant<int, float, std::string>;

class PrefsBackend {
public:
    virtual ~PrefsBackend() = default;

    // Each change is durable once the call returns true; after a false, LastError() says why. The caller
    // reports failures: a store that is tried again and again must not log each try.
    virtual bool Write(const std::string& key, const PrefValue& value) = 0;
    virtual bool Erase(const std::string& key) = 0;
    virtual bool EraseAll() = 0;
    // Makes everything written so far safe against more than a process kill (a power cut, say).
    virtual bool Flush() = 0;
    virtual std::string LastError() const = 0;
    // Whether a change waits a moment for a store another process holds. A store that already refuses
    // is tried again without waiting, so that the game does not stall on each try.
    virtual void SetPatient(bool patient) = 0;
};

}  // namespace engine
