#include "engine/world/Animator.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace engine {

const AnimationClip* AnimatorController::FindClip(const std::string& clipName) const {
    for (const auto& c : animationClips)
        if (c.name == clipName) return &c;
    return nullptr;
}

std::shared_ptr<AnimatorController> AnimatorController::Parse(const std::string& text,
                                                              const std::string& name) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Debug::LogError("Animator controller " + name + " is not valid JSON");
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    c->name = j.value("name", name);
    try {
        for (const auto& jc : j.value("clips", nlohmann::json::array()))
            c->animationClips.push_back(
                {jc.at("name").get<std::string>(), jc.value("length", 1.0f), jc.value("loop", true)});
        for (const auto& jp : j.value("parameters", nlohmann::json::array())) {
            AnimatorParameter p;
            p.name = jp.at("name").get<std::string>();
            std::string type = jp.value("type", "bool");
            if (type == "float") {
                p.type = AnimatorControllerParameterType::Float;
                p.defaultFloat = jp.value("default", 0.0f);
            } else if (type == "int") {
                p.type = AnimatorControllerParameterType::Int;
                p.defaultInt = jp.value("default", 0);
            } else if (type == "trigger") {
                p.type = AnimatorControllerParameterType::Trigger;
            } else {
                p.type = AnimatorControllerParameterType::Bool;
                p.defaultBool = jp.value("default", false);
            }
            c->parameters.push_back(p);
        }
        static const std::map<std::string, AnimatorConditionMode> modes = {
            {"if", AnimatorConditionMode::If},           {"ifnot", AnimatorConditionMode::IfNot},
            {"greater", AnimatorConditionMode::Greater}, {"less", AnimatorConditionMode::Less},
            {"equals", AnimatorConditionMode::Equals},   {"notequal", AnimatorConditionMode::NotEqual}};
        for (const auto& jl : j.value("layers", nlohmann::json::array())) {
            AnimatorLayer l;
            l.name = jl.value("name", "Base Layer");
            l.defaultWeight = jl.value("weight", 1.0f);
            for (const auto& js : jl.value("states", nlohmann::json::array())) {
                AnimatorState s;
                s.name = js.at("name").get<std::string>();
                s.clip = js.value("clip", s.name);
                s.speed = js.value("speed", 1.0f);
                l.states.push_back(s);
            }
            l.defaultState = jl.value("defaultState", l.states.empty() ? "" : l.states.front().name);
            for (const auto& jt : jl.value("transitions", nlohmann::json::array())) {
                AnimatorTransition t;
                t.from = jt.value("from", "");
                if (t.from == "any") t.from.clear();
                t.to = jt.at("to").get<std::string>();
                t.hasExitTime = jt.value("hasExitTime", false);
                t.exitTime = jt.value("exitTime", 1.0f);
                t.duration = jt.value("duration", 0.0f);
                for (const auto& jc : jt.value("conditions", nlohmann::json::array())) {
                    AnimatorCondition cond;
                    cond.parameter = jc.at("param").get<std::string>();
                    auto m = modes.find(jc.value("mode", "if"));
                    if (m == modes.end()) throw std::runtime_error("unknown condition mode");
                    cond.mode = m->second;
                    cond.threshold = jc.value("threshold", 0.0f);
                    t.conditions.push_back(cond);
                }
                l.transitions.push_back(t);
            }
            c->layers.push_back(l);
        }
    } catch (const std::exception& e) {
        Debug::LogError("Animator controller " + name + " is malformed: " + e.what());
        return nullptr;
    }
    return c;
}

void Animator::Awake() {
    EnsureInit();
}

void Animator::EnsureInit() {
    if (initFor_ == runtimeAnimatorController) return;
    initFor_ = runtimeAnimatorController;
    floats_.clear();
    ints_.clear();
    bools_.clear();
    layers_.clear();
    if (!initFor_) return;
    for (const auto& p : initFor_->parameters) {
        switch (p.type) {
            case AnimatorControllerParameterType::Float:
                floats_[p.name] = p.defaultFloat;
                break;
            case AnimatorControllerParameterType::Int:
                ints_[p.name] = p.defaultInt;
                break;
            default:
                bools_[p.name] = p.defaultBool;
                break;
        }
    }
    for (const auto& l : initFor_->layers) layers_.push_back({l.defaultState, 0, l.defaultWeight, 0});
}

