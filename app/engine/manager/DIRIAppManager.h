#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "manager/MonitorIdRemap.h"
#include "metrova/CalibratorRecords.h"
#include "metrova/CalibratorTypes.h"
#include "metrova/IColorimeterDeviceManager.h"
#include "platform/ApplicationLock.h"
#include "platform/NotificationCenter.h"
#include "platform/panelink/Panelink.h"
#include "tintor/DIRIEngWrapper.h"
#include "tristim/ITristim.h"

namespace platform::qt {
class NamedSemaphoreAnnouncer;
}

namespace lumivane::manager {

class IRunReports;

// Stands between the engine facade and the libraries: the monitor connection
// through the monitor-control SDK, the engine wrapper and its callback table,
// the instrument manager and the CIE handler. Every engine callback lands in a
// member of this class (the free functions of the table only forward).
class DIRIAppManager {
public:
    // Posts a notification to the other programs (and this one's observers).
    using DistributedPoster = std::function<void(const platform::Notification&)>;

    explicit DIRIAppManager(MonitorIdRemap remap = {});
    virtual ~DIRIAppManager();
    DIRIAppManager(const DIRIAppManager&) = delete;
    DIRIAppManager& operator=(const DIRIAppManager&) = delete;

    // Connection.
    int InitializeMCCAppManager(const char16_t* processName, std::uint32_t displayId, const std::uint32_t* opcodes,
                                int opcodeCount, bool useUnverifiedOpcodes, bool reserved);
    int UnInitializeMCCAppManager(const char16_t* processName, std::uint32_t displayId);
    int ReinitializeDDCCISDK(const char16_t* processName, std::uint32_t displayId, const std::uint32_t* opcodes,
                             int opcodeCount, bool useUnverifiedOpcodes);
    int Initialize_Tintor();
    void UpdateAppInitProgressFlag(bool isInProgress);
    void setCurrentMonitorModelName(std::string name);
    std::string currentMonitorModelName() const;
    int InitTristim(T_E_CIETYPE type);

    // Identity.
    int GetMonitorID();
    int GetMonitorIDExtended();
    bool IsUSBMonitorLinkAlive(std::uint32_t displayId);

    // Where distributed notifications and run reports go (set before connecting).
    void setDistributedPoster(DistributedPoster poster);
    void setRunReports(IRunReports* reports);
    // The instrument the facade selected (type 0 and mode 28 when none).
    void recordActiveCalibrator(eCalibratorType type, CalibratorMesurementMode mode);
    // Announces the start and the stop of a calibration to outside observers.
    void announceCalibrationStart();
    void announceCalibrationStop();

    bool isInitialized() const { return m_bIsInitialized.load(); }
    bool isDDCCIMonitor() const { return m_bIsDDCCIMonitor.load(); }
    DIRIEngWrapper* engineWrapper() const { return m_pEngWrapper; }
    IColorimeterDeviceManager* deviceManager() const { return m_pDeviceManager; }
    bool isApplicationLockHeld() const { return m_objAppLock.isHeld(); }

    // Engine callbacks: patches and measurement.
    int MCCEngPanelFreqCheck(int red, int green, int blue);
    int MCCEngCheckCalibrator(int red, int green, int blue);
    int MCCEngDisplayPatch(int red, int green, int blue, bool testProfile);
    int MCCEngValidationCheckCalibrator(int red, int green, int blue);
    int MCCEngDisplayValidationPatch(int red, int green, int blue);
    int MCCEngDrawAnyPatch(int red, int green, int blue, int alpha, int unused);
    int MCCEngMeasureDisplayPatch(CalibratorOutputInformation* reading);
    int MCCEngMeasurePanelFreq();
    int MCCEngCalibrateCalibrator();
    int MCCCalibrationMeasurementTime(float seconds);
    int MCCEngInitializeMonitorParams(const MonitorParameters& parameters);
    int MCCEngGetModelID(unsigned char* buffer, int length);
    int MCCEngClearRWMutex();
    int MCCEngReInitKestCalibrator();
    int MCCEngUnInitKestCalibrator();
    int OnMCCEngError(T_ERROR_MCC code);
    int MCCCalibrationComplete();
    int MCCValidationComplete();
    int MCCDisplayCalibrationResult(const CalibrationResultInfo& result);
    int MCCDisplayValidationResult(const ValidationResultInfo& result);

