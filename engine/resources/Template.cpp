/*
 * Checks that a text is JSON with an object on top and wraps the tree in a shared Template;
 * everything below the top is judged only when TemplateBuilder reads it.
 */
#include "engine/resources/Template.h"

#include "engine/core/Debug.h"
#include "engine/data/Json.h"

namespace engine {

std::shared_ptr<Template> Template::Parse(std::string_view text, const std::string& path) {
    nlohmann::ordered_json root;
    if (!Json::Parse(text, root)) {
        Debug::LogError("Template '" + path + "' is not valid JSON");
        return nullptr;
    }
    return FromJson(std::move(root), path);
}

std::shared_ptr<Template> Template::FromJson(nlohmann::ordered_json root, const std::string& path) {
    if (!root.is_object()) {
        Debug::LogError("Template '" + path + "' must be a JSON object (one root object)");
        return nullptr;
    }
    // The constructor is private, so make_shared cannot reach it.
    std::shared_ptr<Template> t(new Template());
    t->root_ = std::move(root);
    t->path_ = path;
    return t;
}

std::string Template::Name() const {
    auto it = root_.find("name");
    // A name that is missing or not a string gives the default.
    return it != root_.end() && it->is_string() ? it->get<std::string>() : "GameObject";
}

}  // namespace engine
