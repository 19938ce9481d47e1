/*
 * Checks both ends of the auto test protocol: a request record becoming calibration target data in
 * the hub, and the record with its results becoming the reply. A request passes two stages: the
 * reader refuses unknown keys and wrong kinds, then parseAndStoreFromDictionary refuses values and
 * states it cannot use. The parse tests expect the first stage to succeed, so the refusals they
 * see come from the second. For the results, the record must be in the hub before the save calls,
 * and the complete reply is posted last.
 */
#include <cmath>
#include <string>

#include "AutoTestSupport.h"
#include "autotest/AutoTestProperties.h"
#include "autotest/AutoTestRequestReader.h"
#include "autotest/AutoTestTargetValues.h"
#include "autotest/AutoTestTargets.h"

namespace {

using namespace std::chrono_literals;
using autotest_test::AutoTestFixture;
using platform::Value;
namespace errors = app::autotest::errors;

// The helper starts from a request that is accepted as it stands and replaces or adds only the
// named entries. A reader failure is reported with its reason but does not stop the test.
class AutoTestParse : public AutoTestFixture {
protected:
    std::shared_ptr<AutoTestCompleteCalibrationData> record(const platform::UserInfo& changes = {}) {
        platform::UserInfo request = validRequest();
        for (const auto& [key, value] : changes) request.insert_or_assign(key, value);
        std::string why;
        auto made = app::autotest::getObjectFromdictionary(request, &why);
        EXPECT_TRUE(made) << why;
        return made;
    }
};

TEST_F(AutoTestParse, StoresTheRequestedTargetAndSelectsTheInstrument) {
    const auto request = record({{"targetPictureMode", Value("BT.2020")}, {"e3DLUToption", Value(std::int32_t{1})},
                                 {"fSystemGamma", Value(1.25)}});
    ASSERT_TRUE(m_protocol->parseAndStoreFromDictionary(request));

    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(selected, std::vector<std::string>{"SpyderX"});
    EXPECT_EQ(requestedKelvin, 6500.0F);
    // The hub holds the same object, not a copy. Parsing also writes the computed white point into
    // it, which the fWhitePointX check below reads back through request.
    EXPECT_EQ(m_hub->readAutoRunResultDictionary(), request);
    EXPECT_EQ(m_hub->readCurrentCalibrationMode(), 2);
    const auto target = m_hub->readCurrentCalibrationData();
    ASSERT_TRUE(target);
    EXPECT_EQ(target->calibrationMode, 2);
    EXPECT_EQ(target->brightness, 120);
    EXPECT_EQ(target->colorTemp, 6500);
    EXPECT_FLOAT_EQ(target->gamma, 2.2F);
    EXPECT_EQ(target->calibratorInfo, static_cast<int>(e_CALIBRATOR_SPYDERX));
    EXPECT_EQ(target->PictureMode, 10) << "BT.2020";
    EXPECT_EQ(target->E_3DLUTMode, 1);
    EXPECT_EQ(target->fSystemGamma, 1.25F);
    // sRGB primaries (IEC 61966-2-1) and the white point the engine gave, as floats.
    EXPECT_NEAR(target->targetCoords.RedX1, 0.64, 1e-6);
    EXPECT_NEAR(target->targetCoords.GreenY2, 0.60, 1e-6);
    EXPECT_NEAR(target->targetCoords.BlueY3, 0.06, 1e-6);
    EXPECT_EQ(request->fWhitePointX, static_cast<float>(kWhiteX));
    EXPECT_EQ(request->fWhitePointY, static_cast<float>(kWhiteY));
    // The white point passes through the record's float before it reaches the double in the
    // target, so the expected value has to be narrowed in the same way.
    EXPECT_EQ(target->whitePoint.x, static_cast<double>(static_cast<float>(kWhiteX)));
    EXPECT_EQ(target->iNoOfKneePoints, 0) << "knee points are for HDR only";
}

// Custom and an unknown name both take the six coordinates of the request, while sRGB ignores
// them: RedX1 is sent as 0.7 in each round, and the sRGB round still gives 0.64.
TEST_F(AutoTestParse, TakesTheRequestsPrimariesWhenTheGamutHasNoStandardOnes) {
    const platform::UserInfo primaries = {{"RedX1", Value(0.7)},   {"RedY1", Value(0.29)}, {"GreenX2", Value(0.2)},
                                          {"GreenY2", Value(0.75)}, {"BlueX3", Value(0.14)}, {"BlueY3", Value(0.05)}};
    for (const char* gamut : {"Custom", "something else", "sRGB"}) {
        SCOPED_TRACE(gamut);
        auto changes = primaries;
        changes.insert_or_assign("targetGamut", Value(gamut));
        ASSERT_TRUE(m_protocol->parseAndStoreFromDictionary(record(changes)));
        const auto coords = m_hub->readCurrentCalibrationData()->targetCoords;
        if (std::string(gamut) == "sRGB") {
            EXPECT_NEAR(coords.RedX1, 0.64, 1e-6);
        } else {
            EXPECT_EQ(coords.RedX1, 0.7);
            EXPECT_EQ(coords.BlueY3, 0.05);
        }
    }
}

// The points taken are the smallest of the count, the list length and ten, and none without an HDR
// monitor. The count is stored as requested even when the list is shorter: count 5 with 3 listed
// stores 5, fills slots 0 to 2 and leaves 3 and 4 at 0.
TEST_F(AutoTestParse, TakesAtMostTheCountTheListAndTenKneePoints) {
    struct Case {
        std::int32_t count;
        int listed;
        bool hdrMonitor;
        std::int32_t storedCount;
        int taken;
    };
    const Case cases[] = {
        {3, 5, true, 3, 3}, {5, 3, true, 5, 3}, {10, 10, true, 10, 10}, {0, 3, true, 0, 0}, {5, 5, false, 0, 0},
    };
    m_engine->rawPeakBrightness = 256;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " of " << c.listed << (c.hdrMonitor ? " HDR" : " no HDR"));
        hdrSupported = c.hdrMonitor;
        Value::Array knees;
        // The expected values use the same expression so that rounding agrees: 0.1 * 3 is not
        // exactly 0.3, but both sides narrow the same double to float.
        for (int i = 0; i < c.listed; ++i) knees.emplace_back(0.1 * (i + 1));
        ASSERT_TRUE(m_protocol->parseAndStoreFromDictionary(
            record({{"tab", Value("HDR")}, {"fKneePointList", Value(knees)}, {"nNumberofKneePoints", Value(c.count)},
                    {"eInputHDROption", Value(std::int32_t{2})}})));
        const auto target = m_hub->readCurrentCalibrationData();
        EXPECT_EQ(target->calibrationMode, 4);
        EXPECT_EQ(target->iNoOfKneePoints, c.storedCount);
        // The slots past the taken ones are checked too: the ten-point case fills slots that the
        // zero-count case after it must show as 0.
        for (int i = 0; i < MainViewData::kMaximumKneePoints; ++i) {
            EXPECT_EQ(target->fKneePoints[i], i < c.taken ? static_cast<float>(0.1 * (i + 1)) : 0.0F) << i;
        }
        // Option 2 on the plain model (HDR feature 5) is used as 4; raw 256 is option 3.
        EXPECT_EQ(target->iInputHDROption, c.hdrMonitor ? 4 : 0);
        EXPECT_EQ(target->iPeakBrightnessOption, c.hdrMonitor ? 3 : 0);
    }
}

