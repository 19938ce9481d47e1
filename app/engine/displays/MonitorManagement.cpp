/*
 * Keeps the list of connected supported monitors and answers questions about it, taking the first
 * entry as the current monitor. A rebuild asks the display source for the online displays, turns
 * each into an entry or leaves it out, and then swaps in the finished list. One mutex guards the
 * list and the state beside it and is held only briefly; a second one keeps rebuilds from
 * overlapping. Readers get copies, so what they hold does not change when the displays do.
 */
#include "displays/MonitorManagement.h"

#include <QGuiApplication>
#include <QScreen>

#include "displays/DisplayId.h"
#include "displays/ScreenDeviceInfo.h"
#include "displays/ScreenList.h"
#include "platform/Logger.h"

namespace app::displays {

// The first enumeration runs inside the constructor, so `source` must be ready to list displays by
// then; it is kept by reference and must outlive this object.
MonitorManagement::MonitorManagement(IDisplaySource& source, Tables tables)
    : m_source(source), m_tables(std::move(tables)) {
    initMonitorMangament();
}

// The list is replaced in one step at the end of the rebuild, so a reader sees
// the old list or the new one, never a half-built or empty one in between.
void MonitorManagement::reInitMonitorMangament() { initMonitorMangament(); }

// The model ids go back to 0 so that those of an earlier monitor do not carry over; they have to
// be fed in again after a rebuild. The inner block releases m_mutex before generateMonitorList,
// which locks it itself.
void MonitorManagement::initMonitorMangament() {
    {
        const std::lock_guard lock(m_mutex);
        m_bIsMirroeModeEnable = false;
        m_mMonitorIDFromDDCCI = 0;
        m_mMonitorEXTENDEDBYTE = 0;
        m_bIsExtenedMonitprIDConnected = false;
    }
    generateMonitorList();
}

bool MonitorManagement::isScreenUsable(const ScreenDeviceInfo& info) { return info.vendorName == kMakerVendorName; }

// A display must pass three tests: its EDID parses, its vendor is the expected one, and its
// product name is in the supported names. Failing any of them gives nothing, and the display is
// left out of the list.
std::optional<DisplayInfo> MonitorManagement::supportedEntry(const OnlineDisplay& display) const {
    const ScreenDeviceInfoResult identity = detailedDeviceInfo(display.edid);
    if (!identity.info) {
        LV_LOG("Display %s (%u) left out: %s", display.connectorName.c_str(), display.displayId,
               describeRefusal(identity.refusal));
        return std::nullopt;
    }
    const ScreenDeviceInfo& info = *identity.info;
    if (!isScreenUsable(info)) return std::nullopt;

    std::string productName = info.modelName;
    // The first row matching both product id and manufacturer code replaces the EDID's own name.
    // This comes before the support test, so the replaced name is the one that decides whether the
    // display is listed.
    for (const ProductIdModelName& row : m_tables.productIdModelNames) {
        if (row.productId == info.displayProductId && row.manufacturerCode == info.displayVendorId) {
            productName = row.modelName;
            break;
        }
    }
    LV_LOG("Display %u product name: %s", display.displayId, productName.c_str());
    const int initializationType = m_tables.supportedNames.initializationType(productName);
    // Type 0 means the name is not supported. Stopping here keeps the type of listed entries
    // non-zero, which FacadeCapabilities relies on.
    if (initializationType == 0) return std::nullopt;

    DisplayInfo entry;
    entry.m_cDisplayId = display.displayId;
    entry.m_cObjDisplayNamePtr = QString::fromStdString(productName);
    entry.m_cModelNameFromEDID = entry.m_cObjDisplayNamePtr;
    entry.m_cCurrentMonitorModelName = entry.m_cObjDisplayNamePtr;
    entry.m_cObjEdidValue = QString::fromStdString(info.productID);
    entry.m_cObjPidValue = entry.m_cObjEdidValue;
    entry.m_cObjVidValue = QString::number(info.displayVendorId);
    entry.m_cObjSerialNumber = QString::fromStdString(info.serialNumber);
    entry.m_bIsOrbelSupportedMonitor = true;
    entry.m_iDDCCIInitializationType = initializationType;
    return entry;
}

void MonitorManagement::generateMonitorList() {
    // Held for the whole rebuild, so a slow earlier listing cannot overwrite the result of a later
    // one. It is taken before m_mutex; keep that order to avoid a deadlock.
    const std::lock_guard rebuild(m_rebuildMutex);
    platform::log::plain("DISPLAY_CHANGE_EVENT_HANDLER step 1 started");
    // Called without m_mutex, so readers can go on using the old list while the displays are being
    // read.
    const DisplayListing listing = m_source.listDisplays();
    if (!listing.ok) {
        LV_LOG("The online displays could not be listed");
        const std::lock_guard lock(m_mutex);
        m_cObjMonitorListPtr.clear();
        return;
    }
    platform::log::plain("DisplayCount : %d", static_cast<int>(listing.displays.size()));

    std::vector<DisplayInfo> list;
    bool mirrored = false;
    for (const OnlineDisplay& display : listing.displays) {
        // One mirrored display empties the whole list, including entries already accepted: a
        // supported display followed by a mirrored one gives no monitors and the mirror flag set.
        if (display.inMirrorSet) {
            list.clear();
            mirrored = true;
            break;
        }
        if (auto entry = supportedEntry(display)) list.push_back(std::move(*entry));
    }
    // The list and the mirror flag change under one lock, so the flag is never set while the old
    // list is still in place.
    const std::lock_guard lock(m_mutex);
    m_cObjMonitorListPtr = std::move(list);
    m_bIsMirroeModeEnable = mirrored;
}

bool MonitorManagement::isMirrorModeEnable() const {
    const std::lock_guard lock(m_mutex);
    return m_bIsMirroeModeEnable;
}

std::size_t MonitorManagement::getConnectedOrbelMonitorCount() const {
    const std::lock_guard lock(m_mutex);
    std::size_t count = 0;
    for (const DisplayInfo& entry : m_cObjMonitorListPtr) count += entry.m_bIsOrbelSupportedMonitor ? 1 : 0;
    return count;
}

std::vector<DisplayInfo> MonitorManagement::monitorList() const {
    const std::lock_guard lock(m_mutex);
    return m_cObjMonitorListPtr;
}

std::optional<DisplayInfo> MonitorManagement::getCurrentMonitorDetails() const {
    const std::lock_guard lock(m_mutex);
    if (m_cObjMonitorListPtr.empty()) return std::nullopt;
    return m_cObjMonitorListPtr.front();
}

std::uint32_t MonitorManagement::getCurrentMonitorDisplayID() const {
    const std::lock_guard lock(m_mutex);
    return m_cObjMonitorListPtr.empty() ? kNoDisplayId : m_cObjMonitorListPtr.front().m_cDisplayId;
}

QMap<QString, QScreen*> MonitorManagement::readAllScreens() {
    QMap<QString, QScreen*> screens;
    // Without a QGuiApplication there are no screens to ask for, so the map stays empty; the cast
    // also gives null when no application object exists.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return screens;
    for (QScreen* screen : QGuiApplication::screens()) {
        // Keys are the ids written as signed 32-bit numbers, so id 0xFFFFFFFE has the key "-2".
        // Look-ups must convert the id the same way. The screens still belong to Qt.
        const auto id = static_cast<std::int32_t>(displayIdForConnector(screen->name().toStdString()));
        screens.insert(QString::number(id), screen);
    }
    return screens;
}

QScreen* MonitorManagement::readCurrentOrbelScreen() const {
    const std::uint32_t id = getCurrentMonitorDisplayID();
    // The id was copied out under the lock, which is free again before the screens are searched.
    return id == kNoDisplayId ? nullptr : screenWithDisplayId(id);
}

QString MonitorManagement::getCurrentMonitorModelName() const {
    const std::lock_guard lock(m_mutex);
    return m_cObjMonitorListPtr.empty() ? QString::fromLatin1(kNoMonitorName)
                                        : m_cObjMonitorListPtr.front().m_cCurrentMonitorModelName;
}

QString MonitorManagement::getCurrentEDIDMonitorModelName() const {
    const std::lock_guard lock(m_mutex);
    return m_cObjMonitorListPtr.empty() ? QString::fromLatin1(kNoMonitorName)
                                        : m_cObjMonitorListPtr.front().m_cModelNameFromEDID;
}

int MonitorManagement::getCurrentMonitorDDCCIInitializationType() const {
    const std::lock_guard lock(m_mutex);
    // With no monitor listed the answer is 0, the same value that marks an unsupported name.
    return m_cObjMonitorListPtr.empty() ? 0 : m_cObjMonitorListPtr.front().m_iDDCCIInitializationType;
}

}  // namespace app::displays
