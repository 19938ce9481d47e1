/*
 * Holds the rules that tell which gamma frames each scaler type takes. gammaFrameFormats builds
 * the list of formats for a type, and the two lookups search that list: first by header alone,
 * then by header and length together. HDR headers and the block route are decided by separate
 * functions, not by the list. A scaler type without a case gets an empty list, so no header
 * matches for it.
 */
#include "GammaFrameFormats.h"

#include <algorithm>

namespace lab::transfers {
namespace {

using Family = GammaFrameFamily;

// Three frames whose headers are red + 8 x channel.
void addChannels(std::vector<GammaFrameFormat>& formats, Family family, std::uint16_t redHeader,
                 std::uint16_t lengthWord, DataTransport transport) {
    // A red header of 68 gives headers 68, 76 and 84. All three formats carry 68 as table header,
    // which is what joins the channels into one table later.
    for (int channel = 0; channel < 3; ++channel) {
        formats.push_back({family, static_cast<std::uint16_t>(redHeader + 8 * channel), channel, lengthWord, redHeader,
                           transport, false});
    }
}

void addRealtek(std::vector<GammaFrameFormat>& formats) {
    // These headers are not evenly spaced, so addChannels cannot build them. They also overlap
    // with the block formats below: header 20 occurs with lengths 257, 1025 and 1091, and only the
    // length word tells them apart.
    const std::uint16_t wordHeaders[] = {12, 20, 36};
    for (int channel = 0; channel < 3; ++channel) {
        formats.push_back(
            {Family::RealtekWords, wordHeaders[channel], channel, 257, 12, DataTransport::RegisterWords, false});
    }
    addChannels(formats, Family::RealtekPostOcg, 4, 1025, DataTransport::WordBlock);
    addChannels(formats, Family::RealtekPostOcg, 36, 1025, DataTransport::WordBlock);
    addChannels(formats, Family::RealtekPostPcm, 4, 1091, DataTransport::WordBlock);
    // One frame serves all three channels, so its channel 0 is only a placeholder. The appended
    // word makes it 130 data words for a length word of 129.
    formats.push_back({Family::RealtekPre, 25, 0, 129, 25, DataTransport::WordBlock, true});
}

void addQuarnet(std::vector<GammaFrameFormat>& formats) {
    addChannels(formats, Family::QuarnetDeltas, 68, 32, DataTransport::WordBlock);
    // Each red header also gets a second set 128 higher: 3 gives 3, 11, 19 and 131, 139, 147.
    // These are separate tables, because the table header differs too.
    for (const std::uint16_t redHeader : {std::uint16_t{3}, std::uint16_t{4}, std::uint16_t{5}}) {
        addChannels(formats, Family::QuarnetUncompressed, redHeader, 256, DataTransport::WordBlock);
        addChannels(formats, Family::QuarnetUncompressed, static_cast<std::uint16_t>(redHeader + 128), 256,
                    DataTransport::WordBlock);
    }
}

}  // namespace

std::vector<GammaFrameFormat> gammaFrameFormats(std::int32_t scalerType) {
    std::vector<GammaFrameFormat> formats;
    switch (scalerType) {
    case 5:
        addChannels(formats, Family::MStarDeltas, 68, 128, DataTransport::WordBlock);
        addChannels(formats, Family::MStarUncompressed, 4, 1024, DataTransport::WordBlock);
        break;
    case 6:
        addQuarnet(formats);
        break;
    case 9:
        addRealtek(formats);
        break;
    // Types 18 and 19 share headers and length and differ only in how the data travels: single
    // register words or one block of bytes.
    case 18:
        addChannels(formats, Family::NovatekDeltas, 68, 32, DataTransport::RegisterWords);
        break;
    case 19:
        addChannels(formats, Family::NovatekDeltas, 68, 32, DataTransport::ByteBlock);
        break;
    case 20:
    case 21:
        addChannels(formats, Family::MStarUncompressed, 4, 1024, DataTransport::WordBlock);
        break;
    default:
        break;
    }
    return formats;
}

// Lets a receiver judge the header before the length word has arrived; a match may still stand for
// several formats.
bool isGammaFrameHeader(std::int32_t scalerType, std::uint16_t header) {
    const auto formats = gammaFrameFormats(scalerType);
    return std::any_of(formats.begin(), formats.end(),
                       [header](const GammaFrameFormat& format) { return format.header == header; });
}

std::optional<GammaFrameFormat> findGammaFrameFormat(std::int32_t scalerType, std::uint16_t header,
                                                     std::uint16_t lengthWord) {
    // The format is returned as a copy because the list lives only for this call. Within a scaler
    // type no two entries share both header and length, so the first match is the only one.
    for (const GammaFrameFormat& format : gammaFrameFormats(scalerType)) {
        if (format.header == header && format.lengthWord == lengthWord) return format;
    }
    return std::nullopt;
}

GammaBlockRoute gammaBlockRoute(std::int32_t scalerType) {
    const bool usesRealtekRoute = scalerType == 9 || scalerType == 6 || scalerType == 20 || scalerType == 21;
    return usesRealtekRoute ? GammaBlockRoute::RealtekQuarnet : GammaBlockRoute::Normal;
}

bool isHdrHeader(std::int32_t scalerType, std::uint16_t header) {
    return (scalerType == 6 || scalerType == 21) && (header == 6 || header == 14 || header == 22);
}

}  // namespace lab::transfers
