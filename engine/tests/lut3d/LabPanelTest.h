/*
 * Connects the engine to a virtual lab for the tests built on this fixture. openLab creates the
 * lab, puts its callbacks into the engine wrapper and starts the engine; TearDown undoes this in
 * reverse.
 */
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "LabTestSupport.h"
#include "frame/RunGlobals.h"
#include "lab/description/LabDescription.h"
#include "lab/harness/LabApplication.h"
#include "lab/instruments/VirtualInstrument.h"
#include "monitor/MonitorInterface.h"
#include "tintor/DIRIEngWrapper.h"

// The engine's device services served by a virtual lab, with the reading
// plausibility checks off.
class LabPanelTest : public ::testing::Test {
protected:
    void openLab(const lab::LabDescription& description) {
        application = std::make_unique<lab::LabApplication>(description);
        ASSERT_EQ(GetMCCEngWrapperObj(&wrapper), 0);
        // The callbacks go in before InitializeEngWrapper. A test that replaces one later calls it
        // again, as Lut3DLabTest does.
        application->fillCallbacks(*wrapper);
        ASSERT_EQ(wrapper->InitializeEngWrapper(application.get()), 0);
        ASSERT_NE(tintor::Kest_VEDU_GetMonitorScalerModel(), 0);
        ASSERT_EQ(tintor::Kest_VEDU_Initialize(), 0);
        tintor::m_bFineMeasure = false;
        tintor::g_bCheckMaxBrightness = tintor::g_bCheckMinBrightness = tintor::g_bSteadyBrightness = false;
    }

    // Patches the engine had the lab show, in any way.
    int patchesShown() const {
        int count = 0;
        for (const auto& call : application->calls()) {
            // A name containing both words is a measurement, not a patch shown.
            const bool isPatch = call.callback.find("Patch") != std::string::npos &&
                                 call.callback.find("Measure") == std::string::npos;
            count += isPatch ? 1 : 0;
        }
        return count;
    }

    void TearDown() override {
        // Released before the lab, whose address the wrapper was given as context. It is still
        // null if openLab failed early.
        if (wrapper != nullptr) ReleaseMCCEngWrapperObj(wrapper);
        wrapper = nullptr;
        application.reset();
    }

    std::unique_ptr<lab::LabApplication> application;
    DIRIEngWrapper* wrapper = nullptr;
};
