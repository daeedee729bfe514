/*
 * Reads an automation script into commands and plays them between the frames of a run. ParseScript
 * cuts lines into words, has a table of verbs check them and make an Action, and ties block
 * openers to their ends by index. ScriptRunner keeps one pending wait, a stack of running loops
 * and the index of the next command. BeforeFrame performs commands through Step until one needs a
 * frame; the engine then runs that frame, and AfterFrame adds it to the counts that waits and
 * loops are measured by. That order must be kept.
 */
#include "app/Script.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/SafeFile.h"

namespace app {

using namespace script;

namespace {

using Words = std::vector<std::string>;  // the words after the verb, quotes removed

// "1.5s" gives 1.5 seconds and "30f" gives 30 frames. The number must use up the whole text before
// the unit: in "1.5f" stol stops after the 1, so used is 1 of 3 and the word is refused. Returns
// nullopt rather than throwing, so that DurationOf can name the line.
std::optional<Duration> ParseDuration(const std::string& text) {
    if (text.size() < 2) return std::nullopt;
    char unit = text.back();
    std::string number = text.substr(0, text.size() - 1);
    try {
        size_t used = 0;
        if (unit == 's') {
            double v = std::stod(number, &used);
            if (used != number.size() || v < 0 || !std::isfinite(v)) return std::nullopt;
            return Duration{v, 0, false};
        }
        if (unit == 'f') {
            long v = std::stol(number, &used);
            // The cap keeps the count within int for the cast below.
            if (used != number.size() || v < 0 || v > 100000000) return std::nullopt;
            return Duration{0, int(v), true};
        }
    } catch (const std::logic_error&) {  // no number, or out of range
    }
    return std::nullopt;
}

// `example` differs by command so that the message shows a value that makes sense there.
Duration DurationOf(const std::string& word, int line, const char* example) {
    if (auto d = ParseDuration(word)) return *d;
    throw ScriptParseError(line, "\"" + word + "\" is not a duration like " + example + " or 30f");
}

std::string DurationText(const Duration& d) {
    return d.inFrames ? std::to_string(d.frames) + " frames" : engine::FloatText(d.seconds) + " s";
}

float TimeScaleOf(const std::string& word, int line) {
    // used stays 0 when stof throws, which marks the word as no number. A text such as "2x" is
    // caught by used being 1 of 2 characters.
    float v = -1;
    size_t used = 0;
    try {
        v = std::stof(word, &used);
    } catch (const std::logic_error&) {
        used = 0;
    }
    if (used == 0 || used != word.size() || v < 0)
        throw ScriptParseError(line, "\"" + word + "\" is not a time scale (a number of 0 or more)");
    // An infinite or NaN scale would turn every scaled time after it into NaN.
    if (!std::isfinite(v)) throw ScriptParseError(line, "\"" + word + "\" is not a finite time scale");
    return v;
}

// The language: each verb, how many words follow it, and the command it makes of them. The
// counts are checked before `make` runs.
struct Verb {
    const char* name;
    size_t minArgs, maxArgs;
    Action (*make)(const Words& a, int line);
};

// The count check lets the makers index a[0] and a[1] directly. What a maker throws stops the
// script while it is read, before a command has run. A new Action type also needs an overload in
// Step, or std::visit does not compile.
const Verb kVerbs[] = {
    {"wait", 1, 1, [](const Words& a, int line) -> Action { return Wait{DurationOf(a[0], line, "1.5s")}; }},
    {"down", 1, 1, [](const Words& a, int) -> Action { return Pointer{Pointer::Act::Down, a[0]}; }},
    {"up", 1, 1, [](const Words& a, int) -> Action { return Pointer{Pointer::Act::Up, a[0]}; }},
    {"click", 1, 1, [](const Words& a, int) -> Action { return Pointer{Pointer::Act::Click, a[0]}; }},
    {"hold", 2, 2,
     [](const Words& a, int line) -> Action {
         return Pointer{Pointer::Act::Hold, a[0], DurationOf(a[1], line, "2.5s")};
     }},
    {"move", 1, 1, [](const Words& a, int) -> Action { return Pointer{Pointer::Act::Move, a[0]}; }},
    {"key", 2, 2,
     [](const Words& a, int line) -> Action {
         if (a[0] != "down" && a[0] != "up")
             throw ScriptParseError(line, "\"key\" is followed by down or up, then the key's name");
         if (!engine::IsKeyName(a[1]))
             throw ScriptParseError(line, "\"" + a[1] + "\" is no key (keys are named as space, escape, p, f1, left, ...)");
         return Key{a[0] == "down" ? Key::Act::Down : Key::Act::Up, a[1]};
     }},
    {"timescale", 1, 1, [](const Words& a, int line) -> Action { return TimeScale{TimeScaleOf(a[0], line)}; }},
    {"screenshot", 1, 1, [](const Words& a, int) -> Action { return Screenshot{a[0]}; }},
    {"dump", 1, 1, [](const Words& a, int) -> Action { return Dump{a[0]}; }},
    {"wait-log", 2, 2,
     [](const Words& a, int line) -> Action { return WaitLog{a[0], DurationOf(a[1], line, "2.5s")}; }},
    {"expect-log", 1, 1, [](const Words& a, int) -> Action { return ExpectLog{a[0]}; }},
    {"wait-active", 2, 2,
     [](const Words& a, int line) -> Action { return WaitActive{a[0], DurationOf(a[1], line, "2.5s")}; }},
    {"expect-active", 1, 1, [](const Words& a, int) -> Action { return ExpectActive{a[0], true}; }},
    {"expect-inactive", 1, 1, [](const Words& a, int) -> Action { return ExpectActive{a[0], false}; }},
    {"expect-text", 2, 2, [](const Words& a, int) -> Action { return ExpectText{a[0], a[1]}; }},
    {"log", 1, 1, [](const Words& a, int) -> Action { return Log{a[0]}; }},
    {"quit", 0, 0, [](const Words&, int) -> Action { return Quit{}; }},
    {"background", 0, 0, [](const Words&, int) -> Action { return Background{true}; }},
    {"foreground", 0, 0, [](const Words&, int) -> Action { return Background{false}; }},
    {"repeat", 1, 1,
     [](const Words& a, int line) -> Action {
         size_t used = 0;
         long n = -1;
         try {
             n = std::stol(a[0], &used);
         } catch (const std::logic_error&) {
             used = 0;
         }
         if (used == 0 || used != a[0].size() || n < 0 || n > 100000)
             throw ScriptParseError(line, "\"" + a[0] + "\" is not a count of rounds (0 to 100000)");
         // The matching end is not known yet; ParseScript fills in its index when it gets there.
         return Repeat{int(n)};
     }},
    {"until-active", 2, 2,
     [](const Words& a, int line) -> Action { return UntilActive{a[0], DurationOf(a[1], line, "60s")}; }},
    {"end", 0, 0, [](const Words&, int) -> Action { return End{}; }},
};

// Cuts a line at spaces and tabs; double quotes keep blanks inside a word, so click "/Shop/Buy
// Now" gives two words. There is no escape, so a quoted word cannot hold a quote, while "" gives
// an empty word. A quote in the middle of an unquoted word is an ordinary character.
Words SplitWords(const std::string& line, int lineNo) {
    Words words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        if (line[i] == '"') {
            size_t close = line.find('"', i + 1);
            if (close == std::string::npos) throw ScriptParseError(lineNo, "a quoted word is not closed");
            words.push_back(line.substr(i + 1, close - i - 1));
            i = close + 1;
            if (i < line.size() && line[i] != ' ' && line[i] != '\t')
                throw ScriptParseError(lineNo, "a quoted word must be followed by a space");
        } else {
            size_t end = i;
            while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
            words.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return words;
}

Action MakeAction(const std::string& verb, const Words& args, int line) {
    for (const Verb& v : kVerbs) {
        if (verb != v.name) continue;
        if (args.size() < v.minArgs || args.size() > v.maxArgs) {
            std::string count = v.minArgs == v.maxArgs
                                    ? std::to_string(v.minArgs)
                                    : std::to_string(v.minArgs) + " to " + std::to_string(v.maxArgs);
            throw ScriptParseError(line, "\"" + verb + "\" takes " + count + " argument(s), not " +
                                             std::to_string(args.size()));
        }
        return v.make(args, line);
    }
    throw ScriptParseError(line, "unknown command \"" + verb + "\"");
}

}  // namespace

// Returns the commands in file order, without blank and comment lines; each keeps its own line
// number for messages. Blocks are linked by index because the vector moves its elements as it
// grows. For repeat, click, end at indices 0, 1, 2 the repeat gets end 2 and the end gets begin 0.
std::vector<ScriptCommand> ParseScript(const std::string& text) {
    std::vector<ScriptCommand> out;
    std::vector<size_t> open;  // blocks not yet closed, innermost last
    // An editor's byte-order mark is no part of the first command.
    std::istringstream in(text.rfind("\xEF\xBB\xBF", 0) == 0 ? text.substr(3) : text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        // getline leaves the carriage return of a Windows line ending, which would stick to the
        // last word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        Words words = SplitWords(line, n);
        std::string verb = std::move(words.front());
        words.erase(words.begin());
        out.push_back(ScriptCommand{n, MakeAction(verb, words, n)});
        Action& a = out.back().action;
        if (std::holds_alternative<Repeat>(a) || std::holds_alternative<UntilActive>(a)) {
            open.push_back(out.size() - 1);
        } else if (auto* end = std::get_if<End>(&a)) {
            if (open.empty()) throw ScriptParseError(n, "\"end\" closes no repeat or until-active");
            end->begin = open.back();
            open.pop_back();
            Action& opener = out[end->begin].action;
            if (auto* r = std::get_if<Repeat>(&opener)) r->end = out.size() - 1;
            else std::get<UntilActive>(opener).end = out.size() - 1;
        }
    }
    // With several blocks open, the innermost one is reported, by the line of its opener.
    if (!open.empty()) {
        const ScriptCommand& c = out[open.back()];
        throw ScriptParseError(c.line, "this block has no \"end\"");
    }
    return out;
}

std::vector<ScriptCommand> LoadScript(const std::string& file) {
    // A folder would read as an empty script and a pipe could hold the start forever.
    std::optional<std::string> text;
    try {
        text = engine::ReadWholeFile(file);
    } catch (const std::exception& e) {
        throw ScriptParseError(0, "the script " + file + " cannot be read: " + e.what());
    }
    if (!text) throw ScriptParseError(0, "the script " + file + " cannot be read: there is no such file");
    return ParseScript(*text);
}

// ---- the runner

bool ScriptRunner::Pending::LengthPassed() const {
    // Frames are compared exactly; seconds get a small allowance, since a sum of many steps such
    // as 1/60 can end just short of the round value.
    if (length.inFrames) return frames >= length.frames;
    return seconds + engine::kTimeEpsilon >= length.seconds;
}

// Returns true when the runner goes on to the next command in the same frame, false when the
// command left something pending (or failed).
struct ScriptRunner::Step {
    ScriptRunner& r;
    int line;

