/*
 * Runs coroutine sequences for their owners. Start takes over the handle and resumes it at once,
 * and the two resume passes continue it once its wait is met. The awaiters only note the kind of
 * wait in the promise, where the passes read it. Entries that have ended stay listed without a
 * handle until Compact drops them, so indices hold while sequences run.
 */
#include "engine/core/Sequence.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

SequenceRunner::~SequenceRunner() { Clear(); }

void SequenceRunner::Clear() {
    for (auto& e : entries_)
        if (e->handle && !e->active) { e->handle.destroy(); e->handle = {}; }
    entries_.clear();
}

void SequenceRunner::Start(Behaviour& owner, Sequence seq, double now, uint64_t frame) {
    if (!seq) return;
    auto e = std::make_unique<Entry>();
    e->owner = Ref<Behaviour>(&owner);
    e->ownerKey = &owner;
    e->handle = seq.Release();
    Entry& ref = *e;
    // The list holds pointers, so ref stays valid when the body starts more sequences and the
    // vector grows.
    entries_.push_back(std::move(e));
    Resume(ref, now, frame);
}

void SequenceRunner::Resume(Entry& e, double now, uint64_t frame) {
    if (!e.handle || e.stopped) return;
    Behaviour* owner = e.owner.get();
    if (!owner) { e.stopped = true; return; }
    auto& promise = e.handle.promise();
    promise.wait = WaitKind::None;
    e.active = true;
    // While depth_ is above zero Compact does nothing, so a sequence that stops others cannot
    // shift the entries under a running pass.
    ++depth_;
    e.handle.resume();
    --depth_;
    e.active = false;
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& ex) {
            log::Error("step sequence of " + (e.owner ? e.owner->DebugName() : std::string("a destroyed behaviour")) +
                       ": " + ex.what());
        } catch (...) {
            log::Error("step sequence failed with an unknown error");
        }
        promise.error = nullptr;
        e.stopped = true;
    }
    // StopOwner only flags an entry that is executing; its coroutine is destroyed here, once it
    // has returned control.
    if (e.handle.done() || e.stopped) {
        e.handle.destroy();
        e.handle = {};
        e.stopped = true;
        return;
    }
    e.suspendFrame = frame;
    e.due = promise.wait == WaitKind::Seconds ? now + promise.waitSeconds : now;
}

void SequenceRunner::ResumeFrameWaits(double now, uint64_t frame) {
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        // An entry suspended in this same frame is passed over, so even a wait of 0 seconds lasts
        // until the next frame.
        if (!e.handle || e.stopped || e.active || e.suspendFrame >= frame) continue;
        WaitKind w = e.handle.promise().wait;
        if ((w == WaitKind::Seconds && now + kTimeEpsilon >= e.due) || w == WaitKind::NextFrame) Resume(e, now, frame);
    }
    Compact();
}

void SequenceRunner::ResumeEndOfFrame(double now, uint64_t frame) {
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (!e.handle || e.stopped || e.active) continue;
        if (e.handle.promise().wait == WaitKind::EndOfFrame) Resume(e, now, frame);
    }
    Compact();
}

void SequenceRunner::StopOwner(const Behaviour& owner) {
    for (auto& e : entries_) {
        // Compares the address because the Ref already tests absent once the owner is marked
        // destroyed.
        if (e->ownerKey != &owner || e->stopped) continue;
        e->stopped = true;
        if (!e->active && e->handle) { e->handle.destroy(); e->handle = {}; }
    }
    Compact();
}

size_t SequenceRunner::running() const {
    size_t n = 0;
    for (auto& e : entries_) n += (e->handle && !e->stopped) ? 1 : 0;
    return n;
}

void SequenceRunner::Compact() {
    if (depth_ > 0) return;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const std::unique_ptr<Entry>& e) { return !e->handle && !e->active; }),
                   entries_.end());
}

}  // namespace engine
