/*
 * Runs a function on a POSIX thread whose stack can be given a lower bound. start() moves the body
 * to the heap and passes its pointer through pthread_create to trampoline(), which runs and frees
 * it on the new thread. The joinable flag in State links the methods: start() sets it for a thread
 * that is not detached, join() clears it on success, and the destructor detaches a thread for
 * which it is still set.
 */
#include "platform/NativeThread.h"

#include <cerrno>
#include <cstring>

#include <pthread.h>

namespace platform {

struct NativeThread::State {
    pthread_t handle{};
    bool joinable = false;
};

namespace {

void* trampoline(void* argument) {
    std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(argument));
    (*body)();
    return nullptr;
}

std::string describe(const char* step, int errorNumber) {
    return std::string(step) + ": " + std::strerror(errorNumber);
}

}  // namespace

NativeThread::NativeThread() : m_state(std::make_unique<State>()) {}

NativeThread::~NativeThread() {
    // Nothing waits here: a thread that was not joined runs on, and detaching lets the system
    // reclaim it when it ends.
    if (m_state->joinable) {
        pthread_detach(m_state->handle);
    }
}

bool NativeThread::start(std::function<void()> body, const Options& options, std::string* error) {
    pthread_attr_t attributes;
    if (const int result = pthread_attr_init(&attributes); result != 0) {
        if (error) *error = describe("thread attributes", result);
        return false;
    }
    struct AttributesGuard {
        pthread_attr_t* attributes;
        ~AttributesGuard() { pthread_attr_destroy(attributes); }
    } guard{&attributes};

    if (options.minimumStackBytes > 0) {
        size_t stackBytes = 0;
        pthread_attr_getstacksize(&attributes, &stackBytes);
        // The minimum only ever raises the stack: with a default of 8 MiB, a minimum of 1 MiB
        // changes nothing and 16 MiB is requested.
        if (stackBytes < options.minimumStackBytes) {
            pthread_attr_setstacksize(&attributes, options.minimumStackBytes);
        }
    }
    const int detachState = options.detached ? PTHREAD_CREATE_DETACHED : PTHREAD_CREATE_JOINABLE;
    if (const int result = pthread_attr_setdetachstate(&attributes, detachState); result != 0) {
        if (error) *error = describe("thread detach state", result);
        return false;
    }
    auto heapBody = std::make_unique<std::function<void()>>(std::move(body));
    // On failure no thread exists, so heapBody still owns the function and frees it on return.
    if (const int result = pthread_create(&m_state->handle, &attributes, trampoline, heapBody.get());
        result != 0) {
        if (error) *error = describe("thread creation", result);
        return false;
    }
    heapBody.release();  // the thread owns it now
    m_state->joinable = !options.detached;
    return true;
}

int NativeThread::join() {
    if (!m_state->joinable) {
        return EINVAL;
    }
    const int result = pthread_join(m_state->handle, nullptr);
    if (result == 0) {
        m_state->joinable = false;
    }
    return result;
}

std::size_t NativeThread::defaultStackSize() {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) {
        return 0;
    }
    size_t stackBytes = 0;
    pthread_attr_getstacksize(&attributes, &stackBytes);
    pthread_attr_destroy(&attributes);
    return stackBytes;
}

}  // namespace platform
