/*
 * Runs one interpolation in the background. A coordinator thread starts the completion workers,
 * joins them, and only when every range is marked done lets the queue fill the target LUT, since
 * the fill derives its values from the completed table. A shared stop flag is polled between small
 * units of work, and the final state is published under the mutex to those who wait.
 */
#include "lut3d/ColorDatabaseBuild.h"

#include <exception>

#include "lut3d/ColorDatabaseFill.h"
#include "platform/Logger.h"

namespace tintor {

namespace {

struct WorkerRange {
    INTERPOLATE_ALGORITHM algorithm;
    std::int32_t rStart, rEnd;
    std::int32_t finishedAt;  // the mark must reach it
};
constexpr std::array<WorkerRange, kColorDBWorkers> kWorkerRanges = {{{INTERPOLATE_TRILINEAR, 0, 65, 64},
                                                                     {INTERPOLATE_PRISM, 65, 129, 128},
                                                                     {INTERPOLATE_PRISM, 129, 193, 192},
                                                                     {INTERPOLATE_PRISM, 193, 256, 255}}};
// The first worker marks this when done, the others their range end.
constexpr std::int32_t kFirstWorkerMark = 64;
// Exclusive end of the green and blue ranges, so codes 0 to 255 are covered.
constexpr std::int32_t kCodeEnd = 256;

struct FillRange {
    std::int32_t rStart, rEnd;
};
constexpr std::array<FillRange, kTargetFillOperations> kFillRanges = {
    {{0, 32}, {32, 64}, {64, 96}, {96, 128}, {128, 160}, {160, 192}, {192, 224}, {224, 260}}};

}  // namespace

ColorDatabaseBuild::ColorDatabaseBuild(CCubeLUT& store, const _SMCClrInform& target)
    : m_store(store), m_target(target) {
    // Started in the body, not in the initialiser list: the mutex, the condition variable and the
    // flags are declared after the thread, and it must not run before they exist.
    m_coordinator = std::thread([this] { coordinate(); });
}

ColorDatabaseBuild::~ColorDatabaseBuild() {
    // The flag has to be set before the join, or the join would last for the whole build. The join
    // then ensures that no thread still uses the members when they are destroyed.
    m_stopping = true;
    m_coordinator.join();
}

bool ColorDatabaseBuild::completeColorDBOnWorkers() {
    std::array<std::thread, kColorDBWorkers> workers;
    try {
        for (std::size_t i = 0; i < kColorDBWorkers; ++i) {
            // The index is captured by value because the loop variable changes while the worker
            // runs.
            workers[i] = std::thread([this, i] {
                const WorkerRange& range = kWorkerRanges[i];
                try {
                    for (std::int32_t r = range.rStart; r < range.rEnd; ++r) {
                        // Leaves without setting the mark, so a stopped range counts as
                        // incomplete.
                        if (m_stopping) return;
                        completeColorDB(m_store, range.algorithm, r, r + 1, 0, kCodeEnd, 0, kCodeEnd);
                    }
                    // The mark is set only after the last row. The second worker, for example,
                    // stores 129, which meets its required 128.
                    m_marks[i] = i == 0 ? kFirstWorkerMark : range.rEnd;
                } catch (const std::exception& error) {
                    // Caught inside the thread, because an exception leaving a thread function
                    // ends the program. The mark stays 0.
                    platform::log::plain("ColorDB completion failed: %s", error.what());
                }
            });
        }
    } catch (const std::exception& error) {
        platform::log::plain("No thread for the ColorDB completion: %s", error.what());
    }
    // Workers that did start are joined even if a later one could not be created; destroying a
    // joinable thread would end the program. The one that never started keeps mark 0, so the
    // result is false.
    for (std::thread& worker : workers) {
        if (worker.joinable()) worker.join();
    }
    bool complete = true;
    for (std::size_t i = 0; i < kColorDBWorkers; ++i) complete = complete && m_marks[i] >= kWorkerRanges[i].finishedAt;
    return complete;
}

bool ColorDatabaseBuild::fillTargetLutOnTheQueue() {
    bool queued = true;
    for (const FillRange& range : kFillRanges) {
        // The add stands on the left of the && so that it still runs after an earlier range was
        // refused; the remaining ranges are queued all the same.
        queued = m_queue.add([this, range] {
            forEachTargetLutGridCode(range.rStart, range.rEnd, [this](std::int32_t r, std::int32_t g, std::int32_t b) {
                // After a stop the loop runs through its remaining grid codes without doing any
                // work.
                if (!m_stopping) fillTargetLutAt(m_store, m_target, r, g, b);
            });
        }) && queued;
    }
    m_queue.waitUntilAllAreFinished();
    return queued;
}

void ColorDatabaseBuild::coordinate() {
    const bool complete = completeColorDBOnWorkers();
    if (m_stopping) {
        platform::log::plain("The ColorDB interpolation was stopped");
    } else if (!complete) {
        platform::log::plain("ColorDB not complete: the target 3D LUT is not filled");
    } else if (!fillTargetLutOnTheQueue()) {
        platform::log::plain("The target 3D LUT is only partly filled");
    }
    // Both flags change under the mutex, so a waiter cannot test the condition and then miss the
    // notification.
    std::lock_guard lock(m_mutex);
    m_workersFinished = complete;
    m_finished = true;
    m_finishedChanged.notify_all();
}

bool ColorDatabaseBuild::waitUntilFinished(std::chrono::milliseconds limit) {
    std::unique_lock lock(m_mutex);
    // The predicate handles spurious wake-ups and a build that ended before the wait began.
    return m_finishedChanged.wait_for(lock, limit, [this] { return m_finished; });
}

bool ColorDatabaseBuild::workersFinished() const {
    std::lock_guard lock(m_mutex);
    return m_workersFinished;
}

}  // namespace tintor
