/*
 * Turns the engine's loosely typed result array into a fixed record. The user-info entry point
 * finds the array and hands it to the array decoder, which uses the entry count to decide which
 * groups exist. A Reader then converts entries by position and remembers the first mismatch, so
 * the field assignments run without a check after each. The error is looked at once at the end,
 * and one bad entry discards the whole record.
 */
#include "screens/result/CalibrationResultArray.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/NumericConversion.h"

namespace app::result {

namespace {

using platform::Value;

constexpr const char* kArrayKey = "CalibrationResult";

// Entry counts from which each group is read.
constexpr std::size_t kBaseGroupEnd = 25;
// These are counts, one past the last index of each group. An array of 28 entries therefore fills
// entries 25 and 26 but not 27, since the next group needs 29.
constexpr std::size_t kDICOMGroupEnd = 27;
constexpr std::size_t kHDRGroupEnd = 29;
constexpr std::size_t kDeltaITPEnd = 30;
constexpr std::size_t kBlackEnd = 31;

// Converts single entries and keeps going after a mismatch by answering 0. It does no range check,
// so the caller must have compared the count first, and it refers to the array without copying it,
// so the array must outlive it.
class Reader {
public:
    explicit Reader(const Value::Array& entries) : m_entries(entries) {}

    bool failed() const { return !m_error.empty(); }
    const std::string& error() const { return m_error; }

    double real(std::size_t index) {
        const Value& entry = m_entries[index];
        if (entry.isNumber() || entry.isBool()) return entry.isBool() ? (entry.toBool() ? 1.0 : 0.0) : entry.toReal();
        fail(index, "a number");
        return 0.0;
    }
    float single(std::size_t index) { return static_cast<float>(real(index)); }
    // Any non-zero number counts as true, so 0.5 does too.
    bool boolean(std::size_t index) { return real(index) != 0.0; }
    template <class Integer>
    Integer integer(std::size_t index) {
        const Value& entry = m_entries[index];
        // Integers are compared in 64 bits and clamped before narrowing, so they do not wrap
        // round: for a 16-bit unsigned field 70000 becomes 65535 and -5 becomes 0.
        if (entry.isInteger() || entry.isBool()) {
            const std::int64_t value = entry.toInteger();
            if (value < std::numeric_limits<Integer>::min()) return std::numeric_limits<Integer>::min();
            if (value > std::numeric_limits<Integer>::max()) return std::numeric_limits<Integer>::max();
            return static_cast<Integer>(value);
        }
        const auto converted = platform::truncateClamped<Integer>(real(index));
        // If real() has already recorded an error, that message stays and this one is not added.
        if (!converted && !failed()) fail(index, "a number that is not NaN");
        return converted.value_or(0);
    }
    void text(std::size_t index, char (&field)[256]) {
        const Value& entry = m_entries[index];
        if (!entry.isString()) {
            fail(index, "a text");
            return;
        }
        const std::string& source = entry.toString();
        // One byte is kept for the terminator, so a 300-character text is cut to 255.
        const std::size_t length = std::min(source.size(), sizeof field - 1);
        for (std::size_t i = 0; i < length; ++i) {
            const auto byte = static_cast<unsigned char>(source[i]);
            // Works byte by byte: control characters and each byte of a multi-byte UTF-8 character
            // become a question mark, so an accented letter of two bytes gives two of them.
            field[i] = byte < 0x80 && byte >= 0x20 ? static_cast<char>(byte) : '?';
        }
        field[length] = '\0';
    }

private:
    void fail(std::size_t index, const char* wanted) {
        // The first mismatch wins; later ones would overwrite the entry that explains the failure.
        if (failed()) return;
        m_error = "entry " + std::to_string(index) + " is not " + wanted + " but " +
                  std::string(m_entries[index].kindName());
    }

    const Value::Array& m_entries;
    std::string m_error;
};

// The positions are the engine's array layout, so each index must stay with its field. Needs at
// least 25 entries.
void readBase(Reader& in, CalibrationResultInfo& out) {
    out.iTargetBrightness = in.integer<std::int32_t>(0);
    out.fResultBrightness = in.single(1);
    out.fBrightnessDeviation = in.single(2);
    out.bBrghtReAdustmentNeeded = in.boolean(3);
    out.iTargetColorTemp = in.integer<std::int32_t>(4);
    out.iResultColorTemp = in.integer<std::int32_t>(5);
    out.fColorTempDeviation = in.single(6);
    out.bClrTmpReAdustmentNeeded = in.boolean(7);
    out.fTargetGamma = in.single(8);
    out.fResultGamma = in.single(9);
    out.fGammaDeviation = in.single(10);
    out.bGammaReAdjustmentNeeded = in.boolean(11);
    out.fWhitePointX = in.single(12);
    out.fWhitePointY = in.single(13);
    out.stPrimaries.RedX1 = in.real(14);
    out.stPrimaries.RedY1 = in.real(15);
    out.stPrimaries.GreenX2 = in.real(16);
    out.stPrimaries.GreenY2 = in.real(17);
    out.stPrimaries.BlueX3 = in.real(18);
    out.stPrimaries.BlueY3 = in.real(19);
    out.stBrightnessRangeInfo.unBrightnessMinValue = in.integer<std::uint16_t>(20);
    out.stBrightnessRangeInfo.unBrightnessMaxValue = in.integer<std::uint16_t>(21);
    // Converted to an integer before the comparison, unlike the other flags, which compare the
    // real value with zero.
    out.stBrightnessRangeInfo.bIsBrghtValOutOfRange = in.integer<std::int64_t>(22) != 0;
    in.text(23, out.strTargetGamut);
    in.text(24, out.strResultGamut);
}

}  // namespace

DecodedCalibrationResult decodeCalibrationResultArray(const Value::Array& entries) {
    // Starts all zero, so groups that are not read stay 0. An array shorter than 25 entries gives
    // this record unchanged and no error.
    CalibrationResultInfo record{};
    Reader in(entries);
    const std::size_t count = entries.size();
    if (count >= kBaseGroupEnd) readBase(in, record);
    if (count >= kDICOMGroupEnd) {
        record.d_DICOM_Min_Brightness = in.real(25);
        record.d_DICOM_Max_Brightness = in.real(26);
    }
    if (count >= kHDRGroupEnd) {
        record.d_HDR_Min_Brightness = in.real(27);
        record.d_HDR_Max_Brightness = in.real(28);
    }
    if (count >= kDeltaITPEnd) record.dAverageDeltaEITP = in.real(29);
    if (count >= kBlackEnd) record.dTargetBlackBrightness = in.real(30);
    if (in.failed()) return {std::nullopt, in.error()};
    return {record, {}};
}

DecodedCalibrationResult decodeCalibrationResult(const platform::UserInfo& userInfo) {
    const auto found = userInfo.find(kArrayKey);
    // A missing array is a valid, empty answer, while a value of another kind under the key is an
    // error.
    if (found == userInfo.end()) return {CalibrationResultInfo{}, {}};
    if (!found->second.isArray()) return {std::nullopt, "\"CalibrationResult\" is not an array"};
    return decodeCalibrationResultArray(found->second.toArray());
}

}  // namespace app::result
