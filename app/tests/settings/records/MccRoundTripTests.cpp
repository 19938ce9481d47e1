/*
 * Writes random calibration records, reads them back, writes them again and compares the two
 * texts. Texts are compared because records cannot be: NaN never equals itself, and a null name
 * comes back as an empty string although both are written alike. The generator uses a fixed seed,
 * so a failing round can be repeated. A second test covers the fields that the text does not
 * carry.
 */
#include <algorithm>
#include <climits>
#include <iterator>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "RecordsTestSupport.h"
#include "records/MCCJSONHelper.h"

namespace app::records {
namespace {

// All values are drawn from one engine, so the order of the calls decides every record: a draw
// added anywhere changes all the records after it.
class RandomRecords {
public:
    explicit RandomRecords(unsigned seed) : m_engine(seed) {}

    // Records of distinct picture modes numbered 1..n, as a saved file holds them.
    ProfileDataList list() {
        // The modes are shuffled and the first ones taken, so a list of five gets five distinct
        // modes. The upper limit of 14 below has to match the length of this list, or modes[i]
        // would run past its end.
        std::vector<std::int32_t> modes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
        std::shuffle(modes.begin(), modes.end(), m_engine);
        ProfileDataList records(static_cast<std::size_t>(integer(1, 14)));
        for (std::size_t i = 0; i < records.size(); ++i) {
            records[i] = record();
            records[i].pictureMode = modes[i];
            records[i].jsonID = static_cast<std::int32_t>(i + 1);
        }
        return records;
    }

private:
    std::int32_t integer(std::int32_t low, std::int32_t high) {
        return std::uniform_int_distribution<std::int32_t>(low, high)(m_engine);
    }
    std::int32_t anyInteger() { return integer(INT32_MIN, INT32_MAX); }
    double decimal() {
        // One draw in ten each gives NaN, minus infinity and 1e39, which is finite as a double but
        // beyond the range of a float (about 3.4e38). The other seven give ordinary values.
        switch (integer(0, 9)) {
        case 0: return std::numeric_limits<double>::quiet_NaN();
        case 1: return -std::numeric_limits<double>::infinity();
        case 2: return 1e39;
        default: return std::uniform_real_distribution<double>(-20000.0, 20000.0)(m_engine);
        }
    }
    float single() { return static_cast<float>(std::uniform_real_distribution<double>(-5.0, 5000.0)(m_engine)); }
    std::optional<std::string> text() {
        // Mixes the separators "::" and "#" with characters that JSON must escape and with UTF-8
        // characters of two and three bytes. Each character is a whole piece, so any joining of
        // pieces stays valid UTF-8.
        static const std::string pieces[] = {"M1", "S", "::", "#", "\"", "\\", "\n", "\xC3\xBC", "\xE2\x82\xAC", " ", "\x01"};
        // One text in five is null; of the rest, a count of 0 gives an empty one, so both kinds
        // occur.
        if (integer(0, 4) == 0) return std::nullopt;
        std::string result;
        for (int i = integer(0, 6); i > 0; --i) result += pieces[integer(0, static_cast<std::int32_t>(std::size(pieces)) - 1)];
        return result;
    }

    profileData record() {
        profileData r;
        CalibrationResultInfo& result = r.stCalibrationResult;
        result.iTargetBrightness = anyInteger();
        result.iTargetColorTemp = anyInteger();
        // A braced list is evaluated from left to right, so the six draws have a fixed order,
        // which function arguments would not guarantee.
        result.stPrimaries = {decimal(), decimal(), decimal(), decimal(), decimal(), decimal()};
        result.fTargetGamma = single();
        result.fWhitePointX = single();
        result.fWhitePointY = single();
        result.d_DICOM_Min_Brightness = decimal();
        result.d_DICOM_Max_Brightness = decimal();
        result.d_HDR_Min_Brightness = decimal();
        result.d_HDR_Max_Brightness = decimal();
        result.dTargetBlackBrightness = decimal();
        r.targetGamut = anyInteger();
        r.calibratorType = anyInteger();
        r.res_X = anyInteger();
        r.res_Y = anyInteger();
        r.monitorTechType = anyInteger();
        r.targetColorGamut = anyInteger();
        r.calibrationMode = anyInteger();
        r.calibratedHDROption = anyInteger();
        r.calibratedSystemGamma = single();
        r.peakBrightnessOption = anyInteger();
        r.monitorSerialName = text();
        r.monitorModelName = text();
        r.gammaOption = integer(0, 2);
        r.lut3DOption = anyInteger();
        r.caSelectedChannelNum = anyInteger();
        r.isManualWhitePoint = integer(0, 1) == 1;
        r.whitePointX = decimal();
        r.whitePointY = decimal();
        r.fAverageDeltaEITP = single();
        r.numberOfKneePoints = integer(0, 10);
        // Fills every slot, also those past numberOfKneePoints, which is drawn independently.
        for (float& knee : r.kneePoints) knee = single();
        return r;
    }

    std::mt19937 m_engine;
};

TEST(MccRoundTrip, ReadingWrittenRecordsWritesTheSameText) {
    RandomRecords random(20240305);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        std::string written;
        MCCJSONHelper::serializeToJSON(random.list(), written);
        // Each check starts a jq process, so only the first 20 of the 300 rounds pay for one.
        if (round < 20) {
            EXPECT_TRUE(testing::jqAccepts(written)) << written;
        }
        ProfileDataList read;
        ASSERT_EQ(MCCJSONHelper::parseJSON(written, &read), 0) << written;
        std::string rewritten;
        MCCJSONHelper::serializeToJSON(read, rewritten);
        // ASSERT ends the test at the first difference, and the trace names its round.
        ASSERT_EQ(rewritten, written);
    }
}

TEST(MccRoundTrip, FieldsOutsideTheFileComeBackZero) {
    profileData record;
    record.jsonID = 1;
    // Each field set from here on has a value other than its zero, so a zero after reading shows
    // that the text did not carry it.
    record.stWhitePoint = {0.3F, 0.3F};
    record.dTargetBlackLevel = 0.2;
    record.bIsContrastRatioTarget = true;
    record.dTargetWhiteContrastRatio = 1000.0;
    record.stCalibrationResult.fResultGamma = 2.1F;
    record.stCalibrationResult.strTargetGamut[0] = 'X';
    std::string written;
    MCCJSONHelper::serializeToJSON({record}, written);
    ProfileDataList read;
    ASSERT_EQ(MCCJSONHelper::parseJSON(written, &read), 0);
    ASSERT_EQ(read.size(), 1U);
    EXPECT_EQ(read[0].stWhitePoint.x, 0.0F);
    EXPECT_EQ(read[0].dTargetBlackLevel, 0.0);
    EXPECT_FALSE(read[0].bIsContrastRatioTarget);
    EXPECT_EQ(read[0].dTargetWhiteContrastRatio, 0.0);
    EXPECT_EQ(read[0].stCalibrationResult.fResultGamma, 0.0F);
    EXPECT_EQ(read[0].stCalibrationResult.strTargetGamut[0], '\0');
}

}  // namespace
}  // namespace app::records