bool Animator::CheckParameter(const std::string& name, AnimatorControllerParameterType type) const {
    if (!initFor_) return false;
    for (const auto& p : initFor_->parameters)
        if (p.name == name && p.type == type) return true;
    Debug::LogWarning("Animator of " + ObjectName() + " has no parameter " + name + " of that type");
    return false;
}

void Animator::SetBool(const std::string& n, bool v) {
    EnsureInit();
    if (CheckParameter(n, AnimatorControllerParameterType::Bool)) bools_[n] = v;
}
bool Animator::GetBool(const std::string& n) const {
    auto it = bools_.find(n);
    return it != bools_.end() && it->second;
}
void Animator::SetFloat(const std::string& n, float v) {
    EnsureInit();
    if (CheckParameter(n, AnimatorControllerParameterType::Float)) floats_[n] = v;
}
float Animator::GetFloat(const std::string& n) const {
    auto it = floats_.find(n);
    return it == floats_.end() ? 0 : it->second;
}
void Animator::SetInteger(const std::string& n, int v) {
    EnsureInit();
    if (CheckParameter(n, AnimatorControllerParameterType::Int)) ints_[n] = v;
}
int Animator::GetInteger(const std::string& n) const {
    auto it = ints_.find(n);
    return it == ints_.end() ? 0 : it->second;
}
void Animator::SetTrigger(const std::string& n) {
    EnsureInit();
    if (CheckParameter(n, AnimatorControllerParameterType::Trigger)) bools_[n] = true;
}
void Animator::ResetTrigger(const std::string& n) {
    EnsureInit();
    if (CheckParameter(n, AnimatorControllerParameterType::Trigger)) bools_[n] = false;
}
bool Animator::HasParameter(const std::string& n) const {
    if (!runtimeAnimatorController) return false;
    for (const auto& p : runtimeAnimatorController->parameters)
        if (p.name == n) return true;
    return false;
}

const AnimatorState* Animator::FindState(int layer, const std::string& name) const {
    if (!initFor_ || layer < 0 || layer >= static_cast<int>(initFor_->layers.size())) return nullptr;
    for (const auto& s : initFor_->layers[static_cast<size_t>(layer)].states)
        if (s.name == name) return &s;
    return nullptr;
}

float Animator::StateLength(int layer, const std::string& name) const {
    const AnimatorState* s = FindState(layer, name);
    if (!s) return 0;
    const AnimationClip* clip = initFor_->FindClip(s->clip);
    return clip ? clip->length : 0;
}

bool Animator::HasState(int layer, const std::string& state) const {
    const_cast<Animator*>(this)->EnsureInit();
    return FindState(layer, state) != nullptr;
}

void Animator::Enter(int layer, const std::string& state, float normalizedTime, float transition) {
    auto& l = layers_[static_cast<size_t>(layer)];
    l.state = state;
    l.time = normalizedTime * StateLength(layer, state);
    l.transitionLeft = transition;
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    EnsureInit();
    if (layer < 0) {
        for (int i = 0; i < LayerCount(); ++i)
            if (FindState(i, state)) {
                layer = i;
                break;
            }
    }
    if (layer < 0 || !FindState(layer, state)) {
        Debug::LogWarning("Animator of " + ObjectName() + ": no state named " + state);
        return;
    }
    Enter(layer, state, normalizedTime, 0);
}

