/*
 * Fixes the numbers the wrapper's methods return with and without a context, and the defaults of
 * the run records. The fixture hands out a bare wrapper, so a test that needs a working one
 * installs the fake application and calls InitializeEngWrapper itself. Without a context the
 * guarded methods answer 9, while the colour services answer by their own argument checks. The
 * later tests cover a failed thread start, the input globals of two runs in a row and the gamut
 * codes.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "frame/RunGlobals.h"
#include "frame/RunThreads.h"
#include "platform/Clock.h"
#include "platform/Logger.h"
#include "tintor/DIRIEngWrapper.h"

#include "FakeApplication.h"

namespace {

class WrapperResultCodes : public ::testing::Test {
protected:
    void SetUp() override {
        platform::log::setEchoToStandardError(false);
        ASSERT_EQ(GetMCCEngWrapperObj(&wrapper), 0);
    }
    // The stop also runs on wrappers that were never initialised, where it returns 9. On the
    // others it ends a live run before the release.
    void TearDown() override {
        wrapper->StopCalibrationProcess(true);
        ReleaseMCCEngWrapperObj(wrapper);
    }
    DIRIEngWrapper* wrapper = nullptr;
    FakeApplication application;
    // A member lives from before SetUp until after TearDown, so the zero scale also covers the
    // stop made in TearDown.
    platform::ScopedTimeScale fast{0.0};
};

TEST_F(WrapperResultCodes, NewWrapperIsNotInitialisedAndHasNoThread) {
    EXPECT_FALSE(wrapper->m_bInitialized);
    EXPECT_EQ(wrapper->m_nLastError, 328);
    EXPECT_EQ(wrapper->m_hEngineThread, 0u);
    EXPECT_EQ(wrapper->pContext, nullptr);
}

TEST_F(WrapperResultCodes, NullContextKeepsEveryGuardedMethodAtNine) {
    EXPECT_EQ(wrapper->InitializeEngWrapper(nullptr), 9);

    char16_t name[] = u"a.icc";
    ProfileInformation info;
    CalibrationResultInfo result;
    double x = 0, y = 0, z = 0;
    // The calls share one wrapper, so the list also shows that a refused call does not change the
    // answer of those after it. The names serve as trace labels.
    const std::pair<const char*, std::function<int()>> guarded[] = {
        {"CheckCalibratorPositionProcess", [&] { return wrapper->CheckCalibratorPositionProcess(); }},
        {"StartCalibrationProcess", [&] { return wrapper->StartCalibrationProcess(AlgorithmInput{}, nullptr); }},
        {"StartValidationProcess",
         [&] { return wrapper->StartValidationProcess(AlgorithmInput{}, eValidationMethodBasic, nullptr); }},
        {"StopPositionChkProcess", [&] { return wrapper->StopPositionChkProcess(); }},
        {"StopCalibrationProcess", [&] { return wrapper->StopCalibrationProcess(true); }},
        {"StopValidationProcess", [&] { return wrapper->StopValidationProcess(); }},
        {"ReadProfileFile", [&] { return wrapper->ReadProfileFile(name, 5, name, 5, info); }},
        {"SaveProfile", [&] { return wrapper->SaveProfile(name, 5, name, 5); }},
        {"ClearInternalPattern", [&] { return wrapper->ClearInternalPattern(); }},
        {"StartDrawInternalPatternForCorrectionMatrix",
         [&] { return wrapper->StartDrawInternalPatternForCorrectionMatrix(); }},
        {"DrawInternalPatternForCorrectionMatrix",
         [&] { return wrapper->DrawInternalPatternForCorrectionMatrix(1, 2, 3); }},
        {"DrawInternalPatternForReferenceSensor",
         [&] { return wrapper->DrawInternalPatternForReferenceSensor(1, 2, 3); }},
        {"StopDrawInternalPatternForCorrectionMatrix",
         [&] { return wrapper->StopDrawInternalPatternForCorrectionMatrix(); }},
        {"RequestMeasuredValueOfReferenceSensorFromSelectedReferenceSensor",
         [&] { return wrapper->RequestMeasuredValueOfReferenceSensorFromSelectedReferenceSensor(&x, &y, &z); }},
        {"ReadCalibrationResult", [&] { return wrapper->ReadCalibrationResult(result); }},
    };
    for (const auto& [method, call] : guarded) {
        SCOPED_TRACE(method);
        EXPECT_EQ(call(), 9);
    }
    // This is still the value from construction, so the refused starts have not cleared it.
    EXPECT_EQ(wrapper->m_nLastError, 328) << "a refused start is not a failed thread start";
}

TEST_F(WrapperResultCodes, ArgumentChecksOfTheColourServices) {
    // No context is set here, yet the answers are not 9: these services work without
    // initialisation. A null source or destination gives 362, and a null profile or a length of 0
    // gives 1.
    _SMOCAParamSet setting{};
    unsigned char source[4] = {1, 2, 3, 4};
    EXPECT_EQ(wrapper->CallPreviewAlgorithm(source, nullptr, setting, setting, 1, 1, 32), 362);
    EXPECT_EQ(source[0], 1) << "the source is left alone";
    EXPECT_EQ(wrapper->CallPreviewAlgorithm(nullptr, source, setting, setting, 1, 1, 32), 362);

    _SParsingResult parsed;
    char profile[128] = {};
    EXPECT_EQ(wrapper->GetICCProfileData(profile, &parsed, 0), 1);
    EXPECT_EQ(wrapper->GetICCProfileData(nullptr, &parsed, 128), 1);
    EXPECT_EQ(wrapper->RestoreToCustomFWState(), 0);
}

TEST_F(WrapperResultCodes, StopAfterAFailedStartSignalsNothing) {
    application.install(*wrapper);
    ASSERT_EQ(wrapper->InitializeEngWrapper(&application), 0);
    // The wrapper is initialised first, so the start gets past the context check and fails at the
    // thread itself.
    tintor::frame::testing::failNextRunThreadStart();

    // 77 is a marker: if the failed start wrote anything to the pointer, even a 0, the check below
    // would see it.
    EngineThreadHandle handle = 77;
    EXPECT_EQ(wrapper->StartCalibrationProcess(AlgorithmInput{}, &handle), 328);
    EXPECT_EQ(wrapper->m_nLastError, 328);
    EXPECT_EQ(handle, 77u) << "no handle is handed out for a thread that does not exist";
    EXPECT_EQ(tintor::g_pthreadHandle.load(), 0u);

    // The stops return 0 and not 9 because the wrapper is initialised, but with no thread to stop
    // neither release call is made.
    EXPECT_EQ(wrapper->StopCalibrationProcess(true), 0);
    EXPECT_EQ(wrapper->StopValidationProcess(), 0);
    EXPECT_EQ(wrapper->StopPositionChkProcess(), 0);
    EXPECT_EQ(application.count(FakeApplication::kClearMutex), 0);
    EXPECT_EQ(application.count(FakeApplication::kUnInit), 0);
}

TEST_F(WrapperResultCodes, CalibrationInputReplacesThePositionCheckDefaults) {
    application.install(*wrapper);
    ASSERT_EQ(wrapper->InitializeEngWrapper(&application), 0);
    ASSERT_EQ(wrapper->CheckCalibratorPositionProcess(), 0);
    ASSERT_TRUE(application.waitFor(FakeApplication::kStatus, 1));
    EXPECT_TRUE(tintor::stCalibrationInput.bNoGamutMapping) << "the position check runs on the defaults";
    EXPECT_EQ(tintor::stCalibrationInput.ePictureMode, 1);

    AlgorithmInput input;
    // False is the opposite of the default, so a value left over from the position check cannot
    // pass for this input.
    input.bNoGamutMapping = false;
    input.iTargetBrightness = 120;
    input.iTargetColorTemp = 6500;
    input.fTargetGamma = 2.2F;
    EngineThreadHandle handle = 0;
    ASSERT_EQ(wrapper->StartCalibrationProcess(input, &handle), 0);
    EXPECT_NE(handle, 0u);
    EXPECT_EQ(handle, wrapper->m_hEngineThread);
    ASSERT_EQ(wrapper->StopCalibrationProcess(true), 0);

    EXPECT_FALSE(tintor::stCalibrationInput.bNoGamutMapping);
    EXPECT_EQ(tintor::stCalibrationInput.iTargetBrightness, 120);
    EXPECT_EQ(tintor::eValidationType, eValidationMethodBasic);
}

TEST(RunRecords, DefaultsAndGamutCodes) {
    const AlgorithmInput input;
    EXPECT_TRUE(input.bNoGamutMapping);
    EXPECT_EQ(input.ePictureMode, 1);
    EXPECT_EQ(input.iProfileType, 1);
    EXPECT_EQ(input.eHDROption, 0);

    // The mapping is no simple offset: 3, 4 and 5 give 5, 6 and 4, while 6 to 10 give one more
    // than themselves. Values outside 0 to 10 fall back to 1, the code of gamut 1; 11 and -1 test
    // the two edges.
    const std::pair<int, int> codes[] = {{0, 3}, {1, 1}, {2, 2}, {3, 5}, {4, 6}, {5, 4}, {6, 7},
                                         {7, 8}, {8, 9}, {9, 10}, {10, 11}, {11, 1}, {-1, 1}};
    for (const auto& [gamut, code] : codes) {
        SCOPED_TRACE(gamut);
        EXPECT_EQ(tintor::colorSpaceCodeForGamut(gamut), code);
    }
}

}  // namespace
