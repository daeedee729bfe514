// Automation scripts (`stampshop --script FILE`): one command a line, played through the same
// input path as a person. The language is the project's automation contract (README, "Automation
// scripts"); this header is its manual, Script.cpp its parser and runner.
//
// A line is words separated by spaces; a word with spaces is written in double quotes; blank
// lines and lines starting with # are skipped. A DURATION is seconds ("1.5s") or frames ("30f").
// A TARGET is a path of objects from a scene root (the element's centre is pressed) or a point
// "@X,Y" in window pixels from the top-left corner.
//
// A byte-order mark at the start of the file is skipped.
// Every line is checked when the script is loaded: a fault is a ScriptParseError
// "script:LINE: ..." and the app exits with 2 before the first frame. A command that fails while
// running ends the run with "script:LINE: ..." and status 3.
//
// Adding a command: its struct below and in script::Action, its verb in the table at the top of
// Script.cpp, its step in ScriptRunner::Step (the compiler names a missing step).
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {
class Engine;
}

namespace app {

namespace script {

struct Duration {
    double seconds = 0;  // when !inFrames
    int frames = 0;      // when inFrames
    bool inFrames = false;
};

// wait DURATION: let that many frames, or seconds of frames, pass.
struct Wait {
    Duration length;
};

// down TARGET · up TARGET: the pointer down / up on the target.
// click TARGET: down, then up on the next frame.
// hold TARGET DURATION: down, the duration (at least one frame), up.
// move TARGET: the pointer moves there without pressing (a drag is down A, move B, up B).
struct Pointer {
    enum class Act { Down, Up, Click, Hold, Move };
    Act act = Act::Click;
    std::string target;
    Duration hold;  // Hold only
};

// key down NAME · key up NAME, NAME as the input layer names keys: space, escape, p, a, ...
// (engine::IsKeyName; any other name is a fault of the line)
struct Key {
    enum class Act { Down, Up };
    Act act = Act::Down;
    std::string name;
};

// timescale X: the game's time scale, a finite number of 0 or more.
struct TimeScale {
    float scale = 1;
};

// screenshot FILE.png: what the window shows (headless: what it would show, when a renderer
// is available; otherwise the command fails).
struct Screenshot {
    std::string file;
};

// dump FILE.json: the scene tree (each object's path, active flag, world position) and the open
// windows in opening order.
struct Dump {
    std::string file;
};

// wait-log "TEXT" DURATION: until a log line containing TEXT has appeared (since the start);
// fails when the duration has passed first.
struct WaitLog {
    std::string text;
    Duration timeout;
};

// expect-log "TEXT": fails unless a log line containing TEXT has appeared (since the start).
struct ExpectLog {
    std::string text;
};

// wait-active PATH DURATION: until the object at PATH exists and is active in the hierarchy;
// fails when the duration has passed first.
struct WaitActive {
    std::string path;
    Duration timeout;
};

// expect-active PATH · expect-inactive PATH: fails unless the object is (in)active; a missing
// object is inactive.
struct ExpectActive {
    std::string path;
    bool active = true;
};

// expect-text PATH "TEXT": fails unless the text widget at PATH shows TEXT exactly.
struct ExpectText {
    std::string path, text;
};

// log "TEXT": writes "script: TEXT" to the game's log (marks for outside measurements).
struct Log {
    std::string text;
};

// quit: ends the run as a person closing the game would (the game's quit handling runs).
struct Quit {};

// background · foreground: the game goes to the background (the player switched to another app
// or locked the phone; its pause handling runs, which saves the record) and comes back. Frames go
// on running meanwhile; the command takes one frame.
struct Background {
    bool away = true;
};

// Blocks (our extension), closed by `end` and nestable:
// repeat N: the lines up to its `end`, N times (0 to 100000); a round costs at least one frame.
// until-active PATH DURATION: the lines up to its `end`, round after round until the object at
// PATH is active; tested before each round, so a met condition runs no round. Fails when the
// duration of frames has passed since the first round began. A round costs at least one frame.
struct Repeat {
    int count = 0;
    size_t end = 0;  // index of the block's `end` command
};
struct UntilActive {
    std::string path;
    Duration timeout;
    size_t end = 0;
};
struct End {
    size_t begin = 0;  // index of the command that opened the block
};

using Action = std::variant<Wait, Pointer, Key, TimeScale, Screenshot, Dump, WaitLog, ExpectLog, WaitActive,
                            ExpectActive, ExpectText, Log, Quit, Repeat, UntilActive, End, Background>;

}  // namespace script

struct ScriptCommand {
    int line = 0;
    script::Action action;
};

// A script that cannot be read or has a faulty line: the run fails before the first frame.
// Line 0 when the file itself cannot be read.
class ScriptParseError : public std::runtime_error {
public:
    ScriptParseError(int line, const std::string& what)
        : std::runtime_error("script:" + std::to_string(line) + ": " + what), line_(line) {}
    int line() const { return line_; }

private:
    int line_;
};

std::vector<ScriptCommand> ParseScript(const std::string& text);
std::vector<ScriptCommand> LoadScript(const std::string& file);

// What the runner needs from the app.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual engine::Engine& engine() = 0;
    // The screen point (pixels, origin bottom-left) at the centre of what a target names:
    // "@X,Y" (window pixels from the top-left corner) or a path of objects from a scene root.
    virtual std::optional<glm::vec2> Locate(const std::string& target, std::string& error) = 0;
    // True when the object at the path exists and is active in the hierarchy.
    virtual bool IsActive(const std::string& path) = 0;
    // The text shown by the text widget at the path; absent (with the reason) when there is none.
    virtual std::optional<std::string> TextOf(const std::string& path, std::string& error) = 0;
    virtual bool Screenshot(const std::string& file, std::string& error) = 0;
    virtual bool Dump(const std::string& file, std::string& error) = 0;
};

