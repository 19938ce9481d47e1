/*
 * Runs the gamut selection handler of the HDR and 3D LUT tabs against a fake world and checks the
 * target it leaves behind. The table test crosses both tabs, a catalogue hit or miss, the default
 * flag and thirteen gamut codes, 104 cases in all. A miss must give the fallback row, a hit with
 * the flag set must give the catalogue record, and a hit without it must leave the target's values
 * alone. A second test feeds codes that have no row and expects the gamut to stay as it was.
 */
#include <array>

#include <gtest/gtest.h>

#include "TabFixtures.h"
#include "screens/lut3d_hdr/HdrTabState.h"
#include "screens/lut3d_hdr/Lut3dTabState.h"

namespace {

using namespace app::lut3d_hdr;
using app::models::T_S_GAMUT_INFORMATION;

// The published fallback rows: code, primaries, gamma.
struct FallbackRow {
    std::int32_t code;
    // Red x, y, then green x, y, then blue x, y: the order coordsOf returns, since the two arrays
    // are compared index by index.
    std::array<double, 6> primaries;
    float gamma;
};
// Code 11 has no row. Codes 1 and 4 carry zero primaries, so a miss on them is expected to set all
// six coordinates to zero.
constexpr FallbackRow kFallbacks[] = {
    {1, {0, 0, 0, 0, 0, 0}, 2.2F},
    {2, {0.64, 0.33, 0.21, 0.71, 0.15, 0.06}, 2.2F},
    {3, {0.64, 0.33, 0.30, 0.60, 0.15, 0.06}, 2.2F},
    {4, {0, 0, 0, 0, 0, 0}, 2.2F},
    {5, {0.6350, 0.3490, 0.3140, 0.6320, 0.1530, 0.0640}, 2.2F},  // the 3D LUT tab's row
    {6, {0.6389, 0.3402, 0.3310, 0.5921, 0.1629, 0.0790}, 2.2F},
    {7, {0.64, 0.33, 0.29, 0.60, 0.15, 0.06}, 2.3F},
    {8, {0.64, 0.33, 0.30, 0.60, 0.15, 0.06}, 2.4F},
    {9, {0.68, 0.32, 0.265, 0.69, 0.15, 0.06}, 2.6F},
    {10, {0.708, 0.292, 0.170, 0.797, 0.131, 0.046}, 2.4F},
    {12, {0.64, 0.33, 0.30, 0.60, 0.15, 0.06}, 2.4F},
    {13, {0.708, 0.292, 0.170, 0.797, 0.131, 0.046}, 2.4F},
    {14, {0.68, 0.32, 0.265, 0.69, 0.15, 0.06}, 2.6F},
};
// Expected instead of row 5 on the HDR tab after a miss: red x is 0.6270 there, against 0.6350 on
// the 3D LUT tab.
constexpr std::array<double, 6> kHdrNtsc{0.6270, 0.3500, 0.2941, 0.6420, 0.1479, 0.0585};

// A catalogue record unlike every fallback.
T_S_GAMUT_INFORMATION catalogueRecord() {
    T_S_GAMUT_INFORMATION record;
    record.dRedX = 0.6612;
    record.dRedY = 0.3201;
    record.dGreenX = 0.2233;
    record.dGreenY = 0.7011;
    record.dBlueX = 0.1444;
    record.dBlueY = 0.0505;
    record.fGamma = 1.8F;
    // No fallback leads to 5000, as a miss always expects 6500, so this value also gives a hit its
    // own white point x, 0.3457 instead of 0.3127.
    record.iColorTemperature = 5000;
    return record;
}

std::array<double, 6> coordsOf(const MainViewData& target) {
    const ClrSpaceTraiangleCoords& c = target.targetCoords;
    return {c.RedX1, c.RedY1, c.GreenX2, c.GreenY2, c.BlueX3, c.BlueY3};
}

void expectCoords(const MainViewData& target, const std::array<double, 6>& expected, const std::string& name) {
    const std::array<double, 6> actual = coordsOf(target);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-6) << name << " [" << i << "]";
}

