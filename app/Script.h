// Automation scripts (`stampshop --script FILE`): one command a line, played through the same
// input path as a person. The language is the project's automation contract (see README,
// "Automation scripts"); this file is its parser and its runner.
//
// The runner is driven by the app's frame loop: BeforeFrame() runs commands until one needs
// frames to pass (a wait, a press held, a condition not yet met); AfterFrame() counts the time.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Engine;
}

namespace app {

struct ScriptCommand {
    int line = 0;
    std::string verb;               // "wait", "click", "key", "expect-log", ...
    std::vector<std::string> args;  // words, quotes removed
};

// A script that cannot be read or has an unknown command: the run fails before the first frame.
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

class ScriptRunner {
public:
    ScriptRunner(std::vector<ScriptCommand> commands, ScriptHost& host);

    void BeforeFrame();
    void AfterFrame(double unscaledDt);

    bool finished() const { return next_ >= commands_.size() && wait_.kind == Wait::None; }
    bool failed() const { return !failure_.empty(); }
    // "script:LINE: what failed"
    const std::string& failure() const { return failure_; }
    bool quitRequested() const { return quit_; }

private:
    struct Wait {
        enum Kind { None, Frames, Seconds, Log, Active, Release } kind = None;
        int frames = 0;
        double seconds = 0, elapsed = 0;
        std::string text;  // log text or object path
        glm::vec2 point{0.0f};
        int line = 0;
    };
    // Runs one command; returns false when it started a wait.
    bool Execute(const ScriptCommand& c);
    bool WaitSatisfied();
    void Fail(int line, const std::string& what);
    void Press(glm::vec2 point, bool down);

    std::vector<ScriptCommand> commands_;
    ScriptHost& host_;
    size_t next_ = 0;
    Wait wait_;
    std::string failure_;
    bool quit_ = false;
    bool pressed_ = false;
};

// "1.5s" -> 1.5 s; "30f" -> 30 frames. Returns false when the text is neither.
bool ParseDuration(const std::string& text, double& seconds, int& frames, bool& isFrames);

}  // namespace app
