#pragma once
// The window's frame clock, on seconds the caller reads, so that it can be stepped in tests. Each frame
// steps the engine with the real time since the last one (at most MaxDelta, so a stall or a dragged
// window does not leap the game ahead), and waits out the rest of the frame at the target rate. Frames
// are timed against a schedule, not from one another, so short waits do not drift the rate; a frame
// that runs late moves the schedule instead of rushing the next ones.
namespace engine {

class FramePacer {
public:
    static constexpr float MaxDelta = 0.1f;
    static constexpr int DefaultFrameRate = 60;  // when the game sets none (0 or less)

    explicit FramePacer(double startSeconds) : lastStart_(startSeconds), due_(startSeconds) {}

    // At the start of a frame: the delta to step the engine with.
    float BeginFrame(double now);
    // At the end of a frame: seconds to wait before the next one starts.
    double WaitAfter(double now, int targetFrameRate);

private:
    double lastStart_;
    double due_;  // when the current frame was meant to start
};

}  // namespace engine
