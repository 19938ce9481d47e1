#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace platform {

// A thread with a stack-size floor, joinable or detached.
class NativeThread {
public:
    struct Options {
        std::size_t minimumStackBytes = 0;  // 0 keeps the system default
        bool detached = false;
    };

    NativeThread();
    ~NativeThread();  // a joinable thread that was never joined is detached
    NativeThread(const NativeThread&) = delete;
    NativeThread& operator=(const NativeThread&) = delete;

    // Starts `body`. On failure answers false and says why in `error`.
    bool start(std::function<void()> body, const Options& options, std::string* error = nullptr);

    // Waits for a joinable thread to end: 0, or the error number (a detached,
    // unstarted or already joined thread cannot be joined).
    int join();

    // The stack size a new thread gets when nobody asks for more.
    static std::size_t defaultStackSize();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace platform
