/*
 * Drives coroutines by polling: a suspended body leaves either a wait or a child sequence in its
 * promise, and each step asks the innermost one whether it may go on. Awaiting a sequence moves
 * its handle into the outer promise, so a chain of frames hangs from the outermost handle and is
 * freed from there. SequenceRunner holds the named outer sequences and delays removal while any
 * body is running.
 */
#include "platform/Sequence.h"

#include <cstdio>
#include <exception>

#include "platform/Log.h"

namespace arc {

bool SequenceWait::IsOver() const {
    switch (kind) {
        case Kind::None: return true;
        case Kind::GameTime: return Time::Now().value >= until;
        case Kind::RealTime: return Time::RealNow().value >= until;
        case Kind::Frame: return Time::FrameCount() >= frame;
        // An empty condition counts as met; calling it would throw.
        case Kind::Condition: return !condition || condition();
    }
    return true;
}

// The exception ends here: the body moves to its final suspend and counts as done, so an outer
// sequence awaiting it goes on as after a normal end.
void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("timed sequence failed: ") + e.what());
    } catch (...) {
        Debug::LogError("timed sequence failed");
    }
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        this->~Sequence();
        handle = o.handle;
        o.handle = {};
    }
    return *this;
}

namespace {
void DestroyChain(Sequence::Handle h) {
    while (h) {
        // The child handle lives in the promise, which destroy() frees, so it is read first.
        Sequence::Handle child = h.promise().child;
        h.destroy();
        h = child;
    }
}
}  // namespace

Sequence::~Sequence() {
    if (handle) DestroyChain(handle);
    handle = {};
}

// Steps the innermost child first. When that child ends, its frame is freed and the outer body
// resumes in the same step, without losing a frame. Returns true while the sequence is unfinished.
bool Sequence::StepHandle(Handle h) {
    auto& p = h.promise();
    if (p.child) {
        if (StepHandle(p.child)) return true;
        p.child.destroy();
        p.child = {};
    } else if (!p.wait.IsOver()) {
        return true;
    }
    p.wait = SequenceWait{};
    h.resume();
    return !h.done();
}

bool Sequence::Step() {
    if (Done()) return false;
    return StepHandle(handle);
}

bool Sequence::Awaiter::await_ready() {
    // Run the inner sequence to its first wait right away, as a direct call would.
    inner.resume();
    if (!inner.done()) return false;
    inner.destroy();
    inner = {};
    return true;
}

Sequence::Awaiter::~Awaiter() = default;

Sequence::Awaiter Sequence::operator co_await() && {
    Handle inner = handle;
    // Ownership passes to the awaiter; otherwise the temporary Sequence would destroy the frame
    // while the outer one still needs it.
    handle = {};
    return Awaiter{inner};
}

WaitAwaiter WaitSeconds(float seconds) {
    SequenceWait w;
    w.kind = SequenceWait::Kind::GameTime;
    w.until = Time::Now().value + seconds;
    return {std::move(w)};
}

WaitAwaiter WaitRealSeconds(float seconds) {
    SequenceWait w;
    w.kind = SequenceWait::Kind::RealTime;
    w.until = Time::RealNow().value + seconds;
    return {std::move(w)};
}

WaitAwaiter NextFrame() { return WaitFrames(1); }

WaitAwaiter WaitFrames(int frames) {
    SequenceWait w;
    w.kind = SequenceWait::Kind::Frame;
    // An absolute frame number: WaitFrames(2) in frame 10 is over from frame 12 on.
    w.frame = Time::FrameCount() + frames;
    return {std::move(w)};
}

WaitAwaiter WaitUntil(std::function<bool()> condition) {
    SequenceWait w;
    w.kind = SequenceWait::Kind::Condition;
    w.condition = std::move(condition);
    return {std::move(w)};
}

// A name already in use is not replaced; both sequences then run, and Stop ends both.
void SequenceRunner::Start(std::string name, Sequence sequence) {
    entries.push_back(Entry{std::move(name), std::move(sequence)});
    // The first run happens now, like a direct call; index, since the body may start others.
    const size_t index = entries.size() - 1;
    ++stepping;
    // The body may grow the vector and move this entry; Step hands the coroutine handle on by
    // value and does not touch the entry afterwards.
    entries[index].sequence.Step();
    --stepping;
    Prune();
}

void SequenceRunner::Stop(const std::string& name) {
    for (Entry& e : entries)
        if (e.name == name) e.stopped = true;
    Prune();
}

void SequenceRunner::StopAll() {
    for (Entry& e : entries) e.stopped = true;
    Prune();
}

bool SequenceRunner::IsRunning(const std::string& name) const {
    for (const Entry& e : entries)
        if (e.name == name && !e.stopped && !e.sequence.Done()) return true;
    return false;
}

void SequenceRunner::StepAll() {
    ++stepping;
    // Sequences started during this walk wait for the next frame; their first run already happened.
    const size_t count = entries.size();
    for (size_t i = 0; i < count && i < entries.size(); ++i) {
        if (!entries[i].stopped) entries[i].sequence.Step();
    }
    --stepping;
    Prune();
}

// Closes gaps in order: with A, stopped B and C, C moves into slot 1 and the resize to 2 drops the
// rest.
void SequenceRunner::Prune() {
    // A sequence that stops itself (or its siblings) is freed only after its body has returned.
    if (stepping > 0) return;
    size_t out = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].stopped || entries[i].sequence.Done()) continue;
        if (out != i) entries[out] = std::move(entries[i]);
        ++out;
    }
    entries.resize(out);
}

}  // namespace arc
