#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Runs operations on threads of its own, at most a given number at once, in
// the order they were added.
namespace tintor {

class OperationQueue {
public:
    explicit OperationQueue(std::size_t mostAtOnce);
    // Waits for every operation added.
    ~OperationQueue();
    OperationQueue(const OperationQueue&) = delete;
    OperationQueue& operator=(const OperationQueue&) = delete;

    // False, the operation dropped, when no thread could run it.
    bool add(std::function<void()> operation);
    // Returns once every operation added so far has ended.
    void waitUntilAllAreFinished();

private:
    void serve();

    const std::size_t m_mostAtOnce;
    std::mutex m_mutex;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_waiting;
    std::vector<std::thread> m_threads;
    std::size_t m_serving = 0;
};

}  // namespace tintor