// Each case breaks one condition of an otherwise accepted request. The values are of the right
// kind, so the reader takes them, and the refusal comes from the parse step with a text that tells
// data, sensor and engine problems apart.
TEST_F(AutoTestParse, RefusesWithOneReplyAndChangesNothing) {
    struct Case {
        const char* what;
        platform::UserInfo changes;
        std::function<void()> arrange;
        const char* text;
    };
    const Case cases[] = {
        {"tab outside the five", {{"tab", Value("2D LUT")}}, nullptr, errors::kInvalidData},
        {"tab in other case", {{"tab", Value("hdr")}}, nullptr, errors::kInvalidData},
        {"white point fails", {}, [this] { whitePointCode = 9; }, errors::kInvalidData},
        {"empty calibrator", {{"calibrator", Value("")}}, nullptr, errors::kNoSensorInformation},
        {"unknown calibrator", {{"calibrator", Value("Spyder X")}}, nullptr, errors::kCalibratorNotConnected},
        {"calibrator not attached", {{"calibrator", Value("CA-410")}}, nullptr, errors::kCalibratorNotConnected},
        {"engine not started", {}, [this] { m_engine->startState = 0; }, errors::kCalibratorNotActive},
        {"selection fails", {}, [this] { selectionCode = 6; }, errors::kCalibratorNotActive},
        {"negative brightness", {{"targetBrightness", Value(std::int32_t{-1})}}, nullptr, errors::kInvalidData},
        {"own primary above 1", {{"targetGamut", Value("Custom")}, {"RedX1", Value(1.5)}}, nullptr,
         errors::kInvalidData},
        {"own primary below 0", {{"targetGamut", Value("Custom")}, {"BlueY3", Value(-0.01)}}, nullptr,
         errors::kInvalidData},
    };
    // Known earlier contents make a partial store before the refusal visible: comparing pointers
    // finds a replaced object, and the brightness of 80 finds one changed in place.
    const auto earlierTarget = std::make_shared<MainViewData>();
    earlierTarget->brightness = 80;
    const auto earlierRecord = std::make_shared<AutoTestCompleteCalibrationData>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes what the case before arranged; otherwise the 9 from the white point case would
        // carry over into the later ones.
        whitePointCode = 0;
        selectionCode = 0;
        m_engine->startState = 1;
        posted.clear();
        m_hub->updateCurrentCalibrationData(earlierTarget);
        m_hub->updateCurrentCalibrationMode(1);
        m_hub->updateAutoRunResultDictionary(earlierRecord);
        if (c.arrange) c.arrange();

        EXPECT_FALSE(m_protocol->parseAndStoreFromDictionary(record(c.changes)));
        // Comparing the whole list checks the text and also that there is exactly one reply.
        EXPECT_EQ(errorTexts(), std::vector<std::string>{c.text});
        EXPECT_EQ(m_hub->readCurrentCalibrationData(), earlierTarget);
        EXPECT_EQ(earlierTarget->brightness, 80);
        EXPECT_EQ(m_hub->readCurrentCalibrationMode(), 1);
        EXPECT_EQ(m_hub->readAutoRunResultDictionary(), earlierRecord);
        EXPECT_FALSE(m_hub->readIsAutoAppRequest());
    }
}

