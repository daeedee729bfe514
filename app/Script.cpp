#include "app/Script.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace app {

namespace {

std::vector<std::string> SplitWords(const std::string& line, int lineNo) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::string w;
        if (line[i] == '"') {
            size_t close = line.find('"', i + 1);
            if (close == std::string::npos) throw ScriptParseError(lineNo, "a quoted word is not closed");
            w = line.substr(i + 1, close - i - 1);
            i = close + 1;
            if (i < line.size() && line[i] != ' ' && line[i] != '\t')
                throw ScriptParseError(lineNo, "a quoted word must be followed by a space");
        } else {
            size_t end = i;
            while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
            w = line.substr(i, end - i);
            i = end;
        }
        words.push_back(w);
    }
    return words;
}

struct Shape {
    const char* verb;
    size_t minArgs, maxArgs;
};

const Shape kShapes[] = {
    {"wait", 1, 1},        {"down", 1, 1},        {"up", 1, 1},          {"click", 1, 1},
    {"hold", 2, 2},        {"key", 2, 2},         {"timescale", 1, 1},   {"screenshot", 1, 1},
    {"dump", 1, 1},        {"wait-log", 2, 2},    {"expect-log", 1, 1},  {"wait-active", 2, 2},
    {"expect-active", 1, 1}, {"expect-inactive", 1, 1}, {"expect-text", 2, 2}, {"quit", 0, 0},
    {"move", 1, 1},        {"log", 1, 1},
};

void Check(const ScriptCommand& c) {
    for (const Shape& s : kShapes) {
        if (c.verb != s.verb) continue;
        if (c.args.size() < s.minArgs || c.args.size() > s.maxArgs)
            throw ScriptParseError(c.line, "\"" + c.verb + "\" takes " +
                                               (s.minArgs == s.maxArgs ? std::to_string(s.minArgs)
                                                                       : std::to_string(s.minArgs) + " to " + std::to_string(s.maxArgs)) +
                                               " argument(s), not " + std::to_string(c.args.size()));
        double sec;
        int frames;
        bool isFrames;
        if (c.verb == "wait" && !ParseDuration(c.args[0], sec, frames, isFrames))
            throw ScriptParseError(c.line, "\"" + c.args[0] + "\" is not a duration like 1.5s or 30f");
        if ((c.verb == "hold" || c.verb == "wait-log" || c.verb == "wait-active") &&
            !ParseDuration(c.args[1], sec, frames, isFrames))
            throw ScriptParseError(c.line, "\"" + c.args[1] + "\" is not a duration like 2.5s or 30f");
        if (c.verb == "key" && c.args[0] != "down" && c.args[0] != "up")
            throw ScriptParseError(c.line, "\"key\" is followed by down or up, then the key's name");
        if (c.verb == "timescale") {
            try {
                size_t used = 0;
                float v = std::stof(c.args[0], &used);
                if (used != c.args[0].size() || v < 0) throw std::invalid_argument("x");
            } catch (...) {
                throw ScriptParseError(c.line, "\"" + c.args[0] + "\" is not a time scale (a number of 0 or more)");
            }
        }
        return;
    }
    throw ScriptParseError(c.line, "unknown command \"" + c.verb + "\"");
}

}  // namespace

bool ParseDuration(const std::string& text, double& seconds, int& frames, bool& isFrames) {
    if (text.size() < 2) return false;
    char unit = text.back();
    std::string number = text.substr(0, text.size() - 1);
    try {
        size_t used = 0;
        if (unit == 's') {
            double v = std::stod(number, &used);
            if (used != number.size() || v < 0 || !std::isfinite(v)) return false;
            seconds = v;
            isFrames = false;
            return true;
        }
        if (unit == 'f') {
            long v = std::stol(number, &used);
            if (used != number.size() || v < 0 || v > 100000000) return false;
            frames = int(v);
            isFrames = true;
            return true;
        }
    } catch (...) {
        return false;
    }
    return false;
}

std::vector<ScriptCommand> ParseScript(const std::string& text) {
    std::vector<ScriptCommand> out;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        auto words = SplitWords(line, n);
        ScriptCommand c;
        c.line = n;
        c.verb = words.front();
        c.args.assign(words.begin() + 1, words.end());
        Check(c);
        out.push_back(std::move(c));
    }
    return out;
}

std::vector<ScriptCommand> LoadScript(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ScriptParseError(0, "the script " + file + " cannot be read");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ParseScript(ss.str());
}

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, ScriptHost& host)
    : commands_(std::move(commands)), host_(host) {}

void ScriptRunner::Fail(int line, const std::string& what) {
    if (failure_.empty()) failure_ = "script:" + std::to_string(line) + ": " + what;
    wait_ = Wait{};
    next_ = commands_.size();
}

void ScriptRunner::Press(glm::vec2 point, bool down) {
    engine::InputEvent move;
    move.kind = engine::InputEvent::Kind::MouseMove;
    move.position = point;
    host_.engine().input().Push(move);
    engine::InputEvent e;
    e.kind = down ? engine::InputEvent::Kind::MouseDown : engine::InputEvent::Kind::MouseUp;
    e.position = point;
    e.button = 0;
    host_.engine().input().Push(e);
    pressed_ = down;
}

