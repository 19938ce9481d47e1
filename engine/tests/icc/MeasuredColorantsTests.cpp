#include <array>
#include <vector>

#include "SrgbLikeDisplay.h"
#include "icc/ChromaticAdaptation.h"
#include "icc/MeasuredColorants.h"

namespace {

using namespace tintor;

// The D65 white of 6500 K over its luminance.
constexpr std::array<float, 3> kD65White = {0.3127F / 0.3290F, 1.0F, (1.0F - 0.3127F - 0.3290F) / 0.3290F};

class MeasuredColorants : public SrgbLikeDisplayTest {
protected:
    // The Bradford matrix from the panel's own white to D50.
    std::array<float, 9> adaptation() {
        std::array<float, 3> white{};
        for (const auto& primary : kSrgbPrimaries) {
            for (std::size_t k = 0; k < 3; ++k) white[k] += static_cast<float>(primary[k]);
        }
        const auto matrix = bradfordToD50(white);
        EXPECT_TRUE(matrix.has_value());
        return matrix.value_or(std::array<float, 9>{});
    }
    std::array<double, 3> whiteOut{-1, -1, -1};
    std::array<double, 9> colorantsOut{-1, -1, -1, -1, -1, -1, -1, -1, -1};
};

// An sRGB-like display gives the published D50 colorants and the white lands on D50.
TEST_F(MeasuredColorants, SrgbDisplayGivesThePublishedD50Colorants) {
    const auto a = adaptation();
    ASSERT_EQ(Kest_VEDU_GeneratePWB(kD65White.data(), whiteOut.data(), a.data(), colorantsOut.data(), {}), 0);
    const std::vector<std::array<int, 3>> shown = {{255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    EXPECT_EQ(monitor.hostPatches, shown);
    EXPECT_EQ(whiteOut, (std::array<double, 3>{0.9642, 1.0, 0.82491}));
    for (std::size_t i = 0; i < colorantsOut.size(); ++i) {
        EXPECT_NEAR(colorantsOut[i], kSrgbD50Colorants[i / 3][i % 3], 2e-4) << i;
    }
}

// A white off D50 by more than 0.002 is given as computed, not moved onto D50.
TEST_F(MeasuredColorants, OnlyAWhiteNearD50IsSetToD50) {
    const std::array<float, 9> identity = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const std::array<float, 3> nearD50 = {0.9672F, 1.0019F, 0.82491F};
    ASSERT_EQ(Kest_VEDU_GeneratePWB(nearD50.data(), whiteOut.data(), identity.data(), colorantsOut.data(), {}), 0);
    EXPECT_NEAR(whiteOut[0], 0.9672, 1e-6);
    EXPECT_EQ(whiteOut[1], 1.0);
    EXPECT_EQ(whiteOut[2], 0.82491);
}

// A failed reading, or a white without luminance, gives -51 and no outputs.
TEST_F(MeasuredColorants, FailuresLeaveTheOutputsUntouched) {
    const auto a = adaptation();
    struct Case {
        const char* what;
        int readingsBeforeFailure;
        bool darkPanel;
    };
    for (const Case& c : {Case{"the green reading fails", 2, false}, Case{"the white has no luminance", -1, true}}) {
        SCOPED_TRACE(c.what);
        measurementsLeftBeforeFailure() = c.readingsBeforeFailure;
        if (c.darkPanel) panelPrimaries() = {};
        EXPECT_EQ(Kest_VEDU_GeneratePWB(kD65White.data(), whiteOut.data(), a.data(), colorantsOut.data(), {}),
                  kColorantReadingFailed);
        EXPECT_EQ(whiteOut, (std::array<double, 3>{-1, -1, -1}));
        EXPECT_EQ(colorantsOut[0], -1.0);
        EXPECT_EQ(colorantsOut[8], -1.0);
    }
    EXPECT_EQ(Kest_VEDU_GeneratePWB(kD65White.data(), nullptr, a.data(), colorantsOut.data(), {}),
              kColorantReadingFailed);
}

}  // namespace