// A value no set-up tab could have set is refused as the data it is.
TEST_F(AutoTestParse, RefusesValuesOutsideWhatTheTabsTake) {
    Value::Array tooManyKnees(11, Value(50.0));
    // Several values lie just past an edge that the next test accepts: 3.41 against 3.4, 39
    // against 40, 25001 against 25000, 1.6 against 1.5. The system gamma 1e38 still fits a float,
    // so the reader lets it through and the range has to stop it.
    const std::pair<const char*, platform::UserInfo> cases[] = {
        {"gamma nan", {{"targetGamma", Value("nan")}}},
        {"gamma inf", {{"targetGamma", Value("inf")}}},
        {"gamma 0", {{"targetGamma", Value("0")}}},
        {"gamma negative", {{"targetGamma", Value("-2.2")}}},
        {"gamma 9999", {{"targetGamma", Value("9999")}}},
        {"gamma with a tail", {{"targetGamma", Value("2.2abc")}}},
        {"gamma empty", {{"targetGamma", Value("")}}},
        {"gamma just above the slider", {{"targetGamma", Value("3.41")}}},
        {"brightness 2^31-1", {{"targetBrightness", Value(std::int32_t{2147483647})}}},
        {"brightness below every slider", {{"targetBrightness", Value(std::int32_t{39})}}},
        {"colour temperature 0", {{"targetColorTemperature", Value(std::int32_t{0})}}},
        {"colour temperature 25001", {{"targetColorTemperature", Value(std::int32_t{25001})}}},
        {"system gamma 1e38", {{"fSystemGamma", Value(1e38)}}},
        {"system gamma -3", {{"fSystemGamma", Value(-3.0)}}},
        {"system gamma 1.6", {{"fSystemGamma", Value(1.6)}}},
        {"knee count -5", {{"nNumberofKneePoints", Value(std::int32_t{-5})}}},
        {"knee count 1000", {{"nNumberofKneePoints", Value(std::int32_t{1000})}}},
        {"eleven knee points", {{"fKneePointList", Value(tooManyKnees)}}},
        {"knee point above 100 %", {{"fKneePointList", Value(Value::Array{Value(50.0), Value(100.5)})}}},
        {"knee point below 0", {{"fKneePointList", Value(Value::Array{Value(-1.0)})}}},
        {"3D LUT option -7", {{"e3DLUToption", Value(std::int32_t{-7})}}},
        {"3D LUT option 2", {{"e3DLUToption", Value(std::int32_t{2})}}},
        {"HDR option 99999", {{"eInputHDROption", Value(std::int32_t{99999})}}},
        {"HDR option 5", {{"eInputHDROption", Value(std::int32_t{5})}}},
    };
    hdrSupported = true;
    for (const auto& [what, changes] : cases) {
        SCOPED_TRACE(what);
        // Knee points and HDR options out of range are refused under 1D LUT as well, so the ranges
        // hold for the request as a whole and not just for the tab that uses them.
        for (const char* tab : {"1D LUT", "HDR"}) {
            SCOPED_TRACE(tab);
            posted.clear();
            auto withTab = changes;
            withTab.insert_or_assign("tab", Value(tab));
            EXPECT_FALSE(m_protocol->parseAndStoreFromDictionary(record(withTab)));
            EXPECT_EQ(errorTexts(), std::vector<std::string>{errors::kInvalidData});
            EXPECT_EQ(m_hub->readCurrentCalibrationData(), nullptr);
            // The list is not cleared between cases, so this covers the whole loop: values are
            // checked before an instrument is selected.
            EXPECT_TRUE(selected.empty());
        }
    }
}

