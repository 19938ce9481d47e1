#pragma once

#include <QMap>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "displays/DisplayInfo.h"
#include "displays/DisplaySource.h"
#include "displays/ProductIdModelNames.h"
#include "displays/SupportedMonitorNames.h"
#include "models/ModelIdentification.h"
#include "models/MonitorModelInformation.h"

class QScreen;

namespace app::displays {

struct ScreenDeviceInfo;

// The current model's catalogue record, as the UI state hub gives it.
using CurrentModelRecordSource = std::function<models::T_S_MONITOR_MODEL_INFORMATION()>;

// The connected supported monitors and the current monitor's model. The list is
// rebuilt on the engine's start queue and read on the main thread: every member
// is safe to call from any thread, and readers get copies (the old or the new list).
class MonitorManagement {
public:
    // The maker's three-letter EDID manufacturer id.
    static constexpr const char* kMakerVendorName = "QXR";
    // Answers of the current-monitor queries when no supported monitor is connected.
    static constexpr const char* kNoMonitorName = "None";
    static constexpr const char* kUnknownModelName = "Unknown";

    // What the list and the model-name resolution are built from.
    struct Tables {
        SupportedMonitorNames supportedNames;
        std::vector<ProductIdModelName> productIdModelNames;  // the rename rule
        models::ModelIdentificationTables modelNames;         // ids and EDID names to model names
    };

    // `source` must outlive this object. Builds the list at once.
    MonitorManagement(IDisplaySource& source, Tables tables);

    // Empties the list, clears the mirror flag and the model ids, and builds the list again.
    void reInitMonitorMangament();
    void initMonitorMangament();
    void generateMonitorList();

    // The maker test: the display's EDID names the maker as manufacturer.
    static bool isScreenUsable(const ScreenDeviceInfo& info);

    bool isMirrorModeEnable() const;
    std::size_t getConnectedOrbelMonitorCount() const;
    std::vector<DisplayInfo> monitorList() const;
    std::optional<DisplayInfo> getCurrentMonitorDetails() const;
    std::uint32_t getCurrentMonitorDisplayID() const;
    // Qt screens by display id in "%d" form; call on the GUI thread.
    static QMap<QString, QScreen*> readAllScreens();
    // The screen of the current monitor; null without one. Call on the GUI thread.
    QScreen* readCurrentOrbelScreen() const;
    QString getCurrentMonitorModelName() const;
    QString getCurrentEDIDMonitorModelName() const;
    int getCurrentMonitorDDCCIInitializationType() const;

    // Model ids from DDC/CI and the model name they give.
    void setMonitorModelIDFromDDCCI(std::uint16_t modelId);
    void setMonitorModelIDForExtenedByte(std::uint16_t extendedId);
    void setMonitorModelBasedOnModelFromDDCCI(std::uint16_t unused);
    QString getMonitorModelBasedOnModelFromDDCCI() const;
    bool IsExtendedMonitorID() const;
    void setGamutmappingSupportedsRGBMonitor(bool supported);
    bool isGamutmappingSupportedsRGBMonitor() const;

    // Where the capability queries take the current model record from (the UI
    // state hub); without a source every query answers from the default record.
    void setCurrentModelRecordSource(CurrentModelRecordSource source);

    bool isDICOMSupportedMonitor() const;
    bool is3DLUTSupportedMonitor() const;
    bool is1DLUTwith3DLUTSupportedMonitor() const;
    bool isPictureModeMonitor() const;
    bool isInternalPatternMonitor() const;
    bool isHDRSupportedMonitor() const;
    bool isHDRHLGCalibrationSupported() const;
    bool isKneePointSupportedMonitor() const;
    bool isGammaOptionsSupportedInCalibration() const;
    bool isGammaOptionsSupportedIn3DLUT() const;
    bool isCalibrationTabWhitePointEditSupportedMonitor() const;
    bool is3DLUTTabWhitePointEditSupportedMonitor() const;
    bool isDICOMTabWhitePointEditSupportedMonitor() const;
    bool isHDRTabWhitePointEditSupportedMonitor() const;
    bool isCalibrationTabContrastRatioSupportedMonitor() const;
    bool is3DLUTTabContrastRatioSupportedMonitor() const;
    bool isDICOMTabContrastRatioEditSupportedMonitor() const;
    bool isHDRTabContrastRatioEditSupportedMonitor() const;
    // Also needs exactly one supported monitor.
    bool isAutoSchedulerSupportedMonitor() const;
    int get3DLUTTabUIType() const;

private:
    // The entry for one online display, or nothing when it is not a supported maker monitor.
    std::optional<DisplayInfo> supportedEntry(const OnlineDisplay& display) const;
    QString resolveModelNameLocked() const;
    models::T_S_MONITOR_MODEL_INFORMATION currentRecord() const;
    bool recordFlag(bool models::T_S_MONITOR_MODEL_INFORMATION::*field) const;

    IDisplaySource& m_source;
    const Tables m_tables;

    std::mutex m_rebuildMutex;  // one rebuild at a time
    mutable std::mutex m_mutex;  // the state below
    bool m_bIsMirroeModeEnable = false;
    std::vector<DisplayInfo> m_cObjMonitorListPtr;
    std::uint32_t m_mMonitorIDFromDDCCI = 0;
    std::uint32_t m_mMonitorEXTENDEDBYTE = 0;
    bool m_bIsExtenedMonitprIDConnected = false;
    bool m_bGamutmappingSupportedsRGBMonitor = false;
    CurrentModelRecordSource m_recordSource;
};

}  // namespace app::displays
