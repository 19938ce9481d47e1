/*
 * Checks the decoder that turns the manager's flattened result array back into a
 * ValidationResultInfo. A filled record is flattened by the manager's own payload function, so a
 * change of element order on one side alone shows up as a wrong value. The tests then compare the
 * decoded record with the one sent, cut the array short, damage single elements, or report it to
 * an open screen and read the record and its patch set type from the hub.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "ValidationRunTestKit.h"
#include "manager/RunReportPayloads.h"
#include "screens/validation/ValidationResultDecoder.h"
#include "shell/hub/UIManager.h"

namespace {

using app::validation::decodeValidationResult;
using platform::Value;

// A result with a distinct value in every field the flattened array carries.
ValidationResultInfo fullResult() {
    ValidationResultInfo result;
    result.fTargetBrightness = 120;
    // The fraction is there to show truncation: 119.9 comes back as 119, where rounding would give
    // 120. The result colour temperature of 6431.75 works the same way and comes back as 6431.
    result.fResultBrightness = 119.9F;
    result.fBrightnessDeviation = 0.25F;
    // The matching colour temperature flag is left false, so the two flags cannot be swapped
    // unnoticed.
    result.bBrghtReAdustmentNeeded = true;
    result.fTargetColorTemp = 6500;
    result.fResultColorTemp = 6431.75F;
    result.fColorTempDeviation = 1.5F;
    for (int i = 0; i < 21; ++i) {
        // Each entry depends on its index, so a shifted list is noticed; entry 20 is 6020, which
        // the clamping test relies on.
        result.fGray_CCT[i] = 6000.0F + static_cast<float>(i);
        result.fGray_Y[i] = static_cast<float>(i) * 0.5F;
    }
    std::strcpy(result.ucarrTargetColorSpace, "Rec. 709");
    std::strcpy(result.ucarrResultColorSpace, "Measured");
    for (int i = 0; i < kValidationPatchCapacity; ++i) {
        // The index goes into the first, second and last values, so a patch decoded into the wrong
        // slot differs from the one sent.
        result.stValidationColorPatchesInfo[i] = {i, 255 - i, i % 7, 50.5F, -1.25F, 2.0F, 0.75F, 0.5F + static_cast<float>(i)};
    }
    result.fTargetGamma = 2.2F;
    result.fResultGamma = 2.19F;
    result.fGammaDeviation = 0.01F;
    result.bGammaReAdjustmentNeeded = true;
    result.fWhitePointX = 0.3125F;
    result.fWhitePointY = 0.329F;
    result.stPrimaries = {0.64, 0.33, 0.3, 0.6, 0.15, 0.06};
    // From here the values run from 1 to 13 in the order of array elements 25 to 37. The decoding
    // test checks them in one loop, and two swapped fields show up as swapped numbers. Keep this
    // order in step with the list there.
    result.fDeltaE = 1.0F;
    result.fMaxDeltaE = 2.0F;
    result.fAvgDeltaE = 3.0F;
    result.fWPDeltaE = 4.0F;
    result.fMaxDeltaE2000 = 5.0F;
    result.fAvgDeltaE2000 = 6.0F;
    result.fWPDeltaE2000 = 7.0F;
    result.fPrimariedReddEValue = 8.0F;
    result.fPrimariedReddE2000 = 9.0F;
    result.fPrimariedGreendEValue = 10.0F;
    result.fPrimariedGreendE2000 = 11.0F;
    result.fPrimariedBluedEValue = 12.0F;
    result.fPrimariedBluedE2000 = 13.0F;
    result.d_DICOM_Min_Brightness = 0.5;
    result.d_DICOM_Max_Brightness = 350.0;
    for (int i = 0; i < kDicomValidationLevels; ++i) {
        result.d_DICOM_HTML_JND_Target[i] = 10.0 * i;
        result.d_DICOM_HTML_Lumi_Measured[i] = 20.0 * i;
        result.d_DICOM_HTML_JND_Measured[i] = 30.0 * i;
        // Starting at 100 and 200 keeps every entry away from zero, so an entry that was not
        // carried, which decodes to 0, can be told from one that was.
        result.d_DICOM_HTML_K_Delta_Target[i] = 100.0 + i;
        result.d_DICOM_HTML_K_Delta_Measured[i] = 200.0 + i;
        result.b_DICOM_HTML_K_Delta_Result[i] = i % 2 == 0;
    }
    for (int t = 0; t < kHdrMaxCllChoices; ++t) {
        // Signal tables start at 1 and clipping tables at 10, and t is added to both, so mixing up
        // the two groups or the order inside a group changes the value read back.
        result.HDR_PQ_Signal_Result[t].dTargetCurve[255] = 1.0 + t;
        result.HDR_PQ_Clipping_Result[t].dTargetCurve[255] = 10.0 + t;
        result.HDR_PQ_Signal_Result[t].nInputCodeValue[32] = 940 - t;
        result.HDR_PQ_Clipping_Result[t].dMeasuredBrightness[3] = 55.0 + t;
    }
    result.HDR_HLG_Result.dDeltaITP[32] = 7.5;
    result.HDR_HLG_Result.dTargetBrightness[0] = 0.1;
    // This must not be zero: the decoding test expects 0.0 for it, which proves that the array
    // does not carry the field only if the sent value was different.
    result.d_HDR_Max_Brightness = 4000.0;
    // Has more digits than a float can hold, so the decoded value reveals that the number passed
    // through a float on its way.
    result.dAverageDeltaEITP = 1.23456789;
    return result;
}

Value::Array payloadOf(const ValidationResultInfo& result) { return lumivane::manager::validationResultPayload(result); }

TEST_F(Screens, ValidationHandoverDecodesWhatTheManagerSends) {
    const ValidationResultInfo sent = fullResult();
    const auto decoded = decodeValidationResult(payloadOf(sent));
    ASSERT_TRUE(decoded.has_value());
    const ValidationResultInfo& r = *decoded;
    EXPECT_EQ(r.fTargetBrightness, 120);
    EXPECT_FLOAT_EQ(r.fResultBrightness, 119.0F) << "sent truncated, as built";
    EXPECT_FLOAT_EQ(r.fBrightnessDeviation, 0.25F);
    EXPECT_TRUE(r.bBrghtReAdustmentNeeded);
    EXPECT_EQ(r.fTargetColorTemp, 6500);
    EXPECT_FLOAT_EQ(r.fResultColorTemp, 6431.0F);
    EXPECT_FLOAT_EQ(r.fColorTempDeviation, 1.5F);
    EXPECT_FALSE(r.bClrTmpReAdustmentNeeded);
    for (int i = 0; i < 21; ++i) {
        EXPECT_FLOAT_EQ(r.fGray_CCT[i], sent.fGray_CCT[i]);
        EXPECT_FLOAT_EQ(r.fGray_Y[i], sent.fGray_Y[i]);
    }
    EXPECT_STREQ(r.ucarrTargetColorSpace, "Rec. 709");
    EXPECT_STREQ(r.ucarrResultColorSpace, "Measured");
    for (int i = 0; i < kValidationPatchCapacity; ++i) {
        const RGBValue& got = r.stValidationColorPatchesInfo[i];
        const RGBValue& want = sent.stValidationColorPatchesInfo[i];
        // ASSERT stops at the first wrong patch; a shifted list would otherwise print a failure
        // for nearly every field of every patch.
        ASSERT_EQ(got.iRed, want.iRed);
        ASSERT_EQ(got.iGreen, want.iGreen);
        ASSERT_EQ(got.iBlue, want.iBlue);
        ASSERT_FLOAT_EQ(got.flValue, want.flValue);
        ASSERT_FLOAT_EQ(got.faValue, want.faValue);
        ASSERT_FLOAT_EQ(got.fbValue, want.fbValue);
        ASSERT_FLOAT_EQ(got.fdEValue, want.fdEValue);
        ASSERT_FLOAT_EQ(got.fdE2000, want.fdE2000);
    }
    EXPECT_FLOAT_EQ(r.fTargetGamma, 2.2F);
    EXPECT_FLOAT_EQ(r.fResultGamma, 2.19F);
    EXPECT_FLOAT_EQ(r.fGammaDeviation, 0.01F);
    EXPECT_TRUE(r.bGammaReAdjustmentNeeded);
    EXPECT_FLOAT_EQ(r.fWhitePointX, 0.3125F);
    EXPECT_FLOAT_EQ(r.fWhitePointY, 0.329F);
    EXPECT_DOUBLE_EQ(r.stPrimaries.RedX1, 0.64);
    EXPECT_DOUBLE_EQ(r.stPrimaries.BlueY3, 0.06);
    // Gathered in array order, so index i is element 25 + i and must hold i + 1. The last one,
    // index 12, is element 37 with the value 13.
    const float deltas[] = {r.fDeltaE,           r.fMaxDeltaE,          r.fAvgDeltaE,          r.fWPDeltaE,
                            r.fMaxDeltaE2000,    r.fAvgDeltaE2000,      r.fWPDeltaE2000,       r.fPrimariedReddEValue,
                            r.fPrimariedReddE2000, r.fPrimariedGreendEValue, r.fPrimariedGreendE2000,
                            r.fPrimariedBluedEValue, r.fPrimariedBluedE2000};
    for (int i = 0; i < 13; ++i) EXPECT_FLOAT_EQ(deltas[i], static_cast<float>(i + 1)) << "element " << 25 + i;
    EXPECT_DOUBLE_EQ(r.d_DICOM_Min_Brightness, 0.5);
    EXPECT_DOUBLE_EQ(r.d_DICOM_Max_Brightness, 350.0);
    for (int i = 0; i < kDicomValidationLevels; ++i) {
        EXPECT_DOUBLE_EQ(r.d_DICOM_HTML_JND_Target[i], 10.0 * i);
        EXPECT_DOUBLE_EQ(r.d_DICOM_HTML_Lumi_Measured[i], 20.0 * i);
        EXPECT_DOUBLE_EQ(r.d_DICOM_HTML_JND_Measured[i], 30.0 * i);
        const bool carried = i < kDicomValidationLevels - 1;  // the K-delta lists carry 17 entries
        // With 18 levels the last index is 17: the sender's 117 for the target is not carried, so
        // 0 is expected there.
        EXPECT_DOUBLE_EQ(r.d_DICOM_HTML_K_Delta_Target[i], carried ? 100.0 + i : 0.0);
        EXPECT_DOUBLE_EQ(r.d_DICOM_HTML_K_Delta_Measured[i], carried ? 200.0 + i : 0.0);
        EXPECT_EQ(r.b_DICOM_HTML_K_Delta_Result[i], carried && i % 2 == 0);
    }
    for (int t = 0; t < kHdrMaxCllChoices; ++t) {
        EXPECT_DOUBLE_EQ(r.HDR_PQ_Signal_Result[t].dTargetCurve[255], 1.0 + t) << "signal tables stay signal tables";
        EXPECT_DOUBLE_EQ(r.HDR_PQ_Clipping_Result[t].dTargetCurve[255], 10.0 + t);
        EXPECT_EQ(r.HDR_PQ_Signal_Result[t].nInputCodeValue[32], 940 - t);
        EXPECT_DOUBLE_EQ(r.HDR_PQ_Clipping_Result[t].dMeasuredBrightness[3], 55.0 + t);
    }
    EXPECT_DOUBLE_EQ(r.HDR_HLG_Result.dDeltaITP[32], 7.5);
    EXPECT_DOUBLE_EQ(r.HDR_HLG_Result.dTargetBrightness[0], 0.1);
    EXPECT_DOUBLE_EQ(r.d_HDR_Max_Brightness, 0.0) << "not carried";
    // The inner cast drops the digits a float cannot hold and the outer one widens the rest,
    // giving the exact double to expect.
    EXPECT_DOUBLE_EQ(r.dAverageDeltaEITP, static_cast<double>(static_cast<float>(1.23456789)));
}

TEST_F(Screens, ValidationHandoverShorterArraysLeaveTheirPartsAtZero) {
    const Value::Array full = payloadOf(fullResult());
    // The flags tell which optional groups must be filled at a given length. 38 elements carry
    // none of them, 46 add the DICOM values, 49 the HDR tables and 50 the average ITP difference.
    // 42 and 48 end inside a group, and the value checked from that group stays at zero.
    struct Case {
        std::size_t length;
        bool dicom;
        bool hdr;
        bool itp;
    };
    for (const Case c : {Case{38, false, false, false}, Case{42, false, false, false}, Case{46, true, false, false},
                         Case{48, true, false, false}, Case{49, true, true, false}, Case{50, true, true, true}}) {
        const Value::Array array(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(c.length));
        const auto decoded = decodeValidationResult(array);
        ASSERT_TRUE(decoded.has_value()) << c.length << " elements";
        // The value comes from element 37, the last one in the shortest accepted array, so it must
        // be present at every length tested.
        EXPECT_FLOAT_EQ(decoded->fPrimariedBluedE2000, 13.0F) << c.length << " elements";
        EXPECT_EQ(decoded->d_DICOM_Max_Brightness, c.dicom ? 350.0 : 0.0) << c.length << " elements";
        EXPECT_EQ(decoded->HDR_HLG_Result.dDeltaITP[32], c.hdr ? 7.5 : 0.0) << c.length << " elements";
        EXPECT_EQ(decoded->dAverageDeltaEITP != 0.0, c.itp) << c.length << " elements";
    }
    // One element fewer than the shortest accepted array is refused as a whole and does not give a
    // partly filled record.
    EXPECT_FALSE(decodeValidationResult(Value::Array(full.begin(), full.begin() + 37)).has_value());
}

TEST_F(Screens, ValidationHandoverClampsAndRefuses) {
    Value::Array array = payloadOf(fullResult());
    // Overlong lists and text are clamped to their fields.
    Value::Array gray = array[8].toArray();
    // Makes 31 entries out of 21. The extra ones hold 1.0, so entry 20 still reading 6020 shows
    // that they were dropped and did not overwrite the end of the list.
    for (int i = 0; i < 10; ++i) gray.emplace_back(1.0);
    array[8] = Value(gray);
    // Of the 400 characters 255 are kept, and the text must still end in a zero, because the check
    // builds a string from the plain character field.
    array[10] = Value(std::string(400, 'T'));
    Value::Array patches = array[12].toArray();
    // One patch more than the record has room for; the decoder must accept the result and leave
    // the extra one out.
    patches.push_back(patches.front());
    array[12] = Value(patches);
    auto decoded = decodeValidationResult(array);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_FLOAT_EQ(decoded->fGray_CCT[20], 6020.0F);
    EXPECT_EQ(std::string(decoded->ucarrTargetColorSpace), std::string(255, 'T'));
    // A short gray list fills only its entries.
    array[8] = Value(Value::Array(gray.begin(), gray.begin() + 17));
    // The list still begins with the original values, so 17 entries reach index 16 with 6016.
    // Index 17 reads zero and not the earlier 6017, since each decode fills a new record.
    decoded = decodeValidationResult(array);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_FLOAT_EQ(decoded->fGray_CCT[16], 6016.0F);
    EXPECT_FLOAT_EQ(decoded->fGray_CCT[17], 0.0F);

    struct Spoil {
        const char* what;
        std::size_t element;
        Value value;
    };
    // Each case gives one element a wrong type or a wrong shape, at the top level or inside a
    // list. In contrast to overlong lists, which are cut, these make the decoder refuse the whole
    // array.
    const Spoil spoils[] = {
        {"text for a number", 0, Value(std::string("120"))},
        {"number for a text", 10, Value(3.0)},
        {"number for a list", 8, Value(1.0)},
        {"text inside a list", 9, Value(Value::Array{Value(std::string("x"))})},
        {"short patch entry", 12, Value(Value::Array{Value(Value::Array{Value(1), Value(2)})})},
        {"four PQ tables", 46, Value(Value::Array(4, array[48]))},
        {"HDR table without lists", 48, Value(Value::Array{})},
        {"text for element 49", 49, Value(std::string("1.2"))},
    };
    for (const Spoil& spoil : spoils) {
        // A new payload for each case keeps the damage to one element, so a refusal can be traced
        // to it.
        Value::Array spoiled = payloadOf(fullResult());
        spoiled[spoil.element] = spoil.value;
        EXPECT_FALSE(decodeValidationResult(spoiled).has_value()) << spoil.what;
    }
}

TEST_F(Screens, ValidationHandoverStoresTheRecordInTheHub) {
    // The screen is opened only for its effect; the test then works through reported notifications
    // and the hub.
    auto& screen = openScreen();
    (void)screen;
    platform::Notification first{"AlgoValidationResult", {{"ValidationResult", Value(payloadOf(fullResult()))}}, {}};
    report(first);
    EXPECT_EQ(m_hub->m_ptrObjValidationResult()->fTargetBrightness, 120);
    EXPECT_DOUBLE_EQ(m_hub->m_ptrObjValidationResult()->d_DICOM_Max_Brightness, 350.0);

    // A second result replaces the first wholly.
    ValidationResultInfo second;
    // Only the brightness is set. The DICOM maximum must fall from 350 to 0, which would not
    // happen if the new result were merged into the old one.
    second.fTargetBrightness = 80;
    report({"AlgoValidationResult", {{"ValidationResult", Value(payloadOf(second))}}, {}});
    EXPECT_EQ(m_hub->m_ptrObjValidationResult()->fTargetBrightness, 80);
    EXPECT_DOUBLE_EQ(m_hub->m_ptrObjValidationResult()->d_DICOM_Max_Brightness, 0.0);

    // A malformed one stores nothing and, during a run, takes the failure path.
    inProgress = true;
    Value::Array spoiled = payloadOf(fullResult());
    // Text in element 0 is enough to have the whole result refused, although the other elements
    // are intact.
    spoiled[0] = Value(std::string("oops"));
    report({"AlgoValidationResult", {{"ValidationResult", Value(spoiled)}}, {}});
    // 80 is the value of the second result, so the refused one has not touched the stored record.
    EXPECT_EQ(m_hub->m_ptrObjValidationResult()->fTargetBrightness, 80);
    ASSERT_EQ(m_log.errors.size(), 1U);
    EXPECT_EQ(QString::fromStdString(m_log.errors.back()), text("T_VALIDATION_FAILED"));
}

// The result screen's report prints the patch set the run measured, even
// when the preference changed while the run was measuring: the hub keeps it
// beside the record.
TEST_F(Screens, ValidationHandoverResultCarriesThePatchSetTheRunMeasured) {
    for (const std::int32_t measured : {1, 2}) {
        SCOPED_TRACE(measured);
        // Clears the type left by the previous round, so the value read at the end must come from
        // this run.
        m_hub->updateValidationResultType(std::nullopt);
        validationType = measured;
        inProgress = false;
        openScreen();
        pressNext();
        ASSERT_EQ(m_screen->subState(), app::run::kSubStateStartRequested);
        // Switches the preference to the other set, 1 to 2 or 2 to 1, after the start was
        // requested and before the result arrives. Reading the preference only when the result
        // comes in would store the wrong set.
        validationType = measured == 1 ? 2 : 1;
        report({"AlgoValidationResult", {{"ValidationResult", Value(payloadOf(fullResult()))}}, {}});
        EXPECT_EQ(m_hub->readValidationResultType(), measured);
        EXPECT_EQ(m_hub->m_ptrObjValidationResult()->fTargetBrightness, 120);
    }
}

}  // namespace
