#pragma once
// Scripted play for headless runs (`snoopwell --headless --script FILE`) and tests. One command a line:
//
//     # a comment; blank lines are skipped
//     screen 720x1280                 the screen size from here on
//     run 2.5                         steps frames for that many seconds
//     tap Canvas/Panel/OkButton       presses and releases at the middle of the object's rect on screen
//     press 360 640                   the pointer goes down at screen pixels (origin bottom left)...
//     drag 360 500                    ...moves there held down...
//     release 360 500                 ...and goes up there; each of the three is one frame
//     key escape                      a key pressed and released in one frame (names of Input::KeyFromName)
//     expect-active Canvas/Panel      the object exists and is active in the hierarchy
//     wait-active 30 Canvas/Panel     steps frames until it is active, failing after that many seconds
//     wait-inactive 10 Canvas/Panel   the same until it is gone or inactive
//     expect-text Canvas/Title Hello  the Text on that object reads the rest of the line
//     expect-log level 3 loaded       some line logged since the script was made contains the text
//     screenshot shots/title.png      writes the current frame as a PNG (needs a runner that draws)
//
// Pointer commands go through engine::Input, so they reach the event system as the window's mouse does.
// The whole script is read before anything runs; an unknown line fails at once. Running stops at the first
// command that fails; Error() names its line.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class AutomationScript {
public:
    // Logged lines are recorded from here on (and still written where they went before).
    AutomationScript();
    ~AutomationScript();
    AutomationScript(const AutomationScript&) = delete;
    AutomationScript& operator=(const AutomationScript&) = delete;

    // False with Error() set when a line is not a command; `name` is used in messages.
    bool Load(const std::string& text, const std::string& name = "script");
    // Reads only a regular file of at most kMaxFileBytes: a folder, a device or a pipe is refused at
    // once, without waiting on it.
    bool LoadFile(const std::string& path);
    // Runs the commands on the running engine, frames stepped at frameDelta; false at the first failure.
    bool Run();

    // "FILE, line N: what went wrong"; empty while nothing has.
    const std::string& Error() const { return error_; }
    // The size a `screen` line asks for when it is the first command, so a runner can start the engine at it.
    std::optional<std::pair<int, int>> ScreenSize() const;

    float frameDelta = 1.0f / 30.0f;
    // Steps one frame of frameDelta; unset, the engine alone. A runner that shows the frames (a window)
    // sets its own, so that each frame the script steps is also drawn.
    std::function<void(float dt)> stepFrame;

    // Draws the current frame into a PNG file; false (logged) when it cannot. The engine draws nothing
    // itself, so a runner with a renderer sets this; without one a `screenshot` line does not load.
    using ScreenshotWriter = std::function<bool(const std::string& path)>;
    static void SetScreenshotWriter(ScreenshotWriter writer);

    // What a script, or the command line that starts one, may ask for.
    static constexpr double kMaxSeconds = 24 * 60 * 60;  // a day of frames is already far past any test
    static constexpr int kMaxScreenSide = 16384;
    static constexpr long kMaxFileBytes = 1 << 20;

    // The whole text is a number of seconds from 0 to kMaxSeconds.
    static bool ParseSeconds(const std::string& text, float& out);
    // The whole text is "WIDTHxHEIGHT", each from 1 to kMaxScreenSide.
    static bool ParseScreenSize(const std::string& text, int& width, int& height);

    struct Command {
        int line = 0;
        std::string verb;
        std::string text;      // the path, the key name, or the text of a log line
        std::string expected;  // the text of expect-text
        float x = 0, y = 0;    // seconds in x for run; width and height for screen
        int key = 0;
    };

private:
    bool Fail(int line, const std::string& message);
    bool Execute(const Command& c);
    bool Tap(const Command& c);
    void Step();
    // Steps frames for that many seconds, or until `done` answers true or the game quits.
    void StepFor(float seconds, const std::function<bool()>& done = {});

    struct LogRecorder;
    std::unique_ptr<LogRecorder> log_;
    std::string name_ = "script";
    std::vector<Command> commands_;
    std::string error_;
};

}  // namespace engine
