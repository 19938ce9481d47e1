// The virtual monitor's table reads: what it holds for a picture mode, and
// the values of a pixel.
#include <algorithm>
#include <cmath>

#include "lab/monitor/VirtualMonitor.h"
#include "lab/transfers/Lut3DDeltaWords.h"
#include "platform/panelink/PanelinkCodes.h"

namespace lab {

using platform::panelink::TableRead;
using platform::panelink::TableRequest;

namespace {

constexpr std::uint16_t kPictureModeLutKind = 3;
constexpr std::size_t kPixelValues = 6;
constexpr double kPixelTop = 1023.0;

// Copies `count` values from `first` on; refused past the source or the room.
MonitorAnswer copyValues(std::span<const std::uint16_t> source, std::size_t first, std::size_t count,
                         std::span<std::uint16_t> values, std::size_t& valueCount) {
    // Because the sum is formed in size_t, 16-bit arguments cannot wrap it past the check. A zero
    // count is refused too, and valueCount changes only on success.
    if (count == 0 || first + count > source.size() || count > values.size()) return MonitorAnswer::Refused;
    std::copy_n(source.begin() + static_cast<std::ptrdiff_t>(first), count, values.begin());
    valueCount = count;
    return MonitorAnswer::Ok;
}

// Clamping comes before rounding so the result fits ten bits: 1.2 gives 1023, and 0.5 gives 511.5,
// which rounds up to 512.
std::uint16_t pixelCode(double signal) {
    return static_cast<std::uint16_t>(std::lround(std::clamp(signal, 0.0, 1.0) * kPixelTop));
}

}  // namespace

MonitorAnswer VirtualMonitor::readTable(const TableRequest& request, std::span<std::uint16_t> values,
                                        std::size_t& valueCount) {
    if (!m_faults.isAnswering()) return MonitorAnswer::NoAnswer;
    if (m_faults.takeTransferFailure()) return MonitorAnswer::Refused;
    std::lock_guard lock(m_mutex);
    // The record may be null. The 3D LUT, tone mapping and matrix cases each check it, while the
    // pixel case works without one.
    const PictureModeRecord* record = m_pictureModes.find(request.pictureModeValue);
    switch (request.table) {
        case TableRead::OneDLut:
            return readOneDLut(request, values, valueCount);
        case TableRead::ThreeDLut:
            if (request.kind != 0 || record == nullptr || !record->lut3D) return MonitorAnswer::Refused;
            // Start and count are in nodes here and are checked before being turned into values,
            // three to a node: start 10 and count 2 copy values 30 to 35.
            if (std::size_t{request.start} + request.count > transfers::k3DLutNodes) return MonitorAnswer::Refused;
            return copyValues(*record->lut3D, std::size_t{request.start} * 3, std::size_t{request.count} * 3, values,
                              valueCount);
        case TableRead::ToneMapping: {
            // The pairs of the PQ block received last.
            if (record == nullptr) return MonitorAnswer::Refused;
            const auto pq = std::find_if(record->hdrBlocks.rbegin(), record->hdrBlocks.rend(),
                                         [](const auto& block) { return !block.toneMapping.empty(); });
            if (pq == record->hdrBlocks.rend()) return MonitorAnswer::Refused;
            // The pairs are flattened to source, target, source, target, the order in which the
            // caller receives them.
            std::vector<std::uint16_t> pairs;
            for (const auto& pair : pq->toneMapping) {
                pairs.push_back(pair.sourceNits);
                pairs.push_back(pair.targetNits);
            }
            // The room is rounded down to an even number so that no pair is cut in half: space for
            // 7 values yields 6. The requested count is not used, and room for fewer than 2 values
            // is refused.
            return copyValues(pairs, 0, std::min(pairs.size(), values.size() / 2 * 2), values, valueCount);
        }
        case TableRead::Matrix:
            if (record == nullptr || !record->matrix) return MonitorAnswer::Refused;
            // Copies as many words as fit, so a short buffer gets the first words and only an
            // empty one is refused.
            return copyValues(record->matrix->words, 0, std::min(record->matrix->words.size(), values.size()), values,
                              valueCount);
        case TableRead::TargetPixel: {
            // The screen is uniform: the signal as it arrives, then as the scaler sends it to the panel.
            // HDR patterns: the panel's drive shares.
            const bool isPatternShown = m_internalPattern.has_value();
            // The pattern counts as shown whatever its position, unlike in emissionAtLocked,
            // because this read names no place on the screen.
            const Rgb input = isPatternShown ? m_internalPattern->signal
                                             : Rgb{m_hostPatch.red / 255.0, m_hostPatch.green / 255.0,
                                                   m_hostPatch.blue / 255.0};
            const Rgb output = isPatternShown && m_internalPattern->kind != 0 ? hdrDriveLocked(*m_internalPattern)
                                                                              : m_pipeline.process(input);
            // Input comes first and output second, so a request for 3 values returns just the
            // signal as it arrived.
            const std::uint16_t pixel[kPixelValues] = {pixelCode(input.red),   pixelCode(input.green),
                                                       pixelCode(input.blue),  pixelCode(output.red),
                                                       pixelCode(output.green), pixelCode(output.blue)};
            // A count above 6 is cut to 6, but the caller's buffer must hold the resulting number
            // of values or the read is refused.
            return copyValues(pixel, 0, std::min<std::size_t>(request.count, kPixelValues), values, valueCount);
        }
    }
    // Reached only for a table value that has no case above.
    return MonitorAnswer::Refused;
}

// Kind 3, channel 1 (red) to 3 (blue), from the main gamma block's table.
MonitorAnswer VirtualMonitor::readOneDLut(const TableRequest& request, std::span<std::uint16_t> values,
                                          std::size_t& valueCount) const {
    // Checking the channel here keeps the index below within 0 to 2; channel 0 would otherwise
    // wrap round in the unsigned subtraction.
    if (request.kind != kPictureModeLutKind || request.channel < 1 || request.channel > 3) {
        return MonitorAnswer::Refused;
    }
    // The scaler type decides which gamma block is the main one, so the same request can read a
    // different block on another scaler.
    const auto table =
        m_pictureModes.gammaTable(request.pictureModeValue, mainGammaBlock(m_description.scalerType));
    if (!table) return MonitorAnswer::Refused;
    // Start and count are not checked before this point; copyValues refuses a range that runs past
    // the channel's end.
    return copyValues(table->channels[request.channel - 1u], request.start, request.count, values, valueCount);
}

}  // namespace lab
