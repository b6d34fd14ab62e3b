#pragma once
// The base of every full screen. UIManager opens and closes screens by class; a screen's class carries
// ENGINE_COMPONENT(ClassName), whose name is the screen's registry key and the name of its template.
#include <any>
#include <functional>
#include <vector>

#include "engine/core/MonoBehaviour.h"

// What a caller hands a screen's Init (the screen knows what each position holds).
using ViewArgs = std::vector<std::any>;

class BaseView : public engine::MonoBehaviour {
public:
    std::function<void()> CloseCallBack;
    bool IsActive = false;
    // Set: CloseWindow leaves the screen open, registered and alive.
    bool IsForever = false;

    void Start() override {}
    // The screen's entry point, called on every open.
    virtual void Init(const ViewArgs& args);
    // Called before the screen is hidden.
    virtual void Close();
    // Takes the screen out of the registry.
    void OnDestroy() override;

protected:
    BaseView() = default;
};
