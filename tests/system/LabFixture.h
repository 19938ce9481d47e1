#pragma once

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "frame/RunThreads.h"
#include "lab/description/LabDescription.h"
#include "lab/harness/LabApplication.h"
#include "platform/Logger.h"
#include "tintor/DIRIEngWrapper.h"

// An engine wrapper whose callbacks are served by a virtual lab.
class LabFixture : public ::testing::Test {
protected:
    void openLab(const std::string& descriptionFile = "default.json") {
        platform::log::setEchoToStandardError(getenv("LUMIVANE_TEST_LOG") != nullptr);
        const auto load = lab::loadLabDescription(lab::labDataFolder() / descriptionFile);
        ASSERT_TRUE(load) << load.error;
        openLab(*load.description);
    }
    // Starts a calibration, waits (two minutes at most) for its thread to end by
    // itself and joins it.
    void runCalibration(const AlgorithmInput& input) {
        EngineThreadHandle handle = 0;
        ASSERT_EQ(wrapper->StartCalibrationProcess(input, &handle), 0);
        ASSERT_NO_FATAL_FAILURE(awaitRunEnd(handle));
        ASSERT_EQ(wrapper->StopCalibrationProcess(false), 0) << "joins the finished run";
    }
    // The targets the system tests calibrate and validate the lab to:
    // 120 cd/m², 6500 K (D65), gamma 2.2, without gamut mapping.
    static AlgorithmInput labCalibrationTarget() {
        AlgorithmInput input;
        input.bNoGamutMapping = true;
        input.iTargetBrightness = 120;
        input.iTargetColorTemp = 6500;
        input.fTargetGamma = 2.2F;
        input.fWhitePointX = 0.3127F;
        input.fWhitePointY = 0.329F;
        return input;
    }
    // A lab made from a description the test has changed.
    void openLab(const lab::LabDescription& description) {
        platform::log::setEchoToStandardError(getenv("LUMIVANE_TEST_LOG") != nullptr);
        application = std::make_unique<lab::LabApplication>(description);
        ASSERT_EQ(GetMCCEngWrapperObj(&wrapper), 0);
        application->fillCallbacks(*wrapper);
        ASSERT_EQ(wrapper->InitializeEngWrapper(application.get()), 0);
    }
    // Waits (two minutes at most) for a run thread to end by itself.
    static void awaitRunEnd(EngineThreadHandle handle) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (tintor::frame::isRunThreadRunning(handle) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_FALSE(tintor::frame::isRunThreadRunning(handle)) << "the run ended by itself";
    }
    // Starts a validation by the method given, waits for its thread to end by itself and joins it.
    void runValidation(const AlgorithmInput& input, T_E_VALIDATION_METHOD method) {
        EngineThreadHandle handle = 0;
        ASSERT_EQ(wrapper->StartValidationProcess(input, method, &handle), 0);
        ASSERT_NO_FATAL_FAILURE(awaitRunEnd(handle));
        ASSERT_EQ(wrapper->StopValidationProcess(), 0) << "joins the finished run";
    }
    void TearDown() override {
        if (wrapper != nullptr) {
            wrapper->StopCalibrationProcess(true);
            ReleaseMCCEngWrapperObj(wrapper);
        }
    }

    std::unique_ptr<lab::LabApplication> application;
    DIRIEngWrapper* wrapper = nullptr;
};
