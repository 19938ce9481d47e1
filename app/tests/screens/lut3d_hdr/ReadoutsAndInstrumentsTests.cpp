/*
 * Checks what the tabs show rather than what they run: the text of the target readouts, the colour
 * temperature handed to the preview, and the instrument menu built from a device list. The readout
 * and menu tests call free functions and compare the results. The preview test drives a
 * Lut3dTabState over a FakeWorld, which records the previews the tab sends out, and builds both
 * afresh per row so that rows cannot influence one another.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TabFixtures.h"
#include "screens/lut3d_hdr/InstrumentMenu.h"
#include "screens/lut3d_hdr/Lut3dTabState.h"
#include "screens/lut3d_hdr/TargetReadouts.h"
#include "widgets/Localiser.h"

namespace {

using namespace app::lut3d_hdr;
using lut3d_hdr_tests::instrument;

TEST(Screens, TabHDRReadouts) {
    // The expected text goes through the localiser too, so the test does not depend on the
    // language. An empty label would let a readout without its word pass, hence the assertion.
    const QString max = app::widgets::localizedString(QStringLiteral("Max"));
    ASSERT_FALSE(max.isEmpty());
    EXPECT_EQ(maxBrightnessSummary(), max + QStringLiteral(" cd/m\u00B2"));
    EXPECT_EQ(eotfSummary(true), app::widgets::localizedString(QStringLiteral("T_PQ")));
    EXPECT_EQ(eotfSummary(false), app::widgets::localizedString(QStringLiteral("T_HLG")));
}

// The preview renders within 5000 to 9300 K while the summary shows the target's value.
TEST(Screens, Tab3DLUTPreviewColourTemperatureIsLimited) {
    // The rows touch both limits and go past them: 4000 is raised to 5000, 10000 is lowered to
    // 9300, while 5000 and 9300 pass unchanged.
    const struct {
        std::int32_t colorTemp;
        float previewed;
    } rows[] = {{4000, 5000.0F}, {5000, 5000.0F}, {6500, 6500.0F}, {9300, 9300.0F}, {10000, 9300.0F}, {12000, 9300.0F}};
    for (const auto& row : rows) {
        lut3d_hdr_tests::FakeWorld world;
        Lut3dTabState tab(world.ports(), {});
        tab.target()->brightness = 120;
        tab.target()->colorTemp = row.colorTemp;
        tab.target()->gamma = 2.4F;
        tab.updateSummaryView();
        ASSERT_FALSE(world.previews.empty());
        EXPECT_EQ(world.previews.back().fCCT, row.previewed) << row.colorTemp;
        EXPECT_EQ(world.previews.back().fBrightness, 120.0F);
        EXPECT_EQ(world.previews.back().fGamma, 2.4F);
        EXPECT_EQ(tab.summary.colorTemp, QStringLiteral("%1 \u00B0K").arg(row.colorTemp));
        EXPECT_TRUE(tab.preview.has_value());
    }
}

std::vector<app::usb::ColorimeterDeviceDescription> listOf(const std::vector<std::string>& names) {
    std::vector<app::usb::ColorimeterDeviceDescription> entries{instrument("Header")};
    for (const std::string& name : names) entries.push_back(instrument(name));
    return entries;
}

TEST(Screens, Tab3DLUTInstrumentMenuTable) {
    // Empty names, further "Header" entries and the name with non-ASCII bytes drop out, but
    // duplicates keep a row apiece. Without an attached selection the title falls back to the
    // first sorted row, or to nothing when no row is left.
    const struct {
        std::vector<std::string> attached;
        std::string selected;
        QStringList rows;
        QString title;
        bool attachedSelection;
    } rows[] = {
        {{"b", "A", "c"}, "", {"A", "b", "c"}, "A", false},
        {{"b", "A", "c"}, "c", {"A", "b", "c"}, "c", true},
        {{"b", "c"}, "A", {"b", "c"}, "b", false},  // the selection was removed
        {{"i1Display Pro", "i1Display Pro"}, "", {"i1Display Pro", "i1Display Pro"}, "i1Display Pro", false},
        {{"", "ColorMunki"}, "", {"ColorMunki"}, "ColorMunki", false},
        {{"Header", "Sp\xC3\xA9" "cial", "K-10"}, "", {"K-10"}, "K-10", false},
        {{}, "A", {}, "", false},
    };
    for (const auto& row : rows) {
        const InstrumentMenu menu = buildInstrumentMenu(listOf(row.attached), row.selected);
        EXPECT_EQ(menu.titles, row.rows) << row.title.toStdString();
        EXPECT_EQ(menu.title, row.title);
        EXPECT_EQ(menu.enabled, !row.rows.isEmpty());
        EXPECT_EQ(menu.selectionAttached, row.attachedSelection);
    }
}

// A name that fills its buffer without a terminating zero is read within the buffer.
TEST(Screens, Tab3DLUTInstrumentNameIsBounded) {
    app::usb::ColorimeterDeviceDescription entry;
    std::memset(entry.strCalibratorName, 'Z', sizeof entry.strCalibratorName);
    // A different letter here means that characters taken from this field would fail the
    // comparison with 'Z'.
    std::memset(entry.strComportPath, 'Q', sizeof entry.strComportPath);
    EXPECT_EQ(displayNameOf(entry).size(), static_cast<qsizetype>(kCalibratorNameBound));
    const InstrumentMenu menu = buildInstrumentMenu({instrument("Header"), entry}, "");
    ASSERT_EQ(menu.titles.size(), 1);
    // The literal length does not follow kCalibratorNameBound, so changing the constant alone
    // cannot carry this expectation along.
    EXPECT_EQ(menu.titles.front(), QString(256, QLatin1Char('Z')));
}

}  // namespace