    bool operator()(const Wait& c) {
        // The length is looked at only in the next BeforeFrame, so even wait 0s lets one frame
        // pass.
        r.pending_ = Pending{Pending::Time, c.length};
        return false;
    }
    bool operator()(const Pointer& c) {
        std::optional<glm::vec2> p = Locate(c.target);
        // Locate has already failed the script; true only hands control back to BeforeFrame, whose
        // loop then stops.
        if (!p) return true;
        switch (c.act) {
            case Pointer::Act::Move: {
                engine::InputEvent e;
                e.kind = engine::InputEvent::Kind::MouseMove;
                e.position = *p;
                r.host_.engine().input().Push(e);
                r.WaitFrames(1);
                return false;
            }
            case Pointer::Act::Down:
            case Pointer::Act::Up:
                r.Press(*p, c.act == Pointer::Act::Down);
                r.WaitFrames(1);
                return false;
            case Pointer::Act::Click:
            case Pointer::Act::Hold: {
                // Only the press happens here; PendingDone sends the release. A click is a hold of
                // one frame, so with the release's own frame it takes two, and a hold of 30f takes
                // 31.
                r.Press(*p, true);
                Pending w;
                w.kind = Pending::Release;
                w.length = c.act == Pointer::Act::Hold ? c.hold : Duration{0, 1, true};
                w.point = *p;
                r.pending_ = w;
                return false;
            }
        }
        return true;
    }
    bool operator()(const Key& c) {
        engine::InputEvent e;
        e.kind = c.act == Key::Act::Down ? engine::InputEvent::Kind::KeyDown : engine::InputEvent::Kind::KeyUp;
        e.key = c.name;
        r.host_.engine().input().Push(e);
        r.WaitFrames(1);
        return false;
    }
    bool operator()(const TimeScale& c) {
        r.host_.engine().time().SetTimeScale(c.scale);
        return true;
    }
    bool operator()(const Screenshot& c) {
        std::string err;
        if (!r.host_.Screenshot(c.file, err)) r.Fail(line, err);
        return true;
    }
    bool operator()(const Dump& c) {
        std::string err;
        if (!r.host_.Dump(c.file, err)) r.Fail(line, err);
        return true;
    }
    bool operator()(const WaitLog& c) { return Await(Pending::Log, c.text, c.timeout); }
    bool operator()(const ExpectLog& c) {
        if (!engine::log::Contains(c.text)) r.Fail(line, "no log line contains \"" + c.text + "\"");
        return true;
    }
    bool operator()(const WaitActive& c) { return Await(Pending::Active, c.path, c.timeout); }
    bool operator()(const ExpectActive& c) {
        bool active = r.host_.IsActive(c.path);
        // IsActive does not tell a missing object from an inactive one, so expect-inactive also
        // passes for a path that leads nowhere.
        if (active != c.active) r.Fail(line, "\"" + c.path + "\" is " + (active ? "active" : "inactive or missing"));
        return true;
    }
    bool operator()(const ExpectText& c) {
        std::string err;
        std::optional<std::string> text = r.host_.TextOf(c.path, err);
        if (!text) r.Fail(line, err);
        else if (*text != c.text) r.Fail(line, "\"" + c.path + "\" shows \"" + *text + "\", not \"" + c.text + "\"");
        return true;
    }
    bool operator()(const Log& c) {
        engine::log::Info("script: " + c.text);
        return true;
    }
    bool operator()(const Quit&) {
        // BeforeFrame looks at this flag right after the step, and Run then ends without playing
        // another frame.
        r.quit_ = true;
        return true;
    }
    bool operator()(const Background& c) {
        r.host_.engine().SendApplicationPause(c.away);
        r.WaitFrames(1);
        return false;
    }
    bool operator()(const Repeat& c) {
        if (c.count == 0) {
            r.next_ = c.end + 1;
            return true;
        }
        // BeforeFrame has already moved next_ on, so next_ - 1 is this command. The Loop is pushed
        // on entry only; later rounds start one command further on.
        r.loops_.push_back(Loop{r.next_ - 1, c.count, r.framesRun_, r.secondsRun_, r.framesRun_});
        return true;
    }
    bool operator()(const UntilActive& c) {
        // Reached on entry and again after a round, because end jumps back here; a Loop of this
        // command on top of the stack tells the two apart. The condition is tested first, so the
        // block is skipped when its object is already active, and success wins over a timeout
        // found in the same test.
        const size_t here = r.next_ - 1;
        const bool running = !r.loops_.empty() && r.loops_.back().begin == here;
        if (r.host_.IsActive(c.path)) {
            if (running) r.loops_.pop_back();
            r.next_ = c.end + 1;
            return true;
        }
        if (!running) {
            r.loops_.push_back(Loop{here, 0, r.framesRun_, r.secondsRun_, r.framesRun_});
            return true;
        }
        Loop& loop = r.loops_.back();
        // The timeout covers the whole loop, not one round, and is tested only between rounds:
        // with 60s and rounds of 7 s the loop goes on at 56 s and fails at 63 s.
        const bool late = c.timeout.inFrames ? r.framesRun_ - loop.startFrame >= c.timeout.frames
                                             : r.secondsRun_ - loop.startSeconds + engine::kTimeEpsilon >= c.timeout.seconds;
        if (late) {
            r.Fail(line, "\"" + c.path + "\" did not become active within " + DurationText(c.timeout));
            return true;
        }
        loop.roundFrame = r.framesRun_;
        return true;
    }
    bool operator()(const End& c) {
        // Blocks inside this one have popped their loops by now, so the top one belongs to this
        // end.
        Loop& loop = r.loops_.back();
        if (std::holds_alternative<Repeat>(r.commands_[c.begin].action)) {
            // A round always costs a frame: rounds of commands that take none (nested, or a log)
            // would otherwise hold one frame, and the run's --frames or --seconds, for ever.
            const bool tookNoFrame = r.framesRun_ == loop.roundFrame;
            // A round without a frame is charged one through WaitFrames below, and the + 1 counts
            // that frame as spent before the next round starts. A repeat 3 holding just a log,
            // entered at frame 10, sets 11, 12 and 13 and takes three frames.
            loop.roundFrame = r.framesRun_ + (tookNoFrame ? 1 : 0);
            // left counts the present round too, so 3 runs the body three times. The jump goes
            // past the repeat itself, which would push a second Loop. loop is gone after the pop
            // and must not be used below.
            if (--loop.left > 0) r.next_ = c.begin + 1;
            else r.loops_.pop_back();
            if (!tookNoFrame) return true;
            r.WaitFrames(1);
            return false;
        }
        // until-active: test again before the next round; a round that took no frame waits one,
        // so that the game gets the chance to change what is tested.
        r.next_ = c.begin;
        if (r.framesRun_ == loop.roundFrame) {
            r.WaitFrames(1);
            return false;
        }
        return true;
    }

