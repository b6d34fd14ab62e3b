#include "base/TypeNameOf.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>

std::string BareTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Template arguments may hold "::" of their own, so cut them off before looking for the namespace.
    if (size_t angle = name.find('<'); angle != std::string::npos) name.erase(angle);
    if (size_t colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
    return name;
}