// The edges of the ranges are taken, and a gamma text is read whole.
TEST_F(AutoTestParse, TakesTheEdgesOfWhatTheTabsTake) {
    // The limits themselves, each sent within the valid request. The gamma texts show that spaces
    // around the number and a leading plus are accepted, and the knee list shows that whole
    // numbers count as points.
    const std::pair<const char*, platform::UserInfo> cases[] = {
        {"gamma 1.0 and 40 cd/m2", {{"targetGamma", Value("1.0")}, {"targetBrightness", Value(std::int32_t{40})}}},
        {"BT.1886 code and Max", {{"targetGamma", Value(" 3.4 ")}, {"targetBrightness", Value(std::int32_t{1000})}}},
        {"4000 K", {{"targetColorTemperature", Value(std::int32_t{4000})}}},
        {"25000 K and +2.4", {{"targetColorTemperature", Value(std::int32_t{25000})}, {"targetGamma", Value("+2.4")}}},
        {"automatic system gamma", {{"fSystemGamma", Value(0.9)}}},
        {"system gamma 1.5", {{"fSystemGamma", Value(1.5)}}},
        {"ten knee points of 0 to 100 %",
         {{"nNumberofKneePoints", Value(std::int32_t{10})},
          {"fKneePointList", Value(Value::Array(10, Value(std::int64_t{100})))}}},
        {"accurate 3D LUT, HLG", {{"e3DLUToption", Value(std::int32_t{1})}, {"eInputHDROption", Value(std::int32_t{4})}}},
    };
    for (const auto& [what, changes] : cases) {
        SCOPED_TRACE(what);
        posted.clear();
        EXPECT_TRUE(m_protocol->parseAndStoreFromDictionary(record(changes)));
        EXPECT_TRUE(posted.empty());
    }
    // The last case sends no gamma of its own, so the target holds the 2.2 of the valid request
    // and nothing left over from the 3.4 or 2.4 before it.
    EXPECT_FLOAT_EQ(m_hub->readCurrentCalibrationData()->gamma, 2.2F);
    // Apart from blanks around it, the number must be the whole text, so "1.8 power" gives nothing
    // rather than 1.8. The text 1e99 is a number but lies above the largest float, about 3.4e38,
    // and gives nothing too.
    const std::pair<const char*, std::optional<float>> texts[] = {
        {"2.2", 2.2F}, {" 2.4\t", 2.4F}, {"+2.6", 2.6F}, {"1.8 power", std::nullopt}, {"gamma", std::nullopt},
        {"", std::nullopt}, {"nan", std::nullopt}, {"-INF", std::nullopt}, {"1e99", std::nullopt},
    };
    for (const auto& [text, value] : texts) EXPECT_EQ(app::autotest::floatOfText(text), value) << text;
}

class AutoTestResults : public AutoTestFixture {};

