#pragma once

#include "../monitor/ScriptedMonitor.h"
#include "frame/RunGlobals.h"

// A tone stage on the scripted monitor: one reading per patch, no plausibility
// checks of the luminance, and `current` pointing at the running fixture so
// that the wrapper's plain-function callbacks reach it.
template <class Fixture>
class StageTest : public MonitorTest {
protected:
    void SetUp() override {
        MonitorTest::SetUp();
        current = static_cast<Fixture*>(this);
        tintor::m_bFineMeasure = false;
        tintor::g_bCheckMaxBrightness = tintor::g_bCheckMinBrightness = tintor::g_bSteadyBrightness = false;
    }
    void TearDown() override {
        MonitorTest::TearDown();
        current = nullptr;
    }

    static inline Fixture* current = nullptr;
};
