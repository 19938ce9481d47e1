/*
 * Simulates a monitor that takes register writes and block transfers, and computes the light its
 * panel would emit as a result. Writes go to the transfer decoder first and then to the register
 * file; finished tables are stored with the picture mode in use and become stages of the colour
 * pipeline. Emission starts from the internal pattern or the host patch and combines it with the
 * panel controls held in the registers. Injected faults are consulted before a request touches
 * this state, and m_mutex guards the state, with the Locked helpers relying on a caller that
 * already holds it.
 */
#include "lab/monitor/VirtualMonitor.h"

#include <algorithm>

#include "CalibrationControlValues.h"
#include "lab/monitor/EdidBlock.h"
#include "platform/panelink/PanelinkCodes.h"

namespace lab {

using platform::panelink::BlockTransfer;

namespace {

// Readings the built-in sensor keeps; the oldest go first.
constexpr std::size_t kLargestSensorLog = 256;

// Calibration control 3 (control mode off) or 8 (cancel), once carried out,
// and OSD state 3 (validation stop) end the internal pattern; OSD state 2
// (validation start) starts a new series of built-in sensor readings.
constexpr std::uint16_t kValidationStart = 2;
constexpr std::uint16_t kValidationStop = 3;
constexpr std::uint16_t kReset3DLut = 10;
// Bit 12 of the panel information: the matrix type (signed matrix words).
constexpr std::uint16_t kSignedMatrixBit = 0x1000;

// Codes outside 0 to 255 are clamped, so -5 gives 0.0 and 300 gives 1.0.
double signalOfCode(int code) { return std::clamp(code, 0, 255) / 255.0; }

}  // namespace

// The decoder must know from the start whether matrix words are signed, so the bit is taken from
// the panel information here: 0x1000 set means signed.
VirtualMonitor::VirtualMonitor(const LabDescription& description)
    : m_description(description),
      m_panel(description.panel),
      m_registers(description),
      m_pictureModes(description.scalerType),
      m_decoder(std::make_unique<transfers::TransferDecoder>(
          description.scalerType,
          transfers::MonitorFormats{(description.panelInformation & kSignedMatrixBit) != 0, true})) {}

bool VirtualMonitor::implementsRegister(std::uint8_t opcode) const {
    std::lock_guard lock(m_mutex);
    return m_registers.has(opcode);
}

MonitorAnswer VirtualMonitor::readRegister(std::uint8_t opcode, std::uint16_t& current, std::uint16_t& maximum) {
    // The order matters: a monitor that does not answer returns before takeReadFailure is asked,
    // so the scripted read failure is not consulted.
    if (!m_faults.isAnswering()) return MonitorAnswer::NoAnswer;
    if (m_faults.takeReadFailure(opcode)) return MonitorAnswer::NoAnswer;
    std::lock_guard lock(m_mutex);
    // The register file decides whether the opcode exists and supplies the maximum. The decoder
    // and the calibration control below replace only the current value.
    const auto value = m_registers.read(opcode);
    if (!value) return MonitorAnswer::Refused;
    current = value->current;
    maximum = value->maximum;
    // The transfer registers answer the transfer's status once one has begun.
    if (const auto status = m_decoder->readRegister(opcode)) current = *status;
    // The register file holds the last value written, while the control reports its own state,
    // which can differ when a command was not carried out.
    if (opcode == eOpcodeCalibrationControl) current = m_control.readBack();
    return MonitorAnswer::Ok;
}

// Logs every attempt with its answer, including refused and unanswered ones, so the log shows what
// the host sent and not just what took effect.
MonitorAnswer VirtualMonitor::writeRegister(std::uint8_t opcode, std::uint16_t value) {
    MonitorAnswer answer = MonitorAnswer::Ok;
    if (!m_faults.isAnswering()) answer = MonitorAnswer::NoAnswer;
    else if (m_faults.takeWriteRefusal(opcode)) answer = MonitorAnswer::Refused;
    std::lock_guard lock(m_mutex);
    if (answer == MonitorAnswer::Ok) {
        // The decoder sees each write first. One it takes never reaches the register file, and it
        // may have completed a table, so the tables are adopted at once.
        if (m_decoder->writeRegister(opcode, value)) {
            adoptDecodedTables();
        } else {
            answer = m_registers.write(opcode, value) ? MonitorAnswer::Ok : MonitorAnswer::Refused;
            if (answer == MonitorAnswer::Ok) applyRegisterSideEffects(opcode, value);
        }
    }
    // The order number is shared with the transfer log, so register writes and blocks can be put
    // back into one sequence.
    m_writeLog.push_back({m_nextOrder++, opcode, value, answer});
    return answer;
}

// Runs after the register file has stored the value and with the lock held. refreshStages reads
// the picture mode from the register file, so calling this before the write would rebuild the
// stages of the previous mode.
void VirtualMonitor::applyRegisterSideEffects(std::uint8_t opcode, std::uint16_t value) {
    switch (opcode) {
        case eOpcodeColorEngineSwitch:
            m_pipeline.applySwitch(value);
            // The reset changes the stored picture mode record, so the stages must be rebuilt
            // before the pipeline shows it.
            if (value == kReset3DLut) {
                m_pictureModes.reset3DLut(m_registers.current(eOpcodePictureMode));
                refreshStages();
            }
            break;
        case eOpcodeCalibrationControl: {
            // The control is applied first because the engine state and the read-back below are
            // its results.
            m_control.apply(value, m_faults);
            m_pipeline.setEngineOn(m_control.isColorEngineOn());
            // A command that was not carried out reads back as another value, and then the
            // internal pattern must stay on screen.
            const bool isCarriedOut = m_control.readBack() == value;
            if (isCarriedOut && (value == kControlModeOff || value == kCancel)) m_internalPattern.reset();
            break;
        }
        case eOpcodePictureMode:
            refreshStages();
            break;
        case eOpcodeOsdState:
            if (value == kValidationStop) m_internalPattern.reset();
            if (value == kValidationStart) m_sensorReadings.clear();
            break;
        default:
            break;
    }
}

MonitorAnswer VirtualMonitor::receiveBlock(BlockTransfer transfer, std::span<const std::uint8_t> block,
                                           std::uint16_t selector, int variant) {
    MonitorAnswer answer = MonitorAnswer::Ok;
    // When the monitor does not answer, neither transfer fault is consulted; a transfer failure
    // likewise keeps takeTransferRefusal from being asked.
    if (!m_faults.isAnswering()) answer = MonitorAnswer::NoAnswer;
    else if (m_faults.takeTransferFailure() || m_faults.takeTransferRefusal(transfer)) answer = MonitorAnswer::Refused;
    std::lock_guard lock(m_mutex);
    if (answer == MonitorAnswer::Ok) answer = applyBlock(transfer, block, selector, variant);
    // The bytes are copied because the span belongs to the caller. Corruption is injected into a
    // separate copy on the way to the decoder, so the log keeps the block as it arrived.
    m_transferLog.push_back(
        {m_nextOrder++, transfer, std::vector<std::uint8_t>(block.begin(), block.end()), selector, variant, answer});
    return answer;
}

// Called from applyBlock with the lock held. The pattern must be stored before the emission is
// computed, or the reading would pair the new codes with the light of the old screen.
void VirtualMonitor::showPattern(const InternalPattern& pattern) {
    m_internalPattern = pattern;
    // At 256 readings the first is dropped before the new one is added, so the indices that
    // readReferenceSensor uses move down by one.
    if (m_sensorReadings.size() >= kLargestSensorLog) m_sensorReadings.erase(m_sensorReadings.begin());
    m_sensorReadings.push_back({pattern.codes, emissionAtLocked(kBuiltInSensorPosition)});
}

MonitorAnswer VirtualMonitor::readReferenceSensor(std::uint16_t start, std::uint16_t count,
                                                  std::span<std::uint8_t> reply, std::size_t& length) {
    if (!m_faults.isAnswering()) return MonitorAnswer::NoAnswer;
    if (m_faults.takeTransferFailure()) return MonitorAnswer::Refused;
    std::lock_guard lock(m_mutex);
    // A range is served whole or refused: with 5 readings, start 3 and count 2 succeeds, while
    // count 3 is refused. This check also keeps the span below within the vector.
    if (count == 0 || std::size_t{start} + count > m_sensorReadings.size()) return MonitorAnswer::Refused;
    const std::span<const SensorReading> readings(m_sensorReadings.data() + start, count);
    const std::size_t written = encodeSensorReply(readings, start, reply);
    if (written == 0) return MonitorAnswer::Refused;
    length = written;
    return MonitorAnswer::Ok;
}

// Takes no lock, since apart from the faults it reads only the description. The serial number is
// copied without a terminator, so callers must use length; a buffer that is too small is refused
// and length is left alone.
MonitorAnswer VirtualMonitor::readSerialNumber(std::span<std::uint8_t> buffer, std::size_t& length) {
    if (!m_faults.isAnswering()) return MonitorAnswer::NoAnswer;
    if (m_faults.takeTransferFailure()) return MonitorAnswer::Refused;
    const std::string& serial = m_description.serialNumber;
    if (buffer.size() < serial.size()) return MonitorAnswer::Refused;
    std::copy(serial.begin(), serial.end(), buffer.begin());
    length = serial.size();
    return MonitorAnswer::Ok;
}

MonitorAnswer VirtualMonitor::readPeakBrightness(std::uint16_t pictureModeValue, std::uint16_t& peak,
                                                 std::uint16_t& second) {
    if (!m_faults.isAnswering()) return MonitorAnswer::NoAnswer;
    if (m_faults.takeTransferFailure()) return MonitorAnswer::Refused;
    std::lock_guard lock(m_mutex);
    const auto panelPeak = static_cast<std::uint16_t>(m_description.panel.peakLuminance);
    // The first value depends on the picture mode, with the panel's start level for an unknown
    // one; the second is the panel's peak luminance whatever the mode.
    peak = peakLevelLocked(pictureModeValue);
    second = panelPeak;
    return MonitorAnswer::Ok;
}

std::array<std::uint8_t, 128> VirtualMonitor::edid() const { return buildEdid(m_description); }

void VirtualMonitor::setHostPatch(HostPatch patch) {
    std::lock_guard lock(m_mutex);
    m_hostPatch = patch;
}

HostPatch VirtualMonitor::hostPatch() const {
    std::lock_guard lock(m_mutex);
    return m_hostPatch;
}

std::optional<InternalPattern> VirtualMonitor::internalPattern() const {
    std::lock_guard lock(m_mutex);
    return m_internalPattern;
}

void VirtualMonitor::clearInternalPattern() {
    std::lock_guard lock(m_mutex);
    m_internalPattern.reset();
}

Xyz VirtualMonitor::emissionAt(int position) const {
    std::lock_guard lock(m_mutex);
    return emissionAtLocked(position);
}

// A pattern at position 0 is seen from everywhere, one at another position only there; elsewhere
// the host patch shows. With a pattern at position 2, a reading at 1 measures the host patch.
Xyz VirtualMonitor::emissionAtLocked(int position) const {
    const bool isPatternSeen =
        m_internalPattern && (m_internalPattern->position == 0 || m_internalPattern->position == position);
    const PanelControls controls = controlsLocked();
    // Patterns of a kind other than 0 are turned into drive shares for the panel and bypass the
    // colour pipeline, so its stages do not affect them.
    if (isPatternSeen && m_internalPattern->kind != 0) {
        return m_panel.emitLinear(hdrDriveLocked(*m_internalPattern), controls);
    }
    const Rgb signal = isPatternSeen ? m_internalPattern->signal
                                     : Rgb{signalOfCode(m_hostPatch.red), signalOfCode(m_hostPatch.green),
                                           signalOfCode(m_hostPatch.blue)};
    return m_panel.emit(m_pipeline.process(signal), controls);
}

PanelControls VirtualMonitor::controlsLocked() const {
    PanelControls controls;
    controls.brightnessLevel = m_registers.current(eOpcodeBrightness);
    controls.gains = {static_cast<double>(m_registers.current(eOpcodeRedGain)),
                      static_cast<double>(m_registers.current(eOpcodeGreenGain)),
                      static_cast<double>(m_registers.current(eOpcodeBlueGain))};
    const PanelDescription& panel = m_description.panel;
    if (!panel.peakLevelLuminances.empty()) {
        // Only the low byte of the peak level selects the luminance, and too high an index takes
        // the last entry: 0x0103 means index 3, or 2 in a table of three.
        const std::size_t level = peakLevelLocked(m_registers.current(eOpcodePictureMode)) & 0xFFu;
        const double white = panel.peakLevelLuminances[std::min(level, panel.peakLevelLuminances.size() - 1)];
        // The share is measured above black: with black 0, peak 400 and white 200 it is 0.5.
        // Without a table, peakShare keeps its default.
        controls.peakShare = (white - panel.blackLuminance) / (panel.peakLuminance - panel.blackLuminance);
    }
    return controls;
}

// The start level also serves a mode that has a record but has received no peak level yet.
std::uint16_t VirtualMonitor::peakLevelLocked(std::uint16_t pictureModeValue) const {
    const PictureModeRecord* record = m_pictureModes.find(pictureModeValue);
    return record && record->peakBrightness ? *record->peakBrightness : m_description.panel.startPeakLevel;
}

// Peak and black are the panel's own at the present brightness and gains.
Rgb VirtualMonitor::hdrDriveLocked(const InternalPattern& pattern) const {
    const PanelLightRange range = m_panel.lightRange(controlsLocked());
    const PictureModeRecord* record = m_pictureModes.find(m_registers.current(eOpcodePictureMode));
    const transfers::HdrBlock* block =
        record != nullptr ? findHdrBlock(record->hdrBlocks, pattern) : nullptr;
    return hdrDriveShares(hdrPatternLight(pattern, block, range), range);
}

ColorEngineSwitches VirtualMonitor::colorEngineSwitches() const {
    std::lock_guard lock(m_mutex);
    return m_pipeline.switches();
}

// refreshStages sets both gamma blocks, the matrix and the 3D LUT itself, so a stage placed in one
// of those slots lasts only until the next refresh.
void VirtualMonitor::setProcessingStage(ColorPipeline::Stage stage,
                                        std::shared_ptr<const IProcessingStage> processing) {
    std::lock_guard lock(m_mutex);
    m_pipeline.setStage(stage, std::move(processing));
}

std::vector<RegisterWriteRecord> VirtualMonitor::writeLog() const {
    std::lock_guard lock(m_mutex);
    return m_writeLog;
}

std::vector<TransferRecord> VirtualMonitor::transferLog() const {
    std::lock_guard lock(m_mutex);
    return m_transferLog;
}

std::vector<SensorReading> VirtualMonitor::sensorReadings() const {
    std::lock_guard lock(m_mutex);
    return m_sensorReadings;
}

std::vector<std::string> VirtualMonitor::transferFaults() const {
    std::lock_guard lock(m_mutex);
    return m_decoder->faults();
}

std::uint16_t VirtualMonitor::activePictureMode() const {
    std::lock_guard lock(m_mutex);
    return m_registers.current(eOpcodePictureMode);
}

// Returns a copy because the pointer from find leads into state that may change once the lock is
// released.
std::optional<PictureModeRecord> VirtualMonitor::pictureMode(std::uint16_t pictureModeValue) const {
    std::lock_guard lock(m_mutex);
    const PictureModeRecord* record = m_pictureModes.find(pictureModeValue);
    if (record == nullptr) return std::nullopt;
    return *record;
}

CalibrationControlState VirtualMonitor::calibrationControl() const {
    std::lock_guard lock(m_mutex);
    return m_control;
}

// Only the two logs are emptied. The order counter runs on, so later entries still sort after
// those a caller copied earlier, and the sensor readings stay.
void VirtualMonitor::clearLogs() {
    std::lock_guard lock(m_mutex);
    m_writeLog.clear();
    m_transferLog.clear();
}

}  // namespace lab
