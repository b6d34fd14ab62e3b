#pragma once
// Resumable routines on C++20 coroutines. A function returning Routine may co_await:
//   NextFrame{}                 resume in the next frame's routine step
//   WaitForSeconds{s}           scaled game time (stands still while the time scale is 0)
//   WaitForSecondsRealtime{s}   real time
//   WaitUntil{pred} / WaitWhile{pred}   checked from the next frame on
//   WaitForEndOfFrame{}         after this frame's drawing
//   another Routine             runs it at once, resumes when it ends
//   std::shared_ptr<T> where T has IsDone()   (scene loads, web requests)
// A routine is started by MonoBehaviour::StartCoroutine (owned by that component) or Routines::Start.
//
// Name a lambda that captures by value anything with a destructor before awaiting it: GCC 12 destroys
// such a closure twice when it is written inside the co_await expression itself (a lambda capturing only
// pointers or references is safe either way).
//     auto ready = [request] { return request->IsDone(); };   // not co_await WaitUntil{[request] {...}}
//     co_await WaitUntil{ready};
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

struct NextFrame {};
struct WaitForEndOfFrame {};
struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
// Not aggregates on purpose: GCC 12 destroys an aggregate temporary in a co_await expression twice.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, Frame, ScaledTime, RealTime, Predicate, EndOfFrame, Child };
    struct Wait {
        WaitKind kind = WaitKind::None;
        int64_t frame = 0;     // the frame in which the wait began
        double remaining = 0;  // seconds left for time waits
        std::function<bool()> predicate;
        Handle child;
    };

    struct promise_type {
        Wait wait;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitForEndOfFrame);
        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        // By reference: a by-value awaited temporary is destroyed twice by this compiler.
        std::suspend_always await_transform(const WaitUntil& w);
        std::suspend_always await_transform(const WaitWhile& w);
        std::suspend_always await_transform(Routine&& child);
        template <class T>
        auto await_transform(std::shared_ptr<T> op) -> decltype(op->IsDone(), std::suspend_always{}) {
            WaitUntil until{[op] { return op->IsDone(); }};
            return await_transform(until);
        }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

// Names a started routine; stays valid (reading as not running) after the routine ends.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : id_(id) {}
    uint64_t Id() const { return id_; }
    bool IsRunning() const;
    explicit operator bool() const { return id_ != 0; }

private:
    uint64_t id_ = 0;
};

// Awaits a started routine from another one.
inline WaitUntil WaitForRoutine(RoutineHandle h) {
    return WaitUntil{[h] { return !h.IsRunning(); }};
}

class Routines {
public:
    // A routine owned by nobody: it runs until it ends or is stopped.
    static RoutineHandle Start(Routine routine);
    // Owned by the object with that instance id (0: nobody).
    static RoutineHandle StartOwned(Routine routine, uint64_t ownerId);
    static void Stop(const RoutineHandle& h);
    static void StopOwnedBy(uint64_t ownerId);
    static size_t RunningCount();

    // Engine internals: the frame's routine step and its end-of-frame step.
    static void TickFrame();
    static void TickEndOfFrame();
    static void Reset();
};

}  // namespace engine
