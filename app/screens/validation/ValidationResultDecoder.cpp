/*
 * Turns a flat array of loosely typed values into one validation result record. A table of small
 * reader functions, one per element position, ties each array index to the field it fills;
 * decodeValidationResult picks how many positions to read from the array's length and then runs
 * the readers in order. A reader checks the kind of its value and returns false on a mismatch, and
 * the first false abandons the whole record, so the caller gets either a filled record or nothing.
 * The readers share no state apart from the record handed to them.
 */
#include "screens/validation/ValidationResultDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <string>
#include <vector>

#include "platform/NumericConversion.h"

namespace app::validation {
namespace {

using platform::Value;
using Record = ValidationResultInfo;
using Reader = std::function<bool(const Value&, Record&)>;

// These ends are exclusive: 38 covers elements 0 to 37, 46 adds 38 to 45, and 49 adds 46 to 48.
// They must agree with the order of elementReaders, because the decoding loop uses one index for
// both the array and the table.
constexpr std::size_t kAlwaysRead = 38;
constexpr std::size_t kDicomEnd = 46;
constexpr std::size_t kHdrEnd = 49;
constexpr std::size_t kHdrLists = 5;

bool isNumeric(const Value& value) { return value.isNumber() || value.isBool(); }

// A boolean counts as 1.0 or 0.0, so a flag may arrive as a boolean or as a number. Any other kind
// gives nothing, which makes the calling reader fail.
std::optional<double> real(const Value& value) {
    if (!isNumeric(value)) return std::nullopt;
    return value.isBool() ? (value.toBool() ? 1.0 : 0.0) : value.toReal();
}

// Integers pass through a double on the way to 32 bits. A double holds every 32-bit integer
// exactly, so values within that range lose nothing.
std::optional<std::int32_t> integer(const Value& value) {
    if (value.isInteger() || value.isBool()) {
        return platform::truncateClamped<std::int32_t>(static_cast<double>(value.isBool() ? value.toBool() : value.toInteger()));
    }
    if (value.isReal()) return platform::truncateClamped<std::int32_t>(value.toReal());
    return std::nullopt;
}

// The pointer to member is captured, so one factory serves all the integer fields. A value of the
// wrong kind leaves the field as it was and returns false.
Reader intField(std::int32_t Record::*field) {
    return [field](const Value& value, Record& record) {
        const auto number = integer(value);
        if (number) record.*field = *number;
        return number.has_value();
    };
}

Reader floatField(float Record::*field) {
    return [field](const Value& value, Record& record) {
        const auto number = real(value);
        if (number) record.*field = static_cast<float>(*number);
        return number.has_value();
    };
}

// Element 49 arrives in single precision and is kept widened.
Reader widenedField(double Record::*field) {
    return [field](const Value& value, Record& record) {
        const auto number = real(value);
        // The inner cast rounds to single precision before widening, so 0.1 is stored as about
        // 0.1000000015.
        if (number) record.*field = static_cast<double>(static_cast<float>(*number));
        return number.has_value();
    };
}

Reader doubleField(double Record::*field) {
    return [field](const Value& value, Record& record) {
        const auto number = real(value);
        if (number) record.*field = *number;
        return number.has_value();
    };
}

// The coordinates sit in the nested stPrimaries, so the pointer names a member of that struct and
// not of the record.
Reader primary(double ClrSpaceTraiangleCoords::*field) {
    return [field](const Value& value, Record& record) {
        const auto number = real(value);
        if (number) record.stPrimaries.*field = *number;
        return number.has_value();
    };
}

Reader boolField(bool Record::*field) {
    return [field](const Value& value, Record& record) {
        const auto number = real(value);
        // Any number other than zero sets the flag, so 0.5 and -1 both read as true.
        if (number) record.*field = *number != 0.0;
        return number.has_value();
    };
}

// A list of numbers into `capacity` entries; entries beyond the capacity are dropped.
template <class Element, std::size_t Capacity>
bool readList(const Value& value, Element (&target)[Capacity]) {
    if (!value.isArray()) return false;
    const Value::Array& list = value.toArray();
    // Numbers are gathered in a zeroed copy and reach the target only after the last one converts,
    // so a bad element leaves the target untouched. A short list also clears the rest: three
    // numbers for a capacity of five give those three and two zeros.
    Element copy[Capacity] = {};
    for (std::size_t i = 0; i < std::min(list.size(), Capacity); ++i) {
        if constexpr (std::is_same_v<Element, std::int32_t>) {
            const auto number = integer(list[i]);
            if (!number) return false;
            copy[i] = *number;
        } else {
            const auto number = real(list[i]);
            if (!number) return false;
            copy[i] = static_cast<Element>(*number);
        }
    }
    std::copy(std::begin(copy), std::end(copy), std::begin(target));
    return true;
}

template <class Element, std::size_t Capacity>
Reader listField(Element (Record::*field)[Capacity]) {
    return [field](const Value& value, Record& record) { return readList(value, record.*field); };
}

Reader textField(char (Record::*field)[256]) {
    return [field](const Value& value, Record& record) {
        if (!value.isString()) return false;
        // At most 255 bytes are taken, which keeps the last of the 256 for the terminating zero.
        std::string text = value.toString().substr(0, 255);
        for (char& character : text) {
            // Plain char may be signed, and bytes from 0x80 up would then be negative and never
            // exceed 0x7F without the cast. Replacement goes byte by byte, so a two-byte UTF-8
            // character becomes two question marks.
            if (static_cast<unsigned char>(character) > 0x7F) character = '?';
        }
        char* target = record.*field;
        std::fill(target, target + 256, '\0');
        std::copy(text.begin(), text.end(), target);
        return true;
    };
}

// Each patch is an array of at least eight values: three integers for the colour, then five
// measured numbers. Patches are written straight into the record, so those before a bad one stay
// written; that has no effect because the caller then drops the record. Patches beyond the
// capacity are not looked at.
bool readPatches(const Value& value, Record& record) {
    if (!value.isArray()) return false;
    const Value::Array& patches = value.toArray();
    for (std::size_t i = 0; i < std::min<std::size_t>(patches.size(), kValidationPatchCapacity); ++i) {
        if (!patches[i].isArray() || patches[i].toArray().size() < 8) return false;
        const Value::Array& entry = patches[i].toArray();
        const auto red = integer(entry[0]), green = integer(entry[1]), blue = integer(entry[2]);
        float measured[5] = {};
        for (std::size_t k = 0; k < 5; ++k) {
            // The index runs from 3 to 7, which is why a patch with fewer than eight values is
            // refused above.
            const auto number = real(entry[3 + k]);
            if (!number) return false;
            measured[k] = static_cast<float>(*number);
        }
        if (!red || !green || !blue) return false;
        record.stValidationColorPatchesInfo[i] = {*red,        *green,      *blue,       measured[0],
                                                  measured[1], measured[2], measured[3], measured[4]};
    }
    return true;
}

// A DICOM table: single-element arrays, read as doubles (or as "not 0").
template <class Element>
Reader dicomTable(Element (Record::*field)[kDicomValidationLevels]) {
    return [field](const Value& value, Record& record) {
        if (!value.isArray()) return false;
        const Value::Array& rows = value.toArray();
        for (std::size_t i = 0; i < std::min<std::size_t>(rows.size(), kDicomValidationLevels); ++i) {
            // An empty row is refused because its first value is read next; further values in a
            // row are ignored.
            if (!rows[i].isArray() || rows[i].toArray().empty()) return false;
            const auto number = real(rows[i].toArray()[0]);
            if (!number) return false;
            if constexpr (std::is_same_v<Element, bool>) {
                (record.*field)[i] = *number != 0.0;
            } else {
                (record.*field)[i] = *number;
            }
        }
        return true;
    };
}

bool readHdrTable(const Value& value, sHDRValidation& table) {
    if (!value.isArray() || value.toArray().size() < kHdrLists) return false;
    const Value::Array& lists = value.toArray();
    // The five lists are read into a local table, so the caller's table is replaced as a whole or
    // not at all. The list order is fixed: target curve, input code, target brightness, measured
    // brightness, delta.
    sHDRValidation read;
    if (!readList(lists[0], read.dTargetCurve) || !readList(lists[1], read.nInputCodeValue) ||
        !readList(lists[2], read.dTargetBrightness) || !readList(lists[3], read.dMeasuredBrightness) ||
        !readList(lists[4], read.dDeltaITP)) {
        return false;
    }
    table = read;
    return true;
}

Reader hdrTables(sHDRValidation (Record::*field)[kHdrMaxCllChoices]) {
    return [field](const Value& value, Record& record) {
        // The number of tables must match exactly, unlike the plain lists, where shorter and
        // longer ones are accepted.
        if (!value.isArray() || value.toArray().size() != static_cast<std::size_t>(kHdrMaxCllChoices)) return false;
        for (std::size_t i = 0; i < static_cast<std::size_t>(kHdrMaxCllChoices); ++i) {
            if (!readHdrTable(value.toArray()[i], (record.*field)[i])) return false;
        }
        return true;
    };
}

// The element order of the flattened result.
const std::vector<Reader>& elementReaders() {
    // Built once, on the first call, and shared by later ones. An entry's position is the index of
    // its array element, so inserting or moving an entry shifts the meaning of those after it, and
    // the part limits must move too.
    static const std::vector<Reader> readers = {
        intField(&Record::fTargetBrightness),            // 0
        floatField(&Record::fResultBrightness),          // 1
        floatField(&Record::fBrightnessDeviation),       // 2
        boolField(&Record::bBrghtReAdustmentNeeded),     // 3
        intField(&Record::fTargetColorTemp),             // 4
        floatField(&Record::fResultColorTemp),           // 5
        floatField(&Record::fColorTempDeviation),        // 6
        boolField(&Record::bClrTmpReAdustmentNeeded),    // 7
        listField(&Record::fGray_CCT),                   // 8
        listField(&Record::fGray_Y),                     // 9
        textField(&Record::ucarrTargetColorSpace),       // 10
        textField(&Record::ucarrResultColorSpace),       // 11
        readPatches,                                     // 12
        floatField(&Record::fTargetGamma),               // 13
        floatField(&Record::fResultGamma),               // 14
        floatField(&Record::fGammaDeviation),            // 15
        boolField(&Record::bGammaReAdjustmentNeeded),    // 16
        floatField(&Record::fWhitePointX),               // 17
        floatField(&Record::fWhitePointY),               // 18
        primary(&ClrSpaceTraiangleCoords::RedX1),        // 19
        primary(&ClrSpaceTraiangleCoords::RedY1),
        primary(&ClrSpaceTraiangleCoords::GreenX2),
        primary(&ClrSpaceTraiangleCoords::GreenY2),
        primary(&ClrSpaceTraiangleCoords::BlueX3),
        primary(&ClrSpaceTraiangleCoords::BlueY3),       // 24
        floatField(&Record::fDeltaE),                    // 25
        floatField(&Record::fMaxDeltaE),
        floatField(&Record::fAvgDeltaE),
        floatField(&Record::fWPDeltaE),
        floatField(&Record::fMaxDeltaE2000),
        floatField(&Record::fAvgDeltaE2000),
        floatField(&Record::fWPDeltaE2000),
        floatField(&Record::fPrimariedReddEValue),
        floatField(&Record::fPrimariedReddE2000),
        floatField(&Record::fPrimariedGreendEValue),
        floatField(&Record::fPrimariedGreendE2000),
        floatField(&Record::fPrimariedBluedEValue),
        floatField(&Record::fPrimariedBluedE2000),       // 37
        doubleField(&Record::d_DICOM_Min_Brightness),    // 38
        doubleField(&Record::d_DICOM_Max_Brightness),    // 39
        dicomTable(&Record::d_DICOM_HTML_JND_Target),    // 40
        dicomTable(&Record::d_DICOM_HTML_Lumi_Measured),
        dicomTable(&Record::d_DICOM_HTML_JND_Measured),
        dicomTable(&Record::d_DICOM_HTML_K_Delta_Target),
        dicomTable(&Record::d_DICOM_HTML_K_Delta_Measured),
        dicomTable(&Record::b_DICOM_HTML_K_Delta_Result),  // 45
        hdrTables(&Record::HDR_PQ_Signal_Result),         // 46: signal before clipping
        hdrTables(&Record::HDR_PQ_Clipping_Result),       // 47
        [](const Value& value, Record& record) { return readHdrTable(value, record.HDR_HLG_Result); },  // 48
        widenedField(&Record::dAverageDeltaEITP),         // 49
    };
    return readers;
}

}  // namespace

std::optional<ValidationResultInfo> decodeValidationResult(const platform::Value::Array& array) {
    if (array.size() < kAlwaysRead) return std::nullopt;
    // A part is read only when the array holds all of it.
    std::size_t end = kAlwaysRead;
    // The limits grow, so the last one that fits wins. An array of 47 elements gives an end of 46,
    // and its incomplete HDR part is skipped; 50 or more give 50, the length of the reader table.
    for (const std::size_t partEnd : {kDicomEnd, kHdrEnd, kHdrEnd + 1}) {
        if (array.size() >= partEnd) end = partEnd;
    }

    const std::vector<Reader>& readers = elementReaders();
    // The record is value-initialised, so parts that are not read, and entries after a short patch
    // list, keep its defaults.
    auto record = std::make_unique<ValidationResultInfo>();
    for (std::size_t i = 0; i < end; ++i) {
        if (!readers[i](array[i], *record)) return std::nullopt;
    }
    return *record;
}

}  // namespace app::validation
