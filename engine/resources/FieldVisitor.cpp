/*
 * Checks JSON values and turns them into plain numbers, and carries references and assets between
 * fields and JSON. The visitor's templates call the Read functions, which return false with an
 * error text on a mismatch; Report then logs that text under the field's path and counts it.
 * References and assets go through the visitor's linker, or through a plain default one when it
 * has none. Visitors made for nested records share the linker and error counter of the visitor
 * that made them.
 */
#include "engine/resources/FieldVisitor.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace fielddetail {

std::string Describe(const FieldJson& v) {
    std::string text = v.dump();
    if (text.size() > 40) text = text.substr(0, 40) + "...";
    return text;
}

bool ReadFloat(const FieldJson& v, double& out, std::string& error) {
    if (!v.is_number()) return error = "expected a number, got " + Describe(v), false;
    out = v.get<double>();
    return true;
}

bool ReadInteger(const FieldJson& v, int64_t& out, std::string& error) {
    if (v.is_number_unsigned()) {
        uint64_t u = v.get<uint64_t>();
        // Checked before the cast, which would turn 2^63 into the lowest negative number.
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return error = "the number " + Describe(v) + " is out of range", false;
        out = static_cast<int64_t>(u);
        return true;
    }
    if (v.is_number_integer()) return out = v.get<int64_t>(), true;
    if (v.is_number_float()) {
        // Whole numbers written as 3.0 by other tools are still whole numbers.
        double d = v.get<double>();
        // The bound lies just under 2^63, about 9.223e18, so the cast cannot overflow. 3.5 fails
        // the first test, as does NaN, which equals nothing; infinity fails the second.
        if (std::trunc(d) == d && std::fabs(d) < 9.2e18) return out = static_cast<int64_t>(d), true;
    }
    return error = "expected a whole number, got " + Describe(v), false;
}

bool ReadFloats(const FieldJson& v, size_t minCount, size_t maxCount, float* out, std::string& error) {
    std::string want = minCount == maxCount ? std::to_string(minCount)
                                            : std::to_string(minCount) + " or " + std::to_string(maxCount);
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount)
        return error = "expected a list of " + want + " numbers, got " + Describe(v), false;
    float scratch[4] = {};
    // Starting from the present values lets a short list leave the last ones alone: [1, 0, 0] read
    // with counts 3 to 4 keeps out[3], the alpha of a colour. Nothing reaches out until every item
    // has proved to be a number. The scratch array limits maxCount to four.
    for (size_t i = 0; i < maxCount; ++i) scratch[i] = out[i];
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number())
            return error = "expected a list of " + want + " numbers, got " + Describe(v), false;
        scratch[i] = v[i].get<float>();
    }
    for (size_t i = 0; i < maxCount; ++i) out[i] = scratch[i];
    return true;
}

FieldJson Floats(std::initializer_list<float> values) {
    FieldJson list = FieldJson::array();
    for (float f : values) list.push_back(f);
    return list;
}

}  // namespace fielddetail

bool FieldLinker::ResolveRef(const FieldJson&, Object*&, std::string& error) {
    error = "references are only read as part of a template";
    return false;
}

// Null reads back as an empty reference without asking a linker.
FieldJson FieldLinker::WriteRef(Object*) {
    return nullptr;
}

std::shared_ptr<void> FieldLinker::ResolveAsset(const FieldJson& value, std::type_index type,
                                                std::string& error) {
    if (!value.is_object() || !value.contains("asset") || !value["asset"].is_string()) {
        error = "expected {\"asset\": path}, got " + fielddetail::Describe(value);
        return nullptr;
    }
    std::string path = value["asset"].get<std::string>();
    std::shared_ptr<void> asset = Resources::LoadUntyped(type, path);
    if (!asset) error = "no asset of the field's type at '" + path + "'";
    return asset;
}

FieldJson FieldLinker::WriteAsset(const std::shared_ptr<void>& asset, std::type_index) {
    std::string path = Resources::PathOf(asset.get());
    // An asset without a path could not be found again, so it is written as null.
    if (path.empty()) return nullptr;
    return FieldJson{{"asset", path}};
}

FieldVisitor::FieldVisitor(const FieldJson* in, FieldJson* out, FieldLinker* linker, std::string where,
                           std::shared_ptr<int> errors, std::string prefix)
    : in_(in),
      out_(out),
      linker_(linker),
      where_(std::move(where)),
      errors_(std::move(errors)),
      prefix_(std::move(prefix)) {
    // A top-level visitor starts its own count; a nested one is handed its parent's, so ErrorCount
    // on either gives the same total.
    if (!errors_) errors_ = std::make_shared<int>(0);
}

FieldVisitor FieldVisitor::Reader(const FieldJson& node, FieldLinker* linker, std::string where) {
    return FieldVisitor(&node, nullptr, linker, std::move(where), nullptr, "");
}

FieldVisitor FieldVisitor::Writer(FieldJson& node, FieldLinker* linker, std::string where) {
    // An existing object keeps its members, so a caller can fill in some entries first or write a
    // second time to replace a few.
    if (!node.is_object()) node = FieldJson::object();
    return FieldVisitor(nullptr, &node, linker, std::move(where), nullptr, "");
}

FieldVisitor FieldVisitor::Nested(const FieldJson& node, const std::string& name) const {
    std::string prefix = prefix_;
    // Under the prefix "stats", the name "items[2]" gives "stats.items[2]". A name that begins
    // with a bracket is joined without the dot.
    if (!prefix.empty() && name[0] != '[') prefix += '.';
    return FieldVisitor(&node, nullptr, linker_, where_, errors_, prefix + name);
}

void FieldVisitor::Report(const std::string& name, const std::string& error) {
    ++*errors_;
    std::string field = prefix_.empty() ? name : prefix_ + "." + name;
    Debug::LogError("Field '" + field + "'" + (where_.empty() ? "" : " of " + where_) + ": " + error +
                    "; it keeps its value");
}

bool FieldVisitor::Resolve(const FieldJson& v, Object*& out, std::string& error) {
    static FieldLinker plain;
    return (linker_ ? linker_ : &plain)->ResolveRef(v, out, error);
}

FieldJson FieldVisitor::SaveRef(Object* target) {
    static FieldLinker plain;
    return (linker_ ? linker_ : &plain)->WriteRef(target);
}

std::shared_ptr<void> FieldVisitor::LoadAsset(const FieldJson& v, std::type_index type, std::string& error) {
    static FieldLinker plain;
    return (linker_ ? linker_ : &plain)->ResolveAsset(v, type, error);
}

FieldJson FieldVisitor::SaveAsset(const std::shared_ptr<void>& asset, std::type_index type) {
    static FieldLinker plain;
    return (linker_ ? linker_ : &plain)->WriteAsset(asset, type);
}

}  // namespace engine
