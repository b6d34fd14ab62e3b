#pragma once
// The home scene's controller. Only its static hand-off lives here so far: what a finished level tells
// the next home scene to show, and the input lock, which the scene flow clears before every scene load
// so that a reward effect cut short by a scene change never leaves the home screens locked.
class DressSceneController {
public:
    DressSceneController() = delete;

    // A furnishing or outfit reward effect is playing; the decoration screen ignores input meanwhile.
    static inline bool IsShowingEffect = false;
    // The home scene was entered from a level and goes straight into the decoration screen.
    static inline bool IsFromGameScene = false;
    // The floor to show on that entry.
    static inline int CurrentIntoFloorNum = 0;
    // The furniture piece won at the level's end; 0 when none.
    static inline int FurnitureId = 0;

    // A new engine run in the same process (tests) starts with no hand-off.
    static void ResetStatics() {
        IsShowingEffect = false;
        IsFromGameScene = false;
        CurrentIntoFloorNum = 0;
        FurnitureId = 0;
    }
};
