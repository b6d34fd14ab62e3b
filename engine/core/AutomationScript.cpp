/*
 * Turns a text script into a list of commands and plays them on the running engine. Load parses
 * each line before anything runs, so Execute meets only known verbs with their arguments already
 * checked. Run hands the commands over in order; they step frames, feed Input, or look an object
 * up by its path and compare. Fail records the error that stops the script, and Run will not start
 * while one is set. A recorder hooked into Debug for the script's whole life collects the lines
 * that expect-log searches.
 */
#include "engine/core/AutomationScript.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/data/NumberText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

// Keeps what is logged, and passes it on to the sink before it (or to standard error, as Debug does).
struct AutomationScript::LogRecorder {
    // The sink captures this, so the recorder must stay at one address while it is installed; the
    // script holds it by unique_ptr and cannot be copied.
    LogRecorder() {
        previous = Debug::SetSink([this](const LogEntry& e) {
            {
                // The lock ends with this block, so the mutex is not held while the earlier sink
                // or the write to standard error runs.
                std::lock_guard lock(mutex);
                lines.push_back(e.message);
            }
            if (previous) {
                previous(e);
            } else if (Debug::IsLogEnabled()) {
                const char* prefix = e.type == LogType::Error     ? "[error] "
                                     : e.type == LogType::Warning ? "[warning] "
                                                                  : "[info] ";
                std::fprintf(stderr, "%s%s\n", prefix, e.message.c_str());
            }
        });
    }
    // Puts back the sink it found, so recorders that overlap have to go in the reverse order of
    // their making.
    ~LogRecorder() { Debug::SetSink(std::move(previous)); }
    bool Contains(const std::string& text) {
        std::lock_guard lock(mutex);
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    Debug::Sink previous;
    std::mutex mutex;
    std::vector<std::string> lines;
};

namespace {

// One writer shared by all scripts, made on first use. Until SetScreenshotWriter fills it, it is
// an empty function and tests false, which is how Load and Execute know that nothing draws.
AutomationScript::ScreenshotWriter& Screenshots() {
    static AutomationScript::ScreenshotWriter writer;
    return writer;
}

// The casts are needed because std::isspace is undefined for negative values, which the bytes of
// non-English text are where char is signed. A text of blanks alone comes back empty.
std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// The first word and the rest of the line after it.
std::pair<std::string, std::string> SplitWord(const std::string& s) {
    // Expects text without leading blanks, or the first word is empty. "30  Canvas/My Panel" gives
    // "30" and "Canvas/My Panel"; a single word gives an empty rest.
    size_t sp = 0;
    while (sp < s.size() && !std::isspace(static_cast<unsigned char>(s[sp]))) ++sp;
    return {s.substr(0, sp), Trim(s.substr(sp))};
}

// The whole text, finite and within [low, high]; anything past float's range never reaches a cast.
bool ParseBounded(const std::string& s, double low, double high, float& out) {
    // The range is checked in double, before the cast to float, and `out` is left alone on
    // failure.
    double value = 0;
    if (s.empty() || !NumberText::TryParseDouble(s, value) || !std::isfinite(value)) return false;
    if (value < low || value > high) return false;
    out = static_cast<float>(value);
    return true;
}

// Digits only (no sign, no spaces), from 1 to max.
bool ParseSide(const std::string& s, int max, int& out) {
    // Nine digits make at most 999999999, which fits an int, so the sum below cannot overflow
    // before it is compared with max.
    if (s.empty() || s.size() > 9) return false;
    int value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > max) return false;
    out = value;
    return true;
}

// A pointer may go off the screen, but not to where a pixel position stops making sense.
constexpr double kMaxCoordinate = AutomationScript::kMaxScreenSide;

bool ParsePoint(const std::string& rest, float& x, float& y) {
    // With Y missing, b is empty and ParseBounded refuses it. x may have been written by then, so
    // the outputs count only when this returns true.
    auto [a, b] = SplitWord(rest);
    return ParseBounded(a, -kMaxCoordinate, kMaxCoordinate, x) &&
           ParseBounded(b, -kMaxCoordinate, kMaxCoordinate, y);
}

// Why a path cannot be a script, or empty when it can be one; the open file is left in `fd`.
std::string OpenScript(const std::string& path, int& fd) {
    // Non-blocking, so that a pipe without a writer answers at once instead of waiting for one.
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    struct stat st {};
    // Asked of the open descriptor and not of the path, so the file examined is the one LoadFile
    // reads. From here on fd is open even when a reason is returned, and the caller has to close
    // it.
    if (::fstat(fd, &st) != 0) return std::strerror(errno);
    if (S_ISDIR(st.st_mode)) return "it is a folder, not a file";
    if (!S_ISREG(st.st_mode)) return "it is not a regular file (a device, a pipe or a socket)";
    if (st.st_size > AutomationScript::kMaxFileBytes)
        return "it is " + std::to_string(st.st_size) + " bytes, more than a script may be (" +
               std::to_string(AutomationScript::kMaxFileBytes) + ")";
    return {};
}

}  // namespace