// Every handler on both tabs, with the flag YES and NO, with and without the catalogue's record.
TEST(Screens, TabGamutHandlerTable) {
    for (const bool hdr : {false, true}) {
        for (const bool inCatalogue : {false, true}) {
            for (const bool setDefault : {false, true}) {
                for (const FallbackRow& row : kFallbacks) {
                    // A fresh world and tab for each case keep the published target and the values
                    // of one case from leaking into the next.
                    lut3d_hdr_tests::FakeWorld world;
                    world.menuType = hdr ? kMenuTypeHDR : kMenuType3DLUT;
                    world.model = lut3d_hdr_tests::kind2Model();
                    SetupTabPorts ports = world.ports();
                    // The code asked for is ignored, so on a hit every row gets the same record
                    // and the row's own numbers must not show up.
                    ports.gamutInformation = [inCatalogue](std::int32_t) -> std::optional<T_S_GAMUT_INFORMATION> {
                        if (!inCatalogue) return std::nullopt;
                        return catalogueRecord();
                    };
                    std::unique_ptr<SetupTabState> tab;
                    Lut3dTabState* lut3d = nullptr;
                    if (hdr) {
                        auto made = std::make_unique<HdrTabState>(std::move(ports));
                        made->viewDidLoad();
                        tab = std::move(made);
                    } else {
                        auto made = std::make_unique<Lut3dTabState>(std::move(ports), Lut3dSliderPort{});
                        made->viewDidLoad();
                        // A non-owning pointer for the checks that exist on this tab only. It
                        // stays valid after the move below, which hands over ownership without
                        // relocating the object.
                        lut3d = made.get();
                        tab = std::move(made);
                    }
                    MainViewData& target = *tab->target();
                    // Neither 7100 nor 2.35 occurs in the record or in a fallback, so a handler
                    // that writes either field is noticed. They are set after viewDidLoad so that
                    // loading cannot overwrite them.
                    target.colorTemp = 7100;
                    target.gamma = 2.35F;
                    const std::array<double, 6> before = coordsOf(target);
                    tab->colorGamutSelected(row.code, setDefault);
                    const std::string name = std::string(hdr ? "HDR " : "3D LUT ") + (inCatalogue ? "hit " : "miss ") +
                                             (setDefault ? "YES " : "NO ") + std::to_string(row.code);
                    EXPECT_EQ(target.colorGamut, row.code) << name;
                    // Compares addresses: the published object must be the tab's own target, not a
                    // copy.
                    EXPECT_EQ(world.published, tab->target()) << name;
                    // On a miss the flag makes no difference: YES and NO both expect the row's
                    // gamma and primaries, with 6500 for every code.
                    if (!inCatalogue) {
                        EXPECT_EQ(target.colorTemp, 6500) << name;
                        EXPECT_FLOAT_EQ(target.gamma, row.gamma) << name;
                        expectCoords(target, hdr && row.code == 5 ? kHdrNtsc : row.primaries, name);
                    } else if (setDefault) {
                        EXPECT_EQ(target.colorTemp, 5000) << name;
                        EXPECT_FLOAT_EQ(target.gamma, 1.8F) << name;
                        expectCoords(target, {0.6612, 0.3201, 0.2233, 0.7011, 0.1444, 0.0505}, name);
                    } else {
                        // Here only the gamut code changes. The white point check below still
                        // expects x 0.3127 at 7100, the same as at 6500.
                        EXPECT_EQ(target.colorTemp, 7100) << name;
                        EXPECT_FLOAT_EQ(target.gamma, 2.35F) << name;
                        expectCoords(target, before, name);
                    }
                    // The white point always ends as that of the target's colour temperature.
                    EXPECT_DOUBLE_EQ(target.whitePoint.x, target.colorTemp == 5000 ? 0.3457 : 0.3127) << name;
                    if (lut3d != nullptr) {
                        EXPECT_EQ(lut3d->primaryFieldsEnabled, row.code == 4) << name;
                        // After a hit with NO the target still holds the 7100 and 2.35 that the
                        // test wrote straight into it, so the sliders are not compared in that
                        // case.
                        if (!inCatalogue || setDefault) {
                            EXPECT_EQ(lut3d->colorTempSliderValue, target.colorTemp) << name;
                            EXPECT_DOUBLE_EQ(lut3d->gammaSliderValue, target.gamma) << name;
                        }
                    }
                }
            }
        }
    }
}

// The codes tried are the gap at 11 and values on either side of the table's range of 1 to 14. The
// flag is YES throughout, and the baseline is whatever gamut viewDidLoad leaves.
TEST(Screens, TabGamutHandlerRefusesCodesWithoutPreset) {
    lut3d_hdr_tests::FakeWorld world;
    Lut3dTabState tab(world.ports(), {});
    tab.viewDidLoad();
    const std::int32_t gamut = tab.target()->colorGamut;
    for (const std::int32_t code : {0, 11, 15, -1}) {
        tab.colorGamutSelected(code, true);
        EXPECT_EQ(tab.target()->colorGamut, gamut) << code;
    }
}

}  // namespace
