/*
 * Works out the current monitor's model name from its EDID name and the ids received over DDC/CI,
 * and answers capability queries from the current model's record. The id setters store their value
 * and then refresh the name kept in the first list entry, which stands for the current monitor.
 * The capability queries read one field of a freshly fetched record through recordFlag() and
 * currentRecord(). The ids, the list, the flags and the record source share m_mutex, which is not
 * recursive, so a method must release it before it calls another one that locks.
 */
#include <algorithm>

#include "displays/MonitorManagement.h"

namespace app::displays {

using models::T_S_MONITOR_MODEL_INFORMATION;

// The id is stored first because the refresh reads it from the member. The inner block ends the
// lock before that call, which takes m_mutex again and would deadlock otherwise. Between the two
// locks a reader can still see the old name in the list.
void MonitorManagement::setMonitorModelIDFromDDCCI(std::uint16_t modelId) {
    {
        const std::lock_guard lock(m_mutex);
        m_mMonitorIDFromDDCCI = modelId;
    }
    setMonitorModelBasedOnModelFromDDCCI(modelId);
}

// Switches name resolution over to the extended id and its table. While the flag stays set, a
// later setMonitorModelIDFromDDCCI() still stores its id, but that id no longer affects the name.
void MonitorManagement::setMonitorModelIDForExtenedByte(std::uint16_t extendedId) {
    {
        const std::lock_guard lock(m_mutex);
        m_bIsExtenedMonitprIDConnected = true;
        m_mMonitorEXTENDEDBYTE = extendedId;
    }
    setMonitorModelBasedOnModelFromDDCCI(extendedId);
}

// The argument plays no part: the name comes from the stored ids, so these must be set before the
// call. With no monitor listed there is no entry to update, but the ids stay stored for later
// resolution.
void MonitorManagement::setMonitorModelBasedOnModelFromDDCCI(std::uint16_t) {
    const std::lock_guard lock(m_mutex);
    if (m_cObjMonitorListPtr.empty()) return;
    m_cObjMonitorListPtr.front().m_cCurrentMonitorModelName = resolveModelNameLocked();
}

// Resolves afresh instead of reading the stored name, so it also answers while the list is empty;
// then only the id tables can give a name.
QString MonitorManagement::getMonitorModelBasedOnModelFromDDCCI() const {
    const std::lock_guard lock(m_mutex);
    return resolveModelNameLocked();
}

// The caller must hold m_mutex. The order decides the result: an EDID name in the direct list wins
// over an id, an id row wins over the product line name, and the unknown name is the last resort.
QString MonitorManagement::resolveModelNameLocked() const {
    const std::string edidName =
        m_cObjMonitorListPtr.empty() ? std::string() : m_cObjMonitorListPtr.front().m_cModelNameFromEDID.toStdString();
    const bool listed = !m_cObjMonitorListPtr.empty();
    const auto& direct = m_tables.modelNames.directModelNames;
    // Without a listed monitor edidName is only a placeholder, so `listed` keeps it out of the
    // comparison.
    if (listed && std::find(direct.begin(), direct.end(), edidName) != direct.end()) {
        return QString::fromStdString(edidName);
    }
    const auto& table = m_bIsExtenedMonitprIDConnected ? m_tables.modelNames.extendedModelIdNames : m_tables.modelNames.modelIdNames;
    const std::uint32_t id = m_bIsExtenedMonitprIDConnected ? m_mMonitorEXTENDEDBYTE : m_mMonitorIDFromDDCCI;
    // The table keys have 16 bits while the ids are kept in 32. Without the range test the cast
    // would wrap, so that 0x10005 would find the row of 0x0005.
    const auto row = id <= 0xFFFF ? table.find(static_cast<std::uint16_t>(id)) : table.end();
    if (row != table.end()) return QString::fromStdString(row->second);
    // Tried only after the id lookup has failed; placed earlier, it would hide the name that the
    // id gives.
    if (listed && !m_tables.modelNames.productLineName.empty() && edidName == m_tables.modelNames.productLineName) {
        return QString::fromStdString(edidName);
    }
    return QString::fromLatin1(kUnknownModelName);
}

bool MonitorManagement::IsExtendedMonitorID() const {
    const std::lock_guard lock(m_mutex);
    return m_bIsExtenedMonitprIDConnected;
}

void MonitorManagement::setGamutmappingSupportedsRGBMonitor(bool supported) {
    const std::lock_guard lock(m_mutex);
    m_bGamutmappingSupportedsRGBMonitor = supported;
}

bool MonitorManagement::isGamutmappingSupportedsRGBMonitor() const {
    const std::lock_guard lock(m_mutex);
    return m_bGamutmappingSupportedsRGBMonitor;
}

// An empty function is accepted and puts the queries back on the default record.
void MonitorManagement::setCurrentModelRecordSource(CurrentModelRecordSource source) {
    const std::lock_guard lock(m_mutex);
    m_recordSource = std::move(source);
}

T_S_MONITOR_MODEL_INFORMATION MonitorManagement::currentRecord() const {
    // Calling a local copy also lets another thread replace m_recordSource while the call is
    // running.
    CurrentModelRecordSource source;
    {
        const std::lock_guard lock(m_mutex);
        source = m_recordSource;
    }
    // The source may ask this object again (for the model name): call it unlocked.
    return source ? source() : T_S_MONITOR_MODEL_INFORMATION{};
}

// The record is fetched anew on each call, so two queries in a row can answer for different models
// if the current one changes in between.
bool MonitorManagement::recordFlag(bool T_S_MONITOR_MODEL_INFORMATION::*field) const {
    return currentRecord().*field;
}

bool MonitorManagement::isDICOMSupportedMonitor() const {
    return recordFlag(&T_S_MONITOR_MODEL_INFORMATION::bDicomSupport);
}
bool MonitorManagement::is3DLUTSupportedMonitor() const {
    return recordFlag(&T_S_MONITOR_MODEL_INFORMATION::b3DLUTSupport);
}
bool MonitorManagement::is1DLUTwith3DLUTSupportedMonitor() const {
    return recordFlag(&T_S_MONITOR_MODEL_INFORMATION::bIs1DLUTwith3DLUTSupported);
}
bool MonitorManagement::isPictureModeMonitor() const {
    return recordFlag(&T_S_MONITOR_MODEL_INFORMATION::bIsSelectPictureModeSupported);
}
bool MonitorManagement::isInternalPatternMonitor() const {
    return recordFlag(&T_S_MONITOR_MODEL_INFORMATION::bIsScalerInternalPatternSupported);
}
bool MonitorManagement::isHDRSupportedMonitor() const {
    return recordFlag(&T_S_MONITOR_MODEL_INFORMATION::bIsHDRCalibrationSupported);
}
bool MonitorManagement::isHDRHLGCalibrationSupported() const {
    return recordFlag(&T_S_MONITOR_MODEL_INFORMATION::bIsHDRHLGCalibrationSupported);
}
bool MonitorManagement::isKneePointSupportedMonitor() const {
    return recordFlag(&T_S_MONITOR_MODEL_INFORMATION::bIsSelectKneePointSupported);
}
bool MonitorManagement::isGammaOptionsSupportedInCalibration() const {
    return recordFlag(&T_S_MONITOR_MODEL_INFORMATION::bIsGammaSelectionSupportedInCalibrationTab);
}
bool MonitorManagement::isGammaOptionsSupportedIn3DLUT() const {
    return recordFlag(&T_S_MONITOR_MODEL_INFORMATION::bGammaSelectionSupportedIn3DLUTTab);
}
bool MonitorManagement::isCalibrationTabWhitePointEditSupportedMonitor() const {
    return recordFlag(&T_S_MONITOR_MODEL_INFORMATION::bIsEnableWhitepointTextBoxCalibrationTab);
}
bool MonitorManagement::is3DLUTTabWhitePointEditSupportedMonitor() const {
    return recordFlag(&T_S_MONITOR_MODEL_INFORMATION::bIsEnableWhitepointTextBox3DLUTTab);
}
bool MonitorManagement::isDICOMTabWhitePointEditSupportedMonitor() const {
    return recordFlag(&T_S_MONITOR_MODEL_INFORMATION::bIsEnableWhitepointTextBoxDICOMTab);
}
bool MonitorManagement::isHDRTabWhitePointEditSupportedMonitor() const {
    return recordFlag(&T_S_MONITOR_MODEL_INFORMATION::bIsEnableWhitepointTextBoxHDRTab);
}
bool MonitorManagement::isCalibrationTabContrastRatioSupportedMonitor() const {
    return recordFlag(&T_S_MONITOR_MODEL_INFORMATION::bIsEnablebContrastRatioSelectionCalibrationTab);
}
bool MonitorManagement::is3DLUTTabContrastRatioSupportedMonitor() const {
    return recordFlag(&T_S_MONITOR_MODEL_INFORMATION::bIsEnablebContrastRatioSelection3DLUTTab);
}
bool MonitorManagement::isDICOMTabContrastRatioEditSupportedMonitor() const {
    return recordFlag(&T_S_MONITOR_MODEL_INFORMATION::bIsEnablebContrastRatioSelectionDICOMTab);
}
bool MonitorManagement::isHDRTabContrastRatioEditSupportedMonitor() const {
    return recordFlag(&T_S_MONITOR_MODEL_INFORMATION::bIsEnablebContrastRatioSelectionHDRTab);
}
// The count is taken after the record was fetched, and only if its flag is set. With two supported
// monitors connected the answer is false whatever the record says.
bool MonitorManagement::isAutoSchedulerSupportedMonitor() const {
    return recordFlag(&T_S_MONITOR_MODEL_INFORMATION::bIsAutoSchedulerSupported) &&
           getConnectedOrbelMonitorCount() == 1;
}

int MonitorManagement::get3DLUTTabUIType() const { return currentRecord().e3DLUTUIType; }

}  // namespace app::displays
