/*
 * Pins the tables that turn USB ids, type numbers and display names into one another, using known
 * and unknown input. An unknown value gives an empty name or e_CALIBRATOR_NONE instead of an
 * error. The watch list is wider than the supported instruments, since it also holds pairs that
 * the lookups leave unnamed. The lookups by two numbers take the product id first, whereas
 * UsbIdPair holds the vendor id first, so arguments are easily swapped.
 */
#include <gtest/gtest.h>

#include "usb/InstrumentIdentity.h"

namespace {

using namespace app::usb;

TEST(InstrumentIdentity, NamesAndTypesConvertByExactComparison) {
    // Numbers without a named instrument, the negative one included, give an empty text.
    for (const int type : {6, 11, 0, 23, -1}) {
        EXPECT_EQ(readCalibratorNameForType(type), "") << type;
    }
    EXPECT_EQ(readCalibratorTypeForName("spyderx"), e_CALIBRATOR_NONE);
    EXPECT_EQ(readCalibratorTypeForName(""), e_CALIBRATOR_NONE) << "the unnamed watched pair is no instrument";
    EXPECT_EQ(readCalibratorTypeForName("SpyderX"), e_CALIBRATOR_SPYDERX);
    // Takes each type to its name and back. Two types that shared a display name would fail here,
    // because a name can lead back to one type only.
    for (const InstrumentRow& row : instrumentTable()) {
        if (row.type == e_CALIBRATOR_NONE) continue;
        EXPECT_EQ(readCalibratorTypeForName(readCalibratorNameForType(row.type)), row.type) << row.displayName;
    }
}

TEST(InstrumentIdentity, IdsGiveTypesNamesAndSupport) {
    EXPECT_EQ(readCalibratorTypeForIds(0x2000, 0x0971), e_CALIBRATOR_I1PRO2);
    EXPECT_EQ(readCalibratorTypeForIds(0x0002, 0x2799), e_CALIBRATOR_CR100) << "the CR series reads as 15";
    EXPECT_EQ(readCalibratorTypeForIds(0x3410, 0x0451), e_CALIBRATOR_NONE);
    EXPECT_EQ(tableNameForIds(0x5020, 0x0765), "i1Display Pro");
    EXPECT_EQ(tableNameForIds(0x1234, 0x0765), "");
    struct Case {
        std::uint16_t productId;
        std::uint16_t vendorId;
        bool supported;
    };
    // Being watched is not the same as being supported: 0x0300 and 0x0400 of vendor 0x085C and the
    // pair 0x0451:0x3410 are on the watch list and still answer false.
    for (const Case& item : {Case{0x0300, 0x085C, false}, Case{0x0400, 0x085C, false}, Case{0x1002, 0x0686, false},
                             Case{0x210D, 0x132B, true}, Case{0x6001, 0x0403, true}, Case{0x3410, 0x0451, false}}) {
        EXPECT_EQ(checkIsCalibratorSupported(item.productId, item.vendorId), item.supported)
            << std::hex << item.vendorId << ":" << item.productId;
    }
    // The Spyder3 and Spyder4 are watched but no class drives them: not listed by name or type.
    for (const auto& [productId, type] : {std::pair{0x0300, e_CALIBRATOR_SPYDER3}, std::pair{0x0400, e_CALIBRATOR_SPYDER4}}) {
        EXPECT_EQ(tableNameForIds(productId, 0x085C), "") << productId;
        EXPECT_EQ(readCalibratorTypeForIds(productId, 0x085C), e_CALIBRATOR_NONE) << productId;
        EXPECT_EQ(readCalibratorNameForType(type), "") << productId;
    }
    EXPECT_EQ(readCalibratorTypeForName("Spyder4"), e_CALIBRATOR_NONE);
    EXPECT_EQ(readCalibratorTypeForIds(0x0500, 0x085C), e_CALIBRATOR_SPYDER5) << "the Spyders with a class are";
    EXPECT_TRUE(isCrSeriesCalibrator(0x0002, 0x2799));
    // The same two numbers in the wrong order are no match.
    EXPECT_FALSE(isCrSeriesCalibrator(0x2799, 0x0002));
}

TEST(InstrumentIdentity, WatchListHoldsTwentyPairsInWatchOrder) {
    const auto list = hotPlugWatchList();
    // Must stop the test on failure, since the checks below index up to 19.
    ASSERT_EQ(list.size(), 20u);
    EXPECT_EQ(list[0], (UsbIdPair{0x0971, 0x2003})) << "i1Display2 first";
    EXPECT_EQ(list[2], (UsbIdPair{0x085C, 0x0300})) << "Spyder3, watched";
    EXPECT_EQ(list[3], (UsbIdPair{0x085C, 0x0400})) << "Spyder4, watched";
    EXPECT_EQ(list[8], kUnannouncedWatchedDevice);
    EXPECT_EQ(list[10], kCrSeriesIds) << "the CR series once";
    EXPECT_EQ(list[19], (UsbIdPair{0x0765, 0x600A})) << "i1d3L last";
}

TEST(InstrumentIdentity, MeasurementModeFollowsTheType) {
    // Unspecified and generic are different answers: 6 and 7 give the first, 0 and 18 the second.
    const std::pair<int, CalibratorMesurementMode> cases[] = {
        {1, e_MODE_DEFAULT}, {6, e_MODE_UNSPECIFIED}, {7, e_MODE_UNSPECIFIED}, {8, e_MODE_STUDIO_EMISSION},
        {12, e_MODE_STUDIO_EMISSION}, {9, e_MODE_DISPLAY3_DISPLAY}, {14, e_MODE_I1PRO_EMISSION},
        {22, e_MODE_I1PRO3_EMISSION}, {18, e_MODE_GENERIC}, {0, e_MODE_GENERIC}};
    for (const auto& [type, mode] : cases) EXPECT_EQ(calibrationModeForType(type), mode) << type;
}

}  // namespace
