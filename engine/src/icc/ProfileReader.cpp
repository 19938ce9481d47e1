/*
 * Reads white, primaries, luminance, gamma and date from an ICC profile into a parsing result.
 * Kest_VEDU_ParseProfile gets the tag directory, starts from default values, lets the small typed
 * readers extract the wanted tags, and undoes the chromatic adaptation before computing
 * chromaticities. A missing tag or one of another type keeps its default, while a tag whose fields
 * do not fit refuses the whole profile. The result is collected in a local record and reaches the
 * caller only after the last check, so a refused profile leaves the caller's record as it was.
 */
#include "icc/ProfileReader.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "color/ColorTemperature.h"
#include "icc/ChromaticAdaptation.h"
#include "icc/IccBytes.h"
#include "icc/IccNumbers.h"
#include "icc/IccTagDirectory.h"
#include "icc/ToneCurveGamma.h"
#include "platform/Logger.h"

namespace tintor {
namespace {

using icc::IccByteSource;
using icc::IccTag;
using icc::signatureValue;

constexpr std::size_t kTypeHeadSize = 8;  // type signature and reserved bytes

// What a wanted tag gives: its value, nothing for a tag of another type (the
// default stays), or a fault when the type's fields do not fit the tag.
template <class T>
struct TagValue {
    std::optional<T> value;
    std::string_view fault;
};

// Dereferences without a check; Kest_VEDU_ParseProfile refuses tags under 8 bytes before a reader
// sees them.
std::uint32_t typeOf(const IccTag& tag) { return *IccByteSource(tag.bytes).uint32At(0); }

// The N s15Fixed16 values from byte 8 of a tag of the type.
template <std::size_t N>
TagValue<std::array<float, N>> readFixedValues(const IccTag& tag, std::string_view type, std::string_view tooShort) {
    const IccByteSource data(tag.bytes);
    if (typeOf(tag) != signatureValue(type)) return {};
    // Three values need 20 bytes and nine need 44; past this check the reads in the loop stay
    // inside the tag.
    if (data.size() < kTypeHeadSize + 4 * N) return {std::nullopt, tooShort};
    std::array<float, N> values{};
    for (std::size_t i = 0; i < N; ++i) {
        // The stored integer counts 1/65536 steps: 63190 stands for about 0.9642.
        values[i] = static_cast<float>(fixed2float(*data.int32At(kTypeHeadSize + 4 * i), 4));
    }
    return {values, {}};
}

TagValue<std::array<float, 3>> readXyz(const IccTag& tag) {
    return readFixedValues<3>(tag, "XYZ ", "an XYZ tag is too short");
}

TagValue<std::array<float, 9>> readSf32(const IccTag& tag) {
    return readFixedValues<9>(tag, "sf32", "the chromatic adaptation tag is too short");
}

// The exponent of a "curv"; an empty exponent when no exponent describes the curve.
TagValue<std::optional<float>> readCurveExponent(const IccTag& tag) {
    const IccByteSource data(tag.bytes);
    if (typeOf(tag) != signatureValue("curv")) return {};
    const auto count = data.uint32At(8);
    // A tag too short to hold the count is refused before the subtraction, which therefore cannot
    // wrap below zero. The doubling is done in size_t, not in the count's 32 bits.
    if (!count || data.size() - 12 < 2 * static_cast<std::size_t>(*count)) {
        return {std::nullopt, "the tone curve is longer than its tag"};
    }
    // In a "curv", no entries mean the identity curve and a single entry is the exponent itself in
    // 8.8 fixed point: 563 / 256 is about 2.2. Two or more are samples, to which an exponent has
    // to be fitted.
    if (*count == 0) return {1.0F, {}};
    if (*count == 1) return {static_cast<float>(fixed2float(*data.uint16At(12), 2)), {}};
    std::vector<std::uint16_t> entries(*count);
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i] = *data.uint16At(12 + 2 * i);
    // The inner optional may be empty here. That is not a fault of the tag, so the decision is
    // left to the parser, which may not need the curve.
    return {toneCurveExponent(entries), {}};
}

// Whether the description names DICOM: the ASCII text of a "desc", or the
// letters D, I, C, O, M at every other byte from bytes 53 to 57 of an "mluc".
TagValue<bool> namesDicom(const IccTag& tag) {
    const IccByteSource data(tag.bytes);
    if (typeOf(tag) == signatureValue("desc")) {
        const auto count = data.uint32At(8);
        // The text starts at byte 12, after type, reserved bytes and count, so only the bytes
        // behind that can hold it.
        if (!count || *count > data.size() - 12) return {std::nullopt, "the description is longer than its tag"};
        const auto text = *data.bytesAt(12, *count);
        // Stops at the first NUL, so padding or text behind the terminator is not searched;
        // without a NUL the whole count is taken.
        const std::string_view ascii(reinterpret_cast<const char*>(text.data()),
                                     static_cast<std::size_t>(std::find(text.begin(), text.end(), 0) - text.begin()));
        return {ascii.find("DICOM") != std::string_view::npos, {}};
    }
    if (typeOf(tag) == signatureValue("mluc")) {
        // Nine bytes span five UTF-16 letters, and the bytes between the letters are not compared.
        // With the string at offset 28, byte 53 is the low byte of its 13th code unit. A window
        // that runs past the tag gives no letters and is skipped.
        for (std::size_t start = 53; start <= 57; ++start) {
            const auto letters = data.bytesAt(start, 9);
            if (letters && (*letters)[0] == 'D' && (*letters)[2] == 'I' && (*letters)[4] == 'C' &&
                (*letters)[6] == 'O' && (*letters)[8] == 'M') {
                return {true, {}};
            }
        }
        return {false, {}};
    }
    return {};
}

// x, y of M × XYZ.
std::array<float, 2> chromaticity(const std::array<float, 9>& m, const std::array<float, 3>& xyz) {
    // The matrix is stored row by row. An XYZ of zeros leads to 0 / 0, a NaN that
    // isFiniteParsingResult refuses later.
    const float X = m[0] * xyz[0] + m[1] * xyz[1] + m[2] * xyz[2];
    const float Y = m[3] * xyz[0] + m[4] * xyz[1] + m[5] * xyz[2];
    const float Z = m[6] * xyz[0] + m[7] * xyz[1] + m[8] * xyz[2];
    return {X / (X + Y + Z), Y / (X + Y + Z)};
}

// Bytes 24 to 35 of the header hold the creation date as six 16-bit numbers; they are read without
// a check, so the directory must have been accepted first. The other values stand in for absent
// tags. White and colour temperature belong together, and a readable wtpt replaces both.
_SParsingResult defaults(const IccByteSource& header) {
    _SParsingResult result;
    result.usYear = *header.uint16At(24);
    result.usMonth = *header.uint16At(26);
    result.usDay = *header.uint16At(28);
    result.usHour = *header.uint16At(30);
    result.usMinute = *header.uint16At(32);
    result.usSecond = *header.uint16At(34);
    result.fWhiteX = 0.31271F;
    result.fWhiteY = 0.32902F;
    result.fRedX = 0.64845F;
    result.fRedY = 0.33085F;
    result.fGreenX = 0.32120F;
    result.fGreenY = 0.59784F;
    result.fBlueX = 0.15589F;
    result.fBlueY = 0.06604F;
    result.fLuminance = 200.0F;
    result.fGamma = 2.2F;
    result.fCCT = 6504.0F;
    return result;
}

bool isFiniteParsingResult(const _SParsingResult& r) {
    const float values[] = {r.fWhiteX, r.fWhiteY, r.fRedX,      r.fRedY,  r.fGreenX, r.fGreenY,
                            r.fBlueX,  r.fBlueY,  r.fLuminance, r.fGamma, r.fCCT};
    return std::all_of(std::begin(values), std::end(values), [](float v) { return std::isfinite(v); });
}

bool isChromaticity(float value) { return value >= 0.0F && value <= 1.0F; }

bool hasChromaticities(const _SParsingResult& r) {
    const float values[] = {r.fWhiteX, r.fWhiteY, r.fRedX, r.fRedY, r.fGreenX, r.fGreenY, r.fBlueX, r.fBlueY};
    return std::all_of(std::begin(values), std::end(values), isChromaticity);
}

// A date and time of the calendar: February 30 and 24:00 are none.
bool isCalendarDate(const _SParsingResult& r) {
    // Comes before the chrono types because their month and day are only specified up to 255; a
    // larger number might turn into a valid one.
    if (r.usMonth < 1 || r.usMonth > 12 || r.usDay < 1 || r.usDay > 31) return false;
    const std::chrono::year_month_day date{std::chrono::year{r.usYear}, std::chrono::month{r.usMonth},
                                           std::chrono::day{r.usDay}};
    // ok() knows month lengths and leap years: February 29 passes in 2024 and fails in 2023. A
    // leap second, 60, is refused.
    return date.ok() && r.usHour < 24 && r.usMinute < 60 && r.usSecond < 60;
}

std::int32_t malformed(std::string_view why) {
    // The precision argument is needed because a string_view need not end in a NUL.
    platform::log::plain("[ERROR] Kest_VEDU_ParseProfile(): %.*s", static_cast<int>(why.size()), why.data());
    return kMalformedProfile;
}

// The wanted tags, in the order they are examined.
enum Wanted : std::size_t { wtpt, rXYZ, gXYZ, bXYZ, rTRC, lumi, chad, desc, wantedCount };
// Must follow the order of Wanted, whose values index this table, `tags` and `xyz`.
constexpr std::string_view kWanted[wantedCount] = {"wtpt", "rXYZ", "gXYZ", "bXYZ", "rTRC", "lumi", "chad", "desc"};

}  // namespace

