/*
 * Checks the gamut records that the catalogue registers: chromaticities, target luminance, gamma
 * and the fields that are the same everywhere. The fixture fills a fresh catalogue before each
 * test, and the tests then read it through its registry by gamut code. Lookups report success as a
 * bool and write into a caller's record, so one test covers found codes and another covers what a
 * failed lookup leaves behind. The last test needs no catalogue and checks the record's reset.
 */
#include <gtest/gtest.h>

#include "models/MonitorModelProfileManager.h"

namespace app::models {
namespace {

struct Primaries {
    double redX, redY, greenX, greenY, blueX, blueY, whiteX, whiteY;
};

constexpr Primaries kBt709{0.640, 0.330, 0.300, 0.600, 0.150, 0.060, 0.3127, 0.3290};      // IEC 61966-2-1, BT.709
constexpr Primaries kBt2020{0.708, 0.292, 0.170, 0.797, 0.131, 0.046, 0.3127, 0.3290};     // ITU-R BT.2020
constexpr Primaries kAdobeRgb{0.6400, 0.3300, 0.2100, 0.7100, 0.1500, 0.0600, 0.3127, 0.3290};  // Adobe RGB (1998)
constexpr Primaries kDciP3{0.680, 0.320, 0.265, 0.690, 0.150, 0.060, 0.314, 0.351};         // SMPTE RP 431-2
// Shares its three primaries with kDciP3; only the white point differs, so a mix-up of the two
// shows in the white fields alone.
constexpr Primaries kP3D65{0.680, 0.320, 0.265, 0.690, 0.150, 0.060, 0.3127, 0.3290};       // SMPTE EG 432-1
constexpr Primaries kEbu{0.64, 0.33, 0.29, 0.60, 0.15, 0.06, 0.3127, 0.3290};               // EBU Tech 3213
// Kept as the catalogue defines them; they are not the published SMPTE-C or NTSC primaries.
constexpr Primaries kCatalogueSmpteC{0.6389, 0.3402, 0.331, 0.5921, 0.1629, 0.079, 0.312713, 0.329016};
constexpr Primaries kCatalogueNtsc72{0.635, 0.349, 0.314, 0.632, 0.153, 0.064, 0.3127, 0.329};
// Expected for the native and manual gamuts, whose records exist but hold zero chromaticities.
constexpr Primaries kNoPrimaries{0, 0, 0, 0, 0, 0, 0, 0};

struct GamutCase {
    T_E_GAMUT_TYPE code;
    Primaries primaries;
    std::int32_t targetLuminance;
    float gamma;
};

class CatalogueGamuts : public testing::Test {
protected:
    // The registry is read only after this call, which adds the gamut records that the tests look
    // up.
    void SetUp() override { catalogue.AddGamutInformation(); }
    MonitorModelProfileManager catalogue;
};

TEST_F(CatalogueGamuts, MatchPublishedAndCatalogueValues)
{
    // Several codes share primaries and differ elsewhere: GAMUT_SRGB has gamma 2.2, GAMUT_REC709
    // has 2.4, and GAMUT_BT709 has 2.4 with a target luminance of 80.
    const GamutCase cases[] = {
        {GAMUT_NATIVE, kNoPrimaries, 0, 2.2f},       {GAMUT_ADOBE_RGB, kAdobeRgb, 0, 2.2f},
        {GAMUT_SRGB, kBt709, 0, 2.2f},               {GAMUT_MANUAL, kNoPrimaries, 0, 2.2f},
        {GAMUT_NTSC, kCatalogueNtsc72, 0, 2.2f},     {GAMUT_SMPTE_C, kCatalogueSmpteC, 0, 2.2f},
        {GAMUT_EBU, kEbu, 0, 2.3f},                  {GAMUT_REC709, kBt709, 0, 2.4f},
        {GAMUT_DCI_P3, kDciP3, 0, 2.6f},             {GAMUT_REC2020, kBt2020, 100, 2.2f},
        {GAMUT_BT709, kBt709, 80, 2.4f},             {GAMUT_BT2020, kBt2020, 100, 2.4f},
        {GAMUT_P3_D65, kP3D65, 80, 2.6f},
    };
    const ProfileManager& registry = catalogue.GetProfilemanager();
    // The cases use 13 different codes, so this count and the successful lookups below together
    // rule out further records.
    EXPECT_EQ(registry.gamutCount(), std::size(cases));
    for (const GamutCase& expected : cases) {
        SCOPED_TRACE(static_cast<int>(expected.code));
        T_S_GAMUT_INFORMATION gamut;
        ASSERT_TRUE(registry.GetGamutInformation(expected.code, gamut));
        const Primaries& p = expected.primaries;
        EXPECT_DOUBLE_EQ(gamut.dRedX, p.redX);
        EXPECT_DOUBLE_EQ(gamut.dRedY, p.redY);
        EXPECT_DOUBLE_EQ(gamut.dGreenX, p.greenX);
        EXPECT_DOUBLE_EQ(gamut.dGreenY, p.greenY);
        EXPECT_DOUBLE_EQ(gamut.dBlueX, p.blueX);
        EXPECT_DOUBLE_EQ(gamut.dBlueY, p.blueY);
        EXPECT_DOUBLE_EQ(gamut.dWhiteX, p.whiteX);
        EXPECT_DOUBLE_EQ(gamut.dWhiteY, p.whiteY);
        EXPECT_EQ(gamut.iTargetLuminance, expected.targetLuminance);
        EXPECT_EQ(gamut.fGamma, expected.gamma);
        EXPECT_EQ(gamut.iColorTemperature, 6500);
        EXPECT_FALSE(gamut.bReservedFlag);
        EXPECT_EQ(gamut.fReservedValue, 0.0f);
        // A bitwise or is zero only when all four values are zero.
        EXPECT_EQ(gamut.iReservedValue1 | gamut.iReservedValue2 | gamut.iReservedValue3 | gamut.iReservedValue4, 0);
    }
}

TEST_F(CatalogueGamuts, CodesWithoutARecordLeaveTheTargetUntouched)
{
    // Values other than the defaults make both a reset and a partial write visible in the
    // comparison below.
    T_S_GAMUT_INFORMATION sentinel;
    sentinel.dRedX = 0.5;
    sentinel.fGamma = 1.8f;
    for (const T_E_GAMUT_TYPE code : {GAMUT_NONE, GAMUT_CUSTOM, static_cast<T_E_GAMUT_TYPE>(15)}) {
        SCOPED_TRACE(static_cast<int>(code));
        T_S_GAMUT_INFORMATION target = sentinel;
        EXPECT_FALSE(catalogue.GetProfilemanager().GetGamutInformation(code, target));
        EXPECT_EQ(target, sentinel);
    }
}

TEST(CatalogueGamutRecord, ResetZeroesEveryField)
{
    // Sets a double, two integers and a flag, so the reset has fields of different types to clear.
    // The direct checks at the end do not depend on how the record's equality is defined.
    T_S_GAMUT_INFORMATION gamut;
    gamut.dWhiteY = 0.329;
    gamut.iColorTemperature = 6500;
    gamut.bReservedFlag = true;
    gamut.iReservedValue4 = 3;
    gamut.Reset();
    EXPECT_EQ(gamut, T_S_GAMUT_INFORMATION{});
    EXPECT_EQ(gamut.dWhiteY, 0.0);
    EXPECT_FALSE(gamut.bReservedFlag);
}

}  // namespace
}  // namespace app::models
