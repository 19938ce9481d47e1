/*
 * Pins down what a calibration or validation run reports to other programs: the order, kind and
 * size of the values, and the message they become on the session bus. Two fixed records feed the
 * tests; the payload functions turn each into a flat list, which is compared element by element,
 * and the poster then sends the same records over a real bus connection to a listening peer that
 * prints each message as a line of text. One further test covers the instrument's position events,
 * observed through the local notification center instead of the bus.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "QtTestSupport.h"
#include "manager/RunReportPayloads.h"
#include "manager/RunReportPoster.h"
#include "manager/BridgePoster.h"
#include "manager/CalibratorEvents.h"
#include "platform/qt/DistributedNotifications.h"

namespace {

using platform::Value;

// Every field a distinct value; the fields the report leaves out carry values
// that must not appear.
CalibrationResultInfo fixedCalibrationResult() {
    CalibrationResultInfo result;
    result.iTargetBrightness = 120;
    // Not exact in binary, so the widened value shows on the bus as 119.90000152587891; values
    // such as 2.1875 are exact and stay as written.
    result.fResultBrightness = 119.9F;
    result.fBrightnessDeviation = -0.25F;
    result.bBrghtReAdustmentNeeded = true;
    result.iTargetColorTemp = 6500;
    result.iResultColorTemp = 6480;
    result.fColorTempDeviation = 20.5F;
    result.bClrTmpReAdustmentNeeded = false;
    result.fTargetGamma = 2.2F;
    result.fResultGamma = 2.1875F;
    result.fGammaDeviation = 0.0125F;
    result.bGammaReAdjustmentNeeded = true;
    result.stPrimaries = {0.64, 0.33, 0.3, 0.6, 0.15, 0.06};
    result.fWhitePointX = 0.3125F;
    result.fWhitePointY = 0.328125F;
    result.fWhitePointZ = 77.0F;
    std::strcpy(result.strTargetGamut, "sRGB");
    // The reader must stop at the field's size: the expected text is exactly 256 characters long.
    std::memset(result.strResultGamut, 'A', sizeof result.strResultGamut);  // no terminator
    // The payload sends this record in another order: the two limits first, as reals (80.0 and
    // 350.0), and the flag after them as the 32-bit integer 1, not as a boolean.
    result.stBrightnessRangeInfo = {true, 80, 350};
    result.eTargetColorGamut = 77;
    result.d_DICOM_Min_Brightness = 0.5;
    result.d_DICOM_Max_Brightness = 400.0;
    result.d_HDR_Min_Brightness = 0.05;
    result.d_HDR_Max_Brightness = 1000.0;
    result.bIsManualWhitepointSelected = true;
    result.dManualWhitepointX = 77.0;
    result.dTargetBlackBrightness = 0.2;
    result.dWhiteValueOfContrastRatio = 77.0;
    result.dAverageDeltaEITP = 1.25;
    return result;
}

TEST(CalibrationResultPayload, SendsThe31ValuesInOrderWithTheirKinds) {
    // The order is the contract, since the values travel without names. It is not the record's
    // order: the white point's x and y come before the six primaries, and the average delta (1.25)
    // before the target black brightness (0.2).
    const Value::Array expected{
        Value(std::int32_t{120}), Value(119.9F), Value(-0.25F), Value(true), Value(std::int32_t{6500}),
        Value(std::int32_t{6480}), Value(20.5F), Value(false), Value(2.2F), Value(2.1875F), Value(0.0125F), Value(true),
        Value(0.3125F), Value(0.328125F), Value(0.64), Value(0.33), Value(0.3), Value(0.6), Value(0.15), Value(0.06),
        Value(80.0), Value(350.0), Value(std::int32_t{1}), Value("sRGB"), Value(std::string(256, 'A')), Value(0.5),
        Value(400.0), Value(0.05), Value(1000.0), Value(1.25), Value(0.2)};
    EXPECT_EQ(lumivane::manager::calibrationResultPayload(fixedCalibrationResult()), expected);
}

TEST(CalibrationResultPayload, GamutTextsAreReadAsAscii) {
    CalibrationResultInfo result;
    // The last two bytes are one accented letter in UTF-8. Each byte outside ASCII becomes its own
    // question mark, so one letter gives two. The validation report differs: it keeps UTF-8 text
    // whole.
    std::strcpy(result.strTargetGamut, "P3\xC3\xA9");
    const auto payload = lumivane::manager::calibrationResultPayload(result);
    EXPECT_EQ(payload[23], Value("P3??"));
}

ValidationResultInfo fixedValidationResult() {
    ValidationResultInfo result;
    result.fTargetBrightness = 120;
    result.fResultBrightness = 119.9F;
    result.fTargetColorTemp = 6500;
    // A negative fraction tells truncation from the alternatives: truncating gives -6499, while
    // rounding or flooring would give -6500.
    result.fResultColorTemp = -6499.75F;
    for (int i = 0; i < 21; ++i) {
        result.fGray_CCT[i] = 6000.0F + static_cast<float>(i);
        result.fGray_Y[i] = static_cast<float>(i) * 0.5F;
    }
    std::strcpy(result.ucarrTargetColorSpace, "Rec. 709 \xE2\x80\x93 D65");
    std::memset(result.ucarrResultColorSpace, 'B', sizeof result.ucarrResultColorSpace);  // no terminator
    for (int i = 0; i < kValidationPatchCapacity; ++i) {
        // The first three values depend on the index, so a shifted or repeated patch shows. The
        // last one, 140, gives 140, 255 - 140 = 115 and 140 % 7 = 0.
        result.stValidationColorPatchesInfo[i] = {i, 255 - i, i % 7, 50.5F, -1.25F, 2.0F, 0.75F, 0.5F};
    }
    result.fWhitePointX = 0.3125F;
    result.fPrimariedBluedE2000 = 3.5F;
    result.d_DICOM_Min_Brightness = 0.5;
    for (int i = 0; i < kDicomValidationLevels; ++i) {
        // Each of the three DICOM columns has its own pattern, so that swapped columns show: index
        // 17 gives a target of 170, and index 16 gives 116 and true in the other two.
        result.d_DICOM_HTML_JND_Target[i] = 10.0 * i;
        result.d_DICOM_HTML_K_Delta_Target[i] = 100.0 + i;
        result.b_DICOM_HTML_K_Delta_Result[i] = i % 2 == 0;
    }
    // The signal and clipping results have the same shape, so only the differing first values, 1
    // and 2, can show that the two were swapped.
    result.HDR_PQ_Signal_Result[0].dTargetCurve[0] = 1.0;
    result.HDR_PQ_Clipping_Result[0].dTargetCurve[0] = 2.0;
    // The last input code of the last signal result: it arrives only if the five results and their
    // 33 codes are sent to the end.
    result.HDR_PQ_Signal_Result[4].nInputCodeValue[32] = 940;
    result.HDR_HLG_Result.dDeltaITP[32] = 7.5;
    result.d_HDR_Max_Brightness = 4000.0;
    result.dAverageDeltaEITP = 2.75;
    return result;
}

std::size_t sizeOf(const Value& value) { return value.toArray().size(); }

TEST(ValidationResultPayload, HasFiftyElementsOfTheirKindsAndSizes) {
    const auto payload = lumivane::manager::validationResultPayload(fixedValidationResult());
    // Fatal on purpose: the elements are indexed without a check below, so a shorter payload must
    // stop the test here.
    ASSERT_EQ(payload.size(), 50u);
    struct Case {
        std::size_t element;  // one-based, as the run screens count
        const char* kind;
        // 0 means that the size is not checked, as for elements that are not arrays.
        std::size_t size;  // for arrays
    } cases[] = {{1, "32-bit integer", 0},  {2, "32-bit integer", 0},  {3, "real", 0},    {4, "boolean", 0}, {5, "32-bit integer", 0},
                 {6, "32-bit integer", 0},  {7, "real", 0},     {8, "boolean", 0}, {9, "array", 21},  {10, "array", 21},
                 {11, "text", 0},    {12, "text", 0},    {13, "array", 141}, {14, "real", 0},  {17, "boolean", 0},
                 {20, "real", 0},    {38, "real", 0},    {39, "real", 0},    {41, "array", 18}, {43, "array", 18},
                 {44, "array", 17},  {46, "array", 17},  {47, "array", 5},   {48, "array", 5},  {49, "array", 5},
                 {50, "real", 0}};
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.element);
        // Element numbers start at one and the vector at zero, so element 50 is payload[49].
        const Value& value = payload[testCase.element - 1];
        EXPECT_EQ(value.kindName(), testCase.kind);
        if (testCase.size != 0) {
            EXPECT_EQ(sizeOf(value), testCase.size);
        }
    }
}

TEST(ValidationResultPayload, CarriesTheRecordsValues) {
    const auto payload = lumivane::manager::validationResultPayload(fixedValidationResult());
    ASSERT_EQ(payload.size(), 50u);
    EXPECT_EQ(payload[0], Value(std::int32_t{120}));
    EXPECT_EQ(payload[1], Value(std::int32_t{119})) << "brightness truncated toward zero";
    EXPECT_EQ(payload[5], Value(std::int32_t{-6499})) << "colour temperature truncated toward zero";
    EXPECT_EQ(payload[8].toArray()[20], Value(6020.0F));
    EXPECT_EQ(payload[10], Value("Rec. 709 \xE2\x80\x93 D65"));
    EXPECT_EQ(payload[11], Value(std::string(256, 'B'))) << "an unterminated field ends at its size";
    EXPECT_EQ(payload[12].toArray()[140],
              Value(Value::Array{Value(std::int32_t{140}), Value(std::int32_t{115}), Value(std::int32_t{0}),
                                 Value(50.5F), Value(-1.25F), Value(2.0F), Value(0.75F), Value(0.5F)}));
    EXPECT_EQ(payload[17], Value(0.3125F));
    EXPECT_EQ(payload[37], Value(3.5F));
    EXPECT_EQ(payload[38], Value(0.5));
    // Each DICOM level is wrapped in an array of its own, so the value sits one level deeper than
    // in the grey lists above.
    EXPECT_EQ(payload[40].toArray()[17], Value(Value::Array{Value(170.0)}));
    EXPECT_EQ(payload[43].toArray()[16], Value(Value::Array{Value(116.0)})) << "entries 0 to 16 of 18";
    EXPECT_EQ(payload[45].toArray()[16], Value(Value::Array{Value(true)}));
    // One signal result is a list of five arrays: the target curve with 256 points comes first,
    // then the input codes with 33.
    const auto& firstSignal = payload[46].toArray()[0].toArray();
    ASSERT_EQ(firstSignal.size(), 5u);
    EXPECT_EQ(sizeOf(firstSignal[0]), 256u);
    EXPECT_EQ(sizeOf(firstSignal[1]), 33u);
    EXPECT_EQ(firstSignal[0].toArray()[0], Value(1.0)) << "the signal results come first";
    EXPECT_EQ(payload[47].toArray()[0].toArray()[0].toArray()[0], Value(2.0));
    EXPECT_EQ(payload[46].toArray()[4].toArray()[1].toArray()[32], Value(std::int32_t{940}));
    // The HLG result is a single record, so its five arrays sit directly in the element; the
    // signal and clipping results need one more index to choose among their five records.
    EXPECT_EQ(payload[48].toArray()[4].toArray()[32], Value(7.5));
    EXPECT_EQ(payload[49], Value(2.75));
}

TEST(ValidationResultPayload, AnEmptyRecordStillSendsEveryEntry) {
    const auto payload = lumivane::manager::validationResultPayload(ValidationResultInfo{});
    ASSERT_EQ(payload.size(), 50u);
    // The list is not cut to the patches in use: 141 entries are sent even when nothing was
    // measured, and the first is plain zeros of the usual kinds.
    EXPECT_EQ(sizeOf(payload[12]), 141u);
    EXPECT_EQ(payload[12].toArray()[0], Value(Value::Array{Value(std::int32_t{0}), Value(std::int32_t{0}),
                                                           Value(std::int32_t{0}), Value(0.0F), Value(0.0F),
                                                           Value(0.0F), Value(0.0F), Value(0.0F)}));
}

// The instrument's position events stay inside the program: the position code,
// the event record's last field, is all they carry.
TEST(CalibratorPositionEvent, CarriesThePositionCodeToLocalObservers) {
    // The observer writes into this list by reference, so it is declared first and the observer is
    // removed before the list is examined.
    std::vector<platform::Notification> received;
    auto& center = platform::NotificationCenter::defaultCenter();
    const auto id = center.addObserver("CalibratorPositionEvent",
                                       [&](const platform::Notification& notification) { received.push_back(notification); });
    S_CALIBRATOR_EVENT_INFO event;
    // Three different values, so that sending the wrong field would show: only the 3 may arrive.
    event.eventKind = 8;
    event.spareValue = 5;
    event.eventCode = 3;
    lumivane::manager::MCCCalibratorEventHandler(nullptr, event);
    center.removeObserver(id);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].userInfo, (platform::UserInfo{{"CalibratorEventInfo", Value(std::int32_t{3})}}));
}

// Another program on the session bus reads the reports from the raw messages.
class RunReportsOnTheWire : public ::testing::Test {
protected:
    platform::qt::DistributedNotifications bridge;
    qt_test::Peer peer;
};

TEST_F(RunReportsOnTheWire, StatusAndCalibrationResult) {
    ASSERT_TRUE(bridge.isConnected());
    ASSERT_TRUE(peer.isReady());
    // Declared before the poster that takes it, so it is destroyed after the poster.
    lumivane::manager::DIRIAppManager manager;
    lumivane::manager::RunReportPoster reports(manager, lumivane::manager::bridgePoster(bridge));

    reports.onStatus(static_cast<T_ERROR_MCC>(361));
    // The message is the name, an empty string and a dictionary with one entry. The status goes
    // out as a 64-bit integer (x), unlike the 32-bit integers (i) inside the result lists.
    EXPECT_EQ(peer.nextLine(), R"(ssa{sv} s:"AlgoStatus" s:"" a{sv}[s:"Status"=x:361])");

    reports.onCalibrationResult(fixedCalibrationResult());
    // D-Bus has no single-precision type, so floats are widened to doubles and show their
    // rounding: 2.2F reads 2.2000000476837158, while the double 0.64 reads 0.64000000000000001.
    EXPECT_EQ(peer.nextLine(),
              R"(ssa{sv} s:"AlgoCalibrationResult" s:"" a{sv}[s:"CalibrationResult"=av[i:120,d:119.90000152587891,)"
              R"(d:-0.25,b:true,i:6500,i:6480,d:20.5,b:false,d:2.2000000476837158,d:2.1875,d:0.012500000186264515,)"
              R"(b:true,d:0.3125,d:0.328125,d:0.64000000000000001,d:0.33000000000000002,d:0.29999999999999999,)"
              R"(d:0.59999999999999998,d:0.14999999999999999,d:0.059999999999999998,d:80,d:350,i:1,s:"sRGB",)"
              R"(s:")" + std::string(256, 'A') +
                  R"(",d:0.5,d:400,d:0.050000000000000003,d:1000,d:1.25,d:0.20000000000000001]])");
}

TEST_F(RunReportsOnTheWire, ValidationResultKeepsItsNesting) {
    ASSERT_TRUE(bridge.isConnected());
    ASSERT_TRUE(peer.isReady());
    lumivane::manager::DIRIAppManager manager;
    lumivane::manager::RunReportPoster reports(manager, lumivane::manager::bridgePoster(bridge));

    reports.onValidationResult(fixedValidationResult());
    const std::string line = peer.nextLine();
    // The first two values show the truncation on the bus as well: 119.9 has become i:119.
    const std::string start = R"(ssa{sv} s:"AlgoValidationResult" s:"" a{sv}[s:"ValidationResult"=av[i:120,i:119,)";
    ASSERT_EQ(line.substr(0, start.size()), start);
    // Raw literals do not process escapes, so the three bytes of the dash stand in an ordinary
    // literal between two raw ones.
    EXPECT_NE(line.find(R"(s:"Rec. 709 )" "\xE2\x80\x93" R"( D65")"), std::string::npos);
    EXPECT_NE(line.find("av[i:140,i:115,i:0,d:50.5,d:-1.25,d:2,d:0.75,d:0.5]]"), std::string::npos)
        << "the last of the 141 patches closes the list";
    EXPECT_NE(line.find("av[av[d:0],av[d:10],"), std::string::npos) << "DICOM entries as one-element arrays";
    // The last eight characters are the final value and the two brackets that close the list and
    // the dictionary, so nothing follows the average delta.
    EXPECT_EQ(line.substr(line.size() - 8), "d:2.75]]");
}

}  // namespace
