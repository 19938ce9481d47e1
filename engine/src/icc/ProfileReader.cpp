#include "icc/ProfileReader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "color/ColorTemperature.h"
#include "icc/ChromaticAdaptation.h"
#include "icc/IccBytes.h"
#include "icc/IccNumbers.h"
#include "icc/ToneCurveGamma.h"
#include "platform/Logger.h"

namespace tintor {
namespace {

using icc::IccByteSource;
using icc::signatureValue;

constexpr std::int32_t kMalformedProfile = -1;
constexpr std::size_t kHeaderSize = 128;
constexpr std::size_t kDirectoryEntrySize = 12;

struct FoundTag {
    std::span<const std::uint8_t> bytes;
    std::uint32_t type = 0;
};

// Finds the first directory entry with the signature; `outside` when it points
// past the buffer or is too short for a type signature.
enum class Lookup { found, missing, outside };

Lookup findTag(const IccByteSource& source, std::uint32_t count, std::string_view signature, FoundTag& tag) {
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t entry = kHeaderSize + 4 + kDirectoryEntrySize * i;
        if (source.uint32At(entry) != signatureValue(signature)) continue;
        const auto bytes = source.bytesAt(*source.uint32At(entry + 4), *source.uint32At(entry + 8));
        if (!bytes || bytes->size() < 8) return Lookup::outside;
        tag.bytes = *bytes;
        tag.type = *IccByteSource(*bytes).uint32At(0);
        return Lookup::found;
    }
    return Lookup::missing;
}

std::optional<std::array<float, 3>> readXyz(const FoundTag& tag) {
    const IccByteSource data(tag.bytes);
    if (tag.type != signatureValue("XYZ ") || data.size() < 20) return std::nullopt;
    std::array<float, 3> xyz{};
    for (std::size_t i = 0; i < 3; ++i) xyz[i] = static_cast<float>(fixed2float(*data.int32At(8 + 4 * i), 4));
    return xyz;
}

// The exponent of an rTRC tag. A tag that is no complete "curv" leaves the
// default; a curve that no exponent describes answers nothing.
struct CurveExponent {
    bool isCurve = false;
    std::optional<float> exponent;
};

CurveExponent readCurveExponent(const FoundTag& tag) {
    const IccByteSource data(tag.bytes);
    const auto count = data.uint32At(8);
    if (tag.type != signatureValue("curv") || !count || data.size() < 12 + 2 * static_cast<std::size_t>(*count)) {
        return {false, std::nullopt};
    }
    if (*count == 0) return {true, 1.0F};
    if (*count == 1) return {true, static_cast<float>(fixed2float(*data.uint16At(12), 2))};
    std::vector<std::uint16_t> entries(*count);
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i] = *data.uint16At(12 + 2 * i);
    return {true, toneCurveExponent(entries)};
}

bool namesDicom(const FoundTag& tag) {
    const IccByteSource data(tag.bytes);
    if (tag.type == signatureValue("desc")) {
        const std::size_t available = data.size() > 12 ? data.size() - 12 : 0;
        const auto text = data.bytesAt(12, std::min<std::size_t>(data.uint32At(8).value_or(0), available));
        if (!text) return false;
        const std::string_view ascii(reinterpret_cast<const char*>(text->data()), text->size());
        return ascii.find("DICOM") != std::string_view::npos;
    }
    if (tag.type == signatureValue("mluc")) {
        for (std::size_t start = 53; start <= 57; ++start) {
            const auto letters = data.bytesAt(start, 9);
            if (letters && (*letters)[0] == 'D' && (*letters)[2] == 'I' && (*letters)[4] == 'C' &&
                (*letters)[6] == 'O' && (*letters)[8] == 'M') {
                return true;
            }
        }
    }
    return false;
}

std::optional<std::array<float, 9>> readSf32(const FoundTag& tag) {
    const IccByteSource data(tag.bytes);
    if (tag.type != signatureValue("sf32") || data.size() < 44) return std::nullopt;
    std::array<float, 9> matrix{};
    for (std::size_t i = 0; i < 9; ++i) matrix[i] = static_cast<float>(fixed2float(*data.int32At(8 + 4 * i), 4));
    return matrix;
}

