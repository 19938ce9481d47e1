/*
 * Keeps the attached instruments in a linked list behind one mutex, with the header entry placed
 * first by the constructor. Each public method holds the lock for its whole body and none calls
 * another, which matters because std::mutex must not be locked twice by one thread. Entries are
 * matched by serial port where they have one and by device name otherwise.
 */
#include "usb/CalibratorLinkList.h"

#include <algorithm>
#include <cctype>

#include "usb/BoundedText.h"

namespace app::usb {
namespace {

bool equalIgnoringCase(std::string_view left, std::string_view right) {
    // The sizes must be compared first, because std::equal reads as many characters from right as
    // left has.
    return left.size() == right.size() &&
           std::equal(left.begin(), left.end(), right.begin(), [](char a, char b) {
               // The casts are needed because std::tolower is undefined for negative char values
               // other than EOF.
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

bool isStudioName(std::string_view name) { return name == "ColorMunki" || name == "colorcheckerStudio"; }

bool isSameKind(std::string_view name, std::string_view selected) {
    return name == selected || (isStudioName(name) && isStudioName(selected));
}

}  // namespace

ColorimeterDeviceDescription makeDescription(std::string_view deviceName, std::string_view calibratorName,
                                             std::string_view comport, std::uint32_t vendorId,
                                             std::uint32_t productId) {
    ColorimeterDeviceDescription description;
    copyBoundedText(description.strDeviceDescription, deviceName);
    copyBoundedText(description.strCalibratorName, calibratorName);
    copyBoundedText(description.strComportPath, comport);
    description.unVendorID = vendorId;
    description.unProductID = productId;
    return description;
}

CalibratorLinkList::CalibratorLinkList() { m_entries.push_back(makeDescription(kHeaderName, kHeaderName, "", 0, 0)); }

std::vector<ColorimeterDeviceDescription> CalibratorLinkList::entries() const {
    std::lock_guard lock(m_mutex);
    return {m_entries.begin(), m_entries.end()};
}

void CalibratorLinkList::clear() {
    std::lock_guard lock(m_mutex);
    // std::next is valid here because the header entry is always present; the same holds for the
    // loop in remove().
    m_entries.erase(std::next(m_entries.begin()), m_entries.end());
}

CalibratorLinkList::AddResult CalibratorLinkList::add(const ColorimeterDeviceDescription& record) {
    std::lock_guard lock(m_mutex);
    const std::string port = boundedText(record.strComportPath);
    // Without this test a record with no port would match the header, whose port is also empty,
    // and rename it instead of being appended.
    if (!port.empty()) {
        for (ColorimeterDeviceDescription& entry : m_entries) {
            if (boundedText(entry.strComportPath) == port) {
                // Only the display name is replaced; the entry keeps its place, device name and
                // ids.
                copyBoundedText(entry.strCalibratorName, boundedText(record.strCalibratorName));
                return AddResult::Renamed;
            }
        }
    }
    m_entries.push_back(record);
    return AddResult::Appended;
}

bool CalibratorLinkList::remove(const ColorimeterDeviceDescription& record) {
    std::lock_guard lock(m_mutex);
    const std::string name = boundedText(record.strDeviceDescription);
    const std::string port = boundedText(record.strComportPath);
    for (auto entry = std::next(m_entries.begin()); entry != m_entries.end(); ++entry) {
        const std::string entryPort = boundedText(entry->strComportPath);
        // The entry decides the rule. One with a port is not removed by a record that has the same
        // device name but an empty port, while one without a port goes by name even if the record
        // carries a port.
        const bool matches = entryPort.empty() ? equalIgnoringCase(boundedText(entry->strDeviceDescription), name)
                                               : (!port.empty() && entryPort == port);
        if (matches) {
            // Erasing invalidates the iterator, so the method must return before the loop
            // advances.
            m_entries.erase(entry);
            return true;
        }
    }
    return false;
}

int CalibratorLinkList::numberOfConnectedCalibrators() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(), [](const auto& entry) {
        return boundedText(entry.strCalibratorName) != kHeaderName;
    }));
}

bool CalibratorLinkList::isSameKindAttached(const std::string& selectedName) const {
    std::lock_guard lock(m_mutex);
    // The selected instrument itself counts as one. With "ColorMunki" selected, a list holding it
    // and a "colorcheckerStudio" counts 2 and gives true; either alone gives false.
    return std::count_if(m_entries.begin(), m_entries.end(), [&](const auto& entry) {
               return isSameKind(boundedText(entry.strCalibratorName), selectedName);
           }) > 1;
}

bool CalibratorLinkList::hasCalibratorNamed(const std::string& displayName) const {
    std::lock_guard lock(m_mutex);
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const auto& entry) { return boundedText(entry.strCalibratorName) == displayName; });
}

std::string CalibratorLinkList::comportForName(const std::string& displayName) const {
    std::lock_guard lock(m_mutex);
    std::string port;
    for (const auto& entry : m_entries) {
        const std::string name = boundedText(entry.strCalibratorName);
        // The loop does not stop at a match, so a later entry overrides an earlier one, even with
        // an empty port.
        if (name != kHeaderName && name == displayName) port = boundedText(entry.strComportPath);
    }
    return port;
}

}  // namespace app::usb
