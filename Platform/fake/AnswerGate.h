#pragma once

#include <coroutine>
#include <vector>

namespace pinwell::platform {

// Lets a test keep a fake's asynchronous answers in flight: while held, every answer waits;
// `release` lets the waiting ones go, in the order they started.
class AnswerGate {
public:
    struct Awaiter {
        AnswerGate* gate;
        bool await_ready() const noexcept { return !gate->m_holding; }
        void await_suspend(std::coroutine_handle<> handle) { gate->m_waiting.push_back(handle); }
        void await_resume() const noexcept {}
    };

    Awaiter wait() { return Awaiter{this}; }
    void hold() { m_holding = true; }
    void release()
    {
        m_holding = false;
        std::vector<std::coroutine_handle<>> waiting;
        waiting.swap(m_waiting);
        for (auto handle : waiting)
            handle.resume();
    }
    bool isHolding() const { return m_holding; }
    int waitingCount() const { return int(m_waiting.size()); }

private:
    bool m_holding = false;
    std::vector<std::coroutine_handle<>> m_waiting;
};

} // namespace pinwell::platform
