#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "color/ColorRecords.h"
#include "lut3d/CubeLut.h"
#include "lut3d/OperationQueue.h"

// One start of the colour database's interpolation: four workers complete the
// ColorDB LUT over four red ranges (the first trilinear, the others prism);
// once all four have finished, eight operations fill the target LUT over eight
// red ranges on a queue of at most nine at once. Nothing waits for it but the
// owner (waitUntilFinished, and the destructor, which stops it first).
namespace tintor {

inline constexpr std::size_t kColorDBWorkers = 4;
inline constexpr std::size_t kTargetFillOperations = 8;
inline constexpr std::size_t kTargetFillAtOnce = 9;

class ColorDatabaseBuild {
public:
    // Starts the build's thread (std::system_error when there is none).
    ColorDatabaseBuild(CCubeLUT& store, const _SMCClrInform& target);
    // Stops the workers and the fill operations after the red row or grid code
    // each is on, and waits for them.
    ~ColorDatabaseBuild();
    ColorDatabaseBuild(const ColorDatabaseBuild&) = delete;
    ColorDatabaseBuild& operator=(const ColorDatabaseBuild&) = delete;

    // True once the target LUT is filled (or a worker failed), within `limit`.
    bool waitUntilFinished(std::chrono::milliseconds limit);
    // False when a worker did not finish its range: the target LUT was then not filled.
    bool workersFinished() const;

private:
    void coordinate();
    // Runs the four workers to their end; true when each marked its range done.
    bool completeColorDBOnWorkers();
    bool fillTargetLutOnTheQueue();

    CCubeLUT& m_store;
    const _SMCClrInform m_target;
    std::atomic<bool> m_stopping{false};
    // Completion marks of the workers: 64, then each worker's range end.
    std::array<std::atomic<std::int32_t>, kColorDBWorkers> m_marks{};
    OperationQueue m_queue{kTargetFillAtOnce};
    std::thread m_coordinator;
    mutable std::mutex m_mutex;
    std::condition_variable m_finishedChanged;
    bool m_finished = false;
    bool m_workersFinished = false;
};

}  // namespace tintor
