#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "manager/AppSyncObject.h"
#include "manager/LeasedLibraryObject.h"
#include "manager/MonitorIdRemap.h"
#include "manager/RunModelTables.h"
#include "manager/SensorCorrectionRecords.h"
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

    // `makeSyncObject` makes the sync object that tells the application lock is usable.
    explicit DIRIAppManager(MonitorIdRemap remap = {},
                            const AppSyncObject::Maker& makeSyncObject = AppSyncObject::makeWithPthreads);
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
    // The application-initialisation flag alone, without hiding the engine's progress bar.
    void setAppInitializationInProgress(bool isInProgress) { m_isAppInitializationInProgress = isInProgress; }
    bool isAppInitializationInProgress() const { return m_isAppInitializationInProgress.load(); }
    void setCurrentMonitorModelName(std::string name);
    std::string currentMonitorModelName() const;
    int InitTristim(T_E_CIETYPE type);
    // The CIE handler exists (InitTristim made it).
    bool hasCieHandler() const { return m_pTristim != nullptr; }

    // Identity.
    int GetMonitorID();
    int GetMonitorIDExtended();
    bool IsUSBMonitorLinkAlive(std::uint32_t displayId);

    // Where distributed notifications and run reports go (set before connecting).
    void setDistributedPoster(DistributedPoster poster);
    void setRunReports(IRunReports* reports);
    // Reports the manager keeps for its own lifetime and uses as its reports.
    void adoptRunReports(std::unique_ptr<IRunReports> reports);
    // The instrument the facade selected (type 0 and mode 28 when none).
    void recordActiveCalibrator(eCalibratorType type, CalibratorMesurementMode mode);
    // Announces the start and the stop of a calibration to outside observers.
    void announceCalibrationStart();
    void announceCalibrationStop();

    bool isInitialized() const { return m_bIsInitialized.load(); }
    bool isDDCCIMonitor() const { return m_bIsDDCCIMonitor.load(); }
    DIRIEngWrapper* engineWrapper() const { return m_engWrapper.get(); }
    IColorimeterDeviceManager* deviceManager() const { return m_deviceManager.get(); }
    bool isApplicationLockHeld() const { return m_objAppLock.isHeld(); }
    bool isSyncObjectReady() const { return m_bIsSyncObjectReady.load(); }
    // The application lock for one guarded call: 14 when the sync object was
    // never made (nothing is taken and the call goes on without the lock), 18
    // when taken (`ticket` then frees it), 15 when not obtained within 20 s.
    int TryLockAppSyncObject(std::optional<std::uint64_t>& ticket);
    // The monitor draws its test patches itself (the facade hands it on after each start).
    void setTargetMonitorInternalPatchFlag(bool isInternalPatch) { m_bIsTargetMonitorInternalPatch = isInternalPatch; }
    bool isTargetMonitorInternalPatch() const { return m_bIsTargetMonitorInternalPatch.load(); }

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

    // Run control and monitor modes (RunControlCalls.cpp, MonitorModeCalls.cpp).
    void setRunModelTables(RunModelTables tables);
    int StartCalibration(AlgorithmInput input, EngineThreadHandle* thread);
    int StartValidation(AlgorithmInput input, T_E_VALIDATION_METHOD method, EngineThreadHandle* thread);
    int StopCalibration(bool stoppedByUser);
    int SendStopCalibrationSemaphore();
    // The stop of a run that ended by itself, for a caller that must not wait:
    // announceCalibrationStop() now, this once kStopAnnouncementPause has passed.
    static constexpr std::chrono::seconds kStopAnnouncementPause{2};
    int FinishCalibrationStop();
    int StopValidation();
    // Stops the engine's detached sensor-position check; answers once it has ended.
    int StopCalibratorPositionCheckProcess();
    int CancelValidation();
    int SetMonitorInPreCalibrationMode();
    int SetMonitorInPostCalibrationMode();
    int ResetMonitorToNormalMode();
    int SaveProfile(char16_t* folder, int folderLength, char16_t* fileName, int fileNameLength,
                    const ProfileInformation& information);
    int ClearInternalPattern();
    int SetCurrentvalueOfProgressBar(unsigned int value);
    int SetPeakBrightnessWithPictureMode(unsigned int nits, _T_E_PICTUREMODE mode);
    int GetPeakBrightnessWithPictureMode(unsigned int* nits, _T_E_PICTUREMODE mode);
    bool IsForceChangePictureModeSupported();
    void ForceChangePictureModeWithMultiEDIDMonitor(int pictureModeValue);
    static int ConvertPictureModeIDtoPictureModeValue(_T_E_PICTUREMODE id);
    int GetWhitePointFromCCT(float colorTemperatureKelvin, double* x, double* y);
    int GetCCTFromWhitePoint(double* colorTemperatureKelvin, double x, double y);
    int GetICCProfileInfo(char* profile, _SParsingResult* result, int size);

    // Instrument operations (InstrumentCalls.cpp).
    int SetActiveCalibrator(eCalibratorType type, CalibratorMesurementMode mode, sCalibratorExtraInitValues extra);
    int SetBackLightPanelType(eCalibratorType type, int panelType);
    int UnInitCalibrator();
    eCalibratorType GetActiveCalibrator() const;
    sCalibratorExtraInitValues GetActiveCalibratorExtraInfo() const;
    CalibratorMesurementMode measurementMode() const;
    int UnplugDevice();
    bool IsCalibratorConnected(eCalibratorType type);
    int GetCurActCalibratorInformation(CalibratorInformation& information);
    int GetCalibratorDiffuserPosition(std::uint16_t& position);
    int MoveSensorRaiseLowerInfo(T_E_SENSOR_POSITION position);
    int GetUniqueSerialNumberInfo(S_UniqueSerailNumberElement* serialNumber);
    int MCCEngCheckAimingLights();

    // The CA-410 probe channels and the CR-series matrices (ChannelAndMatrixCalls.cpp):
    // 9 when not connected, 0 without an instrument manager, else the manager's code
    // unchanged (30 is success here).
    virtual int GetAllChannelInfo(std::array<std::string, 100>& channels);
    virtual int GetSelectedChannelInfo(std::string& channel);
    virtual int ExecuteZeroCalibration();
    virtual int SetCalibrationChannel(std::string channel);
    virtual int GetDeviceNameInfo(std::string& name);
    virtual int GetCurrentMatrixInfo(int& matrix);
    virtual int GetUserCalibModeInfo(int& mode);
    virtual int GetUserMatrixInfo(std::vector<CR100Matrix>& matrices);
    virtual int SetUserCalibModeInfo(int mode);
    virtual int SetUserMatrixInfo(int matrix);
    virtual int GetUserMatchInfo(std::vector<CR100Match>& matches);
    virtual int SetUserMatchInfo(int match);
    virtual int GetCurrentMatchInfo(int& match);

    // The built-in sensor and its correction (SensorCorrectionCalls.cpp, SensorListCalls.cpp).
    bool IsGetMeasuredValueOfReferenceSensorSupported();
    int SetReferenceSensorSupportedMonitor(signed char isSupported);
    int FillReferenceSensorCorrectionMatrix(const S_CORRECTION_MATRIX* matrix, int doubleCount);
    // A stop request ends the measurement between patches; the panel is restored either way.
    int RequestGetBuiltInSensorADCValue(S_MEASURED_VALUE_LIST* list, int count, int mode, std::stop_token stop = {});
    int RequestGetBuiltInSensorADCList(S_MEASURED_VALUE_LIST* list, int count, int mode);
    int RequestGetReferenceSensorXYZList(S_MEASURED_VALUE_LIST* list, int count, int mode);
    int RequestMeasuredValueOfReferenceFromMonitor(T_stMeasuredValueOfSensor* values, int count);
    int RequestCalculateCorrectionMatrix(T_stMeasuredValueOfSensor* builtInList,
                                         T_stMeasuredValueOfSensor* referenceList, int count, double* matrix);
    int SetPanelNativeStatusForSensorCorrection(int mode);