// Driven by the app's frame loop: BeforeFrame() runs commands until one needs frames to pass (a
// wait, a press held, a condition not yet met); AfterFrame() counts the frame and its time.
class ScriptRunner {
public:
    ScriptRunner(std::vector<ScriptCommand> commands, ScriptHost& host);

    void BeforeFrame();
    void AfterFrame(double unscaledDt);

    bool finished() const { return next_ >= commands_.size() && pending_.kind == Pending::None; }
    bool failed() const { return !failure_.empty(); }
    // "script:LINE: what failed"
    const std::string& failure() const { return failure_; }
    bool quitRequested() const { return quit_; }

private:
    // What the current command waits for before the next one runs.
    struct Pending {
        enum Kind { None, Time, Release, Log, Active } kind = None;
        script::Duration length;  // Time, Release: how long; Log, Active: the timeout
        int frames = 0;           // passed since the wait began
        double seconds = 0;       // unscaled, passed since the wait began
        std::string text;         // Log: the text; Active: the object's path
        glm::vec2 point{0.0f};    // Release: where the press is
        int line = 0;
        bool LengthPassed() const;
    };
    struct Step;  // runs one command; one overload per kind of command

    bool PendingDone();
    void Fail(int line, const std::string& what);
    void Press(glm::vec2 point, bool down);
    void WaitFrames(int frames);

    // An open block: where it began, the rounds left (repeat), when its first round began and
    // the frame its current round began (until-active).
    struct Loop {
        size_t begin = 0;
        int left = 0;
        int startFrame = 0;
        double startSeconds = 0;
        int roundFrame = 0;
    };

    std::vector<ScriptCommand> commands_;
    ScriptHost& host_;
    size_t next_ = 0;
    Pending pending_;
    std::vector<Loop> loops_;
    int framesRun_ = 0;        // since the script began
    double secondsRun_ = 0;    // unscaled, since the script began
    std::string failure_;
    bool quit_ = false;
};

}  // namespace app
