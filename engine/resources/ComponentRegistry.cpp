/*
 * Keeps one program-wide table of component types, looked up by name or by the exact C++ type of a
 * live component. Add fills both maps together, and a lookup by type goes through the type's name
 * to the single stored entry. The first registration of a name wins; a later one with that name
 * changes nothing.
 */
#include "engine/resources/ComponentRegistry.h"

#include <algorithm>
#include <map>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Debug.h"

namespace engine {

namespace {
// Function-local, so that registrations made from static initialisers find it built.
struct Registry {
    std::map<std::string, ComponentRegistry::Entry> byName;
    std::unordered_map<std::type_index, std::string> nameOfType;
};
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}
}  // namespace

void ComponentRegistry::Add(Entry entry) {
    Registry& r = TheRegistry();
    auto it = r.byName.find(entry.name);
    if (it != r.byName.end()) {
        if (it->second.type != entry.type)
            Debug::LogError("ComponentRegistry: '" + entry.name + "' is already the name of another type; " +
                            "the first registration stays");
        return;
    }
    // A type registered under two names is found by either, but FindFor keeps answering with the
    // first, because emplace leaves an existing key alone.
    r.nameOfType.emplace(entry.type, entry.name);
    std::string name = entry.name;
    r.byName.emplace(std::move(name), std::move(entry));
}

const ComponentRegistry::Entry* ComponentRegistry::Find(const std::string& name) {
    Registry& r = TheRegistry();
    auto it = r.byName.find(name);
    // The pointer stays good while more types are added, since map nodes do not move.
    return it == r.byName.end() ? nullptr : &it->second;
}

const ComponentRegistry::Entry* ComponentRegistry::FindFor(const Component& component) {
    Registry& r = TheRegistry();
    auto it = r.nameOfType.find(std::type_index(typeid(component)));
    // By exact type: a subclass that kept its base's name is not copied as the base.
    return it == r.nameOfType.end() ? nullptr : Find(it->second);
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [name, e] : TheRegistry().byName) out.push_back(name);
    return out;
}

}  // namespace engine