private:
    // Holds the application lock, taken through TryLockAppSyncObject, for one guarded call.
    class AppLockScope {
    public:
        explicit AppLockScope(DIRIAppManager& manager) : m_manager(manager), m_code(manager.TryLockAppSyncObject(m_ticket)) {}
        ~AppLockScope();
        AppLockScope(const AppLockScope&) = delete;
        AppLockScope& operator=(const AppLockScope&) = delete;
        // The call may go on: the lock is held, or there is no sync object to take it with.
        bool mayProceed() const;

    private:
        DIRIAppManager& m_manager;
        std::optional<std::uint64_t> m_ticket;
        int m_code;
    };

    enum class SensorList { BuiltInSensorAdc, ReferenceXyz };
    int measureThroughBuiltInSensor(CalibratorOutputInformation& reading);
    int measureSensorList(SensorList kind, S_MEASURED_VALUE_LIST& list, int count, int mode, std::stop_token stop = {});
    int measureListEntry(SensorList kind, T_stMeasuredValueOfSensor& entry);
    // Reads a register up to `tries` times until a read succeeds; its value, or nothing.
    std::optional<unsigned short> readOpcodeRetrying(std::int32_t opcode, int tries,
                                                     std::chrono::milliseconds pauseAfterFailure);
    int setCalibrationState(int pictureMode, int (DIRIEngWrapper::*lutState)());

    using BlockSend = int (CPanelink::*)(const void*, std::uint64_t, std::uint16_t, int);

    void postPatch(const char* name, float red, float green, float blue, float alpha,
                   const platform::UserInfo& extra = {});
    // One block to the SDK: the guard, one call, the log line, the answer.
    int sendBlock(BlockSend send, const void* data, std::int64_t length, int selector, int variant,
                  int failureCode, const char* logText);
    void releaseLibraries(const char16_t* processName, std::uint32_t displayId);
    IRunReports* runReports() const;
    bool obtainDeviceManager();

    CPanelink m_objPanelink;
    // Leased for each call: a teardown never frees them under a caller.
    LeasedLibraryObject<DIRIEngWrapper> m_engWrapper;
    LeasedLibraryObject<IColorimeterDeviceManager> m_deviceManager;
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
    std::atomic<bool> m_bIsReferenceSensorSupportedMonitor{false};
    std::atomic<bool> m_bIsCorrectionMatrixFilled{false};

    platform::ApplicationLock m_objAppLock;
    std::optional<AppSyncObject> m_syncObject;
    std::atomic<bool> m_bIsSyncObjectReady{false};
    // Whether the last guarded call obtained the lock; informational only: each
    // call frees the lock through its own ticket, so that concurrent calls never
    // release a lock another took.
    std::atomic<bool> m_bIsAppLockTaken{false};
    std::atomic<bool> m_bIsTargetMonitorInternalPatch{false};
    std::unique_ptr<platform::qt::NamedSemaphoreAnnouncer> m_pSemaStartCali;
    std::unique_ptr<platform::qt::NamedSemaphoreAnnouncer> m_pSemaStopCali;

    mutable std::mutex m_mutex;  // the model name, the poster, the reports and the records below
    std::string m_strCurrentMonitorModelName;
    DistributedPoster m_poster;
    IRunReports* m_pRunReports = nullptr;
    std::unique_ptr<IRunReports> m_ownedRunReports;
    sCalibratorExtraInitValues m_stExtraInitValues;
    S_CORRECTION_MATRIX m_stCorrectionMatrix;
    RunModelTables m_runModelTables;
};

}  // namespace lumivane::manager
