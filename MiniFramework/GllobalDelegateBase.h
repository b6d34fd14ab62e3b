#pragma once
// The untyped face of a bus callback: what registration and removal need, whatever the arity.
#include <initializer_list>
#include <string>
#include <typeinfo>

#include "MiniFramework/OwnerKey.h"

namespace MiniFramework {

class GllobalDelegateBase {
public:
    virtual ~GllobalDelegateBase() = default;

    const OwnerKey& Owner() const { return owner_; }
    // False when no handler was given.
    virtual bool HasHandler() const = 0;
    // The parameter types, for the log line of a payload that does not fit.
    virtual std::string Signature() const = 0;

    // "(int, bool)" for the given parameter types.
    static std::string DescribeTypes(std::initializer_list<const std::type_info*> types);

protected:
    GllobalDelegateBase() = default;
    explicit GllobalDelegateBase(OwnerKey owner) : owner_(owner) {}

private:
    OwnerKey owner_;
};

}  // namespace MiniFramework
