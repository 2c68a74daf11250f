#pragma once
// Timed sequences: straight-line game code that waits across frames, as C++20 coroutines.
//
//   Sequence Countdown() {
//       ShowLamp(0);
//       co_await WaitSeconds(1.0f);   // game seconds: frozen at time scale 0
//       ShowLamp(1);
//       co_await NextFrame();
//   }
//   StartSequence("Countdown", Countdown());
//
// A sequence belongs to the component that started it and dies with it (or when its object is
// deactivated). It runs at once up to its first wait; after that the frame loop resumes it once
// per frame, after every Update, when its wait is over. A sequence may co_await another Sequence,
// which then runs to its end before the outer one goes on.
#include <functional>
#include <string>
#include <vector>

#include "platform/Coroutine.h"
#include "platform/Time.h"

namespace arc {

struct SequenceWait {
    enum class Kind { None, GameTime, RealTime, Frame, Condition };
    Kind kind = Kind::None;
    double until = 0.0;
    int64_t frame = 0;
    std::function<bool()> condition;

    bool IsOver() const;
};

class Sequence {
public:
    struct promise_type {
        SequenceWait wait;
        co::coroutine_handle<promise_type> child;

        Sequence get_return_object() { return Sequence(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = co::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle(h) {}
    Sequence(Sequence&& o) noexcept : handle(o.handle) { o.handle = {}; }
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    bool Done() const { return !handle || handle.done(); }
    // Runs the sequence until it waits or ends. False once it has ended.
    bool Step();

    // Awaiting a sequence runs it inside the awaiting one.
    struct Awaiter {
        Handle inner;
        bool await_ready();
        void await_suspend(Handle outer) { outer.promise().child = inner; }
        ~Awaiter();
        void await_resume() {}
    };
    Awaiter operator co_await() &&;

private:
    static bool StepHandle(Handle h);
    Handle handle;
    friend struct Awaiter;
};

struct WaitAwaiter {
    SequenceWait wait;
    bool await_ready() const { return false; }
    void await_suspend(Sequence::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const {}
};

// Waits this many seconds of game time.
WaitAwaiter WaitSeconds(float seconds);
// Waits this many seconds of real time (goes on at time scale 0).
WaitAwaiter WaitRealSeconds(float seconds);
// Resumes in the next frame.
WaitAwaiter NextFrame();
WaitAwaiter WaitFrames(int frames);
// Resumes in the first frame in which the condition holds (checked once a frame).
WaitAwaiter WaitUntil(std::function<bool()> condition);

// The named sequences of one component.
class SequenceRunner {
public:
    void Start(std::string name, Sequence sequence);
    // Stops every running sequence of that name; does nothing when none runs.
    void Stop(const std::string& name);
    void StopAll();
    bool IsRunning(const std::string& name) const;
    bool Empty() const { return entries.empty(); }
    // Resumes every sequence whose wait is over; called once per frame by the frame loop.
    void StepAll();

private:
    struct Entry {
        std::string name;
        Sequence sequence;
        bool stopped = false;
    };
    void Prune();
    std::vector<Entry> entries;
    int stepping = 0;
};

}  // namespace arc
