/*
 * Keeps the list of attached instruments current and carries out the user-level selection. The
 * enumeration and the plug notifications both add to m_list, and m_listedLocations stops a device
 * seen by both from being added twice. m_listingMutex covers list changes together with the
 * locations, m_namingMutex the name queries, and m_selectionMutex the selected name, port and
 * type. The enumeration takes the naming lock while it holds the listing lock, so code under the
 * naming lock must never wait for the listing lock.
 */
#include "usb/InstrumentList.h"

#include <chrono>
#include <utility>

#include "platform/Clock.h"
#include "platform/usb/UsbEventSource.h"
#include "usb/BoundedText.h"
#include "usb/CalibratorNaming.h"
#include "usb/InstrumentHost.h"
#include "usb/InstrumentIdentity.h"
#include "usb/InstrumentWatcher.h"
#include "usb/UsbDeviceInformation.h"

namespace app::usb {
namespace {

constexpr auto kDeviceSettleTime = std::chrono::seconds(1);
constexpr auto kUnselectDelay = std::chrono::milliseconds(400);
constexpr auto kReselectSettle = std::chrono::milliseconds(500);

std::string textEntry(const platform::UserInfo& userInfo, const char* key) {
    // A missing key and a value that is not a string both give "", so callers need only one test.
    const auto found = userInfo.find(key);
    return found != userInfo.end() && found->second.isString() ? found->second.toString() : std::string();
}

bool isAscii(const std::string& text) {
    for (const char character : text) {
        // Where char is signed, a byte above 0x7F is negative and would pass the comparison
        // without the cast.
        if (static_cast<unsigned char>(character) > 0x7F) return false;
    }
    return true;
}

}  // namespace

InstrumentList::InstrumentList(IInstrumentHost& host, platform::NotificationCenter& center,
                               MainThreadPost postToMainThread)
    : m_host(host), m_center(center), m_postToMainThread(std::move(postToMainThread)) {
    // The handlers capture this, so the destructor has to remove every observer registered here.
    const auto receive = [this](const platform::Notification& notification) { receiveCalibratorList(notification); };
    m_observers.push_back(m_center.addObserver(kColorimeterPlugged, receive));
    m_observers.push_back(m_center.addObserver(kColorimeterUnplugged, receive));
    m_observers.push_back(
        m_center.addObserver(kAlgoReinitCalibrator, [this](const platform::Notification&) { reInitializeCalibrator(); }));
}

InstrumentList::~InstrumentList() {
    for (const auto id : m_observers) m_center.removeObserver(id);
}

void InstrumentList::announceChange() {
    if (m_host.isAppInitInProgress()) return;
    // Captures the center and not this, so a post still waiting does not depend on the list
    // object; the center must outlive it.
    m_postToMainThread([center = &m_center] { center->post(kCalibratorListUpdated); });
}

bool InstrumentList::enumerateAllSensors(
    platform::usb::UsbEventSource& source,
    const std::function<std::string(const std::string&, std::uint16_t, std::uint16_t)>& findSerialPort) {
    // Held through the waits and name queries below. A device plugged in meanwhile waits in
    // handlePlugged, then finds its location already listed.
    std::lock_guard listing(m_listingMutex);
    m_list.clear();
    m_listedLocations.clear();
    const auto devices = source.presentDevices();
    if (devices) {
        for (const platform::usb::UsbDevice& device : *devices) {
            std::string port;
            // Only CR-series devices need a port, and their name depends on it. With no port
            // found, the device is still listed, with an empty name.
            if (isCrSeriesCalibrator(device.productId, device.vendorId)) {
                platform::Clock::sleepFor(kDeviceSettleTime);
                port = findSerialPort(device.serialNumber, device.productId, device.vendorId);
            }
            if (!checkIsCalibratorSupported(device.productId, device.vendorId)) continue;
            const std::string name = nameFor(device.productId, device.vendorId, port);
            addCalibrator(makeDescription(device.name, name, port, device.vendorId, device.productId));
            if (!device.location.empty()) m_listedLocations.insert(device.location);
        }
    }
    // Announced even when no devices could be read, because the old entries are gone by then.
    announceChange();
    // False means the source gave no listing at all; a listing with no devices in it is still
    // true.
    return devices.has_value();
}

void InstrumentList::addCalibrator(const ColorimeterDeviceDescription& record) {
    // An append is left to the announcement that both callers' paths make at the end; a rename is
    // also announced at once.
    if (m_list.add(record) == CalibratorLinkList::AddResult::Renamed) announceChange();
}

void InstrumentList::receiveCalibratorList(const platform::Notification& notification) {
    // Blocks the thread this runs on for a second before either kind of notification is handled.
    platform::Clock::sleepFor(kDeviceSettleTime);
    if (notification.name == kColorimeterPlugged) {
        handlePlugged(notification);
    } else if (notification.name == kColorimeterUnplugged) {
        handleUnplugged(notification);
    }
    announceChange();
}

void InstrumentList::handlePlugged(const platform::Notification& notification) {
    const auto description = notification.userInfo.find("Description");
    if (description == notification.userInfo.end()) return;
    const auto device = deviceInformationFrom(description->second);
    if (!device) return;
    const auto productId = static_cast<std::uint32_t>(device->productID);
    const auto vendorId = static_cast<std::uint32_t>(device->vendorID);
    const std::string port = isCrSeriesCalibrator(productId, vendorId) ? boundedText(device->comPort) : std::string();
    // Named before the listing lock is taken, since asking a CR-series instrument can take a
    // second or more.
    const std::string name = nameFor(productId, vendorId, boundedText(device->comPort));
    // The location is what identifies a device already listed. When it is empty that check is
    // skipped and the record is added anyway.
    const std::string location = textEntry(notification.userInfo, kInstrumentLocationKey);
    std::lock_guard listing(m_listingMutex);
    // A listing taken since the device arrived holds it already.
    if (!location.empty() && !m_listedLocations.insert(location).second) return;
    addCalibrator(makeDescription(boundedText(device->deviceName), name, port, vendorId, productId));
}

void InstrumentList::handleUnplugged(const platform::Notification& notification) {
    const std::string name = textEntry(notification.userInfo, "Description");
    if (name.empty() || !isAscii(name)) return;
    const std::string port = textEntry(notification.userInfo, "COMPORT");
    {
        std::lock_guard listing(m_listingMutex);
        // remove() compares only device name and port, so the display name and ids can stay blank.
        m_list.remove(makeDescription(name, "", port, 0, 0));
        // Without this, a device plugged in again at the same location would be taken as already
        // listed. A missing location erases "", which is never stored.
        m_listedLocations.erase(textEntry(notification.userInfo, kInstrumentLocationKey));
    }
    // The listing lock is released by now, so the host calls and the wait in unselectIfActive do
    // not hold up other list changes. During the start only the list is updated.
    if (m_host.isAppInitInProgress()) return;
    if (name == "i1Display3" && m_host.hasApplicationManager()) m_host.unplugDevice();
    // Stays at this value when the notification has no readable device, and unselectIfActive then
    // does nothing.
    eCalibratorType unpluggedType = e_CALIBRATOR_NONE;
    if (const auto device = notification.userInfo.find("Device"); device != notification.userInfo.end()) {
        if (const auto information = deviceInformationFrom(device->second)) {
            unpluggedType = readCalibratorTypeForIds(static_cast<std::uint32_t>(information->productID),
                                                     static_cast<std::uint32_t>(information->vendorID));
        }
    }
    unselectIfActive(unpluggedType, port);
}

void InstrumentList::unselectIfActive(eCalibratorType unpluggedType, const std::string& comport) {
    if (!m_host.hasApplicationManager()) return;
    const eCalibratorType activeType = m_host.activeCalibrator();
    const sCalibratorExtraInitValues activeExtra = m_host.activeCalibratorExtraInfo();
    // CA instruments are matched by type. The CR series is matched by port, because its shared ids
    // always read as CR-100: unplugging a CR-250 arrives here as e_CALIBRATOR_CR100, and the
    // active instrument is released only if its port is the one that went away.
    const bool sameKind = (activeType == e_CALIBRATOR_CA410 && unpluggedType == e_CALIBRATOR_CA410) ||
                          (activeType == e_CALIBRATOR_CA210 && unpluggedType == e_CALIBRATOR_CA210);
    const bool samePort = (unpluggedType == e_CALIBRATOR_CR100 || unpluggedType == e_CALIBRATOR_CR250) &&
                          comport == activeExtra.strPortPath;
    if (!sameKind && !samePort) return;
    platform::Clock::sleepFor(kUnselectDelay);
    m_host.unInitCalibrator();
}

bool InstrumentList::isSameKindOfCalibratorAttached() const { return m_list.isSameKindAttached(readSelectedCalibrator()); }

bool InstrumentList::isRequestedCalibratorConnected(int type) const {
    // Compares the names stored in the list, so unlike checkIsCalibratorConnected it never has to
    // ask an instrument.
    return m_list.hasCalibratorNamed(readCalibratorNameForType(type));
}

bool InstrumentList::checkIsCalibratorConnected(int targetInstrumentType) {
    const std::string target = readCalibratorNameForType(targetInstrumentType);
    // entries() returns a copy, so the list's own lock is not held while nameFor may be talking to
    // an instrument.
    for (const ColorimeterDeviceDescription& entry : m_list.entries()) {
        if (nameFor(entry.unProductID, entry.unVendorID, boundedText(entry.strComportPath)) == target) {
            return true;
        }
    }
    return false;
}

bool InstrumentList::hasMatchingCalibrator() {
    for (const ColorimeterDeviceDescription& entry : m_list.entries()) {
        const std::string name = nameFor(entry.unProductID, entry.unVendorID, boundedText(entry.strComportPath));
        // The header cannot match: its ids are 0 and 0, which give "", while its stored name is
        // "Header".
        if (name == boundedText(entry.strCalibratorName)) {
            return true;
        }
    }
    return false;
}

int InstrumentList::findColorPosition() const {
    return getSelectedCalibratorType() == e_CALIBRATOR_BUILT_IN_SENSOR ? 2 : 6;
}

// One naming at a time: a CR-series name is read by selecting the instrument,
// which the start's enumeration and the watcher's arrivals would otherwise do
// on two threads at once through the one instrument manager.
std::string InstrumentList::nameFor(std::uint32_t productId, std::uint32_t vendorId, const std::string& comport) {
    std::lock_guard lock(m_namingMutex);
    // Raised for the length of the fetch and changed here only under the naming lock.
    ++m_namings;
    std::string name = fetchCalibratorName(productId, vendorId, comport, m_host, m_crNames);
    --m_namings;
    return name;
}

int InstrumentList::setSelectedCalibrator(const std::string& displayName) {
    // A refused request also returns 0, the value of kHostSelected, so 0 alone does not show that
    // the selection changed.
    if (displayName.empty() || m_host.isCalibrationInProgress() || m_host.engineStartState() != 1) return 0;
    const std::string port = m_list.comportForName(displayName);
    const eCalibratorType type = readCalibratorTypeForName(displayName);
    {
        // Port and type are looked up beforehand, so the lock covers just the three assignments
        // that must change together.
        std::lock_guard lock(m_selectionMutex);
        m_selectedName = displayName;
        m_selectedComport = port;
        m_selectedType = type;
    }
    // Only Kest is activated at once; for other types the choice is merely recorded.
    if (type != e_CALIBRATOR_KEST || !m_host.hasApplicationManager()) return 0;
    // Releases a Kest that is already active before selecting it again with the port just looked
    // up.
    if (m_host.activeCalibrator() == e_CALIBRATOR_KEST) m_host.unInitCalibrator();
    sCalibratorExtraInitValues extra;
    extra.strPortPath = port;
    return m_host.setActiveCalibrator(type, calibrationModeForType(type), extra);
}

std::string InstrumentList::readSelectedCalibrator() const {
    std::lock_guard lock(m_selectionMutex);
    return m_selectedName;
}

std::string InstrumentList::readSelectedCalibratorComportPath() const {
    std::lock_guard lock(m_selectionMutex);
    return m_selectedComport;
}

eCalibratorType InstrumentList::getSelectedCalibratorType() const {
    std::lock_guard lock(m_selectionMutex);
    return m_selectedType;
}

CalibratorMesurementMode InstrumentList::getActiveCalibrationMode() const {
    // Follows the selected type, not the instrument the host reports as active.
    return calibrationModeForType(getSelectedCalibratorType());
}

void InstrumentList::reInitializeCalibrator() {
    const eCalibratorType type = getSelectedCalibratorType();
    if (type != e_CALIBRATOR_KEST || !m_host.hasApplicationManager()) return;
    sCalibratorExtraInitValues extra;
    extra.strPortPath = readSelectedCalibratorComportPath();
    // The release has a wait on both sides and the selection one after it, so the call blocks for
    // at least 400 + 400 + 500 = 1300 ms.
    platform::Clock::sleepFor(kUnselectDelay);
    m_host.unInitCalibrator();
    platform::Clock::sleepFor(kUnselectDelay);
    m_host.setActiveCalibrator(type, calibrationModeForType(type), extra);
    platform::Clock::sleepFor(kReselectSettle);
}

}  // namespace app::usb
