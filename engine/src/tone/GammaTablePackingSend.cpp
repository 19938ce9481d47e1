/*
 * Checks the detected scaler type and the table pointers before a send, then passes three packed
 * frames to a supplied writer and folds its failure codes into one.
 */
#include "tone/GammaTablePackingSend.h"

#include <algorithm>

#include "monitor/MonitorInterface.h"
#include "monitor/Registers.h"

namespace tintor::tone {

bool isScalerOneOf(std::initializer_list<std::int32_t> scalers) {
    return std::find(scalers.begin(), scalers.end(), m_stMonitorInterface.nScalerType) != scalers.end();
}

bool hasAllTables(const std::uint16_t* red, const std::uint16_t* green, const std::uint16_t* blue) {
    return red != nullptr && green != nullptr && blue != nullptr;
}

std::int32_t sendGammaFrames(GammaFrameWriter writer, std::array<GammaFrame, 3>& frames) {
    // Red's size stands for all three, so the frames must be equally long.
    const auto words = static_cast<std::uint32_t>(frames[0].size());
    const std::int32_t result = writer(frames[0].data(), frames[1].data(), frames[2].data(), words);
    return result == kMonitorOk ? kMonitorOk : kLutTransferFailed;
}

}  // namespace tintor::tone
