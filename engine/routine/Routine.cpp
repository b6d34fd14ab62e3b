/*
 * Runs coroutines as stacks of frames: a routine that awaits another is parked below it until the
 * child ends. Starting one resumes it at once up to its first wait; each await_transform overload
 * stores that wait in the promise, and the two ticks test it through Ready and resume through Run.
 * Stopping only marks an entry while its code is on the call stack, and Run frees the frames once
 * control returns. Finished entries are erased once no tick is looping over them.
 */
#include "engine/routine/Routine.h"

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

struct Entry {
    uint64_t id = 0;
    uint64_t ownerId = 0;
    std::vector<Routine::Handle> stack;  // the running routine on top, those awaiting it below
    // True while resume() is on the call stack; the frames must not be destroyed then.
    bool running = false;
    bool stopped = false;
};

// Entries sit behind unique_ptr so that an Entry& held by Run or Tick survives the vector growing
// when a routine starts another.
struct Scheduler {
    std::vector<std::unique_ptr<Entry>> entries;
    uint64_t nextId = 0;
    int tickDepth = 0;
};
// Never destroyed, as the world is not: routines still parked at exit stay reachable instead of being
// dropped without their frames.
Scheduler& g_sched = *new Scheduler;

void DestroyStack(Entry& e) {
    while (!e.stack.empty()) {
        // Top first, since a child may refer to locals of the routine awaiting it.
        Routine::Handle h = e.stack.back();
        e.stack.pop_back();
        // A child handed over in a wait that never started is ours to free as well.
        if (h.promise().wait.kind == Routine::WaitKind::Child && h.promise().wait.child)
            h.promise().wait.child.destroy();
        h.destroy();
    }
}

// Runs the entry until its top routine waits, or everything has ended.
void Run(Entry& e) {
    while (!e.stack.empty() && !e.stopped) {
        Routine::Handle h = e.stack.back();
        // Clears the wait just served, so an old predicate is released and a stale kind cannot be
        // read later.
        h.promise().wait = Routine::Wait{};
        e.running = true;
        h.resume();
        e.running = false;
        if (e.stopped) break;
        if (h.done()) {
            if (h.promise().error) {
                std::string what = "unknown error";
                try {
                    std::rethrow_exception(h.promise().error);
                } catch (const std::exception& ex) {
                    what = ex.what();
                } catch (...) {
                }
                Debug::LogError("Routine failed: " + what);
                // A failure ends the whole stack: the awaiting routines are destroyed too and do
                // not see the exception.
                e.stopped = true;
                break;
            }
            // The final suspend keeps a finished frame alive, so it has to be destroyed here.
            h.destroy();
            e.stack.pop_back();
            continue;  // the awaiting routine goes on at once
        }
        auto& w = h.promise().wait;
        if (w.kind == Routine::WaitKind::Child) {
            // Moves the child out of the wait, so that DestroyStack frees it once, as part of the
            // stack.
            Routine::Handle child = std::exchange(w.child, {});
            w.kind = Routine::WaitKind::None;
            e.stack.push_back(child);
            continue;
        }
        break;
    }
    if (e.stopped || e.stack.empty()) {
        e.stopped = true;
        DestroyStack(e);
    }
}

bool Ready(Routine::Wait& w, bool endOfFrame) {
    using K = Routine::WaitKind;
    if (endOfFrame) return w.kind == K::EndOfFrame;
    if (w.kind == K::EndOfFrame || w.kind == K::None) return false;
    if (Time::FrameCount() <= w.frame) return false;  // never in the frame the wait began
    switch (w.kind) {
        case K::Frame:
            return true;
        case K::ScaledTime:
            w.remaining -= Time::DeltaTime();
            // A wait of 0.3 s at steps of 0.1 ends at the third check; the tolerance keeps a
            // rounding remainder from costing a fourth.
            return w.remaining <= 1e-6;
        case K::RealTime:
            w.remaining -= Time::UnscaledDeltaTime();
            return w.remaining <= 1e-6;
        case K::Predicate:
            // An empty predicate counts as met.
            return !w.predicate || w.predicate();
        default:
            return false;
    }
}

bool OwnerGone(const Entry& e) {
    return e.ownerId != 0 && !ObjectDB::IsAlive(e.ownerId);
}