void Animator::CrossFade(const std::string& state, float duration, int layer) {
    Play(state, layer, 0);
    for (int i = 0; i < LayerCount(); ++i)
        if (layers_[static_cast<size_t>(i)].state == state && layers_[static_cast<size_t>(i)].time == 0)
            layers_[static_cast<size_t>(i)].transitionLeft = duration;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    const_cast<Animator*>(this)->EnsureInit();
    AnimatorStateInfo info;
    if (layer < 0 || layer >= LayerCount()) return info;
    const auto& l = layers_[static_cast<size_t>(layer)];
    info.name = l.state;
    info.length = StateLength(layer, l.state);
    const AnimatorState* s = FindState(layer, l.state);
    const AnimationClip* clip = s ? initFor_->FindClip(s->clip) : nullptr;
    info.loop = clip && clip->loop;
    info.normalizedTime = info.length > 0 ? l.time / info.length : 0;
    if (!info.loop && info.normalizedTime > 1) info.normalizedTime = 1;
    return info;
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < LayerCount() && layers_[static_cast<size_t>(layer)].transitionLeft > 0;
}

int Animator::LayerCount() const {
    return static_cast<int>(layers_.size());
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < LayerCount() ? layers_[static_cast<size_t>(layer)].weight : 0;
}

void Animator::SetLayerWeight(int layer, float weight) {
    EnsureInit();
    if (layer >= 0 && layer < LayerCount()) layers_[static_cast<size_t>(layer)].weight = weight;
}

bool Animator::ConditionsHold(const AnimatorTransition& t) {
    for (const auto& c : t.conditions) {
        bool ok = false;
        if (bools_.count(c.parameter)) {
            bool v = bools_[c.parameter];
            ok = c.mode == AnimatorConditionMode::If ? v
                                                     : (c.mode == AnimatorConditionMode::IfNot ? !v : false);
        } else if (ints_.count(c.parameter)) {
            int v = ints_[c.parameter];
            int th = static_cast<int>(c.threshold);
            switch (c.mode) {
                case AnimatorConditionMode::Greater:
                    ok = v > th;
                    break;
                case AnimatorConditionMode::Less:
                    ok = v < th;
                    break;
                case AnimatorConditionMode::Equals:
                    ok = v == th;
                    break;
                case AnimatorConditionMode::NotEqual:
                    ok = v != th;
                    break;
                default:
                    break;
            }
        } else if (floats_.count(c.parameter)) {
            float v = floats_[c.parameter];
            ok = c.mode == AnimatorConditionMode::Greater
                     ? v > c.threshold
                     : (c.mode == AnimatorConditionMode::Less ? v < c.threshold : false);
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::Advance(float seconds) {
    EnsureInit();
    if (!initFor_) return;
    for (int i = 0; i < LayerCount(); ++i) {
        auto& l = layers_[static_cast<size_t>(i)];
        const AnimatorState* s = FindState(i, l.state);
        l.time += seconds * (s ? s->speed : 1.0f);
        if (l.transitionLeft > 0) l.transitionLeft = std::max(0.0f, l.transitionLeft - seconds);
        // Any-state transitions first, then those of the current state; one per layer per step.
        const auto& layer = initFor_->layers[static_cast<size_t>(i)];
        for (int pass = 0; pass < 2; ++pass) {
            bool taken = false;
            for (const auto& t : layer.transitions) {
                bool anyState = t.from.empty();
                if ((pass == 0) != anyState) continue;
                if (!anyState && t.from != l.state) continue;
                if (anyState && t.to == l.state && t.conditions.empty()) continue;
                if (t.hasExitTime) {
                    float len = StateLength(i, l.state);
                    if (len <= 0 || l.time / len < t.exitTime) continue;
                }
                if (t.conditions.empty() && !t.hasExitTime) continue;
                if (!ConditionsHold(t)) continue;
                // Triggers are used up by the transition that read them.
                for (const auto& c : t.conditions)
                    for (const auto& p : initFor_->parameters)
                        if (p.name == c.parameter && p.type == AnimatorControllerParameterType::Trigger)
                            bools_[p.name] = false;
                Enter(i, t.to, 0, t.duration);
                taken = true;
                break;
            }
            if (taken) break;
        }
    }
}

void Animator::Update() {
    Advance(Time::DeltaTime() * speed);
}

}  // namespace engine
