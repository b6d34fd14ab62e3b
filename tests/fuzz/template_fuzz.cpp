// Templates and scenes: the text read as a template and made into live objects, and read as a scene
// file ({"objects": [...]}) built into the active scene. Everything made is destroyed again, so each
// input starts from an empty world.
#include <vector>

#include "FuzzSupport.h"
#include "engine/core/GameObject.h"
#include "engine/data/Json.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Template.h"
#include "engine/resources/TemplateBuilder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    std::vector<engine::GameObject*> made;
    if (auto tpl = engine::Template::Parse(text, "Fuzz/Template")) {
        (void)tpl->Name();
        if (engine::GameObject* copy = engine::Instantiate(tpl)) {
            made.push_back(copy);
            // A copy of a live object goes through the same reader, with ids.
            if (engine::GameObject* again = engine::Instantiate(copy)) made.push_back(again);
        }
    }
    nlohmann::ordered_json root;
    if (engine::Json::Parse(text, root) && root.is_object()) {
        auto objects = root.find("objects");
        if (objects != root.end() && objects->is_array()) {
            engine::TemplateBuilder builder("scene 'Fuzz'");
            for (const auto& node : *objects)
                if (engine::GameObject* object = builder.Create(node, nullptr, false)) made.push_back(object);
            builder.ReadFields();
        }
    }
    for (engine::GameObject* object : made) engine::Object::DestroyImmediate(object);
    return 0;
}
