#pragma once

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "../icc/SrgbLikeDisplay.h"
#include "color/DicomGrayscale.h"
#include "frame/CallbackTable.h"
#include "frame/RunGlobals.h"
#include "monitor/MonitorInterface.h"
#include "monitor/PatchTypes.h"
#include "results/ValidationRecords.h"

// A scripted display for validations: the validation patch slot shows the
// patch, and the instrument reads what `emission` gives for it (by default the
// sRGB-like panel of SrgbLikeDisplayTest: BT.709 primaries, D65 white of
// 250 cd/m², a pure 2.2 power response). The default targets are what that
// panel shows: sRGB, 6500 K, gamma 2.2, 250 cd/m².
class ValidationDisplayTest : public SrgbLikeDisplayTest {
protected:
    using Emission = std::function<std::array<double, 3>(int red, int green, int blue)>;

    void SetUp() override {
        SrgbLikeDisplayTest::SetUp();
        emission() = &SrgbLikeDisplayTest::emitted;
        nanReadingAt() = -1;
        readingsTaken() = 0;
        auto* table = tintor::frame::sharedCallbackTable();
        table->pfnDisplayValidationPatch = &showValidationPatch;
        table->pfnMeasureDisplayPatch = &readEmission;
        tintor::m_stMonitorInterface.nScalerType = tintor::kScalerMStar;  // checks DDC/CI after each patch
        monitor.registers[0x10] = 50;
        targets.dTargetBrightness = kWhiteLuminance;
        targets.dTargetColorTemp = 6500.0;
        targets.dTargetGamma = 2.2;
        targets.eColorSpace = 1;
    }

    static Emission& emission() {
        static Emission function;
        return function;
    }
    // The reading with this number (0 the first) reads as not a number; -1 none.
    static int& nanReadingAt() {
        static int at = -1;
        return at;
    }
    static int& readingsTaken() {
        static int taken = 0;
        return taken;
    }

    tintor::_SCalibrationTargetInformation targets;
    tintor::stAPIColorPatchType patch;
    std::unique_ptr<tintor::_SValidationResult> record = std::make_unique<tintor::_SValidationResult>();

    // A panel whose greys follow the DICOM GSDF from 0.5 to 250 cd/m², D65 white.
    static std::array<double, 3> gsdfPanel(int red, int green, int blue) {
        const double minimum = Calculate_JND_Barten_Model(0.5);
        const double maximum = Calculate_JND_Barten_Model(250.0);
        const auto luminance = [&](int code) {
            return Calculate_Lumi_Barten_Model(minimum + code / 255.0 * (maximum - minimum));
        };
        const double Y = (luminance(red) + luminance(green) + luminance(blue)) / 3.0;
        return {Y * 0.9505, Y, Y * 1.089};
    }

    // From now on the instrument reads the patches drawn through the host
    // patch slot (as a calibration draws them) instead of the validation slot.
    static void readHostPatches() { tintor::frame::sharedCallbackTable()->pfnMeasureDisplayPatch = &readHostEmission; }

private:
    static int showValidationPatch(void* context, int red, int green, int blue) {
        auto& self = *static_cast<ScriptedMonitor*>(context);
        self.validationPatches.push_back({red, green, blue});
        return 0;
    }
    static int readEmission(void* context, CalibratorOutputInformation* reading) {
        return readLast(static_cast<ScriptedMonitor*>(context)->validationPatches, reading);
    }
    static int readHostEmission(void* context, CalibratorOutputInformation* reading) {
        return readLast(static_cast<ScriptedMonitor*>(context)->hostPatches, reading);
    }
    static int readLast(const std::vector<std::array<int, 3>>& shownPatches, CalibratorOutputInformation* reading) {
        int& left = measurementsLeftBeforeFailure();
        if (left == 0) return 1;
        if (left > 0) --left;
        const int number = readingsTaken()++;
        if (number == nanReadingAt()) {
            reading->X = reading->Y = reading->Z = std::numeric_limits<double>::quiet_NaN();
            return 0;
        }
        const auto shown = shownPatches.empty() ? std::array<int, 3>{0, 0, 0} : shownPatches.back();
        const auto xyz = emission()(shown[0], shown[1], shown[2]);
        reading->X = xyz[0];
        reading->Y = xyz[1];
        reading->Z = xyz[2];
        return 0;
    }
};
