#pragma once

#include <cstdint>
#include <functional>

namespace app::program {

// What the application delegate asks of the engine facade.
class IProgramEngine {
public:
    virtual ~IProgramEngine() = default;
    // Starts the engine; `completion` runs once the start has finished, on any thread.
    virtual void startOrbelEngine(std::function<void()> completion) = 0;
    // Stops the engine and returns once it has stopped (or the stop's time limit ran out).
    virtual void stopOrbelEngine() = 0;
    // The start state (1 once the engine runs).
    virtual std::int32_t initializationStatus() const = 0;
    // Ends the program from the main thread's event loop.
    virtual void terminateApp() = 0;
};

}  // namespace app::program
