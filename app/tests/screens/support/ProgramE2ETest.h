#pragma once

#include <cstdint>
#include <memory>

#include <QApplication>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include "HelperTestSupport.h"
#include "ProgramHarness.h"
#include "metrova/CalibratorTypes.h"
#include "screens/data/MainViewData.h"

namespace screen_test {

// The program in this process on the default lab, in a home folder of the
// test's own, driven through its screens (tests built with the helper
// programs' test support: lumivane_program_e2e_tests).
class ProgramE2ETest : public helpers_test::HomeFolderTest {
protected:
    void SetUp() override {
        ASSERT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
        HomeFolderTest::SetUp();
        setVariable("LUMIVANE_LAB", "default");
        beforeStart();
        harness = std::make_unique<ProgramHarness>();
        harness->start();
    }
    void TearDown() override {
        harness.reset();
        HomeFolderTest::TearDown();
    }

    // What a test sets up in its environment before the program starts.
    virtual void beforeStart() {}

    std::unique_ptr<ProgramHarness> harness;
};


// The lab's usual target: 120 cd/m², D65, gamma 2.2, sRGB gamut, with the i1Display Pro.
inline MainViewData labWhiteTarget(std::int32_t mode = 2) {
    MainViewData target;
    target.brightness = 120;
    target.colorTemp = 6500;
    target.gamma = 2.2F;
    target.whitePoint = {0.3127, 0.3290};
    target.colorGamut = 1;
    target.calibrationMode = mode;
    target.calibratorInfo = e_CALIBRATOR_I1DISPLAY_PRO;
    return target;
}

}  // namespace screen_test
