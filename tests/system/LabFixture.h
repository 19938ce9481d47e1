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
        application = std::make_unique<lab::LabApplication>(*load.description);
        ASSERT_EQ(GetMCCEngWrapperObj(&wrapper), 0);
        application->fillCallbacks(*wrapper);
        ASSERT_EQ(wrapper->InitializeEngWrapper(application.get()), 0);
    }
    // Starts a calibration, waits (two minutes at most) for its thread to end by
    // itself and joins it.
    void runCalibration(const AlgorithmInput& input) {
        EngineThreadHandle handle = 0;
        ASSERT_EQ(wrapper->StartCalibrationProcess(input, &handle), 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (tintor::frame::isRunThreadRunning(handle) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_FALSE(tintor::frame::isRunThreadRunning(handle)) << "the run ended by itself";
        ASSERT_EQ(wrapper->StopCalibrationProcess(false), 0) << "joins the finished run";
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
