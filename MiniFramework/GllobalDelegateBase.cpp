/*
 * Turns type infos into a readable parameter list such as "(int, bool)", keeping a type's raw name
 * when it cannot be demangled.
 */
#include "MiniFramework/GllobalDelegateBase.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace MiniFramework {

std::string GllobalDelegateBase::DescribeTypes(std::initializer_list<const std::type_info*> types) {
    std::string text = "(";
    for (const std::type_info* type : types) {
        if (text.size() > 1) text += ", ";
        int status = 0;
        // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter.
        std::unique_ptr<char, void (*)(void*)> name(
            abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), std::free);
        text += status == 0 && name ? name.get() : type->name();
    }
    return text + ")";
}

}  // namespace MiniFramework
