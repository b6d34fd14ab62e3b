#pragma once
// Where the preference store keeps its values beyond its in-memory copy.
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine {

// A stored value keeps its type: reading it as another type gives the caller's default.
using PrefValue = std::variant<int, float, std::string>;
using PrefValues = std::unordered_map<std::string, PrefValue>;

// One change of the store.
struct PrefChange {
    enum class Kind { Write, Erase, EraseAll };
    Kind kind = Kind::Write;
    std::string key;
    PrefValue value;
};

class PrefsBackend {
public:
    virtual ~PrefsBackend() = default;

    // Makes the changes, in order, durable together: all of them once the call returns true, none of them
    // after a false (what was stored before stays as it was), and LastError() says why. The caller reports
    // failures: a store that is tried again and again must not log each try.
    virtual bool Apply(const std::vector<PrefChange>& changes) = 0;
    // Makes everything written so far safe against more than a process kill (a power cut, say).
    virtual bool Flush() = 0;
    virtual std::string LastError() const = 0;
    // Whether a change waits a moment for a store another process holds. A store that already refuses
    // is tried again without waiting, so that the game does not stall on each try.
    virtual void SetPatient(bool patient) = 0;
};

}  // namespace engine
