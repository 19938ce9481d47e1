/*
 * Passes the delegate's engine calls on to the engine facade. Starting returns without waiting
 * here, while stopping blocks the caller until the facade reports completion or the limit passes.
 */
#include "shell/program/OrbelProgramEngine.h"

#include <future>
#include <memory>

#include "facade/OrbelEngine.h"
#include "platform/Logger.h"

namespace app::program {

OrbelProgramEngine::OrbelProgramEngine(facade::OrbelEngine& engine, platform::Clock::Duration stopLimit)
    : m_engine(engine), m_stopLimit(stopLimit) {}

void OrbelProgramEngine::startOrbelEngine(std::function<void()> completion) {
    m_engine.startOrbelEngine(std::move(completion));
}

void OrbelProgramEngine::stopOrbelEngine() {
    // The callback shares ownership of the promise because it may still run after the wait has
    // timed out and this function has returned.
    auto stopped = std::make_shared<std::promise<void>>();
    std::future<void> done = stopped->get_future();
    m_engine.stopOrbelEngine([stopped] { stopped->set_value(); });
    if (done.wait_for(m_stopLimit) != std::future_status::ready) {
        LV_LOG("The engine did not stop in time; the program ends without waiting for it");
    }
}

std::int32_t OrbelProgramEngine::initializationStatus() const { return m_engine.readPellInitializationStatus(); }

void OrbelProgramEngine::terminateApp() { m_engine.terminateApp(); }

}  // namespace app::program