std::int32_t Kest_VEDU_ParseProfile(const unsigned char* profile, _SParsingResult* result, std::int32_t length) {
    // The sign is checked before the cast below, where -1 would become a huge size.
    if (profile == nullptr || result == nullptr || length < 0) return malformed("no profile");
    std::string_view fault;
    const auto directory =
        icc::readTagDirectory(std::span<const std::uint8_t>(profile, static_cast<std::size_t>(length)), fault);
    if (!directory) return malformed(fault);
    _SParsingResult parsed = defaults(IccByteSource(directory->profile));

    std::array<std::optional<IccTag>, wantedCount> tags;
    for (std::size_t i = 0; i < wantedCount; ++i) {
        tags[i] = directory->find(signatureValue(kWanted[i]));
        // Guarantees the type signature and reserved bytes that the readers take for granted.
        if (tags[i] && tags[i]->bytes.size() < kTypeHeadSize) return malformed("a tag is shorter than its type");
    }
    // Sized for all wanted tags so that the same enum indexes it; the slots of tags that are not
    // XYZ stay empty.
    std::array<TagValue<std::array<float, 3>>, wantedCount> xyz;
    for (const Wanted i : {wtpt, rXYZ, gXYZ, bXYZ, lumi}) {
        if (tags[i]) xyz[i] = readXyz(*tags[i]);
        if (!xyz[i].fault.empty()) return malformed(xyz[i].fault);
    }
    const auto adaptation = tags[chad] ? readSf32(*tags[chad]) : TagValue<std::array<float, 9>>{};
    const auto curve = tags[rTRC] ? readCurveExponent(*tags[rTRC]) : TagValue<std::optional<float>>{};
    const auto dicom = tags[desc] ? namesDicom(*tags[desc]) : TagValue<bool>{};
    for (const std::string_view tagFault : {adaptation.fault, curve.fault, dicom.fault}) {
        if (!tagFault.empty()) return malformed(tagFault);
    }

    // The identity leaves colours as stored when no adaptation tag can be read. Otherwise the
    // tag's matrix took the original white to D50, and its inverse brings white and primaries
    // back.
    std::array<float, 9> adaptationInverse = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    if (adaptation.value) {
        const auto inverse = invertFloatMatrix(*adaptation.value);
        if (!inverse) return malformed("the chromatic adaptation matrix cannot be inverted");
        adaptationInverse = *inverse;
    }
    // Indexed by Wanted, so the rows must stay in the order of its first four values, wtpt to
    // bXYZ.
    float* const targets[4][2] = {{&parsed.fWhiteX, &parsed.fWhiteY},
                                  {&parsed.fRedX, &parsed.fRedY},
                                  {&parsed.fGreenX, &parsed.fGreenY},
                                  {&parsed.fBlueX, &parsed.fBlueY}};
    for (const Wanted i : {wtpt, rXYZ, gXYZ, bXYZ}) {
        if (!xyz[i].value) continue;
        const auto xy = chromaticity(adaptationInverse, *xyz[i].value);
        *targets[i][0] = xy[0];
        *targets[i][1] = xy[1];
        // Uses the white after the adaptation is undone; the stored one would give the temperature
        // of the adapted white.
        if (i == wtpt) parsed.fCCT = static_cast<float>(Kest_VEDU_CalculateCT(xy[0], xy[1]));
    }
    // Only the middle component, Y, carries the luminance.
    if (xyz[lumi].value) parsed.fLuminance = (*xyz[lumi].value)[1];
    // A DICOM description outranks the curve, but only a profile with rTRC has a tone.
    if (tags[rTRC] && dicom.value.value_or(false)) {
        // Taking this branch also accepts a profile whose curve has no fitting exponent, since the
        // test below is not reached.
        parsed.fGamma = 3.0F;
    } else if (curve.value) {
        // The outer optional says that a curve was read, the inner one that an exponent was found
        // for it.
        if (!*curve.value) return malformed("no exponent describes the tone curve");
        parsed.fGamma = **curve.value;
    }
    // Has to precede the sign checks: a NaN compares false with `< 0` and `<= 0` and would pass
    // them.
    if (!isFiniteParsingResult(parsed)) return malformed("the profile's colours give values that are not finite");
    if (!hasChromaticities(parsed)) return malformed("a chromaticity lies outside 0 to 1");
    if (parsed.fLuminance < 0.0F) return malformed("the luminance is negative");
    // A target takes the exponent and the colour temperature: neither can be 0 or below.
    if (parsed.fGamma <= 0.0F) return malformed("the tone curve's exponent is not above 0");
    if (parsed.fCCT <= 0.0F) return malformed("the white has no colour temperature above 0");
    if (!isCalendarDate(parsed)) return malformed("the header's date is no date of the calendar");
    *result = parsed;
    return 0;
}

extern "C" std::int32_t Kest_VEDU_ProfileParser(const unsigned char*, std::uint32_t) { return 0; }

}  // namespace tintor
