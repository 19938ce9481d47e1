#include <cmath>

#include "color/GammaCode.h"
#include "monitor/LutTransfer.h"
#include "monitor/MonitorInterface.h"
#include "monitor/Registers.h"
#include "platform/Logger.h"
#include "platform/NumericConversion.h"
#include "tone/GammaTablePacking.h"
#include "tone/GammaTablePackingPcmTable.h"
#include "tone/GammaTablePackingSend.h"

// Realtek frames: the word-by-word table, the post LUT (OCG and PCM modes) and
// the pre LUT.
namespace tintor {
namespace {

using tone::GammaFrame;

constexpr std::uint16_t kWordFrameHeaders[] = {12, 20, 36};
constexpr std::uint16_t kPostHeaders[] = {4, 12, 20};
constexpr std::uint16_t kDicomPostHeaders[] = {36, 44, 52};
constexpr std::uint16_t kPreHeaders[] = {1, 9, 17};
constexpr std::uint16_t kWordFrameEnd = 1023;
constexpr std::size_t kPostEntries = 1025;
constexpr std::size_t kPreSamples = 129;

enum class PreBlend { TowardReference, TowardTable };

std::int32_t sendThree(const std::uint16_t (&headers)[3], const std::array<std::vector<std::uint16_t>, 3>& data,
                       tone::GammaFrameWriter writer) {
    std::array<GammaFrame, 3> frames{tone::makeGammaFrame(headers[0], data[0]),
                                     tone::makeGammaFrame(headers[1], data[1]),
                                     tone::makeGammaFrame(headers[2], data[2])};
    return tone::sendGammaFrames(writer, frames);
}

std::int32_t reportPacking(const char* table, std::int32_t result) {
    platform::log::plain("=========== Send %s Gamma LUT %s ===========", table,
                         result == kMonitorOk ? "Completed" : "Failed");
    return result;
}

std::vector<std::uint16_t> wordFrameData(const std::uint16_t* table) {
    std::vector<std::uint16_t> data(table, table + tone::kGammaTableEntries);
    data.push_back(kWordFrameEnd);
    return data;
}

double referencePreSample(std::size_t k, std::uint32_t gammaCode) {
    const double exponent = gammaCode / 10.0 + 0.1;
    return std::floor(std::pow(static_cast<double>(k) / 128.0, exponent) * 65535.0 + 0.5);
}

std::vector<std::uint16_t> preSamples(const std::uint16_t* table, std::uint32_t gammaCode, bool blend,
                                      PreBlend direction) {
    std::vector<std::uint16_t> samples(kPreSamples);
    for (std::size_t k = 0; k < kPreSamples; ++k) {
        const double sample = k + 1 < kPreSamples ? table[2 * k] : table[tone::kGammaTableEntries - 1];
        if (!blend) {
            samples[k] = static_cast<std::uint16_t>(sample);
            continue;
        }
        const double reference = referencePreSample(k, gammaCode);
        const double blended = direction == PreBlend::TowardReference
                                   ? sample + std::floor(0.8 * (reference - sample))
                                   : std::floor(0.8 * sample + 0.2 * reference);
        samples[k] = platform::truncateClamped<std::uint16_t>(blended).value_or(0);
    }
    return samples;
}

std::int32_t sendPreFrames(const std::array<std::vector<std::uint16_t>, 3>& samples) {
    platform::log::plain("=========== Star to send Pre Gamma LUT ===========");
    return reportPacking("Pre", sendThree(kPreHeaders, samples, Kest_VEDU_Write_Pre_Gamma_UncompressedLUT_Realtek_USB));
}

std::int32_t packPre(std::uint16_t* red, std::uint16_t* green, std::uint16_t* blue, std::uint32_t gammaCode,
                     bool blend, PreBlend direction) {
    if (!tone::isScalerOneOf({kScalerRealtek}) || !tone::hasAllTables(red, green, blue)) return kLutTransferFailed;
    return sendPreFrames({preSamples(red, gammaCode, blend, direction), preSamples(green, gammaCode, blend, direction),
                          preSamples(blue, gammaCode, blend, direction)});
}

std::vector<std::uint16_t> defaultPcmPostWords() {
    const auto& table = tone::defaultPcmPostTable();
    std::vector<std::uint16_t> words(table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        words[i] = platform::roundClamped<std::uint16_t>(table[i]).value_or(0);
    }
    return words;
}

}  // namespace

extern "C" std::int32_t Kest_VEDU_WriteLUTData_RealTek(std::uint16_t* red, std::uint16_t* green,
                                                       std::uint16_t* blue) {
    if (!tone::hasAllTables(red, green, blue)) return kLutTransferFailed;
    return sendThree(kWordFrameHeaders, {wordFrameData(red), wordFrameData(green), wordFrameData(blue)},
                     Kest_VEDU_Write_Gamma_LUT_RealTek);
}

extern "C" std::int32_t Kest_VEDU_WriteUnCompressedPostLUTData_OCGMode_Realtek(std::uint16_t* red,
                                                                               std::uint16_t* green,
                                                                               std::uint16_t* blue,
                                                                               std::uint32_t gammaCode) {
    if (!tone::isScalerOneOf({kScalerRealtek}) || !tone::hasAllTables(red, green, blue)) return kLutTransferFailed;
    const auto expand = [](const std::uint16_t* table) {
        return tone::expandGammaTable(tone::GammaTable(table, tone::kGammaTableEntries), kPostEntries);
    };
    platform::log::plain("=========== Star to send Post Gamma LUT ===========");
    const auto& headers = gammaCode == kGammaCodeDicom ? kDicomPostHeaders : kPostHeaders;
    return reportPacking("Post", sendThree(headers, {expand(red), expand(green), expand(blue)},
                                           Kest_VEDU_Write_Post_Gamma_UncompressedLUT_OCGMode_Realtek_USB));
}

extern "C" std::int32_t Kest_VEDU_WriteCalculatedDefaultPostLUTData_PCMMode_Realtek() {
    if (!tone::isScalerOneOf({kScalerRealtek})) return kLutTransferFailed;
    const std::vector<std::uint16_t> words = defaultPcmPostWords();
    platform::log::plain("=========== Star to send Post Gamma LUT ===========");
    return reportPacking("Post", sendThree(kPostHeaders, {words, words, words},
                                           Kest_VEDU_Write_Post_Gamma_UncompressedLUT_PCMMode_Realtek_USB));
}

extern "C" std::int32_t Kest_VEDU_WriteUnCompressedPostLUTData_PCMMode_Realtek(std::uint16_t* red,
                                                                               std::uint16_t* green,
                                                                               std::uint16_t* blue) {
    if (!tone::isScalerOneOf({kScalerRealtek}) || !tone::hasAllTables(red, green, blue)) return kLutTransferFailed;
    const auto pcm = [](const std::uint16_t* table) {
        return tone::blendedPcmPostTable(tone::GammaTable(table, tone::kGammaTableEntries));
    };
    platform::log::plain("=========== Star to send Post Gamma LUT ===========");
    return reportPacking("Post", sendThree(kPostHeaders, {pcm(red), pcm(green), pcm(blue)},
                                           Kest_VEDU_Write_Post_Gamma_UncompressedLUT_PCMMode_Realtek_USB));
}

extern "C" std::int32_t Kest_VEDU_WriteUnCompressedPreLUTData_Realtek(std::uint16_t* red, std::uint16_t* green,
                                                                      std::uint16_t* blue, std::uint32_t gammaCode,
                                                                      bool blend) {
    return packPre(red, green, blue, gammaCode, blend, PreBlend::TowardReference);
}

extern "C" std::int32_t Kest_VEDU_WriteUnCompressedPreLUTData_forColorSpaceConversion_Realtek(
    std::uint16_t* red, std::uint16_t* green, std::uint16_t* blue, std::uint32_t gammaCode, bool blend) {
    return packPre(red, green, blue, gammaCode, blend, PreBlend::TowardTable);
}

extern "C" std::int32_t Kest_VEDU_WriteUnCompressedZeroPreLUTData_Realtek(std::uint16_t*, std::uint16_t*,
                                                                          std::uint16_t*) {
    if (!tone::isScalerOneOf({kScalerRealtek})) return kLutTransferFailed;
    const std::vector<std::uint16_t> zeros(kPreSamples, 0);
    return sendPreFrames({zeros, zeros, zeros});
}

}  // namespace tintor
