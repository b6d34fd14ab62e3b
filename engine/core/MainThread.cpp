/*
 * Queues callbacks under a mutex and runs them in posting order when Drain is called; PostMessage
 * wraps a by-name object message as such a callback. MarkMainThread rebinds the identity that
 * IsMainThread checks, which starts as the thread that ran static initialisation.
 */
#include "engine/core/MainThread.h"

#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_queue;
std::thread::id g_mainThread = std::this_thread::get_id();
}  // namespace

void MainThread::Post(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard lock(g_mutex);
    g_queue.push_back(std::move(fn));
}

void MainThread::PostMessage(const std::string& objectName, const std::string& method,
                             const std::string& arg) {
    // The strings are captured by value because the caller's may be gone by delivery; the object
    // is looked up then, not now.
    Post([objectName, method, arg] {
        GameObject* go = GameObject::Find(objectName);
        if (!go) {
            Debug::LogWarning("Message " + method + " for '" + objectName + "' found no such active object");
            return;
        }
        if (!go->SendMessage(method, arg))
            Debug::LogWarning("Message " + method + " for '" + objectName + "' has no receiver");
    });
}

bool MainThread::IsMainThread() {
    return std::this_thread::get_id() == g_mainThread;
}

void MainThread::Drain() {
    std::vector<std::function<void()>> batch;
    {
        // Swapping under the lock and running outside it lets a callback call Post without
        // deadlocking on the non-recursive mutex.
        std::lock_guard lock(g_mutex);
        batch.swap(g_queue);
    }
    for (auto& fn : batch) World::SafeCall(nullptr, "Queued call", fn);
}

void MainThread::Reset() {
    std::lock_guard lock(g_mutex);
    g_queue.clear();
}

void MainThread::MarkMainThread() {
    g_mainThread = std::this_thread::get_id();
}

}  // namespace engine
