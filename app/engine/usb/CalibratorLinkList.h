#pragma once

#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <vector>

namespace app::usb {

// One attached instrument (776 bytes, texts terminated, ASCII).
struct ColorimeterDeviceDescription {
    char strDeviceDescription[256] = {};  // the USB device's name (at most 128 characters)
    char strCalibratorName[256] = {};     // the display name ("i1Display Pro")
    char strComportPath[256] = {};        // serial port of a CR-series instrument, else empty
    std::uint32_t unVendorID = 0;
    std::uint32_t unProductID = 0;
};

ColorimeterDeviceDescription makeDescription(std::string_view deviceName, std::string_view calibratorName,
                                             std::string_view comport, std::uint32_t vendorId,
                                             std::uint32_t productId);

// The attached instruments in the order they were added, after a "Header"
// entry that is never removed. Changed from the start queue, the watcher's
// thread and the removal queue and read from the main thread: one lock
// guards it, and readers get copies, so no entry is used after its removal.
class CalibratorLinkList {
public:
    CalibratorLinkList();

    // Every entry, "Header" first.
    std::vector<ColorimeterDeviceDescription> entries() const;

    // Cuts the list back to the "Header" entry.
    void clear();

    enum class AddResult { Appended, Renamed };
    // An entry with the same non-empty port takes the record's display name
    // (Renamed); otherwise the record is appended.
    AddResult add(const ColorimeterDeviceDescription& record);

    // Removes the first entry that matches: by port when the entry has one
    // (and the record's equals it), else by device name ignoring case. False
    // when nothing matched.
    bool remove(const ColorimeterDeviceDescription& record);

    // Entries other than "Header".
    int numberOfConnectedCalibrators() const;
    // More than one entry has the selected name ("ColorMunki" and
    // "colorcheckerStudio" count as one name).
    bool isSameKindAttached(const std::string& selectedName) const;
    bool hasCalibratorNamed(const std::string& displayName) const;
    // The port of the last entry with this display name ("Header" skipped); "" when none.
    std::string comportForName(const std::string& displayName) const;

    static constexpr const char* kHeaderName = "Header";

private:
    mutable std::mutex m_mutex;
    std::list<ColorimeterDeviceDescription> m_entries;
};

}  // namespace app::usb