bool AutomationScript::ParseSeconds(const std::string& text, float& out) {
    return ParseBounded(text, 0, kMaxSeconds, out);
}

bool AutomationScript::ParseScreenSize(const std::string& text, int& width, int& height) {
    // Splits at the first 'x'. "720x1280x2" leaves "1280x2" as the height, which ParseSide refuses
    // for its letter. The outputs are written only once both sides are good.
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (!ParseSide(text.substr(0, x), kMaxScreenSide, w) || !ParseSide(text.substr(x + 1), kMaxScreenSide, h))
        return false;
    width = w;
    height = h;
    return true;
}

namespace {

// An object by its path of names from a root of a loaded scene, active or not.
GameObject* FindByPath(const std::string& path) {
    // A leading slash is optional. "/Canvas/Panel/Ok" gives the root name "Canvas" and the rest
    // "Panel/Ok"; without a further slash the rest is empty and the root itself is meant.
    std::string p = path[0] == '/' ? path.substr(1) : path;
    size_t slash = p.find('/');
    std::string rootName = p.substr(0, slash);
    std::string rest = slash == std::string::npos ? "" : p.substr(slash + 1);
    GameObject* inactive = nullptr;
    for (Scene* s : SceneManager::LoadedScenes())
        for (GameObject* root : s->GetRootGameObjects()) {
            if (root->name != rootName) continue;
            Transform* t = rest.empty() ? root->transform() : root->transform()->Find(rest);
            // A root without this child does not end the search, since another root of the same
            // name may have it.
            if (!t) continue;
            // Of two objects with the same path, the active one is meant.
            if (t->gameObject()->ActiveInHierarchy()) return t->gameObject();
            if (!inactive) inactive = t->gameObject();
        }
    return inactive;
}

std::string Seconds(float s) {
    char text[32];
    // %g drops trailing zeros, so 2.5 prints as "2.5" and 30 as "30"; the largest limit printed,
    // 86400, fits its six digits.
    std::snprintf(text, sizeof text, "%g", s);
    return text;
}

// "Root/Child/..." of an object, for messages.
std::string PathOf(GameObject* go) {
    std::string path = go->name;
    for (Transform* t = go->transform()->Parent(); t; t = t->Parent())
        path = t->gameObject()->name + "/" + path;
    return path;
}

}  // namespace

AutomationScript::AutomationScript() : log_(std::make_unique<LogRecorder>()) {}
AutomationScript::~AutomationScript() = default;

void AutomationScript::SetScreenshotWriter(ScreenshotWriter writer) {
    Screenshots() = std::move(writer);
}

bool AutomationScript::Fail(int line, const std::string& message) {
    // Always returns false, so a caller can record the error and leave in one statement. The error
    // stays until the next Load clears it.
    error_ = name_ + ", line " + std::to_string(line) + ": " + message;
    Debug::LogError(error_);
    return false;
}

