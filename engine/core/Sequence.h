// Step sequences: C++20 coroutines owned by a behaviour.
//
//   engine::Sequence FadeOut() {
//       while (alpha > 0) { alpha -= Dt(); co_await engine::NextFrame(); }
//       co_await engine::WaitSeconds(1.5f);
//   }
//   StartSequence(FadeOut());
//
// Starting a sequence runs it at once up to its first wait. WaitSeconds counts scaled game time
// (0 resumes on the next frame); NextFrame resumes in the next frame's sequence step; EndOfFrame
// resumes in this frame's end-of-frame step. A sequence stops when its owner is destroyed or its
// object is deactivated; an exception inside it is logged and ends it.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Behaviour;

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame };

class Sequence {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double waitSeconds = 0.0;
        std::exception_ptr error;

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) { Reset(); handle_ = o.handle_; o.handle_ = {}; }
        return *this;
    }
    ~Sequence() { Reset(); }
    Handle Release() { Handle h = handle_; handle_ = {}; return h; }
    explicit operator bool() const { return bool(handle_); }

private:
    void Reset() { if (handle_) handle_.destroy(); handle_ = {}; }
    Handle handle_;
};

struct WaitSeconds {
    double seconds;
    explicit WaitSeconds(double s) : seconds(s < 0 ? 0 : s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        h.promise().wait = WaitKind::Seconds;
        h.promise().waitSeconds = seconds;
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept { h.promise().wait = WaitKind::NextFrame; }
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept { h.promise().wait = WaitKind::EndOfFrame; }
    void await_resume() const noexcept {}
};

// The frame loop's side: holds the running sequences and resumes them. Engine-internal.
class SequenceRunner {
public:
    ~SequenceRunner();
    void Start(Behaviour& owner, Sequence seq, double now, uint64_t frame);
    // Resumes sequences waiting on seconds (due by `now`) or on the next frame.
    void ResumeFrameWaits(double now, uint64_t frame);
    void ResumeEndOfFrame(double now, uint64_t frame);
    // Stops every sequence of this owner (destroyed, deactivated, or StopAllSequences).
    void StopOwner(const Behaviour& owner);
    size_t running() const;
    void Clear();

private:
    struct Entry {
        Ref<Behaviour> owner;
        const Behaviour* ownerKey;
        Sequence::Handle handle;
        double due = 0;
        uint64_t suspendFrame = 0;
        bool active = false;   // currently executing
        bool stopped = false;  // stop requested while executing, or finished
    };
    void Resume(Entry& e, double now, uint64_t frame);
    void Compact();
    std::vector<std::unique_ptr<Entry>> entries_;
    int depth_ = 0;
};

}  // namespace engine