    std::optional<glm::vec2> Locate(const std::string& target) {
        std::string err;
        std::optional<glm::vec2> p = r.host_.Locate(target, err);
        if (!p) r.Fail(line, err.empty() ? "no target \"" + target + "\"" : err);
        return p;
    }
    // A condition already met does not cost a frame.
    bool Await(Pending::Kind kind, const std::string& text, Duration timeout) {
        // The wait is stored first because PendingDone works on pending_. With an unmet condition
        // and a timeout of 0, PendingDone fails the script at once. line goes along since a
        // timeout is usually reported in a later frame, when this Step is gone.
        Pending w;
        w.kind = kind;
        w.length = timeout;
        w.text = text;
        w.line = line;
        r.pending_ = w;
        if (!r.PendingDone()) return false;
        r.pending_ = Pending{};
        return true;
    }
};

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, ScriptHost& host)
    : commands_(std::move(commands)), host_(host) {}

// Ends the script: the first message is kept, and moving next_ to the end leaves BeforeFrame
// nothing to run. It empties pending_ and loops_, so a caller must not use a reference to a Loop
// after this.
void ScriptRunner::Fail(int line, const std::string& what) {
    if (failure_.empty()) failure_ = "script:" + std::to_string(line) + ": " + what;
    pending_ = Pending{};
    loops_.clear();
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
}

void ScriptRunner::WaitFrames(int frames) { pending_ = Pending{Pending::Time, Duration{0, frames, true}}; }

// Tells whether the next command may run, and also moves the wait along: it may send the release
// of a press or fail the script on a timeout. Both return false, which makes BeforeFrame stop for
// this frame.
bool ScriptRunner::PendingDone() {
    switch (pending_.kind) {
        case Pending::None: return true;
        case Pending::Time: return pending_.LengthPassed();
        case Pending::Release:
            // A press ends after at least one frame and its hold time; the release then gets a
            // frame of its own before the next command.
            if (pending_.frames < 1 || !pending_.LengthPassed()) return false;
            Press(pending_.point, false);
            WaitFrames(1);
            return false;
        case Pending::Log:
            // Tested before the timeout, so a line that appears in the last allowed frame still
            // counts.
            if (engine::log::Contains(pending_.text)) return true;
            if (pending_.LengthPassed())
                Fail(pending_.line, "no log line containing \"" + pending_.text + "\" appeared within " +
                                        DurationText(pending_.length));
            return false;
        case Pending::Active:
            if (host_.IsActive(pending_.text)) return true;
            if (pending_.LengthPassed())
                Fail(pending_.line, "\"" + pending_.text + "\" did not become active within " +
                                        DurationText(pending_.length));
            return false;
    }
    return true;
}

// Call before the engine's frame, so that input pushed here is there for it. Runs commands until
// one returns false, the script fails or quit is asked for. After the last command it does
// nothing, and the run goes on to its other limits.
void ScriptRunner::BeforeFrame() {
    if (failed()) return;
    if (!PendingDone()) return;
    pending_ = Pending{};
    while (next_ < commands_.size() && !failed()) {
        // next_ moves on before the step runs, because blocks set next_ themselves and a later
        // increment would skip a command.
        const ScriptCommand& c = commands_[next_++];
        if (!std::visit(Step{*this, c.line}, c.action)) return;
        if (quit_) return;
    }
}

// dt is unscaled time from Run, so waits and timeouts ignore the script's timescale. The pending
// counts start anew with each wait; framesRun_ and secondsRun_ keep growing, and loops take
// differences of them.
void ScriptRunner::AfterFrame(double dt) {
    ++pending_.frames;
    pending_.seconds += dt;
    ++framesRun_;
    secondsRun_ += dt;
}

}  // namespace app
