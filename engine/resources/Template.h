#pragma once
// A template (our prefab format): a tree of objects in one JSON file under assets/, made into live
// objects by Instantiate (see Instantiate.h). One object is:
//
//     {
//       "name": "MainView",                  // default "GameObject"
//       "active": true,                      // default true; an inactive object wakes when activated
//       "tag": "Untagged",                   // a tag known to Tags
//       "layer": 5,                          // a number, or a layer name ("UI")
//       "transform": {
//         "type": "RectTransform",           // optional: a kind registered with RegisterTransform
//         "position": [0, 0, 0],             // local placement; rotation is in euler degrees
//         "rotation": [0, 0, 0],
//         "scale": [1, 1, 1]
//         // ...and the fields of the transform kind
//       },
//       "components": [
//         {"type": "Mover", "enabled": true, "fields": {"speed": 2.5, "target": {"ref": "Panel/Target"}}}
//       ],
//       "children": [ ...objects... ]
//     }
//
// Field values: true/false; numbers (enums as their number); "text"; vectors, Rect and Color as lists
// ([x, y], [x, y, z], [x, y, z, w], [x, y, width, height], [r, g, b] or [r, g, b, a]); a rotation as
// its euler angles [x, y, z]; lists as JSON lists; a nested record as an object of its fields.
// A reference to an object of the same template gives its path of names below the template root:
// {"ref": "Panel/OkButton"}, {"ref": ""} for the root, and {"ref": "Panel/OkButton", "component": "Button"}
// for a component by type name (without it, a component field takes the object's first component of
// its type). An asset gives its resource path: {"asset": "UI/Texture/icon"}. null is an empty reference.
//
// A scene file (assets/Scenes/NAME.json) is {"objects": [ ...root objects... ]}; its references give
// paths that start with the name of a root object ("Canvas/Panel").
//
// Copies of live objects carry "id" on objects, transforms and components, and {"object": id} references;
// files have no use for them.
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class Template {
public:
    // Null (logged) when the text is not JSON or its top is not an object.
    static std::shared_ptr<Template> Parse(std::string_view text, const std::string& path = "");
    // From a parsed tree; null (logged) when it is not an object.
    static std::shared_ptr<Template> FromJson(nlohmann::ordered_json root, const std::string& path = "");

    const nlohmann::ordered_json& Root() const { return root_; }
    // The resource path it was loaded from; "" for one made in memory.
    const std::string& Path() const { return path_; }
    // The root object's name.
    std::string Name() const;

private:
    Template() = default;
    nlohmann::ordered_json root_;
    std::string path_;
};

}  // namespace engine
