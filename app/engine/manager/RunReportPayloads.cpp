/*
 * Flattens the calibration and validation result records into arrays of values that readers take
 * apart by position. Small converters decide how a field travels: as an integer, a real, a truth
 * value, bounded text or a nested array. The two public functions push the converted fields in a
 * fixed order, so adding, dropping or moving one push shifts the index of everything after it. The
 * records are only read, and no state is kept between calls.
 */
#include "manager/RunReportPayloads.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/NumericConversion.h"
#include "usb/BoundedText.h"

namespace lumivane::manager {
namespace {

using platform::Value;

// Only a reservation, above the 31 and 50 values pushed, so the outer arrays do not reallocate
// while they fill.
constexpr std::size_t kArrayCapacity = 100;
constexpr int kGrayLevels = 21;
// The K-delta tables are sent one entry shorter than the level tables.
constexpr int kDicomDeltaEntries = kDicomValidationLevels - 1;

Value integer(std::int32_t value) { return Value(value); }
Value real(double value) { return Value(value); }
Value truth(bool value) { return Value(value); }

// A float of the record sent as an integer: truncated toward zero, clamped;
// NaN has no integer value and is sent as 0.
Value truncatedInteger(float value) {
    // 6503.9 becomes 6503, -1.7 becomes -1, and 1e12 stops at 2147483647.
    return Value(platform::truncateClamped<std::int32_t>(static_cast<double>(value)).value_or(0));
}

// A text field read as ASCII: bounded by the field, bytes outside ASCII become '?'
// so that the text stays valid on the session bus.
template <std::size_t N>
Value asciiText(const char (&field)[N]) {
    std::string text = app::usb::boundedText(field);
    for (char& character : text) {
        if (static_cast<unsigned char>(character) > 0x7F) character = '?';
    }
    return Value(std::move(text));
}

// A text field read as UTF-8, bounded by the field.
template <std::size_t N>
Value utf8Text(const char (&field)[N]) {
    return Value(app::usb::boundedText(field));
}

// The caller vouches that values holds at least count elements and that count is not negative; a
// negative one would become a huge size in the reservation.
template <class Element, class Convert>
Value arrayOf(const Element* values, int count, Convert convert) {
    Value::Array array;
    array.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) array.push_back(convert(values[i]));
    return Value(std::move(array));
}

// A DICOM table: one single-element array per entry.
// Built element by element: brace lists of values trip a false warning of GCC 12.
template <class... Values>
Value arrayValue(Values&&... values) {
    Value::Array array;
    // The fold over the comma operator runs left to right, so the order of the arguments is the
    // order of the array.
    array.reserve(sizeof...(values));
    (array.push_back(std::forward<Values>(values)), ...);
    return Value(std::move(array));
}

// Three levels a, b, c travel as [[a], [b], [c]], one nesting deeper than arrayOf alone would
// give.
template <class Element, class Convert>
Value dicomTable(const Element* values, int count, Convert convert) {
    return arrayOf(values, count, [&](const Element& value) { return arrayValue(convert(value)); });
}

// One checked quantity: its target, its result, the deviation and whether it needs re-adjusting.
void appendCheck(Value::Array& array, Value target, Value result, float deviation, bool needsReadjustment) {
    // These four pushes are one unit for the reader: a check that starts at index 4 has its target
    // at 4, result at 5, deviation at 6 and flag at 7.
    array.push_back(std::move(target));
    array.push_back(std::move(result));
    array.emplace_back(deviation);
    array.push_back(truth(needsReadjustment));
}

// The six coordinates go straight into the outer array, not into one of their own, and so take up
// six positions.
void appendPrimaries(Value::Array& array, const ClrSpaceTraiangleCoords& primaries) {
    for (double value : {primaries.RedX1, primaries.RedY1, primaries.GreenX2, primaries.GreenY2, primaries.BlueX3,
                         primaries.BlueY3}) {
        array.push_back(real(value));
    }
}

Value patch(const RGBValue& value) {
    return arrayValue(integer(value.iRed), integer(value.iGreen), integer(value.iBlue), Value(value.flValue),
                      Value(value.faValue), Value(value.fbValue), Value(value.fdEValue), Value(value.fdE2000));
}

// Five inner arrays: the target curve has 256 entries, the other four 33 each, so an index into
// the curve does not fit the others. The lengths are written out here and must follow the record's
// arrays.
Value hdrGroup(const sHDRValidation& group) {
    return arrayValue(arrayOf(group.dTargetCurve, 256, real), arrayOf(group.nInputCodeValue, 33, integer),
                      arrayOf(group.dTargetBrightness, 33, real), arrayOf(group.dMeasuredBrightness, 33, real),
                      arrayOf(group.dDeltaITP, 33, real));
}

}  // namespace

