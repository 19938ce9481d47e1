#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace lumivane::manager {

// A library object that several threads call through (the engine wrapper, the
// instrument manager). A caller leases it for the length of its call; retiring
// it puts it out of reach of new leases, and its release runs when the last
// lease ends, so no call ever reaches a released object.
template <class T>
class LeasedLibraryObject {
public:
    using Lease = std::shared_ptr<T>;

    LeasedLibraryObject() = default;
    LeasedLibraryObject(const LeasedLibraryObject&) = delete;
    LeasedLibraryObject& operator=(const LeasedLibraryObject&) = delete;
    ~LeasedLibraryObject() { retire(std::chrono::milliseconds(0)); }

    // Makes `object` the one handed out; `release` frees it once nothing holds it.
    void adopt(T* object, std::function<void(T*)> release) {
        auto done = std::make_shared<Released>();
        Lease owner(object, [release = std::move(release), done](T* held) {
            release(held);
            {
                std::lock_guard lock(done->mutex);
                done->released = true;
            }
            done->cv.notify_all();
        });
        std::lock_guard lock(m_mutex);
        m_object = std::move(owner);
        m_released = std::move(done);
    }

    // The object for one call; empty when there is none.
    Lease lease() const {
        std::lock_guard lock(m_mutex);
        return m_object;
    }

    T* get() const { return lease().get(); }

    // No new lease gets the object. Waits, at most `limit`, until its release
    // has run (here, or on the thread whose lease ended last). False when a
    // lease outlasted the wait: its holder then releases the object. The wait
    // is for other threads to leave their calls, so it is real time.
    bool retire(std::chrono::milliseconds limit) {
        Lease last;
        std::shared_ptr<Released> done;
        {
            std::lock_guard lock(m_mutex);
            last = std::move(m_object);
            done = std::move(m_released);
        }
        if (!done) return true;
        last.reset();
        std::unique_lock lock(done->mutex);
        return done->cv.wait_for(lock, limit, [&done] { return done->released; });
    }

private:
    struct Released {
        std::mutex mutex;
        std::condition_variable cv;
        bool released = false;
    };

    mutable std::mutex m_mutex;  // a leaf: never held while calling the object or releasing it
    Lease m_object;
    std::shared_ptr<Released> m_released;
};

}  // namespace lumivane::manager
