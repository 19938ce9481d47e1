// The virtual monitor's block transfers: patterns, picture-mode blocks, and
// the LUT, 3D LUT and HDR data that go through the frame decoder.
#include <algorithm>
#include <cstring>

#include "lab/monitor/BlockFields.h"
#include "lab/monitor/Lut3DStage.h"
#include "lab/monitor/MatrixStage.h"
#include "lab/monitor/VirtualMonitor.h"
#include "platform/panelink/PanelinkCodes.h"

namespace lab {

using platform::panelink::BlockTransfer;

namespace {

constexpr std::size_t kPeakBrightnessBlockBytes = 6;
constexpr std::uint16_t kWordWidth = 2;
constexpr int kRealtekQuarnetVariant = 1;

// 16-bit blocks arrive in host order.
std::vector<std::uint16_t> wordsOf(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint16_t> words(bytes.size() / 2);
    if (!words.empty()) std::memcpy(words.data(), bytes.data(), words.size() * 2);
    return words;
}

bool hasAllChannels(const transfers::GammaTable& table) {
    return std::none_of(table.channels.begin(), table.channels.end(),
                        [](const auto& channel) { return channel.empty(); });
}

}  // namespace

MonitorAnswer VirtualMonitor::applyBlock(BlockTransfer transfer, std::span<const std::uint8_t> block,
                                         std::uint16_t selector, int variant) {
    switch (transfer) {
        case BlockTransfer::EightBitPattern:
        case BlockTransfer::TenBitPattern: {
            if (!m_description.hasInternalPatterns) return MonitorAnswer::Refused;
            const auto pattern = transfer == BlockTransfer::EightBitPattern ? decodeEightBitPattern(block)
                                                                            : decodeTenBitPattern(block);
            if (!pattern) return MonitorAnswer::Refused;
            showPattern(*pattern);
            return MonitorAnswer::Ok;
        }
        case BlockTransfer::PictureModePeakBrightness: {
            if (block.size() != kPeakBrightnessBlockBytes) return MonitorAnswer::Refused;
            m_pictureModes.record(bigEndianWordAt(block, 0)).peakBrightness = bigEndianWordAt(block, 2);
            return MonitorAnswer::Ok;
        }
        case BlockTransfer::OneDLutRegister:
            if (!m_pictureModes.receiveLutRegisterBlock(m_registers.current(eOpcodePictureMode), block))
                return MonitorAnswer::Refused;
            refreshStages();
            return MonitorAnswer::Ok;
        case BlockTransfer::PictureMode:
        case BlockTransfer::PictureModeWithoutTarget:
            return applyPictureModeBlock(transfer, block);
        case BlockTransfer::LutTable:
        case BlockTransfer::ThreeDLutData:
        case BlockTransfer::PqPanelInformation:
        case BlockTransfer::HlgPanelInformation:
            // A block that does not fit the transfer is taken; the transfer's
            // status then reads as an error.
            feedDecoder(transfer, std::vector<std::uint8_t>(block.begin(), block.end()), selector, variant);
            return MonitorAnswer::Ok;
        default:
            return MonitorAnswer::Ok;
    }
}

// A calibration target (39 bytes) comes with SetPictureMode, a validation
// target (7 bytes) without; either selects its picture mode.
MonitorAnswer VirtualMonitor::applyPictureModeBlock(BlockTransfer transfer, std::span<const std::uint8_t> block) {
    const auto target = decodeTargetInformation(block);
    if (!target) return MonitorAnswer::Refused;
    const bool isCalibrationBlock = block.size() == kCalibrationTargetBytes;
    if (isCalibrationBlock != (transfer == BlockTransfer::PictureMode)) return MonitorAnswer::Refused;
    if (!m_registers.write(eOpcodePictureMode, target->pictureMode)) return MonitorAnswer::Refused;
    m_pictureModes.record(target->pictureMode).target = *target;
    refreshStages();
    return MonitorAnswer::Ok;
}

void VirtualMonitor::feedDecoder(BlockTransfer transfer, std::vector<std::uint8_t> block, std::uint16_t selector,
                                 int variant) {
    if (!block.empty() && m_faults.takeBlockCorruption()) block[block.size() / 2] ^= 1;
    const bool isWordBlock = selector == kWordWidth;
    switch (transfer) {
        case BlockTransfer::LutTable: {
            const auto route = variant == kRealtekQuarnetVariant ? transfers::GammaBlockRoute::RealtekQuarnet
                                                                 : transfers::GammaBlockRoute::Normal;
            if (isWordBlock) {
                m_decoder->receiveGammaBlock(route, std::span<const std::uint16_t>(wordsOf(block)));
            } else {
                m_decoder->receiveGammaBlock(route, std::span<const std::uint8_t>(block));
            }
            break;
        }
        case BlockTransfer::ThreeDLutData:
            m_decoder->receive3DLutBlock(wordsOf(block));
            break;
        case BlockTransfer::PqPanelInformation:
            m_decoder->receiveHdrBlock(transfers::HdrRoute::Pq, block);
            break;
        case BlockTransfer::HlgPanelInformation:
            m_decoder->receiveHdrBlock(transfers::HdrRoute::Hlg, block);
            break;
        default:
            return;
    }
    adoptDecodedTables();
}

// A table the decoder received a frame of since it was last taken goes to the
// picture mode in use, once all three channels are there; a table received
// again with the same values too (it replaces what the 1D-LUT register block
// changed). Tables without a new frame stay where they went. So do the 3D LUTs
// and colour matrices, each one taken once.
void VirtualMonitor::adoptDecodedTables() {
    const std::uint16_t pictureMode = m_registers.current(eOpcodePictureMode);
    bool hasNewTable = false;
    for (const transfers::GammaTable& table : m_decoder->gammaTables().tables()) {
        if (!hasAllChannels(table)) continue;
        const auto adopted = std::find_if(m_adoptedTables.begin(), m_adoptedTables.end(), [&](const auto& seen) {
            return seen.family == table.family && seen.tableHeader == table.tableHeader;
        });
        if (adopted != m_adoptedTables.end() && adopted->framesReceived == table.framesReceived) continue;
        if (adopted == m_adoptedTables.end()) {
            m_adoptedTables.push_back(table);
        } else {
            *adopted = table;
        }
        m_pictureModes.storeGammaTable(pictureMode, table);
        hasNewTable = true;
    }
    const auto& hdrBlocks = m_decoder->hdrBlocks();
    for (; m_adoptedHdrBlocks < hdrBlocks.size(); ++m_adoptedHdrBlocks) {
        m_pictureModes.storeHdrBlock(pictureMode, hdrBlocks[m_adoptedHdrBlocks]);
    }
    if (m_decoder->lut3DsTaken() != m_adopted3DLuts && m_decoder->lut3D()) {
        m_adopted3DLuts = m_decoder->lut3DsTaken();
        m_pictureModes.record(pictureMode).lut3D = *m_decoder->lut3D();
        hasNewTable = true;
    }
    if (m_decoder->colorMatricesTaken() != m_adoptedMatrices && m_decoder->colorMatrix()) {
        m_adoptedMatrices = m_decoder->colorMatricesTaken();
        m_pictureModes.record(pictureMode).matrix = *m_decoder->colorMatrix();
        hasNewTable = true;
    }
    if (hasNewTable) refreshStages();
}

// The gamma blocks, the matrix and the 3D LUT apply what the picture mode in
// use holds; nothing held is the identity.
void VirtualMonitor::refreshStages() {
    const PictureModeRecord* record = m_pictureModes.find(m_registers.current(eOpcodePictureMode));
    const auto stageOf = [&](GammaBlock block) -> std::shared_ptr<const IProcessingStage> {
        if (record == nullptr || !record->gammaTables[gammaSlot(block)]) return nullptr;
        return makeGammaStage(*record->gammaTables[gammaSlot(block)], m_description.scalerType);
    };
    m_pipeline.setStage(ColorPipeline::Stage::GammaBlockA, stageOf(GammaBlock::A));
    m_pipeline.setStage(ColorPipeline::Stage::GammaBlockC, stageOf(GammaBlock::C));

    std::shared_ptr<const IProcessingStage> matrix;
    if (record != nullptr && record->matrix) {
        matrix = makeMatrixStage(record->matrix->coefficients, m_description.panel.toneResponse,
                                 [this](Rgb signal) { return m_pipeline.processFollowingGammaBlocks(signal); });
    }
    m_pipeline.setStage(ColorPipeline::Stage::Matrix, std::move(matrix));

    std::shared_ptr<const IProcessingStage> lut3D;
    if (record != nullptr && record->lut3D) {
        // The decoder took only tables that decode.
        if (auto decoded = transfers::decode3DLutDeltas(*record->lut3D); decoded.outputs) {
            lut3D = make3DLutStage(std::move(*decoded.outputs));
        }
    }
    m_pipeline.setStage(ColorPipeline::Stage::ThreeDLut, std::move(lut3D));
}

}  // namespace lab
