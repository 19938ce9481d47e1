#include "frame/RunGlobals.h"
#include "monitor/LutTransfer.h"
#include "monitor/MonitorInterface.h"
#include "monitor/Registers.h"
#include "tone/GammaTablePacking.h"
#include "tone/GammaTablePackingSend.h"

// MStar and Quarnet frames: 128 or 32 smoothed differences, or whole tables.
namespace tintor {
namespace {

using tone::GammaFrame;

constexpr std::uint16_t kDeltaHeaders[] = {68, 76, 84};
constexpr std::uint16_t kUncompressedHeaders[] = {4, 12, 20};
constexpr std::uint16_t kTop12Bit = 4095;
constexpr std::uint16_t kTop14Bit = 16383;
constexpr std::size_t kExpandedEntries = 1024;
constexpr std::size_t kMStarSamples = 128;
constexpr std::size_t kQuarnetSamples = 32;
constexpr std::uint16_t k3DLutHeaderFlag = 128;

using FrameMaker = GammaFrame (*)(const std::uint16_t* table, std::uint16_t top, std::uint16_t header);

std::int32_t packAndSend(std::uint16_t* red, std::uint16_t* green, std::uint16_t* blue, std::uint16_t top,
                         const std::uint16_t (&headers)[3], FrameMaker makeFrame, tone::GammaFrameWriter writer) {
    if (!tone::hasAllTables(red, green, blue)) return kLutTransferFailed;
    std::array<GammaFrame, 3> frames{makeFrame(red, top, headers[0]), makeFrame(green, top, headers[1]),
                                     makeFrame(blue, top, headers[2])};
    return tone::sendGammaFrames(writer, frames);
}

GammaFrame mstarDeltaFrame(const std::uint16_t* table, std::uint16_t top, std::uint16_t header) {
    const auto clamped = tone::clampGammaTable(table, top);
    const auto expanded = tone::expandGammaTable(clamped, kExpandedEntries);
    GammaFrame frame = tone::makeGammaFrame(header, tone::sampleDeltas(expanded, kMStarSamples));
    tone::smoothMStarDeltas(frame);
    frame.back() = tone::xorOfWords(std::span(frame).subspan(2, kMStarSamples));
    return frame;
}

GammaFrame mstarUncompressedFrame(const std::uint16_t* table, std::uint16_t top, std::uint16_t header) {
    const auto clamped = tone::clampGammaTable(table, top);
    return tone::makeGammaFrame(header, tone::expandGammaTable(clamped, kExpandedEntries));
}

GammaFrame thirtyTwoDeltaFrame(const std::uint16_t* table, std::uint16_t top, std::uint16_t header) {
    const auto clamped = tone::clampGammaTable(table, top);
    return tone::makeGammaFrame(header, tone::sampleDeltas(clamped, kQuarnetSamples));
}

GammaFrame wholeTableFrame(const std::uint16_t* table, std::uint16_t top, std::uint16_t header) {
    const auto clamped = tone::clampGammaTable(table, top);
    return tone::makeGammaFrame(header, clamped);
}

// Red header of the Quarnet table that the current HDR and 3D LUT options select.
std::uint16_t quarnetUncompressedRedHeader() {
    std::uint16_t header = 4;
    if (eCurrentHDROption == 1 || eCurrentHDROption == 3) header = 3;
    if (eCurrentHDROption == 2) header = 5;
    if (eCurrent3DLUToption == 3 || eCurrent3DLUToption == 4) header += k3DLutHeaderFlag;
    return header;
}

}  // namespace

extern "C" std::int32_t Kest_VEDU_WriteLUTData_MStar(std::uint16_t* red, std::uint16_t* green, std::uint16_t* blue) {
    if (!tone::isScalerOneOf({kScalerMStar})) return kLutTransferFailed;
    return packAndSend(red, green, blue, kTop12Bit, kDeltaHeaders, mstarDeltaFrame,
                       Kest_VEDU_Write_Gamma_LUT_MStar_USB);
}

extern "C" std::int32_t Kest_VEDU_WriteUnCompressedLUTData_MStar(std::uint16_t* red, std::uint16_t* green,
                                                                 std::uint16_t* blue) {
    if (!tone::isScalerOneOf({kScalerMStar, kScalerMStar20, kScalerMStar21})) return kLutTransferFailed;
    const std::uint16_t top = tone::isScalerOneOf({kScalerMStar21}) ? kTop14Bit : kTop12Bit;
    return packAndSend(red, green, blue, top, kUncompressedHeaders, mstarUncompressedFrame,
                       Kest_VEDU_Write_Gamma_UncompressedLUT_MStar_USB);
}

extern "C" std::int32_t Kest_VEDU_WriteLUTData_MStar_Quarnet(std::uint16_t* red, std::uint16_t* green,
                                                             std::uint16_t* blue) {
    if (!tone::isScalerOneOf({kScalerQuarnet})) return kLutTransferFailed;
    return packAndSend(red, green, blue, kTop14Bit, kDeltaHeaders, thirtyTwoDeltaFrame,
                       Kest_VEDU_Write_Gamma_LUT_MStar_USB_Quarnet);
}

extern "C" std::int32_t Kest_VEDU_WriteUnCompressedLUTData_MStar_Quarnet(std::uint16_t* red, std::uint16_t* green,
                                                                         std::uint16_t* blue) {
    if (!tone::isScalerOneOf({kScalerQuarnet})) return kLutTransferFailed;
    const std::uint16_t redHeader = quarnetUncompressedRedHeader();
    const std::uint16_t headers[3] = {redHeader, static_cast<std::uint16_t>(redHeader + 8),
                                      static_cast<std::uint16_t>(redHeader + 16)};
    return packAndSend(red, green, blue, kTop14Bit, headers, wholeTableFrame,
                       Kest_VEDU_Write_Gamma_UncompressedLUT_MStar_USB_Quarnet);
}

// Novatek frames: 32 differences, word by word on scaler 18, as bytes on 19.
extern "C" std::int32_t Kest_VEDU_WriteLUTData_Novatek(std::uint16_t* red, std::uint16_t* green,
                                                       std::uint16_t* blue) {
    constexpr std::uint16_t kTop10Bit = 1023;
    if (tone::isScalerOneOf({kScalerNovatek})) {
        return packAndSend(red, green, blue, kTop10Bit, kDeltaHeaders, thirtyTwoDeltaFrame,
                           Kest_VEDU_Write_Gamma_LUT_Novatek);
    }
    if (tone::isScalerOneOf({kScalerNovatekUSB})) {
        return packAndSend(red, green, blue, kTop10Bit, kDeltaHeaders, thirtyTwoDeltaFrame,
                           Kest_VEDU_Write_Gamma_LUT_Novatek_USB);
    }
    return kLutTransferFailed;
}

}  // namespace tintor