    // Engine callbacks: monitor transfers and the DDC/CI pair.
    int WriteTable(const void* data, int length, int selector);
    int WriteTableRealTek(const void* data, int length, int selector);
    int Write3DLUTTable(const void* data, int length, int selector);
    int Write3DLUTSingleChannelData(const void* data, int length, int selector);
    int DrawRGBPattern(const void* data, int length, int selector);
    int MCCEngDisplayPatchFor8BitRGB(const void* data, int length, int selector);
    int MCCEngDisplayPatchFor10BitRGB(const void* data, int length, int selector);
    int MCCEngSendDataForHDRPQ(const void* data, int length, int selector);
    int MCCEngSendDataForHDRHLG(const void* data, int length, int selector);
    int SetPeakBrightnessForPictureMode(const void* data, int length, int selector);
    int Set1DLUTRegister(const void* data, int length, int selector);
    int MCCEngSetPictureModeForCalibration(const void* data, int length);
    int MCCEngSetPictureModeForValidation(const void* data, int length);
    int GetPeakBrightnessForPictureMode(int pictureMode, unsigned short* current, unsigned short* maximum);
    int Get1DLUT(unsigned short start, unsigned short count, unsigned short pictureMode, unsigned char kind,
                 unsigned char channel, unsigned short* buffer, unsigned short& bytes);
    int Get3DLUT(unsigned short start, unsigned short count, unsigned short pictureMode, unsigned short kind,
                 unsigned short* buffer, unsigned short& bytes);
    int GetToneMapping(unsigned short pictureMode, unsigned short kind, unsigned short clipPoint,
                       unsigned short* buffer, unsigned short& bytes);
    int GetMatrix(unsigned short pictureMode, unsigned short* buffer, unsigned short& bytes);
    int GetXYZ(unsigned short start, unsigned short count, unsigned char* reply, int& length);
    int GetSerialNumber(void* buffer, unsigned short& length);
    int GetRGBValueOfTargetPixel(unsigned short x, unsigned short y, unsigned short count, unsigned short* buffer,
                                 unsigned long size);
    int MCCEngSetOpcodeVal(std::int32_t opcode, std::int32_t value);
    int MCCEngGetOpcodeVal(std::int32_t opcode, unsigned short& current, unsigned short& maximum);

private:
    using BlockSend = int (CPanelink::*)(const void*, std::uint64_t, std::uint16_t, int);

    void postPatch(const char* name, float red, float green, float blue, float alpha,
                   const platform::UserInfo& extra = {});
    // One block to the SDK: the guard, one call, the log line, the answer.
    int sendBlock(BlockSend send, const void* data, std::int64_t length, int selector, int variant,
                  int failureCode, const char* logText);
    void releaseLibraries();
    IRunReports* runReports() const;
    bool obtainDeviceManager();

    CPanelink m_objPanelink;
    DIRIEngWrapper* m_pEngWrapper = nullptr;
    IColorimeterDeviceManager* m_pDeviceManager = nullptr;
    ITristim* m_pTristim = nullptr;
    T_E_CIETYPE m_eCIEType{};
    const MonitorIdRemap m_monitorIdRemap;

    std::atomic<bool> m_bIsInitialized{false};
    std::atomic<bool> m_bIsDDCCIMonitor{false};
    std::atomic<bool> m_bIsKestMonitor{false};
    std::atomic<std::uint32_t> m_unDisplayID{0};
    std::atomic<bool> m_bUseUnverifiedOpcodes{false};
    std::atomic<bool> m_isAppInitializationInProgress{false};
    std::atomic<bool> m_bIsCalibratorCalibrated{false};
    std::atomic<int> m_eActiveCalibrator{0};
    std::atomic<int> m_eMeasurementMode{e_MODE_DEFAULT};

    platform::ApplicationLock m_objAppLock;
    std::unique_ptr<platform::qt::NamedSemaphoreAnnouncer> m_pSemaStartCali;
    std::unique_ptr<platform::qt::NamedSemaphoreAnnouncer> m_pSemaStopCali;

    mutable std::mutex m_mutex;  // the model name, the poster and the reports
    std::string m_strCurrentMonitorModelName;
    DistributedPoster m_poster;
    IRunReports* m_pRunReports = nullptr;
};

}  // namespace lumivane::manager