bool AutomationScript::LoadFile(const std::string& path) {
    int fd = -1;
    std::string why = OpenScript(path, fd);
    std::string text;
    if (why.empty()) {
        // Read to the cap and one byte past it: a file that grew since it was looked at is still refused.
        char buffer[8192];
        for (;;) {
            ssize_t got = ::read(fd, buffer, sizeof buffer);
            // A signal came before any data was read; that is no failure, so the read is tried
            // again.
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                why = std::strerror(errno);
                break;
            }
            if (got == 0) break;
            text.append(buffer, static_cast<size_t>(got));
            // Checked after each append, so text never holds more than the cap and one buffer.
            if (text.size() > static_cast<size_t>(kMaxFileBytes)) {
                why = "it grew past " + std::to_string(kMaxFileBytes) + " bytes while it was read";
                break;
            }
        }
    }
    // Also closes a file that OpenScript opened and then refused; fd is below 0 only when the open
    // itself failed.
    if (fd >= 0) ::close(fd);
    if (!why.empty()) {
        name_ = path;
        // Commands of an earlier script are dropped too, so none of them is left after a failed
        // load.
        commands_.clear();
        error_ = path + ": cannot read the script: " + why;
        Debug::LogError(error_);
        return false;
    }
    return Load(text, path);
}

bool AutomationScript::Load(const std::string& text, const std::string& name) {
    name_ = name;
    // Clearing the error lets the same object load and run again after a failure.
    error_.clear();
    commands_.clear();
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Blank lines and comments are counted too, so the number in a message matches the line in
        // the file.
        ++lineNo;
        std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        auto [verb, rest] = SplitWord(line);
        Command c;
        c.line = lineNo;
        c.verb = verb;
        if (verb == "run") {
            if (!ParseSeconds(rest, c.x))
                return Fail(lineNo, "run needs a number of seconds from 0 to " + Seconds(kMaxSeconds) +
                                        ", got '" + rest + "'");
        } else if (verb == "tap" || verb == "expect-active" || verb == "expect-log") {
            if (rest.empty())
                return Fail(lineNo,
                            verb + (verb == "expect-log" ? " needs a text" : " needs an object's path"));
            c.text = rest;
        } else if (verb == "wait-active" || verb == "wait-inactive") {
            // The seconds come first, so the path is the whole rest and may contain spaces.
            auto [seconds, path] = SplitWord(rest);
            if (!ParseSeconds(seconds, c.x) || path.empty())
                return Fail(lineNo, verb + " needs a number of seconds and an object's path, got '" + rest +
                                        "' (seconds from 0 to " + Seconds(kMaxSeconds) + ")");
            c.text = path;
        } else if (verb == "press" || verb == "drag" || verb == "release") {
            if (!ParsePoint(rest, c.x, c.y))
                return Fail(lineNo, verb + " needs X Y in screen pixels (each within " +
                                        Seconds(kMaxCoordinate) + " of 0), got '" + rest + "'");
        } else if (verb == "expect-text") {
            // The first blank ends the path here, so it cannot contain one, while the text after
            // it can. The text may be left out: it then has to read as empty.
            auto [path, expected] = SplitWord(rest);
            if (path.empty()) return Fail(lineNo, "expect-text needs an object's path and a text");
            c.text = path;
            c.expected = expected;
        } else if (verb == "key") {
            KeyCode k = Input::KeyFromName(rest);
            if (k == KeyCode::None) return Fail(lineNo, "unknown key '" + rest + "'");
            c.key = static_cast<int>(k);
            c.text = rest;
        } else if (verb == "screenshot") {
            if (rest.empty()) return Fail(lineNo, "screenshot needs a file to write");
            if (!Screenshots())
                return Fail(lineNo, "screenshot needs a runner that draws, and this one draws nothing");
            c.text = rest;
        } else if (verb == "screen") {
            int w = 0, h = 0;
            if (!ParseScreenSize(rest, w, h))
                return Fail(lineNo, "screen needs WIDTHxHEIGHT, each from 1 to " +
                                        std::to_string(kMaxScreenSide) + ", got '" + rest + "'");
            // Whole numbers up to kMaxScreenSide are exact in a float, so the casts back to int in
            // ScreenSize and Execute lose nothing.
            c.x = static_cast<float>(w);
            c.y = static_cast<float>(h);
        } else {
            return Fail(lineNo, "unknown command '" + verb + "'");
        }
        commands_.push_back(std::move(c));
    }
    return true;
}