void Tick(bool endOfFrame) {
    ++g_sched.tickDepth;
    // Taken once: routines started during this tick have already run to their first wait and are
    // tested from the next tick.
    size_t n = g_sched.entries.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *g_sched.entries[i];
        if (e.stopped || e.stack.empty()) continue;
        if (OwnerGone(e)) {
            // Set before the frames go, so that a destructor calling Stop on this entry finds it
            // stopped and returns.
            e.stopped = true;
            DestroyStack(e);
            continue;
        }
        bool ready = false;
        try {
            ready = Ready(e.stack.back().promise().wait, endOfFrame);
        } catch (const std::exception& ex) {
            Debug::LogError(std::string("Routine wait failed: ") + ex.what());
            e.stopped = true;
            DestroyStack(e);
            continue;
        }
        if (ready) Run(e);
    }
    // Erasing in a nested tick would shift the indices of the outer loop.
    if (--g_sched.tickDepth == 0)
        std::erase_if(g_sched.entries, [](const auto& e) { return e->stopped && !e->running; });
}

Entry* FindEntry(uint64_t id) {
    for (auto& e : g_sched.entries)
        if (e->id == id) return e.get();
    return nullptr;
}

void StopEntry(Entry& e) {
    if (e.stopped) return;
    e.stopped = true;
    // A routine that stops itself is freed once it has suspended.
    if (!e.running) DestroyStack(e);
}

}  // namespace

namespace {
// Stamps the current frame, which Ready compares: a NextFrame awaited in frame 10 is ready in
// frame 11.
Routine::Wait MakeWait(Routine::WaitKind kind, double seconds = 0, std::function<bool()> pred = {}) {
    Routine::Wait w;
    w.kind = kind;
    w.frame = Time::FrameCount();
    w.remaining = seconds;
    w.predicate = std::move(pred);
    return w;
}
}  // namespace

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = MakeWait(WaitKind::Frame);
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitForEndOfFrame) {
    wait = MakeWait(WaitKind::EndOfFrame);
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = MakeWait(WaitKind::ScaledTime, w.seconds);
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = MakeWait(WaitKind::RealTime, w.seconds);
    return {};
}
std::suspend_always Routine::promise_type::await_transform(const WaitUntil& w) {
    wait = MakeWait(WaitKind::Predicate, 0, w.predicate);
    return {};
}
std::suspend_always Routine::promise_type::await_transform(const WaitWhile& w) {
    auto pred = w.predicate;
    wait = MakeWait(WaitKind::Predicate, 0, [pred] { return !pred || !pred(); });
    return {};
}
std::suspend_always Routine::promise_type::await_transform(Routine&& child) {
    wait = MakeWait(WaitKind::Child);
    wait.child = child.Release();
    if (!wait.child) wait.kind = WaitKind::Frame;  // an empty routine: just a frame
    return {};
}

bool RoutineHandle::IsRunning() const {
    if (id_ == 0) return false;
    Entry* e = FindEntry(id_);
    return e && !e->stopped && !e->stack.empty();
}

RoutineHandle Routines::Start(Routine routine) {
    return StartOwned(std::move(routine), 0);
}

RoutineHandle Routines::StartOwned(Routine routine, uint64_t ownerId) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    auto entry = std::make_unique<Entry>();
    entry->id = ++g_sched.nextId;
    entry->ownerId = ownerId;
    entry->stack.push_back(h);
    Entry& e = *entry;
    g_sched.entries.push_back(std::move(entry));
    RoutineHandle handle(e.id);
    // The routine runs at once up to its first wait, as the runtime does. The entries vector may grow
    // inside Run; keep the entry by id rather than by reference into it.
    uint64_t id = e.id;
    // The routine may finish here, in which case the returned handle already reads as not running.
    Run(*FindEntry(id));
    if (g_sched.tickDepth == 0)
        std::erase_if(g_sched.entries, [](const auto& x) { return x->stopped && !x->running; });
    return handle;
}

void Routines::Stop(const RoutineHandle& h) {
    if (Entry* e = FindEntry(h.Id())) StopEntry(*e);
}

void Routines::StopOwnedBy(uint64_t ownerId) {
    if (ownerId == 0) return;
    // StopEntry never frees entries, so indices stay valid.
    for (size_t i = 0; i < g_sched.entries.size(); ++i)
        if (g_sched.entries[i]->ownerId == ownerId) StopEntry(*g_sched.entries[i]);
}

size_t Routines::RunningCount() {
    size_t n = 0;
    for (auto& e : g_sched.entries)
        if (!e->stopped && !e->stack.empty()) ++n;
    return n;
}

void Routines::TickFrame() {
    Tick(false);
}
void Routines::TickEndOfFrame() {
    Tick(true);
}

// Destroys frames without looking at `running`, so call it from outside any routine or tick.
// nextId goes on counting, so older handles never match a later entry.
void Routines::Reset() {
    for (auto& e : g_sched.entries) DestroyStack(*e);
    g_sched.entries.clear();
}

}  // namespace engine