bool ScriptRunner::WaitSatisfied() {
    switch (wait_.kind) {
        case Wait::None: return true;
        case Wait::Frames: return wait_.frames <= 0;
        case Wait::Seconds: return wait_.elapsed + 1e-9 >= wait_.seconds;
        case Wait::Release:
            // A press ends after at least one frame and its hold time; the release then gets a
            // frame of its own before the next command.
            if (wait_.frames > 0 || wait_.elapsed + 1e-9 < wait_.seconds) return false;
            Press(wait_.point, false);
            wait_ = Wait{Wait::Frames, 1};
            return false;
        case Wait::Log:
            if (engine::log::Contains(wait_.text)) return true;
            if (wait_.elapsed + 1e-9 >= wait_.seconds) {
                Fail(wait_.line, "no log line containing \"" + wait_.text + "\" appeared within " +
                                     engine::FloatText(wait_.seconds) + " s");
            }
            return false;
        case Wait::Active:
            if (host_.IsActive(wait_.text)) return true;
            if (wait_.elapsed + 1e-9 >= wait_.seconds)
                Fail(wait_.line, "\"" + wait_.text + "\" did not become active within " + engine::FloatText(wait_.seconds) + " s");
            return false;
    }
    return true;
}

void ScriptRunner::BeforeFrame() {
    if (failed()) return;
    if (!WaitSatisfied()) return;
    wait_ = Wait{};
    while (next_ < commands_.size() && !failed()) {
        const ScriptCommand& c = commands_[next_++];
        if (!Execute(c)) return;
        if (quit_) return;
    }
}

void ScriptRunner::AfterFrame(double dt) {
    --wait_.frames;
    wait_.elapsed += dt;
}

bool ScriptRunner::Execute(const ScriptCommand& c) {
    const std::string& v = c.verb;
    auto locate = [&](const std::string& target, glm::vec2& out) {
        std::string err;
        auto p = host_.Locate(target, err);
        if (!p) {
            Fail(c.line, err.empty() ? "no target \"" + target + "\"" : err);
            return false;
        }
        out = *p;
        return true;
    };
    if (v == "wait") {
        double s = 0;
        int f = 0;
        bool isFrames = false;
        ParseDuration(c.args[0], s, f, isFrames);
        wait_ = isFrames ? Wait{Wait::Frames, f} : Wait{Wait::Seconds, 0, s};
        return false;
    }
    if (v == "down" || v == "up" || v == "click" || v == "move" || v == "hold") {
        glm::vec2 p;
        if (!locate(c.args[0], p)) return true;
        if (v == "move") {
            engine::InputEvent e;
            e.kind = engine::InputEvent::Kind::MouseMove;
            e.position = p;
            host_.engine().input().Push(e);
            wait_ = Wait{Wait::Frames, 1};
            return false;
        }
        if (v == "down" || v == "up") {
            Press(p, v == "down");
            wait_ = Wait{Wait::Frames, 1};
            return false;
        }
        Press(p, true);
        Wait w;
        w.kind = Wait::Release;
        w.point = p;
        w.frames = 1;
        if (v == "hold") {
            double sec = 0;
            int f = 0;
            bool isFrames = false;
            ParseDuration(c.args[1], sec, f, isFrames);
            if (isFrames) w.frames = std::max(1, f);
            else w.seconds = sec;
        }
        wait_ = w;
        return false;
    }
    if (v == "key") {
        engine::InputEvent e;
        e.kind = c.args[0] == "down" ? engine::InputEvent::Kind::KeyDown : engine::InputEvent::Kind::KeyUp;
        e.key = c.args[1];
        host_.engine().input().Push(e);
        wait_ = Wait{Wait::Frames, 1};
        return false;
    }
    if (v == "timescale") {
        host_.engine().time().SetTimeScale(std::stof(c.args[0]));
        return true;
    }
    if (v == "screenshot" || v == "dump") {
        std::string err;
        bool ok = v == "screenshot" ? host_.Screenshot(c.args[0], err) : host_.Dump(c.args[0], err);
        if (!ok) Fail(c.line, err);
        return true;
    }
    if (v == "wait-log" || v == "wait-active") {
        double s = 0;
        int f = 0;
        bool isFrames = false;
        ParseDuration(c.args[1], s, f, isFrames);
        Wait w;
        w.kind = v == "wait-log" ? Wait::Log : Wait::Active;
        w.text = c.args[0];
        w.seconds = isFrames ? f / 60.0 : s;
        w.line = c.line;
        wait_ = w;
        if (WaitSatisfied()) { wait_ = Wait{}; return true; }
        return false;
    }
    if (v == "expect-log") {
        if (!engine::log::Contains(c.args[0])) Fail(c.line, "no log line contains \"" + c.args[0] + "\"");
        return true;
    }
    if (v == "expect-active" || v == "expect-inactive") {
        bool active = host_.IsActive(c.args[0]);
        if (active != (v == "expect-active"))
            Fail(c.line, "\"" + c.args[0] + "\" is " + (active ? "active" : "inactive or missing"));
        return true;
    }
    if (v == "expect-text") {
        std::string err;
        auto text = host_.TextOf(c.args[0], err);
        if (!text) Fail(c.line, err);
        else if (*text != c.args[1]) Fail(c.line, "\"" + c.args[0] + "\" shows \"" + *text + "\", not \"" + c.args[1] + "\"");
        return true;
    }
    if (v == "log") {
        engine::log::Info("script: " + c.args[0]);
        return true;
    }
    if (v == "quit") {
        quit_ = true;
        return true;
    }
    Fail(c.line, "unknown command \"" + v + "\"");
    return true;
}

}  // namespace app