TEST_F(AutoTestResults, SavesBothResultsIntoTheHubsRecordAndSendsItWhole) {
    const auto request = app::autotest::getObjectFromdictionary(
        {{"monitorName", Value("Lab panel")},
         {"targetTime", Value(std::int32_t{600})},
         {"targetTime_OK_NG", Value(true)},
         {"targetGammaTolerance", Value(0.125)},
         {"fGamma", Value(2.5)},
         {"d_HDR_Max_Brightness", Value(1000.5)},
         {"eSelectedPictureMode", Value(std::int64_t{9})}});
    ASSERT_TRUE(request);
    // The elapsed time is measured from this value on the fixture's clock, so it replaces the
    // creation time the record started with.
    request->calibrationStartTime = now;
    m_hub->updateAutoRunResultDictionary(request);
    // 95.4 seconds pass and the reply must say 95: calibrationTime counts whole seconds and drops
    // the rest.
    now += 95'400ms;
    m_protocol->saveCalibrationResultDataForAutoRun(118, 1.5F, 2.19F, 0.01F, 6480, 20.0F);
    m_protocol->saveValidationResultDataForAutoRun(119, 0.8F, 2.21F, 0.02F, 6510, 10.0F, 0.75F, 0.5F);
    m_protocol->postAutoRunCompleteNotification();

    ASSERT_EQ(posted.size(), 1U);
    EXPECT_EQ(posted[0].name, app::autotest::kCompleteReply);
    const platform::UserInfo& reply = posted[0].userInfo;
    // Every property with a value: the five texts not sent are left out.
    EXPECT_EQ(reply.size(), 70U - 5U);
    EXPECT_EQ(reply.count("calibrator"), 0U);
    // Kinds follow the record, not the request: fGamma went in as a double and returns as float,
    // and eSelectedPictureMode went in with 64 bits and returns with 32. A list without points is
    // still sent, as an empty array, unlike a text without a value.
    const std::pair<const char*, Value> expected[] = {
        {"monitorName", Value("Lab panel")},
        {"targetTime", Value(std::int32_t{600})},
        {"targetTime_OK_NG", Value(true)},
        {"targetGammaTolerance", Value(0.125)},
        {"fGamma", Value(2.5F)},
        {"d_HDR_Max_Brightness", Value(1000.5)},
        {"eSelectedPictureMode", Value(std::int32_t{9})},
        {"calibrationStartTime", Value(now - 95'400ms)},
        {"calibrationTime", Value(std::int32_t{95})},
        {"calibrationResultBrightness", Value(std::int32_t{118})},
        {"calibrationResultBrightnessDeviation", Value(1.5F)},
        {"calibrationResultGamma", Value(2.19F)},
        {"calibrationResultColorTemperature", Value(std::int32_t{6480})},
        {"validationBrightness", Value(std::int32_t{119})},
        {"validationColorTemperature", Value(std::int32_t{6510})},
        {"validationGamma", Value(2.21F)},
        {"validationDeltaE", Value(0.75F)},
        {"validationDeltaEOfWhitePoint", Value(0.5F)},
        {"validationBrightness_OK_NG", Value(false)},
        {"fKneePointList", Value(Value::Array{})},
    };
    for (const auto& [key, value] : expected) {
        const auto found = reply.find(key);
        ASSERT_NE(found, reply.end()) << key;
        EXPECT_EQ(found->second, value) << key;
    }
}

// Saving and completing both need the record in the hub. Without one they do nothing: no record is
// created and no empty reply goes out.
TEST_F(AutoTestResults, WithoutARecordNothingIsSavedOrSent) {
    m_protocol->saveCalibrationResultDataForAutoRun(1, 1, 1, 1, 1, 1);
    m_protocol->saveValidationResultDataForAutoRun(1, 1, 1, 1, 1, 1, 1, 1);
    m_protocol->postAutoRunCompleteNotification();
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(m_hub->readAutoRunResultDictionary(), nullptr);
}

// A NaN costs only its own entry: the brightness deviation is missing, while the gamma saved by
// the same call is still sent.
TEST_F(AutoTestResults, LeavesOutANumberThatCannotTravel) {
    auto request = std::make_shared<AutoTestCompleteCalibrationData>();
    m_hub->updateAutoRunResultDictionary(request);
    m_protocol->saveValidationResultDataForAutoRun(1, std::nanf(""), 2.2F, 0, 6500, 0, 0, 0);
    m_protocol->postAutoRunCompleteNotification();
    ASSERT_EQ(completeReplies(), 1U);
    EXPECT_EQ(posted[0].userInfo.count("validationBrightnessDeviation"), 0U);
    EXPECT_EQ(posted[0].userInfo.count("validationGamma"), 1U);
}

// Posting an error alone leaves the request marked as being served, so a new one would still be
// refused; ending the request sends the reply and clears the mark as well.
TEST_F(AutoTestResults, AnErrorReplyLeavesTheFlagButEndingTheRequestClearsIt) {
    m_hub->updateIsAutoAppRequest(true);
    m_protocol->postAutoRunErrorNotification("text one");
    EXPECT_TRUE(m_hub->readIsAutoAppRequest());
    m_protocol->endRequestWithError("text two");
    EXPECT_FALSE(m_hub->readIsAutoAppRequest());
    EXPECT_EQ(errorTexts(), (std::vector<std::string>{"text one", "text two"}));
    EXPECT_EQ(posted[0].userInfo.size(), 1U);
}

}  // namespace
