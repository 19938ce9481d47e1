#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "lab/description/LabDescription.h"
#include "lab/harness/RealWaitClock.h"
#include "platform/usb/UsbEventSource.h"
#include "tintor/DIRIEngWrapper.h"

class CPanelink;

namespace platform {
class ApplicationLock;
struct Notification;
}

namespace lab {

class LabUsbBus;
class VirtualInstrument;
class VirtualMonitor;

// Result codes the application answers the engine (besides the SDK's own codes).
inline constexpr int kApplicationSuccess = 0;
inline constexpr int kApplicationInitializationInProgress = 1;
inline constexpr int kApplicationCommandFailed = 6;
inline constexpr int kApplicationTransferFailed = 8;
inline constexpr int kApplicationNotInitialized = 9;
// What the lab's instrument answers for a failed reading.
inline constexpr int kInstrumentReadFailed = 41;

// One callback the engine made and what the application answered.
struct RecordedCall {
    std::string callback;
    int result = 0;
};

// A test application around the virtual lab, shaped like the main program's
// application manager: a monitor-control SDK on the virtual monitor, the
// virtual instrument, the device lock, and one callback per engine slot.
// Usage: LabApplication lab(description); lab.fillCallbacks(wrapper);
//        wrapper.InitializeEngWrapper(&lab);
// The description's time scale is set for the process when the application is made.
class LabApplication {
public:
    explicit LabApplication(const LabDescription& description);
    ~LabApplication();
    LabApplication(const LabApplication&) = delete;
    LabApplication& operator=(const LabApplication&) = delete;

    // Writes every callback field of the wrapper but pfnReserved1.
    void fillCallbacks(DIRIEngWrapper& wrapper);

    VirtualMonitor& monitor();
    // The same monitor, for an SDK back end of another application (installVirtualMonitor).
    std::shared_ptr<VirtualMonitor> sharedMonitor() const { return m_monitor; }
    VirtualInstrument& instrument();
    // The light on the instrument's spot now, without noise.
    Xyz currentEmission() const;
    CPanelink& panelink();
    // The lab's USB bus, empty until a program on the lab plugs in the
    // instruments its kits find and watches it (sharedUsbBus); a test plugs
    // further instruments in and unplugs them while the program runs.
    LabUsbBus& usbBus();
    std::shared_ptr<LabUsbBus> sharedUsbBus() const { return m_usbBus; }
    // The monitor's own USB control device (its USB control link): plugged
    // into the bus now; from then on the monitor answers its control link only
    // while that device is plugged in, so a test pulls the cable by unplugging
    // it from the bus. False, with no change, when the bus refuses the device
    // or a control device was attached already.
    bool attachMonitorControlDevice(platform::usb::UsbDevice device);
    // The device attached so; nothing before.
    std::optional<platform::usb::UsbDevice> monitorControlDevice() const;
    const LabDescription& description() const { return m_description; }
    // Every wait since the application was made, at its length on real hardware.
    const RealWaitClock& realWaits() const { return m_realWaits; }

    // Application state the callbacks depend on.
    void setSdkInitialized(bool isInitialized);  // connect or disconnect the SDK
    void setApplicationInitializationInProgress(bool isInProgress);
    void setUseUnverifiedOpcodes(bool useUnverified);
    bool isDeviceLockHeld() const;

    // What the engine reported.
    std::vector<int> statuses() const;
    std::vector<CalibrationResultInfo> calibrationResults() const;
    std::vector<ValidationResultInfo> validationResults() const;
    std::vector<RecordedCall> calls() const;
    int callCount(const std::string& callback) const;

    // The callbacks' work; the free functions of the table forward here.
    int showHostPatch(int red, int green, int blue);
    // A patch the program announced for its run screen to paint ("Color": four
    // levels 0 to 1); other notifications change nothing. True when shown.
    bool showAnnouncedPatch(const platform::Notification& notification);
    int sendPatternBlock(bool isTenBit, const void* block, int length, int width);
    int sendHdrBlock(bool isHlg, const void* block, int length, int width);
    int setRegister(std::int32_t opcode, unsigned short value);
    int getRegister(std::int32_t opcode, unsigned short& current, unsigned short& maximum);
    int getPeakBrightness(int pictureModeValue, unsigned short* peak, unsigned short* second);
    int setPeakBrightness(const void* block, int length, int width);
    int set1DLutRegister(const void* block, int length, int width);
    int setPictureMode(bool withTarget, const void* block, int length);
    int writeLutData(int variant, const void* data, int length, unsigned short width);
    int write3DLutData(bool singleChannel, const void* data, int length, unsigned short width);
    int writeRgbPattern(const void* data, int length, unsigned short width);
    int get1DLut(unsigned short start, unsigned short count, unsigned short pictureModeValue, unsigned char lutKind,
                 unsigned char channel, unsigned short* buffer, unsigned short& bytes);
    int get3DLut(unsigned short start, unsigned short count, unsigned short pictureModeValue, unsigned short kind,
                 unsigned short* buffer, unsigned short& bytes);
    int getToneMapping(unsigned short pictureModeValue, unsigned short tableKind, unsigned short clipPoint,
                       unsigned short* buffer, unsigned short& bytes);
    int getMatrix(unsigned short pictureModeValue, unsigned short* buffer, unsigned short& bytes);
    int getReferenceSensorReply(unsigned short start, unsigned short count, unsigned char* reply, int& length);
    int getSerialNumber(void* buffer, unsigned short& length);
    int getTargetPixel(unsigned short x, unsigned short y, unsigned short count, unsigned short* buffer,
                       unsigned long size);
    int measure(CalibratorOutputInformation* reading);
    int setMeasuringTime(float seconds);
    int calibrateCalibrator();
    int getModelId(unsigned char* buffer, int length);
    int initializeMonitorParameters(const MonitorParameters& parameters);
    int clearDeviceLock();
    int reinitializeCalibrator();
    void recordStatus(int code);
    void recordCalibrationResult(const CalibrationResultInfo& result);
    void recordValidationResult(const ValidationResultInfo& result);
    int record(const char* callback, int result);

private:
    bool isSdkInitialized() const;
    int sdkInitialize();

    const LabDescription m_description;
    std::shared_ptr<VirtualMonitor> m_monitor;
    std::unique_ptr<VirtualInstrument> m_instrument;
    std::unique_ptr<CPanelink> m_panelink;
    std::unique_ptr<platform::ApplicationLock> m_deviceLock;
    std::shared_ptr<LabUsbBus> m_usbBus;
    RealWaitClock m_realWaits;
    std::optional<platform::usb::UsbDevice> m_monitorControlDevice;

    mutable std::mutex m_mutex;
    bool m_bIsAppInitializationInProgress = false;
    bool m_bUseUnverifiedOpcodes = false;
    bool m_bIsCalibratorCalibrated = false;
    std::vector<int> m_statuses;
    std::vector<CalibrationResultInfo> m_calibrationResults;
    std::vector<ValidationResultInfo> m_validationResults;
    std::vector<RecordedCall> m_calls;
};

}  // namespace lab