std::optional<std::pair<int, int>> AutomationScript::ScreenSize() const {
    // Only a size set before anything happens is the size to start with.
    if (commands_.empty() || commands_.front().verb != "screen") return std::nullopt;
    return std::make_pair(static_cast<int>(commands_.front().x), static_cast<int>(commands_.front().y));
}

bool AutomationScript::Run() {
    // Covers a failed Load as well as an earlier failed Run. A script without commands passes if
    // the engine is running.
    if (!error_.empty()) return false;
    if (!Engine::IsInitialized()) {
        error_ = name_ + ": the engine is not running";
        Debug::LogError(error_);
        return false;
    }
    for (const Command& c : commands_) {
        // Asked before each command, so a quit fails the script only when lines are left; one
        // caused by the last command can still pass.
        if (Application::IsQuitRequested()) return Fail(c.line, "the game quit before this line");
        if (!Execute(c)) return false;
    }
    return true;
}

void AutomationScript::StepFor(float seconds, const std::function<bool()>& done) {
    // Counted in frames, as Engine::RunFor counts them; in double and capped, so that a tiny frame delta
    // cannot make a count that does not fit.
    constexpr double kMaxFrames = 1e9;
    // Part of a frame counts as a whole one: 2.51 seconds at 1/30 is 75.3 and becomes 76. The 1e-4
    // absorbs float error: 1 second at 0.02f divides to slightly over 50 and would otherwise make
    // 51. A delta of zero or less gives no frames.
    const double wanted = frameDelta > 0 ? std::ceil(static_cast<double>(seconds) / frameDelta - 1e-4) : 0.0;
    const long frames = wanted > 0 ? static_cast<long>(std::min(wanted, kMaxFrames)) : 0;
    // `done` is asked before each step, so a condition that already holds costs no frame.
    for (long i = 0; i < frames && !(done && done()) && !Application::IsQuitRequested(); ++i) Step();
}

void AutomationScript::Step() {
    // A runner's stepFrame takes the place of Engine::Step, so it has to step the engine itself.
    if (stepFrame)
        stepFrame(frameDelta);
    else
        Engine::Step(frameDelta);
}