// x, y of M × XYZ.
std::array<float, 2> chromaticity(const std::array<float, 9>& m, const std::array<float, 3>& xyz) {
    const float X = m[0] * xyz[0] + m[1] * xyz[1] + m[2] * xyz[2];
    const float Y = m[3] * xyz[0] + m[4] * xyz[1] + m[5] * xyz[2];
    const float Z = m[6] * xyz[0] + m[7] * xyz[1] + m[8] * xyz[2];
    return {X / (X + Y + Z), Y / (X + Y + Z)};
}

_SParsingResult defaults(const IccByteSource& source) {
    _SParsingResult result;
    result.usYear = *source.uint16At(24);
    result.usMonth = *source.uint16At(26);
    result.usDay = *source.uint16At(28);
    result.usHour = *source.uint16At(30);
    result.usMinute = *source.uint16At(32);
    result.usSecond = *source.uint16At(34);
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

bool isFinite(const _SParsingResult& r) {
    const float values[] = {r.fWhiteX, r.fWhiteY, r.fRedX,      r.fRedY,  r.fGreenX, r.fGreenY,
                            r.fBlueX,  r.fBlueY,  r.fLuminance, r.fGamma, r.fCCT};
    return std::all_of(std::begin(values), std::end(values), [](float v) { return std::isfinite(v); });
}

std::int32_t malformed(const char* why) {
    platform::log::plain("[ERROR] Kest_VEDU_ParseProfile(): %s", why);
    return kMalformedProfile;
}

}  // namespace

std::int32_t Kest_VEDU_ParseProfile(unsigned char* profile, _SParsingResult* result, std::int32_t length) {
    if (profile == nullptr || result == nullptr || length < 0) return malformed("no profile");
    const IccByteSource source(std::span<const std::uint8_t>(profile, static_cast<std::size_t>(length)));
    const auto count = source.uint32At(kHeaderSize);
    if (!count || *count > (source.size() - kHeaderSize - 4) / kDirectoryEntrySize) {
        return malformed("the tag directory does not fit the profile");
    }
    _SParsingResult parsed = defaults(source);

    constexpr std::string_view kWanted[] = {"wtpt", "rXYZ", "gXYZ", "bXYZ", "rTRC", "lumi", "chad", "desc"};
    std::array<std::optional<FoundTag>, std::size(kWanted)> tags;
    for (std::size_t i = 0; i < std::size(kWanted); ++i) {
        FoundTag tag;
        const Lookup lookup = findTag(source, *count, kWanted[i], tag);
        if (lookup == Lookup::outside) return malformed("a tag lies outside the profile");
        if (lookup == Lookup::found) tags[i] = tag;
    }
    const auto xyzOf = [&](std::size_t i) { return tags[i] ? readXyz(*tags[i]) : std::nullopt; };

    std::array<float, 9> adaptationInverse = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    if (const auto chad = tags[6] ? readSf32(*tags[6]) : std::nullopt) {
        const auto inverse = invertFloatMatrix(*chad);
        if (!inverse) return malformed("the chromatic adaptation matrix cannot be inverted");
        adaptationInverse = *inverse;
    }

    float* const targets[4][2] = {{&parsed.fWhiteX, &parsed.fWhiteY},
                                  {&parsed.fRedX, &parsed.fRedY},
                                  {&parsed.fGreenX, &parsed.fGreenY},
                                  {&parsed.fBlueX, &parsed.fBlueY}};
    for (std::size_t i = 0; i < 4; ++i) {
        if (const auto xyz = xyzOf(i)) {
            const auto xy = chromaticity(adaptationInverse, *xyz);
            *targets[i][0] = xy[0];
            *targets[i][1] = xy[1];
            if (i == 0) parsed.fCCT = static_cast<float>(Kest_VEDU_CalculateCT(xy[0], xy[1]));
        }
    }
    if (const auto luminance = xyzOf(5)) parsed.fLuminance = (*luminance)[1];
    if (tags[4]) {
        // A DICOM description outranks the fitted exponent, but only a profile with rTRC has a tone.
        if (tags[7] && namesDicom(*tags[7])) {
            parsed.fGamma = 3.0F;
        } else if (const CurveExponent curve = readCurveExponent(*tags[4]); curve.isCurve) {
            if (!curve.exponent) return malformed("no exponent describes the tone curve");
            parsed.fGamma = *curve.exponent;
        }
    }
    if (!isFinite(parsed)) return malformed("the profile's colours give values that are not finite");
    *result = parsed;
    return 0;
}

}  // namespace tintor
