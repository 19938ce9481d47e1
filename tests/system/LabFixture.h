#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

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
    void TearDown() override {
        if (wrapper != nullptr) {
            wrapper->StopCalibrationProcess(true);
            ReleaseMCCEngWrapperObj(wrapper);
        }
    }

    std::unique_ptr<lab::LabApplication> application;
    DIRIEngWrapper* wrapper = nullptr;
};
