#pragma once

#include "platform/Clock.h"
#include "shell/program/ProgramEngine.h"

namespace app::facade {
class OrbelEngine;
}

namespace app::program {

// The engine facade as the application delegate uses it. The stop waits for
// the facade's stop queue, at most `stopLimit` (real time: the stop's own
// waits are already scaled).
class OrbelProgramEngine final : public IProgramEngine {
public:
    OrbelProgramEngine(facade::OrbelEngine& engine, platform::Clock::Duration stopLimit);

    void startOrbelEngine(std::function<void()> completion) override;
    void stopOrbelEngine() override;
    std::int32_t initializationStatus() const override;
    void terminateApp() override;

private:
    facade::OrbelEngine& m_engine;
    platform::Clock::Duration m_stopLimit;
};

}  // namespace app::program
