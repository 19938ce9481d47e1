#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "lab/description/LabDescription.h"
#include "lab/monitor/CalibrationControlState.h"
#include "lab/monitor/ColorPipeline.h"
#include "lab/monitor/HdrRendering.h"
#include "lab/monitor/MonitorFaults.h"
#include "lab/monitor/PanelModel.h"
#include "lab/monitor/PatternBlocks.h"
#include "lab/monitor/PictureModeStore.h"
#include "lab/monitor/ReferenceSensorReply.h"
#include "lab/monitor/RegisterFile.h"
#include "lab/transfers/TransferDecoder.h"
#include "platform/panelink/PanelinkBackend.h"

namespace lab {

enum class MonitorAnswer { Ok, Refused, NoAnswer };

struct RegisterWriteRecord {
    std::uint64_t order = 0;  // position among all register writes and transfers
    std::uint8_t opcode = 0;
    std::uint16_t value = 0;
    MonitorAnswer answer = MonitorAnswer::Ok;
};

struct TransferRecord {
    std::uint64_t order = 0;
    platform::panelink::BlockTransfer transfer = platform::panelink::BlockTransfer::LutTable;
    std::vector<std::uint8_t> bytes;
    std::uint16_t selector = 0;
    int variant = 0;
    MonitorAnswer answer = MonitorAnswer::Ok;
};

// The colour the application has painted on the screen (0..255 per channel).
struct HostPatch {
    int red = 0;
    int green = 0;
    int blue = 0;
};

// A simulated monitor: registers, pattern generator, scaler processing and
// panel, built-in reference sensor, serial number and EDID. Thread-safe.
class VirtualMonitor {
public:
    // The placement code of the spot the built-in sensor looks at.
    static constexpr int kBuiltInSensorPosition = 2;

    explicit VirtualMonitor(const LabDescription& description);

    const LabDescription& description() const { return m_description; }

    // Monitor-control traffic.
    bool implementsRegister(std::uint8_t opcode) const;
    MonitorAnswer readRegister(std::uint8_t opcode, std::uint16_t& current, std::uint16_t& maximum);
    MonitorAnswer writeRegister(std::uint8_t opcode, std::uint16_t value);
    MonitorAnswer receiveBlock(platform::panelink::BlockTransfer transfer, std::span<const std::uint8_t> block,
                               std::uint16_t selector, int variant);
    MonitorAnswer readReferenceSensor(std::uint16_t start, std::uint16_t count, std::span<std::uint8_t> reply,
                                      std::size_t& length);
    MonitorAnswer readSerialNumber(std::span<std::uint8_t> buffer, std::size_t& length);
    MonitorAnswer readPeakBrightness(std::uint16_t pictureModeValue, std::uint16_t& peak, std::uint16_t& second);
    // 1D LUT (kind 3, channel 1..3), 3D LUT (triples), tone map (pairs),
    // matrix and pixel reads; fills `values` from its start.
    MonitorAnswer readTable(const platform::panelink::TableRequest& request, std::span<std::uint16_t> values,
                            std::size_t& valueCount);
    std::array<std::uint8_t, 128> edid() const;

    // Screen content.
    void setHostPatch(HostPatch patch);
    HostPatch hostPatch() const;
    std::optional<InternalPattern> internalPattern() const;
    void clearInternalPattern();
    // The light a sensor on placement spot `position` (1..6) receives now.
    Xyz emissionAt(int position) const;

    // Scaler processing stages (filled by later transfers, or by tests).
    ColorEngineSwitches colorEngineSwitches() const;
    void setProcessingStage(ColorPipeline::Stage stage, std::shared_ptr<const IProcessingStage> processing);

    // What the monitor's menu shows: the picture mode in use, what it keeps
    // for a picture mode, the calibration-control state.
    std::uint16_t activePictureMode() const;
    std::optional<PictureModeRecord> pictureMode(std::uint16_t pictureModeValue) const;
    CalibrationControlState calibrationControl() const;

    // Test access.
    MonitorFaults& faults() { return m_faults; }
    std::vector<RegisterWriteRecord> writeLog() const;
    std::vector<TransferRecord> transferLog() const;
    std::vector<SensorReading> sensorReadings() const;
    // Why the frame decoder refused transfers, oldest first.
    std::vector<std::string> transferFaults() const;
    void clearLogs();

private:
    MonitorAnswer applyBlock(platform::panelink::BlockTransfer transfer, std::span<const std::uint8_t> block,
                             std::uint16_t selector, int variant);
    MonitorAnswer applyPictureModeBlock(platform::panelink::BlockTransfer transfer,
                                        std::span<const std::uint8_t> block);
    void feedDecoder(platform::panelink::BlockTransfer transfer, std::vector<std::uint8_t> block,
                     std::uint16_t selector, int variant);
    void adoptDecodedTables();
    // The processing stages apply what the picture mode in use holds.
    void refreshStages();
    void applyRegisterSideEffects(std::uint8_t opcode, std::uint16_t value);
    MonitorAnswer readOneDLut(const platform::panelink::TableRequest& request, std::span<std::uint16_t> values,
                              std::size_t& valueCount) const;
    void showPattern(const InternalPattern& pattern);
    Xyz emissionAtLocked(int position) const;
    PanelControls controlsLocked() const;
    // The peak-brightness level word a picture mode is at (the description's start level until one is written).
    std::uint16_t peakLevelLocked(std::uint16_t pictureModeValue) const;
    // The panel drive shares of an HDR pattern, through the picture mode's HDR blocks.
    Rgb hdrDriveLocked(const InternalPattern& pattern) const;

    const LabDescription m_description;
    const PanelModel m_panel;
    MonitorFaults m_faults;

    mutable std::mutex m_mutex;
    RegisterFile m_registers;
    ColorPipeline m_pipeline;
    HostPatch m_hostPatch;
    std::optional<InternalPattern> m_internalPattern;
    std::vector<SensorReading> m_sensorReadings;
    CalibrationControlState m_control;
    PictureModeStore m_pictureModes;
    std::unique_ptr<transfers::TransferDecoder> m_decoder;
    // What was taken from the decoder already.
    std::vector<transfers::GammaTable> m_adoptedTables;
    std::size_t m_adoptedHdrBlocks = 0;
    std::uint32_t m_adopted3DLuts = 0;
    std::uint32_t m_adoptedMatrices = 0;
    std::vector<RegisterWriteRecord> m_writeLog;
    std::vector<TransferRecord> m_transferLog;
    std::uint64_t m_nextOrder = 1;
};

}  // namespace lab
