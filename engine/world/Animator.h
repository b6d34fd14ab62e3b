#pragma once
// State machines that say which animation an object plays. A controller asset (JSON) holds parameters,
// layers with weights, states with their clips' lengths, and transitions on conditions. A clip may
// list sprite frames, which the Animator shows on its object's SpriteRenderer.
// On an object with a SkeletonAnimator, each layer's current state plays the skeleton animation named
// like its clip, at the state's time, on the skeleton layer of the same index and weighted by the layer's
// weight; a cross-fade is a skeleton cross-fade over the same time.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

class Sprite;
class SpriteRenderer;

struct AnimationClip {
    std::string name;
    float length = 1.0f;
    bool loop = true;
    // Sprite resource paths shown one after the other, evenly over the length.
    std::vector<std::string> frames;
};

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

struct AnimatorParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Bool;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    std::string from;  // "" for any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalised time of the source state
    float duration = 0.0f;  // seconds
};

struct AnimatorState {
    std::string name;
    std::string clip;
    float speed = 1.0f;
};

struct AnimatorLayer {
    std::string name = "Base Layer";
    float defaultWeight = 1.0f;
    std::string defaultState;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
    std::vector<AnimationClip> animationClips;

    const AnimationClip* FindClip(const std::string& clipName) const;
    // The clip's frame sprites, loaded once per controller; null where a path names no sprite (logged
    // the first time).
    const std::vector<std::shared_ptr<Sprite>>& FrameSprites(const AnimationClip& clip) const;
    // True when some clip lists frames, so the Animator has pictures to drive.
    bool HasFrames() const;
    // Null (logged) when the text is not a controller.
    static std::shared_ptr<AnimatorController> Parse(const std::string& text, const std::string& name);

private:
    mutable std::map<std::string, std::vector<std::shared_ptr<Sprite>>> frameSprites_;
};

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;  // whole loops plus the fraction of the current one
    float length = 0;          // seconds of the state's clip
    bool loop = false;
    bool IsName(const std::string& n) const { return name == n; }
};

class Animator : public MonoBehaviour {
    ENGINE_COMPONENT(Animator)
    std::shared_ptr<AnimatorController> runtimeAnimatorController;
    float speed = 1.0f;
    void Fields(FieldVisitor& f) {
        f.Field("runtimeAnimatorController", runtimeAnimatorController);
        f.Field("speed", speed);
    }

    void SetBool(const std::string& name, bool v);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float v);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int v);
    int GetInteger(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool HasParameter(const std::string& name) const;

    // layer -1: the first layer that has the state.
    void Play(const std::string& state, int layer = -1, float normalizedTime = 0);
    void CrossFade(const std::string& state, float durationSeconds, int layer = -1);
    // A cross-fade lasting that fraction of the target state's length.
    void CrossFadeNormalized(const std::string& state, float normalizedTransition, int layer = -1);
    bool HasState(int layer, const std::string& state) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    int LayerCount() const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);
    // Parameters and states back to the controller's defaults; the picture follows at once.
    void Rebind();
    // Moves every layer on by seconds (speed applied), takes the transitions that hold and shows the
    // frame that is due.
    void Advance(float seconds);

    void Awake() override;
    void Update() override;

private:
    struct LayerState {
        std::string state;
        float time = 0;  // seconds in the state
        float weight = 1;
        float transitionLeft = 0;
        // The state faded out of, still shown until the fade's midpoint.
        std::string previous;
        float previousTime = 0;
        float transitionLength = 0;
    };
    // force: start over even when the controller is the one already read.
    void EnsureInit(bool force = false);
    const AnimatorState* FindState(int layer, const std::string& name) const;
    float StateLength(int layer, const std::string& name) const;
    bool ConditionsHold(const AnimatorTransition& t);
    void PlayQuietly(const std::string& state, int layer, float normalizedTime);
    void Enter(int layer, const std::string& state, float normalizedTime, float transition);
    bool CheckParameter(const std::string& name, AnimatorControllerParameterType type) const;
    // The clip of the state a layer shows (the faded-out one before a fade's midpoint) and its time.
    const AnimationClip* ShownClip(int layer, float& seconds) const;
    void ApplyFrame();
    // Poses a SkeletonAnimator on the object from the layers.
    void DriveSkeleton();

    std::shared_ptr<AnimatorController> initFor_;
    std::map<std::string, float> floats_;
    std::map<std::string, int> ints_;
    std::map<std::string, bool> bools_;
    std::vector<LayerState> layers_;
    // The renderer driven and the sprite it had when first driven: states without frames show it.
    Ref<SpriteRenderer> renderer_;
    std::shared_ptr<Sprite> defaultSprite_;
    std::shared_ptr<Sprite> shown_;
    std::set<std::string> missingAnimations_;  // reported once each
};

}  // namespace engine