bool AutomationScript::Execute(const Command& c) {
    auto step = [&] { Step(); };
    if (c.verb == "run") {
        StepFor(c.x);
    } else if (c.verb == "screen") {
        Screen::SetResolution(static_cast<int>(c.x), static_cast<int>(c.y));
        // This command steps no frame, so the canvases are updated here for a following command
        // that looks at the new layout.
        Canvas::ForceUpdateCanvases();
    } else if (c.verb == "tap") {
        return Tap(c);
    } else if (c.verb == "press" || c.verb == "drag" || c.verb == "release") {
        // The position goes in before the button, so the frame has both. A drag leaves the button
        // as it was, held only if a press came before it.
        Input::SetMousePosition({c.x, c.y});
        if (c.verb != "drag") Input::SetMouseButton(0, c.verb == "press");
        step();
    } else if (c.verb == "key") {
        Input::TapKey(static_cast<KeyCode>(c.key));
        step();
    } else if (c.verb == "wait-active" || c.verb == "wait-inactive") {
        const bool wantActive = c.verb == "wait-active";
        // The object is looked up afresh each time, since it may be made or destroyed while frames
        // pass. No object counts as not active, which satisfies wait-inactive.
        auto reached = [&] {
            GameObject* go = FindByPath(c.text);
            return (go && go->ActiveInHierarchy()) == wantActive;
        };
        StepFor(c.x, reached);
        // Asked once more because StepFor does not ask after its last frame, and because it also
        // ends early when the game quits.
        if (!reached())
            return Fail(c.line, c.text + (wantActive ? " was not active" : " was still active") + " after " +
                                    Seconds(c.x) + " seconds");
    } else if (c.verb == "expect-active") {
        GameObject* go = FindByPath(c.text);
        if (!go) return Fail(c.line, "expected " + c.text + " to be active, but there is no such object");
        if (!go->ActiveInHierarchy())
            return Fail(c.line, "expected " + c.text + " to be active, but it is inactive");
    } else if (c.verb == "expect-text") {
        const std::string& path = c.text;
        const std::string& expected = c.expected;
        GameObject* go = FindByPath(path);
        if (!go) return Fail(c.line, "expected text on " + path + ", but there is no such object");
        auto* text = go->GetComponent<Text>();
        if (!text) return Fail(c.line, "expected text on " + path + ", but it has no Text");
        // A match with either form passes; the message quotes text().
        if (text->text() != expected && text->PlainText() != expected)
            return Fail(c.line, "expected " + path + " to read '" + expected + "', but it reads '" +
                                    text->text() + "'");
    } else if (c.verb == "screenshot") {
        // Asked again although Load did, because the shared writer can be replaced between loading
        // and running.
        if (!Screenshots())
            return Fail(c.line, "screenshot needs a runner that draws, and this one draws nothing");
        if (!Screenshots()(c.text)) return Fail(c.line, "could not write the screenshot " + c.text);
    } else if (c.verb == "expect-log") {
        // Searches everything recorded since the script object was made, so a line logged before
        // Run counts, and one line can satisfy several commands.
        if (!log_->Contains(c.text))
            return Fail(c.line, "expected a logged line with '" + c.text + "', but none was logged");
    }
    return true;
}

bool AutomationScript::Tap(const Command& c) {
    GameObject* go = FindByPath(c.text);
    if (!go) return Fail(c.line, "cannot tap " + c.text + ": there is no such object");
    if (!go->ActiveInHierarchy()) return Fail(c.line, "cannot tap " + c.text + ": it is inactive");
    auto* rect = dynamic_cast<RectTransform*>(go->transform());
    if (!rect)
        return Fail(c.line, "cannot tap " + c.text + ": it is not a UI object (it has no rect transform)");
    // Earlier commands may have changed the layout without a frame since, so it is brought up to
    // date before the corners are read.
    Canvas::ForceUpdateCanvases();
    const Camera* cam = nullptr;
    // The nearest enabled canvas, on the object itself or above it, decides the camera; with none,
    // cam stays null.
    for (Transform* t = go->transform(); t; t = t->Parent())
        if (auto* canvas = t->gameObject()->GetComponent<Canvas>(); canvas && canvas->Enabled()) {
            cam = canvas->EventCamera();
            break;
        }
    // Corners 0 and 2 are opposite, so half their sum is the middle: (100, 200) and (300, 260)
    // give (200, 230).
    auto corners = rect->GetWorldCorners();
    Vector2 at = WorldToScreenPoint(cam, (corners[0] + corners[2]) * 0.5f);
    // The tap lands on what is on top there: a panel over the object would take it instead.
    if (EventSystem* events = EventSystem::current()) {
        std::vector<RaycastResult> hits = events->RaycastAll(at);
        // The first hit is taken as the top one. It may be a descendant of the object, such as a
        // button's label, or an ancestor; anything unrelated fails the tap. No hit at all does not
        // fail it.
        GameObject* top = hits.empty() ? nullptr : hits.front().gameObject.Get();
        if (top && !top->transform()->IsChildOf(go->transform()) &&
            !go->transform()->IsChildOf(top->transform()))
            return Fail(c.line, "cannot tap " + c.text + ": " + PathOf(top) + " is over it");
    }
    Input::SetMousePosition(at);
    // Press and release get a frame each, at the same position, as separate press and release
    // lines would.
    Input::SetMouseButton(0, true);
    Step();
    Input::SetMouseButton(0, false);
    Step();
    return true;
}

}  // namespace engine
