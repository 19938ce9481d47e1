#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LabPanelTest.h"
#include "color/ColorRecords.h"
#include "color/RgbXyzConversions.h"
#include "lut3d/InterpolationUtility.h"
#include "monitor/PatchDisplay.h"

// sRGB primaries, D65 white of 100 cd/m², a power law of `gamma`.
inline tintor::_SMCClrInform srgbTarget(double gamma = 2.2) {
    tintor::_SMCClrInform target;
    target.stDataSet = {100.0, 6500.0, gamma};
    target.stRed.x = 0.64, target.stRed.y = 0.33;
    target.stGreen.x = 0.30, target.stGreen.y = 0.60;
    target.stBlue.x = 0.15, target.stBlue.y = 0.06;
    target.stWhite.X = 100.0 * 0.3127 / 0.329;
    target.stWhite.Y = 100.0;
    target.stWhite.Z = 100.0 * 0.3583 / 0.329;
    target.stWhite.x = 0.3127, target.stWhite.y = 0.329;
    return target;
}

// The colour a colour information gives a code.
inline tintor::_sMCColorXYZ colorOf(tintor::_SMCColorRGB code, const tintor::_SMCClrInform& information) {
    tintor::_sMCColorXYZ xyz;
    tintor::RGB2XYZ(xyz, code, information);
    return xyz;
}

// The colour database's key of a code triple.
inline std::string gridKey(int r, int g, int b) { return tintor::CInterpolationUtility().ConvertToString(r, g, b); }

// The engine shows its patches on the lab, but the readings come from a panel
// the test defines as a function of the code shown.
class FakePanelTest : public LabPanelTest {
protected:
    using Panel = std::function<tintor::_sMCColorXYZ(tintor::_SMCColorRGB)>;

    void usePanel(Panel panel) {
        openLab(lab::testing::defaultLab());
        s_panel = std::move(panel);
        s_shown.clear();
        s_failingReading = 0;
        wrapper->pfnMeasureDisplayPatch = &readFakePanel;
        ASSERT_EQ(wrapper->InitializeEngWrapper(application.get()), 0);
    }
    // Makes reading n (from 1, counted from the start of the panel) fail.
    static void failReading(int n) { s_failingReading = n; }
    static int readings() { return static_cast<int>(s_shown.size()); }
    // The code on the screen at each reading.
    static const std::vector<tintor::_SMCColorRGB>& shown() { return s_shown; }

private:
    static int readFakePanel(void*, CalibratorOutputInformation* reading) {
        const tintor::_SMCColorRGB code{tintor::g_nDrawRed, tintor::g_nDrawGreen, tintor::g_nDrawBlue};
        s_shown.push_back(code);
        if (static_cast<int>(s_shown.size()) == s_failingReading) return lab::kInstrumentReadFailed;
        const tintor::_sMCColorXYZ xyz = s_panel(code);
        reading->X = xyz.X;
        reading->Y = xyz.Y;
        reading->Z = xyz.Z;
        return 0;
    }

    static inline Panel s_panel;
    static inline std::vector<tintor::_SMCColorRGB> s_shown;
    static inline int s_failingReading = 0;
};
