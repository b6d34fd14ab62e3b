/*
 * Ties coroutines and named messages to a behaviour, using its instance id as the owner key in
 * Routines. Stopping by owner, including from the destructor, ends them all, and Invoke is a
 * coroutine that waits and then calls.
 */
#include "engine/core/MonoBehaviour.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/routine/Routine.h"

namespace engine {

MonoBehaviour::~MonoBehaviour() {
    Routines::StopOwnedBy(GetInstanceID());
}

RoutineHandle MonoBehaviour::StartCoroutine(Routine routine) {
    if (!gameObject() || !gameObject()->ActiveInHierarchy() || IsDestroying()) {
        Debug::LogError("Coroutine couldn't be started because " + ObjectName() + " is inactive");
        return {};
    }
    return Routines::StartOwned(std::move(routine), GetInstanceID());
}

void MonoBehaviour::StopCoroutine(const RoutineHandle& handle) {
    Routines::Stop(handle);
}

void MonoBehaviour::StopAllCoroutines() {
    Routines::StopOwnedBy(GetInstanceID());
}

void MonoBehaviour::RegisterMessage(const std::string& method, MessageHandler handler) {
    // Registering the same name again replaces the earlier handler.
    messages_[method] = std::move(handler);
}

bool MonoBehaviour::ReceiveMessage(const std::string& method, const std::string& arg) {
    auto it = messages_.find(method);
    if (it == messages_.end()) return false;
    MessageHandler h = it->second;  // the handler may replace itself
    World::SafeCall(this, method.c_str(), [&] { h(arg); });
    return true;
}

namespace {
// Taking the callback by value stores it in the coroutine frame, where it survives the wait.
Routine InvokeAfter(std::function<void()> fn, float seconds) {
    co_await WaitForSeconds{seconds};
    fn();
}
}  // namespace

void MonoBehaviour::Invoke(std::function<void()> fn, float seconds) {
    // On an inactive object StartCoroutine logs an error and the callback never runs.
    StartCoroutine(InvokeAfter(std::move(fn), seconds));
}

}  // namespace engine
