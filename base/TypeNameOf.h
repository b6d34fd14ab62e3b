#pragma once
// The bare class name of a type ("AssetBundleManager", not "ns::AssetBundleManager<...>"): singletons
// name their scene objects after it and self-loading assets their resources.
#include <string>
#include <typeinfo>

std::string BareTypeName(const std::type_info& type);

template <class T>
std::string TypeNameOf() {
    return BareTypeName(typeid(T));
}