// The three checks fill indexes 0 to 11, the white point 12 and 13, the primaries 14 to 19, and
// the black brightness ends the array at 30.
platform::Value::Array calibrationResultPayload(const CalibrationResultInfo& result) {
    Value::Array array;
    array.reserve(kArrayCapacity);
    appendCheck(array, integer(result.iTargetBrightness), Value(result.fResultBrightness),
                result.fBrightnessDeviation, result.bBrghtReAdustmentNeeded);
    appendCheck(array, integer(result.iTargetColorTemp), integer(result.iResultColorTemp),
                result.fColorTempDeviation, result.bClrTmpReAdustmentNeeded);
    appendCheck(array, Value(result.fTargetGamma), Value(result.fResultGamma), result.fGammaDeviation,
                result.bGammaReAdjustmentNeeded);
    array.push_back(Value(result.fWhitePointX));
    array.push_back(Value(result.fWhitePointY));
    appendPrimaries(array, result.stPrimaries);
    array.push_back(real(result.stBrightnessRangeInfo.unBrightnessMinValue));
    array.push_back(real(result.stBrightnessRangeInfo.unBrightnessMaxValue));
    // Sent as the number 1 or 0, unlike the re-adjustment flags, which travel as truth values.
    array.push_back(integer(result.stBrightnessRangeInfo.bIsBrghtValOutOfRange ? 1 : 0));
    array.push_back(asciiText(result.strTargetGamut));
    array.push_back(asciiText(result.strResultGamut));
    array.push_back(real(result.d_DICOM_Min_Brightness));
    array.push_back(real(result.d_DICOM_Max_Brightness));
    array.push_back(real(result.d_HDR_Min_Brightness));
    array.push_back(real(result.d_HDR_Max_Brightness));
    array.push_back(real(result.dAverageDeltaEITP));
    array.push_back(real(result.dTargetBlackBrightness));
    return array;
}

platform::Value::Array validationResultPayload(const ValidationResultInfo& result) {
    // arrayOf needs something it can call, and a constructor cannot be passed by name, so the
    // lambda wraps it.
    const auto widened = [](float value) { return Value(value); };
    Value::Array array;
    array.reserve(kArrayCapacity);
    // Brightness and colour temperature results lose their fraction here, while the calibration
    // payload sends its brightness result untruncated. A reading of 119.9 goes out as 119, next to
    // a deviation that keeps its fraction.
    appendCheck(array, integer(result.fTargetBrightness), truncatedInteger(result.fResultBrightness),
                result.fBrightnessDeviation, result.bBrghtReAdustmentNeeded);
    appendCheck(array, integer(result.fTargetColorTemp), truncatedInteger(result.fResultColorTemp),
                result.fColorTempDeviation, result.bClrTmpReAdustmentNeeded);
    array.push_back(arrayOf(result.fGray_CCT, kGrayLevels, widened));
    array.push_back(arrayOf(result.fGray_Y, kGrayLevels, widened));
    array.push_back(utf8Text(result.ucarrTargetColorSpace));
    array.push_back(utf8Text(result.ucarrResultColorSpace));
    // The whole capacity is sent, whether or not a run filled it, so the length of this list does
    // not tell how many patches were measured.
    array.push_back(arrayOf(result.stValidationColorPatchesInfo, kValidationPatchCapacity, patch));
    appendCheck(array, Value(result.fTargetGamma), Value(result.fResultGamma), result.fGammaDeviation,
                result.bGammaReAdjustmentNeeded);
    array.push_back(Value(result.fWhitePointX));
    array.push_back(Value(result.fWhitePointY));
    appendPrimaries(array, result.stPrimaries);
    // These 13 values take indexes 25 to 37; the order in the braces is the order the reader sees.
    for (float value : {result.fDeltaE, result.fMaxDeltaE, result.fAvgDeltaE, result.fWPDeltaE, result.fMaxDeltaE2000,
                        result.fAvgDeltaE2000, result.fWPDeltaE2000, result.fPrimariedReddEValue,
                        result.fPrimariedReddE2000, result.fPrimariedGreendEValue, result.fPrimariedGreendE2000,
                        result.fPrimariedBluedEValue, result.fPrimariedBluedE2000}) {
        array.emplace_back(value);
    }
    array.push_back(real(result.d_DICOM_Min_Brightness));
    array.push_back(real(result.d_DICOM_Max_Brightness));
    array.push_back(dicomTable(result.d_DICOM_HTML_JND_Target, kDicomValidationLevels, real));
    array.push_back(dicomTable(result.d_DICOM_HTML_Lumi_Measured, kDicomValidationLevels, real));
    array.push_back(dicomTable(result.d_DICOM_HTML_JND_Measured, kDicomValidationLevels, real));
    array.push_back(dicomTable(result.d_DICOM_HTML_K_Delta_Target, kDicomDeltaEntries, real));
    array.push_back(dicomTable(result.d_DICOM_HTML_K_Delta_Measured, kDicomDeltaEntries, real));
    array.push_back(dicomTable(result.b_DICOM_HTML_K_Delta_Result, kDicomDeltaEntries, truth));
    // The signal results come before the clipping results, the reverse of the record.
    array.push_back(arrayOf(result.HDR_PQ_Signal_Result, kHdrMaxCllChoices, hdrGroup));
    array.push_back(arrayOf(result.HDR_PQ_Clipping_Result, kHdrMaxCllChoices, hdrGroup));
    // A single group, pushed without the outer array per choice, so it is nested one level less
    // than the two entries before it.
    array.push_back(hdrGroup(result.HDR_HLG_Result));
    array.push_back(real(result.dAverageDeltaEITP));
    return array;
}

}  // namespace lumivane::manager
