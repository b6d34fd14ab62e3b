#pragma once
// The home scene's controller. Only its input lock lives here so far: the scene flow clears it before
// every scene load, so a reward effect cut short by a scene change never leaves the home screens locked.
class DressSceneController {
public:
    DressSceneController() = delete;

    // A furnishing or outfit reward effect is playing; the decoration screen ignores input meanwhile.
    static inline bool IsShowingEffect = false;
};
